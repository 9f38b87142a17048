#pragma once
// Buttons that explain themselves: the tooltip opens when the button gains the focus or the pointer
// and closes when it loses them (or on a pointer event elsewhere). The plain one shows a headline, a
// narrative and a rich text, each only when not empty; the building one the building details panel
// (never a yield); the region one the region details panel; the effects one the list of artifacts
// in force.
#include <string>

#include "game/artifacts/artifact_list.h"
#include "game/artifacts/tooltip_panel.h"
#include "game/ui/translated.h"
#include "game/ui/ui_button.h"

namespace hx::game {

class BuildingDetails;
class RegionDetails;

// The shared wiring: a tooltip panel owned by the button, placed beside it.
class TooltipButtonBase : public UiButton {
  public:
    explicit TooltipButtonBase(std::string text_key = {});
    TooltipPanel* tooltip() const { return tooltip_; }
    bool tooltip_shown() const { return tooltip_->tooltip_shown(); }
    void _show_tooltip();
    void _hide_tooltip();

  protected:
    void on_ready() override;
    void on_mouse_enter() override;
    void on_mouse_exit() override;
    void on_focus_enter() override;
    void on_focus_exit() override;

  private:
    TooltipPanel* tooltip_ = nullptr;
};

class UiButtonTooltip : public TooltipButtonBase {
  public:
    explicit UiButtonTooltip(std::string text_key = {});
    void set_tooltip_headline(std::string text);
    void set_tooltip_narrative(std::string text);
    void set_tooltip_text(std::string rich_text);
    bool headline_shown() const { return headline_->is_visible(); }
    bool narrative_shown() const { return narrative_->is_visible(); }
    bool text_shown() const { return text_->is_visible(); }
    // The tooltip's rows, for texts that are made again in every language (a builder).
    TrLabel* headline_label() const { return headline_; }
    TrRichLabel* text_label() const { return text_; }

  private:
    TrLabel* headline_ = nullptr;
    TrLabel* narrative_ = nullptr;
    TrRichLabel* text_ = nullptr;
};

class UiButtonTooltipBuilding : public TooltipButtonBase {
  public:
    UiButtonTooltipBuilding(const Data& data, const std::string& building, std::string text_key = {});
    BuildingDetails* details() const { return details_; }

  private:
    BuildingDetails* details_ = nullptr;
};

// Its tooltip holds the region details panel, which follows the index whenever it is set.
class UiButtonTooltipRegion : public TooltipButtonBase {
  public:
    explicit UiButtonTooltipRegion(int region = 0, std::string text_key = {});
    void set_region(int region);
    int region() const;
    RegionDetails* details() const { return details_; }

  private:
    RegionDetails* details_ = nullptr;
};

class UiButtonTooltipFx : public TooltipButtonBase {
  public:
    UiButtonTooltipFx(const Data& data, const Logic& logic, std::string text_key = {});
    ArtifactList* list() const { return list_; }

  private:
    ArtifactList* list_ = nullptr;
};

}  // namespace hx::game
