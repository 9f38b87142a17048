/*
 * Derives the daily game from the day string alone: its hash seeds the generator that draws
 * region, setup and clan, so a day gives the same draw while the table sizes stay the same.
 * follow_clock has to be called repeatedly to move the countdown; when the day changes it also
 * replaces the draw and reloads the board. play and back share one flag, so only the first of them
 * acts.
 */
#include "core/screens/daily_screen.h"

#include <cmath>
#include <cstdio>

#include "core/commands/mode_commands.h"
#include "core/config/challenges.h"
#include "core/config/clans.h"
#include "core/config/terrain.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/rng.h"
#include "core/util.h"

namespace hx {

namespace {
int draw_mod(Rng& rng, std::size_t size) {
    return size == 0 ? 0 : static_cast<int>(rng.next() % size);
}
}  // namespace

DailyDraw daily_draw(std::string_view day_string) {
    Rng rng(stable_hash(day_string));
    DailyDraw d;
    // Each draw advances the generator, so changing the order of these three lines changes the
    // dailies. An empty table gives 0 without using up a number.
    d.region = draw_mod(rng, Config::regions.size());
    d.setup = draw_mod(rng, Config::daily.size());
    d.clan = draw_mod(rng, Config::clans.size());
    return d;
}

std::string daily_time_left(double unix_seconds) {
    if (!std::isfinite(unix_seconds)) unix_seconds = 0;
    auto s = static_cast<long long>(std::floor(unix_seconds));
    // The second modulo keeps times before 1970 in range: -1 becomes 86399, which reads 00:00:00.
    int of_day = static_cast<int>(((s % 86400) + 86400) % 86400);
    char text[16];
    // Counts to the last second of the day: 12:34:56 leaves 11:25:03, and midnight itself reads
    // 23:59:59.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", 23 - of_day / 3600, 59 - (of_day / 60) % 60,
                  59 - of_day % 60);
    return text;
}

DailyScreen::DailyScreen(Data& data, Logic& logic, const Clock& clock)
    : data_(data),
      logic_(logic),
      clock_(clock),
      day_(Util::get_day_string(clock)),
      draw_(daily_draw(day_)),
      time_left_(daily_time_left(clock.unix_now())),
      board_(std::make_unique<LeaderboardColumn>(logic.backend, Board::DAILY)) {}

bool DailyScreen::follow_clock() {
    time_left_ = daily_time_left(clock_.unix_now());
    std::string today = Util::get_day_string(clock_);
    if (today == day_) return false;
    day_ = std::move(today);
    draw_ = daily_draw(day_);
    board_->reload();
    return true;
}

std::optional<std::string> DailyScreen::result() const {
    // A score stored under another day counts as no result.
    if (data_.profile.daily.time != day_) return std::nullopt;
    return data_.profile.daily.score;
}

bool DailyScreen::play() {
    if (!enabled_) return false;
    enabled_ = false;
    // The draw on screen: a play in the moment between midnight and the screen's turn to the new day
    // starts the daily it showed.
    ModeScope scope{data_, logic_, clock_};
    StartDailyCommand{draw_.clan, draw_.region, draw_.setup}.apply(scope);
    return true;
}

bool DailyScreen::back() {
    if (!enabled_) return false;
    enabled_ = false;
    logic_.change_screen("menu", PAGE_BACK);
    return true;
}

}  // namespace hx
