// The settings overlay: every change kept in config.cfg at once, the language switched on every
// text on screen at once, the name field's rule.
#include "game/overlays/settings_overlay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/config/constants.h"
#include "engine/draw_list.h"
#include "game/ui/frames.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

// Drives the settings overlay through its own controls and checks where each change must land: in
// the session's settings, in the text of config.cfg and in the labels on screen. The fixture
// dismisses the title, presses the menu's settings button and runs half a second, so a test body
// begins with the overlay open. The stored pointer belongs to that one opening; after a close, a
// test has to open the overlay again and fetch the new one. The player's name is the exception to
// the rule that changes count at once: it is expected in the profile only after the close.
class SettingsOverlayTest : public GameUiFixture {
  protected:
    void SetUp() override {
        GameUiFixture::SetUp();
        dismiss_title();
        menu()->button("settings")->press();
        run(0.5);
        overlay = top<SettingsOverlay>();
        // A fatal failure here makes GoogleTest skip the test body, so the tests use the pointer
        // without checking it again.
        ASSERT_NE(overlay, nullptr);
    }
    // Reads the file afresh on every call, so a test sees what has reached the disk and not what
    // the session holds. A file that cannot be opened gives an empty string, in which no key is
    // found.
    std::string config_file() const {
        std::ifstream in(dir.file("config.cfg"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    SettingsOverlay* overlay = nullptr;
};

TEST_F(SettingsOverlayTest, it_opens_with_the_stored_values) {
    // One button stands for each entry of the locales, in the same order. The other tests rely on
    // these places: 0 follows the system, 1 gives the English texts and 2 the German ones.
    EXPECT_EQ(overlay->languages().size(), Config::locales.size());
    EXPECT_EQ(overlay->languages()[0]->label()->key(), "T_UI_LANG_SYSTEM");
    EXPECT_TRUE(overlay->languages()[0]->is_toggled());
    EXPECT_EQ(overlay->languages()[2]->label()->text(), "Deutsch");
    EXPECT_DOUBLE_EQ(overlay->volumes()[0].slider->value(), 0.5);
    EXPECT_EQ(overlay->volumes()[1].value->text(), "75%");
    EXPECT_EQ(overlay->volumes()[2].value->text(), "100%");
    EXPECT_EQ(overlay->fullscreen()->is_toggled(), session->settings.user.video.fullscreen);
    for (auto& p : overlay->pauses()) EXPECT_FALSE(p.button->is_toggled()) << p.key;
    EXPECT_EQ(focused(), overlay->back_button());
    EXPECT_EQ(sfx.played.back(), "page_turn");
}

TEST_F(SettingsOverlayTest, moving_a_volume_slider_writes_config_cfg_at_once) {
    auto& music = overlay->volumes()[1];
    // Opening the overlay may have clicked already, so the count before the change is compared
    // with the count after it.
    const std::size_t clicks = std::count(sfx.played.begin(), sfx.played.end(), "click");
    music.slider->set_value(0.33);
    EXPECT_DOUBLE_EQ(session->settings.user.audio.volume_music, 0.33);
    EXPECT_NE(config_file().find("volume_music=0.33"), std::string::npos) << config_file();
    EXPECT_EQ(music.value->text(), "33%");
    EXPECT_EQ(std::count(sfx.played.begin(), sfx.played.end(), "click"), clicks)
        << "the music slider is silent";
    // Volume 2 is the effects level and volume 1 the music, as the keys they write to the file
    // show.
    overlay->volumes()[2].slider->set_value(0.5);
    EXPECT_EQ(sfx.played.back(), "click") << "the effects slider lets the new level be heard";
    EXPECT_NE(config_file().find("volume_sound=0.5"), std::string::npos);
}

TEST_F(SettingsOverlayTest, toggles_keep_the_pauses_and_the_window_mode) {
    // The pauses all start switched off, as the first test checks, so a single press must write
    // true. The key held with each button is also its name in the file.
    for (auto& p : overlay->pauses()) {
        p.button->press();
        EXPECT_NE(config_file().find(std::string(p.key) + "=true"), std::string::npos) << p.key;
    }
    EXPECT_TRUE(session->settings.user.gameplay.pause_upgrade);
    // The window mode is read first instead of assumed, so the test holds whichever mode the
    // settings start with.
    const bool before = session->settings.user.video.fullscreen;
    overlay->fullscreen()->press();
    EXPECT_EQ(session->settings.user.video.fullscreen, !before);
}

TEST_F(SettingsOverlayTest, choosing_a_language_changes_every_text_on_screen_at_once) {
    // The button belongs to the menu beneath the overlay. The pointer is taken before the switch
    // and read after it, so this same label has to change its text, not a rebuilt one.
    UiButton* play = menu()->play_button();
    ASSERT_EQ(play->label()->text(), "New saga");
    ASSERT_EQ(overlay->heading()->text(), "Settings");
    overlay->languages()[2]->press();  // Deutsch
    EXPECT_EQ(session->settings.user.general.locale, 2);
    EXPECT_NE(config_file().find("locale=2"), std::string::npos);
    // No frame in between: the labels under the overlay and on it have changed already.
    EXPECT_EQ(play->label()->text(), "Neue Saga");
    // The lookup on the right already runs in German here, so a label that kept its English text
    // would differ from it.
    EXPECT_EQ(menu()->description()->text(), tr("T_SAGA_DESC"));
    EXPECT_EQ(overlay->heading()->text(), "Einstellungen");
    EXPECT_EQ(overlay->back_button()->label()->text(), "Zurück");
    EXPECT_TRUE(overlay->languages()[2]->is_toggled());
    EXPECT_FALSE(overlay->languages()[0]->is_toggled());
    // Entry 1 is pressed and not entry 0, because the system's language could be any.
    overlay->languages()[1]->press();
    EXPECT_EQ(play->label()->text(), "New saga");
}

TEST_F(SettingsOverlayTest, the_name_keeps_only_letters_and_digits_and_reaches_the_profile_on_close) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"Astrid", "Astrid"}, {"Astrid ", "Astrid"}, {"As-trid!9", "Astrid9"}, {"Ástríð", "str"}, {"", ""}};
    // Letters means the plain ASCII ones: of the accented name only s, t and r remain. In the
    // fourth name the hyphen and the exclamation mark go while the digit 9 stays.
    for (const auto& c : cases) EXPECT_EQ(SettingsOverlay::filter_name(c.typed), c.kept) << c.typed;

    engine::TextField* name = overlay->name_field();
    ASSERT_NE(name, nullptr);
    name->set_text("");
    name->grab_focus();
    // The pieces arrive as separate text events, so the rule has to hold for each insertion and
    // not only for a whole name.
    for (const char* piece : {"Ei", " ", "rik", "!"}) send(engine::InputEvent::text_input(piece));
    EXPECT_EQ(name->text(), "Eirik");
    // The caret must follow the filtered text: seven characters were typed, five were kept, so it
    // stands at 5.
    EXPECT_EQ(name->caret(), name->text().size());
    EXPECT_NE(data().profile.name, "Eirik") << "kept only when the overlay has closed";
    overlay->close();
    run(0.5);
    EXPECT_EQ(data().profile.name, "Eirik");
    EXPECT_EQ(logic().modal_layers(), 0);
}

// Whether `drawn` holds every command of `part` (same kind, place, colour and picture).
bool holds(const engine::DrawList& drawn, const engine::DrawList& part) {
    // Places are compared exactly, so the wanted part has to be drawn on the very same rectangle
    // as in the tested list.
    auto same = [](const engine::DrawCommand& a, const engine::DrawCommand& b) {
        return a.kind == b.kind && a.texture == b.texture && a.dst.x == b.dst.x && a.dst.y == b.dst.y &&
               a.dst.w == b.dst.w && a.dst.h == b.dst.h && a.color == b.color;
    };
    // The order of the commands does not matter, and one drawn command may answer for several
    // equal wanted ones.
    for (const auto& want : part.commands())
        if (std::none_of(drawn.commands().begin(), drawn.commands().end(),
                         [&](const engine::DrawCommand& c) { return same(c, want); }))
            return false;
    // An empty part counts as not held; otherwise a ring that drew nothing would be found in every
    // list.
    return !part.commands().empty();
}

// The name field shows its focus as every control does, with the painted ring around it, and nothing
// of it without the focus.
TEST_F(SettingsOverlayTest, the_focused_name_field_wears_the_focus_ring_of_every_control) {
    engine::TextField* name = overlay->name_field();
    ASSERT_NE(name, nullptr);
    // The ring just outside the field, as the buttons and the artifact icons wear theirs.
    engine::DrawList ring;
    // The margin of 6 has to equal the one the field uses for its own ring, since the comparison
    // allows no difference.
    frames::draw_focus_ring(ring, name->local_rect().grow(6));
    engine::DrawList unfocused;
    // Opening the overlay put the focus on the back button, so this first drawing shows the field
    // without it.
    name->draw(unfocused);
    EXPECT_FALSE(holds(unfocused, ring));
    name->grab_focus();
    ASSERT_TRUE(name->has_focus());
    engine::DrawList focused;
    name->draw(focused);
    EXPECT_TRUE(holds(focused, ring));
    // The field itself, its caret and the ring: no thin outline besides.
    EXPECT_EQ(focused.commands().size(), unfocused.commands().size() + 1 + ring.commands().size());
}

TEST_F(SettingsOverlayTest, the_default_name_reads_in_the_language_on_display_and_is_stored_unchanged) {
    // Renews the fixture's pointer as well, since the later steps close the overlay through it. It
    // gives null when no overlay opened, which the callers check.
    auto reopen = [this] {
        menu()->button("settings")->press();
        run(0.5);
        overlay = top<SettingsOverlay>();
        return overlay != nullptr ? overlay->name_field() : nullptr;
    };
    engine::TextField* name = overlay->name_field();
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(data().profile.name, "Anonymous");
    EXPECT_EQ(name->text(), "") << "the default is a hint, not a name to edit";
    EXPECT_EQ(name->placeholder(), "Anonymous");
    overlay->languages()[2]->press();  // Deutsch
    EXPECT_EQ(name->placeholder(), "Anonym");
    EXPECT_EQ(overlay->volumes()[1].value->text(), "75\u00A0%") << "German writes a space before the sign";
    overlay->close();
    run(0.5);
    EXPECT_EQ(data().profile.name, "Anonymous") << "what the boards receive stays as it was";

    // A name typed and emptied again gives the default back rather than a nameless profile.
    name = reopen();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->placeholder(), "Anonym");
    name->grab_focus();
    send(engine::InputEvent::text_input("Sigrid"));
    // The field is emptied after typing, so the close sees an empty text although the name was
    // edited.
    name->set_text("");
    overlay->close();
    run(0.5);
    EXPECT_EQ(data().profile.name, "Anonymous");

    // A chosen name is shown as it is.
    data().profile.name = "Astrid";
    // The profile was changed while the overlay was closed, so the next opening has to pick the
    // name up.
    name = reopen();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Astrid");
}

TEST_F(SettingsOverlayTest, the_volume_label_rounds_down) {
    struct Case {
        double level;
        const char* text;
    } cases[] = {{0, "0%"}, {0.999, "99%"}, {0.5, "50%"}, {1, "100%"}, {0.07, "7%"}};
    // Rounding down keeps 100% for the full level alone: 0.999 reads 99%, where rounding to the
    // nearest would already say 100%.
    for (const auto& c : cases) EXPECT_EQ(SettingsOverlay::percent(c.level), c.text) << c.level;
}

}  // namespace
}  // namespace hx::game::test

namespace hx::game::test {
namespace {

TEST_F(SettingsOverlayTest, the_full_screen_toggle_follows_the_full_screen_key_while_open) {
    const bool start = session->settings.user.video.fullscreen;
    // Two rounds take the mode away from its start and back again, so the toggle has to follow in
    // both directions.
    for (bool expected : {!start, start}) {
        send(engine::InputEvent::key(0, SDL_SCANCODE_F11, true));
        send(engine::InputEvent::key(0, SDL_SCANCODE_F11, false));
        frame();
        EXPECT_EQ(session->settings.user.video.fullscreen, expected);
        EXPECT_EQ(overlay->fullscreen()->is_toggled(), expected) << "the toggle shows what the key did";
    }
    // And the toggle itself still switches the one record.
    overlay->fullscreen()->press();
    // The loop left the mode where it began, so one press must give the opposite. A toggle whose
    // own state had drifted from the setting would fail here.
    EXPECT_EQ(session->settings.user.video.fullscreen, !start);
    EXPECT_TRUE(overlay->fullscreen()->is_toggled() == !start);
}

}  // namespace
}  // namespace hx::game::test
