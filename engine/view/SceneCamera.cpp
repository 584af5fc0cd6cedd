#include "engine/view/SceneCamera.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Cameras register as they become active, so that finding the main camera (asked many times
// per frame by pointer routing, projections and look-at components) never walks the tree.
class CameraRegistry : public SceneService {
 public:
  explicit CameraRegistry(Scene&) {}
  FrameStages Stages() const override { return kNoStage; }
  std::vector<Handle<SceneCamera>> cameras;
  std::vector<SceneCamera*> insets;  // rebuilt by Insets()
};

// The registry is this file's own bookkeeping, which no scene builder configures: the first
// camera of a scene makes it.
CameraRegistry& Registry(Scene& scene) {
  if (auto* registry = scene.FindService<CameraRegistry>()) return *registry;
  return scene.AddService<CameraRegistry>();
}

// The first active inset for which `holds` is true, without building the list of insets:
// projections ask this for every point.
template <class F>
SceneCamera* FirstInset(Scene& scene, F&& holds) {
  if (auto* registry = scene.FindService<CameraRegistry>())
    for (const auto& h : registry->cameras)
      if (SceneCamera* c = h.Get(); c && c->subject && c->IsActiveAndEnabled() && holds(*c)) return c;
  return nullptr;
}

}  // namespace

SceneCamera* SceneCamera::Main(Scene& scene) {
  if (auto* registry = scene.FindService<CameraRegistry>())
    for (const auto& h : registry->cameras)
      if (SceneCamera* c = h.Get(); c && !c->subject && c->IsActiveAndEnabled()) return c;
  // Before the cameras' enable steps (a scene being built or starting up, whose creation
  // steps may already ask): the first active, enabled camera in the tree.
  SceneCamera* found = nullptr;
  scene.WalkNodes([&](SceneNode& n) {
    if (found || !n.ActiveInHierarchy()) return;
    if (auto* c = n.GetComponent<SceneCamera>(); c && c->Enabled() && !c->subject) found = c;
  });
  return found;
}

const std::vector<SceneCamera*>& SceneCamera::Insets(Scene& scene) {
  CameraRegistry& registry = Registry(scene);
  registry.insets.clear();
  for (const auto& h : registry.cameras)
    if (SceneCamera* c = h.Get(); c && c->subject && c->IsActiveAndEnabled()) registry.insets.push_back(c);
  return registry.insets;
}

SceneCamera* SceneCamera::Showing(Scene& scene, Vec3 world) {
  // One walk for both questions (the first inset holding the point, else the main camera):
  // every facing label and kept-in-view element asks this every frame.
  SceneCamera* main = nullptr;
  if (auto* registry = scene.FindService<CameraRegistry>())
    for (const auto& h : registry->cameras) {
      SceneCamera* c = h.Get();
      if (!c) continue;
      if (c->subject) {
        if (c->IsActiveAndEnabled() && c->subject->Contains(world)) return c;
      } else if (!main && c->IsActiveAndEnabled()) {
        main = c;
      }
    }
  return main ? main : Main(scene);
}

void SceneCamera::OnEnable() { Registry(GetScene()).cameras.emplace_back(this); }

void SceneCamera::OnDisable() {
  std::erase_if(Registry(GetScene()).cameras,
                [&](const Handle<SceneCamera>& h) { return h.Get() == this || !h; });
}

Vec2 SceneCamera::ViewportOrigin() const {
  return viewport.min * const_cast<SceneCamera*>(this)->GetScene().ScreenSize();
}

Vec2 SceneCamera::ViewportSize() const {
  return (viewport.max - viewport.min) * const_cast<SceneCamera*>(this)->GetScene().ScreenSize();
}

bool SceneCamera::ViewportContains(Vec2 screen) const {
  const Vec2 lo = ViewportOrigin(), hi = lo + ViewportSize();
  return screen.x >= lo.x && screen.x < hi.x && screen.y >= lo.y && screen.y < hi.y;
}

float SceneCamera::Aspect() const {
  const Vec2 s = ViewportSize();
  return s.x > 0.f && s.y > 0.f ? s.x / s.y : 1.f;
}

float SceneCamera::PixelsPerUnitAt(Vec3 world) const {
  // The shift moves the picture, it does not scale it.
  const float depth = std::max(glm::dot(world - Node().Position(), Node().Forward()), nearClip);
  return ViewportSize().y / (2.f * std::tan(fieldOfView * kDegToRad * 0.5f) * depth);
}

const SceneCamera::Projection& SceneCamera::Current() const {
  Scene& scene = const_cast<SceneCamera*>(this)->GetScene();
  const ProjectionKey key{Node().TransformVersion(), scene.ScreenSize(), fieldOfView, nearClip, farClip, viewport,
                          lensShift};
  if (key == projectionKey_) return projection_;
  projectionKey_ = key;
  projection_.origin = viewport.min * key.screen;
  projection_.size = (viewport.max - viewport.min) * key.screen;
  projection_.view = ComputeViewMatrix();
  projection_.projection = ComputeProjectionMatrix(projection_.size);
  return projection_;
}

Mat4 SceneCamera::ViewMatrix() const { return Current().view; }

Mat4 SceneCamera::ProjectionMatrix() const { return Current().projection; }

Mat4 SceneCamera::ComputeViewMatrix() const {
  // World is left-handed (+z forward); flip z so the camera looks down -z as GL expects.
  // Scale is ignored: a camera's view never stretches.
  const Mat4 worldToCam = glm::inverse(glm::translate(Mat4(1.f), Node().Position()) * glm::mat4_cast(Node().Rotation()));
  const Mat4 flip = glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f));
  return flip * worldToCam;
}

Mat4 SceneCamera::ComputeProjectionMatrix(Vec2 viewportSize) const {
  // The shift moves the picture in normalised device coordinates: x' = x + shift.x * w.
  Mat4 shift(1.f);
  shift[3][0] = lensShift.x;
  shift[3][1] = lensShift.y;
  const float aspect = viewportSize.x > 0.f && viewportSize.y > 0.f ? viewportSize.x / viewportSize.y : 1.f;
  return shift * glm::perspective(fieldOfView * kDegToRad, aspect, nearClip, farClip);
}

Vec3 SceneCamera::WorldToScreenPoint(Vec3 world) const {
  if (!subject)
    if (const SceneCamera* inset = FirstInset(const_cast<SceneCamera*>(this)->GetScene(),
                                              [&](const SceneCamera& c) { return c.subject->Contains(world); }))
      return inset->OwnWorldToScreenPoint(world);
  return OwnWorldToScreenPoint(world);
}

Ray SceneCamera::ScreenPointToRay(Vec3 screen) const {
  if (!subject)
    if (const SceneCamera* inset = FirstInset(const_cast<SceneCamera*>(this)->GetScene(),
                                              [&](const SceneCamera& c) { return c.ViewportContains(Vec2(screen)); }))
      return inset->OwnScreenPointToRay(screen);
  return OwnScreenPointToRay(screen);
}

void SceneCamera::WorldToScreenPoints(std::span<const Vec3> world, std::span<Vec3> screen) const {
  const size_t n = std::min(world.size(), screen.size());
  const CameraRegistry* registry =
      subject ? nullptr : const_cast<SceneCamera*>(this)->GetScene().FindService<CameraRegistry>();
  const Projection& own = Current();
  for (size_t i = 0; i < n; ++i) {
    const SceneCamera* inset = nullptr;
    if (registry)
      for (const auto& h : registry->cameras)
        if (SceneCamera* c = h.Get(); c && c->subject && c->IsActiveAndEnabled() && c->subject->Contains(world[i])) {
          inset = c;
          break;
        }
    screen[i] = inset ? inset->OwnWorldToScreenPoint(world[i]) : Project(own, world[i]);
  }
}

Vec3 SceneCamera::OwnWorldToScreenPoint(Vec3 world) const { return Project(Current(), world); }

Vec3 SceneCamera::Project(const Projection& p, Vec3 world) {
  const Vec2 origin = p.origin, size = p.size;
  const Vec4 view = p.view * Vec4(world, 1.f);
  const Vec4 clip = p.projection * view;
  const float w = clip.w != 0.f ? clip.w : 1e-6f;
  const Vec3 ndc = Vec3(clip) / w;
  return {origin.x + (ndc.x * 0.5f + 0.5f) * size.x, origin.y + (ndc.y * 0.5f + 0.5f) * size.y, -view.z};
}

Ray SceneCamera::OwnScreenPointToRay(Vec3 screen) const {
  const Vec2 origin = ViewportOrigin(), size = ViewportSize();
  const float nx = (size.x > 0.f ? (screen.x - origin.x) / size.x * 2.f - 1.f : 0.f) - lensShift.x;
  const float ny = (size.y > 0.f ? (screen.y - origin.y) / size.y * 2.f - 1.f : 0.f) - lensShift.y;
  const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
  // Direction in camera space (+z forward), then into the world.
  const Vec3 local(nx * tanHalf * Aspect(), ny * tanHalf, 1.f);
  Ray ray;
  ray.direction = glm::normalize(Node().Rotation() * local);
  ray.origin = Node().Position() + ray.direction * (nearClip / glm::dot(ray.direction, Node().Forward()));
  return ray;
}

}  // namespace engine
