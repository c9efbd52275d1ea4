#pragma once
// The offline data files the cards play by themselves: the caption files (data/zim_h.bin, zim_s.bin,
// zim_x.bin: a table of where each playlist entry begins, then chained records) and the advert files
// (data/gg_*.bin: one record). All numbers little-endian.

#include "platform/AtomicFile.h"
#include "platform/Result.h"
#include "screens/Screens.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

inline constexpr size_t kOfflineHeaderBytes = 14;
inline constexpr uint32_t kScriptTableBytes = 4096;
inline constexpr int kScriptTableEntries = 1024;

struct OfflineRecordHeader {
    uint32_t PrevOffset = 0;
    uint32_t NextOffset = 0;
    uint8_t Effect = 0;
    uint8_t Speed = 0;
    uint8_t RollStay = 0;
    uint16_t Extent = 0;

    // The 14 bytes with the check byte (sum of bytes 0 to 12) last.
    std::array<uint8_t, kOfflineHeaderBytes> bytes() const;
};

// The header's low bytes of the record's settings and extent.
OfflineRecordHeader offlineHeader(int effect, int speed, int pause, int extent);

// "zim_h.bin", "gg_s.bin": the file of a kind for a screen.
std::string offlineFileName(const char* kind, ScreenId id);

// Writes bytes to path through the one atomic save; the error is dataFileFailure's text.
Status replaceFile(const std::string& path, std::span<const uint8_t> bytes);

// The caption files of one generation: per screen the open file, the offset of the last record written
// (ZimPrev), where the next one goes (ZimEnd) and where each playlist entry began (ScriptStart). Each file
// is written under a temporary name and takes its real name only when finished whole.
class OfflineCaptionFiles {
public:
    explicit OfflineCaptionFiles(std::string directory);
    ~OfflineCaptionFiles(); // an unfinished file is dropped, the earlier one stays
    OfflineCaptionFiles(const OfflineCaptionFiles&) = delete;
    OfflineCaptionFiles& operator=(const OfflineCaptionFiles&) = delete;

    Status open(ScreenId id);
    bool isOpen(ScreenId id) const { return state_[screenIndex(id)].file != nullptr; }
    // Entry i of the playlist begins at each screen's ZimEnd; false beyond the table's 1024 entries.
    bool beginEntry(int entry);
    // Appends one record: the header gets PrevOffset and NextOffset here.
    void append(ScreenId id, OfflineRecordHeader header, std::span<const uint8_t> planes);
    // Writes each open file's table for entries playlist entries and gives it its name. Fails when any
    // write of that file failed; the previous file then stays.
    Status finish(int entries);

    uint32_t ZimPrev(ScreenId id) const { return state_[screenIndex(id)].prev; }
    uint32_t ZimEnd(ScreenId id) const { return state_[screenIndex(id)].end; }
    const std::vector<uint32_t>& ScriptStart(ScreenId id) const { return state_[screenIndex(id)].scriptStart; }

private:
    struct State {
        std::unique_ptr<AtomicFile> file;
        uint32_t prev = kScriptTableBytes;
        uint32_t end = kScriptTableBytes;
        std::vector<uint32_t> scriptStart;
    };
    std::string path(ScreenId id) const;
    std::string directory_;
    std::array<State, 3> state_;
};
