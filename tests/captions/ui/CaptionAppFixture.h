#pragma once
// The program started in-process with an audio library that opens streams, and caption files written
// into its folder.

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

class StreamAudio : public ScriptedAudio {
public:
    std::vector<std::string> opened;
    AudioState playing = kAudioStopped;
    AudioHandle streamCreateFile(const std::string& path) override
    {
        opened.push_back(path);
        return static_cast<AudioHandle>(opened.size());
    }
    uint64_t length(AudioHandle stream) override { return stream ? kAudioBytesPerSecond * 3 + 5 : 0; }
    AudioState state(AudioHandle stream) override { return stream ? playing : kAudioStopped; }
};

class CaptionApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        services = std::make_unique<AppServices>(
            AppServices{app.prompts, audio, app.services().appDir, app.services().sysfsNetRoot, false});
        app.windows = createWindows(*services);
        windows = app.windows.get();
        ASSERT_NE(windows, nullptr);
        form = windows->MainForm.get();
        form->Windows->FontForm->Effects.Jump = 1;
        form->Windows->FontForm->Effects.Align = 1;
    }

    void TearDown() override { app.windows.reset(); }

    // Writes GBK lines (given as UTF-8) with CR LF into the program folder; returns the path.
    std::string file(const std::string& name, const std::vector<std::string>& lines = {})
    {
        const std::string path = app.home().string() + "/" + name;
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines)
            out << utf8ToAnsiLossy(line) << "\r\n";
        return path;
    }
    std::string rowText(int i) { return ansiToUtf8Lossy(form->captionRow(i).text); }
    int captionRowCount() { return form->ListView1->topLevelItemCount(); }
    // Adds entries through the add command.
    void add(const std::string& path)
    {
        app.prompts.fileAnswers.push_back(path);
        form->CButtonAddClick();
    }

    AppFixture app;
    StreamAudio audio;
    std::unique_ptr<AppServices> services;
    AppWindows* windows = nullptr;
    TMainForm* form = nullptr;
};
