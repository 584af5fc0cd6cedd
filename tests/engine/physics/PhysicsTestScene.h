// A small running scene for the physics tests: boxes and spheres on layers, frame stepping,
// and a component that records the contacts it hears.
#pragma once

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

// "receiver<-other" for every OnCollisionBegin, in delivery order.
inline std::vector<std::string>& ContactTrace() {
  // One list for the whole process, handed out by reference so that tests can clear it; without
  // clearing, entries would carry over from one test to the next.
  static std::vector<std::string> trace;
  return trace;
}

// Writes each contact into the shared trace and then runs an optional hook, which lets a test
// change the scene in the middle of delivery.
class ContactLog : public engine::Component {
 public:
  ContactLog() = default;
  explicit ContactLog(std::function<void(ContactLog&, engine::SceneNode&)> hook) : onBegin(std::move(hook)) {}
  std::function<void(ContactLog&, engine::SceneNode&)> onBegin;
  void OnCollisionBegin(engine::SceneNode& other) override {
    // Recorded before the hook runs, so the contact is on the trace even when the hook destroys
    // either node.
    ContactTrace().push_back(Node().Name() + "<-" + other.Name());
    if (onBegin) onBegin(*this, other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // A fixture that overrides this must call it, or it starts with the previous test's contacts.
  void SetUp() override { ContactTrace().clear(); }

  engine::PhysicsWorld& Physics() { return physics; }

  // The position is in world space even under a parent. Boxes made before Start get their creation
  // steps there.
  engine::SceneNode& Box(const std::string& name, engine::Vec3 position, engine::Vec3 size = engine::Vec3(1.f),
                         int layer = 0, engine::SceneNode* parent = nullptr) {
    engine::SceneNode& n = scene.CreateNode(name, parent);
    n.SetPosition(position);
    n.SetLayer(layer);
    n.AddComponent<engine::BoxCollider>(size);
    return n;
  }

  engine::SceneNode& Sphere(const std::string& name, engine::Vec3 position, float radius = 0.5f, int layer = 0) {
    engine::SceneNode& n = scene.CreateNode(name);
    n.SetPosition(position);
    n.SetLayer(layer);
    n.AddComponent<engine::SphereCollider>(radius);
    return n;
  }

  void Start() { scene.RunCreationSteps(); }
  // One frame of 0.02 s: exactly one fixed step.
  void Frames(int count) {
    // The frame time equals the fixed step, so a count of 3 advances the physics by three steps.
    for (int i = 0; i < count; ++i) scene.Frame(engine::GameTime::kFixedDeltaTime);
  }

  std::optional<engine::RaycastHit> CastZ(engine::Vec3 origin, float maxDistance, engine::PhysicsLayerMask mask) {
    return Physics().Raycast(engine::Ray{origin, engine::Vec3(0.f, 0.f, 1.f)}, maxDistance, mask);
  }

  engine::Scene scene;
  // Must stay below scene, which its initialiser uses. The scene owns the world, and this is a
  // reference to it.
  engine::PhysicsWorld& physics = scene.AddService<engine::PhysicsWorld>();
};

}  // namespace physics_test
