// The tweening service of a scene: updated once per frame (Tweens stage) in scaled time, so
// time scale 0 freezes every tween. A tween reads its start value when it first updates
// (for a sequence child: when its turn comes), so "from where it is" means from where the
// target is when the tween begins. A tween whose target was destroyed ends quietly, without
// its completion callback. Duration 0 completes on the next update.
#pragma once

#include "engine/core/ColorAlpha.h"
#include "engine/core/SceneService.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>

namespace engine {

class Object;
class Scene;
class SceneNode;

class TweenService : public SceneService {
 public:
  explicit TweenService(Scene& scene);
  ~TweenService() override;

  // World position.
  TweenHandle Move(SceneNode& node, Vec3 to, float duration, bool snapping = false);
  TweenHandle LocalMove(SceneNode& node, Vec3 to, float duration, bool snapping = false);
  // World rotation to Euler angles (degrees), the shortest way.
  TweenHandle Rotate(SceneNode& node, Vec3 eulerTo, float duration);
  TweenHandle LocalRotate(SceneNode& node, Vec3 eulerTo, float duration);
  // Local scale.
  TweenHandle Scale(SceneNode& node, Vec3 to, float duration);
  TweenHandle ShakePosition(SceneNode& node, const ShakeSettings& settings);
  TweenHandle ShakeScale(SceneNode& node, const ShakeSettings& settings);
  // Colour alpha of an image, label or sprite; `owner` is the scene object it belongs to.
  TweenHandle Fade(Object& owner, IColorAlpha& target, float to, float duration);
  // Any float through a getter and a setter, alive as long as `owner`.
  TweenHandle To(Object& owner, std::function<float()> get, std::function<void(float)> set, float to, float duration);
  // An empty sequence to Append / Join tweens to.
  TweenHandle Sequence();

  int ActiveCount() const;

  void OnStage(FrameStage stage, float dt) override;

 private:
  friend class TweenHandle;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
