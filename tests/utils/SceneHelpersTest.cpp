/*
 * Checks the helpers that work on scene nodes: distances and directions, wire boxes for debug
 * drawing, and rectangular zones. A zone keeps a stored rectangle that its drawing step recomputes
 * from the node's position and also sends as a wire box to the current gizmo sink; random
 * positions are taken from that stored rectangle. The sink is shared between tests, so a recorder
 * installs its own and puts the previous one back.
 */
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "utils/GizmosExt.h"
#include "utils/TransformExt.h"
#include "utils/Zone.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Plugins::VantoUtils;
using engine::Vec2;
using engine::Vec3;

namespace {

TEST(TransformExtTest, DistanceAndDirectionUseWorldPositions) {
  engine::Scene scene;
  engine::SceneNode& parent = scene.CreateNode("parent");
  parent.SetPosition(Vec3(10.f, 0.f, 0.f));
  engine::SceneNode& a = scene.CreateNode("a", &parent);
  a.SetLocalPosition(Vec3(0.f, 3.f, 0.f));  // world (10, 3, 0)
  engine::SceneNode& b = scene.CreateNode("b");
  b.SetPosition(Vec3(10.f, 3.f, 4.f));

  // The world offset is (0, 0, 4). Using a's local position (0, 3, 0) instead would give about
  // 10.8, so the parent's position must be included.
  EXPECT_FLOAT_EQ(TransformExt::DistanceTo(a, b), 4.f);
  EXPECT_FLOAT_EQ(TransformExt::DistanceTo(a, Vec3(13.f, 7.f, 0.f)), 5.f);
  EXPECT_EQ(TransformExt::DirectionTo(a, b), Vec3(0.f, 0.f, 1.f));
  // The last argument keeps the offset's full length instead of scaling it to 1.
  EXPECT_EQ(TransformExt::DirectionTo(a, b, true), Vec3(0.f, 0.f, 4.f));
  // A zero offset: zero either way.
  EXPECT_EQ(TransformExt::DirectionTo(a, Vec3(10.f, 3.f, 0.f)), Vec3(0.f));
  EXPECT_EQ(TransformExt::DirectionTo(a, a, true), Vec3(0.f));
}

// Collects the boxes drawn during its lifetime. The sink holds this object's address, so it must
// not be copied or moved while installed, and nested recorders must end in reverse order.
class GizmoRecorder {
 public:
  GizmoRecorder() {
    previous_ = GizmosExt::SetSink([this](const GizmosExt::WireBox& box) { boxes.push_back(box); });
  }
  // Without this the sink would go on pointing to a destroyed recorder in later tests.
  ~GizmoRecorder() { GizmosExt::SetSink(previous_); }
  std::vector<GizmosExt::WireBox> boxes;

 private:
  GizmosExt::Sink previous_;
};

TEST(GizmosExtTest, DrawRectIsAThinWireBoxInTheCurrentColourAndNothingWithoutASink) {
  GizmosExt::DrawRect(RectF(0.f, 0.f, 1.f, 1.f));  // no sink: nothing happens
  GizmoRecorder rec;
  GizmosExt::SetColor(ColorRGBA(1.f, 0.f, 0.f, 0.5f));
  GizmosExt::DrawRect(RectF(2.f, -4.f, 6.f, 2.f));
  ASSERT_EQ(rec.boxes.size(), 1u);
  // The rectangle is given as corner and size, so the centre is (2 + 6/2, -4 + 2/2) = (5, -3). The
  // depth and thickness of 0.01 are fixed.
  EXPECT_EQ(rec.boxes[0].center, Vec3(5.f, -3.f, 0.01f));
  EXPECT_EQ(rec.boxes[0].size, Vec3(6.f, 2.f, 0.01f));
  EXPECT_EQ(rec.boxes[0].color, ColorRGBA(1.f, 0.f, 0.f, 0.5f));
}

TEST(ZoneTest, DefaultsAndTheRectangleFromTheDrawingStep) {
  engine::Scene scene;
  engine::SceneNode& node = scene.CreateNode("zone");
  Zone& zone = node.AddComponent<Zone>();
  EXPECT_EQ(zone.editorColor, ColorRGBA(0.f, 1.f, 0.f, 1.f));
  EXPECT_EQ(zone.Size(), Vec2(0.f));
  EXPECT_EQ(zone.Rectangle(), RectF());

  zone.width = 4.f;
  zone.height = 2.f;
  // The z of 99 must not matter: the box below is still expected at 0.01.
  node.SetPosition(Vec3(10.f, 20.f, 99.f));
  EXPECT_EQ(zone.Rectangle(), RectF()) << "not recomputed outside the drawing step";
  GizmoRecorder rec;
  zone.DrawGizmos();
  // The zone is centred on its node: 10 - 4/2 = 8 and 20 - 2/2 = 19 give the corner.
  EXPECT_EQ(zone.Rectangle(), RectF(8.f, 19.f, 4.f, 2.f));
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].center, Vec3(10.f, 20.f, 0.01f));
  EXPECT_EQ(rec.boxes[0].color, zone.editorColor);
}

TEST(ZoneTest, RandomPositionDrawsXThenYInsideTheStoredRectangle) {
  engine::Scene scene;
  engine::SceneNode& node = scene.CreateNode("zone");
  Zone& zone = node.AddComponent<Zone>();
  // Set directly, without the drawing step, so x spans -2..2 and y spans 5..6 wherever the node
  // is.
  zone.rectangle = RectF(-2.f, 5.f, 4.f, 1.f);
  node.SetPosition(Vec3(100.f, 100.f, 0.f));  // the stored rectangle stays where it was

  for (uint64_t seed = 0; seed < 50; ++seed) {
    engine::Random::Seed(seed);
    const Vec2 p = zone.RandomPosition();
    EXPECT_TRUE(zone.rectangle.Contains(p)) << p.x << ", " << p.y;
    // Replays the same seed with the two draws written out. Drawing y first would give another
    // point, so changing the order would change seeded runs.
    engine::Random::Seed(seed);
    const float x = engine::Random::Range(-2.f, 2.f);
    const float y = engine::Random::Range(5.f, 6.f);
    EXPECT_EQ(p, Vec2(x, y)) << "x is the first draw, y the second";
  }
  // A degenerate rectangle gives its corner.
  zone.rectangle = RectF(3.f, 4.f, 0.f, 0.f);
  EXPECT_EQ(zone.RandomPosition(), Vec2(3.f, 4.f));
}

}  // namespace
