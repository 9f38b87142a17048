/*
 * Pairs each open confirmation with the operation its yes runs. request stages the operation and
 * opens the overlay; on_overlay_opened, called during that opening, moves it onto pending_. A
 * confirmation opened elsewhere gets an operation that looks up the bound one. confirm and back
 * both take the last entry and close the top overlay, so pending_ must stay in step with the open
 * confirmations.
 */
#include "core/screens/confirm.h"

#include <utility>

#include "core/backend/backend.h"
#include "core/logic/logic.h"
#include "core/run/run_tap.h"
#include "core/screens/router.h"

namespace hx {

namespace {
std::string binding_key(const std::string& caller, const std::string& method) {
    // The newline keeps pairs apart: "ab" with "c" and "a" with "bc" would otherwise share a key.
    return caller + "\n" + method;
}
}  // namespace

ConfirmTexts confirm_texts(const nlohmann::ordered_json& params) {
    // Type and size are tested first because operator[] on a const array does not check its index.
    const bool retry = params.is_array() && params.size() >= 3 && params[1] == SCORE_RETRY_CALLER &&
                       params[2] == SCORE_RETRY_METHOD;
    if (retry) return {"T_UI_SCORE_RETRY_HEADING", "T_UI_SCORE_RETRY_DESC"};
    return {"T_UI_CONFIRM_HEADING", "T_UI_CONFIRM_DESC"};
}

ConfirmModel::ConfirmModel(Logic& logic, Router& router) : logic_(logic), router_(router) {
    // The handler has to run inside open_overlay, because request drops the staged operation as
    // soon as that call returns.
    opened_ = logic_.overlay_opened.connect_immediate(
        [this](const std::string& key, const Json& params) { on_overlay_opened(key, params); });
    // A change of screen discards every overlay; the questions they asked go with them.
    screen_ = logic_.screen_changed.connect_immediate([this](const std::string&, int) { pending_.clear(); });
}

ConfirmModel::Json ConfirmModel::labels_of(const std::vector<KeyedText>& texts) {
    Json list = Json::array();
    for (const KeyedText& text : texts) list.push_back(to_json(text));
    return list;
}

void ConfirmModel::request(Json label, const std::string& caller, const std::string& method,
                           std::function<void()> on_confirm) {
    staged_ = std::move(on_confirm);
    staging_ = true;
    logic_.open_overlay("confirm", Json::array({std::move(label), caller, method}));
    // Cleared even if no confirmation took the operation, so it cannot attach itself to a later
    // one.
    staging_ = false;
    staged_ = nullptr;
}

void ConfirmModel::bind(const std::string& caller, const std::string& method,
                        std::function<void()> operation) {
    bound_.set(binding_key(caller, method), std::move(operation));
}

void ConfirmModel::unbind(const std::string& caller, const std::string& method) {
    bound_.erase(binding_key(caller, method));
}

void ConfirmModel::on_overlay_opened(const std::string& key, const Json& params) {
    if (key != "confirm") return;
    if (staging_) {
        pending_.push_back(std::move(staged_));
        // Cleared at the first opening, so another confirmation opened during the same call does
        // not take the operation already moved out.
        staging_ = false;
        return;
    }
    std::function<void()> operation;
    if (params.is_array() && params.size() >= 3 && params[1].is_string() && params[2].is_string()) {
        std::string caller = params[1].get<std::string>();
        std::string method = params[2].get<std::string>();
        // Looked up when confirmed, so a binding made after the request still counts.
        operation = [this, caller, method] {
            if (const auto* fn = bound_.find(binding_key(caller, method)); fn != nullptr && *fn) (*fn)();
        };
    }
    // Pushed even when empty: each confirmation needs its own entry, or the next pop would remove
    // the operation of the one below.
    pending_.push_back(std::move(operation));
}

bool ConfirmModel::is_open() const {
    const Router::Overlay* top = router_.top();
    return top != nullptr && top->key == "confirm";
}

bool ConfirmModel::confirm() {
    if (!is_open()) return false;
    const nlohmann::ordered_json op{{"op", "confirm_yes"}};
    run_tap::Request request(&op);
    std::function<void()> operation;
    if (!pending_.empty()) {
        // Taken off the list before it runs, since the operation may itself open a confirmation or
        // change the screen, and both alter pending_.
        operation = std::move(pending_.back());
        pending_.pop_back();
    }
    router_.close_top();
    if (operation) operation();
    return true;
}

bool ConfirmModel::back() {
    if (!is_open()) return false;
    const nlohmann::ordered_json op{{"op", "confirm_back"}};
    run_tap::Request request(&op);
    if (!pending_.empty()) pending_.pop_back();
    router_.close_top();
    return true;
}

}  // namespace hx
