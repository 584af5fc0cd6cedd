/*
 * Turns calls on a handle into work on the record that its id names in the service's store. Plain
 * settings look the record up anew on each call and write straight into it, while sequence
 * building and killing go to the store, which checks the state of the records involved. The
 * configuring calls return the handle itself, so they can be chained even after the tween has
 * ended.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/TweenStore.h"

#include <algorithm>
#include <utility>

namespace engine {

// The pointer leads into the store's arrays, which move as tweens come and go, so use it at once
// and don't keep it.
TweenRecord* TweenHandle::Live() const { return service_ ? service_->store_->FindLive(id_) : nullptr; }

bool TweenHandle::IsActive() const { return Live() != nullptr; }

void TweenHandle::Kill(bool complete) {
  if (service_) service_->store_->Kill(id_, complete);
}

TweenHandle& TweenHandle::SetEase(EaseKind ease) {
  if (TweenRecord* t = Live()) t->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (TweenRecord* t = Live()) {
    // -3 becomes -1 (endless), 0 becomes 1, and 4 stays 4.
    t->loops = loops < 0 ? -1 : std::max(1, loops);
    t->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Written as a greater-than test so that NaN also becomes 0.
  if (TweenRecord* t = Live()) t->delay = seconds > 0.f ? seconds : 0.f;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (TweenRecord* t = Live()) t->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::Append(TweenHandle tween) {
  if (!service_) return *this;
  // Ids are unique only within one store; an id from another scene could name an unrelated tween
  // here.
  if (tween.service_ != service_) {
    Log::Error("Tween Append: the tween to add is empty or belongs to another scene");
    return *this;
  }
  service_->store_->Append(id_, tween.id_, false);
  return *this;
}

TweenHandle& TweenHandle::Join(TweenHandle tween) {
  if (!service_) return *this;
  if (tween.service_ != service_) {
    Log::Error("Tween Join: the tween to add is empty or belongs to another scene");
    return *this;
  }
  service_->store_->Append(id_, tween.id_, true);
  return *this;
}

TweenHandle& TweenHandle::AppendInterval(float seconds) {
  if (service_) service_->store_->AppendInterval(id_, seconds);
  return *this;
}

TweenHandle& TweenHandle::AppendCallback(std::function<void()> callback) {
  if (service_) service_->store_->AppendCallback(id_, std::move(callback));
  return *this;
}

}  // namespace engine
