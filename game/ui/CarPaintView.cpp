/*
 * Paints the car bodies according to the round. OnStart gathers the renderers under each body that
 * wear its factory colour, then Apply recolours them, there and at each round start. Gathering
 * comes first because painting overwrites the colour it matches on.
 */
#include "game/ui/CarPaintView.h"

#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "engine/view/MeshRenderer.h"
#include "game/player/PlayerDataHolder.h"

namespace Plugins::Code::UI {
namespace {

bool SameColour(const engine::Color& a, const engine::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

void CarPaintView::Inject(engine::InjectionContainer& c) { playerDataHolder = c.Resolve<User::PlayerDataHolder>(); }

void CarPaintView::OnStart() {
  _painted.clear();
  for (const Body& body : bodies)
    if (engine::SceneNode* node = body.node.Get()) Collect(*node, body.factory);
  playerDataHolder->OnRoundStarted.Add([self = engine::Handle<CarPaintView>(this)](int) {
    if (CarPaintView* view = self.Get()) view->Apply();
  });
  Apply();
}

void CarPaintView::Collect(engine::SceneNode& node, const engine::Color& factory) {
  // Parts in another colour are left out and keep their own.
  if (auto* renderer = node.GetComponent<engine::MeshRenderer>(); renderer && SameColour(renderer->color, factory))
    _painted.push_back({engine::Handle<engine::MeshRenderer>(renderer), renderer->color});
  for (size_t i = 0; i < node.ChildCount(); ++i) Collect(node.Child(i), factory);
}

// Null means the factory colour. With three paints, rounds 2, 3 and 4 take indexes 0, 1 and 2, and
// round 5 starts again at 0. The early return also keeps the subtraction from going negative
// before the unsigned cast.
const engine::Color* CarPaintView::PaintOf(int round) const {
  if (round < 2 || paints.empty()) return nullptr;
  return &paints[static_cast<size_t>(round - 2) % paints.size()];
}

void CarPaintView::Apply() {
  const engine::Color* paint = PaintOf(playerDataHolder->PlayerData().Round);
  for (const Painted& painted : _painted)
    if (engine::MeshRenderer* renderer = painted.renderer.Get()) renderer->color = paint ? *paint : painted.factory;
}

}  // namespace Plugins::Code::UI
