// The tweening service of a scene: updated once per frame (Tweens stage) in scaled time, so
// time scale 0 freezes every tween. A tween reads its start value when it first updates
// (for a sequence child: when its turn comes), so "from where it is" means from where the
// target is when the tween begins. A tween whose target was destroyed ends quietly, without
// its completion callback (a sequence ends the same way once one of its children finds its
// target gone). Duration 0 completes on the next update. Tweens created during an update
// (from a callback) run from the next one. Tweens update in the order they were created,
// so of two tweens of one property the later one shows.
//
// Position and scale shakes move the node's local position / scale around the value it had
// when the shake began, and draw their steps from engine::Random when they are created, so
// a seeded run shakes the same way each time.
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
class TweenStore;
struct TweenRecord;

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
  // Shakes of local position and local scale (see ShakeSettings); they keep the default
  // ease unless given another, which then maps time onto the shake's steps.
  TweenHandle ShakePosition(SceneNode& node, const ShakeSettings& settings);
  TweenHandle ShakeScale(SceneNode& node, const ShakeSettings& settings);
  // Colour alpha of an image, label or sprite; `owner` is the scene object it belongs to.
  TweenHandle Fade(Object& owner, IColorAlpha& target, float to, float duration);
  // Any float through a getter and a setter, alive as long as `owner`.
  TweenHandle To(Object& owner, std::function<float()> get, std::function<void(float)> set, float to, float duration);
  // An empty sequence to Append / Join tweens to. Its own ease (which warps the sequence's
  // clock, its children keeping theirs) is Linear until SetEase names another.
  TweenHandle Sequence();

  // Running tweens and sequences; children of a sequence are not counted.
  int ActiveCount() const;

  void OnStage(FrameStage stage, float dt) override;
  void OnNodeActivated(SceneNode& node) override;
  FrameStages Stages() const override { return StageBit(FrameStage::Tweens); }

 private:
  friend class TweenHandle;
  TweenHandle Make(TweenRecord record);
  std::unique_ptr<TweenStore> store_;
};

}  // namespace engine
