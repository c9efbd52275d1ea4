/*
 * Measures and draws 1-bit text with FreeType, using fontconfig to find a font file for a
 * requested face name. makeFont resolves name and style to a face, turns the requested height into
 * a cell height, and wraps a cached Instance (one face at one size and style) in an FtFont.
 * Measuring and drawing then go through the same path: source picks the instance that has the
 * character, advance gives its width, and glyph gives its pixels. All fonts of an engine share the
 * caches in Impl, which are guarded by one mutex that the outer methods take and Impl's own
 * methods expect to be held already. The conversions between UTF-8, GBK and wide strings come
 * first.
 */
#include "platform/GdiText.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>

// ---- text conversion --------------------------------------------------------------------------------

namespace {

void appendUtf8(std::string& out, char32_t c)
{
    // The ranges follow the UTF-8 lengths: below 0x80 one byte, below 0x800 two, below 0x10000
    // three, otherwise four. The first byte carries the length mark and the top bits, each further
    // byte six bits.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

WideString utf8ToWide(std::string_view s)
{
    WideString out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The length comes from the lead byte alone; 0 marks a continuation byte (0x80 to 0xBF)
        // standing where a character should begin.
        int len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        // A stray byte or a sequence cut off by the end of the text gives one U+FFFD and skips one
        // byte only, so decoding resumes at the very next byte.
        if (len == 0 || i + len > s.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // The mask strips the length mark from the lead byte. For E4 B8 AD, len is 3 and the mask
        // 0x0F leaves 4; adding six bits twice gives 0x138 and then 0x4E2D.
        char32_t c = len == 1 ? b : (b & (0xFF >> (len + 1)));
        for (int k = 1; k < len; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += c;
        i += len;
    }
    return out;
}

WideString ansiToWide(std::string_view gbk)
{
    // ASCII bytes mean the same in GBK and Unicode, so such text is widened directly and skips the
    // detour through UTF-8.
    bool ascii = std::all_of(gbk.begin(), gbk.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return WideString(gbk.begin(), gbk.end());
    return utf8ToWide(ansiToUtf8Lossy(gbk));
}

std::string wideToUtf8(WideView text)
{
    std::string utf8;
    // Three bytes cover any character up to U+FFFF; text with many characters above that just
    // makes the string grow.
    utf8.reserve(text.size() * 3);
    for (char32_t c : text)
        appendUtf8(utf8, c);
    return utf8;
}

void LogFont::setFaceName(std::string_view utf8)
{
    // 31 UTF-16 units; characters beyond the BMP take two.
    WideString wide = utf8ToWide(utf8);
    int units = 0;
    size_t keep = 0;
    for (; keep < wide.size(); ++keep) {
        // A character is kept whole or dropped whole: after 30 units, one that needs two would
        // make 32, so the name ends before it.
        int u = wide[keep] >= 0x10000 ? 2 : 1;
        if (units + u > 31)
            break;
        units += u;
    }
    lfFaceName.clear();
    for (size_t i = 0; i < keep; ++i)
        appendUtf8(lfFaceName, wide[i]);
}

// ---- substitution table -----------------------------------------------------------------------------

const std::vector<FaceSubstitute>& faceSubstitutes()
{
    // Linux has none of these faces; without the table fontconfig would pick by locale alone.
    static const std::vector<FaceSubstitute> table{
        {"宋体", "AR PL UMing CN"},
        {"新宋体", "AR PL UMing CN"},
        {"仿宋", "AR PL UMing CN"},
        {"仿宋_GB2312", "AR PL UMing CN"},
        {"楷体", "AR PL UMing CN"},
        {"楷体_GB2312", "AR PL UMing CN"},
        {"黑体", "WenQuanYi Zen Hei Mono"},
        {"微软雅黑", "WenQuanYi Zen Hei"},
        {"幼圆", "WenQuanYi Zen Hei"},
        {"隶书", "WenQuanYi Zen Hei"},
        {"SimSun", "AR PL UMing CN"},
        {"NSimSun", "AR PL UMing CN"},
        {"FangSong", "AR PL UMing CN"},
        {"KaiTi", "AR PL UMing CN"},
        {"SimHei", "WenQuanYi Zen Hei Mono"},
        {"Microsoft YaHei", "WenQuanYi Zen Hei"},
        {"Arial", "DejaVu Sans"},
        {"Tahoma", "DejaVu Sans"},
        {"Verdana", "DejaVu Sans"},
        {"Times New Roman", "DejaVu Serif"},
        {"Courier New", "DejaVu Sans Mono"},
    };
    return table;
}

namespace {

bool equalNoCase(std::string_view a, std::string_view b)
{
    // The casts matter because std::tolower accepts only unsigned char values and EOF, while the
    // UTF-8 bytes of a Chinese name are negative where char is signed.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Faces tried in turn for a character the chosen face lacks, as the platform links fonts. Micro Hei holds
// the compatibility ideographs of GBK FE42-FE4F, which the other two lack.
const char* const kFallbackFamilies[] = {"AR PL UMing CN", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei", "DejaVu Sans"};

// Cell height for a request of 0, and for a negative (em) height when no face was found to convert
// it with.
constexpr int kDefaultCellHeight = 16;
constexpr char32_t kIdeographicSpace = 0x3000;
constexpr FT_Fixed kItalicShear = 0x4000; // a quarter of the height, as a 16.16 factor

} // namespace

// ---- engine -----------------------------------------------------------------------------------------

struct GdiText::Impl {
    // One opened font face with its metrics in font design units, independent of any pixel size.
    // Instances of different sizes share it.
    struct Face {
        // Null records a failed open, so openFace does not try the same file again.
        FT_Face face = nullptr;
        int ascentUnits = 0;  // of the cell: Windows ascent
        int descentUnits = 0; // of the cell: Windows descent
        int avgWidthUnits = 0;
        bool bold = false;   // the face's own style; a missing style is synthesised
        bool italic = false;
    };
    // A rendered glyph: left is the offset from the pen to its first column, top the height of its
    // first row above the baseline. Bits are stored row by row, width entries each; a space or a
    // failed load leaves them empty.
    struct Glyph {
        int left = 0, top = 0, width = 0, rows = 0;
        std::vector<uint8_t> bits; // one byte per pixel, 0 or 1
    };
    struct Instance;
    // Where a character's glyph comes from: the asking instance itself or one of its fallbacks.
    // Index 0 means that none of them has the character.
    struct Source {
        Instance* instance;
        FT_UInt index;
    };
    // A face set up at one cell height, width and synthetic style, with the caches that depend on
    // these. A null face or size is allowed: such an instance keeps its cell height, but its
    // characters have no width and no pixels.
    struct Instance {
        Face* face = nullptr;
        FT_Size size = nullptr;
        int cellHeight = 0;
        // Distance in pixels from the top of the cell down to the baseline.
        int ascent = 0;
        int width = 0; // lfWidth asked for, for fallback instances
        bool embolden = false;
        bool oblique = false;
        // Sources and advances are keyed by character and belong to the instance that was asked.
        // Glyphs are keyed by glyph index and belong to the instance that renders them, so several
        // instances can share a fallback's images.
        std::unordered_map<char32_t, Source> sources;
        std::unordered_map<char32_t, int> advances;
        std::unordered_map<FT_UInt, Glyph> glyphs;
        // Borrowed pointers into Impl::instances, in the order of kFallbackFamilies.
        std::vector<Instance*> fallbacks; // built on first need
        bool fallbacksBuilt = false;
    };
    // The outcome of a face lookup; the flags say which requested style the face lacks and the
    // drawing has to imitate.
    struct Resolved {
        Face* face = nullptr;
        bool embolden = false;
        bool oblique = false;
    };

    FT_Library library = nullptr;
    // Keyed by path and face index, as one collection file can hold several faces. The unique_ptr
    // keeps each Face at a fixed address, which Resolved, Instance and the instance keys rely on.
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces;
    std::map<std::tuple<std::string, bool, bool>, Resolved> resolved;
    std::map<std::tuple<Face*, int, int, bool, bool>, std::unique_ptr<Instance>> instances;
    // Not recursive, so no method of Impl may lock it: familyFor, makeFont, the counters and
    // FtFont hold it while they call in.
    std::mutex mutex;
    int sizesCreated = 0;

    Impl() { FT_Init_FreeType(&library); }
    ~Impl()
    {
        instances.clear(); // sizes belong to their faces and go with them
        // Faces must be released before the library that owns them; slots of failed opens have
        // nothing to release.
        for (auto& [key, face] : faces)
            if (face->face)
                FT_Done_Face(face->face);
        if (library)
            FT_Done_FreeType(library);
    }

    std::string substitute(const std::string& name) const
    {
        // The first entry that matches wins, ignoring case; a name outside the table goes to
        // fontconfig unchanged.
        for (const auto& s : faceSubstitutes())
            if (equalNoCase(name, s.faceName))
                return s.family;
        return name;
    }

    // fontconfig's best match for the family, preferring faces for Chinese text.
    FcPattern* match(const std::string& family, bool bold, bool italic)
    {
        FcPattern* pattern = FcPatternCreate();
        // With no family in the pattern, language, weight and slant alone decide the match.
        if (!family.empty())
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        // fontconfig expects both substitutions, the configured rules and then the defaults,
        // before FcFontMatch.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        // The match is a new pattern owned by the caller, independent of the query pattern
        // destroyed next. It may be null.
        FcPattern* found = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        return found;
    }

    std::string familyFor(const std::string& faceName)
    {
        FcPattern* found = match(substitute(faceName), false, false);
        std::string family;
        // The string found here belongs to the pattern, so it is copied into family before the
        // pattern is destroyed.
        FcChar8* value = nullptr;
        if (found && FcPatternGetString(found, FC_FAMILY, 0, &value) == FcResultMatch)
            family = reinterpret_cast<const char*>(value);
        if (found)
            FcPatternDestroy(found);
        return family;
    }

    Face* openFace(const std::string& path, int index)
    {
        // Indexing creates the slot at the first request, so a later request finds either the
        // opened face or the null left by a failure.
        auto& slot = faces[{path, index}];
        if (slot)
            return slot->face ? slot.get() : nullptr;
        slot = std::make_unique<Face>();
        if (FT_New_Face(library, path.c_str(), index, &slot->face) != 0) {
            slot->face = nullptr;
            return nullptr;
        }
        FT_Face f = slot->face;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        // Windows sizes the character cell by these two OS/2 values. Without them the face's
        // general ascender and descender serve; FreeType gives the descender as a negative number,
        // hence the sign change.
        if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
            slot->ascentUnits = os2->usWinAscent;
            slot->descentUnits = os2->usWinDescent;
        } else {
            slot->ascentUnits = f->ascender;
            slot->descentUnits = -f->descender;
        }
        // The sum of both values is a divisor in instance, so a face without a usable pair takes
        // its em as the ascent.
        if (slot->ascentUnits + slot->descentUnits <= 0) {
            slot->ascentUnits = f->units_per_EM;
            slot->descentUnits = 0;
        }
        // Half an em stands in when the face states no average width; instance divides by this
        // value when a width is asked for.
        slot->avgWidthUnits = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : f->units_per_EM / 2;
        // The same limit of 600 that makeFont applies to lfWeight, so a semibold face is not
        // emboldened again.
        slot->bold = (f->style_flags & FT_STYLE_FLAG_BOLD) || (os2 && os2->usWeightClass >= 600);
        slot->italic = f->style_flags & FT_STYLE_FLAG_ITALIC;
        return slot.get();
    }

    Resolved resolve(const std::string& faceName, bool bold, bool italic)
    {
        // The key holds the name as requested, before substitution, so a repeated request skips
        // both the table and fontconfig.
        auto key = std::make_tuple(faceName, bold, italic);
        if (auto it = resolved.find(key); it != resolved.end())
            return it->second;
        Resolved r;
        if (FcPattern* found = match(substitute(faceName), bold, italic)) {
            FcChar8* file = nullptr;
            int index = 0;
            FcPatternGetInteger(found, FC_INDEX, 0, &index);
            if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch)
                r.face = openFace(reinterpret_cast<const char*>(file), index);
            FcPatternDestroy(found);
        }
        if (r.face) {
            // Only the missing part is imitated: bold italic asked of a face that is bold but
            // upright sets oblique alone.
            r.embolden = bold && !r.face->bold;
            r.oblique = italic && !r.face->italic;
        }
        // A lookup that found no face is stored as well and is not repeated.
        resolved.emplace(key, r);
        return r;
    }

    Instance* instance(Face* face, int cellHeight, int width, bool embolden, bool oblique)
    {
        auto key = std::make_tuple(face, cellHeight, width, embolden, oblique);
        // The map holds pointers, so the references and raw pointers handed out stay valid while
        // further instances are added.
        auto& slot = instances[key];
        if (slot)
            return slot.get();
        slot = std::make_unique<Instance>();
        Instance& in = *slot;
        in.face = face;
        in.cellHeight = cellHeight;
        in.width = width;
        in.embolden = embolden;
        in.oblique = oblique;
        if (!face)
            return &in;
        const long cellUnits = face->ascentUnits + face->descentUnits;
        const long upem = face->face->units_per_EM;
        // Integer rounding to the nearest pixel. With a cell of 16, an ascent of 860 and a descent
        // of 140 units, the exact value is 13.76 and (27520 + 1000) / 2000 gives 14.
        in.ascent = static_cast<int>((2L * cellHeight * face->ascentUnits + cellUnits) / (2 * cellUnits));
        // The cell height maps to the face's Windows ascent plus descent; the width scales the average
        // character width of the face.
        FT_F26Dot6 y = std::max<FT_F26Dot6>(64, cellHeight * upem * 64 / cellUnits);
        // Sizes are in 1/64 pixel and never below one pixel. For 1000 units per em, a cell of 16
        // over 1200 cell units gives y = 853, an em of about 13.3 pixels; a width of 8 with an
        // average of 500 units gives x = 1024, an em of 16 pixels.
        FT_F26Dot6 x = width > 0 ? std::max<FT_F26Dot6>(64, width * upem * 64 / face->avgWidthUnits) : y;
        if (FT_New_Size(face->face, &in.size) == 0) {
            // A new size is not active by itself, and FT_Set_Char_Size changes the active one, so
            // without this call another instance's size would be altered. At 72 dpi a point equals
            // a pixel.
            FT_Activate_Size(in.size);
            FT_Set_Char_Size(face->face, x, y, 72, 72);
            ++sizesCreated;
        } else {
            // Later steps test this null before they use the instance's size.
            in.size = nullptr;
        }
        return &in;
    }

    Source source(Instance& in, char32_t c)
    {
        // Results are kept for missing characters too, so the fallback faces are searched once per
        // character and instance.
        if (auto it = in.sources.find(c); it != in.sources.end())
            return it->second;
        Source s{&in, 0};
        if (in.face && in.size) {
            s.index = FT_Get_Char_Index(in.face->face, c);
            if (s.index == 0) {
                if (!in.fallbacksBuilt) {
                    // The fallback instances are built when the first character is missing, so
                    // text that the chosen face covers completely never opens them.
                    in.fallbacksBuilt = true;
                    for (const char* family : kFallbackFamilies) {
                        Resolved r = resolve(family, in.embolden, in.oblique);
                        // A fallback that resolves to the instance's own face would only repeat
                        // the lookup that has just failed.
                        if (r.face && r.face != in.face)
                            in.fallbacks.push_back(instance(r.face, in.cellHeight, in.width, in.embolden, in.oblique));
                    }
                }
                for (Instance* fb : in.fallbacks) {
                    if (!fb->size)
                        continue;
                    // The first fallback with the character wins, so the order of
                    // kFallbackFamilies decides which design is seen.
                    if (FT_UInt g = FT_Get_Char_Index(fb->face->face, c)) {
                        s = {fb, g};
                        break;
                    }
                }
            }
        }
        in.sources.emplace(c, s);
        return s;
    }

    // A character that no face has: drawn as a replacement box of a full-width cell (the ideographic
    // space's advance), never as whatever the chosen face keeps at glyph 0.
    bool missing(Instance& in, char32_t c) { return in.face && in.size && source(in, c).index == 0; }

    int advance(Instance& in, char32_t c)
    {
        if (auto it = in.advances.find(c); it != in.advances.end())
            return it->second;
        int a = 0;
        Source s = source(in, c);
        if (missing(in, c)) {
            // The ideographic space may itself be missing; it then takes the cell height, which
            // also ends the recursion after one step.
            a = c != kIdeographicSpace ? advance(in, kIdeographicSpace) : in.cellHeight;
        } else if (s.instance->size) {
            // Instances of different sizes share one FT_Face, which has one active size at a time,
            // so the right one is selected before each use.
            FT_Activate_Size(s.instance->size);
            // A 16.16 value: adding half a pixel and shifting rounds to the nearest, so 7.5 pixels
            // (0x78000) become 8.
            FT_Fixed adv = 0;
            // Unhinted advances rounded to whole pixels: fast to get, and the drawing uses the same ones.
            if (FT_Get_Advance(s.instance->face->face, s.index, FT_LOAD_NO_HINTING, &adv) == 0)
                a = static_cast<int>((adv + 0x8000) >> 16);
            // Makes room for the one pixel by which glyph widens an emboldened image.
            if (in.embolden)
                a += 1;
        }
        in.advances.emplace(c, a);
        return a;
    }

    // Renders a character's image once and caches it with the instance that owns the glyph. The
    // returned reference stays valid as the cache grows, since an unordered_map does not move its
    // elements. Callers test missing first, because index 0 would load the face's own placeholder
    // glyph.
    const Glyph& glyph(Instance& in, char32_t c)
    {
        Source s = source(in, c);
        Instance& owner = *s.instance;
        if (auto it = owner.glyphs.find(s.index); it != owner.glyphs.end())
            return it->second;
        Glyph g;
        if (owner.size) {
            FT_Activate_Size(owner.size);
            FT_Face f = owner.face->face;
            // Loads the glyph hinted for 1-bit output, to match the mono rendering below.
            if (FT_Load_Glyph(f, s.index, FT_LOAD_TARGET_MONO) == 0) {
                FT_GlyphSlot slot = f->glyph;
                bool boldBitmap = false;
                if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                    // 64 units are one pixel: strokes grow horizontally only, so the glyph keeps
                    // its height within the cell.
                    if (owner.embolden)
                        FT_Outline_EmboldenXY(&slot->outline, 64, 0);
                    if (owner.oblique) {
                        // Moves each point right by a quarter of its height above the baseline: 16
                        // pixels up shifts by 4, and points below the baseline move left.
                        FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
                        FT_Outline_Transform(&slot->outline, &shear);
                    }
                } else {
                    // An embedded bitmap has no outline to thicken, so each set pixel is doubled
                    // to the right during the copy below.
                    boldBitmap = owner.embolden;
                }
                // Turns an outline into a bitmap and leaves a glyph that is already a bitmap as it
                // is.
                if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
                    const FT_Bitmap& bm = slot->bitmap;
                    g.left = slot->bitmap_left;
                    g.top = slot->bitmap_top;
                    g.width = static_cast<int>(bm.width) + (boldBitmap ? 1 : 0);
                    g.rows = static_cast<int>(bm.rows);
                    g.bits.assign(static_cast<size_t>(g.width) * g.rows, 0);
                    for (int y = 0; y < g.rows; ++y) {
                        // Rows are pitch bytes apart, which may be more than the width needs, and
                        // the pitch is signed.
                        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
                        for (unsigned x = 0; x < bm.width; ++x) {
                            // Mono rows pack eight pixels to a byte, leftmost in the highest bit:
                            // x = 10 reads byte 1 shifted right by 5. Bitmaps with a byte per
                            // pixel count as set from 128 up.
                            bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                                          : row[x] >= 128;
                            if (on) {
                                g.bits[static_cast<size_t>(y) * g.width + x] = 1;
                                // The second pixel stays inside the row because width was made one
                                // larger for this case.
                                if (boldBitmap)
                                    g.bits[static_cast<size_t>(y) * g.width + x + 1] = 1;
                            }
                        }
                    }
                }
            }
        }
        // A glyph that failed to load or render is stored empty, so it draws nothing and is not
        // tried again.
        return owner.glyphs.emplace(s.index, std::move(g)).first->second;
    }
};

namespace {

// A light handle on a shared Instance plus a drawing direction. It refers to the engine's caches
// without owning them, so the engine must outlive its fonts.
class FtFont : public TextFont {
public:
    FtFont(const LogFont& lf, GdiText::Impl& impl, GdiText::Impl::Instance& in)
        : TextFont(lf), impl_(impl), in_(in)
    {
        // Escapement in quarter turns counter-clockwise.
        int q = ((lf.lfEscapement % 3600) + 3600) % 3600;
        // Rounds to the nearest quarter turn: 2700 gives 3, and 3200 gives 4, which wraps to 0.
        turns_ = ((q + 450) / 900) % 4;
    }

    TextSize extent(WideView text, int extra) const override
    {
        std::lock_guard lock(impl_.mutex);
        int cx = 0;
        // textOut sums the same advances in the same way, so a measured text fills exactly its
        // drawn cell.
        for (char32_t c : text)
            cx += impl_.advance(in_, c) + extra;
        return {cx, in_.cellHeight};
    }

    void textOut(Bitmap& target, int x, int y, WideView text, Rgb colour, int extra) const override
    {
        std::lock_guard lock(impl_.mutex);
        int total = 0;
        for (char32_t c : text)
            total += impl_.advance(in_, c) + extra;
        // The opaque cell behind the text.
        if (turns_ == 0) {
            // Upright text clears whole row pieces, three bytes per pixel, so the range is clipped
            // to the bitmap first. A total made negative by a negative extra leaves x0 >= x1 and
            // clears nothing.
            int x0 = std::max(x, 0), x1 = std::min(x + total, target.width());
            int y0 = std::max(y, 0), y1 = std::min(y + in_.cellHeight, target.height());
            for (int row = y0; row < y1 && x0 < x1; ++row)
                std::memset(target.scanLine(row) + x0 * 3, 0, static_cast<size_t>(x1 - x0) * 3);
        } else {
            // A turned cell does not follow the bitmap's rows, so it is cleared pixel by pixel
            // through plot.
            for (int v = 0; v < in_.cellHeight; ++v)
                for (int u = 0; u < total; ++u)
                    plot(target, x, y, u, v, Rgb{});
        }
        int pen = 0;
        for (char32_t c : text) {
            // Has to come before glyph, which would fetch the owning face's glyph 0 for such a
            // character.
            if (impl_.missing(in_, c)) {
                box(target, x, y, pen, impl_.advance(in_, c), colour);
                pen += impl_.advance(in_, c) + extra;
                continue;
            }
            // A glyph's first row lies g.top above the baseline: with an ascent of 14 and a top of
            // 12 it lands on row 2 of the cell.
            const auto& g = impl_.glyph(in_, c);
            for (int gy = 0; gy < g.rows; ++gy)
                for (int gx = 0; gx < g.width; ++gx)
                    if (g.bits[static_cast<size_t>(gy) * g.width + gx])
                        plot(target, x, y, pen + g.left + gx, in_.ascent - g.top + gy, colour);
            pen += impl_.advance(in_, c) + extra;
        }
    }

private:
    // The outline of a cell of the given advance, one pixel inside it.
    void box(Bitmap& target, int x, int y, int pen, int advance, Rgb colour) const
    {
        // An advance of 16 in a cell of 16 gives lines at 1 and 14 both ways, so neighbouring
        // boxes stay two pixels apart when extra is 0.
        const int right = advance - 2, bottom = in_.cellHeight - 2;
        for (int u = 1; u <= right; ++u) {
            plot(target, x, y, pen + u, 1, colour);
            plot(target, x, y, pen + u, bottom, colour);
        }
        for (int v = 1; v <= bottom; ++v) {
            plot(target, x, y, pen + 1, v, colour);
            plot(target, x, y, pen + right, v, colour);
        }
    }

    // (u, v): along the baseline from the reference point, and down from the cell's top.
    void plot(Bitmap& target, int x, int y, int u, int v, Rgb colour) const
    {
        // Turns text coordinates into bitmap pixels. The -1 keeps a reversed axis next to the
        // reference point: for three turns with x = 100, rows 0 to 15 of the cell fill columns 99
        // down to 84, while the text runs downwards.
        switch (turns_) {
        case 0: target.setPixel(x + u, y + v, colour); break;
        case 1: target.setPixel(x + v, y - 1 - u, colour); break;
        case 2: target.setPixel(x - 1 - u, y - 1 - v, colour); break;
        default: target.setPixel(x - 1 - v, y + u, colour); break;
        }
    }

    GdiText::Impl& impl_;
    GdiText::Impl::Instance& in_;
    int turns_ = 0;
};

} // namespace

GdiText::GdiText() : impl_(std::make_unique<Impl>())
{
    // fontconfig holds its configuration until FcFini; released at exit, after every window is gone.
    static const struct FontconfigRelease {
        // This static is complete before the constructor of the engine that creates it returns, so
        // the engine in shared() is destroyed first and FcFini runs after it.
        ~FontconfigRelease() { FcFini(); }
    } release;
}
GdiText::~GdiText() = default;

GdiText& GdiText::shared()
{
    static GdiText engine;
    return engine;
}

std::string GdiText::familyFor(const std::string& faceName)
{
    std::lock_guard lock(impl_->mutex);
    return impl_->familyFor(faceName);
}

std::vector<std::string> GdiText::faceNames()
{
    std::vector<std::string> names;
    for (const auto& s : faceSubstitutes())
        names.push_back(s.faceName);
    // The set sorts the families and drops the repeats that come from several styles of one
    // family.
    std::set<std::string> installed;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            // Takes the first family name of each font and leaves out names that begin with @. The
            // string belongs to the font set and is copied before the set is destroyed.
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family[0] != '@')
                installed.insert(reinterpret_cast<const char*>(family));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    names.insert(names.end(), installed.begin(), installed.end());
    return names;
}

int GdiText::facesOpened() const
{
    std::lock_guard lock(impl_->mutex);
    return static_cast<int>(impl_->faces.size());
}

int GdiText::sizesCreated() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->sizesCreated;
}

FontRef GdiText::makeFont(const LogFont& lf)
{
    std::lock_guard lock(impl_->mutex);
    bool bold = lf.lfWeight >= 600;
    bool italic = lf.lfItalic != 0;
    Impl::Resolved r = impl_->resolve(lf.lfFaceName, bold, italic);
    int cell = lf.lfHeight;
    // A negative height asks for an em size, converted here to the cell height the instance needs.
    // For -12 with 1200 cell units and 1000 units per em, (14400 + 500) / 1000 gives 14. Widening
    // to long before the negation also covers the smallest int32_t.
    if (cell < 0 && r.face)
        cell = static_cast<int>((-static_cast<long>(lf.lfHeight) * (r.face->ascentUnits + r.face->descentUnits) +
                                 r.face->face->units_per_EM / 2) /
                                r.face->face->units_per_EM);
    else if (cell <= 0)
        cell = kDefaultCellHeight;
    cell = std::max(cell, 1);
    // Equal requests share one Instance and its caches, though each gets its own FtFont. A
    // negative width counts as 0, the natural width.
    Impl::Instance* in = impl_->instance(r.face, cell, std::max(lf.lfWidth, 0), r.embolden, r.oblique);
    return std::make_shared<FtFont>(lf, *impl_, *in);
}
