#pragma once
// Faces and sized fonts. SDL_ttf draws one face at a time and never falls back, so this cache
// decides the face of every character: Noto Sans (or Serif) for Latin, Greek and Cyrillic, the Noto
// CJK collection for Han, kana and Hangul with the face of the current language (Simplified Chinese,
// Traditional Chinese of Hong Kong, Japanese), and DejaVu when neither has the glyph.
// Fonts are looked up at the Debian paths first and through fontconfig when those are missing.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/unicode.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace hx::engine::text {

enum class Family : std::uint8_t { SANS, SERIF };

// Which part of the fallback chain a face plays.
enum class FaceRole : std::uint8_t { WESTERN, CJK, LAST_RESORT };

struct FaceStyle {
    Family family = Family::SANS;
    bool bold = false;
    bool italic = false;
    bool operator==(const FaceStyle&) const = default;
};

// One face of one font file; synth_style holds the TTF_STYLE_* bits SDL_ttf must fake because the
// file has no such cut (italic CJK, for one).
struct FaceSource {
    std::string path;
    long index = 0;
    int synth_style = 0;
    std::string family;  // as the file names itself
    bool operator==(const FaceSource&) const = default;
};

using FaceId = int;
inline constexpr FaceId NO_FACE = -1;

// The CJK collection's family for a language key of the game ("zh", "zh_HK", "ja", ...): Noto Sans CJK
// SC, HK or JP (and TC, KR for "zh_TW", "ko"); SC for every language that is not Chinese or Japanese.
std::string_view cjk_region_of(std::string_view language);
// Chinese, Japanese and Korean: their texts take the CJK face's line height even where a line holds
// only Latin letters and numbers.
bool is_cjk_language(std::string_view language);

class FontCache {
  public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // False when SDL_ttf could not start; every lookup then finds nothing and layouts stay empty.
    bool ok() const { return ttf_ok_; }

    // The language whose CJK face draws Han and kana when a text names no language of its own.
    void set_language(std::string_view language);
    const std::string& language() const { return language_; }

    // Where [font=path] names are resolved (they are tried as given, then under this folder).
    void set_asset_root(std::filesystem::path root) { asset_root_ = std::move(root); }

    // The face of a role and style; NO_FACE when no font file for it exists on this machine.
    FaceId face(FaceRole role, FaceStyle style, std::string_view language = {});
    // A face named by a [font=...] tag: a font file (".ttf", ".otf", ".ttc" may be left off);
    // NO_FACE for a name that is no font file, which the text then ignores.
    FaceId named_face(std::string_view name, bool bold = false, bool italic = false);
    const FaceSource* source(FaceId id) const;

    // The face that draws cp: preferred first if it has the glyph, then the chain for the character's
    // script. NO_FACE only when no face at all could be opened; a glyph that no face has goes to the
    // first face of the chain (it shows as a box) and missing() is set.
    struct Choice {
        FaceId face = NO_FACE;
        bool missing = false;
    };
    Choice face_for(char32_t cp, FaceStyle style, std::string_view language = {}, FaceId preferred = NO_FACE);

    bool has_glyph(FaceId face, char32_t cp);

    // A sized font of a face (pixel size = point size at 72 dpi); cached, owned by the cache.
    TTF_Font* font(FaceId face, int pixel_size);

    // Shaped width of UTF-8 text in one face and script, memoised. 0 for text nobody can draw.
    int measure(FaceId face, int pixel_size, Script script, std::string_view utf8);

    struct Metrics {
        int ascent = 0;  // pixels above the baseline
        int height = 0;  // ascent + descent: the height of a rendered run
        int line_skip = 0;
        int cap_height = 0;  // pixels from the baseline to the top of a capital H
    };
    Metrics metrics(FaceId face, int pixel_size);

    // Fonts kept open, for tests and the frame statistics.
    std::size_t open_fonts() const { return fonts_.size(); }

  private:
    FaceId intern(FaceSource source);
    FaceId resolve(FaceRole role, FaceStyle style, std::string_view region);

    bool ttf_ok_ = false;
    std::string language_;
    std::filesystem::path asset_root_;
    std::deque<FaceSource> faces_;                      // source() pointers stay valid as faces are added
    std::unordered_map<std::string, FaceId> resolved_;  // role/style/region or tag name -> face
    std::unordered_map<std::uint64_t, TTF_Font*> fonts_;
    std::unordered_map<std::string, int> widths_;
};

// Looks a family and style up through fontconfig; empty when fontconfig is not built in or finds
// no face of exactly that family.
FaceSource find_with_fontconfig(std::string_view family, bool bold, bool italic);

}  // namespace hx::engine::text
