/*
 * Tests the effect dialog inside the running program. FormActivate fills the controls from the
 * working copy in dialog->Effects, StoreControls reads them back, and an accepted dialog passes
 * the result to the main window's defaults or to the open project file. No dialog waits for a
 * person: app.prompts.modalScript acts as the operator and returns the dialog's result, so it has
 * to be set before the menu entry is triggered. Tests that skip the modal run call FormActivate
 * themselves after changing Effects.
 */
#include "EffectsAppFixture.h"

#include "captions/TextFiles.h"
#include "platform/Ansi.h"
#include "platform/Prompts.h"
#include "render/ui/FormTemp.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <fstream>
#include <sstream>

namespace {

// Reads in binary so line ends arrive unchanged; a file that cannot be opened gives an empty
// string.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

using FontForm = EffectsApp;

// The menu entry and the button are two ways to the same dialog, and each has to produce its own
// refusal, hence two records.
TEST_F(FontForm, RefusedWhileTheLinkIsOpen)
{
    form->Connected = 1;
    form->MenuFont->trigger();
    form->ButtonFont->click();
    ASSERT_EQ(app.prompts.records.size(), 2u);
    for (const auto& r : app.prompts.records) {
        EXPECT_EQ(r.kind, "message");
        EXPECT_EQ(r.title, "信息");
        EXPECT_EQ(r.text, "请先断开与字幕机的连接。");
        EXPECT_EQ(r.icon, PromptIcon::Information);
    }
}

TEST_F(FontForm, ControlsShowAndStoreEveryValueOfTheWorkingCopy)
{
    QComboBox* fonts = dialog->Pages[0].ComboBoxFont;
    // Two different faces are needed below, so that a page showing its neighbour's font is
    // noticed.
    ASSERT_GE(fonts->count(), 2);
    EffectSettings s;
    s.AutoPara = 1, s.ParaLen = 10, s.Align = 3, s.Jump = 2;
    // The three screens get different sets of values, so a control that belongs to one page but
    // reads or writes another makes the comparison fail.
    s.Screen[0] = {2, fonts->itemText(0).toStdString(), 2, 1, 0, 3, 32, 30, 1, 1, 5, 2};
    s.Screen[1] = {1, fonts->itemText(1).toStdString(), 3, 0, 1, 2, 16, 17, 0, 2, 10, 0};
    s.Screen[2] = {2, fonts->itemText(0).toStdString(), 1, 1, 1, 1, 128, 1, 1, 5, 1, 5};
    dialog->Effects = s;
    dialog->FormActivate(windows->ParamForm->Settings);
    EXPECT_EQ(dialog->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(dialog->Pages[0].CheckBox_zjj->isChecked());
    EXPECT_FALSE(dialog->Pages[1].CheckBox_zjj->isChecked());
    dialog->StoreControls();
    EXPECT_EQ(dialog->Effects, s) << "OK without touching a control keeps every value";

    // A second round with other values shows that the controls follow the working copy and do not
    // merely keep the first round's state. Effect 0 also disables the speed and pause fields,
    // whose values must still come back unchanged.
    EffectSettings other = s;
    other.AutoPara = 0, other.Align = 1, other.Jump = 1;
    other.Screen[0].Row = 1, other.Screen[0].AutoSize = 1, other.Screen[0].Effect = 0;
    dialog->Effects = other;
    dialog->FormActivate(windows->ParamForm->Settings);
    dialog->StoreControls();
    EXPECT_EQ(dialog->Effects, other);
}

// Colour 3 is not on offer for a one-colour screen, so opening the dialog turns it into 1 in the
// working copy itself. That is why it stays 1 after a cancel, while the two-colour vertical screen
// keeps its 3.
TEST_F(FontForm, SingleColourScreenOffersRedOnlyAndKeepsColourOneAfterCancel)
{
    dialog->Effects.Screen[1].Color = 3;
    dialog->Effects.Screen[2].Color = 3;
    // Runs while the dialog is open, inside the trigger() call below; checking the lists
    // afterwards would miss what the operator sees.
    app.prompts.modalScript = [&](QDialog&) {
        EXPECT_EQ(dialog->ColorBoxColor[1]->count(), 3);
        EXPECT_EQ(dialog->ColorBoxColor[1]->currentText(), "黄色");
        EXPECT_EQ(dialog->ColorBoxColor[2]->count(), 1);
        EXPECT_EQ(dialog->ColorBoxColor[2]->currentText(), "红色");
        return int(QDialog::Rejected);
    };
    form->MenuFont->trigger();
    EXPECT_EQ(dialog->Effects.Screen[2].Color, 1);
    EXPECT_EQ(dialog->Effects.Screen[1].Color, 3);
}

TEST_F(FontForm, EveryColourEntryShowsASwatchOfItsColour)
{
    for (QComboBox* box : {dialog->ColorBoxColor[0], dialog->ColorBoxColor[1], form->Windows->TempForm->ColorBox1}) {
        ASSERT_EQ(box->count(), 3);
        for (int i = 0; i < box->count(); ++i) {
            SCOPED_TRACE(box->itemText(i).toStdString());
            const QPixmap swatch = box->itemIcon(i).pixmap(box->iconSize());
            ASSERT_FALSE(swatch.isNull());
            const QImage image = swatch.toImage();
            // The centre is sampled so that a border around the swatch would not matter; the
            // expected colour is the one stored with the entry.
            EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), box->itemData(i).value<QColor>());
        }
    }
    EXPECT_EQ(dialog->ColorBoxColor[0]->itemData(2).value<QColor>(), QColor(255, 255, 0));
}

TEST_F(FontForm, FontListsLeaveOutVerticalFacesAndKeepTheirEntryForAnUnknownFace)
{
    // Four names go in and the two starting with @ are dropped. The list was already filled when
    // the program started, so a count of 2 also shows that it is replaced and not extended.
    dialog->FormCreate({"宋体", "@宋体", "WenQuanYi Zen Hei", "@黑体"});
    QComboBox* fonts = dialog->Pages[2].ComboBoxFont;
    ASSERT_EQ(fonts->count(), 2);
    EXPECT_EQ(fonts->itemText(1), "WenQuanYi Zen Hei");

    // What an unknown face leaves behind depends on what was selected before: nothing selected
    // stores an empty name here, while further down the earlier match stays selected and is stored
    // instead.
    dialog->Effects.Screen[2].Font = "no such face";
    dialog->FormActivate(windows->ParamForm->Settings);
    dialog->StoreControls();
    EXPECT_EQ(dialog->Effects.Screen[2].Font, "") << "the list never had a selection";

    // Stored in the list's own spelling afterwards, not in the spelling given here.
    dialog->Effects.Screen[2].Font = "wenquanyi ZEN hei";
    dialog->FormActivate(windows->ParamForm->Settings);
    dialog->Effects.Screen[2].Font = "no such face";
    dialog->FormActivate(windows->ParamForm->Settings);
    dialog->StoreControls();
    EXPECT_EQ(dialog->Effects.Screen[2].Font, "WenQuanYi Zen Hei") << "matched without case, then kept";
}

// Walks through the choices that switch other controls on and off. Effect 0 uses neither speed nor
// pause, effect 1 uses both, and effects 2 to 5 use speed alone.
TEST_F(FontForm, EnablingFollowsParagraphSizeModeAndEffect)
{
    TFontForm::ScreenPage& p = dialog->Pages[1];
    struct EffectCase {
        int index;
        bool speed, pause;
    };
    // The first element names its type, which lets the braces after it be read as EffectCase too.
    for (EffectCase c : {EffectCase{0, false, false}, {1, true, true}, {2, true, false}, {3, true, false},
                         {4, true, false}, {5, true, false}}) {
        p.ComboBoxEffect->setCurrentIndex(c.index);
        // The element type is spelled out because a label and a spin box are different classes,
        // from which no common pointer type would be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{p.LabelSpeed, p.UpDownSpeed})
            EXPECT_EQ(w->isEnabled(), c.speed) << "effect " << c.index;
        for (QWidget* w : std::initializer_list<QWidget*>{p.LabelStay, p.UpDownStay})
            EXPECT_EQ(w->isEnabled(), c.pause) << "effect " << c.index;
    }
    // The mode with given sizes comes first and is followed by the two others, so the size fields
    // have to switch off again and are off when the loop ends.
    for (QRadioButton* mode : {p.RadioButtonAutoSizeC, p.RadioButtonAutoSizeA, p.RadioButtonAutoSizeB}) {
        mode->click();
        const bool given = mode == p.RadioButtonAutoSizeC;
        for (QWidget* w : std::initializer_list<QWidget*>{p.LabelWidth, p.UpDownWidth, p.LabelHeight, p.UpDownHeight})
            EXPECT_EQ(w->isEnabled(), given) << mode->objectName().toStdString();
    }
    dialog->RadioButtonParaB->click();
    EXPECT_TRUE(dialog->UpDownPara->isEnabled() && dialog->LabelPara1->isEnabled() && dialog->LabelPara2->isEnabled());
    dialog->RadioButtonParaA->click();
    EXPECT_FALSE(dialog->UpDownPara->isEnabled() || dialog->LabelPara1->isEnabled() || dialog->LabelPara2->isEnabled());

    // The stored values get the same rules when the dialog opens.
    dialog->Effects.Screen[1].Effect = 1;
    // Up to here the clicks left effect 5, no given size and no paragraph length, so the pause,
    // width and paragraph fields are all disabled. The stored values 1, 3 and 1 must enable them
    // without a click.
    dialog->Effects.Screen[1].AutoSize = 3;
    dialog->Effects.AutoPara = 1;
    dialog->FormActivate(windows->ParamForm->Settings);
    EXPECT_TRUE(p.UpDownStay->isEnabled() && p.UpDownWidth->isEnabled() && dialog->UpDownPara->isEnabled());
}

// An existing .lpf file, in upper or lower case, receives the settings and leaves the defaults
// alone; with no file, another file type or a vanished file they go to the defaults.
TEST_F(FontForm, OkStoresIntoTheDefaultsOrTheOpenProjectFile)
{
    struct Case {
        const char* file; // in the program folder; empty = no caption file
        bool exists;
        bool defaultsChange;
        bool fileWritten;
    };
    const Case cases[] = {
        {"", false, true, false},
        {"show.lpf", true, false, true},
        {"Show.LPF", true, false, true},
        {"song.lrc", true, true, false},
        {"notes.txt", true, true, false},
        {"gone.lrc", false, true, false}, // a vanished file is not written again under its name
    };
    for (const Case& c : cases) {
        const std::string path = c.file[0] ? app.home().string() + "/" + c.file : std::string();
        if (c.exists)
            std::ofstream(path, std::ios::binary) << "[Content]\r\nline\r\n";
        form->Caption = CaptionDocument(path, {"第一句"});
        // Kept for the comparison after OK and to undo this row's change at the end of the loop.
        const EffectSettings before = form->DefaultEffectSettings;
        app.prompts.modalScript = [&](QDialog&) {
            dialog->Pages[0].ComboBoxEffect->setCurrentIndex(4);
            dialog->Pages[0].UpDownSpeed->setValue(7);
            return int(QDialog::Accepted);
        };
        form->MenuFontEffectClick();
        EXPECT_EQ(dialog->Effects.Screen[0].Speed, 7) << c.file;
        EXPECT_EQ(form->DefaultEffectSettings == before, !c.defaultsChange) << c.file;
        if (c.defaultsChange) {
            EXPECT_EQ(form->DefaultEffectSettings, dialog->Effects) << c.file;
        }
        const std::string content = c.exists ? readAll(path) : std::string();
        // Speed1 is the key under which the horizontal screen's speed, set to 7 by the script,
        // appears in a project file.
        EXPECT_EQ(content.find("Speed1=7") != std::string::npos, c.fileWritten) << c.file;
        EXPECT_EQ(fileExists(path), c.exists) << c.file;
        // OK cuts the captions again, after which no row is selected and the previews are blank.
        EXPECT_EQ(form->selectedCaptionIndex(), -1) << c.file;
        EXPECT_EQ(litPixels(form->PreviewImage[2]), 0) << c.file << ": blank frames";
        // Without this the next row would start with speed 7 already in the defaults and could not
        // show a change.
        form->DefaultEffectSettings = before;
    }
}

TEST_F(FontForm, HorizontalColourSetsTheCaptionListColour)
{
    struct Case {
        int entry;
        QColor colour;
    };
    // Entry 0 comes last, so red has to replace another colour. Green and yellow are darker in the
    // list than in the dialog: yellow is 128, 128, 0 here but 255, 255, 0 in the swatch.
    for (Case c : {Case{1, QColor(0, 128, 0)}, {2, QColor(128, 128, 0)}, {0, QColor(255, 0, 0)}}) {
        app.prompts.modalScript = [&](QDialog&) {
            dialog->ColorBoxColor[0]->setCurrentIndex(c.entry);
            return int(QDialog::Accepted);
        };
        form->MenuFontEffectClick();
        EXPECT_EQ(form->captionTextColour(), c.colour) << c.entry;
    }
}

TEST_F(FontForm, PreviewAppliesSelectsRowZeroAndKeepsTheDialogsChoices)
{
    const std::string path = app.home().string() + "/notes.txt";
    // The text is converted to the ANSI code page before writing, so the loader gets a file in
    // that encoding and not UTF-8.
    std::ofstream(path, std::ios::binary) << utf8ToAnsiLossy("第一句\r\n第二句\r\n");
    ASSERT_TRUE(form->LoadTxtFile(path));
    dialog->FormActivate(windows->ParamForm->Settings);
    dialog->ColorBoxColor[0]->setCurrentIndex(1);
    dialog->RadioButtonJump2->click();
    // No OK follows: the button alone has to apply the settings. notes.txt is no project, so they
    // show up in the defaults.
    dialog->Button3->click();
    EXPECT_EQ(form->selectedCaptionIndex(), 0);
    EXPECT_EQ(form->DefaultEffectSettings.Jump, 2);
    EXPECT_GT(litPixels(form->PreviewImage[0]), 0) << "row 0 is shown";
    EXPECT_EQ(dialog->ColorBoxColor[0]->currentIndex(), 1) << "a later OK stores what the operator chose";
    EXPECT_EQ(form->captionTextColour(), QColor(0, 128, 0));
}

// Run by hand (--gtest_also_run_disabled_tests) to look at the effect dialog's first two pages.
TEST_F(FontForm, DISABLED_Screenshot)
{
    dialog->FormActivate(windows->ParamForm->Settings);
    const QString dir = QString(TELLURA_BUILD_DIR) + "/";
    EXPECT_TRUE(dialog->grab().save(dir + "effect-dialog-general.png"));
    dialog->PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(dialog->grab().save(dir + "effect-dialog-horizontal.png"));
}
