// What a piece of the board does on screen while the finger holds it: it is lifted (larger,
// over everything, with a shadow) and stays under the finger wherever the finger goes, the
// objects that would take it light up, and when it is let go it settles into its cell; a drop
// that nothing took snaps back with a shake, and when the weapon or the car refused its level
// a short reason rises from where it was let go ("MAX", "NEED Lv.4"). A view only: where the
// piece is in the world and what the drop does are the piece's and the board's own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace engine {
class Canvas;
class MeshRenderer;
class SceneNode;
class TextLabel;
struct PointerEvent;
}  // namespace engine

namespace Plugins::Code::Levels::Configs {
class MergeConfig;
}
namespace Plugins::Code::Merge {
class Detail;
class DetailBox;
class DetailGrid;
}  // namespace Plugins::Code::Merge
namespace Plugins::Code::User::Upgrades {
class CarUpgrade;
class WeaponUpgrade;
}  // namespace Plugins::Code::User::Upgrades

namespace Plugins::Code::UI {

class DragFeedback : public engine::Component {
 public:
  // Authored: what it watches and where it shows the reason.
  engine::Handle<Merge::DetailGrid> grid;
  engine::Handle<Merge::DetailBox> box;
  engine::Handle<User::Upgrades::WeaponUpgrade> weapon;
  engine::Handle<User::Upgrades::CarUpgrade> car;
  const Levels::Configs::MergeConfig* mergeConfig = nullptr;  // the drop ray's mask
  engine::Handle<engine::Canvas> screen;      // a screen canvas: its scale turns reference pixels into pixels
  engine::Handle<engine::TextLabel> reason;   // on that canvas, hidden between refusals

  // Authored look (see the effects asset).
  float lift = 1.3f;
  engine::Vec2 fingerOffset{0.f, 28.f};  // reference pixels
  engine::Vec2 shadowOffset{10.f, -22.f};
  float shadowScale = 1.f;
  float shadowAlpha = 0.35f;
  float pickTime = 0.08f;
  float settleTime = 0.14f;
  float highlight = 0.42f;
  float highlightTime = 0.45f;
  float refusedShakeTime = 0.35f;
  float refusedShakeStrength = 0.05f;
  int refusedShakeVibrato = 22;
  float reasonRise = 60.f;
  float reasonTime = 0.9f;
  std::string maxText = "MAX";
  std::string needText = "NEED Lv.{0}";

  // The piece held now, or null.
  Merge::Detail* Held() const { return _held.Get(); }
  // The reason the last refused drop showed ("" when it showed none).
  const std::string& LastReason() const { return _lastReason; }

  void OnStart() override;

 private:
  void Watch(Merge::Detail& detail);
  void Began(Merge::Detail& detail, const engine::PointerEvent& event);
  void Moved(Merge::Detail& detail, const engine::PointerEvent& event);
  void Refused(Merge::Detail& detail);
  void Ended(Merge::Detail& detail, const engine::PointerEvent& event);

  engine::Vec2 Under(engine::Vec2 finger) const;
  void LightTargets(const Merge::Detail& detail);
  void ClearLights();
  std::string ReasonAt(engine::Vec2 screenPoint, int level) const;
  void ShowReason(const std::string& text, engine::Vec2 screenPoint);

  engine::Handle<Merge::Detail> _held;
  float _restPixelsPerUnit = 100.f;
  bool _refused = false;
  std::vector<engine::Handle<engine::MeshRenderer>> _lit;
  engine::TweenHandle _pulse;
  engine::TweenHandle _grow;
  engine::TweenHandle _reasonTweens[2];
  float _glow = 0.f;
  std::string _lastReason;
};

}  // namespace Plugins::Code::UI
