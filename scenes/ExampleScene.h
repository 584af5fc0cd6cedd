// The storage example scene: a made-up player record shown in three input fields and an
// achievement list, with buttons to add an achievement, save and load (--example).
#pragma once

namespace engine {
class Scene;
class PreferenceStore;
}  // namespace engine

namespace scenes {

// Builds the example into the empty `scene` on `store` (which must outlive the scene) and
// runs its start-up.
void BuildExampleScene(engine::Scene& scene, engine::PreferenceStore& store);

}  // namespace scenes
