#pragma once
// Work long enough to be seen (a key derivation) runs on a thread of its own while the UI thread goes on
// painting and serving timers. The operator's input waits meanwhile, so no handler can start twice.

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <exception>
#include <optional>
#include <thread>

template <typename Work>
auto withoutFreezing(Work work) -> decltype(work())
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return work();
    std::optional<decltype(work())> result;
    std::exception_ptr error;
    QEventLoop loop;
    std::thread worker([&] {
        try {
            result.emplace(work());
        } catch (...) {
            error = std::current_exception();
        }
        // Queued: posted before exec() begins, it still ends that exec().
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}
