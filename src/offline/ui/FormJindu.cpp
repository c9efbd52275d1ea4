#include "offline/ui/FormJindu.h"

#include "offline/OfflineTransfer.h"
#include "offline/Drives.h"
#include "offline/UsbExport.h"
#include "platform/Prompts.h"
#include "screens/LinkTexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

TtuojiForm::TtuojiForm()
{
    setupShell(this, "tuojiForm", "产生脱机数据及发送", {520, 400});
    // No close box: the dialog is closed with "退出". A dialog, not a plain window: only dialogs are
    // kept above the window they belong to.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ListDrives = [] { return removableDrives(); };

    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1, 1);

    auto* options = new QHBoxLayout;
    auto* usb = new QGroupBox("导入U盘选项", this);
    auto* usbLayout = new QGridLayout(usb);
    usbLayout->addWidget(new QLabel("盘符：", usb), 0, 0);
    ComboBox1 = new QComboBox(usb);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(true);
    for (char d = 'D'; d <= 'Z'; ++d)
        ComboBox1->addItem(QString(QChar(d)) + ":");
    ComboBox1->setEditText("F:");
    usbLayout->addWidget(ComboBox1, 0, 1, 1, 2);
    auto box = [](QWidget* parent, const char* name, const char* caption, bool checked) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
        b->setObjectName(name);
        b->setChecked(checked);
        return b;
    };
    CheckBox_cs = box(usb, "CheckBox_cs", "屏参", false);
    CheckBox_gg = box(usb, "CheckBox_gg", "广告", true);
    CheckBox_zm = box(usb, "CheckBox_zm", "字幕", true);
    usbLayout->addWidget(CheckBox_cs, 1, 0);
    usbLayout->addWidget(CheckBox_gg, 1, 1);
    usbLayout->addWidget(CheckBox_zm, 1, 2);
    auto* net = new QGroupBox("网络发送选项", this);
    auto* netLayout = new QHBoxLayout(net);
    CheckBox_net_gg = box(net, "CheckBox_net_gg", "广告", true);
    CheckBox_net_zim = box(net, "CheckBox_net_zim", "字幕", true);
    netLayout->addWidget(CheckBox_net_gg);
    netLayout->addWidget(CheckBox_net_zim);
    options->addWidget(usb);
    options->addWidget(net);
    layout->addLayout(options);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    ButtonSend = button("ButtonSend", "网络发送");
    ButtonUpan = button("ButtonUpan", "导入U盘");
    ButtonExit = button("ButtonExit", "退出");
    layout->addLayout(buttons);
    connect(ButtonSend, &QPushButton::clicked, this, [this] { ButtonSendClick(); });
    connect(ButtonUpan, &QPushButton::clicked, this, [this] { ButtonUpanClick(); });
    connect(ButtonExit, &QPushButton::clicked, this, [this] { ButtonExitClick(); });

    settleTimer_ = new QTimer(this);
    settleTimer_->setSingleShot(true);
    // Ten times a second: more than the eye follows of a changing number, and each paint costs the transfer.
    settleTimer_->setInterval(100);
    connect(settleTimer_, &QTimer::timeout, this, [this] { settleMemo(); });
}

void TtuojiForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TtuojiForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FormHide();
}

void TtuojiForm::closeEvent(QCloseEvent* event)
{
    // The dialog has no close box; a window manager's close request must not end a command halfway.
    if (running_)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void TtuojiForm::FormShow()
{
    if (Main) {
        Main->mainWindow().setEnabled(false);
        move(Main->mainWindow().geometry().center() - rect().center());
    }
    const QString text = ComboBox1->currentText();
    ComboBox1->clear();
    const std::vector<std::string> drives = ListDrives ? ListDrives() : std::vector<std::string>{};
    for (const std::string& d : drives)
        ComboBox1->addItem(QString::fromStdString(d));
    ComboBox1->setEditText(drives.size() == 1 ? QString::fromStdString(drives.front()) : text);
}

void TtuojiForm::FormHide()
{
    if (Main)
        Main->mainWindow().setEnabled(true);
}

void TtuojiForm::ButtonExitClick() { hide(); }

void TtuojiForm::appendLine(const QString& line)
{
    pendingLines_.append(line);
    if (!settleTimer_->isActive())
        settleTimer_->start();
}

void TtuojiForm::replaceLastLine(const QString& line)
{
    if (!pendingLines_.isEmpty()) {
        pendingLines_.back() = line;
        return;
    }
    if (memoEmpty_) {
        appendLine(line);
        return;
    }
    pendingLast_ = line;
    if (!settleTimer_->isActive())
        settleTimer_->start();
}

void TtuojiForm::settleMemo()
{
    settleTimer_->stop();
    if (pendingLast_) {
        QTextCursor cursor(Memo1->document()->lastBlock());
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(*pendingLast_);
        pendingLast_.reset();
    }
    for (const QString& line : std::exchange(pendingLines_, {})) {
        if (memoEmpty_)
            Memo1->setPlainText(line);
        else
            Memo1->appendPlainText(line);
        memoEmpty_ = false;
    }
}

void TtuojiForm::clearMemo()
{
    settleTimer_->stop();
    pendingLast_.reset();
    pendingLines_.clear();
    Memo1->clear();
    memoEmpty_ = true;
}

QStringList TtuojiForm::lines() const
{
    QStringList list = memoEmpty_ ? QStringList{} : Memo1->toPlainText().split('\n');
    if (pendingLast_)
        list.back() = *pendingLast_;
    return list + pendingLines_;
}

void TtuojiForm::runCommand(const std::function<void()>& transfer, const std::optional<std::string>& refusal)
{
    if (!Main || !Main->offlineTransfer())
        return;
    // The manual control bar stays usable while the dialog is shown; its connect must not leave the worker
    // sharing the packet buffer and the sequence with the offline senders.
    if (Main->connected()) {
        Main->prompts().message("信息", kDisconnectFirst, PromptIcon::Information);
        return;
    }
    // Before the generation, so nothing at all is copied or deleted.
    if (refusal) {
        Main->prompts().message("信息", *refusal, PromptIcon::Information);
        return;
    }
    // The buttons, and the control bar's connect, stay off while the generation and the senders let
    // window messages through.
    QWidget* controlBar = Main->controlBar();
    const bool barEnabled = controlBar && controlBar->isEnabled();
    for (QPushButton* b : {ButtonSend, ButtonUpan, ButtonExit})
        b->setEnabled(false);
    if (controlBar)
        controlBar->setEnabled(false);
    running_ = true;
    try {
        clearMemo();
        Main->buildOfflineCaptionFiles();
        appendLine(kOfflineSeparator);
        transfer();
    } catch (const std::exception& e) {
        appendLine(QString::fromUtf8(e.what()));
    }
    settleMemo();
    running_ = false;
    if (controlBar)
        controlBar->setEnabled(barEnabled);
    for (QPushButton* b : {ButtonSend, ButtonUpan, ButtonExit})
        b->setEnabled(true);
}

void TtuojiForm::ButtonSendClick()
{
    runCommand([this] {
        OfflineTransfer& led = *Main->offlineTransfer();
        if (CheckBox_net_gg->isChecked()) {
            Main->renderAdverts();
            led.SendOfflineAdvert_h();
            led.SendOfflineAdvert_s();
            led.SendOfflineAdvert_x();
            appendLine(kOfflineSeparator);
        }
        if (CheckBox_net_zim->isChecked()) {
            led.SendOfflineCaptions_h();
            led.SendOfflineCaptions_s();
            led.SendOfflineCaptions_x();
            appendLine(kOfflineSeparator);
        }
    });
}

void TtuojiForm::ButtonUpanClick()
{
    runCommand([this] {
        exportOfflineFiles(Main->offlineTransfer()->DataDirectory(), ComboBox1->currentText().toStdString(),
                           {CheckBox_cs->isChecked(), CheckBox_gg->isChecked(), CheckBox_zm->isChecked()},
                           [this](const std::string& line) { appendLine(QString::fromStdString(line)); });
    }, usbDestinationRefusal(ComboBox1->currentText().toStdString()));
}
