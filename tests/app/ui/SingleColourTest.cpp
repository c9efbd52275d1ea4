// A single-colour sign draws red whatever colour its screen stores and whichever path filled the working
// copy; the stored colours are kept as they were.

#include "app/ConfigFile.h"
#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "cards/ui/FormParam.h"
#include "link/LedThread.h"
#include "platform/Ansi.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace {

// Each value is one way a caption reaches the screens. DialogToSingle is the only one whose
// screens start out as two-colour in Config.ini and become single colour while the program runs.
enum class Path { Start, LyricLoad, TextLoad, ProjectLoad, DialogToSingle };

const char* pathName(Path p)
{
    switch (p) {
    case Path::Start: return "start with the last playlist";
    case Path::LyricLoad: return "lyric file loaded";
    case Path::TextLoad: return "text file loaded";
    case Path::ProjectLoad: return "project file loaded";
    case Path::DialogToSingle: return "dialog switched to single colour, then a text file loaded";
    }
    return "";
}

// Binary mode keeps the "\r\n" exactly as written. The stream closes when the function returns, so
// the whole file is on disk before the program opens it.
void writeGbk(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines)
        out << utf8ToAnsiLossy(line) << "\r\n";
}

// Lit pixels, and whether any lit pixel has a channel the expected colour lacks.
struct Lit {
    int count = 0;
    bool foreign = false;
};
// Black pixels are skipped. With red expected, a yellow pixel {255, 255, 0} sets foreign because
// its green is lit and red has none. With yellow expected, a plain red pixel passes: only extra
// channels count, not absent ones.
Lit litIn(const Bitmap& b, Rgb expected)
{
    Lit lit;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const Rgb p = b.pixel(x, y);
            if (p == Rgb{})
                continue;
            ++lit.count;
            lit.foreign |= (p.r && !expected.r) || (p.g && !expected.g) || (p.b && !expected.b);
        }
    return lit;
}

// Maps a stored colour to what a two-colour screen shows: 1 is red, 2 is green and any other
// number is yellow. Single-colour screens do not go through it, since red is expected there
// whatever is stored.
Rgb colourOf(int colour)
{
    return colour == 1 ? Rgb{255, 0, 0} : colour == 2 ? Rgb{0, 255, 0} : Rgb{255, 255, 0};
}

} // namespace

TEST(SingleColourScreen, DrawsRedOnEveryPathAndKeepsTheStoredColour)
{
    const Path paths[] = {Path::Start, Path::LyricLoad, Path::TextLoad, Path::ProjectLoad, Path::DialogToSingle};
    // Two kinds, three colours and five paths make 30 rounds. The three with kind 0 and
    // DialogToSingle are skipped, which leaves 27, each with its own AppFixture.
    for (const int kind : {0, 1}) {
        for (const int stored : {1, 2, 3}) {
            for (const Path path : paths) {
                if (path == Path::DialogToSingle && kind == 0)
                    continue; // already single colour
                SCOPED_TRACE(std::string(pathName(path)) + ", colour kind " + std::to_string(kind) +
                             ", stored colour " + std::to_string(stored));
                AppFixture app;
                const auto home = app.home();
                ConfigState c;
                c.screens.ScreenKind = {1, 1, 0};
                c.screens.Screen[0].ScreenWidth = 256;
                c.screens.Screen[0].ScreenHeight = 32;
                c.screens.Screen[1].ScreenWidth = 32;
                c.screens.Screen[1].ScreenHeight = 256;
                for (int i = 0; i < 2; ++i) {
                    // The dialog path stores style 1 so that setting the combo box to index 0
                    // later is a real change.
                    c.screens.Screen[i].ScreenStyle = path == Path::DialogToSingle ? 1 : kind;
                    c.effects.Screen[i].Color = stored;
                }
                const std::vector<std::string> text{"第一句", "第二句"};
                // This path's files have to exist before app.start(), because the start itself
                // opens the last playlist. The other paths write their files once the program is
                // running.
                if (path == Path::Start) {
                    writeGbk(home / "act.txt", text);
                    c.options.lastPlaylist = (home / "list.lft").string();
                    writeGbk(c.options.lastPlaylist, {(home / "act.txt").string()});
                }
                // The settings must be on disk before app.start() for the program to start with
                // them.
                ASSERT_TRUE(writeConfig(configFilePath(home.string() + "/"), c));
                AppWindows* w = app.start();
                ASSERT_NE(w, nullptr);
                TMainForm& m = *w->MainForm;
                m.show();

                // The answer is queued before the click, because the click asks for a file and
                // takes its answer from the queue.
                auto add = [&](const std::string& file) {
                    app.prompts.fileAnswers.push_back((home / file).string());
                    m.CButtonAddClick();
                };
                switch (path) {
                case Path::Start: break;
                case Path::LyricLoad:
                    writeGbk(home / "song.lrc", {"[00:01.00]第一句", "[00:02.00]第二句"});
                    add("song.lrc");
                    break;
                case Path::TextLoad:
                    writeGbk(home / "act.txt", text);
                    add("act.txt");
                    break;
                case Path::ProjectLoad: {
                    const std::string style = "ScreenStyle" + std::to_string(kind);
                    const std::string s = std::to_string(stored);
                    // The project brings its own style and colour for both screens, so here the
                    // colour reaches the working copy from the file that is loaded and not only
                    // from Config.ini.
                    writeGbk(home / "show.lpf",
                             {"[ScreenParam]", "ScreenKind1=1", "ScreenKind2=1", "ScreenKind3=0",
                              "ScreenStyle1=" + std::to_string(kind), "ScreenStyle2=" + std::to_string(kind),
                              "[FontEffect]", "Color1=" + s, "Color2=" + s, "[Content]", "第一幕", "第二幕"});
                    add("show.lpf");
                    break;
                }
                case Path::DialogToSingle:
                    // Both combo boxes are set first, then ApplyScreenParams puts the choice into
                    // effect. The text file is added after that, so its caption is drawn with the
                    // screens already single colour.
                    for (int i = 0; i < 2; ++i)
                        w->ParamForm->ComboBoxScreen[i]->setCurrentIndex(0);
                    m.ApplyScreenParams();
                    writeGbk(home / "act.txt", text);
                    add("act.txt");
                    break;
                }
                // With no caption shown the bitmaps could be black, and a black bitmap never
                // counts as foreign. This check and the minimum counts below keep the colour
                // checks from passing on nothing.
                ASSERT_EQ(m.selectedCaptionIndex(), 0) << "a caption is shown";

                const bool single = kind == 0 || path == Path::DialogToSingle;
                // With stored colour 2 and kind 1, TextLoad expects green {0, 255, 0}, while
                // DialogToSingle expects red {255, 0, 0} from the same stored 2.
                const Rgb expected = single ? Rgb{255, 0, 0} : colourOf(stored);
                for (const ScreenId id : {ScreenId::Horizontal, ScreenId::Vertical}) {
                    SCOPED_TRACE(screenInfo(id).name);
                    const Lit preview = litIn(m.PreviewImage[screenIndex(id)], expected);
                    EXPECT_GT(preview.count, 20);
                    EXPECT_FALSE(preview.foreign) << "the preview draws in the colour the sign shows";
                    // The link holds a bitmap of its own, apart from the preview, so a right
                    // preview does not prove that the right colour is sent.
                    const Lit sent = litIn(m.LedThread->screen(id).LedBitmap, expected);
                    EXPECT_GT(sent.count, 20);
                    EXPECT_FALSE(sent.foreign);
                }
                if (path == Path::ProjectLoad)
                    continue;
                // Drawing in red must not leak into the settings. With 3 stored on a single-colour
                // screen, both the defaults in memory and the file just written still have to say
                // 3.
                m.WriteSettingsFile();
                const ConfigState back = readConfig(configFilePath(home.string() + "/"));
                for (int i = 0; i < 2; ++i) {
                    EXPECT_EQ(m.DefaultEffectSettings.Screen[i].Color, stored);
                    EXPECT_EQ(back.effects.Screen[i].Color, stored) << "written back as stored";
                }
            }
        }
    }
}
