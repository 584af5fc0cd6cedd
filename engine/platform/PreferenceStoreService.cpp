/*
 * Runs the frame and quit hooks through store_ alone, whether the store is owned or borrowed.
 */
#include "engine/platform/PreferenceStoreService.h"

namespace engine {

PreferenceStoreService::PreferenceStoreService(Scene& scene)
    : PreferenceStoreService(scene, PreferenceStore::InMemory()) {}

// owned_ is declared before store_, so it is initialised first and get() sees the moved-in store.
PreferenceStoreService::PreferenceStoreService(Scene&, std::unique_ptr<PreferenceStore> store)
    : owned_(std::move(store)), store_(owned_.get()) {}

PreferenceStoreService::PreferenceStoreService(Scene&, PreferenceStore& store) : store_(&store) {}

void PreferenceStoreService::OnStage(FrameStage stage, float) {
  if (stage == FrameStage::EndOfFrame) store_->EndFrame();
}

void PreferenceStoreService::OnApplicationQuit() { store_->Flush(); }

}  // namespace engine
