/*
 * Keeps one generator state for the whole process, from which every integer and float here is
 * drawn. Next advances it and counts the draw; the other draws are built on Next, so equal seeds
 * and equal calls give equal results.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

// xoshiro256**: small, fast, and good enough for games; seeded through splitmix64.
struct State {
  uint64_t s[4];
  uint64_t seed = 0;
  uint64_t draws = 0;
};

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

State MakeState(uint64_t seed) {
  State st{};
  st.seed = seed;
  uint64_t x = seed;
  // SplitMix advances x through its reference, so each word of the state gets a different value.
  for (auto& v : st.s) v = SplitMix(x);
  return st;
}

State& Global() {
  // A fixed seed: without a call to Seed, each run draws the same sequence.
  static State state = MakeState(0x5eed);
  return state;
}

inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) { Global() = MakeState(seed); }
uint64_t Random::CurrentSeed() { return Global().seed; }
uint64_t Random::DrawCount() { return Global().draws; }

uint64_t Random::Next() {
  State& st = Global();
  ++st.draws;
  uint64_t* s = st.s;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The maximum is exclusive, and 64-bit arithmetic keeps a span wider than int from overflowing.
  // For a span of 10 the limit is 18446744073709551610, so the top six values are drawn again,
  // each retry adding to DrawCount.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do {
    r = Next();
  } while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::Value() {
  // 24 bits over 2^24 - 1 steps reach both 0 and 1 exactly.
  const uint32_t bits = static_cast<uint32_t>(Next() >> 40);
  return static_cast<float>(bits) / 16777215.0f;
}

// Unlike the integer overload, the upper end can come up: from 2 to 4, a Value of 1 gives 4.
float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
