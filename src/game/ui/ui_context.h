#pragma once
// What the shared controls reach without being handed it one by one: the simulation (the click
// sound, the focus rings' common phase) and the input scheme tracker (the input icons). The root
// screen fills it for the whole run; a control built without it stays silent and still.
namespace hx {
class Logic;
}

namespace hx::engine {
class TextureCache;
}

namespace hx::game {

class Controls;

struct UiContext {
    Logic* logic = nullptr;
    Controls* controls = nullptr;
    engine::TextureCache* textures = nullptr;  // the window's pictures; none headless
};

UiContext& ui_context();

}  // namespace hx::game
