#include "app/ui/FormMain.h"

#include "app/Branding.h"
#include "app/ConfigFile.h"
#include "app/Machinemac.h"
#include "link/LedThread.h"
#include "platform/Adapters.h"
#include "platform/AudioLib.h"
#include "platform/Com.h"
#include "platform/DesktopEntry.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/Shell.h"
#include "render/CaptionRenderer.h"
#include "render/ui/FormPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QSessionManager>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QToolButton* speedButton(QWidget* parent, const char* name, const QString& hint, QStyle::StandardPixmap icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    return b;
}

QToolButton* textButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

QIcon toolImage(QWidget* w, int index)
{
    switch (index) {
    case kImageConnect: return w->style()->standardIcon(QStyle::SP_DriveNetIcon);
    case kImageDisconnect: return w->style()->standardIcon(QStyle::SP_BrowserStop);
    case kImageOffline: return w->style()->standardIcon(QStyle::SP_DriveHDIcon);
    default: return w->style()->standardIcon(QStyle::SP_BrowserReload);
    }
}

void setToolImage(QToolButton* button, int index)
{
    button->setIcon(toolImage(button, index));
    button->setProperty("imageIndex", index);
}

} // namespace

TMainForm::TMainForm(AppServices& services) : Services(services)
{
    setObjectName("MainForm");
    buildMenus();
    buildToolBar();
    buildStatusBar();
    buildCentre();
    wirePlayback();
    resize(1008, 646);
    connect(MenuExit, &QAction::triggered, this, &QWidget::close);
    connect(ButtonExit, &QToolButton::clicked, this, &QWidget::close);
#ifndef QT_NO_SESSIONMANAGER
    // Logging out is one more way out of the open caption file: it asks the save question, and a save
    // that fails keeps the session, with the edits shown.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!manager.allowsInteraction())
            return;
        bool settled = false;
        try {
            settled = settleCaptionEdits(false);
        } catch (const std::exception& e) {
            Services.prompts.message(kAppTitle, e.what(), PromptIcon::Error);
        }
        manager.release();
        if (!settled)
            manager.cancel();
    });
#endif
    connect(N6, &QAction::triggered, this, &TMainForm::N6Click);
    centreOnDesktop(this);

    try {
        FormCreate();
    } catch (const std::exception& e) {
        Services.prompts.message(kAppTitle, e.what(), PromptIcon::Error);
    }
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::buildMenus()
{
    auto add = [this](QMenu* menu, QAction*& action, const char* name, const QString& text) {
        action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
    };
    QMenu* file = menuBar()->addMenu("文件(&F)");
    add(file, MenuNew, "MenuNew", "新建播放列表");
    add(file, MenuOpen, "MenuOpen", "打开播放列表");
    add(file, MenuSave, "MenuSave", "保存播放列表...");
    add(file, MenuSaveAs, "MenuSaveAs", "播放列表另存为...");
    file->addSeparator();
    add(file, N6, "N6", "创建桌面快捷方式");
    file->addSeparator();
    add(file, MenuExit, "MenuExit", "退出");

    QMenu* command = menuBar()->addMenu("命令(&C)");
    add(command, MenuSent, "MenuSent", "连接字幕机");
    MenuSent->setShortcut(QKeySequence(Qt::Key_F5));
    add(command, MenuSendTempText, "MenuSendTempText", "发送临时字幕");
    MenuSendTempText->setShortcut(QKeySequence(Qt::Key_F6));
    add(command, MenuLight, "MenuLight", "调节亮度");
    add(command, MenuClearScreen, "MenuClearScreen", "清除屏幕内容");
    add(command, MenuSynSwitch, "MenuSynSwitch", "脱机/同步切换");

    QMenu* settings = menuBar()->addMenu("设置(&S)");
    add(settings, MenuScreenParam, "MenuScreenParam", "屏幕参数...");
    add(settings, MenuFont, "MenuFont", "文字特效...");
    add(settings, MenuBackText, "MenuBackText", "设置脱机广告...");
    add(settings, MenuBackImage, "MenuBackImage", "设置脱机图像...");
    MenuBackImage->setVisible(false);
    add(settings, MenuReset, "MenuReset", "系统复位");

    QMenu* help = menuBar()->addMenu("帮助(&H)");
    add(help, MenuHelpDoc, "MenuHelpDoc", "帮助...");
    add(help, N7, "N7", "通讯监测");
    add(help, MenuAbout, "MenuAbout", "关于...");
}

void TMainForm::buildToolBar()
{
    QToolBar* bar = addToolBar("ToolBar1");
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto add = [this, bar](QToolButton*& button, const char* name, const QString& caption,
                           QStyle::StandardPixmap icon, const QString& hint = {}) {
        button = textButton(this, name, caption);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(style()->standardIcon(icon));
        button->setToolTip(hint.isEmpty() ? caption.trimmed() : hint);
        bar->addWidget(button);
    };
    add(ButtonNew, "ButtonNew", "  新建  ", QStyle::SP_FileIcon);
    add(ButtonOpen, "ButtonOpen", "打开", QStyle::SP_DialogOpenButton);
    add(ButtonSave, "ButtonSave", "保存", QStyle::SP_DialogSaveButton);
    add(ButtonSaveAs, "ButtonSaveAs", "另存为", QStyle::SP_DialogSaveButton);
    bar->addSeparator();
    add(ButtonSent, "ButtonSent", "连接", QStyle::SP_DriveNetIcon);
    add(ButtonParam, "ButtonParam", "屏参", QStyle::SP_ComputerIcon);
    add(ToolButton4, "ToolButton4", "回读", QStyle::SP_BrowserReload, "一键读取横纵小所有屏参");
    add(ButtonFont, "ButtonFont", "特效", QStyle::SP_FileDialogDetailedView);
    add(ButtonLight, "ButtonLight", "调亮(0)", QStyle::SP_DialogYesButton);
    add(ButtonSyn, "ButtonSyn", "脱机", QStyle::SP_DriveHDIcon, "脱机/同步切换");
    bar->addSeparator();
    add(ButtonExit, "ButtonExit", "退出", QStyle::SP_DialogCloseButton);
}

void TMainForm::buildStatusBar()
{
    const int widths[3] = {200, 180, 800};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        StatusPanels[i]->setMinimumWidth(i == 2 ? 200 : widths[i]);
        statusBar()->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    statusBar()->setObjectName("StatusBar1");
}

void TMainForm::buildCentre()
{
    auto* centre = new QWidget(this);
    auto* columns = new QHBoxLayout(centre);
    // Tight gaps across, so that the horizontal previews and the caption list get their 639 pixels in the
    // 1008-pixel window: the three lyric columns need 630.
    QMargins margins = columns->contentsMargins();
    margins.setLeft(2);
    margins.setRight(1);
    columns->setContentsMargins(margins);
    columns->setSpacing(2);

    // The vertical screen's preview stands on the left; the horizontal and small previews lie above the
    // caption list. Each image is placed inside its panel by the first show and clipped by it.
    const struct {
        const char* panel;
        QSize size;
    } panels[3] = {{"Panel2", {639, 65}}, {"Panel3", {132, 576}}, {"Panel4", {639, 61}}};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QWidget(centre);
        panel->setObjectName(panels[i].panel);
        // Each panel keeps its fixed side and may shrink along the other, so that the layout's minimum
        // stays within the window's designed size.
        panel->setMinimumSize(i == 1 ? QSize(panels[i].size.width(), 200) : QSize(200, panels[i].size.height()));
        panel->resize(panels[i].size);
        panel->setAutoFillBackground(true);
        panel->setStyleSheet("background: #202020;");
        // An open preview window hides its panel; the panel keeps its room, so the caption list stays put.
        QSizePolicy keepRoom = panel->sizePolicy();
        keepRoom.setRetainSizeWhenHidden(true);
        panel->setSizePolicy(keepRoom);
        auto* image = new QLabel(panel);
        image->setObjectName(QString("Image%1").arg(i + 1));
        image->setStyleSheet("background: black;");
        image->setGeometry(0, 0, 0, 0);
        PreviewPanels[i] = panel;
        PreviewImages[i] = image;
    }
    PreviewPanels[1]->setFixedWidth(panels[1].size.width());
    columns->addWidget(PreviewPanels[1]);
    auto* left = new QVBoxLayout;
    PreviewPanels[0]->setFixedHeight(panels[0].size.height());
    PreviewPanels[2]->setFixedHeight(panels[2].size.height());
    left->addWidget(PreviewPanels[0]);
    left->addWidget(PreviewPanels[2]);

    ListView1 = new QTreeWidget(centre);
    ListView1->setObjectName("ListView1");
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({"序号", "字幕", "时间"});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    left->addWidget(ListView1, 1);

    auto* play = new QHBoxLayout;
    CButtonPlay = speedButton(centre, "CButtonPlay", "从头播放 F1", QStyle::SP_MediaPlay);
    CButtonPlayFromHere = speedButton(centre, "CButtonPlayFromHere", "继续播放 F2", QStyle::SP_MediaSeekForward);
    CButtonPause = speedButton(centre, "CButtonPause", "暂停 F3", QStyle::SP_MediaPause);
    CButtonStop = speedButton(centre, "CButtonStop", "停止 F4", QStyle::SP_MediaStop);
    for (auto* b : {CButtonPlay, CButtonPlayFromHere, CButtonPause, CButtonStop})
        play->addWidget(b);
    ProgressBarPlay = new QProgressBar(centre);
    ProgressBarPlay->setObjectName("ProgressBarPlay");
    ProgressBarPlay->setRange(0, 100);
    ProgressBarPlay->setTextVisible(false);
    play->addWidget(ProgressBarPlay, 1);
    PaintBox2 = new QWidget(centre);
    PaintBox2->setObjectName("PaintBox2");
    PaintBox2->setFixedSize(162, 70);
    PaintBox3 = new QWidget(centre);
    PaintBox3->setObjectName("PaintBox3");
    PaintBox3->setFixedSize(22, 70);
    play->addWidget(PaintBox2);
    play->addWidget(PaintBox3);
    left->addLayout(play);
    columns->addLayout(left, 1);

    // Right: the page control with the playlist page and the caption page.
    PageControl1 = new QTabWidget(centre);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setFixedWidth(230);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    PageControl1->addTab(TabSheet1, "播放列表");
    PageControl1->addTab(TabSheet2, "字幕编辑");

    auto* list = new QVBoxLayout(TabSheet1);
    auto* listButtons = new QHBoxLayout;
    CButtonNew = speedButton(TabSheet1, "CButtonNew", "新建字幕", QStyle::SP_FileIcon);
    CButtonAdd = speedButton(TabSheet1, "CButtonAdd", "添加", QStyle::SP_FileDialogNewFolder);
    CButtonDel = speedButton(TabSheet1, "CButtonDel", "移除", QStyle::SP_TrashIcon);
    listButtons->addWidget(CButtonNew);
    listButtons->addWidget(CButtonAdd);
    listButtons->addWidget(CButtonDel);
    listButtons->addStretch();
    list->addLayout(listButtons);
    ListViewFileList = new QTreeWidget(TabSheet1);
    ListViewFileList->setObjectName("ListViewFileList");
    ListViewFileList->setHeaderLabels({"文件"});
    ListViewFileList->setRootIsDecorated(false);
    ListViewFileList->setSelectionMode(QAbstractItemView::SingleSelection);
    list->addWidget(ListViewFileList, 1);
    auto* modeGroup = named(new QGroupBox("播放模式", TabSheet1), "GroupBoxPlayMode");
    auto* mode = new QVBoxLayout(modeGroup);
    auto* gapGroup = named(new QGroupBox("时间间隔", TabSheet1), "GroupBoxGaps");
    auto* options = new QGridLayout(gapGroup);
    ComboBoxPlayMode = new QComboBox(TabSheet1);
    ComboBoxPlayMode->setObjectName("ComboBoxPlayMode");
    ComboBoxPlayMode->addItems({"单个文件一次播放", "单个文件循环播放", "列表文件一次播放", "列表文件循环播放"});
    CheckBoxAutoCaption = new QCheckBox("自动播放字幕", TabSheet1);
    CheckBoxAutoCaption->setObjectName("CheckBoxAutoCaption");
    Label1 = new QLabel("文件之间间隔：", TabSheet1);
    Label1->setObjectName("Label1");
    Label2 = new QLabel("无时间字幕间隔：", TabSheet1);
    Label2->setObjectName("Label2");
    Label4 = new QLabel("单位0.1秒", TabSheet1);
    Label4->setObjectName("Label4");
    Edit1 = UpDown1 = new QSpinBox(TabSheet1);
    Edit1->setObjectName("Edit1");
    Edit2 = UpDown2 = new QSpinBox(TabSheet1);
    Edit2->setObjectName("Edit2");
    for (QSpinBox* gap : {Edit1, Edit2})
        gap->setRange(kPlayGapRange.min, kPlayGapRange.max);
    mode->addWidget(ComboBoxPlayMode);
    mode->addWidget(CheckBoxAutoCaption);
    options->addWidget(Label1, 0, 0);
    options->addWidget(Edit1, 0, 1);
    options->addWidget(Label2, 1, 0);
    options->addWidget(Edit2, 1, 1);
    options->addWidget(Label4, 2, 1);
    list->addWidget(modeGroup);
    list->addWidget(gapGroup);

    auto* edit = new QVBoxLayout(TabSheet2);
    LabelCurrentFile = new QLabel(TabSheet2);
    LabelCurrentFile->setObjectName("LabelCurrentFile");
    edit->addWidget(LabelCurrentFile);
    auto* editGroup = named(new QGroupBox("编辑字幕内容", TabSheet2), "GroupBoxEditing");
    auto* editing = new QVBoxLayout(editGroup);
    auto* recordGroup = named(new QGroupBox("录制字幕时间", TabSheet2), "GroupBoxRecording");
    auto* record = new QHBoxLayout(recordGroup);
    EButtonRecordStart = textButton(TabSheet2, "EButtonRecordStart", "开始");
    EButtonRecordStop = textButton(TabSheet2, "EButtonRecordStop", "停止");
    record->addWidget(EButtonRecordStart);
    record->addWidget(EButtonRecordStop);
    const std::pair<QToolButton**, std::pair<const char*, const char*>> editButtons[] = {
        {&EButtonInput, {"EButtonInput", "导入剧本"}},   {&EButtonEdit, {"EButtonEdit", "全文编辑"}},
        {&EButtonInsert, {"EButtonInsert", "插入字幕"}}, {&EButtonModify, {"EButtonModify", "修改字幕"}},
        {&EButtonDelete, {"EButtonDelete", "删除字幕"}}, {&EButtonSave, {"EButtonSave", "保存字幕"}},
    };
    for (const auto& [button, names] : editButtons) {
        *button = textButton(TabSheet2, names.first, QString::fromUtf8(names.second));
        (*button)->setMinimumWidth(120);
        editing->addWidget(*button);
    }
    edit->addWidget(editGroup);
    edit->addWidget(recordGroup);
    edit->addStretch();
    columns->addWidget(PageControl1);
    setCentralWidget(centre);
}

void TMainForm::setStatusText(int panel, const QString& text) { StatusPanels[panel]->setText(text); }
QString TMainForm::statusText(int panel) const { return StatusPanels[panel]->text(); }

void TMainForm::FormCreate()
{
    AppDir = Services.appDir;
    Connected = 0;
    PlaylistPath.clear();
    PlaylistChanged = 0;
    PlaylistFiles.clear();
    Caption = {};
    PageControl1->setCurrentIndex(0);
    BrandBanner = builtInBrand().banner;
    BrandAddress = builtInBrand().address;
    BrandLink = builtInBrand().link;

    if (!comInitialize()) {
        Services.prompts.message(kAppTitle, "初始化COM接口失败！", PromptIcon::None);
        StartupAborted = true;
        return;
    }
    OfflineMode = 1;
    for (auto& frame : FrameBitmap)
        frame = Bitmap();
    RefreshControls();
    if (Services.registerHotKey) {
        hotKey_ = new GlobalHotKey(this);
        hotKey_->registerF4();
    }
    ProgressBarStatus = new QProgressBar(this);
    ProgressBarStatus->setObjectName("ProgressBarStatus");
    ProgressBarStatus->setRange(0, 100);
    ProgressBarStatus->setValue(0);
    ProgressBarStatus->setParent(nullptr);
    ProgressBarStatus->hide();
    startAudio();

    if (GetMacAddress(Services.sysfsNetRoot).empty()) {
        Services.prompts.message("信息", "您的电脑没有网卡或未安装网卡驱动！", PromptIcon::Information);
        StartupAborted = true;
        return;
    }
    LedThread = std::make_unique<TLedThread>(true, localIpv4Addresses());
    N6Click();
}

void TMainForm::startAudio()
{
    AudioLib& audio = Services.audio;
    if ((audio.version() >> 16) != (kAudioLibVersion >> 16)) {
        Services.prompts.message("Information", "An incorrect version of BASS.DLL was loaded", PromptIcon::Information);
        AudioAvailable = false;
    }
    if (!audio.init(-1, kAudioFrequency)) {
        audio.free();
        Services.prompts.message(kAppTitle, "不能打开默认的音频设备", PromptIcon::None);
        AudioAvailable = false;
    }
    if (!AudioAvailable)
        return;
    buildMeters();
    PlayState = 0;
    AudioLengthBytes = 0;
    AudioLengthSecs = 0;
    ProgressBarPlay->setValue(0);
    AudioFilePath.clear();
    CaptionTimes.clear();
    NextTimedRow = 0;
    TimerSpectrum.start();
}

void TMainForm::RefreshControls()
{
    setWindowTitle(PlaylistPath.empty() ? QString("Tellura -- [未命名.lft]")
                                        : "Tellura -- [" + QString::fromStdString(PlaylistPath) + "]");
    setStatusText(0, "Space/Enter=发送; F4=清屏");

    if (Connected) {
        MenuSent->setText("断开字幕机");
        ButtonSent->setText("断开");
        setToolImage(ButtonSent, kImageDisconnect);
        if (ProgressBarStatus)
            ProgressBarStatus->setVisible(true);
    } else {
        MenuSent->setText("连接字幕机");
        ButtonSent->setText("连接");
        setToolImage(ButtonSent, kImageConnect);
    }
    ButtonSyn->setText(OfflineMode ? "脱机" : "同步");
    setToolImage(ButtonSyn, OfflineMode ? kImageOffline : kImageSync);

    const std::vector<QWidget*> playlistGroup{CButtonNew, CButtonDel, ComboBoxPlayMode, CheckBoxAutoCaption,
                                              Label1,     Label2,     Label4,           Edit1,
                                              Edit2,      UpDown1,    UpDown2};
    auto setGroup = [&](bool on) {
        for (QWidget* w : playlistGroup)
            w->setEnabled(on);
    };
    auto setPlay = [&](bool play, bool fromHere, bool pause, bool stop) {
        CButtonPlay->setEnabled(play);
        CButtonPlayFromHere->setEnabled(fromHere);
        CButtonPause->setEnabled(pause);
        CButtonStop->setEnabled(stop);
    };
    switch (PlayState) {
    case 0:
    case 1:
        setPlay(PlayState == 1, false, false, false);
        setGroup(!Connected);
        if (!Connected) {
            CButtonAdd->setEnabled(true);
            ListViewFileList->setEnabled(true);
        }
        break;
    case 2:
        setPlay(false, false, true, true);
        setGroup(false);
        break;
    case 3:
        setPlay(true, true, false, true);
        setGroup(false);
        break;
    case 4:
        setPlay(false, false, false, false);
        setGroup(false);
        break;
    default: break;
    }

    const QString path = QString::fromStdString(Caption.CaptionFilePath());
    LabelCurrentFile->setText(path.isEmpty() ? QString("(无字幕文件)") : path.section('/', -1));
    EButtonRecordStart->setEnabled(Caption.isOpen() && !AudioFilePath.empty() && PlayState == 1);
    EButtonRecordStop->setEnabled(PlayState == 4);
    const bool editing = Caption.isOpen() && PlayState == 1 && !Connected;
    for (QToolButton* b : {EButtonInput, EButtonEdit, EButtonInsert, EButtonModify, EButtonDelete, EButtonSave})
        b->setEnabled(editing);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FirstShowDone)
        return;
    FirstShowDone = true;
    try {
        FormShow();
    } catch (const std::exception& e) {
        Services.prompts.message(kAppTitle, e.what(), PromptIcon::Error);
    }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    try {
        if (!FormCloseQuery()) {
            event->ignore();
            return;
        }
        FormClose();
    } catch (const std::exception& e) {
        Services.prompts.message(kAppTitle, e.what(), PromptIcon::Error);
    }
    if (Windows)
        for (ScreenId id : kAllScreens)
            previewForm(id).programEnds();
    QCoreApplication::quit();
}

void TMainForm::N6Click()
{
    TShortcutCfg cfg;
    cfg.Name = "Tellura";
    cfg.Folder = Services.desktopDir.empty() ? desktopDirectory() : Services.desktopDir;
    cfg.Target = programPath();
    cfg.IconFile = programIconPath();
    cfg.WorkingDir = AppDir; // the program's files; an installed program's own folder is no place to work in
    cfg.HotKey = "Ctrl+Shift+F8";
    if (!CreateShortcut(cfg))
        Services.prompts.message(kAppTitle, "创建快捷方式失败!", PromptIcon::None);
}
