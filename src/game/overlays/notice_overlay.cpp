#include "game/overlays/notice_overlay.h"

#include "core/backend/backend.h"
#include "game/router.h"

namespace hx::game {

namespace {
std::string param_text(const nlohmann::ordered_json& params, std::size_t i) {
    if (!params.is_array() || params.size() <= i || !params[i].is_string()) return {};
    return params[i].get<std::string>();
}

// Most notices are about save files; a score the leaderboard refused is the leaderboard's.
std::string heading_for(const nlohmann::ordered_json& params) {
    const std::string key = param_text(params, 0);
    return key == SCORE_REFUSED_NOTICE || key == SCORE_UNCHECKED_NOTICE ? "T_UI_SCORE_REFUSED_HEADING"
                                                                        : "T_UI_NOTICE_HEADING";
}
}  // namespace

NoticeOverlay::NoticeOverlay(ScreenRouter& router, Json params)
    : PanelOverlay(router, "notice", params, heading_for(params), {1000, 460}) {
    const Json& p = this->params();
    std::string key = param_text(p, 0);
    if (!key.starts_with("T_UI_")) key = "T_UI_SAVE_FAILED";  // the only texts this shows are ours
    text_ = add_text(body(), key, 30, TextArgs{{"file", param_text(p, 1)}, {"target", param_text(p, 2)}});
    text_->set_align(engine::text::Align::CENTER);
    // Nothing to go back from: the player reads it and goes on.
    back_button()->set_text_key("T_UI_CONTINUE");
}

}  // namespace hx::game
