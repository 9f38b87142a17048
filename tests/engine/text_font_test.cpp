// Faces per script and language, and that every language of the game draws with no missing glyph.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/text/font_cache.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_layout.h"

// The engine does not link the rules; only the locale table is read from their constants.
#ifndef HEXSTEAD_VERSION
#define HEXSTEAD_VERSION "test"
#endif
#include "core/config/constants.h"

namespace hx::engine::text {
namespace {

class TextFont : public ::testing::Test {
  protected:
    std::string family_for(char32_t cp, std::string_view language, FaceStyle style = {}) {
        const FontCache::Choice c = fonts.face_for(cp, style, language);
        const FaceSource* s = fonts.source(c.face);
        return s ? s->family : "";
    }
    FontCache fonts;
};

TEST_F(TextFont, latin_greek_and_cyrillic_take_noto_sans_and_han_the_face_of_the_language) {
    ASSERT_TRUE(fonts.ok());
    struct Case {
        char32_t cp;
        const char* language;
        const char* family;
    };
    const Case cases[] = {
        {U'a', "en", "Noto Sans"},
        {U'Ж', "ru", "Noto Sans"},
        {U'Ω', "en", "Noto Sans"},
        {U'a', "ja", "Noto Sans"},  // Latin inside Japanese text keeps the Latin face
        {U'中', "zh", "Noto Sans CJK SC"},
        {U'體', "zh_HK", "Noto Sans CJK HK"},
        {U'の', "ja", "Noto Sans CJK JP"},
        {U'漢', "ja", "Noto Sans CJK JP"},
        {U'。', "ja", "Noto Sans CJK JP"},
        {U'中', "en", "Noto Sans CJK SC"},  // a Chinese name in an English text
        {U'中', "de", "Noto Sans CJK SC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(family_for(c.cp, c.language), c.family) << static_cast<std::uint32_t>(c.cp);
    }
}

TEST_F(TextFont, the_collection_face_index_follows_the_language) {
    // Same file, different faces: the regional glyph forms come from the face index.
    const FaceId sc = fonts.face(FaceRole::CJK, {}, "zh");
    const FaceId hk = fonts.face(FaceRole::CJK, {}, "zh_HK");
    const FaceId jp = fonts.face(FaceRole::CJK, {}, "ja");
    ASSERT_NE(sc, NO_FACE);
    ASSERT_NE(hk, NO_FACE);
    ASSERT_NE(jp, NO_FACE);
    EXPECT_EQ(fonts.source(sc)->path, fonts.source(hk)->path);
    EXPECT_NE(fonts.source(sc)->index, fonts.source(hk)->index);
    EXPECT_NE(fonts.source(sc)->index, fonts.source(jp)->index);
    // The cache's language is what a text without its own language uses.
    fonts.set_language("zh_HK");
    EXPECT_EQ(fonts.face(FaceRole::CJK, {}), hk);
    fonts.set_language("it");
    EXPECT_EQ(fonts.face(FaceRole::CJK, {}), sc);
}

TEST_F(TextFont, bold_and_italic_use_their_own_cuts_and_fake_what_the_files_lack) {
    const FaceSource* regular = fonts.source(fonts.face(FaceRole::WESTERN, {}));
    const FaceSource* bold = fonts.source(fonts.face(FaceRole::WESTERN, {Family::SANS, true, false}));
    const FaceSource* italic = fonts.source(fonts.face(FaceRole::WESTERN, {Family::SANS, false, true}));
    const FaceSource* serif = fonts.source(fonts.face(FaceRole::WESTERN, {Family::SERIF, false, false}));
    const FaceSource* cjk_italic = fonts.source(fonts.face(FaceRole::CJK, {Family::SANS, false, true}, "ja"));
    ASSERT_TRUE(regular && bold && italic && serif && cjk_italic);
    EXPECT_NE(regular->path, bold->path);
    EXPECT_NE(regular->path, italic->path);
    EXPECT_EQ(bold->synth_style, 0);
    EXPECT_EQ(italic->synth_style, 0);
    EXPECT_EQ(serif->family, "Noto Serif");
    // The CJK collection has no italic cut: SDL_ttf slants the upright one.
    EXPECT_NE(cjk_italic->synth_style, 0);
    EXPECT_EQ(cjk_italic->family, "Noto Sans CJK JP");
}

TEST_F(TextFont, fallback_to_dejavu_and_missing_glyphs_are_reported) {
    // U+2694 (crossed swords) is in DejaVu Sans but in neither Noto face.
    EXPECT_EQ(family_for(U'\u2694', "en"), "DejaVu Sans");
    const FontCache::Choice none = fonts.face_for(0xE123, {}, "en");  // private use: nobody has it
    EXPECT_TRUE(none.missing);
    EXPECT_NE(none.face, NO_FACE);  // still drawn (as a box) so the text keeps its place
    const TextLayout l = layout_plain_text(fonts, "a\uE123b\uE123", {});
    EXPECT_EQ(l.missing_glyphs, 2);
    EXPECT_EQ(l.missing, std::vector<char32_t>{0xE123});
}

TEST_F(TextFont, fontconfig_finds_the_same_faces_as_the_debian_paths) {
    const FaceSource noto = find_with_fontconfig("Noto Sans", false, false);
    if (noto.path.empty()) GTEST_SKIP() << "built without fontconfig";
    EXPECT_EQ(noto.path, fonts.source(fonts.face(FaceRole::WESTERN, {}))->path);
    const FaceSource hk = find_with_fontconfig("Noto Sans CJK HK", true, false);
    const FaceSource* ours = fonts.source(fonts.face(FaceRole::CJK, {Family::SANS, true, false}, "zh_HK"));
    EXPECT_EQ(hk.path, ours->path);
    EXPECT_EQ(hk.index, ours->index);
    // fontconfig always answers something; a family that does not exist is no answer here.
    EXPECT_TRUE(find_with_fontconfig("No Such Family Anywhere", false, false).path.empty());
}

TEST_F(TextFont, a_font_tag_names_a_file_or_nothing) {
    const std::string noto = fonts.source(fonts.face(FaceRole::WESTERN, {}))->path;
    EXPECT_NE(fonts.named_face(noto), NO_FACE);
    EXPECT_NE(fonts.named_face(noto.substr(0, noto.size() - 4)), NO_FACE);  // extension left off
    EXPECT_EQ(fonts.named_face("assets/font/icon_offset"), NO_FACE);        // no such file: ignored
    // Inside a layout the named face draws what it has; the rest falls back as usual.
    const std::string serif = fonts.source(fonts.face(FaceRole::WESTERN, {Family::SERIF}))->path;
    const TextLayout l =
        layout_text(fonts, parse_rich_text("[font=" + serif + "]Saga 中[/font] [font=nowhere]x"), {});
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_EQ(fonts.source(l.runs[0].face)->family, "Noto Serif");
    EXPECT_EQ(fonts.source(l.runs[1].face)->family, "Noto Sans CJK SC");
    EXPECT_EQ(l.runs[2].text, " x");  // an unknown font is ignored: one run with the space before it
    EXPECT_EQ(fonts.source(l.runs[2].face)->family, "Noto Sans");
    // A file that exists but is no font.
    const auto path = std::filesystem::temp_directory_path() / "hexstead_not_a_font.ttf";
    std::ofstream(path) << "hello";
    EXPECT_EQ(fonts.named_face(path.string()), NO_FACE);
    std::filesystem::remove(path);
}

// One sample per language of the game, with the letters that set it apart from English.
const std::map<std::string, std::string>& samples() {
    static const std::map<std::string, std::string> s{
        {"en", "Winter comes: pay the toll of 12 heart, or lose the settlement!"},
        {"de", "Größere Ernte für Fischerhütten; „Äußerst“ schön, Übung: 50 %."},
        {"fr", "Récolte doublée à côté d’une tourbière — « Œuvre » de l’hiver, ça coûte cher !"},
        {"zh", "冬天来了：支付十二点心，或失去定居点。相邻的泥炭农场使收成翻倍（「品质」提高）。"},
        {"zh_HK", "冬天來了：支付十二點心，或失去定居點。相鄰的泥炭農場使收成翻倍（「品質」提高）。"},
        {"ru", "Зима близко: заплатите дань или потеряйте поселение. Ёлка, щука, объём — «хорошо»."},
        {"ja",
         "冬が来る：十二の心を払うか、集落を失う。隣接する泥炭農場で収穫が二倍になる。「ヴァイキング」"},
        {"pt", "Colheita dobrada ao lado de uma turfeira; ações, informação, você, à noite."},
        {"es", "¡Cosecha doble junto a una turbera! ¿Año nuevo? Niño, pingüino, corazón."},
        {"tr", "Kış geliyor: haracı öde ya da yerleşimi kaybet. Ğğ İı Şş Çç Öö Üü"},
        {"is", "Veturinn kemur: greiddu tollinn eða misstu bústaðinn. Þú, Æ æ, Ð ð, Ö ö, ý."},
        {"it", "Raccolto raddoppiato accanto a una torbiera; perché città è già più forte."},
    };
    return s;
}

// The translated texts of a .po file (msgstr lines, joined across continuation lines).
std::vector<std::string> po_texts(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    std::string line;
    bool in_msgstr = false;
    auto unquote = [](const std::string& l) {
        const auto a = l.find('"'), b = l.rfind('"');
        return a == std::string::npos || b <= a ? std::string() : l.substr(a + 1, b - a - 1);
    };
    while (std::getline(in, line)) {
        if (line.rfind("msgstr", 0) == 0) {
            out.push_back(unquote(line));
            in_msgstr = true;
        } else if (in_msgstr && !line.empty() && line[0] == '"') {
            out.back() += unquote(line);
        } else {
            in_msgstr = false;
        }
    }
    return out;
}

TEST_F(TextFont, every_language_of_the_game_lays_out_with_no_missing_glyph) {
    const std::filesystem::path i18n = std::filesystem::path(__FILE__).parent_path() / "../../assets/i18n";
    std::string language_names;
    int languages = 0;
    for (const auto& locale : Config::locales) {
        if (locale.key.empty()) continue;
        language_names += std::string(locale.name) + " ";
        const std::string key(locale.key);
        SCOPED_TRACE(key);
        ++languages;
        auto sample = samples().find(key);
        ASSERT_NE(sample, samples().end()) << "a language without a sample text";
        std::vector<std::string> texts{sample->second};
        for (std::string& t : po_texts(i18n / (key + ".po"))) texts.push_back(std::move(t));
        // The change log of that language, whole, as the overlay shows it.
        std::ifstream changelog(i18n / ".." / (key == "en" ? "changelog.txt" : "changelog." + key + ".txt"));
        ASSERT_TRUE(changelog.good());
        texts.emplace_back(std::istreambuf_iterator<char>(changelog), std::istreambuf_iterator<char>());
        TextStyle style;
        style.language = key;
        style.width = 500;
        style.wrap = true;
        // Han and kana of a Chinese or Japanese text take the cut of its own region, so that a
        // character shared by the regions is drawn the way its readers write it.
        const std::string own_cjk = "Noto Sans CJK " + std::string(cjk_region_of(key));
        for (const std::string& t : texts) {
            const TextLayout l = layout_text(fonts, parse_rich_text(t), style);
            std::string missing;
            for (char32_t cp : l.missing) missing += std::to_string(static_cast<std::uint32_t>(cp)) + " ";
            EXPECT_EQ(l.missing_glyphs, 0) << t << " misses " << missing;
            EXPECT_FALSE(t.empty() == false && l.runs.empty()) << t;
            if (!is_cjk_language(key)) continue;
            for (const GlyphRun& r : l.runs)
                if (is_cjk(r.script)) {
                    EXPECT_EQ(fonts.source(r.face)->family, own_cjk) << r.text;
                }
        }
    }
    EXPECT_EQ(languages, 12);
    // The language menu shows every language in its own script, whatever the current one.
    for (const char* current : {"en", "ja", "zh", "ru"}) {
        TextStyle style;
        style.language = current;
        EXPECT_EQ(layout_plain_text(fonts, language_names, style).missing_glyphs, 0) << current;
    }
}

}  // namespace
}  // namespace hx::engine::text
