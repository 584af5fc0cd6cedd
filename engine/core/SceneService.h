// A scene-wide service (tweens, routines, physics, pointer routing, the store...) that the
// frame loop calls at fixed points of the frame. Services live as long as their scene.
#pragma once

namespace engine {

class Scene;
class SceneNode;
class Component;

// The points of a frame at which services run, in frame order (see Scene::Frame).
enum class FrameStage {
  Input,       // before any per-frame step: pointer and keyboard events of this frame
  Routines,    // after the per-frame steps: timed routines resume
  Tweens,      // after routines: tweens advance
  FixedStep,   // once per fixed step, after the components' fixed steps: physics
  EndOfFrame,  // after deferred destroys: commits of this frame's changes
};
constexpr unsigned kFrameStageCount = 5;

// A set of stages, a bit per stage.
using FrameStages = unsigned;
constexpr FrameStages StageBit(FrameStage stage) { return 1u << static_cast<unsigned>(stage); }
constexpr FrameStages kNoStage = 0;
constexpr FrameStages kEveryStage = (1u << kFrameStageCount) - 1;

class SceneService {
 public:
  virtual ~SceneService() = default;
  // Called at `stage`; `dt` is the scaled frame duration (the fixed step for FixedStep).
  virtual void OnStage(FrameStage stage, float dt) {
    (void)stage;
    (void)dt;
  }
  // The stages OnStage is called at, asked once when the service is added to its scene:
  // every stage unless the service says which it uses (one that only answers questions uses
  // none). The frame calls a dozen services at five stages, and most have nothing to do.
  virtual FrameStages Stages() const { return kEveryStage; }
  // A component stopped being active and enabled (node deactivated, disabled or destroyed).
  virtual void OnComponentDisabled(Component& component) { (void)component; }
  // `node` and what is active below it became active in the hierarchy: called before their
  // components' enable steps, so that a service can bring them up to date first.
  virtual void OnNodeActivated(SceneNode& node) { (void)node; }
  // A node is about to be deleted at the end of the frame.
  virtual void OnNodeDestroyed(SceneNode& node) { (void)node; }
  // The application is quitting (after the components' quit steps).
  virtual void OnApplicationQuit() {}
};

}  // namespace engine
