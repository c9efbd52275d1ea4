// Opening a playlist: reading the ".lft" file and building every entry's item, partner lookups included.
// 3000 lyric entries in one folder, none with its MP3, so every lookup falls back to the case-blind search.
// Budget: well under 100 ms, so opening a long show does not hold the window.
#include "captions/Playlist.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void BM_OpenLongPlaylistWithoutPartners(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tellura-bench-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    const std::string list = folder + "/show.lft";
    {
        std::ofstream lft(list, std::ios::binary);
        for (int i = 0; i < state.range(0); ++i) {
            const std::string path = folder + "/song" + std::to_string(i) + ".lrc";
            std::ofstream(path, std::ios::binary) << "[00:01.00]x\r\n";
            lft << path << "\r\n";
        }
    }
    for (auto _ : state) {
        Result<std::vector<std::string>> files = readLftFile(list);
        benchmark::DoNotOptimize(playlistItems(*files));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenLongPlaylistWithoutPartners)->Arg(3000)->Unit(benchmark::kMillisecond);

} // namespace
