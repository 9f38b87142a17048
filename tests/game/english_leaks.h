#pragma once
// English left on a screen shown in another language: a drawn text that is the English text of a
// key the language translates otherwise, or an English word the language's own texts never use
// (names the glossary keeps, such as "Hagalaz" in German, are in its texts and so pass).
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/text/text_layout.h"

namespace hx::game::test {

// msgid to every msgstr of a .po file (all forms of a plural entry); the header is left out.
std::map<std::string, std::vector<std::string>> po_forms(const std::filesystem::path& file);

// A text as a reader sees it: tags and line breaks gone, runs of white space as one space, trimmed.
std::string plain_text(const std::string& tagged);
// The text of a drawn layout, its lines joined by spaces.
std::string drawn_text(const engine::text::TextLayout& layout);

class EnglishLeaks {
  public:
    // English and the language, as key to texts.
    // In Chinese and Japanese (`full_width`) a Latin colon, semicolon, "!" or "?" after a character of
    // the script is English punctuation too: those languages write "：", "；", "！" and "？".
    EnglishLeaks(const std::map<std::string, std::vector<std::string>>& english,
                 const std::map<std::string, std::vector<std::string>>& language, bool full_width = false);
    // Reads en.po and the language's .po from the folder, and the language's change log beside it.
    EnglishLeaks(const std::filesystem::path& i18n_dir, const std::string& language);

    // One line per leak in a drawn text; empty when the text reads as the language's own.
    std::vector<std::string> faults(const std::string& drawn) const;

  private:
    std::map<std::string, std::string> english_only_;  // plain English text -> its key
    std::set<std::string> english_words_;              // lower case, of three letters or more
    std::set<std::string> own_words_;
    bool full_width_ = false;
};

}  // namespace hx::game::test
