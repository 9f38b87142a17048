/*
 * Builds a two-column panel whose controls start from the stored settings and write each change
 * back through their own handlers. Stored values are put in without raising signals, so showing a
 * setting is not taken for changing it. Two kept connections refresh the panel while it is open: a
 * language switch rewrites the texts that hold no translation key, and a settings change sets the
 * toggles again. The name takes another path: edits are filtered and only marked, and closed()
 * compares the result with the profile before saving.
 */
#include "game/overlays/settings_overlay.h"

#include <cmath>

#include "core/config/constants.h"
#include "core/model/records.h"
#include "core/session.h"
#include "core/text/numbers.h"
#include "core/text/translation.h"
#include "engine/text/text_system.h"
#include "engine/widgets/containers.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"
#include "game/ui/translated.h"

namespace hx::game {

using engine::HBoxContainer;
using engine::VBoxContainer;

namespace {
// Finds a switch by its field name, by letting the record's fields() visit its members. The cast
// is there because fields() hands out changeable references; the visitor only reads them. A key
// that matches no bool field gives false.
bool flag_of(const GameplaySettings& g, const std::string& key) {
    bool value = false;
    auto& mutable_g = const_cast<GameplaySettings&>(g);
    mutable_g.fields([&](const char* name, auto& field) {
        // Fields of other types are dropped at compile time, so the assignment below is built for
        // bools alone.
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, bool>)
            if (key == name) value = field;
    });
    return value;
}

// Any key but the first two reads the sound level, so a further volume would need its own line
// here.
double level_of(const AudioSettings& a, const std::string& key) {
    if (key == "volume_master") return a.volume_master;
    if (key == "volume_music") return a.volume_music;
    return a.volume_sound;
}

UiButton* toggle_button(engine::Control* parent, const char* label, bool on) {
    auto* b = parent->make_child<UiButton>(label);
    b->set_toggle_mode(true);
    b->set_toggled_no_signal(on);
    b->set_custom_minimum_size({480, 54});
    b->label()->set_font_size(24);
    return b;
}
}  // namespace

// Works byte by byte and keeps the order. The bytes of an accented letter in UTF-8 lie outside
// these ranges, so "Zoë 7" becomes "Zo7".
std::string SettingsOverlay::filter_name(const std::string& text) {
    std::string out;
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    return out;
}

std::string SettingsOverlay::percent(double level) {
    // The small addition makes up for binary fractions: 0.29 * 100 comes out just under 29, and
    // rounding down alone would show 28.
    return percent_text(static_cast<long long>(std::floor(level * 100 + 1e-9)));
}

SettingsOverlay::SettingsOverlay(ScreenRouter& router)
    : PanelOverlay(router, "settings", nullptr, "T_UI_SETTINGS", {1500, 960}) {
    turn_sound = "page_turn";
    auto* columns = body()->make_child<HBoxContainer>();
    columns->set_separation(48);
    columns->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);
    auto* left = columns->make_child<VBoxContainer>();
    left->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_FILL);
    left->set_separation(12);
    auto* right = columns->make_child<VBoxContainer>();
    right->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_FILL);
    right->set_separation(8);

    add_text(left, "T_UI_LANGUAGE", 32)->set_bold(true);
    build_language_list(left);
    // The store build takes the player's name from the store.
    if (!session_.platform().is_store_build()) {
        add_text(left, "T_UI_NAME", 32)->set_bold(true);
        name_ = left->make_child<engine::TextField>();
        name_->set_name("name");
        name_->set_custom_minimum_size({520, 60});
        name_->set_max_length(24);
        // Written on the tooltips' light cloth, ringed like every other control when it has the keys.
        name_->set_colors(palette::brown, palette::name_hint, palette::cloth_light);
        name_->set_padding(frames::TOOLTIP.left + 4);
        name_->set_background_painter([](engine::DrawList& list, const engine::Rect& r, bool focused) {
            if (!frames::draw(list, frames::TOOLTIP, r)) list.rect(r, palette::cloth_light);
            if (focused) frames::draw_focus_ring(list, r.grow(6));
        });
        // The stored default is kept as it is (the boards receive it), but shown in the player's
        // language as the empty field's hint.
        if (!is_default_name(session_.data.profile.name)) name_->set_text(session_.data.profile.name);
        name_->set_placeholder(tr("T_UI_NAME_DEFAULT"));
        // Connected after the stored name has been put in, so filling the field does not count as
        // an edit and name_changed_ stays false.
        name_->text_changed.connect([this](const std::string& t) { on_name_edited(t); }).release();
    }
    build_volumes(right);
    build_toggles(left, right);
    // This signal does not belong to one of the overlay's own controls, so its connection is kept
    // in a member, where theirs are released.
    language_switched_ = language_switched().connect([this] { retranslate(); });
}

// The figures come from the settings, which the sliders have already saved to. A store build has
// no name field, hence the null check.
void SettingsOverlay::retranslate() {
    if (name_ != nullptr) name_->set_placeholder(tr("T_UI_NAME_DEFAULT"));
    const AudioSettings& audio = session_.settings.user.audio;
    for (auto& v : volumes_)
        if (v.value != nullptr) v.value->set_text(percent(level_of(audio, v.key)));
}

// An entry's position in Config::locales is the number that is stored: with locale 2 the third
// button starts switched on, and pressing the fifth saves 4. Reordering that table would therefore
// change what an already saved number means.
engine::Control* SettingsOverlay::build_language_list(engine::Control* parent) {
    auto* grid = parent->make_child<engine::GridContainer>();
    grid->set_columns(3);
    grid->set_separation(10, 10);
    language_group_ = std::make_shared<engine::ButtonGroup>();
    const bool store = session_.platform().is_store_build();
    const int stored = session_.settings.user.general.locale;
    for (std::size_t i = 0; i < Config::locales.size(); ++i) {
        const auto& entry = Config::locales[i];
        auto* b = grid->make_child<UiButtonToggle>();
        if (i == 0) {
            b->set_text_key(store ? "T_UI_LANG_STEAM" : "T_UI_LANG_SYSTEM");
        } else {
            // Each language is named in its own words and script.
            b->set_text_key(std::string(entry.name));
            b->label()->set_language(std::string(entry.key));
        }
        b->set_available(true);
        // An entry without a key is named "lang_system", in a store build as well; the others take
        // their key as the ending.
        b->set_name("lang_" + (entry.key.empty() ? std::string("system") : std::string(entry.key)));
        b->key = std::string(entry.key);
        b->set_custom_minimum_size({220, 60});
        b->label()->set_font_size(24);
        b->set_toggled_no_signal(static_cast<int>(i) == stored);
        b->set_button_group(language_group_);
        const int index = static_cast<int>(i);
        b->pressed
            .connect([this, index] {
                // Pressing the language already in use saves nothing.
                if (session_.settings.user.general.locale != index)
                    session_.settings.save("general", "locale", index);
            })
            .release();
        languages_.push_back(b);
    }
    return grid;
}

// Fills in the slider and value pointers of volumes_, which are null until then; retranslate()
// uses the labels later.
void SettingsOverlay::build_volumes(engine::Control* parent) {
    const AudioSettings& audio = session_.settings.user.audio;
    for (auto& v : volumes_) {
        add_text(parent, v.label, 28);
        auto* row = parent->make_child<HBoxContainer>();
        row->set_separation(20);
        v.slider = row->make_child<engine::Slider>();
        v.slider->set_name(v.key);
        v.slider->set_range(0, 1);
        v.slider->set_step(0.01);
        v.slider->set_custom_minimum_size({400, 40});
        // A dark groove with the amber level in it and the hexagonal peg of the control family.
        v.slider->set_colors(palette::groove, palette::primary, palette::primary);
        v.slider->set_track_painter(frames::slider_groove(palette::primary));
        v.slider->set_grabber_texture(engine::text::text_system().image(frames::SLIDER_PEG));
        v.slider->set_focus_color(palette::brown);
        v.slider->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_SHRINK_CENTER);
        const double level = level_of(audio, v.key);
        // The handler is connected further down, after the stored level is in place, so opening
        // the panel saves nothing.
        v.slider->set_value_no_signal(level);
        v.value = row->make_child<engine::Label>(percent(level));
        v.value->set_font_size(28);
        v.value->set_color(palette::brown);
        v.value->set_custom_minimum_size({100, 36});
        // The handler runs long after this loop, so it takes its own copies of the key and the
        // label pointer rather than a reference to the loop variable.
        const std::string key = v.key;
        engine::Label* value = v.value;
        v.slider->value_changed
            .connect([this, key, value](double level) {
                session_.settings.save("audio", key, level);
                // Written from the level the signal brings, with the same percent() as
                // retranslate(), so both show one level alike.
                value->set_text(percent(level));
                // The effects slider lets the player hear the new level.
                if (key == "volume_sound") logic_.sfx->play("click");
            })
            .release();
    }
}

// Full screen goes at the foot of the left column, the pauses under the volumes on the right. Each
// toggle is made with its stored state before its saving handler is connected.
void SettingsOverlay::build_toggles(engine::Control* window_column, engine::Control* parent) {
    fullscreen_ = toggle_button(window_column, "T_UI_FULLSCREEN", session_.settings.user.video.fullscreen);
    fullscreen_->set_name("fullscreen");
    fullscreen_->toggled.connect([this](bool on) { session_.settings.save("video", "fullscreen", on); })
        .release();
    // The toggles show the record, whoever changed it (the full-screen key, for one).
    settings_changed_ = session_.settings.settings_changed.connect([this] { sync_toggles(); });
    add_text(parent, "T_UI_AUTOMATIC_PAUSES", 28)->set_bold(true);
    const GameplaySettings& gameplay = session_.settings.user.gameplay;
    for (auto& p : pauses_) {
        p.button = toggle_button(parent, p.label, flag_of(gameplay, p.key));
        p.button->set_name(p.key);
        const std::string key = p.key;
        p.button->toggled.connect([this, key](bool on) { session_.settings.save("gameplay", key, on); })
            .release();
    }
}

// May be called as soon as settings_changed_ is connected, which is before the pause buttons are
// made, hence the check on each of them; fullscreen_ exists by then. The setters must stay the
// silent ones: the toggled handlers save, and would write back the value just read.
void SettingsOverlay::sync_toggles() {
    fullscreen_->set_toggled_no_signal(session_.settings.user.video.fullscreen);
    for (auto& p : pauses_)
        if (p.button) p.button->set_toggled_no_signal(flag_of(session_.settings.user.gameplay, p.key));
}

void SettingsOverlay::on_name_edited(const std::string& text) {
    // Putting the cleaned text back can raise text_changed again; the flag makes that inner call
    // return at once. Typing "Ann!" thus leaves "Ann" and counts as one edit.
    if (filtering_) return;
    std::string clean = filter_name(text);
    if (clean != text) {
        filtering_ = true;
        name_->set_text(clean);
        filtering_ = false;
    }
    // After filtering the text is plain ASCII, so its size in bytes is also the caret position
    // behind the last letter.
    name_->set_caret(name_->text().size());
    // Stays set even if the player types the old name again; closed() makes the comparison that
    // decides about saving.
    name_changed_ = true;
}

// The settings action closes the panel as well as cancel does. Each event that arrives is
// accepted, whether it closes the panel or not, so none goes on to what lies behind.
void SettingsOverlay::unhandled_input(engine::InputEvent& event) {
    if ((event.is_action_pressed("ui_cancel") || event.is_action_pressed("ui_settings")) && !closing())
        close();
    event.accept();
}

// Compares with a freshly made record, so the default name is defined in one place only.
bool SettingsOverlay::is_default_name(const std::string& name) {
    return name.empty() || name == ProfileRecord{}.name;
}

void SettingsOverlay::closed() {
    if (!name_changed_ || name_ == nullptr) return;
    // An emptied field gives the default back rather than a nameless profile.
    const std::string name = name_->text().empty() ? ProfileRecord{}.name : name_->text();
    // Covers edits that end where they began: with the default stored, typing a letter and
    // deleting it gives the default again, and nothing is written.
    if (name == session_.data.profile.name) return;
    session_.data.profile.name = name;
    session_.data.save_profile();
}

}  // namespace hx::game
