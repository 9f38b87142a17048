/*
 * Labels that rewrite themselves when the language changes. Each connects its refresh to one
 * shared signal on construction and keeps the source of its text, a key or a builder, so that
 * refresh can make the text again.
 */
#include "game/ui/translated.h"

#include <utility>

namespace hx::game {

Signal<>& language_switched() {
    static Signal<> signal;
    return signal;
}

TrLabel::TrLabel(std::string key, TextArgs args) {
    switched_ = language_switched().connect([this] { refresh(); });
    set_key(std::move(key), std::move(args));
}

void TrLabel::set_key(std::string key, TextArgs args) {
    key_ = std::move(key);
    args_ = std::move(args);
    count_.reset();
    // A builder left in place would win over the new key in refresh.
    make_ = nullptr;
    refresh();
}

void TrLabel::set_counted(std::string key, std::int64_t count, TextArgs args) {
    key_ = std::move(key);
    args_ = std::move(args);
    count_ = count;
    make_ = nullptr;
    refresh();
}

void TrLabel::set_builder(std::function<std::string()> make) {
    key_.clear();
    args_.clear();
    count_.reset();
    make_ = std::move(make);
    refresh();
}

void TrLabel::refresh() {
    // The builder comes first, then an empty key gives empty text; a count of 0 is still a count
    // and goes to tr_n.
    if (make_)
        set_text(make_());
    else
        set_text(key_.empty() ? std::string() : count_ ? tr_n(key_, *count_, args_) : tr(key_, args_));
}

TrRichLabel::TrRichLabel() {
    switched_ = language_switched().connect([this] { refresh(); });
}

void TrRichLabel::set_key(std::string key, TextArgs args) {
    set_builder([key = std::move(key), args = std::move(args)] { return tr(key, args); });
}

void TrRichLabel::set_builder(std::function<std::string()> make) {
    make_ = std::move(make);
    refresh();
}

void TrRichLabel::refresh() {
    set_text(make_ ? make_() : std::string());
}

}  // namespace hx::game
