// The two Chinese files: punctuation set as Chinese sets it, and the Hong Kong file written in Hong
// Kong's own character forms rather than left in simplified or Taiwan forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/text/translation.h"

namespace hx {
namespace {

// The code points of a UTF-8 text (the files are valid UTF-8: msgfmt checks them).
std::vector<char32_t> code_points(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

bool ideograph(char32_t c) {
    return c >= 0x4E00 && c <= 0x9FFF;
}

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The first ASCII mark set against Chinese text in a text, or "" when it has none: "需要,"
// reads as a slip of the keyboard, "需要，" as Chinese.
std::string ascii_mark_beside_chinese(const std::string& text) {
    const std::u32string marks = U",.:;?!()";
    const std::vector<char32_t> cps = code_points(text);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (marks.find(cps[i]) == std::u32string::npos) continue;
        const bool before = i > 0 && ideograph(cps[i - 1]);
        const bool after = i + 1 < cps.size() && ideograph(cps[i + 1]);
        if (before || after) return utf8(cps[i]);
    }
    return "";
}

class ChineseTexts : public ::testing::Test {
  protected:
    void SetUp() override { t.set_asset_dir(std::filesystem::path(HEXSTEAD_SOURCE_DIR) / "assets"); }
    Translation t;
};

TEST(ChineseMarks, an_ascii_mark_is_found_only_beside_chinese) {
    struct Case {
        const char* text;
        const char* mark;
    };
    const Case cases[] = {
        {"需要：{x}", ""},       {"需要:{x}", ":"},       {"完成!", "!"},  {"由 Hexstead 团队制作。", ""},
        {"收成 +1 {heart}", ""}, {"Hexstead, 2026.", ""}, {"(聚落)", "("}, {"萨迦倍率 ×{amount}", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ascii_mark_beside_chinese(c.text), c.mark) << c.text;
}

TEST_F(ChineseTexts, punctuation_beside_chinese_is_full_width) {
    for (const char* locale : {"zh", "zh_HK"}) {
        const std::vector<std::string> keys = t.keys_of(locale);
        ASSERT_GT(keys.size(), 300u) << locale;
        for (const auto& key : keys) {
            const auto* forms = t.find_forms(locale, key);
            const std::vector<std::string> texts =
                forms ? *forms : std::vector<std::string>{*t.find(locale, key)};
            for (const auto& text : texts)
                EXPECT_EQ(ascii_mark_beside_chinese(text), "") << locale << " " << key << ": " << text;
        }
    }
}

// Characters Hong Kong never writes, each with the one it writes instead: simplified forms the
// Simplified file is full of, and Taiwan forms where Hong Kong's standard form differs.
TEST_F(ChineseTexts, the_hong_kong_file_keeps_to_hong_kong_forms) {
    struct Form {
        const char* wrong;
        const char* hong_kong;
    };
    const Form forms[] = {
        {"这", "這"}, {"们", "們"}, {"个", "個"}, {"为", "為"}, {"时", "時"}, {"会", "會"},
        {"与", "與"}, {"让", "讓"}, {"来", "來"}, {"从", "從"}, {"发", "發"}, {"经", "經"},
        {"过", "過"}, {"进", "進"}, {"边", "邊"}, {"级", "級"}, {"园", "園"}, {"裡", "裏"},
        {"溫", "温"}, {"稅", "税"}, {"說", "説"}, {"衛", "衞"},
    };
    const std::vector<std::string> keys = t.keys_of("zh_HK");
    ASSERT_GT(keys.size(), 300u);
    for (const auto& key : keys) {
        const std::string& text = *t.find("zh_HK", key);
        for (const auto& f : forms)
            EXPECT_EQ(text.find(f.wrong), std::string::npos)
                << key << " writes " << f.wrong << " where Hong Kong writes " << f.hong_kong << ": " << text;
    }
}

}  // namespace
}  // namespace hx
