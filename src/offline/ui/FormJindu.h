#pragma once
// The offline-data dialog, shown without being modal; the main window is disabled while it is visible.
// "网络发送" generates the offline caption files and sends adverts and captions to the cards; "导入U盘"
// generates them and copies the data files to a removable drive.

#include "offline/ui/OfflineHost.h"
#include "platform/ui/Shell.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// Said when the link is asked to open while the dialog generates or sends.
inline constexpr const char* kOfflineRunning = "正在产生或发送脱机数据，完成后才能连接。";

class TtuojiForm : public QWidget {
public:
    TtuojiForm();

    QPlainTextEdit* Memo1;
    QPushButton *ButtonSend, *ButtonUpan, *ButtonExit;
    QComboBox* ComboBox1; // destination drive or folder
    QCheckBox *CheckBox_cs, *CheckBox_gg, *CheckBox_zm;
    QCheckBox *CheckBox_net_gg, *CheckBox_net_zim;

    void FormShow();
    void FormHide();
    void ButtonExitClick();
    void ButtonSendClick();
    void ButtonUpanClick();

    // The memo as lines: appended, the last one replaced in place, cleared. What is written reaches the
    // memo's text within a tenth of a second, in order (lines() has it at once), so that a transfer writing
    // for every chunk draws the memo a few times a second, not once per chunk or line.
    void appendLine(const QString& line);
    void replaceLastLine(const QString& line);
    void clearMemo();
    QStringList lines() const;
    // Puts the lines still on their way into the memo's text now.
    void settleMemo();

    // "网络发送" or "导入U盘" is running: the dialog cannot be closed and the link cannot be opened.
    bool commandRunning() const { return running_; }

    OfflineHost* Main = nullptr;
    // Mount paths of the removable drives; tests give their own.
    std::function<std::vector<std::string>()> ListDrives;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // refusal, when given, is told instead of running anything.
    void runCommand(const std::function<void()>& transfer, const std::optional<std::string>& refusal = std::nullopt);
    bool memoEmpty_ = true;
    std::optional<QString> pendingLast_; // the memo's last line, replaced
    QStringList pendingLines_;           // then these, appended
    QTimer* settleTimer_;
    bool running_ = false;
};
