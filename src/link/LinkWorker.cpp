#include "cards/LedThread.h"

void TLedThread::Execute()
{
    while (WaitWhileSuspended()) {
        std::unique_lock lock(wakeMutex_);
        wakeSignal_.wait(lock, [this] { return Terminated() || Suspended(); });
    }
}
