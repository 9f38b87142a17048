#pragma once
// A mixer bus: a level in decibels and a mute flag, chained to a parent bus. A player's gain is its own
// level times every bus on the way up to "Master", so muting "Master" silences everything without
// touching the levels the player chose.
#include <string>

namespace hx::engine {

// Linear amplitude of a level in decibels; minus infinity (or anything at or below -200 dB) is 0.
double db_to_gain(double db);
// Decibels of a linear amplitude; 0 or below is minus infinity.
double gain_to_db(double gain);

class Bus {
  public:
    Bus(std::string name, const Bus* parent) : name_(std::move(name)), parent_(parent) {}

    const std::string& name() const { return name_; }
    const Bus* parent() const { return parent_; }
    double volume_db() const { return volume_db_; }
    bool muted() const { return muted_; }
    // This bus's linear gain including its parents; 0 when it or a parent is muted.
    double gain() const;

  private:
    friend class AudioEngine;
    std::string name_;
    const Bus* parent_;
    double volume_db_ = 0;
    bool muted_ = false;
};

}  // namespace hx::engine
