#pragma once
// Player names on the leaderboards: percent-encoded on the wire (every byte of the UTF-8 form other
// than an unreserved character becomes %XX, uppercase hex), decoded and cleaned for display.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hx {

// The service refuses longer names, so the client clips before sending rather than failing forever.
inline constexpr std::size_t MAX_PLAYER_NAME_CHARS = 64;

std::string percent_encode(std::string_view text);
// None when a percent sign is not followed by two hexadecimal digits.
std::optional<std::string> percent_decode(std::string_view text);
// True when the text holds only unreserved characters and %XX escapes with uppercase hex digits.
bool is_percent_encoded(std::string_view text);

// Valid UTF-8 without control characters (C0, DEL, C1), at most max_chars code points: invalid
// sequences become U+FFFD, controls are dropped. Keeps CR and LF out of anything built from a name.
std::string clean_player_name(std::string_view text, std::size_t max_chars = MAX_PLAYER_NAME_CHARS);

// Number of code points of valid UTF-8 text, or none when it is not valid UTF-8.
std::optional<std::size_t> utf8_length(std::string_view text);

// What a board row shows for a name received from the service.
std::string display_name(std::string_view encoded);

}  // namespace hx
