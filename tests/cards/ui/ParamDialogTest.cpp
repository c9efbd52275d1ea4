// The parameter dialog's controls and the working copy they show, and the stored access codes.

#include "ParamAppFixture.h"

#include "app/ConfigFile.h"
#include "captions/CaptionTestFiles.h"
#include "link/LedThread.h"

#include "FileFaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QAction>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace fs = std::filesystem;

TEST(ParamDialog, FreshDialogHoldsItsDesignValues)
{
    TParamForm form;
    EXPECT_EQ(form.windowTitle(), "屏幕参数");
    EXPECT_EQ(form.Settings.Rate, 3);
    EXPECT_EQ(form.Settings.Screen[1], (ScreenGeometry{256, 32, 1, 0, 0, 1, 0}));
    // The vertical screen stands on its short side, so its width has the small range and its
    // height the large one, the reverse of the other two.
    const std::pair<ScreenId, std::array<int, 6>> spins[] = {
        // min, max and value of the width spinner, then of the height spinner
        {ScreenId::Horizontal, {64, 2048, 256, 16, 128, 32}},
        {ScreenId::Vertical, {16, 128, 32, 64, 784, 256}},
        {ScreenId::Small, {64, 784, 256, 16, 128, 32}},
    };
    for (const auto& [id, want] : spins) {
        SCOPED_TRACE(screenIndex(id));
        const QSpinBox* w = form.widthSpin(id);
        const QSpinBox* h = form.heightSpin(id);
        EXPECT_EQ((std::array<int, 6>{w->minimum(), w->maximum(), w->value(), h->minimum(), h->maximum(), h->value()}),
                  want);
        EXPECT_EQ(w->singleStep(), 16);
        const int i = screenIndex(id);
        EXPECT_EQ(form.ComboBoxScreen[i]->currentText(), "双色");
        EXPECT_EQ(form.ComboBoxOE[i]->currentText(), "高有效");
        EXPECT_EQ(form.ComboBoxData[i]->currentText(), "负极性");
        EXPECT_EQ(form.ComboBoxScan[i]->count(), 10);
        EXPECT_EQ(form.ComboBoxScan[i]->itemText(9), "4扫  16列下折1次");
        EXPECT_TRUE(form.CheckBox[i]->isChecked());
        // Button 1 of each pair is vertical text, which only the vertical screen starts with.
        EXPECT_EQ(form.RadioButtonFlash[i][1]->isChecked(), id == ScreenId::Vertical);
    }
    EXPECT_EQ(form.ComboBoxRate->currentText(), "30");
    EXPECT_TRUE(form.GroupBox1->isHidden());
    EXPECT_EQ(form.N2->text(), "设为纵屏");
    EXPECT_EQ(form.N5->text(), "设为横屏");
    EXPECT_EQ(form.Button_tuoj[0]->text(), "生成脱机文件");
}

TEST(ParamDialog, ShowsTheWorkingCopyAndTakesItBack)
{
    TParamForm form;
    // The first value is 1 and picks button 0; 3 and 2 both pick button 1. The 3 is there to show
    // what becomes of a value that has no button of its own.
    form.Settings.Flash = {1, 3, 2};
    form.Settings.ScreenKind = {1, 0, 1};
    // The last number, 7, has no control on the page, so it can survive takeControls only if that
    // writes the shown fields one by one instead of replacing the whole geometry.
    form.Settings.Screen[0] = {512, 64, 2, 9, 1, 0, 7};
    form.Settings.Screen[2].ScanStyle = 12; // no such item
    // Starts on another page, so that the return to page 0 can be seen.
    form.PageControl1->setCurrentIndex(3);
    form.ShowParamSettings();
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    EXPECT_TRUE(form.RadioButtonFlash[0][0]->isChecked());
    EXPECT_TRUE(form.RadioButtonFlash[1][1]->isChecked()) << "any value but 1 shows vertical text";
    EXPECT_TRUE(form.RadioButtonFlash[2][1]->isChecked());
    EXPECT_FALSE(form.CheckBox[1]->isChecked());
    // The page gives 0 and 1 in its last two places where the stored geometry has 1 and 0 in its
    // fifth and sixth.
    EXPECT_EQ(form.pageValues(ScreenId::Horizontal), (PageValues{512, 64, 2, 9, 0, 1}));
    // The box has ten entries, 0 to 9, so 12 leaves it without a choice. The test picks entry 3
    // before the controls are taken back.
    EXPECT_EQ(form.ComboBoxScan[2]->currentIndex(), -1);

    form.heightSpin(ScreenId::Horizontal)->setValue(96);
    form.ComboBoxScan[2]->setCurrentIndex(3);
    // With false the sizes and choices are taken but Flash is left alone, so the stored 3
    // survives. With true Flash is rebuilt from the buttons, which can only give 1 or 2, and the 3
    // becomes 2.
    form.takeControls(false);
    EXPECT_EQ(form.Settings.Flash, (std::array<int32_t, 3>{1, 3, 2})) << "the read-back keeps the directions";
    EXPECT_EQ(form.Settings.Screen[0], (ScreenGeometry{512, 96, 2, 9, 1, 0, 7})) << "frame type untouched";
    form.takeControls(true);
    EXPECT_EQ(form.Settings.Flash, (std::array<int32_t, 3>{1, 2, 2}));
    EXPECT_EQ(form.Settings.Screen[2].ScanStyle, 3);
}

TEST(ParamDialog, RestrictedLevelHidesTheCardWritesUntilTheFullLevelAgain)
{
    TParamForm form;
    form.setAccessLevel(ParamAccess::Restricted);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(form.Button_jz[i]->isHidden());
        EXPECT_TRUE(form.Button_tuoj[i]->isHidden());
        for (QComboBox* box : {form.ComboBoxScreen[i], form.ComboBoxScan[i], form.ComboBoxOE[i], form.ComboBoxData[i]})
            EXPECT_FALSE(box->isEnabled());
        // Searching and changing the size stay open to the restricted level; what it loses is
        // writing to cards, making the file and the choices that describe the panel's wiring.
        EXPECT_TRUE(form.Button_xz[i]->isEnabled() && !form.Button_xz[i]->isHidden());
        EXPECT_TRUE(form.widthSpin(kAllScreens[i])->isEnabled());
    }
    // One dialog serves both levels in turn, so the full level has to bring back explicitly what
    // the restricted one hid or disabled.
    form.setAccessLevel(ParamAccess::Full);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(form.Button_jz[i]->isHidden());
        EXPECT_FALSE(form.Button_tuoj[i]->isHidden());
        EXPECT_TRUE(form.ComboBoxOE[i]->isEnabled());
    }
}

TEST(ParamDialog, RefusesASizeTheCardsCannotHoldAndNamesTheLargest)
{
    // Dual and full colour keep 12800 bytes per plane, single colour 32000: per pixel of the long side a
    // plane takes 16 bytes with "16扫 直行" or "4扫  8列下折3次" and 8 with "8扫  直行". The short side
    // (the vertical screen's width) is 8 row groups of the rows per line, 4 in full colour.
    struct Case {
        ScreenId screen;
        PageValues page;
        // Set through the screen's check box. With false even an oversized page is accepted by OK.
        bool used;
        const char* refusal; // empty: accepted
    };
    // The long side's limit is the plane size over the bytes per pixel: 12800 / 16 = 800, 12800 /
    // 8 = 1600 and 32000 / 16 = 2000. Single colour with 8 bytes would reach 4000, more than the
    // spinner's 2048, so that case passes. The refused 816 and 1616 are one spinner step of 16
    // above their limits. The short side's limit is groups times rows: 8 × 8 = 64, 8 × 16 = 128,
    // and in full colour 4 × 16 = 64 or 4 × 8 = 32.
    const std::vector<Case> cases{
        {ScreenId::Horizontal, {1024, 32, 1, 0, 0, 0}, true, "横屏的宽度不能超过800（双色，16扫 直行）。"},
        {ScreenId::Horizontal, {800, 32, 1, 0, 0, 0}, true, ""},
        {ScreenId::Horizontal, {1616, 32, 1, 1, 0, 0}, true, "横屏的宽度不能超过1600（双色，8扫 直行）。"},
        {ScreenId::Horizontal, {1600, 32, 1, 1, 0, 0}, true, ""},
        {ScreenId::Horizontal, {816, 32, 2, 7, 0, 0}, true, "横屏的宽度不能超过800（三色，4扫 8列下折3次）。"},
        {ScreenId::Horizontal, {2048, 32, 0, 0, 0, 0}, true, "横屏的宽度不能超过2000（单色，16扫 直行）。"},
        {ScreenId::Horizontal, {2048, 32, 0, 1, 0, 0}, true, ""},
        {ScreenId::Horizontal, {1024, 32, 1, 0, 0, 0}, false, ""}, // a screen not in use sends nothing
        // A plane byte's bits reach eight row groups, four in full colour.
        {ScreenId::Horizontal, {256, 128, 1, 1, 0, 0}, true, "横屏的高度不能超过64（双色，8扫 直行）。"},
        {ScreenId::Horizontal, {256, 64, 1, 1, 0, 0}, true, ""},
        {ScreenId::Horizontal, {256, 128, 0, 0, 0, 0}, true, ""},
        {ScreenId::Horizontal, {800, 128, 2, 0, 0, 0}, true, "横屏的高度不能超过64（三色，16扫 直行）。"},
        {ScreenId::Horizontal, {800, 64, 2, 0, 0, 0}, true, ""},
        {ScreenId::Small, {256, 48, 2, 1, 0, 0}, true, "小屏的高度不能超过32（三色，8扫 直行）。"},
        {ScreenId::Small, {256, 32, 2, 1, 0, 0}, true, ""},
        {ScreenId::Vertical, {48, 256, 2, 1, 0, 0}, true, "纵屏的宽度不能超过32（三色，8扫 直行）。"},
        {ScreenId::Vertical, {32, 784, 2, 1, 0, 0}, true, ""},
    };
    // The process number keeps test programs running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tellura-param-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page.width) + "x" + std::to_string(c.page.height) + " colour " + std::to_string(c.page.colour) + " scan " +
                     std::to_string(c.page.scan));
        // Emptied before every case, so a file left by an earlier one can't upset the check that a
        // refused size writes none.
        fs::remove_all(dir);
        // The form keeps plain pointers to prompts and led, so both are declared before it and
        // outlive it.
        FakePrompts prompts;
        TLedThread led(true, {});
        led.ParamFileDirectory = dir.string();
        TParamForm form;
        form.prompts = &prompts;
        form.LedThread = &led;
        form.show();
        form.setPageValues(c.screen, c.page);
        form.CheckBox[screenIndex(c.screen)]->setChecked(c.used);
        form.ButtonOk->click();
        // Whether OK closed the dialog is the sign of acceptance: a refused page keeps it open for
        // correction.
        EXPECT_EQ(form.isVisible(), *c.refusal != 0);
        if (*c.refusal) {
            EXPECT_EQ(prompts.messageTexts(), std::vector<std::string>{c.refusal});
            // Page 0 is not a screen's, so each screen's page is its index plus one: horizontal 1,
            // vertical 2, small 3.
            EXPECT_EQ(form.PageControl1->currentIndex(), screenIndex(c.screen) + 1) << "the page to mend";
            // The file and the cards would carry the size the cards cannot hold.
            prompts.records.clear();
            // The file button and the load button have to check the size on their own, since
            // either can be pressed without OK. Messages are cleared before each press so that
            // each refusal is seen once.
            form.Button_tuoj[screenIndex(c.screen)]->click();
            EXPECT_EQ(prompts.messageTexts(), std::vector<std::string>{c.refusal});
            EXPECT_FALSE(fs::exists(dir / ("cs" + std::string(screenInfo(c.screen).suffix) + ".bin")));
            prompts.records.clear();
            form.Button_jz[screenIndex(c.screen)]->click();
            EXPECT_EQ(prompts.messageTexts(), std::vector<std::string>{c.refusal}) << "nor is it loaded";
        } else {
            EXPECT_TRUE(prompts.records.empty());
        }
    }
    fs::remove_all(dir);
}

TEST(ParamDialogFirstShow, ControlsShowTheStoredSettingsBeforeTheDialogIsOpened)
{
    AppFixture app;
    // The stored values differ from the design's 32 by 256 and its ticked boxes, so controls that
    // were never filled would be noticed. The file has to be in place before start, which reads
    // it.
    ConfigState c;
    c.screens.Screen[1].ScreenWidth = 48;
    c.screens.Screen[1].ScreenHeight = 384;
    c.screens.ScreenKind = {1, 1, 0};
    ASSERT_TRUE(writeConfig(app.home().string() + "/Config.ini", c));
    AppWindows* w = app.start();
    ASSERT_NE(w, nullptr);
    // Only the main window is shown. The parameter dialog stays closed, yet its controls must
    // already hold the stored values, because other code can read them before anyone opens it.
    w->MainForm->show();
    EXPECT_EQ(w->ParamForm->widthSpin(ScreenId::Vertical)->value(), 48);
    EXPECT_EQ(w->ParamForm->heightSpin(ScreenId::Vertical)->value(), 384);
    EXPECT_FALSE(w->ParamForm->CheckBox[2]->isChecked());
}

TEST(AccessCodes, DerivationMatchesKnownVectors)
{
    // Writes the high half of each byte first: 0x1b becomes "1b".
    auto hex = [](const std::vector<unsigned char>& v) {
        std::string s;
        for (unsigned char b : v)
            s += "0123456789abcdef"[b >> 4], s += "0123456789abcdef"[b & 15];
        return s;
    };
    auto bytes = [](const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); };
    EXPECT_EQ(hex(pbkdf2Sha256("password", bytes("salt"), 1, 32)),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_EQ(hex(pbkdf2Sha256("password", bytes("salt"), 4096, 32)),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // Forty bytes are more than the 32 that one SHA-256 block gives, so this case also covers the
    // second block and its cutting to length. The other two need a single block, with one round
    // and with many.
    EXPECT_EQ(hex(pbkdf2Sha256("passwordPASSWORDpassword", bytes("saltSALTsaltSALTsaltSALTsaltSALTsalt"), 4096, 40)),
              "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
}

TEST(AccessCodes, AFileOfTheEarlierDerivationStillOpens)
{
    TempFolder dir;
    const std::string path = dir.file("Access.ini");
    // Salts, counts and hashes are fixed text and not made by setCode. A changed derivation would
    // still agree with itself in a round trip, but it would lock out files already stored, and
    // this test would show it. The count of 10000 is also the lowest accepted, since 9999 is
    // refused further down.
    writeBytes(path, "[Access]\r\n"
                     "FullSalt=000102030405060708090a0b0c0d0e0f\r\nFullIterations=10000\r\n"
                     "FullHash=cbbff303959803d49aedf62aa08587ed51ea1f90e73d90f9b68cd454c320618f\r\n"
                     "RestrictedSalt=101112131415161718191a1b1c1d1e1f\r\nRestrictedIterations=10000\r\n"
                     "RestrictedHash=fb9baac970477574a0baa0d647a47d4063911a86f5b94c6de03b44d69240ee29\r\n");
    const AccessCodes codes = AccessCodes::load(path);
    EXPECT_EQ(codes.check("520"), ParamAccess::Full);
    EXPECT_EQ(codes.check("123"), ParamAccess::Restricted);
    EXPECT_EQ(codes.check("521"), ParamAccess::None);
}

TEST(AccessCodes, ChangedCodeKeepsTheOtherLevelAndBrokenEntriesOpenNothing)
{
    TempFolder dir;
    const std::string path = dir.file("Access.ini");
    // The file does not exist yet: setting one level creates it and gives the other level its
    // default code.
    ASSERT_TRUE(AccessCodes::setCode(path, ParamAccess::Full, "Xy9", kMinAccessIterations));
    AccessCodes codes = AccessCodes::load(path);
    // The letters are typed in the opposite case on purpose: a code is matched without regard to
    // upper and lower case.
    EXPECT_EQ(codes.check("xY9"), ParamAccess::Full);
    EXPECT_EQ(codes.check(kDefaultFullCode), ParamAccess::None);
    EXPECT_EQ(codes.check(kDefaultRestrictedCode), ParamAccess::Restricted);
    // An empty code is refused at saving, so that pressing Enter at the prompt can never open a
    // level.
    EXPECT_FALSE(AccessCodes::setCode(path, ParamAccess::Restricted, ""));

    // A hand-edited entry: an iteration count that would make the prompt hang, a hash cut short.
    std::string text = readBytes(path);
    const size_t at = text.find("FullIterations=");
    // The text is replaced only up to the carriage return, so the line ending stays and just the
    // count is wrong.
    text.replace(at, text.find('\r', at) - at, "FullIterations=2000000000");
    // The key and its equals sign take 15 characters, so 20 lands five digits into the value.
    // Removing ten leaves 54 of 64 digits, 27 bytes where a SHA-256 hash has 32.
    const size_t hash = text.find("RestrictedHash=") + 20;
    text.erase(hash, 10);
    writeBytes(path, text);
    codes = AccessCodes::load(path);
    EXPECT_EQ(codes.check("xY9"), ParamAccess::None);
    EXPECT_EQ(codes.check(kDefaultRestrictedCode), ParamAccess::None);
}

// "tellura-access restricted" on the Access.ini in folder, typed on its standard input: exit code and what
// it said.
static std::pair<int, std::string> runAccessTool(const std::string& folder, const char* typed)
{
    QProcess tool;
    auto env = QProcessEnvironment::systemEnvironment();
    // The tool finds Access.ini through this variable, which keeps the test away from the user's
    // own file.
    env.insert("TELLURA_HOME", QString::fromStdString(folder));
    tool.setProcessEnvironment(env);
    // The tool is expected beside the main program's binary.
    tool.start(QString::fromStdString((std::filesystem::path(TELLURA_BINARY).parent_path() / "tellura-access").string()),
               {"restricted"});
    tool.write(typed);
    // Closing the input gives the tool an end of file, so if it asks for more lines than were
    // typed it can't wait for them for ever.
    tool.closeWriteChannel();
    EXPECT_TRUE(tool.waitForFinished(20000));
    return {tool.exitCode(), tool.readAllStandardError().toStdString()};
}

TEST(AccessCodes, TheFileIsTheOwnersAloneAfterCreationAndAfterTelluraAccess)
{
    TempFolder dir;
    const std::string path = dir.file("Access.ini");
    // Asks the file system anew at each call, since the test changes the mode in between. The mask
    // keeps just the read, write and execute bits of owner, group and others.
    auto mode = [&] { return std::filesystem::status(path).permissions() & std::filesystem::perms::all; };
    const auto ownerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

    // Loading a path with no file creates one, and it has to be private from that moment and not
    // only after the first change of a code.
    AccessCodes::load(path);
    EXPECT_EQ(mode(), ownerOnly) << "made with the default codes";

    // The bits are added to those already set, so the owner's own access remains and the tool can
    // still read and save the file.
    std::filesystem::permissions(path, std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add); // as an earlier version left it
    // The code is typed twice because the tool asks for a repeat.
    const auto [code, said] = runAccessTool(dir.file(""), "468\n468\n");
    EXPECT_EQ(code, 0) << said;
    EXPECT_EQ(mode(), ownerOnly);
    EXPECT_EQ(AccessCodes::load(path).check("468"), ParamAccess::Restricted);
}

TEST(AccessCodes, TelluraAccessRepairsADamagedFileWithBothCodes)
{
    TempFolder dir;
    const std::string path = dir.file("Access.ini");
    auto run = [&](const char* typed) { return runAccessTool(dir.file(""), typed); };
    const std::string damaged = "[Access]\r\nFullHash=not hex\r\n";
    writeBytes(path, damaged);

    // Called for the restricted level alone, the tool still asks for both codes when the file is
    // damaged, since the other level's entry can't be carried over. The lines answer the full code
    // and its repeat, then the restricted one, whose repeat differs here.
    auto [code, said] = run("777\n777\n468\n469\n");
    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find("访问码文件 " + path + " 已损坏"), std::string::npos) << said;
    // The first pair did match, so unchanged bytes show that nothing is saved until both codes are
    // confirmed.
    EXPECT_EQ(readBytes(path), damaged) << "two entries that differ change nothing";

    std::tie(code, said) = run("777\n777\n468\n468\n");
    EXPECT_EQ(code, 0) << said;
    const AccessCodes codes = AccessCodes::load(path);
    // A successful repair has to leave a whole file: both levels open with their new codes and the
    // mode is the owner's alone.
    EXPECT_FALSE(codes.damaged());
    EXPECT_EQ(codes.check("777"), ParamAccess::Full);
    EXPECT_EQ(codes.check("468"), ParamAccess::Restricted);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(AccessCodes, AnIterationCountOutsideTheSaneRangeIsADamagedFile)
{
    TempFolder dir;
    const std::string path = dir.file("Access.ini");
    ASSERT_TRUE(AccessCodes::setCode(path, ParamAccess::Full, "520", kMinAccessIterations));
    const std::string sane = readBytes(path);
    // 9999 and 1000001 lie just outside the two ends of the range, and 10000000 far above it. Too
    // few rounds would make a stored hash cheap to try, and too many would hold up the prompt.
    for (const char* count : {"9999", "1000001", "10000000"}) {
        SCOPED_TRACE(count);
        // Every round starts from the whole file, so just one count is wrong at a time.
        std::string text = sane;
        const size_t at = text.find("RestrictedIterations=");
        text.replace(at, text.find('\r', at) - at, std::string("RestrictedIterations=") + count);
        writeBytes(path, text);
        const AccessCodes codes = AccessCodes::load(path);
        EXPECT_TRUE(codes.damaged());
        EXPECT_EQ(codes.check("520"), ParamAccess::None) << "nothing opens, not even the level left whole";
        EXPECT_EQ(codes.check(kDefaultRestrictedCode), ParamAccess::None);
    }
    // Saving keeps to the same upper limit as loading; otherwise setCode could write a file that
    // load then calls damaged.
    EXPECT_FALSE(AccessCodes::setCode(path, ParamAccess::Full, "520", kMaxAccessIterations + 1));
}

TEST(AccessCodes, AnEntryOutOfShapeOrAnUnreadableFileIsADamagedFile)
{
    TempFolder dir;
    const std::string path = dir.file("Access.ini");
    ASSERT_TRUE(AccessCodes::setCode(path, ParamAccess::Full, "520", kMinAccessIterations));
    const std::string sane = readBytes(path);
    // The sane file with key's value replaced by value ("-": its whole line left out).
    auto with = [&](const std::string& key, const std::string& value) {
        std::string text = sane;
        const size_t at = text.find(key + "=");
        // The line ends in two characters, CR and LF. Leaving a line out removes them too, hence
        // end + 2, while replacing a value stops before them.
        const size_t end = text.find("\r\n", at);
        if (value == "-")
            text.erase(at, end + 2 - at);
        else
            text.replace(at, end - at, key + "=" + value);
        return text;
    };
    // Returns a value from the whole file, from behind the equals sign up to the carriage return,
    // so that a row can shorten or lengthen a real hash and have nothing else wrong with it.
    auto hashOf = [&](const std::string& key) {
        const size_t at = sane.find(key + "=") + key.size() + 1;
        return sane.substr(at, sane.find('\r', at) - at);
    };
    struct Row {
        const char* name;
        std::string text;
    };
    // Two hex digits make a byte: dropping the first two leaves 62 digits, 31 bytes, and adding
    // "00" gives 66, 33 bytes. Each row spoils one level only, yet both levels must stay shut.
    const Row rows[] = {
        {"a hash one byte short", with("FullHash", hashOf("FullHash").substr(2))},
        {"a hash one byte long", with("RestrictedHash", hashOf("RestrictedHash") + "00")},
        {"a hash not in hex", with("FullHash", "not hex")},
        {"an empty salt", with("RestrictedSalt", "")},
        {"the full level's entry missing", with("FullHash", "-")},
        {"the restricted level's iterations missing", with("RestrictedIterations", "-")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeBytes(path, row.text);
        const AccessCodes codes = AccessCodes::load(path);
        EXPECT_TRUE(codes.damaged());
        EXPECT_EQ(codes.check("520"), ParamAccess::None);
        EXPECT_EQ(codes.check(kDefaultRestrictedCode), ParamAccess::None);
        // Load creates a missing file but must not do the same over a damaged one, or the codes
        // the owner had set would give way to the defaults.
        EXPECT_EQ(readBytes(path), row.text) << "a damaged file is left for the owner to repair";
    }

    // A file that cannot be read at all.
    std::filesystem::remove(path);
    // A directory in the file's place can't be read as a file by any user, whereas taking away
    // read permission would not stop root.
    std::filesystem::create_directory(path);
    const AccessCodes unreadable = AccessCodes::load(path);
    EXPECT_TRUE(unreadable.damaged());
    // Unreadable has to be kept apart from missing: falling back on the defaults here would open
    // the dialog to anyone who knows them.
    EXPECT_EQ(unreadable.check(kDefaultRestrictedCode), ParamAccess::None);
    EXPECT_EQ(unreadable.check(kDefaultFullCode), ParamAccess::None);
}

TEST(AccessCodes, ALinkedCodesFileKeepsItsLinkAndAFailedSaveIsNamed)
{
    TempFolder dir;
    // The codes file is reached through a link. A save that puts a new file at the given path
    // would replace the link and leave the real file with its old text.
    const filefaults::LinkedTarget target(dir.file(""), "Access.ini", "[Access]\r\n");
    ASSERT_TRUE(AccessCodes::setCode(target.path(), ParamAccess::Full, "520", kMinAccessIterations));
    target.expectSaved();

    // Puts the real file back to known text, so that any trace of the failing save would stand
    // out.
    filefaults::put(target.real, "[Access]\r\n");
    // The limit lives only inside this lambda and is lifted before the checks run, which may have
    // to write output of their own.
    Status failed = [&] {
        filefaults::FileSizeLimit limit(4);
        return AccessCodes::setCode(target.path(), ParamAccess::Full, "520", kMinAccessIterations);
    }();
    ASSERT_FALSE(failed.ok());
    // Finding the text from the end with position 0 can match only at the start, so this is a
    // prefix test. The system's reason after the colon is left open.
    EXPECT_EQ(failed.error().rfind("无法写入 " + target.path() + "：", 0), 0u) << failed.error();
    // The save failed after a few bytes at most, and the old contents still have to be whole: a
    // half-written file would count as damaged and shut out both levels.
    target.expectUnchanged();
}
