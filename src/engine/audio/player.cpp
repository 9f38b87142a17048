#include "engine/audio/player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_engine.h"

namespace hx::engine {

Player::~Player() {
    halt_device();
}

void Player::set_sound(std::shared_ptr<const Sound> sound) {
    stop();
    sound_ = std::move(sound);
}

void Player::play(double from) {
    halt_device();
    playing_ = false;
    position_ = 0;
    double len = length();
    if (len <= 0) return;
    if (!std::isfinite(from) || from < 0) from = 0;
    if (loop_) from = std::fmod(from, len);
    if (from >= len) return;
    position_ = from;
    playing_ = true;
    apply_volume();
    start_device(from);
}

void Player::stop() {
    halt_device();
    playing_ = false;
    position_ = 0;
}

void Player::set_volume_db(double db) {
    if (std::isnan(db)) return;
    volume_db_ = db;
    apply_volume();
}

double Player::gain() const {
    return db_to_gain(volume_db_) * bus_->gain();
}

void Player::advance(double seconds) {
    if (!playing_) return;
    position_ += seconds;
    double len = length();
    if (position_ < len) {
        join_when_ready();
        return;
    }
    if (loop_ && len > 0) {
        position_ = std::fmod(position_, len);
        join_when_ready();
        return;
    }
    playing_ = false;
    position_ = 0;
    halt_device();
    if (on_finished) on_finished();
}

void Player::apply_volume() {
    if (!engine_->open_) return;
    long v = std::lround(gain() * MIX_MAX_VOLUME);
    Mix_Volume(channel_, static_cast<int>(std::clamp<long>(v, 0, MIX_MAX_VOLUME)));
}

void Player::join_when_ready() {
    if (!waiting_ || !sound_->ready()) return;
    waiting_ = false;
    start_device(position_);
}

void Player::start_device(double from) {
    if (!engine_->open_ || !sound_) return;
    // A track whose samples are still being decoded: the clock runs meanwhile, and the mixer joins
    // in where the clock has got to once they are in, so no frame waits for the decoding.
    if (!sound_->ready()) {
        sound_->prepare();
        waiting_ = true;
        return;
    }
    if (sound_->chunk() == nullptr) return;
    Mix_Chunk* whole = sound_->chunk();
    auto frame = static_cast<Uint32>(std::max(1, sound_->frame_bytes()));
    Uint32 offset = static_cast<Uint32>(from * sound_->rate()) * frame;
    if (offset == 0 || offset >= whole->alen) {
        Mix_PlayChannel(channel_, whole, loop_ ? -1 : 0);
        return;
    }
    if (loop_) {
        // The whole sound turned to start at `offset`: the mixer's own looping then never waits for
        // a frame to come round, so the turn of the loop has no gap.
        // Sized once: grown by the second half, the copy of a region's track would take twice its
        // twenty megabytes.
        turned_.reserve(whole->alen);
        turned_.assign(whole->abuf + offset, whole->abuf + whole->alen);
        turned_.insert(turned_.end(), whole->abuf, whole->abuf + offset);
        tail_ = Mix_QuickLoad_RAW(turned_.data(), static_cast<Uint32>(turned_.size()));
    } else {
        // A view into the decoded sound, not a copy: freed (without its samples) when the channel halts.
        tail_ = Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - offset);
    }
    if (tail_ == nullptr) return;
    tail_->volume = whole->volume;
    Mix_PlayChannel(channel_, tail_, loop_ ? -1 : 0);
}

void Player::halt_device() {
    waiting_ = false;
    if (engine_->open_) Mix_HaltChannel(channel_);
    if (tail_ != nullptr) {
        Mix_FreeChunk(tail_);
        tail_ = nullptr;
    }
    turned_ = std::vector<Uint8>();
}

}  // namespace hx::engine
