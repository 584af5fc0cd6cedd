/*
 * Picks the shot sound for a weapon level: the last listed entry starting at or below it wins.
 */
#include "game/audio/SoundCues.h"

namespace Plugins::Code::Audio {

const std::string& SoundCues::ShotSoundFor(int level) const {
  const std::string* sound = &shot.sound;
  for (const ShotSound& entry : shotByWeaponLevel)
    if (entry.fromLevel <= level) sound = &entry.sound;
  return *sound;
}

}  // namespace Plugins::Code::Audio
