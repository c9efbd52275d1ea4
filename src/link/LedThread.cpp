#include "link/LedThread.h"

TLedThread::TLedThread(bool createSuspended, std::vector<std::string> localAddresses)
    : AddressList(std::move(localAddresses)), suspended_(createSuspended)
{
    if (!createSuspended)
        Resume();
}

TLedThread::~TLedThread()
{
    Terminate();
    if (worker_.joinable())
        worker_.join();
}

int TLedThread::CopyLocalAddresses(std::vector<std::string>& list) const
{
    list = AddressList;
    return static_cast<int>(list.size());
}

void TLedThread::Resume()
{
    {
        std::lock_guard lock(wakeMutex_);
        suspended_ = false;
    }
    if (!worker_.joinable() && !terminated_)
        worker_ = std::thread([this] {
            try {
                Execute();
            } catch (...) {
                // Nothing may leave a thread body; the link simply stops sending.
            }
        });
    wakeSignal_.notify_all();
}

void TLedThread::Suspend()
{
    std::lock_guard lock(wakeMutex_);
    suspended_ = true;
}

void TLedThread::Terminate()
{
    {
        std::lock_guard lock(wakeMutex_);
        terminated_ = true;
    }
    wakeSignal_.notify_all();
}

void TLedThread::Wake()
{
    // Taking the lock orders the caller's flag change before the worker's next look, so no wake is lost
    // between the worker's test and its wait.
    { std::lock_guard lock(wakeMutex_); }
    wakeSignal_.notify_all();
}

bool TLedThread::WaitWhileSuspended()
{
    std::unique_lock lock(wakeMutex_);
    wakeSignal_.wait(lock, [this] { return !suspended_ || terminated_; });
    return !terminated_;
}
