#pragma once
// The clan screen: the five-icon carousel around the selected clan (done marks, half opacity for the
// unavailable), the clan's name, shield, story and its two effect lines, the lock line that says why a
// clan is closed, start, back, the in-game menu and (in a saga) the monthly board. The core clan
// model decides; this draws it and forwards input.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/screens/clan_screen.h"
#include "game/screens/saga_flow_page.h"

namespace hx::game {

// A clan effect line: its label in italics, the language's separator, then the effect.
std::string labelled(std::string_view label_key, const std::string& effect);
// Shows the clan's starting bonus and ability on these two labels, built again on a language switch so
// the effect words follow it; the ability's label hides for a clan without one.
void show_clan_effects(TrRichLabel& bonus, TrRichLabel& ability, int clan);

class ClanScreenView : public SagaFlowPage {
  public:
    static constexpr const char* DONE_MARK = "assets/icons/icon_check.png";

    explicit ClanScreenView(ScreenRouter& router);

    ClanScreen& model() { return *model_; }
    TrLabel* clan_name() const { return name_; }
    TrLabel* lock_line() const { return lock_; }
    engine::Control* display() const { return display_; }
    UiButton* previous_button() const { return previous_; }
    UiButton* next_button() const { return next_; }
    UiButton* menu_button() const { return menu_; }
    UiButton* leaderboard_button() const { return leaderboard_; }
    // The carousel's five places, left to right, as last drawn.
    const std::array<ClanCarouselItem, 5>& carousel() const { return items_; }
    engine::Control* carousel_place(int i) const { return places_[static_cast<std::size_t>(i)]; }

    void select(int clan);

  protected:
    // A closed clan first: the arrows of the carousel, to look for an open one.
    engine::Control* first_focus() const override;
    void on_back() override;
    void on_main() override;
    void on_cycle(int step) override;

  private:
    void refresh();

    std::unique_ptr<ClanScreen> model_;
    std::array<ClanCarouselItem, 5> items_{};
    std::array<engine::Control*, 5> places_{};
    engine::Control* display_ = nullptr;
    TrLabel* name_ = nullptr;
    engine::TextureRect* shield_ = nullptr;
    TrLabel* desc_ = nullptr;
    TrRichLabel* bonus_ = nullptr;
    TrRichLabel* ability_ = nullptr;
    TrLabel* lock_ = nullptr;
    UiButton* previous_ = nullptr;
    UiButton* next_ = nullptr;
    UiButton* menu_ = nullptr;
    UiButton* leaderboard_ = nullptr;
};

}  // namespace hx::game
