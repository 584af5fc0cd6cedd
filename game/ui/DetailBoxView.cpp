#include "game/ui/DetailBoxView.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/UIButton.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/ui/DetailUIView.h"

#include <algorithm>
#include <numeric>

namespace Plugins::Code::UI {

DetailBoxView::DetailBoxView() = default;
DetailBoxView::~DetailBoxView() = default;

void DetailBoxView::Inject(engine::InjectionContainer& c) {
  container = &c.Resolve<engine::InjectionContainer>();
  detailGrid = &c.Resolve<Merge::DetailGrid>();
  detailBox = &c.Resolve<Merge::DetailBox>();
}

void DetailBoxView::OnCreate() {
  OnOpen.Clear();
  OnClose.Clear();
  // The panel shows what the box in the world keeps, and opens when a tap on it asks.
  detailBox->OnKept.Add(this, &DetailBoxView::AddDetail);
  detailBox->OnRestored.Add(this, &DetailBoxView::AddDetails);
  detailBox->OnOpenAsked.Add(this, &DetailBoxView::OpenAsked);
  detailBox->OnEmptied.Add(this, &DetailBoxView::Clear);
  Hide(false);
}

void DetailBoxView::Clear() {
  if (IsOpen()) Hide(false);
  std::vector<engine::Handle<DetailUIView>> entries;
  for (auto& [level, bucket] : _byLevel)
    for (Stored& stored : bucket)
      if (stored.view) entries.push_back(stored.view);
  _byLevel.clear();
  _count = 0;
  for (const auto& handle : entries)
    if (DetailUIView* entry = handle.Get()) {
      entry->Listen(false);
      entry->_panel = nullptr;
      GetScene().Destroy(entry->Node());
    }
}

// The start step runs only once the panel is first shown (it hides itself at creation).
void DetailBoxView::OnStart() { ListenToCloseButton(); }

// Also called by Show: a press and release queued in the frame the panel opens are routed
// before that frame's start steps, and the close button must already answer them.
void DetailBoxView::ListenToCloseButton() {
  if (_closeListening) return;
  if (engine::UIButton* button = closeButton.Get()) {
    button->OnClick.Add(this, &DetailBoxView::CloseClicked);
    _closeListening = true;
  }
}

void DetailBoxView::CloseClicked() { Hide(false); }

void DetailBoxView::OpenAsked() { Show(false); }

void DetailBoxView::EntryTaken(DetailUIView& entry) { OnEntryTaken.Raise(entry.Level()); }

void DetailBoxView::BoardChanged(int) { ++_boardChanges; }

bool DetailBoxView::HasPicture(int level) {
  const DetailUIView* prototype = detailUIViewPrototype.Peek<DetailUIView>(GetScene());
  if (!prototype) return false;
  for (const auto& entry : prototype->levelToSprites)
    if (entry.Level == level) return entry.Sprite != nullptr;
  return false;
}

size_t DetailBoxView::RankOf(Buckets::const_iterator bucket, size_t index) const {
  size_t rank = index;
  for (auto it = _byLevel.begin(); it != bucket; ++it) rank += it->second.size();
  return rank;
}

DetailBoxView::Stored* DetailBoxView::AtRank(size_t rank) {
  for (auto& [level, bucket] : _byLevel) {
    if (rank < bucket.size()) return &bucket[rank];
    rank -= bucket.size();
  }
  return nullptr;
}

size_t DetailBoxView::ShownCount() const { return Limited() ? std::min(_count, Cap()) : _count; }

void DetailBoxView::Wait(DetailUIView& entry) {
  entry.Node().SetActive(false);
  entry.Listen(false);
  entry._waitedFrom = _boardChanges;
}

void DetailBoxView::ComeUp(DetailUIView& entry) {
  entry.Node().SetActive(true);
  entry.Listen(true);
  // What it would have heard while it waited (or had heard before).
  if (entry._heard || entry._waitedFrom != _boardChanges) entry.Lock(detailGrid->FreeSlotsCount());
}

DetailUIView* DetailBoxView::MakeEntry(Stored& stored, bool shown) {
  // Made right under the holder, with the template's own local pose: the holder's layout
  // places it, and the authored scale is what it keeps under a canvas scaled for any screen.
  DetailUIView& entry = container->Instantiate<DetailUIView>(detailUIViewPrototype, detailHolder.Get());
  entry.Init(stored.level);
  if (entry.IsPendingDestroy() || entry.Node().IsPendingDestroy()) return nullptr;
  // After Init, which makes the entry's event anew.
  entry.OnClickEvent.Add([self = engine::Handle<DetailBoxView>(this), handle = engine::Handle<DetailUIView>(&entry)] {
    DetailBoxView* view = self.Get();
    DetailUIView* taken = handle.Get();
    if (view && taken) view->EntryTaken(*taken);
  });
  entry._panel = this;
  entry._addedOrder = stored.added;
  stored.view = &entry;
  // A stored detail's entry hears the board from its storing on: one made later catches up.
  if (stored.boardChanges != _boardChanges) entry.Lock(detailGrid->FreeSlotsCount());
  if (!shown) Wait(entry);
  return &entry;
}

void DetailBoxView::ShowOnCard(Stored& stored, size_t rank) {
  DetailUIView* entry = stored.view.Get();
  if (entry) {
    ComeUp(*entry);
  } else if (!(entry = MakeEntry(stored, true))) {
    return;
  }
  // After the entry shown before it in display order (every shown entry stands among the
  // holder's children in that order).
  const Stored* before = rank > 0 ? AtRank(rank - 1) : nullptr;
  const DetailUIView* previous = before ? before->view.Get() : nullptr;
  engine::SceneNode& node = entry->Node();
  if (!previous) {
    node.SetSiblingIndex(0);
    return;
  }
  const int after = previous->Node().SiblingIndex();
  node.SetSiblingIndex(node.SiblingIndex() > after ? after + 1 : after);
}

void DetailBoxView::TakeOffCard(Stored& stored) {
  DetailUIView* entry = stored.view.Get();
  if (!entry) return;
  if (stored.handedOut) {
    Wait(*entry);
    return;
  }
  stored.view.Reset();
  entry->_panel = nullptr;
  GetScene().Destroy(entry->Node());
}

void DetailBoxView::AddDetail(int level) {
  if (!_boardListening) {
    // Counted from the first detail on, so that an entry made later knows what it missed.
    detailGrid->FreeSlotsChanged.Add(this, &DetailBoxView::BoardChanged);
    _boardListening = true;
  }
  if (!HasPicture(level)) return;
  auto bucket = _byLevel.try_emplace(level).first;
  bucket->second.push_back({level, ++_added, _boardChanges, {}, false});
  ++_count;
  const size_t rank = RankOf(bucket, bucket->second.size() - 1);
  if (Limited() && rank >= Cap()) return;  // waits below the card
  ShowOnCard(bucket->second.back(), rank);
  // The last one the card showed goes below it.
  if (Limited() && _count > Cap())
    if (Stored* pushed = AtRank(Cap())) TakeOffCard(*pushed);
}

void DetailBoxView::AddDetails(const std::vector<int32_t>& levels) {
  if (_count > 0) {
    // Joining details already stored: each finds its place among them.
    for (int level : levels) AddDetail(level);
    return;
  }
  if (!_boardListening) {
    detailGrid->FreeSlotsChanged.Add(this, &DetailBoxView::BoardChanged);
    _boardListening = true;
  }
  // Buckets in order of adding; then the entries the card shows, made in display order, so
  // that each lands last among the holder's children, where it belongs.
  for (int level : levels) {
    if (!HasPicture(level)) continue;
    _byLevel[level].push_back({level, ++_added, _boardChanges, {}, false});
    ++_count;
  }
  size_t made = 0;
  for (auto& [level, bucket] : _byLevel)
    for (Stored& stored : bucket) {
      if (Limited() && made >= Cap()) return;
      MakeEntry(stored, true);
      ++made;
    }
}

void DetailBoxView::RemoveDetail(DetailUIView& detailUIView) { Drop(detailUIView, true); }

void DetailBoxView::Forget(DetailUIView& detailUIView) { Drop(detailUIView, false); }

void DetailBoxView::Drop(DetailUIView& detailUIView, bool bringUpNext) {
  auto bucket = _byLevel.find(detailUIView.Level());
  if (bucket == _byLevel.end() || detailUIView._panel != this) return;
  Bucket& list = bucket->second;
  auto it = std::lower_bound(list.begin(), list.end(), detailUIView._addedOrder,
                             [](const Stored& s, uint64_t added) { return s.added < added; });
  if (it == list.end() || !(it->view == &detailUIView)) return;
  const size_t rank = RankOf(bucket, static_cast<size_t>(it - list.begin()));
  list.erase(it);
  --_count;
  detailUIView._panel = nullptr;
  if (list.empty()) _byLevel.erase(bucket);
  // The first one waiting below comes up into the place that freed.
  if (bringUpNext && Limited() && rank < Cap() && _count >= Cap())
    if (Stored* next = AtRank(Cap() - 1)) ShowOnCard(*next, Cap() - 1);
}

// The panel can open while it holds nothing (the detail that ended the box lesson's first
// step went to the weapon or the car): null then, and the caller copes.
DetailUIView* DetailBoxView::GetFirstDetail() {
  Stored* first = nullptr;
  for (auto& [level, bucket] : _byLevel)
    if (!bucket.empty() && (!first || bucket.front().added < first->added)) first = &bucket.front();
  if (!first) return nullptr;
  if (DetailUIView* entry = first->view.Get()) return entry;
  first->handedOut = true;
  return MakeEntry(*first, false);
}

std::vector<DetailUIView*> DetailBoxView::Entries() {
  std::vector<const Stored*> made;
  for (const auto& [level, bucket] : _byLevel)
    for (const Stored& s : bucket)
      if (s.view) made.push_back(&s);
  std::sort(made.begin(), made.end(), [](const Stored* a, const Stored* b) { return a->added < b->added; });
  std::vector<DetailUIView*> out;
  out.reserve(made.size());
  for (const Stored* s : made) out.push_back(s->view.Get());
  return out;
}

DetailUIView* DetailBoxView::DisplayedEntry(size_t index) {
  Stored* stored = AtRank(index);
  return stored ? stored->view.Get() : nullptr;
}

std::vector<DetailUIView*> DetailBoxView::DisplayedEntries() {
  std::vector<DetailUIView*> out;
  const size_t shown = ShownCount();
  for (const auto& [level, bucket] : _byLevel)
    for (const Stored& s : bucket) {
      if (out.size() >= shown) return out;
      out.push_back(s.view.Get());
    }
  return out;
}

std::vector<int> DetailBoxView::DisplayedLevels() const {
  std::vector<int> out;
  out.reserve(_count);
  for (const auto& [level, bucket] : _byLevel) out.insert(out.end(), bucket.size(), level);
  return out;
}

std::vector<std::pair<int, size_t>> DetailBoxView::LevelCounts() const {
  std::vector<std::pair<int, size_t>> out;
  ReadLevelCounts(out);
  return out;
}

void DetailBoxView::ReadLevelCounts(std::vector<std::pair<int, size_t>>& out) const {
  out.clear();
  for (const auto& [level, bucket] : _byLevel) out.emplace_back(level, bucket.size());
}

std::optional<size_t> DetailBoxView::DisplayIndexOf(const DetailUIView& entry) const {
  if (entry._panel != this) return std::nullopt;
  auto bucket = _byLevel.find(entry.Level());
  if (bucket == _byLevel.end()) return std::nullopt;
  const Bucket& list = bucket->second;
  auto it = std::lower_bound(list.begin(), list.end(), entry._addedOrder,
                             [](const Stored& s, uint64_t added) { return s.added < added; });
  if (it == list.end() || !(it->view == &entry)) return std::nullopt;
  return RankOf(bucket, static_cast<size_t>(it - list.begin()));
}

std::optional<size_t> DetailBoxView::FirstIndexOfLevel(int level) const {
  auto bucket = _byLevel.find(level);
  if (bucket == _byLevel.end()) return std::nullopt;
  return RankOf(bucket, 0);
}

void DetailBoxView::Sort() {
  // The order is kept as entries come and go; this only puts back entries whose nodes were
  // moved by someone else (and leaves the rest where they are).
  const size_t shown = ShownCount();
  size_t rank = 0;
  for (const auto& [level, bucket] : _byLevel)
    for (const Stored& s : bucket) {
      if (rank >= shown) return;
      if (DetailUIView* entry = s.view.Get(); entry && entry->Node().SiblingIndex() != static_cast<int>(rank))
        entry->Node().SetSiblingIndex(static_cast<int>(rank));
      ++rank;
    }
}

void DetailBoxView::Show(bool) {
  Sort();
  ListenToCloseButton();
  Node().SetActive(true);
  if (engine::SceneNode* blocker = inputBlocker.Get()) blocker->SetActive(true);
  OnOpen.Raise();
}

void DetailBoxView::Hide(bool) {
  Node().SetActive(false);
  if (engine::SceneNode* blocker = inputBlocker.Get()) blocker->SetActive(false);
  OnClose.Raise();
}

bool DetailBoxView::IsOpen() const { return Node().ActiveSelf(); }

}  // namespace Plugins::Code::UI
