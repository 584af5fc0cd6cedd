/*
 * Passes two moments of the scene's life to a preference store, the end of a frame as EndFrame()
 * and quitting as Flush(), through store_ whether the store is owned or borrowed.
 */
#include "engine/platform/PreferenceStoreService.h"

#include "engine/core/Scene.h"

namespace engine {

PreferenceStoreService::PreferenceStoreService(Scene& scene)
    : PreferenceStoreService(scene, PreferenceStore::InMemory()) {}

// owned_ is declared before store_ and so is initialised first; the other order would read owned_
// before it exists.
PreferenceStoreService::PreferenceStoreService(Scene& scene, std::unique_ptr<PreferenceStore> store)
    : scene_(scene), owned_(std::move(store)), store_(owned_.get()) {}

PreferenceStoreService::PreferenceStoreService(Scene& scene, PreferenceStore& store) : scene_(scene), store_(&store) {}

// Waiting changes count the frame's real seconds: a paused game still commits them.
void PreferenceStoreService::OnStage(FrameStage stage, float) {
  if (stage == FrameStage::EndOfFrame) store_->EndFrame(scene_.Time().UnscaledDeltaTime());
}

void PreferenceStoreService::OnApplicationQuit() { store_->Flush(); }

}  // namespace engine
