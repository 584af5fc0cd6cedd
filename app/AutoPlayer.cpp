#include "app/AutoPlayer.h"

#include "game/merge/DetailGrid.h"
#include "game/player/PlayerData.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace app {
namespace {

// Tapping rhythm: a burst of taps every few frames, then a rest, like a thumb.
constexpr int64_t kBurstPeriod = 150;
constexpr int64_t kBurstLength = 60;
constexpr int64_t kFramesBetweenTaps = 4;
// The box is emptied only when the board has this much room, so that storing (board full)
// and taking out never chase each other.
constexpr int kFreeCellsToOpenBox = 3;

}  // namespace

AutoPlayer::AutoPlayer(uint64_t seed, scenes::GameSceneProbe& probe, scenes::PointerGestures& gestures)
    : probe_(probe), gestures_(gestures), random_(seed ^ 0x9e3779b97f4a7c15ull) {}

void AutoPlayer::Update() {
  ++frame_;
  if (!gestures_.Idle()) return;
  CheckLastDrop();
  if (!probe_.Record()) return;
  // One look at the board per decision: the choices below only queue gestures, so the board
  // stays as it is until the frame runs, and reading it once (into reused buffers) instead of
  // in every choice keeps the autoplayer from allocating on every frame.
  probe_.ReadBoard(board_, cells_);
  if (PickBonus() || HandleBoxPanel() || DropOnUpgradable() || Merge() || Buy() || StoreInBox() || OpenBox()) return;
  TapInBursts();
}

void AutoPlayer::DragCell(engine::Vec2i cell, const scenes::DragTarget& to) {
  scenes::GameSceneProbe* probe = &probe_;
  gestures_.Drag([probe, cell] { return probe->CellPoint(cell.x, cell.y); },
                 [probe, to] { return probe->TargetPoint(to); });
}

void AutoPlayer::CheckLastDrop() {
  if (lastDrop_ == Drop::None) return;
  const auto* record = probe_.Record();
  if (record) {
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

bool AutoPlayer::PickBonus() {
  if (!probe_.BonusChoiceShown()) return false;
  // Waiting for the buttons to pop up; the tint covers the road, so no tapping either.
  if (!probe_.BonusButtonsReady()) return true;
  const auto& board = board_;
  const bool hasRoom = std::any_of(board.begin(), board.end(), [](const auto& l) { return !l.has_value(); });
  std::vector<scenes::BonusKind> choices{scenes::BonusKind::Income, scenes::BonusKind::FireRate};
  if (hasRoom) choices.push_back(scenes::BonusKind::Detail);
  std::uniform_int_distribution<size_t> pick(0, choices.size() - 1);
  const scenes::BonusKind kind = choices[pick(random_)];
  scenes::GameSceneProbe* probe = &probe_;
  gestures_.Click([probe, kind] { return probe->BonusPoint(kind); });
  return true;
}

bool AutoPlayer::HandleBoxPanel() {
  if (!probe_.BoxPanelOpen()) return false;
  const auto& board = board_;
  const bool hasRoom = std::any_of(board.begin(), board.end(), [](const auto& l) { return !l.has_value(); });
  scenes::GameSceneProbe* probe = &probe_;
  if (hasRoom && !probe_.BoxPanelLevels().empty() && probe_.BoxEntryPoint(0))
    gestures_.Click([probe] { return probe->BoxEntryPoint(0); });
  else
    gestures_.Click([probe] { return probe->BoxClosePoint(); });
  return true;
}

bool AutoPlayer::DropOnUpgradable() {
  const auto* record = probe_.Record();
  if (record->WeaponLevel != weaponCapAt_ || frame_ - weaponCapFrame_ > kCapLifetime) weaponCap_ = kNoCap;
  if (record->CarLevel != carCapAt_ || frame_ - carCapFrame_ > kCapLifetime) carCap_ = kNoCap;
  const auto& board = board_;
  const auto& cells = cells_;
  // The highest detail each one takes: the weapon first (it earns the money), then the car.
  auto best = [&](int current, int cap) -> std::optional<size_t> {
    std::optional<size_t> found;
    for (size_t i = 0; i < board.size(); ++i)
      if (board[i] && *board[i] > current && *board[i] < cap && (!found || *board[i] > *board[*found])) found = i;
    return found;
  };
  if (auto i = best(record->WeaponLevel, weaponCap_); i && probe_.TargetPoint(scenes::DragTarget::Weapon())) {
    lastDrop_ = Drop::Weapon;
    lastDropLevel_ = *board[*i];
    levelBeforeDrop_ = record->WeaponLevel;
    DragCell(cells[*i], scenes::DragTarget::Weapon());
    return true;
  }
  if (auto i = best(record->CarLevel, carCap_); i && probe_.TargetPoint(scenes::DragTarget::Car())) {
    lastDrop_ = Drop::Car;
    lastDropLevel_ = *board[*i];
    levelBeforeDrop_ = record->CarLevel;
    DragCell(cells[*i], scenes::DragTarget::Car());
    return true;
  }
  return false;
}

bool AutoPlayer::Merge() {
  const auto& board = board_;
  const auto& cells = cells_;
  const auto* grid = probe_.Grid();
  const int maxLevel = grid ? grid->MaxLevel() : 0;
  // The lowest pair first: cheap details are plentiful and free the most room.
  std::optional<std::pair<size_t, size_t>> pair;
  for (size_t i = 0; i < board.size(); ++i) {
    if (!board[i] || *board[i] >= maxLevel) continue;
    for (size_t j = i + 1; j < board.size(); ++j)
      if (board[j] == board[i] && (!pair || *board[i] < *board[pair->first])) pair = {i, j};
  }
  if (!pair) return false;
  DragCell(cells[pair->second], scenes::DragTarget::Cell(cells[pair->first].x, cells[pair->first].y));
  return true;
}

bool AutoPlayer::Buy() {
  if (!probe_.BuyInteractable()) return false;
  scenes::GameSceneProbe* probe = &probe_;
  gestures_.Click([probe] { return probe->BuyPoint(); });
  return true;
}

bool AutoPlayer::StoreInBox() {
  const auto& board = board_;
  if (board.empty() || std::any_of(board.begin(), board.end(), [](const auto& l) { return !l.has_value(); }))
    return false;
  // Full; Merge() found no pair it could merge. Keep the lowest detail aside.
  size_t lowest = 0;
  for (size_t i = 1; i < board.size(); ++i)
    if (*board[i] < *board[lowest]) lowest = i;
  if (!probe_.TargetPoint(scenes::DragTarget::Box())) return false;
  DragCell(cells_[lowest], scenes::DragTarget::Box());
  return true;
}

bool AutoPlayer::OpenBox() {
  if (probe_.BoxPanelLevels().empty()) return false;
  const auto& board = board_;
  const auto free = std::count_if(board.begin(), board.end(), [](const auto& l) { return !l.has_value(); });
  if (free < kFreeCellsToOpenBox || !probe_.BoxPoint()) return false;
  scenes::GameSceneProbe* probe = &probe_;
  gestures_.Click([probe] { return probe->BoxPoint(); });
  return true;
}

bool AutoPlayer::TapInBursts() {
  if (frame_ % kBurstPeriod >= kBurstLength) return false;
  if (frame_ - lastTapFrame_ < kFramesBetweenTaps) return false;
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
