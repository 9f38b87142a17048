// The homestead's four upgrades and the masteries their points buy.
#include <cmath>
#include <limits>
#include <string>

#include "core/config/clans.h"
#include "core/config/constants.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/settings.h"
#include "core/util.h"

namespace hx {

namespace {

// Upgrade progress of a triggered upgrade before the homestead tile takes it over.
constexpr double progress_triggered = 0.005;

int homestead_level(const Data& data) {
    double level = data.get_global(RULE_HOMESTEAD_UPGRADE).value_or(0);
    return std::isfinite(level) ? static_cast<int>(level) : 0;
}

}  // namespace

double HomesteadSystem::upgrade_get_threshold(int index) const {
    if (index < 0 || index >= static_cast<int>(Config::upgrades.size()))
        return std::numeric_limits<double>::infinity();
    bool last = index == static_cast<int>(Config::upgrades.size()) - 1;
    double extra = data.get_global(last ? RULE_THRESHOLD_WIN : RULE_THRESHOLD_UPGRADE).value_or(0);
    return Config::upgrades[static_cast<std::size_t>(index)].threshold + extra;
}

void HomesteadSystem::upgrade_trigger() {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr) return;
    int level = homestead_level(data);
    if (level >= Config::upgrade_victory || game->upgrade_progress != 0) return;
    if (!(game->currency_gain >= upgrade_get_threshold(level))) return;
    game->upgrade_progress = progress_triggered;
    hub_.homestead_upgrade_triggered.emit();
}

void HomesteadSystem::upgrade_complete() {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr) return;
    game->upgrade_progress = 1;
    int level = homestead_level(data) + 1;
    // A direct write: the level is no effect and causes none of an effect's reactions.
    set_rule(game->globals, RULE_HOMESTEAD_UPGRADE, level);
    if (level < Config::upgrade_victory) game->mastery_points += level;
    hub_.homestead_upgrade_completed.emit();
    bool upgrade_quest = game->quest == QUEST_UPGRADE;
    if (upgrade_quest) {
        game->quest_progress += 1;
        hub_.quest_progress_changed.emit();
    }
    hub_.sfx->play("upgrade_completed_" + std::to_string(level));
    if (settings.user.gameplay.pause_upgrade) hub_.clock().set_paused_hard(true);
    if (level < Config::upgrade_victory || upgrade_quest) hub_.open_overlay("home");
}

void HomesteadSystem::upgrade_homestead() {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr) return;
    if (homestead_level(data) >= Config::upgrade_victory) {
        // The completed upgrade stays taken in; only the upgrade quest ends the settlement here.
        if (game->quest == QUEST_UPGRADE) hub_.modes().complete_settlement();
    } else {
        game->upgrade_progress = 0;
        hub_.mastery_points_changed.emit();
    }
    hub_.homestead_upgrade_finalized.emit();
    // Production may already meet the next threshold: the next upgrade then starts a frame later.
    hub_.clock().scheduler().next_frame([this] { upgrade_trigger(); });
}

void HomesteadSystem::choose_mastery(int index) {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    const Mastery* mastery = Config::masteries.at(index);
    if (game == nullptr || mastery == nullptr) return;
    auto slot = static_cast<std::size_t>(index);
    if (game->masteries.size() <= slot)
        game->masteries.resize(static_cast<std::size_t>(Config::mastery_count), -1);
    int tier_index = game->masteries[slot] + 1;
    // Tiers are taken strictly in order, one point each; anything else is no choice at all.
    if (game->mastery_points <= 0 || tier_index < 0 || tier_index >= static_cast<int>(mastery->tiers.size()))
        return;
    const MasteryTier& tier = mastery->tiers[static_cast<std::size_t>(tier_index)];

    game->masteries[slot] = tier_index;
    game->mastery_points -= 1;
    hub_.mastery_points_changed.emit();
    hub_.effects().add_fx(tier.effects);

    // The mastery's artifact only shows what was taken: its effects are never applied again.
    Artifact* artifact = game->artifacts.find(mastery->name);
    if (artifact == nullptr) {
        Artifact fresh{.type = FX_TYPE_SETTLEMENT,
                       .name = mastery->name,
                       .icon = mastery->icon,
                       .effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals(GlobalChanges{})}})};
        artifact = &game->artifacts.set(mastery->name, std::move(fresh));
    }
    if (!artifact->effects) artifact->effects = EffectRecord{};
    if (artifact->effects->globals() == nullptr)
        artifact->effects->kinds.set(FX_UPDATE_GLOBAL, GlobalChanges{});
    if (const GlobalChanges* taken = tier.effects.globals())
        Util::additive_merge(*artifact->effects->globals(), *taken);
    hub_.artifact_gained.emit(mastery->name);
}

}  // namespace hx
