#pragma once
// Replacing a file so that a failed write never leaves it short or destroys the previous one: the bytes go
// to "<path>.tmp", are synced, and the temporary file is renamed over the old one, keeping its permissions.

#include "platform/Result.h"

#include <string>
#include <string_view>

// The error text names the step, the file and the system's reason.
Status writeFileAtomically(const std::string& path, std::string_view bytes);
