/*
 * Mixes the game's sound one game frame at a time and streams it into a WAV file. The constructor
 * writes a provisional header, prepares the mixer and then attaches to the scene's audio service.
 * From there the requests change the mixer's state, and EndFrame turns that state into samples
 * appended to the file. Finish, or failing that the destructor, goes back to the start and writes
 * the header again with the real length, taken from the mixer's frame count.
 */
#include "app/SoundRecording.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioAssets.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace app {
namespace {

constexpr int kChannels = 2;
// 48000 / 60 is exactly 800; rates that do not divide evenly would lose the remainder and let the
// sound drift from the game.
constexpr size_t kFramesPerGameFrame = SoundRecording::kSampleRate / SoundRecording::kFramesPerSecond;

void Put32(char* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
void Put16(char* at, uint16_t v) {
  at[0] = static_cast<char>(v & 0xff);
  at[1] = static_cast<char>(v >> 8);
}

// A 44-byte PCM header for `frames` stereo 16-bit frames.
std::string WavHeader(uint64_t frames) {
  std::string h(44, '\0');
  // Four bytes per frame, so 800 frames give 3200. The cap leaves room for the 36 added below, so
  // neither 32-bit size wraps on a very long run.
  const auto data = static_cast<uint32_t>(std::min<uint64_t>(frames * kChannels * 2, 0xffffffffu - 36));
  std::memcpy(h.data(), "RIFF", 4);
  Put32(h.data() + 4, 36 + data);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  Put32(h.data() + 16, 16);
  Put16(h.data() + 20, 1);  // PCM
  Put16(h.data() + 22, kChannels);
  Put32(h.data() + 24, SoundRecording::kSampleRate);
  Put32(h.data() + 28, SoundRecording::kSampleRate * kChannels * 2);
  Put16(h.data() + 32, kChannels * 2);
  Put16(h.data() + 34, 16);
  std::memcpy(h.data() + 36, "data", 4);
  Put32(h.data() + 40, data);
  return h;
}

}  // namespace

SoundRecording::SoundRecording(engine::Scene& scene, const Plugins::Code::Audio::AudioAssets& assets,
                               const std::filesystem::path& file)
    : path_(file) {
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) throw std::runtime_error("--record-audio: cannot write " + file.string());
  // Zero frames for now: this reserves the 44 bytes that the final header overwrites.
  const std::string header = WavHeader(0);
  out_.write(header.data(), static_cast<std::streamsize>(header.size()));
  bank_ = std::make_unique<engine::audio::SoundBank>(engine::audio::SoundBank::Render(assets.bank, kSampleRate));
  mixer_ = std::make_unique<engine::audio::Mixer>(*bank_);
  block_.resize(kFramesPerGameFrame * kChannels);
  const char* trace = std::getenv("ROADMERGE_AUDIO_TRACE");
  // An unset or empty variable, or "0", keeps tracing off.
  trace_ = trace && *trace && std::string(trace) != "0";
  // Attached last, so an exception above leaves the service's backend unchanged.
  scene.Service<engine::AudioService>().SetBackend(this);
  engine::Log::Info("audio: recording into " + file.string() + ", " + std::to_string(kFramesPerGameFrame) +
                    " frames at " + std::to_string(kSampleRate) + " Hz per game frame");
}

SoundRecording::~SoundRecording() {
  if (!finished_ && out_.is_open()) {
    out_.seekp(0);
    const std::string header = WavHeader(MixedFrames());
    out_.write(header.data(), static_cast<std::streamsize>(header.size()));
  }
}

bool SoundRecording::Finish(engine::Scene& scene) {
  if (finished_) return true;
  finished_ = true;
  auto* service = scene.FindService<engine::AudioService>();
  // A different backend set in the meantime stays attached.
  if (service && service->Backend() == this) service->SetBackend(nullptr);
  out_.seekp(0);
  const std::string header = WavHeader(MixedFrames());
  out_.write(header.data(), static_cast<std::streamsize>(header.size()));
  out_.close();
  // Stream errors stick and closing flushes, so this one check also covers the writes in EndFrame.
  if (!out_) {
    engine::Log::Error("audio: the recording " + path_.string() + " could not be written");
    return false;
  }
  engine::Log::Info("audio: " + std::to_string(MixedFrames()) + " output frames mixed in all");
  return true;
}

void SoundRecording::PlayEffect(std::string_view name, const engine::EffectRequest& request) {
  engine::audio::MixRequest mix;
  mix.semitones = request.semitones;
  mix.volume = request.volume;
  mix.duckSeconds = request.duckSeconds;
  mix.duckGain = request.duckGain;
  // The frame number travels as the tag that EndFrame's trace prints.
  mixer_->Play(name, mix, request.frame);
}

void SoundRecording::SetMusicOn(bool on) { mixer_->SetMusicOn(on); }

void SoundRecording::SetEffectsOn(bool on) { mixer_->SetEffectsOn(on); }

void SoundRecording::SetMusicPiece(std::string_view piece) { mixer_->SetPiece(piece); }

void SoundRecording::EndFrame() {
  if (finished_) return;
  mixer_->Mix(block_.data(), kFramesPerGameFrame);
  out_.write(reinterpret_cast<const char*>(block_.data()), static_cast<std::streamsize>(block_.size() * sizeof(int16_t)));
  if (!trace_) return;
  for (const engine::audio::MixStart& s : mixer_->TakeStarts())
    engine::Log::Info("audio: '" + s.name + "' asked in frame " + std::to_string(s.tag) + " at output frame " +
                      std::to_string(s.asked) + ", sounding from output frame " + std::to_string(s.sounding));
}

}  // namespace app
