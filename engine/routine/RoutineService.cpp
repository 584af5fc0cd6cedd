#include "engine/routine/RoutineService.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Game time is a sum of float frame durations; a wait that ends within a microsecond of a
// frame's time counts as over in that frame (float rounding must not cost a frame).
constexpr double kEpsilon = 1e-6;

using Frame = coro::coroutine_handle<TimedRoutine::promise_type>;

std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

struct RoutineService::Impl {
  struct Entry {
    uint64_t id = 0;
    Frame frame;
    Component* owner = nullptr;
    std::shared_ptr<const LifeToken> ownerLife;
    double suspendedAt = 0.0;  // game time of the last suspension
    bool running = false;      // inside a step right now
    bool stopped = false;
  };

  explicit Impl(Scene& s) : scene(s) {}
  ~Impl() {
    for (auto& e : entries)
      if (e->frame) e->frame.destroy();
  }

  Entry* Find(uint64_t id) {
    for (auto& e : entries)
      if (e->id == id) return e->stopped ? nullptr : e.get();
    return nullptr;
  }

  std::string OwnerName(const Entry& e) const {
    if (!e.owner || (e.ownerLife && e.ownerLife->destroyed)) return "<destroyed>";
    return e.owner->Node().Name();
  }

  // The frame goes at once, unless the routine is inside a step: then it goes as soon as
  // that step reaches its next wait.
  void Stop(Entry& e) {
    if (e.stopped) return;
    e.stopped = true;
    if (e.running || !e.frame) return;
    Frame f = e.frame;
    e.frame = {};
    f.destroy();  // may run destructors of the routine's locals, which may stop others
  }

  void Finish(Entry& e) {
    e.stopped = true;
    if (!e.frame) return;
    Frame f = e.frame;
    e.frame = {};
    f.destroy();
  }

  void Resume(Entry& e, double now) {
    auto& promise = e.frame.promise();
    promise.now = now;
    promise.waiting = false;
    e.running = true;
    ++depth;
    e.frame.resume();
    --depth;
    e.running = false;
    if (promise.error) {
      Log::Error("Routine on '" + OwnerName(e) + "' stopped by an error: " + Describe(promise.error));
      Finish(e);
      return;
    }
    if (e.stopped || e.frame.done() || !promise.waiting) {
      Finish(e);
      return;
    }
    e.suspendedAt = now;
  }

  void Compact() {
    if (depth > 0 || iterating > 0) return;
    std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->frame; });
  }

  Scene& scene;
  std::vector<std::unique_ptr<Entry>> entries;  // in start order; entries keep their address
  uint64_t nextId = 0;
  int depth = 0;      // nesting of running steps
  int iterating = 0;  // inside the Routines stage
};

// --- handle ------------------------------------------------------------------------------

bool RoutineHandle::IsRunning() const { return service_ && service_->impl_->Find(id_) != nullptr; }

void RoutineHandle::Stop() {
  if (service_) service_->Stop(*this);
}

// --- service -----------------------------------------------------------------------------

RoutineService::RoutineService(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
RoutineService::~RoutineService() = default;

RoutineHandle RoutineService::Start(Component& owner, TimedRoutine routine) {
  Frame frame = routine.Release();
  if (!frame) return {};
  if (!owner.IsActiveAndEnabled()) {
    Log::Error("Routine not started on '" + owner.Node().Name() + "': its component is not active and enabled");
    frame.destroy();
    return {};
  }
  auto owned = std::make_unique<Impl::Entry>();
  Impl::Entry* e = owned.get();
  e->id = ++impl_->nextId;
  e->frame = frame;
  e->owner = &owner;
  e->ownerLife = owner.Life();
  impl_->entries.push_back(std::move(owned));
  // Listed before its first step, so that the step can stop it (or disable its owner).
  impl_->Resume(*e, impl_->scene.Time().TimeSinceStart());
  const bool running = !e->stopped;
  const uint64_t id = e->id;
  impl_->Compact();
  return running ? RoutineHandle(this, id) : RoutineHandle{};
}

void RoutineService::Stop(RoutineHandle handle) {
  if (handle.service_ != this) return;
  if (Impl::Entry* e = impl_->Find(handle.id_)) impl_->Stop(*e);
}

void RoutineService::StopAll(Component& owner) {
  // Destroying a frame runs the destructors of its locals, which may start or stop routines.
  ++impl_->iterating;
  for (size_t i = 0; i < impl_->entries.size(); ++i) {
    Impl::Entry& e = *impl_->entries[i];
    if (e.owner == &owner && !e.stopped) impl_->Stop(e);
  }
  --impl_->iterating;
  impl_->Compact();
}

int RoutineService::RunningCount() const {
  int n = 0;
  for (const auto& e : impl_->entries) n += !e->stopped;
  return n;
}

void RoutineService::OnStage(FrameStage stage, float) {
  if (stage != FrameStage::Routines) return;
  const double now = impl_->scene.Time().TimeSinceStart();
  ++impl_->iterating;
  // Routines started during this pass suspended at `now` and wait for a later frame.
  for (size_t i = 0; i < impl_->entries.size(); ++i) {
    Impl::Entry& e = *impl_->entries[i];
    if (e.stopped || e.running || !e.frame) continue;
    if (e.ownerLife->destroyed || !e.owner->IsActiveAndEnabled()) {
      impl_->Stop(e);
      continue;
    }
    auto& promise = e.frame.promise();
    if (now + kEpsilon >= promise.wakeAt && now > e.suspendedAt) impl_->Resume(e, now);
  }
  --impl_->iterating;
  impl_->Compact();
}

void RoutineService::OnComponentDisabled(Component& component) { StopAll(component); }

}  // namespace engine
