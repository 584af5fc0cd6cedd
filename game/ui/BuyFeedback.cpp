/*
 * Answers each purchase with a callout of the amount paid and an animation of the button's price
 * label. OnStart records the current price and the label's resting scale and colour, which later
 * purchases rely on as the amount paid and as the end of the animation.
 */
#include "game/ui/BuyFeedback.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/player/PlayerDataHolder.h"
#include "game/ui/BuyDetailButton.h"
#include "game/base/NumberFormat.h"

namespace Plugins::Code::UI {

void BuyFeedback::OnStart() {
  if (playerDataHolder) _price = playerDataHolder->PlayerData().CurrentDetailPrice;
  if (BuyDetailButton* buy = buyButton.Get()) {
    buy->OnBought.Add(this, &BuyFeedback::Bought);
    if (engine::TextLabel* price = buy->text.Get()) {
      _priceScale = price->Node().LocalScale();
      _priceColor = price->color;
    }
  }
}

void BuyFeedback::Bought() {
  // The purchase paid the price shown before it; the record holds the next one now.
  _lastPaid = _price;
  // If the remembered price was 10 and the record now says 12, the callout shows 10 and 12 is kept
  // for the next purchase.
  if (playerDataHolder) _price = playerDataHolder->PlayerData().CurrentDetailPrice;
  if (Callouts* texts = callouts.Get(); texts && counter) {
    // The offset is in reference pixels: at a scale factor of 2, (70, -56) becomes (140, -112).
    const float scale = screen ? screen->ScaleFactor() : 1.f;
    texts->Show(NumberFormat::Format(costText, static_cast<double>(_lastPaid)), engine::Vec2(counter->Position()) + costOffset * scale, cost);
  }

  BuyDetailButton* buy = buyButton.Get();
  engine::TextLabel* price = buy ? buy->text.Get() : nullptr;
  if (!price) return;
  auto& tweens = GetScene().Service<engine::TweenService>();
  engine::SceneNode& node = price->Node();
  // Tweens left from a quick earlier purchase would go on writing the same scale and colour.
  _punch.Kill();
  _flash.Kill();
  // Starting from the stored scale keeps repeated punches from adding up.
  node.SetLocalScale(_priceScale * pricePunch);
  _punch = tweens.Scale(node, _priceScale, punchTime).SetEase(engine::EaseKind::OutBack);
  engine::Handle<engine::TextLabel> label(price);
  const engine::Color from = priceFlash, to = _priceColor;
  price->color = from;
  // The tween runs a plain 0 to 1 and the setter mixes each channel by it. With InQuad, half the
  // time gives 0.25, so the flash lingers before it fades.
  _flash = tweens
               .To(*price, [] { return 0.f; },
                   [label, from, to](float t) {
                     if (engine::TextLabel* l = label.Get())
                       l->color = engine::Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                                                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t);
                   },
                   1.f, flashTime)
               .SetEase(engine::EaseKind::InQuad);
}

}  // namespace Plugins::Code::UI
