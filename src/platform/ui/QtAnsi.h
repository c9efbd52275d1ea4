#pragma once
// GBK text shown in Qt controls; bytes that do not convert become U+FFFD.

#include "platform/Ansi.h"

#include <QString>

inline QString ansiToQString(const AnsiString& text) { return QString::fromStdString(ansiToUtf8Lossy(text)); }
