// Runs the scene's timed routines (see TimedRoutine.h). Routines resume in the Routines
// stage, in the order they were started, once the scene's game time (TimeSinceStart) has
// reached the end of their wait; every wait, even of 0 s, lasts into a later frame, so time
// scale 0 holds them all. An exception thrown inside a routine is logged as an error and
// ends that routine only. Stopping a routine that is running right now (from inside itself,
// from a routine it started, or by disabling its owner) lets its current step run on to its
// next wait, where it ends; any other stop destroys its frame at once.
#pragma once

#include "engine/core/SceneService.h"
#include "engine/routine/TimedRoutine.h"

#include <cstdint>
#include <memory>

namespace engine {

class Component;
class Scene;
class RoutineService;

// Refers to a started routine; Stop on a finished or stopped routine does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  void Stop();
  explicit operator bool() const { return IsRunning(); }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

 private:
  friend class RoutineService;
  RoutineHandle(RoutineService* service, uint64_t id) : service_(service), id_(id) {}
  RoutineService* service_ = nullptr;
  uint64_t id_ = 0;
};

class RoutineService : public SceneService {
 public:
  explicit RoutineService(Scene& scene);
  ~RoutineService() override;

  // Runs the routine's first step now (up to its first wait) and returns its handle; a
  // routine that ended in that first step returns a handle that is not running.
  RoutineHandle Start(Component& owner, TimedRoutine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Component& owner);
  int RunningCount() const;

  void OnStage(FrameStage stage, float dt) override;
  FrameStages Stages() const override { return StageBit(FrameStage::Routines); }
  void OnComponentDisabled(Component& component) override;

 private:
  friend class RoutineHandle;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
