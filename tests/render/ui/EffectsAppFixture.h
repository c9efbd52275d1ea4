/*
 * Writes a configuration with three screens into the program's home folder, starts the program on
 * it and keeps shortcuts to the main window and the effect dialog. The tests take it over through
 * aliases, so these pointers are set before a test body runs.
 */
#pragma once
// The program started in-process with three used screens: horizontal 256 x 32 and vertical 32 x 256 in
// two colours, small 128 x 16 in one colour.

#include "app/ConfigFile.h"
#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "cards/ui/FormParam.h"
#include "render/ui/FormFont.h"
#include "render/ui/FormPreview.h"

#include <gtest/gtest.h>

#include <string>

class EffectsApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigState c;
        c.screens.ScreenKind = {1, 1, 1};
        const int sizes[3][2] = {{256, 32}, {32, 256}, {128, 16}};
        for (int i = 0; i < 3; ++i) {
            c.screens.Screen[i].ScreenWidth = sizes[i][0];
            c.screens.Screen[i].ScreenHeight = sizes[i][1];
            c.screens.Screen[i].ScreenStyle = i == 2 ? 0 : 1;
        }
        // The file is written before app.start(), so the program finds the three screens on its
        // first start.
        ASSERT_TRUE(writeConfig(configPath(), c));
        windows = app.start();
        ASSERT_NE(windows, nullptr);
        form = windows->MainForm.get();
        form->show();
        dialog = windows->FontForm.get();
    }

    std::string configPath() const { return app.home().string() + "/Config.ini"; }
    // Counts the pixels that differ from a default Rgb; doubling a picture both ways makes the
    // count four times as large.
    static int litPixels(const Bitmap& b)
    {
        int lit = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                lit += b.pixel(x, y) != Rgb{};
        return lit;
    }

    AppFixture app;
    AppWindows* windows = nullptr;
    TMainForm* form = nullptr;
    TFontForm* dialog = nullptr;
};
