/*
 * Builds a fixed column of widgets once and refills it each time set_region gets a region that has
 * a record. The constructor ends by showing region 0, so the panel has content before its owner
 * chooses one. Names and descriptions are handed over as keys, and the landmark line as a builder
 * function, rather than as finished text.
 */
#include "game/screens/region_details.h"

#include "core/config/terrain.h"
#include "core/text/stringify.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {

// A skull: the packaged picture, or a drawn disc while it is missing.
class Skull : public engine::Control {
  public:
    Skull() {
        set_custom_minimum_size({40, 40});
        set_mouse_filter(engine::MouseFilter::IGNORE);
    }
    void draw(engine::DrawList& list) override {
        const engine::Rect r = local_rect();
        if (auto picture = engine::text::text_system().image(RegionDetails::SKULL)) {
            list.texture(picture.get(), r);
            return;
        }
        list.rect({r.w * 0.2f, r.h * 0.1f, r.w * 0.6f, r.h * 0.55f}, palette::brown);
        list.rect({r.w * 0.32f, r.h * 0.6f, r.w * 0.36f, r.h * 0.3f}, palette::brown);
    }
};

}  // namespace

RegionDetails::RegionDetails() {
    set_separation(16);
    set_custom_minimum_size({600, 0});
    name_ = make_child<TrLabel>();
    name_->set_font_size(46);
    name_->set_bold(true);
    name_->set_color(palette::heart);
    name_->set_align(engine::text::Align::CENTER);
    desc_ = make_child<TrLabel>();
    desc_->set_font_size(28);
    desc_->set_color(palette::brown);
    desc_->set_autowrap(true);
    desc_->set_align(engine::text::Align::CENTER);
    auto* terrain = make_child<engine::HBoxContainer>();
    terrain->set_alignment(engine::BoxAlign::CENTER);
    terrain->set_separation(14);
    biome_ = terrain->make_child<engine::TextureRect>();
    biome_->set_custom_minimum_size({52, 52});
    biome_->set_expand(true);
    biome_->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    biome_->set_mouse_filter(engine::MouseFilter::IGNORE);
    terrain_ = terrain->make_child<TrLabel>();
    terrain_->set_name("terrain");
    terrain_->set_font_size(30);
    terrain_->set_bold(true);
    terrain_->set_color(palette::brown);
    terrain_->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    skulls_ = make_child<engine::HBoxContainer>();
    skulls_->set_alignment(engine::BoxAlign::CENTER);
    skulls_->set_separation(8);
    // Made once and later found by child index, so nothing else may be placed before them in this
    // row.
    for (int i = 0; i < SKULLS; ++i) skulls_->make_child<Skull>();
    landmark_ = make_child<TrRichLabel>();
    landmark_->set_name("landmark");
    landmark_->set_font_size(28);
    landmark_->set_color(palette::brown);
    landmark_->set_autowrap(true);
    landmark_->set_align(engine::text::Align::CENTER);
    // Has to come last, because it writes to the widgets made above.
    set_region(0);
}

int RegionDetails::full_skulls() const {
    const Config::RegionRecord* record = Config::regions.at(region_);
    // A region without a record counts as 0. Clamping keeps the result within the row: a
    // difficulty of 8 would give 6.
    return record ? std::clamp(record->difficulty, 0, SKULLS) : 0;
}

void RegionDetails::set_region(int region) {
    const Config::RegionRecord* record = Config::regions.at(region);
    // An unknown region leaves the whole panel as it was, region_ included.
    if (record == nullptr) return;
    // Must be set before full_skulls() is called below, since that reads region_ and not the
    // parameter.
    region_ = region;
    name_->set_key(std::string(record->name));
    desc_->set_key(std::string(record->desc));
    const Config::TerrainRecord* terrain = Config::terrain_of(record->primary_biome);
    if (terrain != nullptr) {
        terrain_->set_key(std::string(terrain->name));
        // A terrain without an icon clears the picture, and one without a colour goes back to
        // white, so neither carries over from the region shown before.
        biome_->set_texture(terrain->icon ? engine::text::text_system().image(*terrain->icon) : nullptr);
        biome_->set_self_modulate(terrain->color ? engine::Color::hex(std::string(*terrain->color).c_str())
                                                 : engine::Color::white());
    }
    // With a difficulty of 4, skulls 0 to 3 are opaque and skulls 4 and 5 are dimmed to half.
    const int full = full_skulls();
    for (int i = 0; i < SKULLS; ++i)
        static_cast<engine::Control*>(skulls_->child(static_cast<std::size_t>(i)))
            ->set_opacity(i < full ? 1.0f : 0.5f);
    // Stays null when the landmark names no artifact or the artifact has no effects. The builder
    // below captures only this pointer, so the record it points into must live as long as the
    // label may call the builder.
    const EffectRecord* reward = nullptr;
    if (const Artifact* artifact = record->landmark.effects.artifact())
        reward = artifact->effects ? &*artifact->effects : nullptr;
    landmark_->set_builder([reward] {
        TextArgs args;
        args["saga"] = std::string(Stringify::ICON_SAGA_FX);
        return "[center][i]" + tr("T_UI_LANDMARK_EFFECT", args) + "[/i]\n[b]" + Stringify::effects(reward) +
               "[/b][/center]";
    });
}

void RegionDetails::draw(engine::DrawList& list) {
    // The cloth page of every panel, its frame reaching past the text.
    if (backdrop_) frames::draw_panel(list, local_rect().grow(40));
}

}  // namespace hx::game
