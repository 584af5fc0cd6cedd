// The one global random source of the process. Seedable, so a headless run with a seed
// and a script repeats bit for bit. Integer ranges exclude their maximum; float ranges and
// Value() include both ends.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t CurrentSeed();

  // Uniform integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform float in [0, 1], both ends included.
  static float Value();
  // Raw 64 random bits.
  static uint64_t Next();
  // Number of draws since the last Seed (lets tests prove "no random draw was made").
  static uint64_t DrawCount();
};

}  // namespace engine
