#include "engine/view/ParticleEffect.h"

#include "engine/core/Scene.h"

namespace engine {

void ParticleEffect::OnCreate() {
  if (playOnCreate) Play();
}

void ParticleEffect::Play() {
  playTime_ = GetScene().Time().TimeSinceStart();
  stopTime_ = -1.0;
  ++playCount_;
  // A private sequence per play: effects never draw from the game's random source.
  seed_ = seed_ * 1664525u + 1013904223u + static_cast<uint32_t>(playCount_);
}

void ParticleEffect::Stop() {
  if (IsPlaying()) stopTime_ = GetScene().Time().TimeSinceStart();
}

bool ParticleEffect::IsPlaying() const {
  if (playTime_ < 0.0 || stopTime_ >= 0.0) return false;
  if (loop) return true;
  const double now = const_cast<ParticleEffect*>(this)->GetScene().Time().TimeSinceStart();
  return now - playTime_ <= lifetime;
}

}  // namespace engine
