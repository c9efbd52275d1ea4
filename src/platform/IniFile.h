#pragma once
// INI text over GBK bytes: "[Section]" header lines and "key=value" lines, CR LF line ends.
// Section and key names match without regard to ASCII case; the first occurrence of a key wins, in every
// block of its section in file order. Writing replaces that occurrence where it stands or appends the key to
// the section's first block (a new section goes to the end); no key is ever deleted, and lines this class
// does not understand (comments, other sections) are written back unchanged.

#include "platform/Ansi.h"
#include "platform/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Removes spaces and tabs at both ends, as keys and values are read.
std::string_view trimBlanks(std::string_view s);

class IniFile {
public:
    IniFile() = default;
    static IniFile fromBytes(std::string_view bytes);
    // A missing file gives an empty IniFile; a file that exists but cannot be read gives an error.
    static Result<IniFile> load(const std::string& path);

    // Every line followed by CR LF.
    AnsiString toBytes() const;
    // Writes a temporary file in the same folder and renames it over path, so a failed save leaves the
    // old file whole.
    Status save(const std::string& path) const;

    // The raw value after the first "=", or none when the section or key is missing.
    std::optional<AnsiString> value(std::string_view section, std::string_view key) const;

    AnsiString readString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // Decimal with an optional sign, blanks around it ignored; anything else, or a missing key, gives fallback.
    int32_t readInteger(std::string_view section, std::string_view key, int32_t fallback) const;
    // True only for a value of exactly "1".
    bool readUseFlag(std::string_view section, std::string_view key) const;
    // An integer, non-zero = true; not an integer or missing gives fallback.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;
    // Two hex digits (either case) per byte from out[0] on; the bytes from the first pair that is not two
    // hex digits, and those the value does not reach, are zero. A missing key gives all zero.
    void readRecord(std::string_view section, std::string_view key, std::span<uint8_t> out) const;

    // CR and LF in a value become blanks: a value can never break its line.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int32_t value);
    // "1" or "0"; serves the boolean and the use-flag forms.
    void writeBool(std::string_view section, std::string_view key, bool value);
    // Two upper-case hex digits per byte.
    void writeRecord(std::string_view section, std::string_view key, std::span<const uint8_t> bytes);

private:
    struct Found {
        size_t line;
        size_t valueStart;
    };
    std::optional<Found> find(std::string_view section, std::string_view key) const;

    std::vector<AnsiString> lines_;
};
