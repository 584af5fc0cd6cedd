// The box panel: one entry per stored detail, shown sorted by level, with a close button and
// an input blocker that is shown with the panel so the pointer does not reach the board.
//
// The display order (by level, equal levels in their order of adding) is kept as entries come
// and go instead of being sorted again: one bucket per level, each in order of adding, and the
// entries' nodes stand among the holder's children in that order. A stored detail is placed
// with one move, restoring the record sorts its levels once, and nothing here costs more
// than the number of levels per question (counts, the n-th entry, the first added).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/di/ObjectTemplate.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <utility>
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
  // Adds an entry per level, in this order of adding (the restore of the record): the levels
  // are sorted once and the entries made in display order, so none has to move.
  void AddDetails(const std::vector<int32_t>& levels);
  void RemoveDetail(DetailUIView& detailUIView);
  // The entry added first that is still in the panel, or null when the panel is empty.
  DetailUIView* GetFirstDetail();
  // The entries in their order of adding.
  std::vector<DetailUIView*> Entries();

  // --- display order --------------------------------------------------------------------
  size_t EntryCount() const { return _count; }
  // The entry at `index` in display order, or null past the end.
  DetailUIView* DisplayedEntry(size_t index);
  std::vector<DetailUIView*> DisplayedEntries();
  // (level, number of entries) of every level the panel holds, lowest level first.
  std::vector<std::pair<int, size_t>> LevelCounts() const;
  void ReadLevelCounts(std::vector<std::pair<int, size_t>>& out) const;
  // Display index of a listed entry, or nullopt for one the panel does not list.
  std::optional<size_t> DisplayIndexOf(const DetailUIView& entry) const;
  // Display index of the first entry of `level`, or nullopt when the panel holds none.
  std::optional<size_t> FirstIndexOfLevel(int level) const;

  void Show(bool isPermanent);
  void Hide(bool isPermanent);
  engine::UIButton* CloseButton() const { return closeButton.Get(); }
  bool IsOpen() const;

  void Inject(engine::InjectionContainer& c) override;
  void OnCreate() override;
  void OnStart() override;

 private:
  struct Stored {
    engine::Handle<DetailUIView> view;
    uint64_t added = 0;  // order of adding
  };
  using Bucket = std::deque<Stored>;

  // Makes an entry and puts it last in its level's bucket; null when it destroyed itself
  // (no picture for its level). `place` moves its node among its neighbours.
  DetailUIView* MakeEntry(int level, bool place);
  // Moves the entry that was just appended to `bucket` to its display place among the
  // holder's children: after the entry before it in display order.
  void Place(std::map<int, Bucket>::iterator bucket, DetailUIView& entry);
  // Gives every entry its display rank as sibling index (entries already there stay put).
  void Sort();
  void ListenToCloseButton();
  void CloseClicked();
  void EntryTaken(DetailUIView& entry);

  engine::InjectionContainer* container = nullptr;

  std::map<int, Bucket> _byLevel;
  size_t _count = 0;
  uint64_t _added = 0;
  bool _closeListening = false;
};

}  // namespace Plugins::Code::UI
