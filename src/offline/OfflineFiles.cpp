#include "offline/OfflineFiles.h"

#include "platform/AtomicFile.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

std::array<uint8_t, kOfflineHeaderBytes> OfflineRecordHeader::bytes() const
{
    std::array<uint8_t, kOfflineHeaderBytes> b{};
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<uint8_t>(PrevOffset >> (8 * i));
        b[4 + i] = static_cast<uint8_t>(NextOffset >> (8 * i));
    }
    b[8] = Effect;
    b[9] = Speed;
    b[10] = RollStay;
    b[11] = static_cast<uint8_t>(Extent & 0xFF);
    b[12] = static_cast<uint8_t>(Extent >> 8);
    uint8_t sum = 0;
    for (int i = 0; i < 13; ++i)
        sum = static_cast<uint8_t>(sum + b[i]);
    b[13] = sum;
    return b;
}

OfflineRecordHeader offlineHeader(int effect, int speed, int pause, int extent)
{
    OfflineRecordHeader h;
    h.Effect = static_cast<uint8_t>(effect);
    h.Speed = static_cast<uint8_t>(speed);
    h.RollStay = static_cast<uint8_t>(pause);
    h.Extent = static_cast<uint16_t>(extent);
    return h;
}

std::string offlineFileName(const char* kind, ScreenId id)
{
    return std::string(kind) + screenInfo(id).suffix + ".bin";
}

namespace {

bool writeAll(int fd, const uint8_t* bytes, size_t size, off_t offset)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

Status replaceFile(const std::string& path, std::span<const uint8_t> bytes)
{
    if (!writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return Status::failure("创建文件失败！请重启软件！");
    return success();
}

OfflineCaptionFiles::OfflineCaptionFiles(std::string directory) : directory_(std::move(directory)) {}

OfflineCaptionFiles::~OfflineCaptionFiles()
{
    for (ScreenId id : kAllScreens)
        close(id, false);
}

std::string OfflineCaptionFiles::path(ScreenId id) const { return directory_ + "/" + offlineFileName("zim", id); }

Status OfflineCaptionFiles::open(ScreenId id)
{
    close(id, false);
    State& s = state_[screenIndex(id)];
    s = State{};
    const std::string temp = path(id) + ".tmp";
    s.fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (s.fd < 0)
        return Status::failure("创建文件失败！请重启软件！");
    return success();
}

bool OfflineCaptionFiles::beginEntry(int entry)
{
    if (entry < 0 || entry >= kScriptTableEntries)
        return false;
    for (State& s : state_) {
        s.scriptStart.resize(static_cast<size_t>(entry) + 1, s.end);
        s.scriptStart[static_cast<size_t>(entry)] = s.end;
    }
    return true;
}

bool OfflineCaptionFiles::writeAt(State& s, uint64_t offset, std::span<const uint8_t> bytes)
{
    if (!writeAll(s.fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)))
        s.failed = true;
    return !s.failed;
}

void OfflineCaptionFiles::append(ScreenId id, OfflineRecordHeader header, std::span<const uint8_t> planes)
{
    State& s = state_[screenIndex(id)];
    if (s.fd < 0)
        return;
    const uint64_t next = uint64_t{s.end} + kOfflineHeaderBytes + planes.size();
    if (next > UINT32_MAX) { // offsets are u32 on the card
        s.failed = true;
        return;
    }
    header.PrevOffset = s.prev;
    header.NextOffset = static_cast<uint32_t>(next);
    const auto head = header.bytes();
    writeAt(s, s.end, head);
    writeAt(s, s.end + kOfflineHeaderBytes, planes);
    s.prev = s.end;
    s.end = static_cast<uint32_t>(next);
}

Status OfflineCaptionFiles::finish(int entries)
{
    bool ok = true;
    for (ScreenId id : kAllScreens) {
        State& s = state_[screenIndex(id)];
        if (s.fd < 0)
            continue;
        std::array<uint8_t, kScriptTableBytes> table;
        table.fill(0xFF);
        for (int i = 0; i < entries && i < kScriptTableEntries && i < static_cast<int>(s.scriptStart.size()); ++i)
            for (int b = 0; b < 4; ++b)
                table[static_cast<size_t>(i) * 4 + b] = static_cast<uint8_t>(s.scriptStart[static_cast<size_t>(i)] >> (8 * b));
        writeAt(s, 0, table);
        const bool whole = !s.failed && ::fsync(s.fd) == 0;
        ok = close(id, whole) && ok;
    }
    return ok ? success() : Status::failure("创建文件失败！请重启软件！");
}

bool OfflineCaptionFiles::close(ScreenId id, bool keep)
{
    State& s = state_[screenIndex(id)];
    if (s.fd < 0)
        return false;
    const bool closed = ::close(s.fd) == 0;
    s.fd = -1;
    const std::string temp = path(id) + ".tmp";
    if (keep && closed && std::rename(temp.c_str(), path(id).c_str()) == 0)
        return true;
    std::remove(temp.c_str());
    return false;
}
