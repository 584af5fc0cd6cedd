/*
 * Works out where an effect's particles are at one moment without storing any of them between
 * frames. Sample first settles the time window in which particles can be born, then passes each
 * candidate's index and birth time to a lambda that drops the dead ones and places the rest. All
 * variation comes from Unit, so the same seed, index and time give the same particle again.
 */
#include "engine/render/ParticleSampler.h"

#include "engine/view/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

uint32_t Hash(uint32_t x) {
  // A good 32-bit integer mix (lowbias32): neighbouring indices give unrelated values.
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

// The shift leaves 24 bits, which a float holds exactly, so the result is at least 0 and below 1.
// Channels must stay within 0 to 3, or one index would share draws with the next.
float Unit(uint32_t seed, uint32_t index, uint32_t channel) {
  return static_cast<float>(Hash(seed ^ Hash(index * 4u + channel + 0x9e3779b9u)) >> 8) / 16777216.f;
}

Color Lerp(const Color& a, const Color& b, float t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

}  // namespace

void ParticleSampler::Sample(const ParticleEffect& e, double now, Vec3 origin, Quat rotation, float scale,
                             std::vector<Particle>& out) {
  const double play = e.PlayTime();
  if (play < 0.0 || e.lifetime <= 0.f || now < play) return;
  const double life = e.lifetime;
  // A negative stop time means the effect was not stopped.
  const double stop = e.StopTime();
  // Emission by rate lasts while the effect plays: until Stop for a looping one, for one
  // lifetime otherwise. Particles already out live their life after a stop.
  double emitEnd = e.loop ? now : play + life;
  if (stop >= 0.0) emitEnd = std::min(emitEnd, stop);
  emitEnd = std::min(emitEnd, now);

  const float cosSpread = std::cos(std::clamp(e.spread, 0.f, 180.f) * kDegToRad);
  int emitted = 0;
  auto emit = [&](uint32_t index, double bornAt) {
    const float lifeScale = 0.7f + 0.3f * Unit(e.Seed(), index, 0);
    const double age = now - bornAt;
    const double span = life * lifeScale;
    if (age < 0.0 || age >= span) return;
    const float t = static_cast<float>(age / span);
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap; a
    // spread of 180 covers the whole sphere.
    const float cosTheta = 1.f - Unit(e.Seed(), index, 1) * (1.f - cosSpread);
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = 6.2831853f * Unit(e.Seed(), index, 2);
    const Vec3 dir = rotation * Vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    const float speed = e.speed * scale * (0.6f + 0.4f * Unit(e.Seed(), index, 3));
    const float a = static_cast<float>(age);
    Particle p;
    p.position = origin + dir * speed * a + 0.5f * e.gravity * scale * a * a;
    p.size = (e.startSize + (e.endSize - e.startSize) * t) * scale * (0.8f + 0.4f * Unit(e.Seed(), index, 0));
    p.color = Lerp(e.startColor, e.endColor, t);
    if (p.size > 0.f && p.color.a > 0.f) out.push_back(p);
    // Dead candidates returned earlier, so they don't use up the cap.
    ++emitted;
  };
  for (int i = 0; i < e.burst && emitted < kMaxParticles; ++i) emit(static_cast<uint32_t>(i), play);
  if (e.rate > 0.f && emitEnd >= play) {
    // Only the particles born within the last (longest) lifetime can be alive.
    const double rate = e.rate;
    const auto first = static_cast<int64_t>(std::max(0.0, std::ceil((now - life - play) * rate)));
    const auto last = static_cast<int64_t>(std::floor((emitEnd - play) * rate));
    const int64_t count = last - first + 1;
    // Rounded up: 1000 candidates give a step of 3, so 334 are tried.
    const int64_t step = count > kMaxParticles ? (count + kMaxParticles - 1) / kMaxParticles : 1;
    for (int64_t k = first; k <= last && emitted < kMaxParticles; k += step)
      emit(static_cast<uint32_t>(e.burst + k), play + static_cast<double>(k) / rate);
  }
}

}  // namespace engine
