#pragma once
// The main window. Declared once here; its handlers are defined beside it, one file per concern
// (src/app/ui/Main*.cpp). The dialogs that act on it see it through their own small host interfaces.

#include "app/ui/AppServices.h"
#include "captions/CaptionDocument.h"
#include "captions/CaptionRows.h"
#include "captions/Playback.h"
#include "captions/ui/CaptionEditor.h"
#include "captions/ui/CaptionEditorHost.h"
#include "captions/ui/ControlBarHost.h"
#include "captions/ui/PlaylistController.h"
#include "captions/ui/PlaylistHost.h"
#include "cards/CardNet.h"
#include "cards/ui/CardSearch.h"
#include "cards/ui/CardSearchHost.h"
#include "cards/ui/ScreenParamsController.h"
#include "cards/ui/ScreenParamsHost.h"
#include "link/LedThread.h"
#include "link/ui/LinkController.h"
#include "link/ui/LinkHost.h"
#include "offline/OfflineTransfer.h"
#include "offline/ui/OfflineCommandsHost.h"
#include "offline/ui/OfflineController.h"
#include "offline/ui/OfflineHost.h"
#include "platform/Bitmap.h"
#include "render/ui/AdvertController.h"
#include "render/ui/AdvertHost.h"
#include "render/ui/EffectsController.h"
#include "render/ui/EffectsHost.h"
#include "render/ui/EffectsPreviewHost.h"
#include "screens/Screens.h"
#include "screens/Settings.h"

#include <QColor>
#include <QMainWindow>
#include <QRect>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPainter;
class QTreeWidgetItem;
class QProgressBar;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;
class CaptionKeyFilter;
class GlobalHotKey;
class TLedThread;
class CaptionRenderer;

class TPreviewForm;
struct AppWindows;

class TMainForm : public QMainWindow, private PlaybackHost, private ControlBarHost, private EffectsPreviewHost,
                  private OfflineHost, private AdvertHost, private LinkHost, private OfflineCommandsHost,
                  private CardSearchHost, private ScreenParamsHost, private PlaylistHost, private CaptionEditorHost,
                  private EffectsHost {
    Q_OBJECT
public:
    explicit TMainForm(AppServices& services);
    ~TMainForm() override;

    // Shared state; declared order and start values as the start-up leaves them.
    // The open caption file: its path, lines, rows, encoding and changed flag. The caption list, the
    // previews and the signs are drawn from it; nothing else holds caption state. (The editor only keeps
    // playback's address here; playback itself is built further down.)
    CaptionEditor captions{*this, playback};
    CaptionDocument& Caption = captions.Caption;
    uint8_t OfflineMode = 0;
    ScreenSettings DefaultScreenSettings;
    EffectSettings DefaultEffectSettings;
    std::string BrandBanner, BrandAddress, BrandLink;
    std::string AppDir;
    QProgressBar* ProgressBarStatus = nullptr;
    std::array<Bitmap, 3> FrameBitmap; // FrameBitmap_h, _s, _x
    uint8_t SettingsDialogOpen = 0;
    // OfflineBuildMode lives on the link thread object (LedThread->OfflineBuildMode): the hand-over reads it.

    // Program-wide values kept here so that a test can start the program more than once.
    std::unique_ptr<TLedThread> LedThread;
    // The offline transfers over LedThread and their commands, made when the offline dialog is wired.
    std::unique_ptr<OfflineController> Offline;

    // Set when the creation handler ended the program (no adapter, no COM): nothing else runs.
    bool StartupAborted = false;
    AppWindows* Windows = nullptr;
    AppServices& Services;

    // Playback owns the play state, the stream and the meters; the window's names for them read and write
    // through to it.
    Playback playback{Services.audio, *this};
    bool& AudioAvailable = playback.AudioAvailable; // program-wide: cleared at start without audio
    int& PlayState = playback.PlayState; // 0 nothing loaded, 1 loaded, 2 playing, 3 paused, 4 recording times
    std::string& AudioFilePath = playback.AudioFilePath;
    AudioHandle& AudioStream = playback.AudioStream;
    uint32_t& AudioLengthBytes = playback.AudioLengthBytes;
    int64_t& AudioLengthSecs = playback.AudioLengthSecs;
    std::vector<int32_t>& CaptionTimes = playback.CaptionTimes;
    int& NextTimedRow = playback.NextTimedRow;
    SpectrumBuffer& FftBuffer = playback.FftBuffer;
    std::unique_ptr<TSpectrum>& SpectrumDisplay = playback.SpectrumDisplay;
    std::unique_ptr<TVolume>& LevelMeter = playback.LevelMeter;

    // The live link's controller owns the connected flag and the brightness; the window's names for them
    // read and write through to it.
    LinkController liveLink{LedThread, Services.prompts, *this};
    uint8_t& Connected = liveLink.Connected;
    int& LightLevel = liveLink.LightLevel;

    void FormCreate();
    void RefreshControls();
    void N6Click();

    // Settings file and the first show (src/app/ui/MainSettings.cpp).
    void FormShow();
    // Closing (src/app/ui/MainClose.cpp): release the cards, offer to save, stop the worker, write settings.
    // False when the window stays open: caption edits whose save failed.
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    std::string ReadSettingsFile(); // returns the last playlist
    void WriteSettingsFile();
    // Config.ini existed but could not be read at the first show: the closing must not put the defaults
    // in place of the operator's settings.
    bool SettingsFileUnread = false;
    void SyncParamForm();
    void SyncFontForm();
    void ApplyColourLists();
    void PlacePreviews();
    bool FirstShowDone = false;
    // "Preview image visible": true for a used screen after the first show and every apply. The renderers
    // gate on it; it is a model flag, not the widget's visibility.
    std::array<bool, 3> PreviewVisible{};
    void ReopenPlaylist(const std::string& path) { playlist.reopen(path); }

    // Text rendering (src/app/ui/MainRender.cpp): one frame per screen from the current and the next caption.
    std::array<Bitmap, 3> PreviewImage; // what Image1..Image3 show
    std::unique_ptr<CaptionRenderer> CaptionRender;
    void CreateRenderer();
    void ShowPreviewImage(ScreenId screen);
    void ShowCaption(ScreenId screen, const std::string& current, const std::string& next);
    void ShowCaption_h(const std::string& current, const std::string& next) { ShowCaption(ScreenId::Horizontal, current, next); }
    void ShowCaption_s(const std::string& current, const std::string& next) { ShowCaption(ScreenId::Vertical, current, next); }
    void ShowCaption_x(const std::string& current, const std::string& next) { ShowCaption(ScreenId::Small, current, next); }

    void setStatusText(int panel, const QString& text);
    QString statusText(int panel) const;
    Bitmap& FrameBitmap_h() { return FrameBitmap[0]; }
    Bitmap& FrameBitmap_s() { return FrameBitmap[1]; }
    Bitmap& FrameBitmap_x() { return FrameBitmap[2]; }

    // Menus.
    QAction *MenuNew, *MenuOpen, *MenuSave, *MenuSaveAs, *N6, *MenuExit;
    QAction *MenuSent, *MenuSendTempText, *MenuLight, *MenuClearScreen, *MenuSynSwitch;
    QAction *MenuScreenParam, *MenuFont, *MenuBackText, *MenuBackImage, *MenuReset;
    QAction *MenuHelpDoc, *N7, *MenuAbout;
    // Tool bar.
    QToolButton *ButtonNew, *ButtonOpen, *ButtonSave, *ButtonSaveAs, *ButtonSent, *ButtonParam, *ToolButton4,
        *ButtonFont, *ButtonLight, *ButtonSyn, *ButtonExit;
    // Status bar panels 0 to 2.
    std::array<QLabel*, 3> StatusPanels{};
    // Caption list and previews.
    QTreeWidget* ListView1;
    std::array<QWidget*, 3> PreviewPanels{}; // Panel2, Panel3, Panel4
    std::array<QLabel*, 3> PreviewImages{};  // Image1, Image2, Image3
    // Playback.
    QToolButton *CButtonPlay, *CButtonPlayFromHere, *CButtonPause, *CButtonStop;
    QProgressBar* ProgressBarPlay;
    QWidget *PaintBox2, *PaintBox3;
    QTimer TimerSpectrum, TimerAutoPlay, TimerPlayNext;
    // Page control: the playlist page and the caption page.
    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    QTreeWidget* ListViewFileList;
    QToolButton *CButtonNew, *CButtonDel, *CButtonAdd;
    QComboBox* ComboBoxPlayMode;
    QCheckBox* CheckBoxAutoCaption;
    QLabel *Label1, *Label2, *Label4;
    QSpinBox *Edit1, *Edit2; // each edit carries its own up-down arrows
    QSpinBox *UpDown1, *UpDown2;
    QLabel* LabelCurrentFile;
    QToolButton *EButtonRecordStart, *EButtonRecordStop;
    QToolButton *EButtonInput, *EButtonEdit, *EButtonInsert, *EButtonModify, *EButtonDelete, *EButtonSave;


    // ---- Caption documents, caption list, keys and playlist (src/app/ui/MainCaptions.cpp, MainPlaylist.cpp) ----
    // The caption editor owns the open file and ListView1's rows; these forward to it.
    bool LoadLpfFile(const std::string& path) { return captions.LoadLpfFile(path); }
    bool LoadLrcFile(const std::string& path) { return captions.LoadLrcFile(path); }
    bool LoadTxtFile(const std::string& path) { return captions.LoadTxtFile(path); }
    bool SaveLpfFile(const std::string& path) { return captions.SaveLpfFile(path); }

    // The open file's rows, as ListView1 shows them.
    const CaptionRows& captionRows() const { return Caption.rows(); }
    CaptionRow captionRow(int index) const { return captions.captionRow(index); }
    void showCaptionRows() { captions.showCaptionRows(); }
    void setCaptionColumns(CaptionKind kind) { captions.setCaptionColumns(kind); }
    int selectedCaptionIndex() const { return captions.selectedCaptionIndex(); }
    QColor captionTextColour() const { return captions.captionTextColour(); }

    void ListView1SelectItem(QTreeWidgetItem* item, bool selected) { captions.ListView1SelectItem(item, selected); }
    void ListView1DrawItem(QPainter& painter, QTreeWidgetItem* item, const QRect& rect, bool selected)
    {
        captions.ListView1DrawItem(painter, item, rect, selected);
    }
    void ListView1KeyPress(int key) { captions.ListView1KeyPress(key); }
    void StepCaption(int step) { captions.StepCaption(step); }
    // The application-wide key filter; true when the key goes no further.
    bool ApplicationEvents1Message(QObject* receiver, QKeyEvent* event);

    // The playlist's controller owns the playlist, its file and the entry list's popup; the window's
    // names for them read and write through to it, and its commands forward to it.
    PlaylistController playlist{Services.prompts, Services.audio, playback, *this};
    std::string& PlaylistPath = playlist.PlaylistPath;
    uint8_t& PlaylistChanged = playlist.PlaylistChanged;
    std::vector<std::string>& PlaylistFiles = playlist.PlaylistFiles;
    TextEncoding& PlaylistEncoding = playlist.PlaylistEncoding;
    QMenu*& PopupMenuFileList = playlist.PopupMenuFileList;
    QAction*& MPopUp = playlist.MPopUp;
    QAction*& MPopDown = playlist.MPopDown;
    void MenuNewClick() { playlist.newPlaylist(); }
    void MenuOpenClick() { playlist.open(); }
    void MenuSaveClick() { playlist.save(); }
    void MenuSaveAsClick() { playlist.saveAs(); }
    void CButtonAddClick() { playlist.addEntry(); }
    void CButtonDelClick() { playlist.removeEntry(); }
    void CButtonNewClick() { playlist.newCaptionFile(); }
    void ListViewFileListSelectItem(QTreeWidgetItem* item, bool selected) { playlist.entrySelected(item, selected); }
    void PopupMenuFileListPopup() { playlist.popupOpening(); }
    void MPopUpClick() { playlist.moveEntry(true); }
    void MPopDownClick() { playlist.moveEntry(false); }
    int selectedEntryIndex() const { return playlist.selectedEntryIndex(); }
    bool askSavePlaylist(const char* filter) { return playlist.askSavePlaylist(filter); }
    void loadPlaylistFile(const std::string& path, bool trimmed) { playlist.loadPlaylistFile(path, trimmed); }

    // Selection is the one road to loading and rendering; these also work when the entry or the row is
    // selected already, as the offline build needs.
    void forceSelectEntry(int index) { playlist.forceSelectEntry(index); }
    void forceSelectCaptionRow(int index) override { captions.forceSelectCaptionRow(index); }

    void wireCaptionHandlers();

    // ---- end of the caption block ----

    // ---- Playback (src/app/ui/MainPlayback.cpp) ----
    void CButtonPlayClick();
    void CButtonPlayFromHereClick();
    void CButtonPauseClick();
    void CButtonStopClick();
    // Any mouse button at x on ProgressBarPlay.
    void ProgressBarPlayMouseDown(int x);
    void TimerSpectrumTimer();
    void TimerAutoPlayTimer();
    void TimerPlayNextTimer();
    // ---- end of playback ----

    // ---- Caption editing, lyric time recording (src/captions/ui/CaptionEditor.cpp) and the page switches
    // (src/app/ui/MainEditing.cpp) ----
    // The caption editor owns them; these forward to it.
    void EButtonInputClick() { captions.EButtonInputClick(); }
    void EButtonEditClick() { captions.EButtonEditClick(); }
    void EButtonInsertClick() { captions.EButtonInsertClick(); }
    void EButtonModifyClick() { captions.EButtonModifyClick(); }
    void EButtonDeleteClick() { captions.EButtonDeleteClick(); }
    void EButtonSaveClick() { captions.EButtonSaveClick(); }
    void EButtonRecordStartClick() { captions.EButtonRecordStartClick(); }
    void EButtonRecordStopClick() { captions.EButtonRecordStopClick(); }
    void ListView1Click() { captions.ListView1Click(); }
    void TabSheet1Show();
    void TabSheet2Show();
    bool saveCaptionEdits() { return captions.saveCaptionEdits(); }
    bool settleCaptionEdits(bool reloadOnNo) { return captions.settleCaptionEdits(reloadOnNo); }
    void fillRowsOfKind() { captions.fillRowsOfKind(); }
    void wireEditingHandlers();
    // ---- end of caption editing ----

    // ---- Live card link (src/app/ui/MainLink.cpp) ----
    // The connect toggle of ButtonSent, MenuSent (F5) and the control bar: opens or closes the link.
    void MenuSentClick() { liveLink.toggle(); }
    // Builds the card network over the parameter dialog's card tables and gives it, the prompts, the
    // advert dialog's play box, the link's settings and the monitor to LedThread. Tests pass a loopback
    // configuration; the default one reaches the real network.
    void wireCardLink(CardNetConfig config = {});
    // What the link reads of the dialogs and the frame bitmaps, copied now.
    TLedThread::LinkSettings linkSettings() const override;
    // ---- end of the live card link ----

    // ---- Screen parameters and card commands (src/app/ui/MainParams.cpp) ----
    // The card searches own the search windows Timer_h, Timer_s, Timer_x and the read-back's Timer_huidu;
    // the window's names for them reach through to it.
    CardSearch cardSearch{Services.prompts, *this};
    std::array<QTimer, 3>& SearchTimer = cardSearch.SearchTimer;
    QTimer& Timer_h() { return SearchTimer[0]; }
    QTimer& Timer_s() { return SearchTimer[1]; }
    QTimer& Timer_x() { return SearchTimer[2]; }
    QTimer& Timer_huidu = cardSearch.Timer_huidu;
    void get_list(ScreenId id) { cardSearch.search(id); }
    void get_h_list() { get_list(ScreenId::Horizontal); }
    void get_s_list() { get_list(ScreenId::Vertical); }
    void get_x_list() { get_list(ScreenId::Small); }
    void SearchTimerTimer(ScreenId id) { cardSearch.searchWindowClosed(id); }
    void Timer_hTimer() { SearchTimerTimer(ScreenId::Horizontal); }
    void Timer_sTimer() { SearchTimerTimer(ScreenId::Vertical); }
    void Timer_xTimer() { SearchTimerTimer(ScreenId::Small); }
    void gaib_cans(ScreenId id) { cardSearch.takeChosenCard(id); }
    void gaib_cans_h() { gaib_cans(ScreenId::Horizontal); }
    void gaib_cans_s() { gaib_cans(ScreenId::Vertical); }
    void gaib_cans_x() { gaib_cans(ScreenId::Small); }
    // The parameter command with its access codes and the apply; the window's names for them reach
    // through to it.
    ScreenParamsController screenParams{AppDir, Services.prompts, *this};
    void MenuScreenParamClick() { screenParams.openDialog(); }
    // The dialog's controls (text directions kept) into the working copy, then everything that follows.
    void ApplyScreenParams() { screenParams.applyDialog(); }
    void MenuLightClick();
    void MenuResetClick() { liveLink.sayReset(); }
    void MenuSynSwitchClick();
    void MenuClearScreenClick();
    void ToolButton4Click() { cardSearch.readBack(); }
    void Timer_huiduTimer() { cardSearch.readBackDone(); }
    std::string accessCodesPath() const { return screenParams.accessCodesPath(); }
    // What a refused access code is told: "密码错误！", or that Access.ini is damaged and opens nothing.
    std::string wrongCodeText() const { return screenParams.wrongCodeText(); }
    void wireParamCommands();
    // ---- end of the screen parameters ----

    // ---- Temporary texts, the clear hot key and adverts (src/app/ui/MainAdverts.cpp) ----
    // Adverts owns them; these forward to it.
    std::unique_ptr<AdvertController> Adverts;
    void ShowTempText(ScreenId screen, const std::string& line1, const std::string& line2);
    void ShowTempText_h(const std::string& line1, const std::string& line2) { ShowTempText(ScreenId::Horizontal, line1, line2); }
    void ShowTempText_s(const std::string& line1, const std::string& line2) { ShowTempText(ScreenId::Vertical, line1, line2); }
    void ShowTempText_x(const std::string& line1, const std::string& line2) { ShowTempText(ScreenId::Small, line1, line2); }
    void RenderAdvert(ScreenId screen, const std::string& line1, const std::string& line2);
    void RenderAdvert_h(const std::string& line1, const std::string& line2) { RenderAdvert(ScreenId::Horizontal, line1, line2); }
    void RenderAdvert_s(const std::string& line1, const std::string& line2) { RenderAdvert(ScreenId::Vertical, line1, line2); }
    void RenderAdvert_x(const std::string& line1, const std::string& line2) { RenderAdvert(ScreenId::Small, line1, line2); }
    // Also what the offline dialog's send calls.
    void RenderAdverts();
    // F6: the temporary text; F4 (the global hot key, connected by wireAboutHandlers): blank frames on
    // every used screen.
    void MenuSendTempTextClick();
    void WMHotKey();
    void MenuBackTextClick();
    // True when answer is the restricted access level's code; RestrictedAccessCheck decides, and with it
    // unset no answer is accepted.
    bool checkRestrictedAccess(const std::string& answer) override;
    std::function<bool(const std::string&)>& RestrictedAccessCheck = screenParams.RestrictedAccessCheck;
    // TLedThread::SendOfflineAdvert_h/_s/_x by screen; called only for used screens; unset sends nothing.
    std::function<void(ScreenId)> SendOfflineAdvert;
    void wireAdvertHandlers();
    // ---- end of the temporary texts and adverts ----

    // ---- Offline data, the offline dialog and the offline images (src/app/ui/MainOffline.cpp) ----
    // Offline owns them; these forward to it.
    void MakeOfflineCaptionFiles();
    // The hidden "设置脱机图像..." command.
    void MenuBackImageClick();
    // Makes Offline over LedThread and connects the two offline dialogs.
    void wireOffline();
    // ---- end of offline data ----

    // ---- Text effects, preview animations and preview windows (src/render/ui/EffectsController.cpp) ----
    // The effects controller owns the animation timers, their offsets and the opening of the preview
    // windows; the window's names for them reach through to it.
    EffectsController effects{FrameBitmap, PreviewImage, *this};
    std::array<QTimer, 3>& TimerEffect = effects.TimerEffect;
    std::array<QTimer, 3>& TimerEffectGuanggao = effects.TimerEffectGuanggao;
    std::array<int, 3>& TimerEffectTag = effects.TimerEffectTag;
    std::array<int, 3>& TimerEffectGuanggaoTag = effects.TimerEffectGuanggaoTag;
    void TimerEffect1Timer() { effectTick(ScreenId::Horizontal, false); }
    void TimerEffect2Timer() { effectTick(ScreenId::Vertical, false); }
    void TimerEffect3Timer() { effectTick(ScreenId::Small, false); }
    void TimerEffectGuanggao1Timer() { effectTick(ScreenId::Horizontal, true); }
    void TimerEffectGuanggao2Timer() { effectTick(ScreenId::Vertical, true); }
    void TimerEffectGuanggao3Timer() { effectTick(ScreenId::Small, true); }
    void effectTick(ScreenId screen, bool advert) { effects.tick(screen, advert); }
    void stopAnimations(ScreenId screen) { effects.stopAnimations(screen); }
    void startCaptionAnimation(ScreenId screen) { effects.startCaptionAnimation(screen); }
    void startAdvertAnimation(ScreenId screen) { effects.startAdvertAnimation(screen); }
    bool animationRunning(ScreenId screen) const { return effects.animationRunning(screen); }
    // TH_Form, TS_Form, TX_Form
    TPreviewForm& previewForm(ScreenId screen) const { return effects.previewForm(screen); }
    void Image1DblClick() { openPreview(ScreenId::Horizontal); }
    void Image2DblClick() { openPreview(ScreenId::Vertical); }
    void Image3DblClick() { openPreview(ScreenId::Small); }
    void openPreview(ScreenId screen) { effects.openPreview(screen); }
    // The text-effect dialog (MenuFont "文字特效...", ButtonFont "特效") and its apply.
    void MenuFontEffectClick() { effects.openEffectDialog(); }
    void gaib_text() { effects.applyEffects(); }
    // Gives the controller the dialogs, the preview windows and the preview widgets, and connects the
    // commands.
    void wireEffects();
    // ---- end of text effects ----

    // ---- About box and small commands of the main window (src/app/ui/MainAbout.cpp) ----
    void MenuAboutClick();      // help menu "关于..."
    void LabelSoftNameClick();  // opens the supplier's address; no control offers it
    void MenuHelpDocClick();    // help menu "帮助..."
    void N7Click();             // help menu "通讯监测"
    void ListViewFileListClick();
    // Keeps ProgressBarStatus parked, hidden, over the status bar's second panel; runs whenever that
    // panel is laid out or painted.
    void StatusBar1DrawPanel();
    void wireAboutHandlers();
    // ---- end of the about block ----

protected:
    // Closing the main window ends the program, also while other windows are still shown.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void buildCentre();
    void startAudio();
    GlobalHotKey* hotKey_ = nullptr;
    // Caption block.
    void wirePlaylistHandlers();
    // The handler as a slot that reports an exception in the outcome panel instead of letting it out.
    std::function<void()> guardedHandler(void (TMainForm::*handler)());
    // mayChange, when given, runs before the handler; false from it puts the old selection back.
    void connectSelection(QTreeWidget* list, void (TMainForm::*handler)(QTreeWidgetItem*, bool),
                          bool (TMainForm::*mayChange)() = nullptr);
    bool mayLeaveEntry() { return settleCaptionEdits(false); }
    CaptionKeyFilter* keyFilter_ = nullptr;
    void renderBlank();
    EffectSettings& workingEffects() override;
    ScreenSettings& workingScreen() override;
    void tellSizesBeyondCards();

    // Playback's view of the window.
    void wirePlayback();
    void buildMeters();
    std::array<Bitmap, 2> shownMeters_; // the spectrum's and the level meter's pictures as last painted
    PlaybackOptions playbackOptions() override;
    bool connected() override;
    void menuSentClick() override;
    int captionRowCount() override;
    std::string captionKey(int row) override;
    int selectedCaptionRow() override;
    void selectCaptionRow(int row) override;
    int playlistCount() override;
    int selectedPlaylistEntry() override;
    void selectPlaylistEntry(int entry) override;
    void setProgress(int percent) override;
    void setAutoPlayInterval(int milliseconds) override;
    void setAutoPlayEnabled(bool enabled) override;
    void setPlayNextInterval(int milliseconds) override;
    void setPlayNextEnabled(bool enabled) override;
    void refreshControls() override;
    void processMessages() override;
    void recordStop() override;
    void metersDrawn() override;
    void playbackFault(const std::string& text) override;

    // The caption editor's view of the window (src/app/ui/MainCaptions.cpp).
    void projectSettingsTaken() override;
    void projectOpened() override;
    void plainFileOpened() override;
    void showOnScreens(const std::string& current, const std::string& next) override;
    TCaptionForm& captionForm() override;
    TEditForm& editForm() override;

    // The control bar's, the effect dialog's, the offline dialog's, the advert commands' and the offline
    // commands' view of the window.
    int captionJump() override;
    void stepCaption(int step) override;
    void setCurrentCaptionRow(int row) override;
    void renderCaptionsAgain() override;
    QWidget& mainWindow() override;
    OfflineTransfer* offlineTransfer() override;
    Prompts& prompts() override;
    QWidget* controlBar() override;
    void buildOfflineCaptionFiles() override;
    void renderAdverts() override;
    CaptionRenderer* captionRenderer() override;
    void showPreviewImage(ScreenId screen) override;
    void showOutcome(const QString& text) override;
    void blankScreens() override;
    const ScreenSettings& screenSettings() override;
    std::string refusedCodeText() override;
    void sendOfflineAdvert(ScreenId screen) override;
    void setSettingsDialogOpen(bool open) override;

    // The link controller's view of the window (src/app/ui/MainLink.cpp).
    bool offlineBlocksConnect() override;
    void stopPlayback() override;
    std::string showSelectedCaption() override;
    void setLinkStatus(const QString& text) override;
    bool advertPlayChecked() override;
    QPlainTextEdit* shownMonitor() override;
    OfflineTransfer::AdvertSettings offlineAdvertSettings() override;
    bool leaveCaptionEdits() override;
    void putLedPicture(ScreenId screen, const Bitmap& picture) override;
    OfflineGenerationSteps generationSteps() override;
    // The playlist's view of the window (src/app/ui/MainPlaylist.cpp).
    void loadCaptionFile(CaptionKind kind, const std::string& path) override;
    void showCaptionColumns(CaptionKind kind) override;
    void unloadCaptionFile() override;
    Result<CaptionDocument> createCaptionFile(const std::string& path) override;
    void openCreatedCaptionFile(CaptionDocument made) override;
    void showCaptionPage() override;
    void focusCaptionList() override;
    bool offlineDialogShown() override;
    void showBlankCaptions() override;
    TNewFileForm& newFileForm() override;
    // The card searches' view of the window (src/app/ui/MainParams.cpp).
    CardNet* cardNetwork() override;
    TParamForm& paramForm() override;
    void applyReadBack() override;
    // The screen-parameter commands' view of the window (src/app/ui/MainParams.cpp).
    void showTakenParams() override;
    bool projectFileOpen() override;
    void setDefaultScreenSettings(const ScreenSettings& settings) override;
    void recutCaptions(bool saveProject) override;
    void sayCommandSent(const QString& done) override;
    // The effects controller's view of the window (src/app/ui/MainEffects.cpp).
    int sentShortSide(ScreenId screen) override;
    void applyColourLists() override;
    const CaptionDocument& captionDocument() override;
    void setDefaultEffectSettings(const EffectSettings& settings) override;
};

// Tool bar pictures by the image-list index the enabling rules name.
enum ToolImage { kImageConnect = 6, kImageDisconnect = 11, kImageOffline = 12, kImageSync = 13 };
