// Tellura: one copy at a time; every window created once; the main window's first show starts the work.

#include "app/ui/FormMain.h"
#include "app/ui/Startup.h"
#include "platform/AudioLib.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "platform/ui/QtPrompts.h"
#include "platform/ui/QtTranslation.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    SingleInstanceLock lock;
    const SingleInstanceLock::Outcome locked = lock.acquire();
    if (locked == SingleInstanceLock::Outcome::AlreadyRunning)
        return 0;
    // Before Qt, which ends the program at once when there is no display.
    if (locked == SingleInstanceLock::Outcome::Failed)
        std::fprintf(stderr, "tellura: %s\n", lockFailureText(lock).c_str());

    QApplication app(argc, argv);
    QApplication::setApplicationName("Tellura");
    // Closing the main window ends the program even while the control bar is still shown.
    QApplication::setQuitOnLastWindowClosed(false);
    if (const std::string error = installQtChineseTexts(); !error.empty())
        std::fprintf(stderr, "tellura: %s\n", error.c_str());

    QtPrompts prompts;
    if (locked == SingleInstanceLock::Outcome::Failed)
        return reportLockFailure(lock, prompts);
    auto audio = createAudioLib();
    AppServices services{prompts, *audio, appDirectory(), {}, true, {}};
    try {
        auto windows = createWindows(services);
        if (!windows)
            return 0;
        TMainForm* main = windows->MainForm.get();
        prompts.mainWindow = [main] { return static_cast<QWidget*>(main); };
        windows->MainForm->show();
        // For bench/startup-time: end as soon as the main window has been shown. For scripts/test: close
        // it then as the operator would, which writes the settings.
        if (qEnvironmentVariableIsSet("TELLURA_QUIT_WHEN_SHOWN"))
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        else if (qEnvironmentVariableIsSet("TELLURA_CLOSE_WHEN_SHOWN"))
            QTimer::singleShot(0, windows->MainForm.get(), &QWidget::close);
        const int code = app.exec();
        prompts.mainWindow = nullptr;
        return code;
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "Tellura", QString::fromStdString(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, "Tellura", QString());
    }
    return 0;
}
