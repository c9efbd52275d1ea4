#pragma once
// The program started in-process, and caption files written into its folder.

#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "captions/CaptionRows.h"
#include "platform/Ansi.h"
#include "render/ui/FormFont.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include <fstream>
#include <string>
#include <vector>

class CaptionApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows = app.start();
        ASSERT_NE(windows, nullptr);
        form = windows->MainForm.get();
        form->Windows->FontForm->Effects.Jump = 1;
        form->Windows->FontForm->Effects.Align = 1;
    }

    // Writes GBK lines (given as UTF-8) with CR LF into the program folder; returns the path.
    std::string file(const std::string& name, const std::vector<std::string>& lines = {})
    {
        const std::string path = app.home().string() + "/" + name;
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines)
            out << utf8ToAnsiLossy(line) << "\r\n";
        return path;
    }
    std::string rowText(int i) { return form->captionRow(i).text; }
    int captionRowCount() { return form->ListView1->topLevelItemCount(); }
    // Adds entries through the add command.
    void add(const std::string& path)
    {
        app.prompts.fileAnswers.push_back(path);
        form->CButtonAddClick();
    }

    AppFixture app;
    ScriptedAudio& audio = app.audio;
    AppWindows* windows = nullptr;
    TMainForm* form = nullptr;
};
