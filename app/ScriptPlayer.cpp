#include "app/ScriptPlayer.h"

#include "engine/core/Log.h"

#include <string>
#include <utility>

namespace app {

ScriptPlayer::ScriptPlayer(std::shared_ptr<const Script> script, scenes::GameSceneProbe& probe,
                           scenes::PointerGestures& gestures)
    : script_(std::move(script)), probe_(probe), gestures_(gestures) {}

void ScriptPlayer::Update() {
  // Several actions may start in one frame only when they queue nothing (a wait of 0).
  while (!quit_ && gestures_.Idle() && next_ < script_->actions.size()) {
    const ScriptAction& action = script_->actions[next_];
    if (!Start(action)) return;
    // A wait takes all its repeats at once; other actions one per start.
    started_ += action.kind == ScriptAction::Kind::Wait ? action.repeat : 1;
    if (started_ >= action.repeat) {
      ++next_;
      started_ = 0;
    }
  }
}

bool ScriptPlayer::Start(const ScriptAction& a) {
  using Kind = ScriptAction::Kind;
  scenes::GameSceneProbe* probe = &probe_;
  // Points are looked up when the gesture is sent; a target that is not on screen then
  // (no detail box, a hidden panel) gets no press, as a finger would find nothing there.
  auto logMissing = [&a](const char* what) {
    engine::Log::Info("script line " + std::to_string(a.line) + ": " + what + " is not on screen");
  };
  switch (a.kind) {
    case Kind::Wait:
      gestures_.Wait(static_cast<int64_t>(a.count) * a.repeat);
      return true;
    case Kind::Tap:
      if (!probe_.TapPoint()) logMissing("the tap area");
      gestures_.Click([probe] { return probe->TapPoint(); });
      return true;
    case Kind::ClickBuy:
      gestures_.Click([probe] { return probe->BuyPoint(); });
      return true;
    case Kind::ClickSettings: {
      const scenes::SettingsButton which = a.setting;
      if (!probe_.SettingsPoint(which)) logMissing("that settings button");
      gestures_.Click([probe, which] { return probe->SettingsPoint(which); });
      return true;
    }
    case Kind::Bonus: {
      if (!probe_.BonusButtonsReady()) return false;
      const scenes::BonusKind kind = a.bonus;
      gestures_.Click([probe, kind] { return probe->BonusPoint(kind); });
      return true;
    }
    case Kind::Box:
      if (!probe_.BoxPoint()) logMissing("the detail box");
      gestures_.Click([probe] { return probe->BoxPoint(); });
      return true;
    case Kind::BoxEntry: {
      const int n = a.count;
      if (!probe_.BoxEntryPoint(n)) logMissing("that box entry");
      gestures_.Click([probe, n] { return probe->BoxEntryPoint(n); });
      return true;
    }
    case Kind::BoxClose:
      gestures_.Click([probe] { return probe->BoxClosePoint(); });
      return true;
    case Kind::Drag: {
      const engine::Vec2i from = a.from;
      const scenes::DragTarget to = a.target;
      // The press point is fixed when the drag starts (the finger lands on the detail); the
      // release follows the target.
      gestures_.Drag([probe, from] { return probe->CellPoint(from.x, from.y); },
                     [probe, to] { return probe->TargetPoint(to); });
      return true;
    }
    case Kind::Key:
      gestures_.Key(a.key);
      return true;
    case Kind::Quit:
      quit_ = true;
      return true;
    case Kind::Rebuild:
      if (!probe_.RebuildOffered()) return false;
      // The button asks once before it gives the workshop up.
      gestures_.Click([probe] { return probe->RebuildPoint(); });
      gestures_.Click([probe] { return probe->RebuildPoint(); });
      return true;
  }
  return true;
}

}  // namespace app
