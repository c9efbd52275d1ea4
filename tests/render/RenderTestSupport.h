#pragma once
// A caption renderer wired to fakes: settings per screen, preview images sized like the main window
// does, a suspended link thread, scripted prompts and a recording animation seam.

#include "link/LedThread.h"
#include "platform/Prompts.h"
#include "render/CaptionRenderer.h"

#include <climits>
#include <string>
#include <vector>


inline std::string repeat(const std::string& piece, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += piece;
    return s;
}

inline constexpr ScreenId H = ScreenId::Horizontal;
inline constexpr ScreenId S = ScreenId::Vertical;
inline constexpr ScreenId X = ScreenId::Small;

// The bounding box of the pixels that are not black.
struct LitBox {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1; // right and bottom inclusive
    long count = 0;
    bool empty() const { return count == 0; }
};

inline LitBox litBox(const Bitmap& b, int x0 = 0, int y0 = 0, int x1 = INT_MAX, int y1 = INT_MAX)
{
    LitBox box;
    for (int y = std::max(y0, 0); y < std::min(y1, b.height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, b.width()); ++x)
            if (b.pixel(x, y) != Rgb{}) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

// The runs of lit rows in column x, top to bottom, as first and last row.
inline std::vector<std::pair<int, int>> litRuns(const Bitmap& b, int x)
{
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < b.height(); ++y) {
        if (b.pixel(x, y) == Rgb{})
            continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.push_back({y, y});
    }
    return runs;
}

struct RenderRig {
    ScreenSettings screens;
    EffectSettings effects;
    struct Surfaces {
        std::array<Bitmap, 3> FrameBitmap;
        std::array<Bitmap, 3> PreviewImage;
        std::array<bool, 3> PreviewVisible{};
    } surfaces;
    TLedThread led{true, {}};
    FakePrompts prompts;
    std::vector<std::string> events; // "stop_h", "start_s", "advert_x" ...
    bool recordWindows = false;      // also "clear_h" and "window_h" for the floating preview window
    Bitmap windowPicture;            // what the floating preview window was last given
    TextEngine& text;
    CaptionRenderer renderer;

    explicit RenderRig(TextEngine& engine)
        : text(engine), renderer(screens, effects, {surfaces.FrameBitmap, surfaces.PreviewImage, surfaces.PreviewVisible}, led,
                   prompts, engine, hooks())
    {
        effects.Align = 2;
        for (ScreenId id : kAllScreens) {
            ScreenEffect& e = effect(id);
            e.Row = 1;
            e.Font = "宋体";
            e.Color = 1;
            e.AutoSize = 1;
            e.SizeWidth = 12;
            e.SizeHeight = 24;
        }
    }

    CaptionAnimationHooks hooks()
    {
        CaptionAnimationHooks h;
        h.stopAnimations = [this](ScreenId id) { events.push_back(std::string("stop") + screenInfo(id).suffix); };
        h.startCaptionAnimation = [this](ScreenId id) {
            events.push_back(std::string("start") + screenInfo(id).suffix);
        };
        h.startAdvertAnimation = [this](ScreenId id) {
            events.push_back(std::string("advert") + screenInfo(id).suffix);
        };
        h.clearPreviewWindow = [this](ScreenId id) {
            if (recordWindows)
                events.push_back(std::string("clear") + screenInfo(id).suffix);
        };
        h.showPreviewWindow = [this](ScreenId id, const Bitmap& picture, int, int) {
            windowPicture = picture;
            if (recordWindows)
                events.push_back(std::string("window") + screenInfo(id).suffix);
        };
        return h;
    }

    ScreenEffect& effect(ScreenId id) { return effects.Screen[screenIndex(id)]; }
    Bitmap& frame(ScreenId id) { return surfaces.FrameBitmap[screenIndex(id)]; }
    Bitmap& ledBitmap(ScreenId id) { return led.screen(id).LedBitmap; }

    // Marks the screen used with the given size (the vertical screen's is portrait), text direction and
    // colour kind, and shows its preview image and gives the link its geometry as the first show does.
    void use(ScreenId id, int width, int height, int flash = 1, int colourKind = 0)
    {
        const int i = screenIndex(id);
        screens.ScreenKind[i] = 1;
        screens.Flash[i] = flash;
        screens.Screen[i].ScreenWidth = width;
        screens.Screen[i].ScreenHeight = height;
        screens.Screen[i].ScreenStyle = colourKind;
        surfaces.PreviewImage[i].resize(width, height);
        surfaces.PreviewVisible[i] = true;
        // The link sends with the screen's own colour and scan, as the first show's parameter load sets them.
        TLedThread::Screen& link = led.screen(id);
        link.ColourMode = colourKindOf(colourKind);
        link.Scan = scanModeOf(screens.Screen[i].ScanStyle);
        link.RowsPerLine = scanRow(link.Scan).rowsPerLine;
    }

    CaptionOutcome show(ScreenId id, const std::string& line1Utf8, const std::string& line2Utf8 = "")
    {
        return renderer.ShowCaption(id, line1Utf8, line2Utf8);
    }
    CaptionOutcome temp(ScreenId id, const std::string& line1Utf8, const std::string& line2Utf8 = "", int colour = 0)
    {
        return renderer.ShowTempText(id, line1Utf8, line2Utf8, colour);
    }
    AdvertSettings advert;
    CaptionOutcome ad(ScreenId id, const std::string& line1Utf8, const std::string& line2Utf8 = "")
    {
        return renderer.RenderAdvert(id, line1Utf8, line2Utf8, advert);
    }
};
