// One caption rendered, laid out, copied to the LED bitmap and handed over, with the real fonts.
#include "link/LedThread.h"
#include "platform/Prompts.h"
#include "render/CaptionRenderer.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Stepping through a script shows a different line each time; the font caches warm up over the lines.
const std::array<const char*, 6> kLines{
    "床前明月光，疑是地上霜。", "举头望明月，低头思故乡。", "第三场 Act III 《春》",
    "白日依山尽，黄河入海流。", "欲穷千里目，更上一层楼。", "Tellura 字幕 2024",
};

void renderCaption(benchmark::State& state, int width, int height, int sizeMode)
{
    ScreenSettings screens;
    EffectSettings effects;
    std::array<Bitmap, 3> frames, previews;
    std::array<bool, 3> previewVisible{true, false, false};
    TLedThread led(true, {});
    FakePrompts prompts;
    GdiText& text = GdiText::shared();
    screens.ScreenKind[0] = 1;
    screens.Flash[0] = 1;
    screens.Screen[0].ScreenWidth = width;
    screens.Screen[0].ScreenHeight = height;
    effects.Align = 2;
    ScreenEffect& e = effects.Screen[0];
    e.Row = 1;
    e.Font = "宋体";
    e.Color = 1;
    e.AutoSize = sizeMode;
    previews[0].resize(width, height);
    CaptionRenderer renderer(screens, effects, {frames, previews, previewVisible}, led, prompts, text);

    const std::vector<std::string> lines(std::begin(kLines), std::end(kLines));
    const long creationsBefore = text.fontCreations();
    size_t i = 0;
    for (auto _ : state) {
        renderer.ShowCaption(ScreenId::Horizontal, lines[i++ % lines.size()], {});
        benchmark::DoNotOptimize(led.screen(ScreenId::Horizontal).FrameBytes);
    }
    state.counters["font_creations_per_render"] =
        static_cast<double>(text.fontCreations() - creationsBefore) / static_cast<double>(state.iterations());
    state.counters["faces_opened"] = text.facesOpened();
}

void BM_Caption256x32SizeMode1(benchmark::State& state) { renderCaption(state, 256, 32, 1); }
void BM_Caption512x64SizeMode1(benchmark::State& state) { renderCaption(state, 512, 64, 1); }

} // namespace

BENCHMARK(BM_Caption256x32SizeMode1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Caption512x64SizeMode1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
