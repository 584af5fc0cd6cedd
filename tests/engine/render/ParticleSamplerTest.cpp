// Particles as a pure function of the time since Play: the same moment always gives the same
// particles, bursts and streams start and end when they should, and a stop lets the
// particles already out live their life.
#include "engine/render/ParticleSampler.h"

#include "engine/core/Scene.h"
#include "engine/view/ParticleEffect.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

class ParticleSamplerTest : public ::testing::Test {
 protected:
  ParticleSamplerTest() {
    node_ = &scene_.CreateNode("Effect");
    effect_ = &node_->AddComponent<ParticleEffect>();
    effect_->burst = 10;
    effect_->lifetime = 0.5f;
    scene_.RunCreationSteps();
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) scene_.Frame(kFrame);
  }
  std::vector<Particle> Sample(Vec3 origin = Vec3(0.f)) {
    std::vector<Particle> out;
    ParticleSampler::Sample(*effect_, scene_.Time().TimeSinceStart(), origin, QuatIdentity(), 1.f, out);
    return out;
  }
  Scene scene_;
  SceneNode* node_ = nullptr;
  ParticleEffect* effect_ = nullptr;
};

}  // namespace

TEST_F(ParticleSamplerTest, NothingBeforePlayABurstAfterItAndNothingOnceItsLifeIsOver) {
  Run(0.1f);
  EXPECT_TRUE(Sample().empty()) << "never played";
  effect_->Play();
  Run(0.05f);
  const auto early = Sample();
  EXPECT_EQ(early.size(), 10u);
  for (const auto& p : early) {
    EXPECT_GT(p.position.y, 0.f) << "a cone around up, moving out";
    EXPECT_GT(p.size, 0.f);
  }
  Run(0.6f);
  EXPECT_TRUE(Sample().empty()) << "every particle outlived";
}

TEST_F(ParticleSamplerTest, TheSameMomentGivesTheSameParticlesAndANewPlayOthers) {
  effect_->Play();
  Run(0.2f);
  const auto a = Sample(), b = Sample();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
  // Moved with the emitter, the same shape.
  const auto moved = Sample(Vec3(5.f, 0.f, 0.f));
  ASSERT_EQ(moved.size(), a.size());
  EXPECT_NEAR(moved[0].position.x - a[0].position.x, 5.f, 1e-4f);

  effect_->Play();  // a fresh seed: a different spray
  Run(0.2f);
  const auto c = Sample();
  ASSERT_FALSE(c.empty());
  EXPECT_NE(c[0].position, a[0].position);
}

TEST_F(ParticleSamplerTest, ALoopStreamsUntilStoppedThenDiesOutWithinALifetime) {
  effect_->burst = 0;
  effect_->rate = 60.f;
  effect_->loop = true;
  effect_->Play();
  Run(2.f);
  const size_t streaming = Sample().size();
  // About rate x lifetime alive at once (lifetimes vary between 70% and 100%).
  EXPECT_GT(streaming, 18u);
  EXPECT_LE(streaming, 31u);
  effect_->Stop();
  Run(0.2f);
  const size_t afterStop = Sample().size();
  EXPECT_GT(afterStop, 0u) << "particles already out live on";
  EXPECT_LT(afterStop, streaming);
  Run(0.4f);
  EXPECT_TRUE(Sample().empty());
}

TEST_F(ParticleSamplerTest, AHugeRateIsThinnedToTheCap) {
  effect_->burst = 0;
  effect_->rate = 1e6f;
  effect_->loop = true;
  effect_->Play();
  Run(1.f);
  const auto p = Sample();
  EXPECT_GT(p.size(), 100u);
  EXPECT_LE(p.size(), static_cast<size_t>(ParticleSampler::kMaxParticles));
}
