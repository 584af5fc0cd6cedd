// Pointer input on world objects: ray casts from the main camera through the physics world.
#include "UITestScene.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/view/SceneCamera.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace uitest;

namespace {

// Destroys its node on the first drag event.
class DestroyOnDrag : public Component, public IDragHandler, public IEndDragHandler {
 public:
  // Counts into the caller's variables, because the component does not survive the first drag and
  // could not be asked afterwards.
  DestroyOnDrag(int& drags, int& ends) : drags_(drags), ends_(ends) {}
  void OnDrag(const PointerEvent&) override {
    ++drags_;
    // Runs inside the router's event delivery, so the router has to notice the loss before it
    // delivers the next event.
    GetScene().Destroy(Node());
  }
  void OnEndDrag(const PointerEvent&) override { ++ends_; }

 private:
  int& drags_;
  int& ends_;
};

// A camera above and behind the origin looking at it, a box (the "detail") at the origin
// with its handlers on a parent node, and a box (the "crate") off to the side.
class WorldPointerTest : public ::testing::Test {
 protected:
  WorldPointerTest() {
    ui.scene.AddService<PhysicsWorld>();
    SceneNode& cam = ui.scene.CreateNode("Camera");
    // 6 up and 8 back puts the camera 10 units from the origin. It looks straight at it, so the
    // detail shows at the middle of the screen.
    cam.SetPosition({0.f, 6.f, -8.f});
    cam.LookAt({0.f, 0.f, 0.f});
    camera = &cam.AddComponent<SceneCamera>();

    SceneNode& holder = ui.scene.CreateNode("DetailHolder");
    holder.AddComponent<Recorder>(log, "detail");
    detail = &ui.scene.CreateNode("Detail", &holder);
    detail->SetLayer(3);
    detail->AddComponent<BoxCollider>(Vec3(1.f));

    crate = &ui.scene.CreateNode("Crate");
    crate->SetPosition({3.f, 0.f, 0.f});
    crate->AddComponent<BoxCollider>(Vec3(1.f));
    crateClicks = &crate->AddComponent<ClickCounter>();
  }

  // Kept out of the constructor so that a test can add elements or switch the camera off before
  // the scene starts.
  void Start() {
    ui.Start();
    ui.Frame();  // let physics see the colliders where their nodes are
  }

  Vec2 ScreenOf(Vec3 world) const { return Vec2(camera->WorldToScreenPoint(world)); }

  UIScene ui;
  // Declared after ui and so destroyed before it: the Recorders hold a reference to the log and
  // must not use it while the scene is torn down.
  EventLog log;
  SceneCamera* camera = nullptr;
  SceneNode* detail = nullptr;
  SceneNode* crate = nullptr;
  ClickCounter* crateClicks = nullptr;
};

}  // namespace

TEST_F(WorldPointerTest, DragOnAWorldObjectBeginsPastTheThresholdAndEndsOnRelease) {
  Start();
  auto& r = ui.Router();
  const Vec2 p = ScreenOf({0.f, 0.f, 0.f});
  ASSERT_EQ(r.HitWorld(p), detail);

  r.PointerDown(p);
  r.PointerMove(p + Vec2(5.f, 0.f));  // within the threshold
  ui.Frame();
  EXPECT_TRUE(log.entries.empty());

  // 20 pixels passes the threshold, and this one move gives both the begin and the first drag, at
  // the move's position and not at the press. The two moves of the next frame are delivered one by
  // one, not merged, and the release adds only the end: five entries in all.
  r.PointerMove(p + Vec2(20.f, 0.f));
  ui.Frame();
  r.PointerMove(p + Vec2(60.f, 10.f));
  r.PointerMove(p + Vec2(90.f, 30.f));
  ui.Frame();
  r.PointerUp(p + Vec2(90.f, 30.f));
  ui.Frame();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"detail:begin", "detail:drag", "detail:drag", "detail:drag",
                                                    "detail:end"}))
      << "to the handler on the hit node's ancestor; no click after a drag";
  EXPECT_EQ(log.positions, (std::vector<Vec2>{p + Vec2(20.f, 0.f), p + Vec2(20.f, 0.f), p + Vec2(60.f, 10.f),
                                               p + Vec2(90.f, 30.f), p + Vec2(90.f, 30.f)}));
}

TEST_F(WorldPointerTest, PressAndReleaseFarApartInOneFrameIsADragToTheReleasePoint) {
  Start();
  auto& r = ui.Router();
  const Vec2 p = ScreenOf({0.f, 0.f, 0.f});
  r.PointerDown(p);
  // No move is reported: the release alone is past the threshold and has to produce the whole
  // sequence.
  r.PointerUp(p + Vec2(0.f, -150.f));
  ui.Frame();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"detail:begin", "detail:drag", "detail:end"}));
  EXPECT_EQ(log.positions.back(), p + Vec2(0.f, -150.f));
}

TEST_F(WorldPointerTest, AWorldPressReleasedWithoutDraggingIsAClick) {
  Start();
  auto& r = ui.Router();
  const Vec2 c = ScreenOf(crate->Position());
  ASSERT_EQ(r.HitWorld(c), crate);
  ui.Tap(c);
  EXPECT_EQ(crateClicks->clicks, 1);
  EXPECT_EQ(crateClicks->last.position, c);

  r.PointerDown(c);
  r.PointerMove(c + Vec2(3.f, 3.f));  // a shaky finger is still a tap
  r.PointerUp(c + Vec2(3.f, 3.f));
  ui.Frame();
  EXPECT_EQ(crateClicks->clicks, 2);

  r.PointerDown(c);
  r.PointerMove(c + Vec2(40.f, 0.f));  // a swipe over an object without drag handlers
  // Going back to the press point does not make it a click again: having once passed the threshold
  // is what counts.
  r.PointerMove(c);
  r.PointerUp(c);
  ui.Frame();
  EXPECT_EQ(crateClicks->clicks, 2);

  const Vec2 d = ScreenOf({0.f, 0.f, 0.f});
  ui.Tap(d);
  EXPECT_EQ(log.entries, std::vector<std::string>{"detail:click"});
}

TEST_F(WorldPointerTest, UIInFrontTakesThePressAndADragStartedOnUIStaysThere) {
  const Vec2 d = ScreenOf({0.f, 0.f, 0.f});
  ui.Element("catcher", {270.f, 800.f}, {540.f, 320.f}).AddComponent<Recorder>(log, "ui");
  // Has no handler: being a hit target is enough to keep the press from the world.
  ui.Element("buyButton", d, {60.f, 60.f});  // over the detail
  Start();
  auto& r = ui.Router();
  ASSERT_EQ(ui.HitName(d), "buyButton");
  ASSERT_EQ(ui.HitName({270.f, 800.f}), "catcher");

  ui.Tap(d);
  r.PointerDown(d);
  r.PointerMove(d + Vec2(100.f, 0.f));
  r.PointerUp(d + Vec2(100.f, 0.f));
  ui.Frame();
  EXPECT_TRUE(log.entries.empty()) << "the detail behind the UI gets nothing";

  // From the catcher down over the detail: UI drag events only.
  r.PointerDown({270.f, 800.f});
  // These 10 pixels already start the drag, giving begin and drag; the long move adds the second
  // drag. The release is over the crate, yet the end still goes to the catcher that took the
  // press.
  r.PointerMove({270.f, 790.f});
  r.PointerMove(ScreenOf(crate->Position()));
  r.PointerUp(ScreenOf(crate->Position()));
  ui.Frame();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"ui:begin", "ui:drag", "ui:drag", "ui:end"}));
  EXPECT_EQ(crateClicks->clicks, 0);
}

TEST_F(WorldPointerTest, TheWorldMaskAndInactiveObjectsLimitWhatPressesHit) {
  Start();
  auto& r = ui.Router();
  const Vec2 d = ScreenOf({0.f, 0.f, 0.f});
  r.worldMask = PhysicsLayerMask::Of({0});
  EXPECT_EQ(r.HitWorld(d), nullptr) << "the detail is on layer 3";
  EXPECT_EQ(r.HitWorld(ScreenOf(crate->Position())), crate);
  // Every layer is let in again, so the misses below come from the inactive node alone.
  r.worldMask = PhysicsLayerMask::All();
  crate->SetActive(false);
  ui.Frame();
  ui.Tap(ScreenOf(crate->Position()));
  EXPECT_EQ(crateClicks->clicks, 0);
  EXPECT_EQ(r.HitWorld(ScreenOf(crate->Position())), nullptr);
}

TEST_F(WorldPointerTest, ADraggedObjectDestroyedByItsHandlerGetsNoMoreEvents) {
  SceneNode& doomed = ui.scene.CreateNode("Doomed");
  doomed.SetPosition({-3.f, 0.f, 0.f});
  doomed.AddComponent<BoxCollider>(Vec3(1.f));
  int drags = 0, ends = 0;
  auto& handler = doomed.AddComponent<DestroyOnDrag>(drags, ends);
  Start();
  // The handle can still be asked after the node is gone, when the plain reference must no longer
  // be used.
  Handle<DestroyOnDrag> h = handler;
  auto& r = ui.Router();
  const Vec2 p = ScreenOf({-3.f, 0.f, 0.f});
  r.PointerDown(p);
  // The first move starts the drag, raises drags to 1 and destroys the node. The move to 60 is
  // already queued for the same frame and must be dropped, as must the later move and release.
  r.PointerMove(p + Vec2(30.f, 0.f));
  r.PointerMove(p + Vec2(60.f, 0.f));
  ui.Frame();
  ASSERT_TRUE(h.IsDestroyed());
  r.PointerMove(p + Vec2(90.f, 0.f));
  r.PointerUp(p + Vec2(90.f, 0.f));
  ui.Frame();  // nothing left to call: no crash, no use of the destroyed handler
  EXPECT_EQ(drags, 1) << "destroyed within the frame: the second move of that frame is not delivered";
  EXPECT_EQ(ends, 0);
}

TEST_F(WorldPointerTest, WithoutACameraNothingInTheWorldIsHit) {
  camera->Node().SetActive(false);
  Start();
  // The camera component still projects the point while its node is inactive, so the tap lands
  // where the crate would be; it is the router that finds no active camera to cast from.
  ui.Tap(ScreenOf(crate->Position()));
  EXPECT_EQ(crateClicks->clicks, 0);
}
