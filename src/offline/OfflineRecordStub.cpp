#include "cards/LedThread.h"

// Writes nothing until the offline caption files exist; the hand-over already diverts here.
void TLedThread::AppendOfflineRecord(ScreenId) {}
