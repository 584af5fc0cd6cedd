#include "game/ui/DetailBoxView.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/UIButton.h"
#include "game/ui/DetailUIView.h"

#include <algorithm>
#include <numeric>

namespace Plugins::Code::UI {

DetailBoxView::DetailBoxView() = default;
DetailBoxView::~DetailBoxView() = default;

void DetailBoxView::Inject(engine::InjectionContainer& c) { container = &c.Resolve<engine::InjectionContainer>(); }

void DetailBoxView::OnCreate() {
  OnOpen.Clear();
  OnClose.Clear();
  Hide(false);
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

void DetailBoxView::EntryTaken(DetailUIView& entry) { OnEntryTaken.Raise(entry.Level()); }

DetailUIView* DetailBoxView::MakeEntry(int level, bool place) {
  // Made right under the holder, with the template's own local pose: the holder's layout
  // places it, and the authored scale is what it keeps under a canvas scaled for any screen.
  // While the panel is hidden this runs no lifecycle step at all; the entries' creation
  // steps run when the panel is first shown, so a box of thousands costs little at start.
  DetailUIView& entry = container->Instantiate<DetailUIView>(detailUIViewPrototype, detailHolder.Get());
  entry.Init(level);
  // An entry without a picture for its level is on its way out: it is never listed.
  if (entry.IsPendingDestroy() || entry.Node().IsPendingDestroy()) return nullptr;
  // After Init, which makes the entry's event anew.
  entry.OnClickEvent.Add([self = engine::Handle<DetailBoxView>(this), handle = engine::Handle<DetailUIView>(&entry)] {
    DetailBoxView* view = self.Get();
    DetailUIView* taken = handle.Get();
    if (view && taken) view->EntryTaken(*taken);
  });
  entry._panel = this;
  entry._addedOrder = ++_added;
  auto bucket = _byLevel.try_emplace(level).first;
  bucket->second.push_back({&entry, entry._addedOrder});
  ++_count;
  if (place) Place(bucket, entry);
  return &entry;
}

void DetailBoxView::Place(std::map<int, Bucket>::iterator bucket, DetailUIView& entry) {
  // The entry before it in display order: the previous one of its level, else the last one
  // of the nearest lower level. Every listed entry is a child of the holder.
  const DetailUIView* before = nullptr;
  if (bucket->second.size() >= 2) {
    before = bucket->second[bucket->second.size() - 2].view.Get();
  } else {
    for (auto lower = std::make_reverse_iterator(bucket); lower != _byLevel.rend() && !before; ++lower)
      if (!lower->second.empty()) before = lower->second.back().view.Get();
  }
  engine::SceneNode& node = entry.Node();
  if (!before) {
    node.SetSiblingIndex(0);
    return;
  }
  const int after = before->Node().SiblingIndex();
  node.SetSiblingIndex(node.SiblingIndex() > after ? after + 1 : after);
}

void DetailBoxView::AddDetail(int level) { MakeEntry(level, true); }

void DetailBoxView::AddDetails(const std::vector<int32_t>& levels) {
  if (_count > 0) {
    // Joining entries already shown: each is placed among them.
    for (int level : levels) MakeEntry(level, true);
    return;
  }
  // Made in display order, every entry lands last among the holder's children, where it
  // belongs; within a level the order of adding is kept by the stable sort.
  std::vector<size_t> order(levels.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return levels[a] < levels[b]; });
  std::vector<DetailUIView*> made(levels.size(), nullptr);
  for (size_t i : order) made[i] = MakeEntry(levels[i], false);
  // The buckets hold each level in order of making; give them the order of adding instead.
  uint64_t added = _added - _count;
  for (DetailUIView* entry : made)
    if (entry) entry->_addedOrder = ++added;
  for (auto& [level, bucket] : _byLevel)
    for (Stored& s : bucket) s.added = s.view->_addedOrder;
}

void DetailBoxView::RemoveDetail(DetailUIView& detailUIView) {
  auto bucket = _byLevel.find(detailUIView.Level());
  if (bucket == _byLevel.end() || detailUIView._panel != this) return;
  Bucket& list = bucket->second;
  auto it = std::lower_bound(list.begin(), list.end(), detailUIView._addedOrder,
                             [](const Stored& s, uint64_t added) { return s.added < added; });
  if (it == list.end() || !(it->view == &detailUIView)) return;
  list.erase(it);
  --_count;
  detailUIView._panel = nullptr;
  if (list.empty()) _byLevel.erase(bucket);
}

// The panel can open while it holds nothing (the detail that ended the box lesson's first
// step went to the weapon or the car): null then, and the caller copes.
DetailUIView* DetailBoxView::GetFirstDetail() {
  const Stored* first = nullptr;
  for (const auto& [level, bucket] : _byLevel)
    if (!bucket.empty() && (!first || bucket.front().added < first->added)) first = &bucket.front();
  return first ? first->view.Get() : nullptr;
}

std::vector<DetailUIView*> DetailBoxView::Entries() {
  std::vector<const Stored*> all;
  all.reserve(_count);
  for (const auto& [level, bucket] : _byLevel)
    for (const Stored& s : bucket) all.push_back(&s);
  std::sort(all.begin(), all.end(), [](const Stored* a, const Stored* b) { return a->added < b->added; });
  std::vector<DetailUIView*> out;
  out.reserve(all.size());
  for (const Stored* s : all) out.push_back(s->view.Get());
  return out;
}

DetailUIView* DetailBoxView::DisplayedEntry(size_t index) {
  for (const auto& [level, bucket] : _byLevel) {
    if (index < bucket.size()) return bucket[index].view.Get();
    index -= bucket.size();
  }
  return nullptr;
}

std::vector<DetailUIView*> DetailBoxView::DisplayedEntries() {
  std::vector<DetailUIView*> out;
  out.reserve(_count);
  for (const auto& [level, bucket] : _byLevel)
    for (const Stored& s : bucket) out.push_back(s.view.Get());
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
  size_t index = 0;
  for (const auto& [level, bucket] : _byLevel) {
    if (level == entry.Level()) {
      auto it = std::lower_bound(bucket.begin(), bucket.end(), entry._addedOrder,
                                 [](const Stored& s, uint64_t added) { return s.added < added; });
      if (it == bucket.end() || !(it->view == &entry)) return std::nullopt;
      return index + static_cast<size_t>(it - bucket.begin());
    }
    index += bucket.size();
  }
  return std::nullopt;
}

std::optional<size_t> DetailBoxView::FirstIndexOfLevel(int level) const {
  size_t index = 0;
  for (const auto& [l, bucket] : _byLevel) {
    if (l == level) return index;
    if (l > level) break;
    index += bucket.size();
  }
  return std::nullopt;
}

void DetailBoxView::Sort() {
  // The order is kept as entries come and go; this only puts back entries whose nodes were
  // moved by someone else (and leaves the rest where they are).
  int rank = 0;
  for (const auto& [level, bucket] : _byLevel)
    for (const Stored& s : bucket) {
      if (DetailUIView* entry = s.view.Get(); entry && entry->Node().SiblingIndex() != rank)
        entry->Node().SetSiblingIndex(rank);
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
