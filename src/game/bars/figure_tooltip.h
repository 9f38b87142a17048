#pragma once
// The tooltips of the top bar's plain figures: the heart on hand, the year dial, the upgrade bar and
// the quest. Each is a title, an optional rich-text line and rows of a name and a figure, all worked
// out from the records by a function of its own, and read again whenever it is shown.
#include <functional>
#include <string>
#include <vector>

#include "core/text/translation.h"
#include "engine/widgets/containers.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rich_text_label.h"
#include "game/artifacts/tooltip_panel.h"

namespace hx {
class Data;
struct Quest;
}  // namespace hx

namespace hx::game {

struct FigureText {
    struct Row {
        std::string key;    // the row's name, a translation key
        std::string value;  // the figure, as shown
        bool operator==(const Row&) const = default;
    };
    std::string title;  // already translated
    std::string line;   // rich text, already translated; empty for none
    std::vector<Row> rows;
};

namespace figure_texts {
FigureText heart(const Data& data);
FigureText year(const Data& data);
FigureText upgrade(const Data& data);
std::string quest_objective(const Quest& quest);
FigureText quest(const Data& data);
}  // namespace figure_texts

class FigureTooltip : public TooltipPanel {
  public:
    explicit FigureTooltip(std::function<FigureText()> make);
    const FigureText& shown_text() const { return text_; }
    void show_tooltip() override;
    void process(double delta) override;

  private:
    void refresh();

    std::function<FigureText()> make_;
    FigureText text_;
    engine::Label* title_ = nullptr;
    engine::RichTextLabel* line_ = nullptr;
    static constexpr std::size_t MAX_ROWS = 3;
    struct Row {
        engine::HBoxContainer* row = nullptr;
        engine::Label* name = nullptr;
        engine::Label* value = nullptr;
    };
    Row row_labels_[MAX_ROWS];
};

}  // namespace hx::game
