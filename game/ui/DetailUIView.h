// One entry of the box panel: a button with the stored detail's picture and level label;
// tapping it asks the workshop to put a part of that level into the first free cell, and the
// entry goes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"

#include <cstdint>
#include <vector>

namespace engine {
class InjectionContainer;
class TextLabel;
class UIButton;
class UIImage;
struct SpriteAsset;
}  // namespace engine

namespace Plugins::Code::Merge {
class DetailGrid;
class Workshop;
}  // namespace Plugins::Code::Merge

namespace Plugins::Code::UI {

class DetailBoxView;

class DetailUIView : public engine::Component {
 public:
  struct LevelToSprite {
    const engine::SpriteAsset* Sprite = nullptr;
    int Level = 0;
  };

  // Authored.
  std::vector<LevelToSprite> levelToSprites;
  engine::Handle<engine::TextLabel> levelText;
  engine::Handle<engine::UIImage> detailImage;
  engine::Handle<engine::UIButton> button;

  // Called once by the panel. An entry whose level has no picture destroys itself here.
  void Init(int level);
  int Level() const { return _level; }

  // Raised when the entry is taken, after its detail is back on the board.
  engine::GameEvent<> OnClickEvent;

  void Inject(engine::InjectionContainer& c) override;
  // An entry destroyed by anything else than a tap (the panel torn down) leaves the panel's
  // lists too, so they never hold a dead entry (once its creation step ran; before, nothing
  // but the panel itself can reach it).
  void OnDestroy() override;

 private:
  friend class DetailBoxView;

  void OnClick();
  void Lock(int count);
  // The panel lets an entry that waits below the card stop listening to the board, and
  // brings it up to date when it comes up.
  void Listen(bool on);

  engine::Handle<Merge::DetailGrid> detailGrid;
  engine::Handle<DetailBoxView> detailBoxView;
  engine::Handle<Merge::Workshop> workshop;  // takes the part out; this entry only shows it

  int _level = 0;
  // Set by the panel that lists this entry (its place in the panel's order of adding).
  engine::Handle<DetailBoxView> _panel;
  uint64_t _addedOrder = 0;
  bool _listening = false;    // Lock listens to the board's free-cell count
  bool _heard = false;        // Lock has run since Init
  uint64_t _waitedFrom = 0;   // the panel's count of board changes when this entry began to wait
};

}  // namespace Plugins::Code::UI
