/*
 * Finds font files for a role, style and language, opens them at pixel sizes, and tells which face
 * can draw a character and how wide a text is. A request passes through resolve and locate to a
 * FaceSource, which intern turns into a FaceId; font then opens that face at a given size.
 * Resolved faces, open fonts and widths are each remembered, failed lookups included, so repeated
 * requests stay off the disk. A FaceId is an index into a list that this code only appends to.
 */
#include "engine/text/font_cache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

#ifdef HEXSTEAD_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace hx::engine::text {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view NOTO_DIR = "/usr/share/fonts/truetype/noto/";
constexpr std::string_view NOTO_CJK_DIR = "/usr/share/fonts/opentype/noto/";
constexpr std::string_view DEJAVU_DIR = "/usr/share/fonts/truetype/dejavu/";
// Used where only a name or glyph coverage is wanted, neither of which depends on the size.
constexpr int PROBE_SIZE = 16;
constexpr int MAX_PIXEL_SIZE = 1000;
// The number of remembered widths at which measure empties the memo.
constexpr std::size_t MAX_MEMO = 50000;
// In bytes of UTF-8, not characters.
constexpr std::size_t MAX_MEMO_TEXT = 512;

// The error code form makes a path that cannot be examined count as no file instead of throwing.
bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Ignores case byte by byte. The casts are needed because std::tolower is undefined for negative
// char values.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Empty when SDL_ttf cannot open the face or it has no family name; named_face uses that to reject
// a file.
std::string family_of(const std::string& path, long index) {
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), PROBE_SIZE, index);
    if (!f) return {};
    const char* name = TTF_FontFaceFamilyName(f);
    std::string out = name ? name : "";
    TTF_CloseFont(f);
    return out;
}

// The face of a collection whose family is `family`; -1 when it holds none.
long face_index_of(const std::string& path, std::string_view family) {
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), PROBE_SIZE, 0);
    if (!f) return -1;
    // Each face tried below opens the file again, so the cap bounds the work on a large
    // collection.
    const long faces = std::min<long>(TTF_FontFaces(f), 64);
    TTF_CloseFont(f);
    for (long i = 0; i < faces; ++i)
        if (same_name(family_of(path, i), family)) return i;
    return -1;
}

// A Debian file of the face, or a fontconfig match; with the regular cut faked bold or italic when
// the wanted cut is missing.
FaceSource locate(std::string_view family, const std::array<std::string, 4>& files, bool bold, bool italic) {
    // Bit 0 is bold and bit 1 italic, which matches the order of files: 0 regular, 1 bold, 2
    // italic, 3 bold italic.
    const int cut = (bold ? 1 : 0) + (italic ? 2 : 0);
    auto from_file = [&](int c) -> FaceSource {
        if (files[c].empty() || !is_file(files[c])) return {};
        // Only a .ttc is searched for the family; other files use face 0. A collection without the
        // family counts as a missing file.
        const long index = files[c].ends_with(".ttc") ? face_index_of(files[c], family) : 0;
        if (index < 0) return {};
        return {files[c], index, 0, family_of(files[c], index)};
    };
    FaceSource s = from_file(cut);
    // A real cut found by fontconfig is preferred to faking one from a file at hand.
    if (s.path.empty()) s = find_with_fontconfig(family, bold, italic);
    if (!s.path.empty()) return s;
    // The wanted cut is missing: draw another one and let SDL_ttf fake the difference.
    for (int c : {cut & 1, cut & 2, 0}) {
        // Bold italic (3) tries bold, then italic, then regular. Bold or italic alone falls back
        // to regular, and a missing regular has no substitute.
        if (c == cut) continue;
        s = from_file(c);
        if (s.path.empty()) s = find_with_fontconfig(family, c & 1, c & 2);
        if (!s.path.empty()) {
            // Only what the found cut lacks is faked: for bold italic drawn from the bold file,
            // just the slant.
            s.synth_style =
                ((cut & 1) && !(c & 1) ? TTF_STYLE_BOLD : 0) | ((cut & 2) && !(c & 2) ? TTF_STYLE_ITALIC : 0);
            return s;
        }
    }
    return {};
}

// Builds the key for resolved_: with role value 1, bold sans and region JP it is "1sBiJP". It
// starts with the role's character, while named_face starts its keys in the same map with '@'.
std::string key_of(FaceRole role, FaceStyle style, std::string_view region) {
    std::string k;
    k += static_cast<char>('0' + static_cast<int>(role));
    k += style.family == Family::SERIF ? 'S' : 's';
    k += style.bold ? 'B' : 'b';
    k += style.italic ? 'I' : 'i';
    k += region;
    return k;
}

}  // namespace

// Picks the regional variant of the CJK fonts, since the same code point can be drawn differently
// by region. Any language not listed gets SC, so "en" does as well as "zh".
std::string_view cjk_region_of(std::string_view language) {
    if (language == "ja" || language.starts_with("ja_")) return "JP";
    if (language == "zh_HK" || language == "zh_MO") return "HK";
    if (language == "zh_TW") return "TC";
    if (language == "ko" || language.starts_with("ko_")) return "KR";
    return "SC";
}

bool is_cjk_language(std::string_view language) {
    return language.starts_with("zh") || language.starts_with("ja") || language.starts_with("ko");
}

FontCache::FontCache() {
    // SDL_ttf counts its starts, so every cache holds one of its own.
    ttf_ok_ = TTF_Init() == 0;
}

// The fonts must be closed before TTF_Quit, which may shut the library down when this was its last
// user.
FontCache::~FontCache() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ttf_ok_) TTF_Quit();
}

// Faces already resolved can stay, because the CJK region is part of their key.
void FontCache::set_language(std::string_view language) {
    language_ = std::string(language);
}

// Equal sources share one id, so roles that end up at the same face also share its open fonts and
// widths.
FaceId FontCache::intern(FaceSource source) {
    for (std::size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i] == source) return static_cast<FaceId>(i);
    faces_.push_back(std::move(source));
    return static_cast<FaceId>(faces_.size() - 1);
}

// Null for an id out of range. Don't keep the pointer past a call that may intern a face, as the
// list may move.
const FaceSource* FontCache::source(FaceId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= faces_.size()) return nullptr;
    return &faces_[static_cast<std::size_t>(id)];
}

FaceId FontCache::face(FaceRole role, FaceStyle style, std::string_view language) {
    if (!ttf_ok_) return NO_FACE;
    // Only the CJK role depends on the language; for the others the region is empty, so one entry
    // serves every language.
    const std::string_view region =
        role == FaceRole::CJK ? cjk_region_of(language.empty() ? language_ : language) : "";
    const std::string key = key_of(role, style, region);
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    const FaceId id = resolve(role, style, region);
    resolved_[key] = id;
    return id;
}

// Lists the expected files and the family name for the role, then leaves the search to locate.
FaceId FontCache::resolve(FaceRole role, FaceStyle style, std::string_view region) {
    const bool serif = style.family == Family::SERIF;
    std::string family;
    std::array<std::string, 4> files;  // regular, bold, italic, bold italic
    auto dir = [](std::string_view d, std::string_view f) { return std::string(d) + std::string(f); };
    switch (role) {
        case FaceRole::WESTERN: {
            const std::string base = serif ? "NotoSerif-" : "NotoSans-";
            family = serif ? "Noto Serif" : "Noto Sans";
            files = {dir(NOTO_DIR, base + "Regular.ttf"), dir(NOTO_DIR, base + "Bold.ttf"),
                     dir(NOTO_DIR, base + "Italic.ttf"), dir(NOTO_DIR, base + "BoldItalic.ttf")};
            break;
        }
        case FaceRole::CJK: {
            const std::string base = serif ? "NotoSerifCJK-" : "NotoSansCJK-";
            family = std::string(serif ? "Noto Serif CJK " : "Noto Sans CJK ") + std::string(region);
            // The collection has no italic cut: italics are slanted by SDL_ttf.
            files = {dir(NOTO_CJK_DIR, base + "Regular.ttc"), dir(NOTO_CJK_DIR, base + "Bold.ttc"), "", ""};
            break;
        }
        case FaceRole::LAST_RESORT: {
            family = serif ? "DejaVu Serif" : "DejaVu Sans";
            files = serif ? std::array<std::string, 4>{dir(DEJAVU_DIR, "DejaVuSerif.ttf"),
                                                       dir(DEJAVU_DIR, "DejaVuSerif-Bold.ttf"),
                                                       dir(DEJAVU_DIR, "DejaVuSerif-Italic.ttf"),
                                                       dir(DEJAVU_DIR, "DejaVuSerif-BoldItalic.ttf")}
                          : std::array<std::string, 4>{dir(DEJAVU_DIR, "DejaVuSans.ttf"),
                                                       dir(DEJAVU_DIR, "DejaVuSans-Bold.ttf"),
                                                       dir(DEJAVU_DIR, "DejaVuSans-Oblique.ttf"),
                                                       dir(DEJAVU_DIR, "DejaVuSans-BoldOblique.ttf")};
            break;
        }
    }
    FaceSource s = locate(family, files, style.bold, style.italic);
    // A missing serif face falls back to sans with the same cut. The recursion goes one level at
    // most, since the second call is no longer serif.
    if (s.path.empty() && serif) return resolve(role, {Family::SANS, style.bold, style.italic}, region);
    if (s.path.empty()) return NO_FACE;
    return intern(std::move(s));
}

// Looks for a font by path, first as given, then under the asset root, each time bare and then
// with the three extensions: "a/b" tries "a/b", "a/b.ttf", "a/b.otf", "a/b.ttc". The first file
// SDL_ttf can read wins.
FaceId FontCache::named_face(std::string_view name, bool bold, bool italic) {
    if (!ttf_ok_ || name.empty()) return NO_FACE;
    std::string key = "@";
    key += bold ? 'B' : 'b';
    key += italic ? 'I' : 'i';
    key += name;
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    FaceId id = NO_FACE;
    const fs::path given(name);
    std::vector<fs::path> tries;
    for (const fs::path& base : {given, asset_root_.empty() ? fs::path() : asset_root_ / given}) {
        if (base.empty()) continue;
        tries.push_back(base);
        for (const char* ext : {".ttf", ".otf", ".ttc"}) tries.push_back(fs::path(base.string() + ext));
    }
    for (const fs::path& p : tries) {
        if (!is_file(p)) continue;
        const std::string family = family_of(p.string(), 0);
        if (family.empty()) continue;  // not a font SDL_ttf can read
        // One file is one cut here, so bold and italic are always faked on top of face 0.
        const int synth = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
        id = intern({p.string(), 0, synth, family});
        break;
    }
    // A miss is stored as NO_FACE, so the same name does not probe the disk again.
    resolved_[key] = id;
    return id;
}

TTF_Font* FontCache::font(FaceId face, int pixel_size) {
    const FaceSource* s = source(face);
    if (!s) return nullptr;
    // Clamping before the key is built lets all sizes below 1 share one font, and likewise all
    // above the maximum.
    pixel_size = std::clamp(pixel_size, 1, MAX_PIXEL_SIZE);
    // The face fills the upper 32 bits and the size the lower, so face 2 at 16 pixels cannot meet
    // face 16 at 2.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(face) << 32) | static_cast<std::uint32_t>(pixel_size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(s->path.c_str(), pixel_size, s->index);
    if (f) {
        TTF_SetFontStyle(f, s->synth_style);
        TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    }
    fonts_[key] = f;  // a failure is remembered too, so a broken file is not opened every frame
    return f;
}

bool FontCache::has_glyph(FaceId face, char32_t cp) {
    TTF_Font* f = font(face, PROBE_SIZE);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

// Chooses the preferred face if it has the character, else the first in the role chain that does.
// The second value of the result is true when none of them has it.
FontCache::Choice FontCache::face_for(char32_t cp, FaceStyle style, std::string_view language,
                                      FaceId preferred) {
    if (preferred != NO_FACE && (is_invisible(cp) || has_glyph(preferred, cp))) return {preferred, false};
    // Faces are resolved only as far down the chain as this character needs, so an English text
    // never opens the CJK collection.
    static constexpr std::array<FaceRole, 3> WESTERN_FIRST{FaceRole::WESTERN, FaceRole::CJK,
                                                           FaceRole::LAST_RESORT};
    static constexpr std::array<FaceRole, 3> CJK_FIRST{FaceRole::CJK, FaceRole::WESTERN,
                                                       FaceRole::LAST_RESORT};
    // The face to fall back on when nothing covers the character: the preferred one, else the
    // first that resolved, else NO_FACE.
    FaceId first = preferred;
    // The character's script decides which role comes first, so a Han character tries CJK before
    // WESTERN; LAST_RESORT comes last either way.
    for (FaceRole role : is_cjk(script_of(cp)) ? CJK_FIRST : WESTERN_FIRST) {
        const FaceId f = face(role, style, language);
        if (f == NO_FACE) continue;
        if (first == NO_FACE) first = f;
        if (is_invisible(cp) || has_glyph(f, cp)) return {f, false};
    }
    return {first, true};
}

// Width in pixels of a text shaped in one script with one face. A font that won't open or a failed
// measurement gives 0.
int FontCache::measure(FaceId face, int pixel_size, Script script, std::string_view utf8) {
    if (utf8.empty()) return 0;
    // Size and script belong in the key because both can change the width. The text goes last, so
    // colons inside it cannot be confused with the separators.
    std::string key =
        std::to_string(face) + ':' + std::to_string(pixel_size) + ':' + script_tag(script) + ':';
    key += utf8;
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    TTF_Font* f = font(face, pixel_size);
    int w = 0, h = 0;
    if (f) {
        // The open font is shared by all scripts, so the script must be set before each
        // measurement.
        TTF_SetFontScriptName(f, script_tag(script));
        // A string_view need not end in a zero byte, hence the copy.
        if (TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, &h) != 0) w = 0;
    }
    // Long texts rarely come back with the same words; keeping them would only hold memory.
    if (utf8.size() > MAX_MEMO_TEXT) return w;
    // The whole memo is dropped instead of tracking which entries are old; widths still in use are
    // simply measured again.
    if (widths_.size() >= MAX_MEMO) widths_.clear();
    widths_.emplace(std::move(key), w);
    return w;
}

// All values take their defaults when the font cannot be opened.
FontCache::Metrics FontCache::metrics(FaceId face, int pixel_size) {
    TTF_Font* f = font(face, pixel_size);
    if (!f) return {};
    int miny = 0, maxy = 0;
    // Cap height is taken from the top of 'H' above the baseline, or 0 if its metrics cannot be
    // read.
    const int cap = TTF_GlyphMetrics32(f, U'H', nullptr, nullptr, &miny, &maxy, nullptr) == 0 ? maxy : 0;
    return {TTF_FontAscent(f), TTF_FontHeight(f), TTF_FontLineSkip(f), cap};
}

// Returns an empty source unless fontconfig has the very family and cut asked for, so locate can
// go on to its other choices.
FaceSource find_with_fontconfig(std::string_view family, bool bold, bool italic) {
#ifdef HEXSTEAD_FONTCONFIG
    // Loading the configuration is slow, so it happens once, on the first call, and is kept for
    // every cache.
    static FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    FcPattern* pattern = FcPatternCreate();
    const std::string fam(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions have to be applied to the pattern before FcFontMatch for the match to be
    // right.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FaceSource out;
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* found = nullptr;
        int index = 0, weight = 0, slant = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // fontconfig always answers with something, and fakes missing cuts by emboldening or
        // slanting; only a real cut of the asked family counts.
        FcBool embolden = FcFalse;
        FcMatrix* matrix = nullptr;
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        const bool slanted =
            FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix && matrix->xy != 0;
        // Anything from bold upwards counts as bold: a semibold match (180 against 200) is refused
        // for a bold request but passes for a regular one. Oblique counts as italic.
        const bool cut_ok = !embolden && !slanted && (weight >= FC_WEIGHT_BOLD) == bold &&
                            (slant != FC_SLANT_ROMAN) == italic;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch && cut_ok &&
            same_name(reinterpret_cast<const char*>(found), family)) {
            // The strings belong to the matched pattern, so they are copied out before it is
            // destroyed.
            out = {reinterpret_cast<const char*>(file), index, 0, reinterpret_cast<const char*>(found)};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return out;
#else
    (void)family, (void)bold, (void)italic;
    return {};
#endif
}

}  // namespace hx::engine::text
