#pragma once
// The picture behind the title and the main menu: a small settlement on an island at dusk, drawn
// from the map's own tiles in one region's tints, with clouds and birds crossing the sky, smoke from
// the homestead and light on the water. Every instance shows the same moment of one shared clock, so
// the title fades into the menu without a jump; the clock runs only while an instance that may move
// is drawn, and stands still otherwise (behind a settings or credits panel, for instance).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/control.h"

namespace hx::game {

class MenuScene : public engine::Control {
  public:
    // moving: asked every frame whether the scene may move now.
    explicit MenuScene(std::function<bool()> moving = {});

    // The scene's seconds, common to every instance.
    static double clock();
    static void reset_clock();
    // The region whose tints the island wears; the title draws it.
    static void set_region(int region);
    static int region();
    // The clan banner the homestead flies (2 to 12) and the frame (0 to 7) each of its three flags
    // starts its wave at.
    static void set_banner(int banner, std::array<int, 3> frames = {0, 3, 6});
    static int flag_frame(int flag);

    // Where the moving parts are at a given time, for tests: the first cloud's left edge and the
    // first bird's position.
    static float cloud_x(double t, int index, float width);
    static engine::Vec2 bird_at(double t, int index, engine::Vec2 size);

    // Every picture the island is drawn from.
    static std::vector<std::string> pictures();

    void process(double delta) override;
    void draw(engine::DrawList& list) override;

  private:
    void draw_sky(engine::DrawList& list) const;
    void draw_sea(engine::DrawList& list) const;
    void draw_island(engine::DrawList& list) const;
    void draw_smoke(engine::DrawList& list) const;
    void draw_birds(engine::DrawList& list) const;
    void draw_flags(engine::DrawList& list) const;

    std::function<bool()> moving_;
    std::uint64_t last_frame_ = ~std::uint64_t{0};
};

}  // namespace hx::game
