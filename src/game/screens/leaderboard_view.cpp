#include "game/screens/leaderboard_view.h"

#include <cstdio>

#include "core/backend/player_name.h"
#include "core/text/numbers.h"
#include "core/text/translation.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {

constexpr float ROW_WIDTH = 660;
constexpr float ROW_HEIGHT = 50;
constexpr std::size_t NAME_CHARS = 22;

// The row's ground: a dark board, the player's own row the amber board of a chosen button.
class RowPanel : public engine::HBoxContainer {
  public:
    bool own = false;
    void draw(engine::DrawList& list) override {
        // The board reaches a little past the cells, so that no figure touches its carved ends.
        const engine::Rect c = local_rect();
        const engine::Rect r{c.x - END_ROOM, c.y, c.w + 2 * END_ROOM, c.h};
        if (!own) {
            frames::draw_board(list, r);
        } else if (!frames::draw(list, frames::BUTTON_ACTIVE, r)) {
            list.rect(r, palette::primary);
        }
    }
    static constexpr float END_ROOM = 16;
};

// Long names are shortened with an ellipsis so the score column stays in place.
std::string clipped(const std::string& name) {
    std::string out;
    std::size_t points = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if ((c & 0xC0) != 0x80) {
            if (points == NAME_CHARS) return out + "\u2026";
            ++points;
        }
        out += name[i];
    }
    return out;
}

// A button that keeps to its row's height: a text button would otherwise stand taller than the row
// and push the board past the window.
class RowButton : public UiButton {
  public:
    using UiButton::UiButton;

  protected:
    engine::Vec2 content_minimum_size() const override {
        return {UiButton::content_minimum_size().x, ROW_HEIGHT - 8};
    }
};

TrLabel* cell(engine::Control* row, float width, engine::text::Align align) {
    auto* l = row->make_child<TrLabel>();
    l->set_font_size(28);
    l->set_color(palette::paper);
    l->set_align(align);
    l->set_custom_minimum_size({width, 0});
    l->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    return l;
}

// A stored score is digits from the service; shown in the language's form, anything else as it came.
std::string shown_score(const std::string& score) {
    if (score.empty() || score.size() > 15) return score;
    for (char c : score)
        if (c < '0' || c > '9') return score;
    return number_text(std::stoll(score));
}

}  // namespace

std::string shown_board_name(const std::string& player) {
    // The stored default is the service's word; each player reads it in their own language.
    if (player.empty() || player == "Anonymous") return tr("T_UI_NAME_DEFAULT");
    return player;
}

std::string own_board_name(const std::string& profile_name) {
    // As the submission cleans it: what the service stores is what comes back.
    std::string name = clean_player_name(profile_name);
    return name.empty() ? "Anonymous" : name;
}

LeaderboardView::LeaderboardView(const LeaderboardColumn& column, std::string own_name,
                                 std::function<bool()> refresh)
    : column_(column), refresh_column_(std::move(refresh)), own_name_(std::move(own_name)) {
    set_name("board");
    set_separation(6);
    set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    set_process(true);
    status_ = make_child<TrLabel>(WAITING_KEY);
    status_->set_name("board_status");
    status_->set_font_size(28);
    status_->set_italic(true);
    status_->set_color(palette::paper);
    status_->set_align(engine::text::Align::CENTER);
    status_->set_autowrap(true);
    status_->set_custom_minimum_size({ROW_WIDTH, 0});
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        auto* row = make_child<RowPanel>();
        row->set_name("row_" + std::to_string(i));
        row->set_separation(12);
        row->set_custom_minimum_size({ROW_WIDTH, ROW_HEIGHT});
        RowWidgets& w = rows_[i];
        w.panel = row;
        w.number = cell(row, 70, engine::text::Align::RIGHT);
        w.player = cell(row, 330, engine::text::Align::LEFT);
        w.attempt = cell(row, 70, engine::text::Align::CENTER);
        w.hagalaz = row->make_child<engine::TextureRect>();
        w.hagalaz->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
        w.hagalaz->set_expand(true);
        w.hagalaz->set_custom_minimum_size({44, 44});
        w.hagalaz->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
        w.score = cell(row, 90, engine::text::Align::RIGHT);
        w.watch = row->make_child<RowButton>("T_UI_WATCH");
        w.watch->set_name("watch");
        w.watch->label()->set_font_size(24);
        w.watch->set_custom_minimum_size({130, 42});
        w.watch->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
        w.watch->set_visible(false);
        w.watch->pressed
            .connect([this, i] {
                if (watch_ && watchable(static_cast<int>(i))) watch_(shown_rows_[i]);
            })
            .release();
    }
    if (refresh_column_) {
        refresh_ = make_child<UiButton>("T_UI_REFRESH");
        refresh_->set_name("refresh");
        refresh_->set_custom_minimum_size({300, 72});
        refresh_->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_FILL);
        refresh_->pressed
            .connect([this] {
                if (!refresh_column_()) return;
                sync();
                if (refreshed) refreshed();
            })
            .release();
    }
    sync();
}

void LeaderboardView::offer_watch(std::function<void(const LeaderboardRow&)> watch, bool attempts) {
    watch_ = std::move(watch);
    // The watch buttons take the place of the columns this board does not fill, so the rows keep
    // about their width.
    for (RowWidgets& w : rows_) {
        w.hagalaz->set_visible(false);
        w.attempt->set_visible(attempts);
        w.watch->set_visible(true);
    }
    sync();
}

bool LeaderboardView::watchable(int row) const {
    const auto i = static_cast<std::size_t>(row);
    return watch_ && i < shown_rows_.size() && shown_rows_[i].entry > 0;
}

void LeaderboardView::sync() {
    const auto& rows = column_.rows();
    shown_rows_ = rows;
    shown_spinner_ = column_.spinner();
    shown_refresh_ = column_.refresh_shown();
    bool any = false;
    own_row_ = -1;
    for (std::size_t i = 0; i < rows_.size() && i < rows.size(); ++i) {
        const LeaderboardRow& r = rows[i];
        RowWidgets& w = rows_[i];
        const bool filled = r.player != LEADERBOARD_BLANK;
        any = any || filled;
        const bool own = filled && r.player == own_name_;
        if (own && own_row_ < 0) own_row_ = static_cast<int>(i);
        static_cast<RowPanel*>(w.panel)->own = own;
        w.number->set_key(number_text(r.number) + ".");
        w.player->set_key(filled ? clipped(shown_board_name(r.player)) : clipped(r.player));
        w.player->set_bold(own);
        // Dark text on the amber board, light on the dark one.
        for (TrLabel* l : {w.number, w.player, w.attempt, w.score}) l->set_color(own ? palette::brown : palette::paper);
        w.score->set_key(shown_score(r.score));
        // An attempt or a level a row lacks leaves its place empty, so every row's score stands in
        // one column.
        w.attempt->set_key(r.attempt >= 0 ? number_text(r.attempt) + "/" + number_text(3) : std::string());
        const bool level = r.hagalaz >= 0 && r.hagalaz <= 4;
        w.hagalaz->set_texture(level ? engine::text::text_system().image("assets/icons/icon_hagalaz_" +
                                                                         std::to_string(r.hagalaz) + ".png")
                                     : nullptr);
        // A row without a run keeps the button's place, unseen and out of the focus's way.
        const bool can_watch = watch_ && r.entry > 0;
        w.watch->set_opacity(can_watch ? 1.0f : 0.0f);
        w.watch->disable(!can_watch);
        w.watch->set_focus_mode(can_watch ? engine::FocusMode::ALL : engine::FocusMode::NONE);
    }
    if (column_.spinner())
        state_ = State::WAITING;
    else if (column_.refresh_shown())
        state_ = State::FAILED;
    else
        state_ = any ? State::SHOWN : State::EMPTY;
    status_->set_visible(state_ != State::SHOWN);
    status_->set_key(state_ == State::WAITING  ? WAITING_KEY
                     : state_ == State::FAILED ? FAILED_KEY
                                               : EMPTY_KEY);
    if (refresh_ != nullptr) {
        // The button that had the focus goes away: the screen's main action takes it.
        const bool shown = column_.refresh_shown();
        if (!shown && refresh_->has_focus() && refreshed) refreshed();
        refresh_->set_visible(shown);
    }
}

void LeaderboardView::process(double delta) {
    (void)delta;
    // Laid out again only when the column changed.
    if (column_.rows() == shown_rows_ && column_.spinner() == shown_spinner_ &&
        column_.refresh_shown() == shown_refresh_)
        return;
    sync();
}

}  // namespace hx::game
