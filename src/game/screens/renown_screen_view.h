#pragma once
// The renown screen: two pages, the clans sold for renown and the favours with their ranks, each a
// group of unlock buttons beside the selected item's details (picture, name, story or effects, price,
// rank dots) and its actions (unlock; less and more). The renown total stands above; back, previous
// and next page below. The core renown model decides; this draws it and forwards input.
#include <memory>
#include <vector>

#include "core/screens/renown_screen.h"
#include "engine/widgets/button.h"
#include "game/screens/saga_flow_page.h"
#include "game/screens/unlock_button.h"

namespace hx::game {

class RenownScreenView : public SagaFlowPage {
  public:
    static constexpr int CLAN_COLUMNS = 3;
    static constexpr int FAVOUR_COLUMNS = 4;

    explicit RenownScreenView(ScreenRouter& router);

    RenownScreen& model() { return *model_; }
    TrLabel* renown_total() const { return total_; }
    TrLabel* item_name() const { return name_; }
    TrLabel* price() const { return price_; }
    TrRichLabel* effects() const { return effects_; }
    // The clan's two effect lines, shown on the clans page only.
    TrRichLabel* starting_bonus() const { return bonus_; }
    TrRichLabel* ability() const { return ability_; }
    UiButton* unlock_button() const { return unlock_; }
    UiButton* more_button() const { return more_; }
    UiButton* less_button() const { return less_; }
    UiButton* previous_page_button() const { return previous_page_; }
    UiButton* next_page_button() const { return next_page_; }
    // The buttons of the clans page (in the order of the model's clan items) and of the favours page.
    const std::vector<UnlockButton*>& clan_buttons() const { return clan_buttons_; }
    const std::vector<UnlockButton*>& favour_buttons() const { return favour_buttons_; }
    // Dots under the favour's details: how many are shown and how many of them filled.
    int detail_dots_shown() const;
    int detail_dots_filled() const;

    engine::Control* default_focus() const override { return back_button(); }

  protected:
    engine::Control* first_focus() const override { return back_button(); }
    void on_back() override;
    void on_main() override {}
    void on_cycle(int step) override;

  private:
    void show_page(RenownPage page);
    void select_clan(int clan);
    void select_favour(int perk);
    void refresh();
    void link_focus(bool clans);
    void refresh_clan();
    void refresh_favour();

    std::unique_ptr<RenownScreen> model_;
    TrLabel* total_ = nullptr;
    engine::Control* clan_grid_ = nullptr;
    engine::Control* favour_grid_ = nullptr;
    std::vector<UnlockButton*> clan_buttons_;
    std::vector<UnlockButton*> favour_buttons_;
    std::shared_ptr<engine::ButtonGroup> clan_group_;
    std::shared_ptr<engine::ButtonGroup> favour_group_;
    engine::TextureRect* picture_ = nullptr;
    TrLabel* name_ = nullptr;
    TrLabel* desc_ = nullptr;
    TrRichLabel* bonus_ = nullptr;
    TrRichLabel* ability_ = nullptr;
    TrRichLabel* effects_ = nullptr;
    TrLabel* price_ = nullptr;
    engine::Control* dots_ = nullptr;
    std::vector<engine::Control*> dot_places_;
    UiButton* unlock_ = nullptr;
    UiButton* less_ = nullptr;
    UiButton* more_ = nullptr;
    UiButton* previous_page_ = nullptr;
    UiButton* next_page_ = nullptr;
};

}  // namespace hx::game
