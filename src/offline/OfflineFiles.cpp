#include "offline/OfflineFiles.h"

#include "link/LedThread.h"

#include <cerrno>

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

Status replaceFile(const std::string& path, std::span<const uint8_t> bytes)
{
    if (Status written = writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        !written)
        return Status::failure(TLedThread::dataFileFailure(written.error()));
    return success();
}

OfflineCaptionFiles::OfflineCaptionFiles(std::string directory) : directory_(std::move(directory)) {}

OfflineCaptionFiles::~OfflineCaptionFiles() = default;

std::string OfflineCaptionFiles::path(ScreenId id) const { return directory_ + "/" + offlineFileName("zim", id); }

Status OfflineCaptionFiles::open(ScreenId id)
{
    State& s = state_[screenIndex(id)];
    s = State{};
    auto file = std::make_unique<AtomicFile>(path(id));
    if (Status opened = file->open(); !opened)
        return Status::failure(TLedThread::dataFileFailure(opened.error()));
    s.file = std::move(file);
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

void OfflineCaptionFiles::append(ScreenId id, OfflineRecordHeader header, std::span<const uint8_t> planes)
{
    State& s = state_[screenIndex(id)];
    if (!s.file)
        return;
    const uint64_t next = uint64_t{s.end} + kOfflineHeaderBytes + planes.size();
    if (next > UINT32_MAX) { // offsets are u32 on the card
        s.file->fail(EFBIG);
        return;
    }
    header.PrevOffset = s.prev;
    header.NextOffset = static_cast<uint32_t>(next);
    const auto head = header.bytes();
    s.file->writeAt(s.end, head);
    s.file->writeAt(s.end + kOfflineHeaderBytes, planes);
    s.prev = s.end;
    s.end = static_cast<uint32_t>(next);
}

Status OfflineCaptionFiles::finish(int entries)
{
    std::string failures;
    for (ScreenId id : kAllScreens) {
        State& s = state_[screenIndex(id)];
        if (!s.file)
            continue;
        std::array<uint8_t, kScriptTableBytes> table;
        table.fill(0xFF);
        for (int i = 0; i < entries && i < kScriptTableEntries && i < static_cast<int>(s.scriptStart.size()); ++i)
            for (int b = 0; b < 4; ++b)
                table[static_cast<size_t>(i) * 4 + b] = static_cast<uint8_t>(s.scriptStart[static_cast<size_t>(i)] >> (8 * b));
        s.file->writeAt(0, table);
        const Status kept = s.file->commit();
        s.file.reset();
        if (!kept)
            failures += (failures.empty() ? "" : "\n") + kept.error();
    }
    return failures.empty() ? success() : Status::failure(TLedThread::dataFileFailure(failures));
}
