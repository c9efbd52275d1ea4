#include "link/LedThread.h"
#include "cards/CardDecode.h"
#include "cards/CardParams.h"
#include "link/PlaneEncoder.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kPacketDataBytes = 1024;

} // namespace

// The long side is kept short enough that each plane fits where the card keeps it, so the card gets a
// whole picture and neither the encoder nor the packets touch memory beyond the area. Only sizes stored
// beyond what the dialog allows (settings, project files, a card's read-back) are cut.
FrameLimits TLedThread::SentLimits(ScreenId id)
{
    Screen& s = screen(id);
    std::lock_guard lock(s.FrameLock);
    return {longSideLimit(s.ColourMode, framePlaneFactor(s.Scan)), shortSideLimit(s.ColourMode, s.RowsPerLine)};
}

std::string TLedThread::SizeBeyondCards(ScreenId id, int width, int height)
{
    const FrameLimits limits = SentLimits(id);
    Screen& s = screen(id);
    std::lock_guard lock(s.FrameLock);
    return sizeBeyondCards(id, width, height, limits, limitReason(s.ColourMode, s.Scan));
}

// Scan lines times (folds + 1), which is the rows per line set with each mode.
int framePlaneFactor(ScanMode scan) { return scanRow(scan).rowsPerLine; }

int framePlaneFactor(const std::string& scanText, const std::string& foldText, int rowsPerLine)
{
    if (scanText == "16扫")
        return framePlaneFactor(ScanMode::Lines16);
    const std::optional<ScanMode> scan = scanModeOfTexts(scanText, foldText);
    return scan ? framePlaneFactor(*scan) : rowsPerLine;
}

int framePlaneLimit(ColourKind colour) { return planeByteLimit(colour); }
int framePlaneLimit(const std::string& colourModeText) { return framePlaneLimit(colourModeFromText(colourModeText)); }

void TLedThread::HandOverFrame(ScreenId id)
{
    if (OfflineBuildMode) {
        if (OfflineRecord)
            OfflineRecord(id);
        return;
    }
    // The buffer switch of this frame follows the settings and frame bitmaps it was drawn with. One wake, at
    // the end: a wake before the frame is in place only sends the worker back to sleep.
    takeLinkSettings();
    Screen& s = screen(id);
    const bool turned = id == ScreenId::Vertical; // its LED bitmap lies on its side
    {
        std::lock_guard lock(s.FrameLock);
        const int factor = framePlaneFactor(s.Scan);
        const int longSide = std::min(s.LedBitmap.width(), longSideLimit(s.ColourMode, factor));
        if (longSide == s.LedBitmap.width()) {
            s.PendingFrame = s.LedBitmap;
        } else {
            s.PendingFrame.resize(longSide, s.LedBitmap.height());
            for (int y = 0; y < s.LedBitmap.height(); ++y)
                std::copy_n(s.LedBitmap.scanLine(y), static_cast<size_t>(longSide) * 3, s.PendingFrame.scanLine(y));
        }
        const Bitmap& frame = s.PendingFrame;
        s.FrameWidth = turned ? frame.height() : frame.width();
        s.FrameHeight = turned ? frame.width() : frame.height();
        const int widthWord = s.FrameWidth / 8;
        const int heightWord = s.FrameHeight & 0xFFFF;
        s.SizeWords = {static_cast<uint8_t>(widthWord & 0xFF), static_cast<uint8_t>((widthWord >> 8) & 0xFF),
                       static_cast<uint8_t>(heightWord & 0xFF), static_cast<uint8_t>(heightWord >> 8)};
        const int base = turned ? s.FrameHeight : s.FrameWidth;
        s.FrameBytes = base * factor;
        s.FullPackets = static_cast<uint16_t>(s.FrameBytes / kPacketDataBytes);
        s.TailBytes = static_cast<uint16_t>(s.FrameBytes % kPacketDataBytes);
        s.FramePending = true;
    }
    Wake();
}
