#pragma once
// The harvest tooltip of the top bar: the next harvest broken down by building (largest first), the
// quest with its progress, and the four homestead upgrades with their thresholds, reached ones filled.
#include <string>
#include <utility>
#include <vector>

#include "core/signal.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "game/artifacts/tooltip_panel.h"
#include "game/ui/translated.h"

namespace hx {
class Data;
class Logic;
}  // namespace hx

namespace hx::game {

class HarvestTooltip : public TooltipPanel {
  public:
    static constexpr const char* DOT = "assets/ui/dot.png";
    static constexpr const char* DOT_FILLED = "assets/ui/dot_filled.png";

    HarvestTooltip(const Data& data, Logic& logic);

    // The buildings that yield, with their summed gain, in the order shown.
    using Row = std::pair<std::string, int>;
    const std::vector<Row>& production() const { return rows_; }
    // The sum per building of the tiles' gains, only above 0, largest first.
    static std::vector<Row> production_rows(const Data& data);
    const std::string& quest_progress_text() const { return progress_->text(); }
    const std::string& quest_text() const { return quest_text_; }
    const std::string& threshold_text(int upgrade) const;
    float upgrade_opacity(int upgrade) const;
    bool upgrade_dot_filled(int upgrade) const;

  private:
    void refresh_production();
    void refresh_upgrades();
    void refresh_quest();

    struct UpgradeRow {
        engine::Control* row = nullptr;
        engine::Label* threshold = nullptr;
        engine::TextureRect* dot = nullptr;
        bool filled = false;
    };

    const Data& data_;
    Logic& logic_;
    std::vector<Row> rows_;
    engine::VBoxContainer* production_box_ = nullptr;
    TrLabel* quest_name_ = nullptr;
    TrRichLabel* quest_ = nullptr;
    engine::Label* progress_ = nullptr;
    std::string quest_text_;
    UpgradeRow upgrades_[4];
    std::vector<Connection> connections_;
};

}  // namespace hx::game
