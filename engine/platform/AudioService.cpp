/*
 * Remembers which sounds and switches the game asked for and forwards them to a backend while one
 * is attached. The switches and the music piece are stored before they are forwarded, so
 * SetBackend can replay them to a backend that arrives late. Effects are logged but not replayed.
 */
#include "engine/platform/AudioService.h"

#include "engine/core/Scene.h"

namespace engine {

AudioService::~AudioService() = default;

void AudioService::PlayEffect(std::string_view name, EffectRequest request) {
  if (!effectsOn_) return;
  request.frame = scene_.Time().FrameCount();
  ++played_;
  // Dropping the oldest first keeps the log at 256 entries, while played_ counts on.
  if (recent_.size() == kKeptRequests) recent_.pop_front();
  recent_.push_back({std::string(name), request});
  if (backend_) backend_->PlayEffect(name, request);
}

void AudioService::SetMusicOn(bool on) {
  musicOn_ = on;
  if (backend_) backend_->SetMusicOn(on);
}

void AudioService::SetEffectsOn(bool on) {
  effectsOn_ = on;
  if (backend_) backend_->SetEffectsOn(on);
}

void AudioService::SetMusicPiece(std::string_view piece) {
  if (piece == piece_) return;
  piece_ = std::string(piece);
  if (backend_) backend_->SetMusicPiece(piece_);
}

void AudioService::SetBackend(AudioBackend* backend) {
  backend_ = backend;
  if (!backend_) return;
  backend_->SetEffectsOn(effectsOn_);
  backend_->SetMusicOn(musicOn_);
  if (!piece_.empty()) backend_->SetMusicPiece(piece_);
}

void AudioService::OnStage(FrameStage stage, float) {
  if (stage == FrameStage::EndOfFrame && backend_) backend_->EndFrame();
}

}  // namespace engine
