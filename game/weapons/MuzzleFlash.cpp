/*
 * Fades a group of sprites in and out together. OnCreate collects them and makes them invisible.
 * Flash builds a tween sequence over those that still exist and keeps its handle, so the next call
 * can cancel it.
 */
#include "game/weapons/MuzzleFlash.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenService.h"
#include "engine/view/SpriteRenderer.h"

namespace Plugins::Code {

void MuzzleFlash::OnCreate() {
  _spriteRenderers.clear();
  // Only the sprites active now take part; they start invisible.
  for (engine::SpriteRenderer* sprite : Node().GetComponentsInChildren<engine::SpriteRenderer>(false)) {
    sprite->SetAlpha(0.f);
    _spriteRenderers.emplace_back(sprite);
  }
  if (_spriteRenderers.empty()) engine::Log::Error("MuzzleFlash '" + Node().Name() + "' has no active sprite renderer");
}

void MuzzleFlash::Flash() {
  // Without this, a shot during a running flash would leave two sequences driving the same alphas.
  _flashTween.Kill();
  std::vector<engine::SpriteRenderer*> sprites;
  for (const auto& handle : _spriteRenderers)
    if (engine::SpriteRenderer* sprite = handle.Get()) sprites.push_back(sprite);
  if (sprites.empty()) return;

  auto& tweens = GetScene().Service<engine::TweenService>();
  const float half = time * 0.5f;
  engine::TweenHandle sequence = tweens.Sequence();
  for (float to : {1.f, 0.f}) {
    // Append starts a step and Join runs the other sprites beside it: a time of 0.2 gives 0.1 s up
    // to 1, then 0.1 s down to 0.
    sequence.Append(tweens.Fade(*sprites[0], *sprites[0], to, half));
    for (size_t i = 1; i < sprites.size(); ++i) sequence.Join(tweens.Fade(*sprites[i], *sprites[i], to, half));
  }
  _flashTween = sequence;
}

}  // namespace Plugins::Code
