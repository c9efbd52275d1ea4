// How often the encoding detection misreads a caption file without a byte-order mark, measured on real text:
// the translations of the message catalogs the system installs under /usr/share/locale. The Chinese of
// zh_CN is encoded as GBK and must read as GBK; the text of 16 other languages stays UTF-8 and must read as
// UTF-8. Samples: single lines, single words (runs of non-ASCII characters), single characters, files of
// ten random GBK lines and files of five random UTF-8 lines. Prints the counts and both misread rates.
#include "captions/TextFiles.h"
#include "platform/Ansi.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kLocaleFolder = "/usr/share/locale";
constexpr const char* kUtf8Languages[] = {"de", "fr", "es", "it", "pt", "pl", "cs", "tr",
                                          "sv", "ru", "uk", "el", "he", "ar", "ja", "ko"};

bool hasNonAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// The translated lines of every UTF-8 catalog of one language, each non-ASCII line once.
std::vector<std::string> catalogLines(const std::string& language)
{
    std::set<std::string> lines;
    const std::filesystem::path folder = std::filesystem::path(kLocaleFolder) / language / "LC_MESSAGES";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".mo")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string mo{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto word = [&](size_t at) -> uint32_t {
            uint32_t v = 0;
            if (at + 4 <= mo.size())
                std::memcpy(&v, mo.data() + at, 4);
            return v;
        };
        if (word(0) != 0x950412de)
            continue; // other byte order or no catalog: the installed ones are little-endian
        const uint32_t count = word(8), translations = word(16);
        // A few catalogs are stored in a legacy charset; only UTF-8 ones are taken.
        const uint32_t headerLength = word(translations), headerOffset = word(translations + 4);
        if (count == 0 || uint64_t(headerOffset) + headerLength > mo.size() ||
            std::string_view(mo.data() + headerOffset, headerLength).find("charset=UTF-8") == std::string_view::npos)
            continue;
        for (uint32_t i = 1; i < count; ++i) { // entry 0 is the catalog's header
            const uint32_t length = word(translations + 8 * i), offset = word(translations + 8 * i + 4);
            if (uint64_t(offset) + length > mo.size())
                break;
            const std::string_view text(mo.data() + offset, length);
            size_t start = 0;
            while (start <= text.size()) {
                size_t end = text.find_first_of(std::string_view("\n\0", 2), start);
                if (end == std::string_view::npos)
                    end = text.size();
                const std::string_view line = trimControl(text.substr(start, end - start));
                if (hasNonAscii(line))
                    lines.emplace(line);
                start = end + 1;
            }
        }
    }
    return {lines.begin(), lines.end()};
}

// Runs of non-ASCII characters, and the distinct characters, of UTF-8 lines.
void wordsAndCharacters(const std::vector<std::string>& lines, std::vector<std::string>& words,
                        std::vector<std::string>& characters)
{
    std::set<std::string> seenWords, seenCharacters;
    for (const std::string& line : lines) {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && static_cast<unsigned char>(line[i]) < 0x80)
                ++i;
            const size_t start = i;
            while (i < line.size() && static_cast<unsigned char>(line[i]) >= 0x80) {
                const size_t from = i++;
                while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80)
                    ++i;
                seenCharacters.insert(line.substr(from, i - from));
            }
            if (i > start)
                seenWords.insert(line.substr(start, i - start));
        }
    }
    words.assign(seenWords.begin(), seenWords.end());
    characters.assign(seenCharacters.begin(), seenCharacters.end());
}

struct Tally {
    long samples = 0;
    long misread = 0;
    void add(bool wrong)
    {
        ++samples;
        misread += wrong ? 1 : 0;
    }
};

void report(benchmark::State& state, const char* name, const Tally& t)
{
    std::printf("%-34s %7ld misread of %7ld (%.4f%%)\n", name, t.misread, t.samples,
                t.samples ? 100.0 * t.misread / t.samples : 0.0);
    state.counters[name] = static_cast<double>(t.misread);
}

void BM_EncodingDetectionMisreadRates(benchmark::State& state)
{
    std::vector<std::string> gbkLines, gbkWords, gbkCharacters;
    {
        std::vector<std::string> words, characters;
        const std::vector<std::string> chinese = catalogLines("zh_CN");
        wordsAndCharacters(chinese, words, characters);
        auto toGbk = [](const std::vector<std::string>& from, std::vector<std::string>& to) {
            for (const std::string& text : from)
                if (Result<AnsiString> gbk = utf8ToAnsi(text))
                    to.push_back(std::move(*gbk));
        };
        toGbk(chinese, gbkLines);
        toGbk(words, gbkWords);
        toGbk(characters, gbkCharacters);
    }
    std::vector<std::vector<std::string>> utf8Lines;
    std::vector<std::string> utf8Words, utf8Characters;
    for (const char* language : kUtf8Languages) {
        utf8Lines.push_back(catalogLines(language));
        std::vector<std::string> words, characters;
        wordsAndCharacters(utf8Lines.back(), words, characters);
        utf8Words.insert(utf8Words.end(), words.begin(), words.end());
        utf8Characters.insert(utf8Characters.end(), characters.begin(), characters.end());
    }
    if (gbkLines.empty()) {
        state.SkipWithError("no zh_CN message catalogs under /usr/share/locale");
        return;
    }

    for (auto _ : state) {
        Tally gbkLine, gbkWord, gbkCharacter, gbkFile, utf8Line, utf8Word, utf8Character, utf8File;
        auto readsAs = [](const std::string& bytes, TextEncoding::Form form) { return detectTextForm(bytes) == form; };
        for (const std::string& s : gbkLines)
            gbkLine.add(!readsAs(s, TextEncoding::Gbk));
        for (const std::string& s : gbkWords)
            gbkWord.add(!readsAs(s, TextEncoding::Gbk));
        for (const std::string& s : gbkCharacters)
            gbkCharacter.add(!readsAs(s, TextEncoding::Gbk));
        for (const auto& language : utf8Lines)
            for (const std::string& s : language)
                utf8Line.add(!readsAs(s, TextEncoding::Utf8));
        for (const std::string& s : utf8Words)
            utf8Word.add(!readsAs(s, TextEncoding::Utf8));
        for (const std::string& s : utf8Characters)
            utf8Character.add(!readsAs(s, TextEncoding::Utf8));

        std::mt19937 random(22);
        auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
        for (int file = 0; file < 3000; ++file) {
            std::string bytes;
            for (int line = 0; line < 10; ++line)
                bytes += pick(gbkLines) + "\r\n";
            gbkFile.add(!readsAs(bytes, TextEncoding::Gbk));
        }
        for (const auto& language : utf8Lines) {
            if (language.empty())
                continue;
            for (int file = 0; file < 300; ++file) {
                std::string bytes;
                for (int line = 0; line < 5; ++line)
                    bytes += pick(language) + "\r\n";
                utf8File.add(!readsAs(bytes, TextEncoding::Utf8));
            }
        }
        auto reportAll = [&](const char* total, std::initializer_list<std::pair<const char*, const Tally*>> parts) {
            Tally all;
            for (const auto& [name, tally] : parts) {
                report(state, name, *tally);
                all.samples += tally->samples;
                all.misread += tally->misread;
            }
            report(state, total, all);
        };
        reportAll("GBK misread, all samples", {{"GBK lines read as UTF-8", &gbkLine},
                                               {"GBK words read as UTF-8", &gbkWord},
                                               {"GBK single characters as UTF-8", &gbkCharacter},
                                               {"GBK files of 10 lines as UTF-8", &gbkFile}});
        reportAll("UTF-8 misread, all samples", {{"UTF-8 lines read as GBK", &utf8Line},
                                                 {"UTF-8 words read as GBK", &utf8Word},
                                                 {"UTF-8 single characters as GBK", &utf8Character},
                                                 {"UTF-8 files of 5 lines as GBK", &utf8File}});
    }
}
BENCHMARK(BM_EncodingDetectionMisreadRates)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
