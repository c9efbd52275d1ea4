/*
 * Builds the advert dialog and keeps its controls consistent, and supplies the colour list that
 * the text-effect dialog fills its boxes with too. The constructor creates and connects the
 * controls, then has FormCreate fill the lists and empty the two text lines. FormShow redoes the
 * colours for the horizontal screen's current kind. The entered values stay in the controls, and
 * the confirm button is enabled only while one of the lines has text.
 */
#include "render/ui/FormTemp.h"

#include "captions/CaptionFiles.h"
#include "platform/Ansi.h"
#include "platform/GdiText.h"
#include "render/TextMeasure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

// Adding to the emptied box selects entry 0, so a caller that wants to keep a choice must select
// it again afterwards. The order of entries matters: TFontForm stores a colour as its position
// plus one.
void fillColourList(QComboBox* box, bool allColours)
{
    box->clear();
    const int side = box->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, box);
    for (const ColourChoice& c : colourChoices(allColours ? 1 : 0)) {
        const QColor colour(c.r, c.g, c.b);
        QPixmap swatch(side, side);
        swatch.fill(colour);
        QPainter painter(&swatch);
        painter.setPen(box->palette().color(QPalette::WindowText)); // yellow stays visible on white
        // A one-pixel outline reaches one pixel past the given width and height. For a side of 16,
        // drawRect with 15 covers pixels 0 to 15 and stays inside the swatch.
        painter.drawRect(0, 0, side - 1, side - 1);
        // The painter must release the pixmap before the icon takes its copy.
        painter.end();
        box->addItem(QIcon(swatch), QString::fromUtf8(c.name), colour);
    }
}

namespace {

QGroupBox* group(QWidget* parent, const char* name, const char* caption, QLayout* layout)
{
    auto* box = named(new QGroupBox(QString::fromUtf8(caption), parent), name);
    box->setLayout(layout);
    return box;
}

} // namespace

TTempForm::TTempForm()
{
    setupShell(this, "TempForm", "编辑广告信息", {477, 425});
    auto* page = new QVBoxLayout(this);

    auto* rows = new QHBoxLayout;
    RadioButtonRow1A = named(new QRadioButton("单行"), "RadioButtonRow1A");
    RadioButtonRow1B = named(new QRadioButton("双行"), "RadioButtonRow1B");
    RadioButtonRow1A->setChecked(true);
    rows->addWidget(RadioButtonRow1A);
    rows->addWidget(RadioButtonRow1B);
    page->addWidget(group(this, "GroupBox12", "行数", rows));

    auto* font = new QFormLayout;
    ComboBox1 = named(new QComboBox, "ComboBox1");
    ColorBox1 = named(new QComboBox, "ColorBox1");
    ComboBoxSize = named(new QComboBox, "ComboBoxSize");
    // The user may type a size that is not in the list, so the text, not the index, tells the
    // size.
    ComboBoxSize->setEditable(true);
    for (int size = 8; size <= 50; ++size)
        ComboBoxSize->addItem(QString::number(size));
    // The list starts at 8, so index 4 is size 12.
    ComboBoxSize->setCurrentIndex(4);
    CheckBoxBold1 = named(new QCheckBox("粗体"), "CheckBoxBold1");
    CheckBoxItalic1 = named(new QCheckBox("斜体"), "CheckBoxItalic1");
    font->addRow("字体：", ComboBox1);
    font->addRow("颜色：", ColorBox1);
    font->addRow("大小：", ComboBoxSize);
    auto* styles = new QHBoxLayout;
    styles->addWidget(CheckBoxBold1);
    styles->addWidget(CheckBoxItalic1);
    font->addRow(styles);
    page->addWidget(group(this, "GroupBox1", "字体", font));

    auto* effect = new QFormLayout;
    ComboBoxEffect1 = named(new QComboBox, "ComboBoxEffect1");
    // The same entries in the same order as kEffects in FormFont.cpp, so an index means the same
    // effect in both dialogs; change them together.
    ComboBoxEffect1->addItems({"直接显示", "滚动显示", "向上移动", "向下移动", "向左移动", "向右移动"});
    ComboBoxEffect1->setCurrentIndex(1);
    UpDownSpeed1 = named(new QSpinBox, "UpDownSpeed1");
    UpDownSpeed1->setRange(1, 10);
    UpDownSpeed1->setValue(8);
    UpDownStay1 = named(new QSpinBox, "UpDownStay1");
    UpDownStay1->setRange(0, 5);
    effect->addRow("特效：", ComboBoxEffect1);
    effect->addRow("速度：", UpDownSpeed1);
    effect->addRow("滚动暂停：", UpDownStay1);
    page->addWidget(group(this, "GroupBox7", "动画特效", effect));

    auto* content = new QFormLayout;
    Edit1 = named(new QLineEdit, "Edit1");
    Edit2 = named(new QLineEdit, "Edit2");
    content->addRow("第一行：", Edit1);
    content->addRow("第二行：", Edit2);
    page->addWidget(group(this, "GroupBox2", "内容", content));

    auto* when = new QVBoxLayout;
    CheckBoxPlay = named(new QCheckBox("连接断开后自动播放"), "CheckBoxPlay");
    CheckBoxPlay->setChecked(true);
    when->addWidget(CheckBoxPlay);
    page->addWidget(group(this, "GroupBox3", "何时播放", when));

    auto* buttons = new QHBoxLayout;
    Button1 = named(new QPushButton("确定"), "Button1");
    Button3 = named(new QPushButton("预览"), "Button3");
    Button2 = named(new QPushButton("取消"), "Button2");
    buttons->addStretch();
    for (auto* b : {Button1, Button3, Button2})
        buttons->addWidget(b);
    page->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TTempForm::Button3Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TTempForm::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TTempForm::Edit2Change);
    // Runs last, because it ends in Edit1Change, which needs both edits and Button1.
    FormCreate(GdiText::shared().faceNames());
    fixDialogSize(this, {477, 425});
}

void TTempForm::FormCreate(const std::vector<std::string>& faces)
{
    ComboBox1->clear();
    // The empty test comes first because front() on an empty string is undefined. Faces starting
    // with '@' are left out, as in the text-effect dialog.
    for (const std::string& face : faces)
        if (!face.empty() && face.front() != '@')
            ComboBox1->addItem(QString::fromStdString(face));
    // If this face is not installed, findText gives -1 and the box stays blank.
    ComboBox1->setCurrentIndex(ComboBox1->findText("宋体", Qt::MatchExactly));
    fillColourList(ColorBox1, true);
    ColorBox1->setCurrentIndex(0);
    Edit1->clear();
    Edit2->clear();
    Edit1Change(); // clear() of an empty edit signals nothing
}

void TTempForm::FormShow()
{
    // Read before the refill, which clears the selection.
    const int chosen = ColorBox1->currentIndex();
    // Without a callback every colour is offered; with one, only a kind of 0 shortens the list.
    const bool colours = !HorizontalColourKind || HorizontalColourKind() != 0;
    fillColourList(ColorBox1, colours);
    // A choice that no longer fits falls back to the first entry: index 2 becomes 0 when only one
    // colour is left.
    ColorBox1->setCurrentIndex(chosen >= 0 && chosen < ColorBox1->count() ? chosen : 0);
}

// Looks at both lines whichever was edited, so an advert with text in the second line alone can be
// confirmed.
void TTempForm::Edit1Change()
{
    auto present = [](const QLineEdit* edit) { return !isBlankLine(edit->text().toStdString()); };
    Button1->setEnabled(present(Edit1) || present(Edit2));
}

// The callback is optional; without one the button does nothing.
void TTempForm::Button3Click()
{
    if (OnPreview)
        OnPreview();
}
