#pragma once
// Texts on screen are translation keys, looked up when shown. These labels keep their key and look
// it up again whenever the language is switched, so every text on screen changes at once.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/signal.h"
#include "core/text/translation.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rich_text_label.h"

namespace hx::game {

// Emitted after the translation layer has switched to another language.
Signal<>& language_switched();

class TrLabel : public engine::Label {
  public:
    explicit TrLabel(std::string key = {}, TextArgs args = {});
    // A translation key (or an already translated text, which translates to itself).
    void set_key(std::string key, TextArgs args = {});
    // A text of counts: the form `count` takes in the language shown (args still name the count).
    void set_counted(std::string key, std::int64_t count, TextArgs args = {});
    // A text made of several translations ("Year 3", "Clan – Nickname"), made again on every switch.
    void set_builder(std::function<std::string()> make);
    // The key; "" for a built text.
    const std::string& key() const { return key_; }
    void refresh();

  private:
    std::string key_;
    TextArgs args_;
    std::optional<std::int64_t> count_;
    std::function<std::string()> make_;
    Connection switched_;
};

// The same for rich text: `make` builds the tagged text from translations each time it is shown.
class TrRichLabel : public engine::RichTextLabel {
  public:
    TrRichLabel();
    void set_key(std::string key, TextArgs args = {});
    void set_builder(std::function<std::string()> make);
    void refresh();

  private:
    std::function<std::string()> make_;
    Connection switched_;
};

}  // namespace hx::game
