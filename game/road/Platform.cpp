/*
 * Decides which of a segment's looks is active and how its parts are laid out. OnCreate records
 * each look's parts as authored, and ShowPart computes from that record rather than from the
 * nodes' current state, so repeated cuts never add up. ChangeView picks an allowed look and passes
 * it to Show, while ShowTransition activates two looks and has ShowPart lay out one half of each.
 */
#include "game/road/Platform.h"

#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "game/player/PlayerDataHolder.h"
#include "utils/RandomExt.h"

#include <algorithm>
#include <cmath>

namespace Plugins::Code::Levels {

void Platform::Inject(engine::InjectionContainer& c) {
  if (c.IsBound<User::PlayerDataHolder>()) playerDataHolder = &c.Resolve<User::PlayerDataHolder>();
}

void Platform::OnCreate() {
  views.clear();
  if (engine::SceneNode* holder = viewsHolder.Get()) {
    for (const auto& child : holder->Children()) views.emplace_back(child.get());
  }
  if (views.empty()) engine::Log::Error("Platform '" + Node().Name() + "' has no looks under its views holder");
  _rest.clear();
  _length = 0.f;
  for (const auto& view : views) {
    std::vector<Rest> parts;
    for (const auto& child : view->Children()) {
      parts.push_back({engine::Handle<engine::SceneNode>(child.get()), child->LocalPosition(), child->LocalScale()});
      // A part reaches half its z scale past its position: at z 5 with scale 10 it ends at 10. The
      // largest reach over all looks becomes the one length they share.
      _length = std::max(_length, child->LocalPosition().z + 0.5f * std::abs(child->LocalScale().z));
    }
    _rest.push_back(std::move(parts));
  }
  // Comes last because Show lays the parts out from _rest and _length.
  ChangeView();
}

std::vector<size_t> Platform::AllowedLooks() const {
  std::vector<size_t> allowed;
  if (!viewRanges.empty()) {
    const int32_t kills = Kills();
    for (size_t i = 0; i < views.size(); ++i)
      if (i >= viewRanges.size() || viewRanges[i].Contains(kills)) allowed.push_back(i);
  }
  // Without ranges (or when they leave nothing) every look.
  if (allowed.empty())
    for (size_t i = 0; i < views.size(); ++i) allowed.push_back(i);
  return allowed;
}

void Platform::ShowPart(size_t look, Half half) {
  const float middle = _length * 0.5f;
  for (const Rest& rest : _rest[look]) {
    engine::SceneNode* part = rest.node.Get();
    if (!part) continue;
    engine::Vec3 position = rest.position, scale = rest.scale;
    bool shown = true;
    if (half != Half::Whole) {
      const float extent = std::abs(rest.scale.z);
      if (extent >= _length * 0.9f) {
        // Ground along the whole segment: cut to its half.
        scale.z = rest.scale.z * 0.5f;
        // With a length of 10, the near piece is centred at 2.5 and the far one at 7.5, so they
        // meet at 5.
        position.z = half == Half::Near ? middle * 0.5f : middle * 1.5f;
      } else {
        // A part exactly at the middle counts as far, so it shows in one half only.
        shown = (rest.position.z < middle) == (half == Half::Near);
      }
    }
    if (part->ActiveSelf() != shown) part->SetActive(shown);
    if (shown && part->LocalPosition() != position) part->SetLocalPosition(position);
    if (shown && part->LocalScale() != scale) part->SetLocalScale(scale);
  }
}

void Platform::Show(size_t look) {
  if (look >= views.size()) return;
  for (size_t i = 0; i < views.size(); ++i)
    if (views[i]) views[i]->SetActive(i == look);
  if (look < _rest.size()) ShowPart(look, Half::Whole);
  _shown = static_cast<int64_t>(look);
}

void Platform::ShowTransition(size_t from, size_t to) {
  // An invalid `to` changes nothing, since Show ignores it too.
  if (from >= views.size() || to >= views.size() || from == to) return Show(to);
  for (size_t i = 0; i < views.size(); ++i)
    if (views[i]) views[i]->SetActive(i == from || i == to);
  ShowPart(from, Half::Near);
  ShowPart(to, Half::Far);
  _shown = static_cast<int64_t>(to);
}

int32_t Platform::Kills() const { return playerDataHolder ? playerDataHolder->UnlockKills() : 0; }

void Platform::ChangeView() {
  if (views.empty()) return;
  // The list has at least one entry here, because views is not empty and AllowedLooks falls back
  // to every look.
  Show(VantoUtils::RandomExt::ChooseOne(AllowedLooks()));
}

}  // namespace Plugins::Code::Levels
