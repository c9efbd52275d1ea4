#pragma once
// The one way the program writes a file: the bytes go to a temporary file in the target's folder, are
// synced, and the temporary file is renamed over the target. A failed write leaves the previous file whole
// and no temporary file behind; one that a killed save left is taken away by the next save of that file.
// A target that is a symbolic link of the user's own (or the system's) is saved to the file it points to
// and the link stays; another user's link is refused. An existing file keeps its permissions.

#include "platform/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <sys/types.h>

// The reason of a failed file operation in Chinese for the common cases (no space left, read-only, no
// permission, folder missing), the system's text for the rest.
std::string fileErrorReason(int error);
// "无法写入 <path>：<reason>", the text every writer shows.
std::string writeFailureText(const std::string& path, int error);

// A file written in pieces (at any offset) and given its name only by commit(); destroyed before that,
// it is dropped and the target stays as it was.
class AtomicFile {
public:
    // mode, when given, is the new file's permissions whatever the old file had (a file of secrets).
    explicit AtomicFile(std::string path, std::optional<mode_t> mode = std::nullopt);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    Status open();
    bool isOpen() const;
    // False once any write failed; the first failure is what commit() reports.
    bool writeAt(uint64_t offset, std::span<const uint8_t> bytes);
    bool append(std::string_view bytes);
    // Marks the file as failed with a system error code: commit() then drops it.
    void fail(int error) { error_ = error_ ? error_ : error; }
    Status commit();
    const std::string& path() const { return path_; }

private:
    struct Saver;
    std::string path_;
    std::optional<mode_t> mode_;
    std::unique_ptr<Saver> saver_;
    uint64_t end_ = 0;
    int error_ = 0;
};

// Creates or replaces path with bytes as above. The error names path and the reason.
Status writeFileAtomically(const std::string& path, std::string_view bytes, std::optional<mode_t> mode = std::nullopt);
