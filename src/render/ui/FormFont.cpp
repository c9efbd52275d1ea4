/*
 * Builds the text-effect dialog in code and carries values between its controls and the working
 * Effects. The constructor makes one general page and one page per screen, then fills the font and
 * colour lists, which must exist before a stored choice can be selected in them. FormActivate
 * loads Effects into the controls and StoreControls reads them back; edits made in between stay in
 * the controls. The click and change handlers only enable or grey out fields, and the preview
 * button hands over to MainForm.
 */
#include "render/ui/FormFont.h"
#include "screens/ScreenColour.h"

#include "platform/GdiText.h"
#include "render/ui/FormTemp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The box takes over the layout and becomes the parent of its widgets. Radio buttons exclude each
// other among siblings, so one box per question keeps the choices independent.
QGroupBox* group(const char* caption, QLayout* layout)
{
    auto* box = new QGroupBox(QString::fromUtf8(caption));
    box->setLayout(layout);
    return box;
}

// The range goes in before the value because setValue clamps to the range in force. Later setValue
// calls are clamped too, so a stored number outside the range shows as the nearest limit.
QSpinBox* spin(const QString& name, int low, int high, int initial)
{
    auto* box = named(new QSpinBox, name);
    box->setRange(low, high);
    box->setValue(initial);
    return box;
}

// The position in this list is the number kept in ScreenEffect::Effect, and ComboBoxEffectChange
// tests those numbers, so reordering the entries would change what stored settings mean.
const char* const kEffects[] = {"直接显示", "滚动显示", "向上移动", "向下移动", "向左移动", "向右移动"};
// Entry m belongs to AutoSize m + 1; only the last, AutoSize 3, uses the width and height fields.
const char* const kSizeModes[] = {"自适应屏幕宽度和高度，文字大小自动缩放", "自适应屏幕高度，宽度自动缩放",
                                  "指定文字大小"};

void enable(std::initializer_list<QWidget*> widgets, bool on)
{
    for (QWidget* w : widgets)
        w->setEnabled(on);
}

} // namespace

// The pages must be built before FormCreate runs, since it works through the combo boxes that
// buildScreenPage puts into Pages and ColorBoxColor.
TFontForm::TFontForm()
{
    setupShell(this, "FontForm", "文字特效", {429, 429});
    // Set on the dialog so that the child widgets inherit it, and before sizeHint measures them.
    QFont font("宋体");
    font.setPixelSize(12);
    setFont(font);
    auto* whole = new QVBoxLayout(this);
    PageControl1 = named(new QTabWidget, "PageControl1");
    PageControl1->addTab(buildGeneralPage(), "常规");
    for (ScreenId id : kAllScreens)
        PageControl1->addTab(buildScreenPage(id), QString::fromUtf8(screenInfo(id).name));
    whole->addWidget(PageControl1, 1);

    auto* buttons = new QHBoxLayout;
    Button1 = named(new QPushButton("确定"), "Button1");
    Button3 = named(new QPushButton("预览"), "Button3");
    Button2 = named(new QPushButton("取消"), "Button2");
    Button1->setDefault(true);
    buttons->addStretch(1);
    for (QPushButton* b : {Button1, Button3, Button2})
        buttons->addWidget(b);
    whole->addLayout(buttons);
    // Accept and reject only end the dialog with a result. Neither calls StoreControls, so the
    // controls reach Effects only when other code asks for it.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // The design's 429 x 429, or what the platform's fonts need.
    setFixedSize(sizeHint().expandedTo(QSize(429, 429)));

    // The lists are filled after the size is fixed, so long face names cannot widen the dialog.
    FormCreate(GdiText::shared().faceNames());
}

QWidget* TFontForm::buildGeneralPage()
{
    auto* page = named(new QWidget, "TabSheet1");
    auto* column = new QVBoxLayout(page);

    auto* para = new QHBoxLayout;
    RadioButtonParaA = named(new QRadioButton("不分段"), "RadioButtonParaA");
    RadioButtonParaB = named(new QRadioButton("自动分段"), "RadioButtonParaB");
    LabelPara1 = named(new QLabel("每段字数："), "LabelPara1");
    // A segment has 2 to 60 characters; a stored ParaLen of 0 would show as 2 and be stored back
    // as 2.
    UpDownPara = spin("UpDownPara", 2, 60, 2);
    LabelPara2 = named(new QLabel("(汉字)"), "LabelPara2");
    RadioButtonParaA->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{RadioButtonParaA, RadioButtonParaB, LabelPara1, UpDownPara,
                                                      LabelPara2})
        para->addWidget(w);
    para->addStretch(1);
    column->addWidget(group("分段", para));
    // One click toggles both buttons, so the rule runs twice; it works from the final button state
    // and gives the same result.
    connect(RadioButtonParaA, &QRadioButton::toggled, this, [this] { RadioButtonParaAClick(); });
    connect(RadioButtonParaB, &QRadioButton::toggled, this, [this] { RadioButtonParaBClick(); });

    auto* align = new QHBoxLayout;
    RadioButtonAlignLeft = named(new QRadioButton("左对齐"), "RadioButtonAlignLeft");
    RadioButtonAlignCenter = named(new QRadioButton("居中对齐"), "RadioButtonAlignCenter");
    RadioButtonAlignRight = named(new QRadioButton("右对齐"), "RadioButtonAlignRight");
    RadioButtonAlignCenter->setChecked(true);
    for (QWidget* w : {RadioButtonAlignLeft, RadioButtonAlignCenter, RadioButtonAlignRight})
        align->addWidget(w);
    align->addStretch(1);
    column->addWidget(group("对齐", align));

    auto* jump = new QHBoxLayout;
    RadioButtonJump1 = named(new QRadioButton("跳一行"), "RadioButtonJump1");
    RadioButtonJump2 = named(new QRadioButton("跳两行"), "RadioButtonJump2");
    RadioButtonJump1->setChecked(true);
    jump->addWidget(RadioButtonJump1);
    jump->addWidget(RadioButtonJump2);
    jump->addStretch(1);
    column->addWidget(group("快捷键跳行", jump));
    column->addStretch(1);
    // The default was checked before the signals were connected, so the initial greying is done by
    // hand.
    applyParagraphRule();
    return page;
}

// Creates the controls of one screen and records them in Pages. The order matters: a handler may
// only fire once the fields it enables or disables exist, because their pointers are null until
// then.
QWidget* TFontForm::buildScreenPage(ScreenId id)
{
    const int i = screenIndex(id);
    // The index i addresses the arrays, while the digit n goes into object names: digit 1 gives
    // "RadioButtonRow1A".
    const int n = screenInfo(id).settingsDigit;
    auto name = [n](const char* before, const char* after = "") {
        return QString::fromLatin1(before) + QString::number(n) + QString::fromLatin1(after);
    };
    ScreenPage& p = Pages[i];
    auto* page = named(new QWidget, name("TabSheet_", ""));
    auto* column = new QVBoxLayout(page);

    auto* rows = new QHBoxLayout;
    p.RadioButtonRowA = named(new QRadioButton("单行"), name("RadioButtonRow", "A"));
    p.RadioButtonRowB = named(new QRadioButton("双行"), name("RadioButtonRow", "B"));
    p.RadioButtonRowA->setChecked(true);
    rows->addWidget(p.RadioButtonRowA);
    rows->addWidget(p.RadioButtonRowB);
    rows->addStretch(1);
    // Holds two groups side by side: the row count now, and the letter spacing added further down.
    auto* firstLine = new QHBoxLayout;
    firstLine->addWidget(group("行数", rows), 1);
    column->addLayout(firstLine);

    auto* font = new QGridLayout;
    p.ComboBoxFont = named(new QComboBox, name("ComboBoxFont"));
    ColorBoxColor[i] = named(new QComboBox, name("ColorBoxColor"));
    p.CheckBoxBold = named(new QCheckBox("粗体"), name("CheckBoxBold"));
    p.CheckBoxItalic = named(new QCheckBox("斜体"), name("CheckBoxItalic"));
    font->addWidget(new QLabel("字体："), 0, 0);
    font->addWidget(p.ComboBoxFont, 0, 1);
    font->addWidget(p.CheckBoxBold, 0, 2);
    font->addWidget(new QLabel("颜色："), 1, 0);
    font->addWidget(ColorBoxColor[i], 1, 1);
    font->addWidget(p.CheckBoxItalic, 1, 2);
    font->setColumnStretch(1, 1);
    column->addWidget(group("字体", font));

    auto* size = new QGridLayout;
    // Pointers to the page's own members, so the loop can fill the three fields; m picks the text,
    // the letter and the grid row together.
    QRadioButton** modes[] = {&p.RadioButtonAutoSizeA, &p.RadioButtonAutoSizeB, &p.RadioButtonAutoSizeC};
    for (int m = 0; m < 3; ++m) {
        *modes[m] = named(new QRadioButton(QString::fromUtf8(kSizeModes[m])),
                          name("RadioButtonAutoSize", m == 0 ? "A" : m == 1 ? "B" : "C"));
        size->addWidget(*modes[m], m, 0, 1, 4);
        connect(*modes[m], &QRadioButton::toggled, this, [this, id] { RadioButtonAutoSizeClick(id); });
    }
    p.LabelWidth = named(new QLabel("字宽："), name("LabelWidth"));
    p.UpDownWidth = spin(name("UpDownWidth"), 1, 128, 24);
    p.LabelHeight = named(new QLabel("字高："), name("LabelHeight"));
    p.UpDownHeight = spin(name("UpDownHeight"), 1, 128, 24);
    size->addWidget(p.LabelWidth, 3, 0);
    size->addWidget(p.UpDownWidth, 3, 1);
    size->addWidget(p.LabelHeight, 3, 2);
    size->addWidget(p.UpDownHeight, 3, 3);
    column->addWidget(group("字高/字宽", size));

    auto* spacing = new QHBoxLayout;
    // Named by the screen's suffix, unlike its neighbours, which carry the digit.
    p.CheckBox_zjj = named(new QCheckBox("自动间距"), QString("CheckBox_zjj") + screenInfo(id).suffix);
    spacing->addWidget(p.CheckBox_zjj);
    spacing->addStretch(1);
    firstLine->addWidget(group("字间距", spacing), 1);

    auto* effect = new QGridLayout;
    p.ComboBoxEffect = named(new QComboBox, name("ComboBoxEffect"));
    for (const char* e : kEffects)
        p.ComboBoxEffect->addItem(QString::fromUtf8(e));
    p.LabelSpeed = named(new QLabel("速度："), name("LabelSpeed"));
    p.UpDownSpeed = spin(name("UpDownSpeed"), 1, 10, 1);
    p.LabelStay = named(new QLabel("滚动暂停："), name("LabelStay"));
    p.UpDownStay = spin(name("UpDownStay"), 0, 5, 1);
    effect->addWidget(new QLabel("特效："), 0, 0);
    effect->addWidget(p.ComboBoxEffect, 0, 1, 1, 3);
    effect->addWidget(p.LabelSpeed, 1, 0);
    effect->addWidget(p.UpDownSpeed, 1, 1);
    effect->addWidget(p.LabelStay, 1, 2);
    effect->addWidget(p.UpDownStay, 1, 3);
    column->addWidget(group("动画特效", effect));
    // Connected only after the list is filled and the speed and pause fields exist: the first
    // addItem already moves the index to 0, and a handler called then would meet null pointers.
    connect(p.ComboBoxEffect, &QComboBox::currentIndexChanged, this, [this, id] { ComboBoxEffectChange(id); });
    column->addStretch(1);

    // This fires the toggled signal connected above, which greys the width and height fields.
    p.RadioButtonAutoSizeA->setChecked(true);
    // The move to index 0 had no listener, so the state for effect 0 is set here: speed and pause
    // both grey.
    ComboBoxEffectChange(id);
    return page;
}

void TFontForm::FormCreate(const std::vector<std::string>& faceNames)
{
    for (int i = 0; i < 3; ++i) {
        QComboBox* fonts = Pages[i].ComboBoxFont;
        fonts->clear();
        for (const std::string& face : faceNames)
            if (!face.starts_with('@'))
                fonts->addItem(QString::fromStdString(face));
        // Adding to an empty box selects its first entry. Resetting to -1 keeps a face from
        // looking chosen before FormActivate looks up the stored one.
        fonts->setCurrentIndex(-1);
        fillColourList(ColorBoxColor[i], true);
    }
}

void TFontForm::applyParagraphRule()
{
    enable({LabelPara1, UpDownPara, LabelPara2}, RadioButtonParaB->isChecked());
}

// Depends only on the third button's state, so it can run from any of the three signals or
// directly.
void TFontForm::RadioButtonAutoSizeClick(ScreenId screen)
{
    const ScreenPage& p = Pages[screenIndex(screen)];
    enable({p.LabelWidth, p.UpDownWidth, p.LabelHeight, p.UpDownHeight}, p.RadioButtonAutoSizeC->isChecked());
}

// Effect 0 uses neither field, 1 uses speed and pause, and 2 to 5 use speed alone. With no
// selection the index is -1 and both are grey.
void TFontForm::ComboBoxEffectChange(ScreenId screen)
{
    const ScreenPage& p = Pages[screenIndex(screen)];
    const int effect = p.ComboBoxEffect->currentIndex();
    enable({p.LabelSpeed, p.UpDownSpeed}, effect >= 1 && effect <= 5);
    enable({p.LabelStay, p.UpDownStay}, effect == 1);
}

// Loads Effects into the controls, overwriting whatever an earlier, cancelled session left in
// them. Choices with an unexpected number fall to the last button, so an Align of 7 shows as
// right-aligned.
void TFontForm::FormActivate(const ScreenSettings& screens)
{
    PageControl1->setCurrentIndex(0);
    (Effects.AutoPara != 0 ? RadioButtonParaB : RadioButtonParaA)->setChecked(true);
    // A button that was already checked sends no toggled signal, so the rule is applied
    // explicitly.
    applyParagraphRule();
    UpDownPara->setValue(Effects.ParaLen);
    (Effects.Align == 1 ? RadioButtonAlignLeft : Effects.Align == 2 ? RadioButtonAlignCenter : RadioButtonAlignRight)
        ->setChecked(true);
    (Effects.Jump == 1 ? RadioButtonJump1 : RadioButtonJump2)->setChecked(true);

    for (ScreenId id : kAllScreens) {
        const int i = screenIndex(id);
        // Not const, because the colour is written back below.
        ScreenEffect& e = Effects.Screen[i];
        const ScreenPage& p = Pages[i];
        // MatchFixedString ignores case, so "arial" finds "Arial". A face missing from the list
        // gives -1 and leaves the selection alone.
        const int face = p.ComboBoxFont->findText(QString::fromStdString(e.Font), Qt::MatchFixedString);
        if (face >= 0)
            p.ComboBoxFont->setCurrentIndex(face);

        const bool colours = screens.Screen[i].ScreenStyle != 0;
        // Refilling clears the box, so it has to come before the selection.
        fillColourList(ColorBoxColor[i], colours);
        e.Color = drawnColour(e.Color, screens.Screen[i].ScreenStyle);
        // Color counts from 1 and the list from 0: Color 1 selects entry 0.
        ColorBoxColor[i]->setCurrentIndex(e.Color - 1);

        p.CheckBoxBold->setChecked(e.Bold == 1);
        p.CheckBoxItalic->setChecked(e.Italic == 1);
        p.CheckBox_zjj->setChecked(e.Zjj != 0);
        (e.Row == 1 ? p.RadioButtonRowA : p.RadioButtonRowB)->setChecked(true);

        (e.AutoSize == 1 ? p.RadioButtonAutoSizeA : e.AutoSize == 2 ? p.RadioButtonAutoSizeB : p.RadioButtonAutoSizeC)
            ->setChecked(true);
        RadioButtonAutoSizeClick(id);
        // Set even when greyed, so the sizes survive while another size mode is in use.
        p.UpDownWidth->setValue(e.SizeWidth);
        p.UpDownHeight->setValue(e.SizeHeight);

        p.ComboBoxEffect->setCurrentIndex(e.Effect);
        // The index signal comes only on a change, so reopening with the same effect needs this
        // call.
        ComboBoxEffectChange(id);
        p.UpDownSpeed->setValue(e.Speed);
        p.UpDownStay->setValue(e.RollStay);
    }
}

// The reverse of FormActivate; the numbers chosen here must match the ones tested there. Greyed
// fields are stored as well.
void TFontForm::StoreControls()
{
    EffectSettings& s = Effects;
    s.AutoPara = RadioButtonParaA->isChecked() ? 0 : 1;
    s.Align = RadioButtonAlignLeft->isChecked() ? 1 : RadioButtonAlignCenter->isChecked() ? 2 : 3;
    s.Jump = RadioButtonJump1->isChecked() ? 1 : 2;
    s.ParaLen = UpDownPara->value();
    for (int i = 0; i < 3; ++i) {
        ScreenEffect& e = s.Screen[i];
        const ScreenPage& p = Pages[i];
        e.Font = p.ComboBoxFont->currentText().toStdString();
        // The list position plus one, so the third entry, index 2, is stored as Color 3.
        e.Color = ColorBoxColor[i]->currentIndex() + 1;
        e.Bold = p.CheckBoxBold->isChecked() ? 1 : 0;
        e.Italic = p.CheckBoxItalic->isChecked() ? 1 : 0;
        e.Row = p.RadioButtonRowA->isChecked() ? 1 : 2;
        e.AutoSize = p.RadioButtonAutoSizeA->isChecked() ? 1 : p.RadioButtonAutoSizeB->isChecked() ? 2 : 3;
        e.SizeWidth = p.UpDownWidth->value();
        e.SizeHeight = p.UpDownHeight->value();
        e.Zjj = p.CheckBox_zjj->isChecked() ? 1 : 0;
        e.Effect = p.ComboBoxEffect->currentIndex();
        e.Speed = p.UpDownSpeed->value();
        e.RollStay = p.UpDownStay->value();
    }
}

// Does nothing until MainForm is set, and leaves the dialog open.
void TFontForm::Button3Click()
{
    if (!MainForm)
        return;
    MainForm->renderCaptionsAgain();
    // Row 0 exists only when there is at least one caption row.
    if (MainForm->captionRowCount() > 0)
        MainForm->forceSelectCaptionRow(0);
}
