// The one-line JSON summary of a headless run: frames, simSeconds, wallSeconds, record (the
// stored record as JSON, read from the store after the quit step), board (level or null per
// slot, in slot order), boxPanel (levels in display order), enemy ({order, hp, startHp} or
// null), bonusChoiceShown and lesson (or null).
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Scene;
}
namespace scenes {
class GameSceneProbe;
}

namespace app {

// `probe` is null for the storage example, whose summary has no game state.
std::string BuildRunSummary(engine::Scene& scene, scenes::GameSceneProbe* probe, int64_t frames, double wallSeconds);

}  // namespace app
