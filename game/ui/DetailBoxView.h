// The box panel: one entry per stored detail, shown sorted by level, with a close button and
// an input blocker that is shown with the panel so the pointer does not reach the board.
//
// The display order (by level, equal levels in their order of adding) is kept as details come
// and go and never sorted again: one bucket per level, each in order of adding. The card shows
// the first `shownEntries` of them, and only those are scene objects (entries), standing among
// the holder's children in display order; the stored details behind them wait as plain levels
// and become entries as the ones before them are taken. So a box of thousands costs start-up,
// the frame, the pointer and the board's changes what a box of a dozen does, and no question
// here costs more than the number of levels plus the entries shown.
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

namespace Plugins::Code::Merge {
class DetailBox;
class DetailGrid;
}

namespace Plugins::Code::UI {

class DetailUIView;

class DetailBoxView : public engine::Component {
 public:
  // Authored.
  engine::ObjectTemplate detailUIViewPrototype;  // root carries a DetailUIView
  engine::Handle<engine::SceneNode> detailHolder;
  engine::Handle<engine::UIButton> closeButton;
  engine::Handle<engine::SceneNode> inputBlocker;
  // How many entries the card shows at once (0: all of them).
  int shownEntries = 0;

  DetailBoxView();
  ~DetailBoxView() override;

  engine::GameEvent<> OnOpen;
  engine::GameEvent<> OnClose;
  // Raised with the level after an entry was taken: its detail is back on the board and the
  // entry is out of the panel and the record.
  engine::GameEvent<int> OnEntryTaken;

  // Stores a level; a level the entry template has no picture for is not kept (its entry
  // would destroy itself), though it stays in the record.
  void AddDetail(int level);
  // Adds a level each, in this order of adding (the restore of the record): only the entries
  // the card shows are made, in display order, so none has to move.
  void AddDetails(const std::vector<int32_t>& levels);
  void RemoveDetail(DetailUIView& detailUIView);
  // Drops every entry and stored level (the box was emptied for a new round); closes first.
  void Clear();
  // Unlists an entry that is being destroyed (with the panel, as the scene ends): nothing
  // comes up in its place.
  void Forget(DetailUIView& detailUIView);
  // The entry added first that is still in the panel, or null when the panel is empty. When
  // it waits below the card it is made for the asker, hidden, and kept until it comes up.
  DetailUIView* GetFirstDetail();
  // The entries made so far (those the card shows, and any handed out), in order of adding.
  std::vector<DetailUIView*> Entries();

  // --- display order --------------------------------------------------------------------
  size_t EntryCount() const { return _count; }
  // The entry at `index` in display order; null past the end, and for a detail that waits
  // below the card without an entry.
  DetailUIView* DisplayedEntry(size_t index);
  // The entries the card shows, in display order.
  std::vector<DetailUIView*> DisplayedEntries();
  // The levels of every stored detail, in display order.
  std::vector<int> DisplayedLevels() const;
  // (level, number of entries) of every level the panel holds, lowest level first.
  std::vector<std::pair<int, size_t>> LevelCounts() const;
  void ReadLevelCounts(std::vector<std::pair<int, size_t>>& out) const;
  // Display index of a listed entry, or nullopt for one the panel does not list.
  std::optional<size_t> DisplayIndexOf(const DetailUIView& entry) const;
  // Display index of the first entry of `level`, or nullopt when the panel holds none.
  std::optional<size_t> FirstIndexOfLevel(int level) const;
  // How many of the entries the card shows now (the first ones in display order).
  size_t ShownCount() const;

  void Show(bool isPermanent);
  void Hide(bool isPermanent);
  engine::UIButton* CloseButton() const { return closeButton.Get(); }
  bool IsOpen() const;
  // An empty panel closes itself, except while a lesson points at its close button.
  void KeepOpenWhenEmpty(bool keep) { _keepOpenWhenEmpty = keep; }
  bool KeepsOpenWhenEmpty() const { return _keepOpenWhenEmpty; }

  void Inject(engine::InjectionContainer& c) override;
  void OnCreate() override;
  void OnStart() override;

 private:
  struct Stored {
    int level = 0;
    uint64_t added = 0;         // order of adding
    uint64_t boardChanges = 0;  // the board changes seen when it was added
    engine::Handle<DetailUIView> view;  // its entry, while the card shows it (or it was asked for)
    bool handedOut = false;     // its entry was handed out while it waited: kept, hidden
  };
  using Bucket = std::deque<Stored>;
  using Buckets = std::map<int, Bucket>;

  bool HasPicture(int level);
  Stored* AtRank(size_t rank);
  size_t RankOf(Buckets::const_iterator bucket, size_t index) const;
  // Makes the entry of a stored detail; shown on the card or hidden below it.
  DetailUIView* MakeEntry(Stored& stored, bool shown);
  // Puts the stored detail of `rank` on the card, in its place among the holder's children.
  void ShowOnCard(Stored& stored, size_t rank);
  // Takes a stored detail off the card: its entry goes (or, handed out, waits hidden).
  void TakeOffCard(Stored& stored);
  // Gives every shown entry its display rank as sibling index (those already there stay put).
  void Sort();
  bool Limited() const { return shownEntries > 0; }
  size_t Cap() const { return static_cast<size_t>(shownEntries); }
  void Wait(DetailUIView& entry);
  void ComeUp(DetailUIView& entry);
  void BoardChanged(int freeSlots);
  void Drop(DetailUIView& entry, bool bringUpNext);
  void ListenToCloseButton();
  void CloseClicked();
  void OpenAsked();
  void EntryTaken(DetailUIView& entry);

  engine::InjectionContainer* container = nullptr;
  Merge::DetailGrid* detailGrid = nullptr;
  engine::Handle<Merge::DetailBox> detailBox;

  Buckets _byLevel;
  size_t _count = 0;
  uint64_t _added = 0;
  bool _closeListening = false;
  bool _boardListening = false;
  uint64_t _boardChanges = 0;  // raises of the board's free-cell count seen
  bool _keepOpenWhenEmpty = false;
};

}  // namespace Plugins::Code::UI
