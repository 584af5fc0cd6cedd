/*
 * Looks up the shot sound for a weapon level and the music piece for a kill count; the last entry
 * whose threshold is reached wins.
 */
#include "game/audio/SoundCues.h"

namespace Plugins::Code::Audio {

const std::string& SoundCues::ShotSoundFor(int level) const {
  const std::string* sound = &shot.sound;
  for (const ShotSound& entry : shotByWeaponLevel)
    if (entry.fromLevel <= level) sound = &entry.sound;
  return *sound;
}

const std::string& SoundCues::MusicFor(int kills) const {
  // Static, because the returned reference must outlive the call.
  static const std::string none;
  const std::string* piece = &none;
  for (const MusicStage& stage : musicByKills)
    if (stage.fromKills <= kills) piece = &stage.piece;
  return *piece;
}

}  // namespace Plugins::Code::Audio
