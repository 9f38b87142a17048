#pragma once
// Where the sounds are. Content names music as assets/music/<name>.mp3; until real recordings arrive
// the build generates WAV tones, so a name resolves to the first of .mp3, .ogg and .wav that exists.
#include <filesystem>
#include <string_view>

namespace hx::game {

// The packaged assets folder that holds sfx/ (HEXSTEAD_ASSETS, or assets/ beside the executable, as
// for the texts). Empty when none does: the game then runs without sound.
std::filesystem::path audio_asset_dir();

// `name` is a path inside the assets folder, with or without a leading "assets/" ("music/title.mp3",
// "assets/sfx/click_1.wav"). The existing file under dir, trying the other extensions in turn; empty
// when none exists.
std::filesystem::path resolve_audio_asset(const std::filesystem::path& dir, std::string_view name);

}  // namespace hx::game
