#pragma once
// Reading a whole file, with the reason of a failure in Chinese, as every reader of the program says it.

#include "platform/Result.h"

#include <string>

// "无法读取 <path>：<reason>": 权限不足, 文件不存在, 这是一个文件夹, 文件夹不存在, or the system's reason.
std::string readFailureText(const std::string& path, int error);

// The file's bytes, or readFailureText; a name of no file fails as "无法读取：没有文件名".
Result<std::string> readFileBytes(const std::string& path);
// Whether the file can be opened for reading (a folder cannot), without reading it; else readFailureText.
Status checkReadable(const std::string& path);
