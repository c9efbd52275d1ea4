#pragma once
// Opens a file, or an address such as "http://www.example.com/", with the desktop's program for its
// kind. The result is not examined by the callers.

#include <string>

bool shellOpen(const std::string& target);
