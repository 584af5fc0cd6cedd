#include "startup/SocialSdkInitializer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/SocialSdk.h"

namespace Code {

void SocialSdkInitializer::OnCreate() {
  auto& sdk = GetScene().Service<engine::SocialSdk>();
  // A second start of the scene in the same process finds the SDK ready: activate only.
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    return;
  }
  // The SDK keeps the callbacks beyond this component's life; handles make a late call harmless.
  engine::Handle<SocialSdkInitializer> self(this);
  sdk.Init(
      [self] {
        if (SocialSdkInitializer* s = self.Get()) s->InitCallback();
      },
      [self](bool isGameShown) {
        if (SocialSdkInitializer* s = self.Get()) s->OnHideGame(isGameShown);
      });
}

void SocialSdkInitializer::InitCallback() {
  auto& sdk = GetScene().Service<engine::SocialSdk>();
  if (sdk.IsInitialized())
    sdk.ActivateApp();
  else
    engine::Log::Info("Social SDK failed to initialise");
}

void SocialSdkInitializer::OnHideGame(bool isGameShown) { GetScene().Time().SetTimeScale(isGameShown ? 1.f : 0.f); }

}  // namespace Code
