// The preview animations, the preview windows and the effect dialog through a fake of the main window.
#include "captions/CaptionDocument.h"
#include "platform/Prompts.h"
#include "render/RenderTestSupport.h"
#include "render/ui/EffectsController.h"
#include "render/ui/EffectsHost.h"
#include "render/ui/FormFont.h"
#include "render/ui/FormPreview.h"
#include "render/ui/FormTemp.h"
#include "screens/Settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTemporaryDir>

#include <optional>

namespace {

// Stands in for the main window: hands out settable values and records what the controller asks
// for, so a test can check the calls without starting the program.
class FakeEffectsHost : public EffectsHost {
public:
    QWidget& mainWindow() override { return window; }
    Prompts& prompts() override { return dialogs; }
    bool connected() override { return linkOpen; }
    void showPreviewImage(ScreenId screen) override { shown.push_back(screen); }
    const ScreenSettings& screenSettings() override { return settings; }
    int sentShortSide(ScreenId) override { return shortSide; }
    void applyColourLists() override {}
    const CaptionDocument& captionDocument() override { return caption; }
    void setDefaultEffectSettings(const EffectSettings& effects) override { defaults = effects; }
    void recutCaptions(bool saveProject) override { recuts.push_back(saveProject); }

    QWidget window;
    FakePrompts dialogs;
    bool linkOpen = false;
    ScreenSettings settings;
    // Far above the 16 rows of the test pictures, so it cuts nothing until a test lowers it.
    int shortSide = 1000;
    CaptionDocument caption;
    std::vector<ScreenId> shown;
    // Empty until the controller hands over defaults, which tells "not called" from "called with
    // unchanged values".
    std::optional<EffectSettings> defaults;
    std::vector<bool> recuts;
};

class EffectsControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (int i = 0; i < 3; ++i) {
            images[i].resize(64, 16);
            labels[i].resize(64, 16);
        }
        // The controller gets pointers to the dialogs, windows, labels and panels, in screen order
        // within each group; the fixture goes on owning them.
        effects.attach({&font,
                        &advert,
                        {&windows[0], &windows[1], &windows[2]},
                        {&labels[0], &labels[1], &labels[2]},
                        {&panels[0], &panels[1], &panels[2]},
                        (dir.path() + "/Config.ini").toStdString()});
    }
    // The windows learn of the program's end while the controller and the temporary folder still
    // exist.
    void TearDown() override
    {
        for (TPreviewForm& w : windows)
            w.programEnds();
    }

    QTemporaryDir dir;
    FakeEffectsHost host;
    TFontForm font;
    TTempForm advert;
    std::array<TPreviewForm, 3> windows{TPreviewForm(ScreenId::Horizontal), TPreviewForm(ScreenId::Vertical),
                                        TPreviewForm(ScreenId::Small)};
    std::array<QLabel, 3> labels;
    std::array<QWidget, 3> panels;
    std::array<Bitmap, 3> frames, images;
    // Declared last on purpose: it takes references to frames, images and host, which must be
    // constructed first, and it is destroyed before the widgets it points to.
    EffectsController effects{frames, images, host};
};

// With speed 24 the 64-column frame moves in by 24, 48 and then 64 columns, because the third step
// stops at the full width instead of 72. A short side of 8 keeps 8 of the 16 rows, hence 24 * 8
// lit pixels after the first tick.
TEST_F(EffectsControllerTest, CaptionMovesInStepByStepUpToTheCardsReachAndIntoTheOpenedWindow)
{
    frames[0] = Bitmap(64, 16, {255, 0, 0});
    ScreenEffect& e = font.Effects.Screen[0];
    e.Effect = 4, e.Speed = 24;
    host.shortSide = 8;
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&labels[0], &click);
    ASSERT_TRUE(windows[0].isVisible()) << "a double-click on the main image opens its window";
    EXPECT_TRUE(panels[0].isHidden());

    effects.startCaptionAnimation(ScreenId::Horizontal);
    std::vector<long> lit;
    // Ticks are called directly instead of waiting for the timer; the limit of 10 ends the loop
    // should the animation never stop.
    while (effects.TimerEffect[0].isActive() && lit.size() < 10) {
        effects.tick(ScreenId::Horizontal, false);
        lit.push_back(litBox(images[0]).count);
    }
    EXPECT_EQ(lit, (std::vector<long>{24 * 8, 48 * 8, 64 * 8})) << "rows past the cards' reach stay dark";
    EXPECT_EQ(effects.TimerEffectTag[0], 64);
    // One request to show the picture per tick, three in total.
    EXPECT_EQ(host.shown, std::vector<ScreenId>(3, ScreenId::Horizontal));
    EXPECT_GT(litBox(windows[0].Picture).count, 0);
    EXPECT_FALSE(effects.animationRunning(ScreenId::Horizontal)) << "fully in: the animation ends";
}

TEST_F(EffectsControllerTest, ACaptionTickStopsTheAdvertAndStopLeavesNoneRunning)
{
    // This frame is 64 x 16 and the short side stays at 1000, so one advert step of 10 columns
    // lights 10 * 16 pixels.
    frames[2] = Bitmap(64, 16, {255, 0, 0});
    advert.ComboBoxEffect1->setCurrentIndex(4);
    advert.UpDownSpeed1->setValue(10);
    effects.startAdvertAnimation(ScreenId::Small);
    effects.tick(ScreenId::Small, true);
    EXPECT_EQ(litBox(images[2]).count, 10 * 16) << "an advert moves by the advert dialog's effect and speed";
    EXPECT_TRUE(effects.TimerEffectGuanggao[2].isActive());

    font.Effects.Screen[2].Effect = 2, font.Effects.Screen[2].Speed = 4;
    effects.startCaptionAnimation(ScreenId::Small);
    // The advert timer is checked after a caption tick, not after the start, since the tick is
    // what has to end it.
    effects.tick(ScreenId::Small, false);
    EXPECT_FALSE(effects.TimerEffectGuanggao[2].isActive());
    EXPECT_TRUE(effects.TimerEffect[2].isActive());

    effects.startAdvertAnimation(ScreenId::Small);
    effects.stopAnimations(ScreenId::Small);
    EXPECT_FALSE(effects.animationRunning(ScreenId::Small));
}

TEST_F(EffectsControllerTest, EffectDialogIsRefusedWhileConnectedAndItsApplyKeepsAProjectsOwnEffects)
{
    host.linkOpen = true;
    effects.openEffectDialog();
    EXPECT_EQ(host.dialogs.messageTexts(), std::vector<std::string>{"请先断开与字幕机的连接。"});
    EXPECT_TRUE(host.recuts.empty());

    host.linkOpen = false;
    host.dialogs.modalScript = [](QDialog&) { return QDialog::Rejected; };
    effects.openEffectDialog();
    EXPECT_TRUE(host.recuts.empty()) << "cancelled: nothing applied";

    // For each caption file: whether it exists, whether the accepted effects become the defaults,
    // and whether the recut is told to save the project. The last two are separate answers: the
    // .prj row expects both, the existing .lpf row just the save.
    struct Row {
        const char* name;
        const char* file;
        bool there;
        bool defaultsTaken;
        bool saved;
    };
    const Row rows[] = {
        {"no file", nullptr, false, true, false},
        {"project", "a.lpf", true, false, true},
        {"project vanished", "a.lpf", false, true, false},
        {"lyric", "a.lrc", true, true, false},
        {"project by another name", "a.prj", true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = row.file ? dir.path() + "/" + row.file : QString();
        // Rows share the name a.lpf, so the file left by the "project" row must go before "project
        // vanished" runs.
        QFile::remove(path);
        if (row.there) {
            // Opening for writing creates an empty file, which is enough here because the caption
            // document is built from the path alone.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        host.caption = row.file ? CaptionDocument(path.toStdString(), {}) : CaptionDocument();
        // Both records are cleared, or a result of the previous row could pass for this one.
        host.defaults.reset();
        host.recuts.clear();
        host.dialogs.modalScript = [](QDialog&) { return QDialog::Accepted; };
        effects.openEffectDialog();
        EXPECT_EQ(host.defaults.has_value(), row.defaultsTaken);
        // Comparing the whole vector also proves that OK cuts the captions exactly once.
        EXPECT_EQ(host.recuts, std::vector<bool>{row.saved});
    }
}

} // namespace
