// The offline dialog and the offline-image command on the running program: the generation over a real
// playlist, the copy to a folder standing for a USB stick, the network send to a simulated card.

#include "app/ConfigFile.h"
#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "captions/Playlist.h"
#include "cardsim/CardSim.h"
#include "cards/ui/FormParam.h"
#include "offline/UsbExport.h"
#include "offline/ui/FormJindu.h"
#include "offline/ui/FormLogo.h"
#include "platform/Ansi.h"
#include "render/ui/FormTemp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QWindow>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace fs = std::filesystem;

namespace {

// Reads a whole file as raw bytes. A file that cannot be opened gives an empty vector, so
// comparing two files proves little unless the size or content of one is checked too.
std::vector<uint8_t> readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Low byte first: 00 10 00 00 gives 0x1000, which is 4096. The top byte is widened before the
// shift because 0x80 or more shifted by 24 does not fit a signed int. Four bytes must exist from
// the given position on.
uint32_t u32At(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Runs the whole program on the fixture's home folder. A test calls start() first, since w, m and
// dialog are null until then; playlist() comes after it, as it loads through the main window.
class OfflineApp : public ::testing::Test {
protected:
    // The configuration has to be on disk before app.start() opens the program. The argument goes
    // into ScreenKind, one entry per screen; by default the first alone is on.
    void start(std::array<uint8_t, 3> used = {1, 0, 0})
    {
        ConfigState c;
        c.screens.ScreenKind = used;
        for (auto& g : c.screens.Screen) {
            g.ScreenWidth = 256;
            g.ScreenHeight = 32;
            g.ScreenStyle = 0;
            g.ScanStyle = 0;
        }
        c.screens.Screen[1].ScreenWidth = 32; // the vertical screen stands upright
        c.screens.Screen[1].ScreenHeight = 256;
        ASSERT_TRUE(writeConfig(home() + "Config.ini", c));
        w = app.start();
        ASSERT_NE(w, nullptr);
        m = w->MainForm.get();
        m->show();
        dialog = w->tuojiForm.get();
        // Reads the member at each call, so a test changes the drive list by assigning to drives
        // before it shows the dialog.
        dialog->ListDrives = [this] { return drives; };
    }
    std::string home() const { return app.home().string() + "/"; }
    // Writes GBK text with CRLF line ends; binary mode keeps the stream from altering them.
    // Returns the full path for use in the playlist.
    std::string file(const std::string& name, const std::vector<std::string>& lines)
    {
        std::ofstream out(home() + name, std::ios::binary);
        for (const auto& l : lines)
            out << utf8ToAnsiLossy(l) << "\r\n";
        return home() + name;
    }
    // Two entries with three and two rows. The sizes and memo lines expected below follow from
    // that: 5 rows and 2 titles make 7 records.
    void playlist()
    {
        const std::string a = file("a.lrc", {"[00:01.00]一", "[00:02.00]二", "[00:03.00]三"});
        const std::string b = file("b.txt", {"开场", "谢幕"});
        ASSERT_TRUE(writeLftFile(home() + "show.lft", {a, b}));
        m->loadPlaylistFile(home() + "show.lft", true);
    }
    std::vector<std::string> memo() const
    {
        std::vector<std::string> out;
        for (const QString& l : dialog->lines())
            out.push_back(l.toStdString());
        return out;
    }
    // What the generation reports for playlist(): one line per title and per row between fixed
    // first and last lines. A change to the playlist must be carried over here.
    static std::vector<std::string> generationLines()
    {
        return {"循环播放列表生成脱机数据文件", "写入剧本0文件名", "剧本0行0", "剧本0行1", "剧本0行2",
                "写入剧本1文件名", "剧本1行0", "剧本1行1", "写入所有剧本的开始地址", "全部数据处理完成"};
    }

    AppFixture app;
    AppWindows* w = nullptr;
    TMainForm* m = nullptr;
    TtuojiForm* dialog = nullptr;
    std::vector<std::string> drives;
};

const std::string kSep = kOfflineSeparator;

} // namespace

TEST_F(OfflineApp, UsbCopyGeneratesThePlaylistAndCopiesTheTickedKinds)
{
    start();
    playlist();
    const fs::path stick = app.home() / "stick";
    fs::create_directories(stick);
    // An old parameter file on the stick: its kind is not ticked, so the copy has to delete it.
    std::ofstream(stick / "cs_h.bin") << "old";

    EXPECT_EQ(dialog->ComboBox1->currentText(), "F:"); // no removable drive: the design text stays
    drives = {stick.string()};
    dialog->show();
    EXPECT_FALSE(m->isEnabled());
    EXPECT_EQ(dialog->ComboBox1->currentText().toStdString(), stick.string());
    dialog->ButtonUpan->click();

    // The two separators in a row have different sources: one closes the generation, the other
    // opens the copy. The adverts fail because no advert file was made, the vertical and small
    // captions because the horizontal screen alone is in use.
    std::vector<std::string> expected = generationLines();
    for (const std::string& l : {kSep, kSep, std::string("写入横屏广告失败!"), std::string("写入纵屏广告失败!"),
                                 std::string("写入小屏广告失败!"), kSep, std::string("写入横屏字幕成功!"),
                                 std::string("写入纵屏字幕失败!"), std::string("写入小屏字幕失败!"), kSep,
                                 std::string("请确认u盘为FAT或者FAT32文件系统，否则请格式化")})
        expected.push_back(l);
    EXPECT_EQ(memo(), expected);
    EXPECT_TRUE(dialog->ButtonUpan->isEnabled());

    // Entry 0: its title and three rows; entry 1: its title and two rows.
    const auto zim = readBytes(stick / "zim_h.bin");
    EXPECT_EQ(zim, readBytes(app.home() / "data" / "zim_h.bin"));
    // A record is a 14-byte head and 1024 bytes of picture, 1038 together. Seven of them behind a
    // 4096-byte table make 11362 bytes.
    const uint32_t record = 14 + 1024;
    ASSERT_EQ(zim.size(), 4096u + 7 * record);
    EXPECT_EQ(u32At(zim, 0), 4096u);
    // The table holds the start of each entry: the second begins after the four records of the
    // first, at 4096 + 4152 = 8248, and 0xFFFFFFFF ends the list.
    EXPECT_EQ(u32At(zim, 4), 4096u + 4 * record);
    EXPECT_EQ(u32At(zim, 8), 0xFFFFFFFFu);
    // The last record starts at 10324; the number at its byte 4 is 11362, the end of the file.
    EXPECT_EQ(u32At(zim, 4096 + 6 * record + 4), zim.size());
    EXPECT_NE(std::count(zim.begin() + 4096 + 14, zim.begin() + 4096 + record, 0), 1024); // the title is drawn
    EXPECT_FALSE(fs::exists(stick / "cs_h.bin"));
    EXPECT_FALSE(m->LedThread->OfflineBuildMode);
    // The last entry stays loaded with its last row selected.
    EXPECT_EQ(m->selectedEntryIndex(), 1);
    EXPECT_EQ(m->selectedCaptionIndex(), 1);

    dialog->ButtonExit->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(m->isEnabled());

    // Two drives are listed in their order and leave the text as it was.
    dialog->ComboBox1->setEditText("/somewhere");
    drives = {"/media/a", "/media/b"};
    dialog->show();
    EXPECT_EQ(dialog->ComboBox1->count(), 2);
    EXPECT_EQ(dialog->ComboBox1->itemText(1), "/media/b");
    EXPECT_EQ(dialog->ComboBox1->currentText(), "/somewhere");
    dialog->hide();
}

TEST_F(OfflineApp, NetworkSendWritesAdvertAndCaptionsIntoTheCardsFlash)
{
    start();
    playlist();
    // Free ports are picked at run time so that a run does not collide with other programs. The
    // link and the simulator must get the same card ports, or they would not meet.
    const std::array<uint16_t, 3> cardPorts{cardsim::freeUdpPort(), cardsim::freeUdpPort(), cardsim::freeUdpPort()};
    CardNetConfig net;
    net.localAddresses = [] { return std::vector<std::string>{"127.0.0.1"}; };
    net.destination = "127.0.0.4";
    net.hostPorts = {cardsim::freeUdpPort(), cardsim::freeUdpPort(), cardsim::freeUdpPort()};
    net.cardPorts = cardPorts;
    m->wireCardLink(net);
    cardsim::Options o;
    o.address = "127.0.0.4";
    o.cardPorts = cardPorts;
    o.broadcastAddress = "127.0.0.250";
    cardsim::CardSim sim(o);
    cardsim::CardConfig card;
    card.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x01};
    sim.addCard(card);
    ASSERT_TRUE(sim.start());
    // The list text carries the same address as card.mac, and the expected memo lines name the
    // card by it.
    w->ParamForm->Cards.append(ScreenId::Horizontal, "mac:00-1A-2B-3C-4D-01 舞台屏->2A卡", CardRecord{});

    w->TempForm->Edit1->clear(); // a blank advert
    w->TempForm->Edit2->clear();
    dialog->show();
    dialog->ButtonSend->click();

    const auto zim = readBytes(app.home() / "data" / "zim_h.bin");
    const auto gg = readBytes(app.home() / "data" / "gg_h.bin");
    ASSERT_EQ(gg.size(), 14u + 1024);
    // The advert is drawn for the send, over the generation's last caption row in the same bitmap.
    auto dark = [](auto from, auto to) { return std::all_of(from, to, [](uint8_t b) { return b == 0; }); };
    EXPECT_TRUE(dark(gg.begin() + 14, gg.end()));
    EXPECT_FALSE(dark(zim.end() - 1024, zim.end()));
    const auto flash = sim.card(0).flash;
    // The advert goes to 0x1000 and the captions to 0xB000, so the flash ends at 45056 + 11362 =
    // 56418.
    ASSERT_EQ(flash.size(), 0xB000 + zim.size());
    EXPECT_TRUE(std::equal(gg.begin(), gg.end(), flash.begin() + 0x1000));
    EXPECT_TRUE(std::equal(zim.begin(), zim.end(), flash.begin() + 0xB000));
    std::vector<std::string> expected = generationLines();
    // Whole chunks: 11362 / 1024 gives 11, and the memo counts to 11, while the comparison with
    // the flash above also covers the 98 bytes beyond them. The progress line is replaced as
    // chunks go out, so its last state alone remains.
    const size_t chunks = zim.size() / 1024;
    for (const std::string& l :
         {kSep, std::string("发送横屏广告:00-1A-2B-3C-4D-01"), std::string(""), kSep,
          std::string("发送横屏字幕:00-1A-2B-3C-4D-01"),
          "总包数" + std::to_string(chunks) + "已发送" + std::to_string(chunks), std::string("所有横屏发送完毕"), kSep})
        expected.push_back(l);
    EXPECT_EQ(memo(), expected);

    // Neither box ticked: the generation alone.
    sim.clearReceived();
    dialog->CheckBox_net_gg->setChecked(false);
    dialog->CheckBox_net_zim->setChecked(false);
    dialog->ButtonSend->click();
    expected = generationLines();
    // The memo starts afresh with the command: the lines of the first send are gone.
    expected.push_back(kSep);
    EXPECT_EQ(memo(), expected);
    EXPECT_TRUE(sim.received().empty());
    dialog->hide();
}

TEST_F(OfflineApp, UsbCopyGoesOnlyToAnExistingFolderNamedInFull)
{
    start();
    playlist();
    // A relative name would be a folder under the working folder: make both there, each with an old file.
    const fs::path work = app.home() / "work";
    for (const char* folder : {"F:", "stick"}) {
        fs::create_directories(work / folder);
        std::ofstream(work / folder / "cs_h.bin") << "old";
    }
    std::ofstream(app.home() / "plain") << "a file";
    // The working folder belongs to the whole process, so it is remembered and put back for the
    // tests that follow.
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(work.string()));

    dialog->show();
    dialog->CheckBox_cs->setChecked(false); // an unticked kind would be deleted at the destination
    for (const std::string& destination : {std::string("F:"), std::string("stick"), home() + "missing",
                                           home() + "plain", std::string()}) {
        SCOPED_TRACE(destination);
        app.prompts.records.clear();
        dialog->ComboBox1->setEditText(QString::fromStdString(destination));
        dialog->ButtonUpan->click();
        // The expected text is computed under the same working folder, where F: and stick do exist
        // as relative names; they are refused all the same. The dereference relies on each
        // destination in the list having a refusal.
        EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{*usbDestinationRefusal(destination)});
        EXPECT_EQ(app.prompts.records.at(0).title, "信息");
        EXPECT_TRUE(memo().empty()) << "refused before the generation";
    }
    for (const char* folder : {"F:", "stick"}) {
        EXPECT_EQ(std::distance(fs::directory_iterator(work / folder), fs::directory_iterator()), 1) << "nothing copied";
        EXPECT_EQ(readBytes(work / folder / "cs_h.bin"), (std::vector<uint8_t>{'o', 'l', 'd'})) << "nothing deleted";
    }
    EXPECT_FALSE(fs::exists(app.home() / "missing"));
    QDir::setCurrent(before);
    dialog->hide();
}

TEST_F(OfflineApp, PictureCommandSendsOnlyTheChosenScreensPictures)
{
    start({1, 1, 0});
    const std::string picture = home() + "logo.bmp";
    // Portrait like the vertical screen's 32x256, while the LED bitmap lies flat at 256x32. The
    // picture is turned a quarter to the left: its top-right dot at (19, 0) lands at (0, 0), and
    // the stretch keeps that corner red.
    QImage image(20, 40, QImage::Format_RGB888);
    image.fill(Qt::black);
    image.setPixelColor(19, 0, Qt::red); // the portrait's top-right corner
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "BMP"));
    EXPECT_FALSE(m->MenuBackImage->isVisible());

    // Refused while connected; a wrong code and an empty one stop before the dialog.
    m->Connected = 1;
    m->MenuBackImageClick();
    m->Connected = 0;
    m->RestrictedAccessCheck = [](const std::string& entry) { return entry == "123"; };
    // Set after the connected click, which stops with its own message. The two answers serve the
    // two clicks that follow: the wrong code gives a message, the empty one none.
    app.prompts.inputAnswers = {std::string("999"), std::string("")};
    m->MenuBackImageClick();
    m->MenuBackImageClick();
    EXPECT_EQ(app.prompts.messageTexts(), (std::vector<std::string>{"请先断开与字幕机的连接。", "密码错误！"}));

    TLogoForm& logo = *w->LogoForm;
    std::string vertical;
    app.prompts.inputAnswers = {std::string("123")};
    app.prompts.modalScript = [&](QDialog&) {
        EXPECT_EQ(m->SettingsDialogOpen, 1);
        // The script runs instead of the modal loop, so the form's show handler is called by hand
        // before its state is checked.
        logo.FormShow();
        EXPECT_FALSE(logo.Button1->isEnabled());
        // Blanks do not count as a name, but other text enables the button, even the name of a
        // missing file.
        logo.Edit1->setText(" \t");
        EXPECT_FALSE(logo.Button1->isEnabled());
        logo.Edit3->setText(QString::fromStdString(home() + "missing.bmp"));
        EXPECT_TRUE(logo.Button1->isEnabled());
        app.prompts.fileAnswers = {picture};
        logo.SpeedButton2->click();
        vertical = logo.Label2->text().toStdString();
        return int(QDialog::Accepted);
    };
    // Blue beforehand: if the command touched the horizontal bitmap although its box holds blanks,
    // the pixel check near the end would see it.
    m->LedThread->LedBitmap_h().fill({0, 0, 255});
    m->MenuBackImageClick();

    EXPECT_EQ(logo.Edit2->text().toStdString(), picture);
    EXPECT_EQ(vertical, "纵屏脱机图像(32x256)：");
    const Bitmap& s = m->LedThread->LedBitmap_s();
    ASSERT_EQ(s.width(), 256);
    ASSERT_EQ(s.height(), 32);
    EXPECT_EQ(s.pixel(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(s.pixel(255, 31), (Rgb{}));
    EXPECT_TRUE(fs::exists(app.home() / "data" / "gg_s.bin"));
    EXPECT_FALSE(fs::exists(app.home() / "data" / "gg_h.bin")); // its box held only blanks
    EXPECT_EQ(m->LedThread->LedBitmap_h().pixel(0, 0), (Rgb{0, 0, 255}));
    EXPECT_EQ(m->statusText(2), "发送脱机图像命令完毕");
    EXPECT_EQ(m->SettingsDialogOpen, 0);
}

TEST_F(OfflineApp, BothCommandsRefuseWhileTheLinkIsOpen)
{
    start();
    playlist();
    dialog->show();
    // The manual control bar stays usable while the dialog is shown and may have opened the link.
    m->Connected = 1;
    for (QPushButton* command : {dialog->ButtonSend, dialog->ButtonUpan}) {
        app.prompts.records.clear();
        command->click();
        EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{"请先断开与字幕机的连接。"});
        EXPECT_TRUE(memo().empty());
        // The refusal has to come before the generation, which would have written this file.
        EXPECT_FALSE(fs::exists(app.home() / "data" / "zim_h.bin"));
        EXPECT_TRUE(command->isEnabled());
    }
    m->Connected = 0;
    dialog->hide();
}

TEST_F(OfflineApp, TheDialogStaysAboveTheMainWindowAndHoldsWhileACommandRuns)
{
    start();
    playlist();
    const fs::path stick = app.home() / "stick";
    fs::create_directories(stick);
    drives = {stick.string()};
    // Opened through the menu command, not by show(), so that the check covers the owner window
    // set on that path.
    m->MenuSynSwitchClick();
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_NE(dialog->windowHandle(), nullptr);
    EXPECT_EQ(dialog->windowHandle()->transientParent(), m->windowHandle());

    // What the operator may try while the generation lets window messages through: close the dialog
    // through the window manager, connect through F5, "连接" or the control bar.
    bool tried = false, closed = true;
    int connectedMeanwhile = -1;
    // The first change of the memo's text arrives while the command is still running, which makes
    // it the moment to try. The flag is set before the attempts, so a further change they cause
    // does not start them again.
    QObject::connect(dialog->Memo1, &QPlainTextEdit::textChanged, dialog, [&] {
        if (tried)
            return;
        tried = true;
        closed = dialog->close();
        m->MenuSentClick();
        connectedMeanwhile = m->Connected;
    });
    app.prompts.records.clear();
    dialog->ButtonUpan->click();
    ASSERT_TRUE(tried);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(m->isEnabled());
    EXPECT_EQ(connectedMeanwhile, 0);
    EXPECT_EQ(app.prompts.messageTexts(), std::vector<std::string>{kOfflineRunning});
    EXPECT_TRUE(fs::exists(stick / "zim_h.bin")) << "the command went on to its end";

    EXPECT_TRUE(dialog->close()) << "with nothing running a close request is taken";
    EXPECT_TRUE(m->isEnabled());
}
