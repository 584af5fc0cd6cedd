// The one-line JSON summary of a headless run: frames, simSeconds, wallSeconds, record (the
// stored record as JSON, read from the store after the quit step), board (level or null per
// slot, in slot order), boxPanel (levels in display order), enemy ({order, hp, startHp} or
// null), bonusChoiceShown, lesson (or null), tally (what happened during the run, see
// RunTally.h; null for the storage example), welcomeBack ({credited, secondsAway,
// secondsCounted, ratePerSecond}: what time away paid in this run; null for the example) and saved (false when the quit step could not
// commit everything; the record is null then if it is among what was lost).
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

class RunTally;

// `probe` and `tally` are null for the storage example, whose summary has no game state.
std::string BuildRunSummary(engine::Scene& scene, scenes::GameSceneProbe* probe, const RunTally* tally, int64_t frames,
                            double wallSeconds);

}  // namespace app
