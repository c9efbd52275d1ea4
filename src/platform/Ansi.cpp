/*
 * Converts between UTF-8 and CP936 through iconv and measures characters in either encoding. Each
 * conversion makes its own Converter, so no conversion state passes between calls. The strict
 * functions give no replacement and fail at the first bad sequence; the lossy ones put a mark in
 * its place and go on. The length functions look at raw bytes only, so text can be walked without
 * converting it.
 */
#include "platform/Ansi.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

class Converter {
public:
    Converter(const char* to, const char* from)
        : cd_(iconv_open(to, from)), utf8Input_(std::string_view(from) == "UTF-8") {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    // The descriptor has one owner; a copy would close it twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of input; on an invalid or incomplete sequence either stops with an error or, when
    // replacement is given, emits it and skips one byte.
    Result<std::string> run(std::string_view input, const char* replacement)
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return Result<std::string>::failure("code page conversion is not available");
        std::string out;
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char buffer[1024];
        while (inLeft > 0) {
            char* o = buffer;
            size_t oLeft = sizeof buffer;
            size_t rc = iconv(cd_, &in, &inLeft, &o, &oLeft);
            out.append(buffer, o - buffer);
            if (rc != static_cast<size_t>(-1))
                continue;
            // The buffer is full, not the input bad: iconv has moved in and inLeft past what it
            // converted, so the next pass continues from there.
            if (errno == E2BIG)
                continue;
            if (!replacement) {
                // iconv stops at the start of the bad sequence: 10 bytes with 4 left means byte 6.
                size_t at = input.size() - inLeft;
                return Result<std::string>::failure("invalid character at byte " + std::to_string(at));
            }
            out += replacement;
            // A UTF-8 character that CP936 lacks is skipped whole, giving one mark instead of one
            // per byte. The cap covers a cut-off end: a three-byte lead with 2 bytes left skips 2.
            size_t skip = utf8Input_ ? utf8SequenceLength(static_cast<unsigned char>(*in)) : 1;
            skip = std::min(skip, inLeft);
            in += skip;
            inLeft -= skip;
            // Puts the descriptor back into its initial state before it goes on after the gap.
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    static size_t utf8SequenceLength(unsigned char lead)
    {
        if (lead >= 0xF0) return 4;
        if (lead >= 0xE0) return 3;
        if (lead >= 0xC0) return 2;
        return 1;
    }

    iconv_t cd_;
    bool utf8Input_;
};

} // namespace

Result<std::string> ansiToUtf8(std::string_view gbk) { return Converter("UTF-8", "CP936").run(gbk, nullptr); }
Result<AnsiString> utf8ToAnsi(std::string_view utf8) { return Converter("CP936", "UTF-8").run(utf8, nullptr); }
std::string ansiToUtf8Lossy(std::string_view gbk) { return *Converter("UTF-8", "CP936").run(gbk, "\xEF\xBF\xBD"); }
AnsiString utf8ToAnsiLossy(std::string_view utf8) { return *Converter("CP936", "UTF-8").run(utf8, "?"); }

size_t utf8CharLength(std::string_view utf8, size_t pos)
{
    if (pos >= utf8.size())
        return 0;
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || pos + length > utf8.size())
        return 1;
    // Continuation bytes have the form 10xxxxxx; if one does not, the lead counts as a single byte
    // and a caller still moves forward.
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(utf8[pos + k]) & 0xC0) != 0x80)
            return 1;
    return length;
}

bool isDoubleByteCharacter(std::string_view character)
{
    return !character.empty() && static_cast<unsigned char>(character[0]) >= 0x80 && character != "\xE2\x82\xAC";
}

int ansiCharLength(std::string_view gbk, size_t pos)
{
    if (pos >= gbk.size())
        return 0;
    auto lead = static_cast<unsigned char>(gbk[pos]);
    // Only the lead is tested, not the trail's value. A lead as the last byte counts as 1, so a
    // walk never steps past the end.
    if (lead >= 0x81 && lead <= 0xFE && pos + 1 < gbk.size())
        return 2;
    return 1;
}
