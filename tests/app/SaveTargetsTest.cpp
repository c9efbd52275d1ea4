// Every kind of file the program writes goes through the one atomic save: a linked target keeps its link
// and the user's "<name>.tmp" beside it, and a write that fails leaves the old file whole and is named.

#include "app/ConfigFile.h"
#include "captions/CaptionFiles.h"
#include "captions/Playlist.h"
#include "link/LedThread.h"
#include "offline/OfflineFiles.h"
#include "offline/UsbExport.h"
#include "platform/Prompts.h"

#include "FileFaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace filefaults;

// Writes folder/name; gives the text the operator is shown on failure, empty on success.
using Writer = std::function<std::string(const fs::path& folder, const std::string& name)>;

std::string errorOf(const Status& s) { return s ? std::string() : s.error(); }

// This writer reports through a prompt rather than a return value, so its message is read back:
// the success message becomes the empty string, and any other text counts as the error. The name
// is unused because the thread is only given a folder.
std::string paramFile(const fs::path& folder, const std::string&)
{
    TLedThread thread(true, {});
    FakePrompts prompts;
    thread.setCardServices(nullptr, &prompts, {});
    thread.ParamFileDirectory = folder.string();
    thread.WriteParamFile_h(256, 32, 1, 0, 0, 1);
    // at() throws when no message was shown, so a silent writer fails the test instead of passing
    // as a success.
    const std::string said = prompts.messageTexts().at(0);
    return said == "横屏参数文件生成成功！" ? std::string() : said;
}

// Also picks its own file name. An error can come from open or from finish, and finish is where a
// failed append has to show.
std::string offlineCaptions(const fs::path& folder, const std::string&)
{
    OfflineCaptionFiles files(folder.string());
    if (Status opened = files.open(ScreenId::Horizontal); !opened)
        return opened.error();
    files.beginEntry(0);
    const std::vector<uint8_t> planes(1024, 0x5A);
    files.append(ScreenId::Horizontal, offlineHeader(0, 1, 1, 256), planes);
    return errorOf(files.finish(1));
}

} // namespace

TEST(SaveTargets, EveryWriterKeepsTheLinkAndTheUsersFileAndNamesAFailedTarget)
{
    struct Row {
        const char* name;
        Writer write;
        bool tellsWhy = true; // the USB copy only writes its fixed memo line
    };
    const CaptionLines lines{"[00:01.00]第一句", "[00:02.00]第二句"};
    const Row rows[] = {
        {"Config.ini", [](auto& f, auto& n) { return errorOf(writeConfig((f / n).string(), ConfigState{})); }},
        {"show.lpf", [&](auto& f, auto& n) { return errorOf(writeLpfFile((f / n).string(), {}, {}, lines)); }},
        {"show.lrc", [&](auto& f, auto& n) { return errorOf(writeLrcFile((f / n).string(), lines)); }},
        {"show.txt", [&](auto& f, auto& n) { return errorOf(writeTxtFile((f / n).string(), lines)); }},
        {"show.lft", [](auto& f, auto& n) { return errorOf(writeLftFile((f / n).string(), {"/show/act1.lrc"})); }},
        {"cs_h.bin", paramFile},
        {"zim_h.bin", offlineCaptions},
        {"gg_h.bin", [](auto& f, auto& n) { return errorOf(replaceFile((f / n).string(), std::vector<uint8_t>(64, 1))); }},
        {"zim_s.bin",
         [](auto& f, auto& n) {
             // The source is made in the first, unlimited pass. Under the size limit of the second
             // pass its 64 bytes could not be written, and the failure would come from the test's
             // own file instead of the copy.
             if (!fs::exists(f / "source.bin"))
                 put(f / "source.bin", std::string(64, 'z'));
             return copyFileReplacing((f / "source.bin").string(), (f / n).string()) ? "" : "写入纵屏字幕失败!";
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The process id keeps test programs running side by side apart; clearing the folder first
        // removes what an earlier run under the same id left.
        const fs::path folder = fs::temp_directory_path() / ("tellura-writers-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const LinkedTarget target(folder, row.name, "old");

        EXPECT_EQ(row.write(folder, row.name), "");
        target.expectSaved();

        // The good write above replaced the content, so the old text is put back for the failing
        // pass. The names are listed only now, because the first pass may have added files such as
        // source.bin.
        put(target.real, "old");
        const auto before = namesIn(folder);
        std::string said;
        {
            // The limit lives for this block alone, so that the checks, the cleaning up and the
            // next row run without it.
            FileSizeLimit limit(4);
            said = row.write(folder, row.name);
        }
        EXPECT_NE(said, "") << "a failed write taken for success";
        // The message must name the path the writer was given. For the USB copy, which reports
        // only true or false, any text at all is enough.
        if (row.tellsWhy) {
            EXPECT_NE(said.find("无法写入 " + target.path() + "："), std::string::npos) << said;
        }
        target.expectUnchanged();
        EXPECT_EQ(namesIn(folder), before) << "a temporary file was left behind";
        fs::remove_all(folder);
    }
}
