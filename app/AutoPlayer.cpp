#include "app/AutoPlayer.h"

#include "engine/core/Scene.h"
#include "game/merge/DetailGrid.h"
#include "game/storage/PlayerData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace app {
namespace {

namespace Up = Plugins::Code::User::Upgrades;

constexpr double kFramesPerSecond = 60.0;

bool IsLesson(const char* lesson, const char* name) { return lesson && std::strcmp(lesson, name) == 0; }

}  // namespace

AutoPlayer::AutoPlayer(uint64_t seed, scenes::GameSceneProbe& probe, scenes::PointerGestures& gestures,
                       BotBonus bonusPolicy, TapRhythm tapping)
    : probe_(probe),
      gestures_(gestures),
      bonusPolicy_(bonusPolicy),
      valuer_(probe),
      random_(seed ^ 0x9e3779b97f4a7c15ull),
      tapping_(std::move(tapping)) {
  if (tapping_.Taps())
    tapInterval_ = std::max<int64_t>(1, std::llround(kFramesPerSecond / tapping_.Get().tapsPerSecond));
  // A session starts with a rest: the player looks first, then taps.
  if (tapping_.Taps()) phaseEnd_ = DrawFrames(tapping_.Get().restSecondsMin, tapping_.Get().restSecondsMax);
}

void AutoPlayer::Update() {
  ++frame_;
  valuer_.Update();
  if (!gestures_.Idle()) return;
  CheckLastDrop();
  if (!probe_.Record()) return;
  // One look per decision: the choices below only queue gestures, so the workshop stays as it
  // is until the frame runs.
  ReadLook();
  if (HandleBoxPanel() || PickBonus() || Rebuild() || FollowBoxLesson() || DropOnUpgradable() || Merge() || TakeFromBox() ||
      MakeRoom() || Buy())
    return;
  TapInBursts();
}

// --- what the autoplayer knows ---------------------------------------------------------------

void AutoPlayer::ReadLook() {
  Look& l = look_;
  probe_.ReadBoard(l.board, l.cells);
  probe_.ReadBoxCounts(l.box);
  l.shown = probe_.BoxShownCount();
  l.freeCells = static_cast<int>(std::count_if(l.board.begin(), l.board.end(), [](const auto& c) { return !c; }));
  l.zeros = static_cast<int>(std::count(l.board.begin(), l.board.end(), std::optional<int>(0)));
  const auto* grid = probe_.Grid();
  l.maxLevel = grid ? grid->MaxLevel() : 0;
  const auto* record = probe_.Record();
  l.weapon = record->WeaponLevel;
  l.car = record->CarLevel;
  ForgetOldRefusals();
  std::erase_if(blocked_, [this](const auto& b) { return b.second <= frame_; });
}

void AutoPlayer::CheckLastDrop() {
  if (lastDrop_ == Drop::None) return;
  if (const auto* record = probe_.Record()) {
    if (lastDrop_ == Drop::Weapon && record->WeaponLevel == levelBeforeDrop_) {
      weaponCap_ = std::min(weaponCap_, lastDropLevel_);
      weaponCapAt_ = levelBeforeDrop_;
      weaponCapFrame_ = frame_;
    }
    if (lastDrop_ == Drop::Car && record->CarLevel == levelBeforeDrop_) {
      carCap_ = std::min(carCap_, lastDropLevel_);
      carCapAt_ = levelBeforeDrop_;
      carCapFrame_ = frame_;
    }
  }
  lastDrop_ = Drop::None;
}

void AutoPlayer::ForgetOldRefusals() {
  if (look_.weapon != weaponCapAt_ || frame_ - weaponCapFrame_ > kCapLifetime) weaponCap_ = kNoCap;
  if (look_.car != carCapAt_ || frame_ - carCapFrame_ > kCapLifetime) carCap_ = kNoCap;
}

bool AutoPlayer::WeaponTakes(int level) const { return level > look_.weapon && level < weaponCap_; }
bool AutoPlayer::CarTakes(int level) const { return level > look_.car && level < carCap_; }

int AutoPlayer::TopUseful() const {
  // Merging can reach any level up to the top detail level.
  auto top = [&](int current, int cap) {
    const int highest = std::min(cap - 1, look_.maxLevel);
    return highest > current ? highest : -1;
  };
  return std::max(top(look_.weapon, weaponCap_), top(look_.car, carCap_));
}

bool AutoPlayer::PartHasUse() const {
  // Even into the last free cell with nothing to pair: the board then stores its highest
  // detail (see MakeRoom) and the next part pairs with this one, the box serving as one more
  // cell; only a stored fresh part would go round in circles.
  return TopUseful() >= 1 && look_.freeCells >= 1;
}

bool AutoPlayer::BoardHasLevel(int level) const {
  return std::find(look_.board.begin(), look_.board.end(), std::optional<int>(level)) != look_.board.end();
}

std::optional<size_t> AutoPlayer::DetailToStore(bool anyWhenNoneUseless) const {
  const int top = TopUseful();
  std::optional<size_t> useless;
  std::optional<size_t> highest;
  for (size_t i = 0; i < look_.board.size(); ++i) {
    const auto& level = look_.board[i];
    if (!level) continue;
    if (!highest || *level > *look_.board[*highest]) highest = i;
    if (*level > top && (!useless || *level > *look_.board[*useless])) useless = i;
  }
  if (useless) return useless;
  return anyWhenNoneUseless ? highest : std::nullopt;
}

bool AutoPlayer::Reachable(const std::optional<engine::Vec2>& point) const {
  if (!point) return false;
  const engine::Vec2 screen = probe_.Scene().ScreenSize();
  return point->x >= 0.f && point->y >= 0.f && point->x <= screen.x && point->y <= screen.y;
}

bool AutoPlayer::Blocked(int level) const {
  if (std::any_of(blocked_.begin(), blocked_.end(), [level](const auto& b) { return b.first == level; })) return true;
  // An entry waiting below the card is out of reach until those before it are taken.
  const std::optional<int> first = probe_.BoxFirstIndexOfLevel(level);
  return !first || static_cast<size_t>(*first) >= look_.shown;
}

// --- gestures --------------------------------------------------------------------------------

void AutoPlayer::DragCell(engine::Vec2i cell, const scenes::DragTarget& to) {
  scenes::GameSceneProbe* probe = &probe_;
  gestures_.Drag([probe, cell] { return probe->CellPoint(cell.x, cell.y); },
                 [probe, to] { return probe->TargetPoint(to); });
}

bool AutoPlayer::ClickBoxEntry(int displayIndex) {
  if (!Reachable(probe_.BoxEntryPoint(displayIndex))) return false;
  scenes::GameSceneProbe* probe = &probe_;
  gestures_.Click([probe, displayIndex] { return probe->BoxEntryPoint(displayIndex); });
  return true;
}

// --- the choices, in order -------------------------------------------------------------------

bool AutoPlayer::Rebuild() {
  if (!rebuilds || !probe_.RebuildOffered()) return false;
  scenes::GameSceneProbe* probe = &probe_;
  gestures_.Click([probe] { return probe->RebuildPoint(); });
  return true;
}

bool AutoPlayer::PickBonus() {
  if (!probe_.BonusChoiceShown()) return false;
  // Waiting for the buttons to pop up; the tint covers the road, so no tapping either.
  if (!probe_.BonusButtonsReady()) return true;
  scenes::BonusKind kind{};
  if (bonusPolicy_) {
    kind = *bonusPolicy_;
  } else {
    BonusValuer::Offer offer;
    offer.record = probe_.Record();
    offer.partUseful = PartHasUse();
    for (size_t i = 0; i < offer.steps.size(); ++i) offer.steps[i] = probe_.BonusStep(Up::kBonusKinds[i].kind);
    kind = valuer_.Best(offer);
  }
  // A bonus the view does not offer (no free detail once the workshop is complete) gives way
  // to the first of the table it does offer.
  if (!probe_.BonusOffered(kind))
    for (const auto& entry : Up::kBonusKinds)
      if (probe_.BonusOffered(entry.kind)) {
        kind = entry.kind;
        break;
      }
  scenes::GameSceneProbe* probe = &probe_;
  gestures_.Click([probe, kind] { return probe->BonusPoint(kind); });
  return true;
}

bool AutoPlayer::FollowBoxLesson() {
  const char* lesson = probe_.Lesson();
  if (IsLesson(lesson, "boxStep1")) {
    // The hand leads a detail into the box; any will do, the least needed first.
    const std::optional<size_t> i = DetailToStore(true);
    if (!i || !probe_.TargetPoint(scenes::DragTarget::Box())) return false;
    DragCell(look_.cells[*i], scenes::DragTarget::Box());
    return true;
  }
  // Step 2 points at the box; steps 3 and 4 into the panel (handled there), which may have
  // been closed in between. An entry the hand points at beyond the screen cannot be taken:
  // then the lesson is left to wait.
  const bool wantsPanel = IsLesson(lesson, "boxStep2") || (IsLesson(lesson, "boxStep3") && !lessonOutOfReach_);
  if (!wantsPanel || probe_.BoxPanelOpen() || look_.freeCells < 1 || !probe_.BoxPoint()) return false;
  scenes::GameSceneProbe* probe = &probe_;
  gestures_.Click([probe] { return probe->BoxPoint(); });
  return true;
}

bool AutoPlayer::HandleBoxPanel() {
  if (!probe_.BoxPanelOpen()) return false;
  // The bonus choice came up behind the open panel: close it first, the choice waits.
  if (probe_.BonusChoiceShown()) plan_.clear();
  const char* lesson = probe_.BonusChoiceShown() ? nullptr : probe_.Lesson();
  if (IsLesson(lesson, "boxStep3") && !lessonOutOfReach_) {
    // The entry the hand points at is the one added first.
    if (const std::optional<int> first = probe_.BoxFirstAddedIndex(); first && ClickBoxEntry(*first)) return true;
    lessonOutOfReach_ = true;
  }
  while (!IsLesson(lesson, "boxStep4") && look_.freeCells >= 1 && !plan_.empty()) {
    const int level = plan_.front();
    plan_.pop_front();
    const std::optional<int> index = probe_.BoxFirstIndexOfLevel(level);
    if (!index) continue;
    if (ClickBoxEntry(*index)) return true;
    // Below the screen, behind entries of lower levels: not planned again for a while.
    blocked_.emplace_back(level, frame_ + kBlockedFrames);
  }
  plan_.clear();
  scenes::GameSceneProbe* probe = &probe_;
  gestures_.Click([probe] { return probe->BoxClosePoint(); });
  return true;
}

bool AutoPlayer::DropOnUpgradable() {
  const auto& board = look_.board;
  // The highest detail each one takes: the weapon first (it earns the money), then the car.
  auto best = [&](bool (AutoPlayer::*takes)(int) const) -> std::optional<size_t> {
    std::optional<size_t> found;
    for (size_t i = 0; i < board.size(); ++i)
      if (board[i] && (this->*takes)(*board[i]) && (!found || *board[i] > *board[*found])) found = i;
    return found;
  };
  if (auto i = best(&AutoPlayer::WeaponTakes); i && probe_.TargetPoint(scenes::DragTarget::Weapon())) {
    lastDrop_ = Drop::Weapon;
    lastDropLevel_ = *board[*i];
    levelBeforeDrop_ = look_.weapon;
    DragCell(look_.cells[*i], scenes::DragTarget::Weapon());
    return true;
  }
  if (auto i = best(&AutoPlayer::CarTakes); i && probe_.TargetPoint(scenes::DragTarget::Car())) {
    lastDrop_ = Drop::Car;
    lastDropLevel_ = *board[*i];
    levelBeforeDrop_ = look_.car;
    DragCell(look_.cells[*i], scenes::DragTarget::Car());
    return true;
  }
  return false;
}

bool AutoPlayer::Merge() {
  const auto& board = look_.board;
  // The lowest pair first: cheap details are plentiful and free the most room.
  std::optional<std::pair<size_t, size_t>> pair;
  for (size_t i = 0; i < board.size(); ++i) {
    if (!board[i] || *board[i] >= look_.maxLevel) continue;
    for (size_t j = i + 1; j < board.size(); ++j)
      if (board[j] == board[i] && (!pair || *board[i] < *board[pair->first])) pair = {i, j};
  }
  if (!pair) return false;
  const auto& cells = look_.cells;
  DragCell(cells[pair->second], scenes::DragTarget::Cell(cells[pair->first].x, cells[pair->first].y));
  return true;
}

bool AutoPlayer::TakeFromBox() {
  if (look_.freeCells < 1 || look_.box.empty()) return false;
  const int top = TopUseful();
  std::deque<int> plan;
  // Highest level first in every kind: the most progress per take.
  for (auto it = look_.box.rbegin(); it != look_.box.rend() && plan.empty(); ++it)
    if (!Blocked(it->first) && (WeaponTakes(it->first) || CarTakes(it->first))) plan = {it->first};
  for (auto it = look_.box.rbegin(); it != look_.box.rend() && plan.empty(); ++it) {
    const int level = it->first;
    if (Blocked(level) || level >= look_.maxLevel || level + 1 > top) continue;
    if (BoardHasLevel(level))
      plan = {level};
    else if (it->second >= 2 && look_.freeCells >= 2)
      plan = {level, level};
  }
  if (plan.empty() || !probe_.BoxPoint()) return false;
  plan_ = std::move(plan);
  scenes::GameSceneProbe* probe = &probe_;
  gestures_.Click([probe] { return probe->BoxPoint(); });
  return true;
}

bool AutoPlayer::MakeRoom() {
  if (TopUseful() < 0) return false;  // complete: nothing more to make room for
  std::optional<size_t> i;
  if (look_.freeCells == 0)
    i = DetailToStore(true);
  else if (look_.freeCells == 1 && look_.zeros == 0 && TopUseful() >= 1)
    i = DetailToStore(false);
  if (!i || !probe_.TargetPoint(scenes::DragTarget::Box())) return false;
  DragCell(look_.cells[*i], scenes::DragTarget::Box());
  return true;
}

bool AutoPlayer::Buy() {
  if (!PartHasUse() || !probe_.BuyInteractable()) return false;
  scenes::GameSceneProbe* probe = &probe_;
  gestures_.Click([probe] { return probe->BuyPoint(); });
  return true;
}

int64_t AutoPlayer::DrawFrames(float minSeconds, float maxSeconds) {
  // Its own draw per phase, in whole frames, so the same seed gives the same rhythm.
  std::uniform_real_distribution<double> seconds(minSeconds, std::max(minSeconds, maxSeconds));
  return frame_ + std::max<int64_t>(1, std::llround(seconds(random_) * kFramesPerSecond));
}

bool AutoPlayer::TapInBursts() {
  if (!tapping_.Taps()) return false;
  // The rhythm runs on the clock, not on the taps made: time spent on the board comes out
  // of the burst, as it does for a thumb that is busy dragging.
  while (frame_ >= phaseEnd_) {
    inBurst_ = !inBurst_;
    const TapRhythm::Values& v = tapping_.Get();
    phaseEnd_ = inBurst_ ? DrawFrames(v.burstSecondsMin, v.burstSecondsMax) : DrawFrames(v.restSecondsMin, v.restSecondsMax);
  }
  if (!inBurst_) return false;
  if (frame_ - lastTapFrame_ < tapInterval_) return false;
  lastTapFrame_ = frame_;
  // Finding a free point of the tap area hit-tests the UI; the thumb stays where it worked
  // and looks again now and then (a money pop-up may come to lie there).
  if (!tapPoint_ || frame_ - tapPointFrame_ >= kTapPointLifetime) {
    tapPoint_ = probe_.TapPoint();
    tapPointFrame_ = frame_;
  }
  if (!tapPoint_) return false;
  const engine::Vec2 at = *tapPoint_;
  gestures_.Click([at] { return std::optional<engine::Vec2>(at); });
  return true;
}

}  // namespace app
