#include "app/ConfigFile.h"
#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "captions/CaptionFiles.h"
#include "link/LedThread.h"
#include "cards/ui/FormParam.h"
#include "platform/Prompts.h"
#include "render/ui/FormFont.h"
#include "render/ui/FormTemp.h"
#include "screens/ScreenColour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

void TMainForm::SyncParamForm() { Windows->ParamForm->Settings = DefaultScreenSettings; }
void TMainForm::SyncFontForm() { Windows->FontForm->Effects = DefaultEffectSettings; }

std::string TMainForm::ReadSettingsFile()
{
    const std::string path = configFilePath(AppDir);
    const Result<ConfigState> loaded = loadConfig(path);
    SettingsFileUnread = !loaded;
    if (!loaded)
        Services.prompts.message("信息", loaded.error() + "\n本次使用默认设置，关闭时不保存设置，" + path + "保持原样。",
                                 PromptIcon::Information);
    const ConfigState c = loaded.valueOr({});
    LightLevel = c.LightLevel;
    ButtonLight->setText(QString("调亮(%1)").arg(LightLevel));
    DefaultScreenSettings = c.screens;
    TParamForm& param = *Windows->ParamForm;
    for (ScreenId id : kAllScreens) {
        param.Cards.clearList(id);
        for (const StoredCard& card : c.cards[screenIndex(id)].cards)
            param.Cards.append(id, card.line, card.record);
        param.refreshCardList(id);
    }
    DefaultEffectSettings = c.effects;

    TTempForm& advert = *Windows->TempForm;
    const AdvertStore& a = c.advert;
    (a.oneRow ? advert.RadioButtonRow1A : advert.RadioButtonRow1B)->setChecked(true);
    advert.ComboBox1->setCurrentIndex(a.fontIndex < advert.ComboBox1->count() ? a.fontIndex : -1);
    advert.ColorBox1->setCurrentIndex(a.colourIndex);
    advert.ComboBoxSize->setCurrentIndex(a.sizeIndex);
    advert.CheckBoxBold1->setChecked(a.bold);
    advert.CheckBoxItalic1->setChecked(a.italic);
    advert.ComboBoxEffect1->setCurrentIndex(a.effect);
    advert.UpDownSpeed1->setValue(a.speed);
    advert.UpDownStay1->setValue(a.pause);
    advert.Edit1->setText(q(a.line1));
    advert.Edit2->setText(q(a.line2));
    advert.CheckBoxPlay->setChecked(a.playAfterDisconnect);

    const OptionsStore& o = c.options;
    ComboBoxPlayMode->setCurrentIndex(o.playMode);
    UpDown1->setValue(o.fileGap);
    UpDown2->setValue(o.captionGap);
    CheckBoxAutoCaption->setChecked(o.autoCaption);
    return o.lastPlaylist;
}

void TMainForm::WriteSettingsFile()
{
    if (SettingsFileUnread) {
        Services.prompts.message("信息", "设置未保存：启动时无法读取 " + configFilePath(AppDir) + "，没有写入它。",
                                 PromptIcon::Information);
        return;
    }
    ConfigState c;
    c.LightLevel = LightLevel;
    c.screens = DefaultScreenSettings;
    const TParamForm& param = *Windows->ParamForm;
    for (ScreenId id : kAllScreens) {
        const auto& lines = param.Cards.lines(id);
        for (size_t i = 0; i < lines.size(); ++i)
            c.cards[screenIndex(id)].cards.push_back({lines[i], param.Cards.table(id)[i]});
    }
    c.effects = DefaultEffectSettings;

    const TTempForm& advert = *Windows->TempForm;
    AdvertStore& a = c.advert;
    a.oneRow = advert.RadioButtonRow1A->isChecked();
    a.fontIndex = advert.ComboBox1->currentIndex();
    a.colourIndex = advert.ColorBox1->currentIndex();
    // A typed size is no entry of the list; the file keeps -1 then, as the list index says.
    a.sizeIndex = advert.ComboBoxSize->findText(advert.ComboBoxSize->currentText());
    a.bold = advert.CheckBoxBold1->isChecked();
    a.italic = advert.CheckBoxItalic1->isChecked();
    a.effect = advert.ComboBoxEffect1->currentIndex();
    a.speed = advert.UpDownSpeed1->value();
    a.pause = advert.UpDownStay1->value();
    a.line1 = advert.Edit1->text().toStdString();
    a.line2 = advert.Edit2->text().toStdString();
    a.playAfterDisconnect = advert.CheckBoxPlay->isChecked();

    OptionsStore& o = c.options;
    o.playMode = ComboBoxPlayMode->currentIndex();
    o.fileGap = UpDown1->value();
    o.captionGap = UpDown2->value();
    o.autoCaption = CheckBoxAutoCaption->isChecked();
    o.lastPlaylist = PlaylistPath;

    Status written = writeConfig(configFilePath(AppDir), c);
    if (!written)
        Services.prompts.message("信息", written.error(), PromptIcon::Information);
}

void TMainForm::ApplyColourLists()
{
    EffectSettings& working = Windows->FontForm->Effects;
    const ScreenSettings& screens = Windows->ParamForm->Settings;
    for (ScreenId id : kAllScreens) {
        const int i = screenIndex(id);
        const bool colours = screens.Screen[i].ScreenStyle != 0;
        fillColourList(Windows->FontForm->ColorBoxColor[i], colours);
        working.Screen[i].Color = drawnColour(working.Screen[i].Color, screens.Screen[i].ScreenStyle);
    }
    QComboBox* advertColours = Windows->TempForm->ColorBox1;
    const int chosen = advertColours->currentIndex();
    const bool colours = screens.Screen[0].ScreenStyle != 0;
    fillColourList(advertColours, colours);
    advertColours->setCurrentIndex(colours && chosen >= 0 && chosen < advertColours->count() ? chosen : 0);
    const ColourChoice text = captionListColour(screens.Screen[0].ScreenStyle, working.Screen[0].Color);
    QPalette palette = ListView1->palette();
    palette.setColor(QPalette::Text, QColor(text.r, text.g, text.b));
    ListView1->setPalette(palette);
}

void TMainForm::PlacePreviews()
{
    const ScreenSettings& screens = Windows->ParamForm->Settings;
    for (ScreenId id : kAllScreens) {
        const int i = screenIndex(id);
        QWidget* panel = PreviewPanels[i];
        const ImagePlacement at = previewPlacement(screens, id, panel->width(), panel->height());
        PreviewImages[i]->setGeometry(at.left, at.top, at.width, at.height);
        PreviewImage[i].resize(at.width, at.height);
        ShowPreviewImage(id);
        PreviewImages[i]->setVisible(at.visible);
        PreviewVisible[i] = at.visible;
    }
}

void TMainForm::FormShow()
{
    const std::string lastPlaylist = ReadSettingsFile();
    SyncParamForm();
    SyncFontForm();
    ApplyColourLists();

    TParamForm& param = *Windows->ParamForm;
    std::vector<std::string> addresses;
    LedThread->CopyLocalAddresses(addresses);
    for (const std::string& address : addresses)
        param.ComboBoxNetwork->addItem(q(address));

    for (ScreenId id : kAllScreens)
        LedThread->LoadCardParams(id, std::nullopt, param.Settings.Screen[screenIndex(id)]);
    tellSizesBeyondCards();
    OfflineMode = 1;
    RefreshControls();
    PlacePreviews();
    renderBlank();
    if (!lastPlaylist.empty())
        ReopenPlaylist(lastPlaylist);
    param.ShowParamSettings();
}
