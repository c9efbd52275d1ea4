#pragma once
// LED text in place of the platform's font layer: fonts described field by field, extents that count the
// inter-character spacing after every character, and 1-bit text drawn with the top-left of its character
// cell at the given point on an opaque black cell. GdiText is the real engine on FreeType and fontconfig;
// layout code takes a TextEngine so that tests may put a deterministic one in its place.

#include "platform/Ansi.h"
#include "platform/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Drawn texts are wide strings, one element per character.
using WideString = std::u32string;
using WideView = std::u32string_view;

// Conversions with UTF-8 and with the system code page; bytes that do not convert become U+FFFD.
WideString utf8ToWide(std::string_view utf8);
std::string wideToUtf8(WideView text);
WideString ansiToWide(std::string_view gbk);

inline constexpr int32_t kFwBold = 700;
// Escapement in tenths of a degree, counter-clockwise: the baseline runs down, glyph tops face right.
inline constexpr int32_t kEscapementTurned = 2700;

struct LogFont {
    int32_t lfHeight = 0;      // > 0: character cell height in pixels; < 0: em height; 0: a default height
    int32_t lfWidth = 0;       // 0: the face's natural width; else its average character width in pixels
    int32_t lfEscapement = 0;  // tenths of a degree, taken in quarter turns
    int32_t lfOrientation = 0; // follows the escapement here
    int32_t lfWeight = 0;      // >= 600 draws bold
    uint8_t lfItalic = 0;
    std::string lfFaceName;    // UTF-8; setFaceName keeps at most 31 UTF-16 units

    void setFaceName(std::string_view utf8);
    bool operator==(const LogFont&) const = default;
};

struct TextSize {
    int cx = 0; // advance along the baseline, spacing included
    int cy = 0; // cell height
    bool operator==(const TextSize&) const = default;
};

class TextFont {
public:
    explicit TextFont(LogFont lf) : logFont_(std::move(lf)) {}
    virtual ~TextFont() = default;
    const LogFont& logFont() const { return logFont_; }

    // extra pixels follow every character, the last one too (negative values let characters overlap).
    virtual TextSize extent(WideView text, int extra) const = 0;
    // Fills the text's cell black, then sets the glyphs' pixels to colour; clipped to the bitmap.
    virtual void textOut(Bitmap& target, int x, int y, WideView text, Rgb colour, int extra) const = 0;

private:
    LogFont logFont_;
};

using FontRef = std::shared_ptr<const TextFont>;

class TextEngine {
public:
    virtual ~TextEngine() = default;
    // Every call counts as one font creation, however cheap the engine makes it.
    FontRef createFont(const LogFont& lf)
    {
        ++fontCreations_;
        return makeFont(lf);
    }
    long fontCreations() const { return fontCreations_; }

protected:
    virtual FontRef makeFont(const LogFont& lf) = 0;

private:
    long fontCreations_ = 0;
};

// The real engine. Faces, sizes, advances and glyph images are cached for the life of the engine, so
// fitting loops never reopen font files. Not for concurrent use; the UI thread draws all text.
class GdiText : public TextEngine {
public:
    GdiText();
    ~GdiText() override;
    GdiText(const GdiText&) = delete;
    GdiText& operator=(const GdiText&) = delete;

    // The engine the program draws with.
    static GdiText& shared();

    // The installed family that a face name stands for: the substitution table first, then fontconfig's
    // best match for Chinese text (as the platform's font mapper picks a replacement).
    std::string familyFor(const std::string& faceName);
    // Names for the font lists of the dialogs: the table's face names, then the installed families.
    std::vector<std::string> faceNames();

    // How many font files were opened and font sizes set up so far (tests and benchmarks).
    int facesOpened() const;
    int sizesCreated() const;

    struct Impl;

protected:
    FontRef makeFont(const LogFont& lf) override;

private:
    std::unique_ptr<Impl> impl_;
};

// Face names the dialogs offer and the installed family each stands for.
struct FaceSubstitute {
    const char* faceName;
    const char* family;
};
const std::vector<FaceSubstitute>& faceSubstitutes();
