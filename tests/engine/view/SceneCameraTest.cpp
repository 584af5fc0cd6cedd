#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/view/SceneCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

float DistanceToRay(const Ray& ray, Vec3 p) {
  const Vec3 v = p - ray.origin;
  return glm::length(v - ray.direction * glm::dot(v, ray.direction));
}

// The game's camera: behind and above the car, looking forward and down.
SceneCamera& RoadCamera(Scene& scene) {
  SceneNode& node = scene.CreateNode("Camera");
  node.SetPosition({0.5f, 7.f, -9.f});
  node.SetEulerAngles({25.f, 10.f, 0.f});
  return node.AddComponent<SceneCamera>();
}

}  // namespace

class SceneCameraScreenTest : public ::testing::TestWithParam<Vec2> {};

TEST_P(SceneCameraScreenTest, WorldToScreenAndScreenToRayAreInverse) {
  Scene scene;
  scene.SetScreenSize(GetParam());
  SceneCamera& cam = RoadCamera(scene);
  const SceneNode& node = cam.Node();
  const Vec2 size = GetParam();

  const Vec3 points[] = {{0.f, 0.f, 0.f}, {2.f, 0.f, 10.f}, {-3.f, 1.f, 30.f}, {0.f, 0.5f, -2.f}, {4.f, 2.f, 60.f}};
  for (const Vec3& p : points) {
    const Vec3 s = cam.WorldToScreenPoint(p);
    ASSERT_GT(s.z, 0.f) << "in front of the camera";
    EXPECT_NEAR(s.z, glm::dot(p - node.Position(), node.Forward()), 1e-3f) << "z is the depth along forward";
    const Ray ray = cam.ScreenPointToRay(Vec2(s));
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    EXPECT_LT(DistanceToRay(ray, p), 1e-3f * s.z) << p.x << "," << p.y << "," << p.z;
    EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.f) << "the ray goes toward the point";
    EXPECT_NEAR(glm::dot(ray.origin - node.Position(), node.Forward()), cam.nearClip, 1e-4f) << "starts on the near plane";
  }

  // The screen's centre looks straight ahead; right and up on the screen are the camera's.
  const Vec3 ahead = node.Position() + node.Forward() * 10.f;
  const Vec3 c = cam.WorldToScreenPoint(ahead);
  EXPECT_NEAR(c.x, size.x / 2.f, 1e-2f);
  EXPECT_NEAR(c.y, size.y / 2.f, 1e-2f);
  EXPECT_GT(cam.WorldToScreenPoint(ahead + node.Right()).x, c.x);
  EXPECT_GT(cam.WorldToScreenPoint(ahead + node.Up()).y, c.y) << "screen y grows upward";
  // The vertical field of view reaches the top edge.
  const float halfHeight = 10.f * std::tan(cam.fieldOfView * kDegToRad / 2.f);
  EXPECT_NEAR(cam.WorldToScreenPoint(ahead + node.Up() * halfHeight).y, size.y, 1e-2f);
  const Ray corner = cam.ScreenPointToRay(Vec2(0.f, 0.f));
  EXPECT_LT(glm::dot(corner.direction, node.Right()), 0.f);
  EXPECT_LT(glm::dot(corner.direction, node.Up()), 0.f);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, SceneCameraScreenTest,
                         ::testing::Values(Vec2(540.f, 960.f), Vec2(1080.f, 1920.f), Vec2(960.f, 540.f)),
                         [](const ::testing::TestParamInfo<Vec2>& p) {
                           return std::to_string(int(p.param.x)) + "x" + std::to_string(int(p.param.y));
                         });

TEST(SceneCameraTest, ADenserScreenOfTheSameShapeScalesScreenPointsOnly) {
  Scene small, big;
  small.SetScreenSize({540.f, 960.f});
  big.SetScreenSize({1080.f, 1920.f});
  SceneCamera& a = RoadCamera(small);
  SceneCamera& b = RoadCamera(big);
  for (const Vec3 p : {Vec3(1.f, 0.f, 5.f), Vec3(-2.f, 3.f, 20.f)}) {
    const Vec3 sa = a.WorldToScreenPoint(p);
    const Vec3 sb = b.WorldToScreenPoint(p);
    EXPECT_NEAR(sb.x, sa.x * 2.f, 1e-2f);
    EXPECT_NEAR(sb.y, sa.y * 2.f, 1e-2f);
    EXPECT_NEAR(sb.z, sa.z, 1e-4f);
    const Ray ra = a.ScreenPointToRay(Vec2(sa));
    const Ray rb = b.ScreenPointToRay(Vec2(sb));
    EXPECT_LT(glm::length(ra.direction - rb.direction), 1e-5f);
  }
}

TEST(SceneCameraTest, MainIsTheFirstActiveEnabledCamera) {
  Scene scene;
  EXPECT_EQ(SceneCamera::Main(scene), nullptr);
  SceneNode& off = scene.CreateNode("Off");
  off.AddComponent<SceneCamera>();
  off.SetActive(false);
  SceneNode& disabled = scene.CreateNode("Disabled");
  disabled.AddComponent<SceneCamera>().SetEnabled(false);
  SceneNode& holder = scene.CreateNode("Holder");
  SceneCamera& main = scene.CreateNode("Main", &holder).AddComponent<SceneCamera>();
  scene.CreateNode("Second").AddComponent<SceneCamera>();
  EXPECT_EQ(SceneCamera::Main(scene), &main);
  holder.SetActive(false);
  EXPECT_EQ(SceneCamera::Main(scene)->Node().Name(), "Second");
}
