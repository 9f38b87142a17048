#pragma once
// A countdown node: emits timeout after wait_time seconds of frames, once or repeatedly.
#include "engine/node.h"

namespace hx::engine {

class Timer : public Node {
  public:
    Timer() { set_process(true); }
    void set_wait_time(double seconds) { wait_time_ = seconds > 0 ? seconds : 0; }
    double wait_time() const { return wait_time_; }
    void set_one_shot(bool on) { one_shot_ = on; }
    // Starts on entering the tree.
    void set_autostart(bool on) { autostart_ = on; }
    // Restarts the countdown; a positive argument replaces the wait time.
    void start(double seconds = -1);
    void stop() { running_ = false; }
    void set_paused(bool paused) { paused_ = paused; }
    bool is_stopped() const { return !running_; }
    double time_left() const { return running_ ? left_ : 0; }

    Signal<> timeout;

    void process(double delta) override;

  protected:
    void on_ready() override {
        if (autostart_) start();
    }

  private:
    double wait_time_ = 1;
    double left_ = 0;
    bool one_shot_ = false;
    bool autostart_ = false;
    bool running_ = false;
    bool paused_ = false;
};

}  // namespace hx::engine
