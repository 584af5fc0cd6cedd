/*
 * Carries a player record between memory and the text widgets that show it. Initialize keeps a
 * pointer to the caller's record and fills the fields and the lines. Parse and AddAchievement then
 * write through that pointer, so the record must outlive its use here; before the first Initialize
 * neither has a record to change. The achievement lines are nodes built from a prototype and
 * tracked by handles, and the number of handles decides where the next line goes.
 */
#include "persistent_storage/example/PlayerView.h"

#include "engine/core/CharConv.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

namespace PersistentStorage::Example {
namespace {

// "{0:000}"-style text: the whole number (halves to even) with at least `digits` digits.
std::string ZeroPadded(double rounded, int digits) {
  char buffer[400];
  // The sign is left out of the padding and put back at the end: -5 with three digits gives
  // "-005". A value that rounded to negative zero is not below 0, so it gets no sign.
  std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(rounded));
  std::string text = buffer;
  if (text.size() < static_cast<size_t>(digits)) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
  return rounded < 0 ? "-" + text : text;
}

std::string FormatWhole(float value, int digits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return ZeroPadded(std::nearbyint(static_cast<double>(value)), digits);  // default rounding: to even
}

// Strips outer spaces and tabs, then one leading plus: " +42 " becomes "42". In "+-5" the plus
// stays, so the text is not turned into "-5".
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

template <class T>
std::optional<T> ParseWhole(std::string_view raw) {
  const std::string_view text = Trimmed(raw);
  T value{};
  const auto [end, error] = engine::FromChars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text: "12abc" stops at the "a" and gives nullopt, not 12.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void PlayerView::OnCreate() {
  if (auto* button = addAchievementButton.Get()) button->OnClick.Add(this, &PlayerView::AddAchievement);
}

void PlayerView::Initialize(PlayerStorageObject::PlayerData& data) {
  _playerData = &data;
  if (auto* field = healthPlace.Get()) field->SetText(FormatWhole(data.Health, 3));
  if (auto* field = armorPlace.Get()) field->SetText(FormatWhole(data.Armor, 2));
  if (auto* field = moneyPlace.Get()) field->SetText(ZeroPadded(data.Money, 3));

  if (_achievements) {
    // Clearing the list drops only handles, so the nodes are destroyed first. The list must be
    // empty before the lines are rebuilt, or the new ones would start below the old places.
    for (auto& line : *_achievements)
      if (auto* node = line.Get()) GetScene().Destroy(*node);
    _achievements->clear();
  } else {
    _achievements.emplace();
  }
  for (const std::string& achievement : data.Achievements)
    if (engine::SceneNode* line = CreateAchievement(achievement)) _achievements->push_back(line);
}

// Writes into the shown record itself and returns a copy. Text that does not parse leaves the old
// value, and achievements need no reading because AddAchievement has already stored them.
PlayerStorageObject::PlayerData PlayerView::Parse() {
  if (!_playerData) {
    engine::Log::Error("PlayerView: nothing was loaded to parse into");
    return {};
  }
  if (auto* field = healthPlace.Get())
    if (auto value = ParseWhole<float>(field->Text())) _playerData->Health = *value;
  if (auto* field = armorPlace.Get())
    if (auto value = ParseWhole<float>(field->Text())) _playerData->Armor = *value;
  if (auto* field = moneyPlace.Get())
    if (auto value = ParseWhole<int32_t>(field->Text())) _playerData->Money = *value;
  return *_playerData;
}

std::vector<engine::SceneNode*> PlayerView::AchievementLines() const {
  std::vector<engine::SceneNode*> lines;
  // A handle can still give a node that is waiting to be destroyed, so that state is checked too.
  if (_achievements)
    for (const auto& line : *_achievements)
      if (auto* node = line.Get(); node && !node->IsPendingDestroy()) lines.push_back(node);
  return lines;
}

void PlayerView::AddAchievement() {
  if (!_playerData) return;
  // The size is read before the push: with two achievements stored, the new one is "Ach 3".
  const std::string name = "Ach " + std::to_string(_playerData->Achievements.size() + 1);
  // The record is changed first, so the achievement is kept even if no line can be made for it.
  _playerData->Achievements.push_back(name);
  if (!_achievements) _achievements.emplace();
  if (engine::SceneNode* line = CreateAchievement(name)) _achievements->push_back(line);
}

// The caller must append the result to _achievements, since the next line's place depends on that
// count. Returns null without a prototype.
engine::SceneNode* PlayerView::CreateAchievement(const std::string& text) {
  engine::TextLabel* prototype = achievementPrototype.Get();
  if (!prototype) {
    engine::Log::Error("PlayerView: no achievement line to copy");
    return nullptr;
  }
  engine::SceneNode& source = prototype->Node();
  engine::SceneNode* parent = source.Parent();
  engine::SceneNode& line = parent ? parent->CreateChild(source.Name()) : GetScene().CreateNode(source.Name());
  line.SetActive(false);
  // Lines stack downwards from the prototype's place, one line height apart (UI y grows upwards).
  const size_t index = _achievements ? _achievements->size() : 0;
  float lineHeight = 0.f;
  if (auto* rect = source.GetComponent<engine::UIRect>()) {
    auto& copy = line.AddComponent<engine::UIRect>(rect->size);
    copy.pivot = rect->pivot;
    copy.raycastTarget = rect->raycastTarget;
    lineHeight = rect->size.y;
  }
  line.SetLocalPosition(source.LocalPosition() + engine::Vec3(0.f, -lineHeight * static_cast<float>(index), 0.f));
  line.SetLocalRotation(source.LocalRotation());
  line.SetLocalScale(source.LocalScale());
  auto& label = line.AddComponent<engine::TextLabel>("* " + text);
  label.fontSize = prototype->fontSize;
  label.color = prototype->color;
  label.bold = prototype->bold;
  label.align = prototype->align;
  label.outline = prototype->outline;
  line.SetActive(true);
  return &line;
}

}  // namespace PersistentStorage::Example
