/*
 * Turns each request into a TweenRecord and hands it to the store, which plays it. The start value
 * is left unset here: the store reads it once the delay has passed, so creating a tween changes
 * nothing on its target. A new record waits in the store's pending list until the next update, and
 * until then ease, loops and delay can still be set through the returned handle.
 */
#include "engine/tween/TweenService.h"

#include "engine/core/Object.h"
#include "engine/core/SceneNode.h"
#include "engine/tween/TweenStore.h"

#include <utility>

namespace engine {
namespace {

float Seconds(float duration) { return duration > 0.f ? duration : 0.f; }  // NaN and negatives: 0

TweenRecord NodeTween(TweenKind kind, SceneNode& node, float duration) {
  TweenRecord r;
  r.kind = kind;
  r.node = &node;
  // The store checks this token before it follows the raw node pointer, so a destroyed node ends
  // the tween.
  r.life = node.Life();
  r.duration = Seconds(duration);
  // One cycle's length; delay and loops are added by the store when it works out the total.
  r.length = r.duration;
  return r;
}

}  // namespace

TweenService::TweenService(Scene&) : store_(std::make_unique<TweenStore>()) {}
// Defined here because unique_ptr needs the complete TweenStore to delete it, and the header only
// declares it.
TweenService::~TweenService() = default;

TweenHandle TweenService::Make(TweenRecord record) { return TweenHandle(this, store_->Add(std::move(record))); }

TweenHandle TweenService::Move(SceneNode& node, Vec3 to, float duration, bool snapping) {
  TweenRecord r = NodeTween(TweenKind::Move, node, duration);
  r.to = to;
  r.snapping = snapping;
  return Make(std::move(r));
}

TweenHandle TweenService::LocalMove(SceneNode& node, Vec3 to, float duration, bool snapping) {
  TweenRecord r = NodeTween(TweenKind::LocalMove, node, duration);
  r.to = to;
  r.snapping = snapping;
  return Make(std::move(r));
}

TweenHandle TweenService::Rotate(SceneNode& node, Vec3 eulerTo, float duration) {
  TweenRecord r = NodeTween(TweenKind::Rotate, node, duration);
  r.rotationTo = EulerToQuat(eulerTo);
  return Make(std::move(r));
}

TweenHandle TweenService::LocalRotate(SceneNode& node, Vec3 eulerTo, float duration) {
  TweenRecord r = NodeTween(TweenKind::LocalRotate, node, duration);
  r.rotationTo = EulerToQuat(eulerTo);
  return Make(std::move(r));
}

TweenHandle TweenService::Scale(SceneNode& node, Vec3 to, float duration) {
  TweenRecord r = NodeTween(TweenKind::Scale, node, duration);
  r.to = to;
  return Make(std::move(r));
}

TweenHandle TweenService::ShakePosition(SceneNode& node, const ShakeSettings& settings) {
  TweenRecord r = NodeTween(TweenKind::ShakePosition, node, settings.duration);
  r.snapping = settings.snapping;
  // The whole path is drawn now, so random numbers are used in creation order. A 0.5 s shake at
  // vibrato 10 gets 5 steps; a duration of 0 still gets 2.
  r.Extra().shake = ShakePath::Make(settings);
  return Make(std::move(r));
}

TweenHandle TweenService::ShakeScale(SceneNode& node, const ShakeSettings& settings) {
  TweenRecord r = NodeTween(TweenKind::ShakeScale, node, settings.duration);
  r.snapping = settings.snapping;
  r.Extra().shake = ShakePath::Make(settings);
  return Make(std::move(r));
}

TweenHandle TweenService::Fade(Object& owner, IColorAlpha& target, float to, float duration) {
  TweenRecord r;
  r.kind = TweenKind::Fade;
  r.alpha = &target;
  // The alpha pointer is guarded only by the owner's token, so the target must live as long as the
  // owner.
  r.life = owner.Life();
  // Single floats travel in the x component of from and to.
  r.to.x = to;
  r.duration = Seconds(duration);
  r.length = r.duration;
  return Make(std::move(r));
}

TweenHandle TweenService::To(Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
                             float duration) {
  TweenRecord r;
  r.kind = TweenKind::Float;
  r.life = owner.Life();
  r.to.x = to;
  r.duration = Seconds(duration);
  r.length = r.duration;
  r.Extra().get = std::move(get);
  r.Extra().set = std::move(set);
  return Make(std::move(r));
}

TweenHandle TweenService::Sequence() {
  TweenRecord r;
  r.kind = TweenKind::Sequence;
  // Replaces the record's default ease, which would otherwise warp the clock that places the
  // children. With no life token, the sequence ends through its children's targets instead.
  r.ease = EaseKind::Linear;
  return Make(std::move(r));
}

int TweenService::ActiveCount() const { return store_->ActiveCount(); }

// The node is ignored: the store checks each running tween that owes a value and settles those
// whose node is now active in the hierarchy.
void TweenService::OnNodeActivated(SceneNode&) { store_->SettleActivated(); }

void TweenService::OnStage(FrameStage stage, float dt) {
  if (stage == FrameStage::Tweens) store_->Update(dt);
}

}  // namespace engine
