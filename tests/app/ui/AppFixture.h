/*
 * Makes a throwaway program folder and network tree, then starts the program's windows on them.
 * The constructor only prepares folders and services; start() creates the windows and returns a
 * pointer that the fixture still owns, good until the next start or the fixture's end. Tests
 * script prompts and audio through the public members, before start() where starting up should
 * already meet them.
 */
#pragma once
// Starts the program's windows in-process with scripted prompts, a scripted audio library and a fake
// sysfs tree, in a fresh program folder.

#include "app/ConfigFile.h"
#include "app/ui/AppServices.h"
#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "platform/FakeAudioLib.h"
#include "platform/Prompts.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

// The public fields decide the answers, so a test can play a wrong library version or a dead
// device, and count the calls of free().
class ScriptedAudio : public FakeAudioLib {
public:
    uint32_t versionWord = kAudioLibVersion;
    bool deviceWorks = true;
    int frees = 0;
    uint32_t version() override { return versionWord; }
    bool init(int, int) override { return deviceWorks; }
    void free() override { ++frees; }
};

class AppFixture {
public:
    // audioLib: a real audio library in place of the scripted one.
    explicit AppFixture(bool withEthernet = true, AudioLib* audioLib = nullptr)
    {
        // The counter separates fixtures within one process and the process id separates
        // processes: names end in "-0", then "-1". Leftovers under a reused id are removed below.
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("tellura-app-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "home");
        std::filesystem::create_directories(root_ / "net" / "lo");
        std::ofstream(root_ / "net" / "lo" / "type") << "772\n";
        // Without this the tree holds lo alone, as on a machine with no Ethernet card.
        if (withEthernet) {
            std::filesystem::create_directories(root_ / "net" / "eth0");
            std::ofstream(root_ / "net" / "eth0" / "type") << "1\n";
            std::ofstream(root_ / "net" / "eth0" / "address") << "02:fc:00:00:00:01\n";
            std::ofstream(root_ / "net" / "eth0" / "ifindex") << "2\n";
        }
        services_ = std::make_unique<AppServices>(
            AppServices{prompts, audioLib ? *audioLib : audio, (root_ / "home").string() + "/",
                        (root_ / "net").string(), false, (root_ / "desktop").string()});
        std::filesystem::create_directories(root_ / "desktop");
    }
    ~AppFixture()
    {
        // The windows must go first: services_ is declared after them, so the automatic order
        // would destroy the services while the windows still exist.
        windows.reset();
        std::filesystem::remove_all(root_);
    }

    AppServices& services() { return *services_; }
    std::filesystem::path home() const { return root_ / "home"; }
    std::filesystem::path desktop() const { return root_ / "desktop"; }
    // The result can be null, so callers check it before use.
    AppWindows* start()
    {
        windows = createWindows(*services_);
        return windows.get();
    }
    // Config.ini written, the windows started and the main window shown; null when a step fails.
    AppWindows* startShown(const ConfigState& config)
    {
        // The || keeps the order: the file is on disk before start() reads it, and a failed write
        // starts nothing.
        if (!writeConfig(home().string() + "/Config.ini", config) || !start())
            return nullptr;
        windows->MainForm->show();
        return windows.get();
    }

    FakePrompts prompts;
    ScriptedAudio audio;
    std::unique_ptr<AppWindows> windows;

private:
    std::filesystem::path root_;
    std::unique_ptr<AppServices> services_;
};
