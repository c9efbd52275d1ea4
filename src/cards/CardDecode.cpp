#include "cards/CardDecode.h"

#include "cards/CardMemory.h"
#include "cards/CardParams.h"

namespace {

constexpr size_t kParamsOffset = 8; // command and address come first

int word(const CardRecord& r, size_t at) { return r[kParamsOffset + at] | (r[kParamsOffset + at + 1] << 8); }

} // namespace

int scanItemOfCode(uint8_t code)
{
    static constexpr uint8_t kCodes[10] = {0x10, 0x08, 0x18, 0x28, 0x14, 0x24, 0x34, 0x44, 0x54, 0x64};
    for (int i = 0; i < 10; ++i)
        if (code == kCodes[i])
            return i;
    const int lines = code & 0x0F;
    // Fold variants the dialog has no item for: the operator's choice stands.
    if (lines == 8 || lines == 4)
        return -1;
    return 0;
}

int colourItemOfMode(uint8_t mode)
{
    if (mode == 1 || mode == 3 || mode == 5)
        return 0;
    if (mode == 2 || mode == 4 || mode == 6)
        return 1;
    return 2;
}

PageValues decodeCardPage(ScreenId id, const CardRecord& record, const PageValues& current)
{
    const uint8_t* p = record.data() + kParamsOffset;
    PageValues v = current;
    const int longSide = word(record, 0) * 8;
    const int shortSide = word(record, 2);
    const PageRanges& range = pageRanges(id);
    if (id == ScreenId::Vertical) {
        v.height = range.height.clamp(longSide);
        v.width = range.width.clamp(shortSide);
    } else {
        v.width = range.width.clamp(longSide);
        v.height = range.height.clamp(shortSide);
    }
    if (const int scan = scanItemOfCode(p[4]); scan >= 0)
        v.scan = scan;
    v.colour = colourItemOfMode(p[6]);
    if (p[7] <= 1)
        v.oe = p[7];
    if (p[10] <= 1)
        v.data = p[10];
    return v;
}

FrameLimits pageLimits(const PageValues& page)
{
    return frameLimits(colourKindOf(page.colour), scanRow(scanModeOf(page.scan)).rowsPerLine);
}

std::string limitReason(ColourKind mode, ScanMode scan)
{
    const char* colour = mode == ColourKind::Single ? "单色" : mode == ColourKind::Dual ? "双色" : "三色";
    const ScanRow& row = scanRow(scan);
    return std::string("（") + colour + "，" + row.scanText + " " + row.foldText + "）";
}

std::string sizeRefusal(ScreenId id, const PageValues& page)
{
    const bool vertical = id == ScreenId::Vertical;
    const FrameLimits limits = pageLimits(page);
    const std::string reason = limitReason(colourKindOf(page.colour), scanModeOf(page.scan));
    const std::string screen = screenInfo(id).name;
    if ((vertical ? page.height : page.width) > limits.longSide)
        return screen + "的" + (vertical ? "高度" : "宽度") + "不能超过" + std::to_string(limits.longSide) + reason +
               "。";
    if ((vertical ? page.width : page.height) > limits.shortSide)
        return screen + "的" + (vertical ? "宽度" : "高度") + "不能超过" + std::to_string(limits.shortSide) + reason +
               "。";
    return {};
}

std::string sizeBeyondCards(ScreenId id, int width, int height, const FrameLimits& limits, const std::string& reason)
{
    const bool vertical = id == ScreenId::Vertical;
    const std::string screen = screenInfo(id).name;
    std::string told;
    auto tell = [&](const char* side, int size, int limit, const char* unit) {
        if (size > limit)
            told += screen + "的" + side + std::to_string(size) + "超过了卡能显示的" + std::to_string(limit) + reason +
                    "，屏上只显示前" + std::to_string(limit) + unit + "。";
    };
    if (vertical) {
        tell("高度", height, limits.longSide, "行");
        tell("宽度", width, limits.shortSide, "列");
    } else {
        tell("宽度", width, limits.longSide, "列");
        tell("高度", height, limits.shortSide, "行");
    }
    return told;
}
