// The big moments of the game, each answered the same way: a banner with a title and a line
// of text pops in over the road, bits burst out of it, a sound cue plays (through OnShown),
// and it fades away. Moments that come together wait their turn. Used for the workshop
// completing, a new round, a new enemy tier, a new road look and kill milestones.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {
class SceneNode;
class TextLabel;
class UIImage;
}  // namespace engine

namespace Plugins::Code::UI {

enum class CelebrationKind { WorkshopComplete, NewRound, EnemyTier, RoadLook, Milestone };

class CelebrationView : public engine::Component {
 public:
  struct Piece {
    engine::Handle<engine::UIImage> image;
    engine::Vec2 direction{0.f};  // unit, from the banner's centre
  };

  // Authored.
  engine::Handle<engine::SceneNode> banner;  // its position is where the banner rests
  engine::Handle<engine::UIImage> background;
  engine::Handle<engine::TextLabel> title;
  engine::Handle<engine::TextLabel> text;
  std::vector<Piece> pieces;
  float inTime = 0.35f;
  float holdTime = 1.8f;
  float outTime = 0.4f;
  float pop = 1.15f;
  float burstDistance = 240.f;
  float burstTime = 0.9f;
  float gap = 0.3f;
  // While one of these is up (the bonus choice) a moment waits: the banner would cover it.
  std::vector<engine::Handle<engine::SceneNode>> waitWhileShown;

  // Queues a moment; it shows at once when nothing else is showing.
  void Celebrate(CelebrationKind kind, std::string titleText, std::string lineText);
  bool IsShowing() const { return _showing; }
  // The moment on screen now (meaningful while IsShowing).
  CelebrationKind Showing() const { return _current.kind; }
  const std::string& ShowingTitle() const { return _current.title; }
  size_t Waiting() const { return _queue.size(); }
  // The banner's rect on screen while it shows (reference pixels of its canvas, centre and
  // size), so that other texts can keep out of it.
  bool BannerRect(engine::Vec2& centre, engine::Vec2& size) const;

  // Raised when a moment comes on screen (for its sound).
  engine::GameEvent<CelebrationKind> OnShown;

  void OnCreate() override;
  void OnUpdate(float deltaTime) override;

 private:
  struct Moment {
    CelebrationKind kind = CelebrationKind::Milestone;
    std::string title;
    std::string text;
  };
  void Begin(Moment moment);
  void Apply(float t);
  void SetVisible(bool visible);
  bool Blocked() const;

  std::deque<Moment> _queue;
  Moment _current;
  bool _showing = false;
  float _time = 0.f;
  float _wait = 0.f;  // the gap before the next one
  engine::Vec3 _rest{0.f};
  float _backgroundAlpha = 1.f;  // as authored
};

// "{0}", "{1}", "{2}" of `format` replaced by the given words.
std::string FillMoment(const std::string& format, const std::vector<std::string>& words);

}  // namespace Plugins::Code::UI
