// Gives the scene's components their preference store and drives its commits: the frame's
// changes are handed to the writer at the end of every frame (those that may wait once they
// have waited long enough), and quitting flushes.
// Going to the background is the program's to report: it calls Store().Flush().
#pragma once

#include "engine/core/SceneService.h"
#include "engine/platform/PreferenceStore.h"

#include <memory>

namespace engine {

class PreferenceStoreService : public SceneService {
 public:
  // A store of its own in memory only (tests, tools).
  explicit PreferenceStoreService(Scene& scene);
  // Owns `store`.
  PreferenceStoreService(Scene& scene, std::unique_ptr<PreferenceStore> store);
  // Uses a store owned elsewhere, which must outlive the scene.
  PreferenceStoreService(Scene& scene, PreferenceStore& store);

  PreferenceStore& Store() { return *store_; }

  void OnStage(FrameStage stage, float dt) override;
  FrameStages Stages() const override { return StageBit(FrameStage::EndOfFrame); }
  void OnApplicationQuit() override;

 private:
  Scene& scene_;
  std::unique_ptr<PreferenceStore> owned_;
  PreferenceStore* store_;
};

}  // namespace engine
