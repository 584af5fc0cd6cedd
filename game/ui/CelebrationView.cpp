/*
 * Plays queued banner moments one at a time. A request either begins at once or joins a first-in,
 * first-out queue, which the per-frame update drains once the gap has run out and no blocking node
 * is active. While a moment shows, its elapsed time alone determines scale, fade and burst, so
 * each frame is computed afresh from the resting position and the background alpha captured at
 * creation.
 */
#include "game/ui/CelebrationView.h"

#include "engine/core/SceneNode.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

namespace Plugins::Code::UI {

// Only single-digit placeholders count, and inserted words are not scanned again. With one word
// "3", "Round {0}{1}" gives "Round 3": an index past the words vanishes, while other braces are
// copied as they are.
std::string FillMoment(const std::string& format, const std::vector<std::string>& words) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' && format[i + 1] <= '9') {
      const size_t at = static_cast<size_t>(format[i + 1] - '0');
      if (at < words.size()) out += words[at];
      i += 2;
      continue;
    }
    out += format[i];
  }
  return out;
}

void CelebrationView::OnCreate() {
  OnShown.Clear();
  if (engine::SceneNode* node = banner.Get()) _rest = node->LocalPosition();
  // Read before any fade writes to the image; read later, a faded value would become the new full
  // strength.
  if (engine::UIImage* image = background.Get()) _backgroundAlpha = image->Alpha();
  SetVisible(false);
}

void CelebrationView::Celebrate(CelebrationKind kind, std::string titleText, std::string lineText) {
  Moment moment{kind, std::move(titleText), std::move(lineText)};
  if (_showing || _wait > 0.f || Blocked()) {
    _queue.push_back(std::move(moment));
    return;
  }
  Begin(std::move(moment));
}

// Checked only before a moment begins, so one already on screen plays on when such a node appears.
bool CelebrationView::Blocked() const {
  for (const auto& handle : waitWhileShown)
    if (const engine::SceneNode* node = handle.Get(); node && node->ActiveInHierarchy()) return true;
  return false;
}

void CelebrationView::Begin(Moment moment) {
  _current = std::move(moment);
  _showing = true;
  // Where the screen layout has the banner now (the screen may have turned since).
  if (engine::SceneNode* node = banner.Get()) _rest = node->LocalPosition();
  _time = 0.f;
  if (engine::TextLabel* label = title.Get()) label->SetText(_current.title);
  if (engine::TextLabel* label = text.Get()) label->SetText(_current.text);
  SetVisible(true);
  Apply(0.f);
  OnShown.Raise(_current.kind);
}

void CelebrationView::SetVisible(bool visible) {
  if (engine::SceneNode* node = banner.Get()) node->SetActive(visible);
  for (const Piece& piece : pieces)
    if (engine::UIImage* image = piece.image.Get()) image->Node().SetActive(visible);
}

void CelebrationView::OnUpdate(float deltaTime) {
  if (!_showing) {
    if (_wait > 0.f) _wait -= deltaTime;
    if (_wait <= 0.f && !_queue.empty() && !Blocked()) {
      Moment next = std::move(_queue.front());
      _queue.pop_front();
      Begin(std::move(next));
    }
    return;
  }
  _time += deltaTime;
  if (_time >= inTime + holdTime + outTime) {
    _showing = false;
    SetVisible(false);
    // Kept above zero even without a gap, so a moment requested before the next update queues
    // behind those already waiting.
    _wait = _queue.empty() ? 0.f : std::max(gap, 1e-4f);
    return;
  }
  Apply(_time);
}

void CelebrationView::Apply(float t) {
  // Pop: up to `pop` in the first half of the in-time, back to 1 by its end.
  float scale = 1.f;
  if (t < inTime && inTime > 0.f) {
    const float u = t / inTime;
    // With pop 1.15, u = 0.25 gives 0.575, u = 0.5 gives 1.15 and u = 0.75 gives 1.075.
    scale = u < 0.5f ? pop * (u * 2.f) : pop + (1.f - pop) * ((u - 0.5f) * 2.f);
  }
  float alpha = 1.f;
  const float fadeFrom = inTime + holdTime;
  if (t > fadeFrom && outTime > 0.f) alpha = std::clamp(1.f - (t - fadeFrom) / outTime, 0.f, 1.f);
  if (engine::SceneNode* node = banner.Get()) {
    node->SetLocalScale(engine::Vec3(std::max(scale, 0.01f)));
  }
  if (engine::UIImage* image = background.Get()) image->SetAlpha(alpha * _backgroundAlpha);
  if (engine::TextLabel* label = title.Get()) label->SetAlpha(alpha);
  if (engine::TextLabel* label = text.Get()) label->SetAlpha(alpha);

  // The burst: out from the banner, slowing, fading by its end.
  const float b = burstTime > 0.f ? std::clamp(t / burstTime, 0.f, 1.f) : 1.f;
  // Quadratic ease-out: halfway through the burst, b = 0.5 gives 0.75 of the distance, 180 of 240.
  const float travel = 1.f - (1.f - b) * (1.f - b);
  for (const Piece& piece : pieces) {
    engine::UIImage* image = piece.image.Get();
    if (!image) continue;
    image->Node().SetActive(b < 1.f);
    image->Node().SetLocalPosition(_rest + engine::Vec3(piece.direction * (burstDistance * travel), 0.f));
    image->SetAlpha(1.f - b);
  }
}

// On false both outputs stay untouched; the size leaves out the pop scale and is zero without a
// UIRect.
bool CelebrationView::BannerRect(engine::Vec2& centre, engine::Vec2& size) const {
  const engine::SceneNode* node = banner.Get();
  if (!_showing || !node) return false;
  centre = engine::Vec2(node->Position());
  const auto* rect = node->GetComponent<engine::UIRect>();
  size = rect ? rect->size : engine::Vec2(0.f);
  return true;
}

}  // namespace Plugins::Code::UI
