#pragma once
// Which placeholders the game fills for each translation key. A translated text must use exactly the
// placeholders its key is given (icons may be left out where the key says so), or the player would
// see raw braces or miss a number. Keys not listed here are shown as they are, with no placeholders.
#include <string>
#include <string_view>
#include <vector>

namespace hx {

struct KeyPlaceholders {
    std::vector<std::string> required;  // each must appear in the text
    std::vector<std::string> optional;  // may appear (icon placeholders a writer may leave out)
};

// The placeholders the code fills for key.
KeyPlaceholders placeholders_for_key(std::string_view key);

// "" when text fits its key's placeholders; otherwise a line saying what is missing or unexpected.
std::string check_placeholders(std::string_view key, std::string_view text);

// The placeholder that holds the count of a text with plural forms ("number" for "Win {number}
// settlements"); "" for a text without. Callers of such a key pass the count (tr_n).
std::string_view count_placeholder(std::string_view key);

// The keys whose placeholders are fixed by the code above, for tests that every one has a text.
std::vector<std::string_view> keys_with_placeholders();

}  // namespace hx
