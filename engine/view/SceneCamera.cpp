#include "engine/view/SceneCamera.h"

#include "engine/core/Scene.h"

#include <vector>

namespace engine {

namespace {

// Cameras register as they become active, so that finding the main camera (asked many times
// per frame by pointer routing, projections and look-at components) never walks the tree.
class CameraRegistry : public SceneService {
 public:
  explicit CameraRegistry(Scene&) {}
  std::vector<Handle<SceneCamera>> cameras;
};

}  // namespace

SceneCamera* SceneCamera::Main(Scene& scene) {
  auto& registry = scene.Service<CameraRegistry>();
  for (const auto& h : registry.cameras)
    if (SceneCamera* c = h.Get(); c && c->IsActiveAndEnabled()) return c;
  // Before the cameras' enable steps (a scene being built or starting up, whose creation
  // steps may already ask): the first active, enabled camera in the tree.
  SceneCamera* found = nullptr;
  scene.WalkNodes([&](SceneNode& n) {
    if (found || !n.ActiveInHierarchy()) return;
    if (auto* c = n.GetComponent<SceneCamera>(); c && c->Enabled()) found = c;
  });
  return found;
}

void SceneCamera::OnEnable() { GetScene().Service<CameraRegistry>().cameras.emplace_back(this); }

void SceneCamera::OnDisable() {
  std::erase_if(GetScene().Service<CameraRegistry>().cameras,
                [&](const Handle<SceneCamera>& h) { return h.Get() == this || !h; });
}

float SceneCamera::Aspect() const {
  const Vec2 s = const_cast<SceneCamera*>(this)->GetScene().ScreenSize();
  return s.y > 0.f ? s.x / s.y : 1.f;
}

Mat4 SceneCamera::ViewMatrix() const {
  // World is left-handed (+z forward); flip z so the camera looks down -z as GL expects.
  // Scale is ignored: a camera's view never stretches.
  const Mat4 worldToCam = glm::inverse(glm::translate(Mat4(1.f), Node().Position()) * glm::mat4_cast(Node().Rotation()));
  const Mat4 flip = glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f));
  return flip * worldToCam;
}

Mat4 SceneCamera::ProjectionMatrix() const {
  return glm::perspective(fieldOfView * kDegToRad, Aspect(), nearClip, farClip);
}

Vec3 SceneCamera::WorldToScreenPoint(Vec3 world) const {
  const Vec2 size = const_cast<SceneCamera*>(this)->GetScene().ScreenSize();
  const Vec4 view = ViewMatrix() * Vec4(world, 1.f);
  const Vec4 clip = ProjectionMatrix() * view;
  const float w = clip.w != 0.f ? clip.w : 1e-6f;
  const Vec3 ndc = Vec3(clip) / w;
  return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, -view.z};
}

Ray SceneCamera::ScreenPointToRay(Vec3 screen) const {
  const Vec2 size = const_cast<SceneCamera*>(this)->GetScene().ScreenSize();
  const float nx = size.x > 0.f ? screen.x / size.x * 2.f - 1.f : 0.f;
  const float ny = size.y > 0.f ? screen.y / size.y * 2.f - 1.f : 0.f;
  const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
  // Direction in camera space (+z forward), then into the world.
  const Vec3 local(nx * tanHalf * Aspect(), ny * tanHalf, 1.f);
  Ray ray;
  ray.direction = glm::normalize(Node().Rotation() * local);
  ray.origin = Node().Position() + ray.direction * (nearClip / glm::dot(ray.direction, Node().Forward()));
  return ray;
}

}  // namespace engine
