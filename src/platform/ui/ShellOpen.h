#pragma once
// Opens a file with the desktop's program for its kind. The result is not examined by the callers.

#include <string>

bool shellOpen(const std::string& path);
