#pragma once
// The title overlay's two-step intro at start: the first release of accept or cancel shows the title,
// the second starts the fade-out, later ones do nothing; when the fade-out has ended the overlay
// goes, once, and the focus it took returns.
namespace hx {

class Logic;
class Router;

class TitleOverlay {
  public:
    TitleOverlay(Logic& logic, Router& router);

    int step() const { return step_; }
    // A release of "ui_accept" or "ui_cancel" (also during the intro animation: straight to the title).
    void release();
    // The fade-out animation has ended: the overlay is removed. False when it was not fading out.
    bool fade_out_finished();
    bool closed() const { return closed_; }

  private:
    Logic& logic_;
    Router& router_;
    int step_ = 0;
    bool closed_ = false;
};

}  // namespace hx
