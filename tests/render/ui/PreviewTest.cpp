/*
 * Tests the enlarged preview windows and the animation timers behind them in the running program.
 * A double-click on a preview opens its window with a copy of the picture; closing it writes place
 * and zoom to the Show section of Config.ini, where the next opening finds them. A shown caption
 * goes into a frame bitmap, and each timer step draws part of it into the preview and, scaled,
 * into an open window. Timer steps are called directly, so the offsets do not depend on real time.
 */
#include "EffectsAppFixture.h"

#include "platform/Ansi.h"
#include "platform/IniFile.h"
#include "render/ui/FormTemp.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// The event is delivered at once, so the window's handler has finished when this returns.
void doubleClick(QWidget* widget)
{
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

using PreviewWindow = EffectsApp;
using PreviewAnimationTimers = EffectsApp;

TEST_F(PreviewWindow, DoubleClickOpensAtTheStoredPlaceByTheSizeRuleAndHidesThePanel)
{
    struct Case {
        ScreenId screen;
        QPoint at;
        // What the window adds to the picture's height; the width grows by 36 for each screen. The
        // 256 x 32 preview therefore gives a window of 292 x 117.
        int heightExtra;
    };
    for (Case c : {Case{ScreenId::Horizontal, {0, 0}, 85}, {ScreenId::Vertical, {0, 400}, 103},
                   {ScreenId::Small, {0, 200}, 85}}) {
        const int i = screenIndex(c.screen);
        TPreviewForm& window = form->previewForm(c.screen);
        const QSize base = form->PreviewImages[i]->size();
        // Pending layout work is finished first, otherwise the list's position could change for
        // reasons unrelated to the window.
        QApplication::processEvents(); // the layout as laid out
        const QRect list = form->ListView1->geometry();
        doubleClick(form->PreviewImages[i]);
        QApplication::processEvents();
        EXPECT_EQ(form->ListView1->geometry(), list) << "the rows stay under the operator's mouse";
        ASSERT_TRUE(window.isVisible()) << i;
        EXPECT_EQ(window.pos(), c.at) << i;
        EXPECT_EQ(window.ZoomCount, 1);
        EXPECT_EQ(window.Image1->size(), base);
        EXPECT_EQ(QSize(window.Picture.width(), window.Picture.height()), base);
        EXPECT_EQ(window.size(), base + QSize(36, c.heightExtra)) << i;
        EXPECT_FALSE(form->PreviewPanels[i]->isVisible()) << i;
        // Closing has to bring the hidden panel back; the next screen's case then starts from the
        // full layout.
        window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(form->PreviewPanels[i]->isVisible()) << i;
    }
}

// A zoom count of 1 is the original size and each step up doubles it, so 256 x 32 becomes 512 x 64
// and then 1024 x 128 at count 3.
TEST_F(PreviewWindow, ZoomAndPlaceAreStoredOnCloseAndRestoredOnTheNextOpening)
{
    TPreviewForm& window = form->previewForm(ScreenId::Horizontal);
    form->ShowCaption_h("放大", {});
    form->Image1DblClick();
    EXPECT_EQ(litPixels(window.Picture), litPixels(form->PreviewImage[0])) << "opened with a copy of the preview";
    // The button and its handler are each used once, so both ways have to enlarge by one step.
    window.Button1->click();
    window.Button1Click();
    EXPECT_EQ(window.Image1->size(), QSize(1024, 128));
    EXPECT_EQ(window.size(), QSize(1060, 213));
    EXPECT_EQ(window.ZoomCount, 3);
    // Four times as wide and four times as high makes 16 window pixels for each preview pixel.
    EXPECT_EQ(litPixels(window.Picture), 16 * litPixels(form->PreviewImage[0]));
    window.setGeometry(QRect(QPoint(50, 60), window.size()));
    window.close();
    Result<IniFile> ini = IniFile::load(configPath());
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->readInteger("Show", "H_X", -1), 50);
    EXPECT_EQ(ini->readInteger("Show", "H_Y", -1), 60);
    EXPECT_EQ(ini->readInteger("Show", "H_fangda", -1), 3);

    form->Image1DblClick();
    EXPECT_EQ(window.geometry().topLeft(), QPoint(50, 60));
    EXPECT_EQ(window.ZoomCount, 3);
    EXPECT_EQ(window.Image1->size(), QSize(1024, 128)) << "reopens at the size it was closed at";
    window.close();

    IniFile edited = *IniFile::load(configPath());
    // By the doubling rule a count of 40 would ask for 256 * 2^39 columns, so the limit has to act
    // while the window opens.
    edited.writeInteger("Show", "H_fangda", 40);
    ASSERT_TRUE(edited.save(configPath()));
    form->Image1DblClick();
    EXPECT_LE(window.Picture.width(), kMaxPreviewSide) << "a hand-edited zoom cannot ask for a huge image";
    window.close();
}

TEST_F(PreviewWindow, AWindowReopensExactlyWhereItWasClosedAlsoAfterARestart)
{
    TPreviewForm& window = form->previewForm(ScreenId::Vertical);
    const QSize base = form->PreviewImages[1]->size();
    QRect placed;
    // Two places in turn, so the second opening has to use the latest closing and not the first.
    // Comparing the geometry without the window frame shows a drift by the frame's size.
    for (QPoint to : {QPoint(300, 200), QPoint(120, 340)}) {
        form->Image2DblClick();
        QApplication::processEvents();
        window.move(to); // where the operator drags it
        QApplication::processEvents();
        placed = window.geometry();
        window.close();
        form->Image2DblClick();
        QApplication::processEvents();
        EXPECT_EQ(window.geometry(), placed) << "no creep";
        window.close();
    }
    // The next run: a window never shown before opens at the place of the last closing, which the keys
    // hold as its client area's top-left, the place that can be given before the window is framed.
    Result<IniFile> ini = IniFile::load(configPath());
    ASSERT_TRUE(ini);
    EXPECT_EQ(QPoint(ini->readInteger("Show", "S_X", -1), ini->readInteger("Show", "S_Y", -1)), placed.topLeft());
    TPreviewForm fresh(ScreenId::Vertical);
    // The new window is given the configuration path and a picture before it is shown, since its
    // place comes from the stored keys. Its whole geometry is compared, so the size must match as
    // well.
    fresh.attach({configPath(), &form->PreviewImage[1], nullptr, {}});
    fresh.setImageSize(base.width(), base.height());
    fresh.show();
    QApplication::processEvents();
    EXPECT_EQ(fresh.geometry(), placed);
    fresh.close();
}

TEST_F(PreviewWindow, AWindowStillOpenWhenTheProgramEndsLeavesItsKeys)
{
    TPreviewForm& window = form->previewForm(ScreenId::Small);
    // Reads the small screen's three keys from disk each time. The keys start with H, S and X for
    // the horizontal, vertical and small screen.
    auto stored = [&] {
        Result<IniFile> ini = IniFile::load(configPath());
        EXPECT_TRUE(ini);
        return ini ? std::vector<int>{ini->readInteger("Show", "X_X", -1), ini->readInteger("Show", "X_Y", -1),
                                      ini->readInteger("Show", "X_fangda", -1)}
                   : std::vector<int>{};
    };
    form->Image3DblClick();
    window.move(77, 88);
    window.close();
    // The normal closing at 77, 88 sets the values that must survive.
    const std::vector<int> closed = stored();
    form->Image3DblClick();
    // Place and zoom both change now, so a store at the end would alter the keys and be noticed.
    window.move(300, 300);
    window.Button1->click();
    // The main window closes first; from then on, closing a preview window must not write its
    // keys.
    form->close();
    window.close(); // the application closes every window as it quits
    EXPECT_EQ(stored(), closed);
}

// Integer halving drops the odd column: 33 x 16 becomes 16 x 8. Six more steps go through 8 x 4, 4
// x 2, 2 x 1 and 1 x 0 to 0 x 0, while the count goes on down to -6. Doubling zero stays zero,
// although the count rises to -5.
TEST_F(PreviewWindow, ShrinkingHalvesDownwardsToNothingAndEnlargingNothingStaysNothing)
{
    TPreviewForm& window = form->previewForm(ScreenId::Small);
    form->Image3DblClick();
    window.setImageSize(33, 16);
    window.Button2Click();
    EXPECT_EQ(window.Image1->size(), QSize(16, 8));
    EXPECT_EQ(window.ZoomCount, 0);
    EXPECT_EQ(window.size(), QSize(52, 93));
    for (int n = 0; n < 6; ++n)
        window.Button2Click();
    EXPECT_EQ(window.Image1->size(), QSize(0, 0));
    EXPECT_EQ(window.ZoomCount, -6);
    window.Button1Click();
    EXPECT_EQ(window.Image1->size(), QSize(0, 0));
    EXPECT_EQ(window.ZoomCount, -5);
    window.close();

    form->Image3DblClick();
    EXPECT_EQ(window.ZoomCount, -5);
    // Count -5 is six halvings below count 1, so the base of 128 x 16 is divided by 64, giving 2
    // columns and 0 rows.
    EXPECT_EQ(window.Image1->size(), QSize(2, 0)) << "the stored count applies to the opener's base size";
    window.close();
}

TEST_F(PreviewAnimationTimers, ScrolledCaptionAnimatesThePreviewAndMirrorsIntoTheOpenWindow)
{
    ScreenEffect& e = dialog->Effects.Screen[0];
    e.Effect = 1, e.Speed = 8, e.RollStay = 1, e.AutoSize = 3, e.SizeWidth = 24, e.SizeHeight = 24;
    e.Row = 1;
    TPreviewForm& window = form->previewForm(ScreenId::Horizontal);
    form->Image1DblClick();
    // The window stands at double size, so it must show four lit pixels for each one in the
    // preview.
    window.Button1Click();
    form->ShowCaption_h("一行很长很长很长很长很长的字幕", {});
    // The strip has to be wider than the screen, so that it still has columns to bring in after
    // the 32 steps below.
    ASSERT_GT(form->FrameBitmap_h().width(), 256) << "a scrolled strip longer than the screen";
    EXPECT_TRUE(form->TimerEffect[0].isActive());
    EXPECT_EQ(form->TimerEffect[0].interval(), 50);
    EXPECT_EQ(litPixels(form->PreviewImage[0]), 0) << "the starter clears the preview";
    EXPECT_EQ(litPixels(window.Picture), 0);

    window.Button1Click();
    EXPECT_EQ(litPixels(window.Picture), 0) << "an animation fills the window on its next tick";
    window.Button2Click();
    int holds = 0;
    // 32 steps of 8 columns bring the offset to 256, the screen's full width. On the way the
    // interval has to rise to 1000 ms exactly once, which is the pause set by RollStay.
    for (int tick = 0; tick < 32; ++tick) {
        form->TimerEffect1Timer();
        ASSERT_TRUE(form->TimerEffect[0].isActive());
        holds += form->TimerEffect[0].interval() == 1000;
        EXPECT_EQ(litPixels(window.Picture), 4 * litPixels(form->PreviewImage[0])) << tick;
    }
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(form->TimerEffectTag[0], 256);
    EXPECT_GT(litPixels(form->PreviewImage[0]), 0);

    window.close();
    const Bitmap before = window.Picture;
    form->TimerEffect1Timer();
    EXPECT_EQ(window.Picture, before) << "a closed window gets no copies";
    // The preview itself keeps moving after the window has closed: one more step of 8 after 256.
    EXPECT_EQ(form->TimerEffectTag[0], 264);

    form->ShowCaption_h({}, {});
    EXPECT_EQ(form->TimerEffectTag[0], 0) << "a new frame starts again from offset 0";
    // The effect is switched off in the settings, and showing the next caption has to end the
    // running timer.
    e.Effect = 0;
    form->ShowCaption_h({}, {});
    EXPECT_FALSE(form->TimerEffect[0].isActive()) << "the renderer stops the animation of its screen";
}

TEST_F(PreviewAnimationTimers, CaptionTickStopsTheAdvertAnimationAndAnAdvertStopsWhenItsEffectIsOff)
{
    TTempForm& advert = *windows->TempForm;
    Bitmap frame(128, 16, {255, 0, 0});
    // Writes straight into the small screen's frame, so the animation has a known picture without
    // a caption being drawn.
    form->FrameBitmap_x() = frame;
    advert.ComboBoxEffect1->setCurrentIndex(4);
    advert.UpDownSpeed1->setValue(10);
    form->startAdvertAnimation(ScreenId::Small);
    form->TimerEffectGuanggao3Timer();
    form->TimerEffectGuanggao3Timer();
    EXPECT_TRUE(form->TimerEffectGuanggao[2].isActive());
    EXPECT_EQ(litPixels(form->PreviewImage[2]), 20 * 16) << "moved in 20 columns from the right";
    const Bitmap picture = form->PreviewImage[2];

    // The effect is read again on each step, so switching it off ends the advert on the next one
    // and leaves the picture as it was.
    advert.ComboBoxEffect1->setCurrentIndex(0);
    form->TimerEffectGuanggao3Timer();
    EXPECT_FALSE(form->TimerEffectGuanggao[2].isActive());
    EXPECT_EQ(form->PreviewImage[2], picture) << "the last picture stays";

    form->startAdvertAnimation(ScreenId::Small);
    dialog->Effects.Screen[2].Effect = 2;
    dialog->Effects.Screen[2].Speed = 4;
    form->startCaptionAnimation(ScreenId::Small);
    // The advert's own step is not called here, so its timer can be stopped only by the caption's
    // step.
    form->TimerEffect3Timer();
    EXPECT_FALSE(form->TimerEffectGuanggao[2].isActive());
    EXPECT_TRUE(form->TimerEffect[2].isActive());
    EXPECT_TRUE(form->TimerEffectGuanggao[0].isActive() == false);
}

// Run by hand (--gtest_also_run_disabled_tests) to look at a zoomed preview window and the main window.
TEST_F(PreviewAnimationTimers, DISABLED_Screenshot)
{
    TPreviewForm& window = form->previewForm(ScreenId::Horizontal);
    form->ShowCaption_h("欢迎光临", {});
    form->Image1DblClick();
    window.Button1Click();
    EXPECT_TRUE(window.grab().save(QString(TELLURA_BUILD_DIR) + "/preview-window.png"));
    form->Image2DblClick();
    EXPECT_TRUE(form->grab().save(QString(TELLURA_BUILD_DIR) + "/main-window-preview-open.png"));
}
