// The box panel: one entry per stored detail, shown sorted by level, with a close button and
// an input blocker that is shown with the panel so the pointer does not reach the board.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/di/ObjectTemplate.h"

#include <optional>
#include <vector>

namespace engine {
class InjectionContainer;
class SceneNode;
class UIButton;
}  // namespace engine

namespace Plugins::Code::UI {

class DetailUIView;

class DetailBoxView : public engine::Component {
 public:
  // Authored.
  engine::ObjectTemplate detailUIViewPrototype;  // root carries a DetailUIView
  engine::Handle<engine::SceneNode> detailHolder;
  engine::Handle<engine::UIButton> closeButton;
  engine::Handle<engine::SceneNode> inputBlocker;

  DetailBoxView();
  ~DetailBoxView() override;

  engine::GameEvent<> OnOpen;
  engine::GameEvent<> OnClose;
  // Raised with the level after an entry was taken: its detail is back on the board and the
  // entry is out of the panel and the record.
  engine::GameEvent<int> OnEntryTaken;

  void AddDetail(int level);
  void RemoveDetail(DetailUIView& detailUIView);
  // The entry added first that is still in the panel, or null when the panel is empty.
  DetailUIView* GetFirstDetail();
  // The live entries in their order of adding.
  std::vector<DetailUIView*> Entries();

  void Show(bool isPermanent);
  void Hide(bool isPermanent);
  engine::UIButton* CloseButton() const { return closeButton.Get(); }
  bool IsOpen() const;

  void Inject(engine::InjectionContainer& c) override;
  void OnCreate() override;
  void OnStart() override;

 private:
  // Display order: by level, equal levels in their order of adding.
  void Sort();
  // Forgets entries that are gone or going (taken, or destroyed for lack of a picture).
  void Prune();
  void ListenToCloseButton();
  void CloseClicked();
  void EntryTaken(DetailUIView& entry);

  engine::InjectionContainer* container = nullptr;

  std::optional<std::vector<engine::Handle<DetailUIView>>> _detailUIViews;
  bool _closeListening = false;
};

}  // namespace Plugins::Code::UI
