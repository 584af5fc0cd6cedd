/*
 * Turns kill counts and two events into calls of CelebrationView::Celebrate. OnStart takes the
 * counts of that time as baselines, so marks already passed stay quiet. OnUpdate compares fresh
 * counts with the baselines, celebrates what lies between and moves them on; Rebuilt sets the
 * round's baseline anew itself.
 */
#include "game/ui/MomentsView.h"

#include "engine/di/InjectionContainer.h"
#include "game/merge/Rebuild.h"
#include "game/player/PlayerDataHolder.h"
#include "game/ui/RebuildView.h"
#include "game/upgrades/WorkshopProgress.h"

namespace Plugins::Code::UI {

void MomentsView::Inject(engine::InjectionContainer& c) {
  playerDataHolder = c.Resolve<User::PlayerDataHolder>();
  workshopProgress = c.Resolve<User::Upgrades::WorkshopProgress>();
  rebuild = c.Resolve<Merge::Rebuild>();
}

void MomentsView::OnStart() {
  // Subscribed after the progress's own start step: a save that was complete already is no
  // moment.
  workshopProgress->OnCompleted.Add(this, &MomentsView::Completed);
  rebuild->OnRebuilt.Add(this, &MomentsView::Rebuilt);
  _kills = playerDataHolder->UnlockKills();
  _lifetime = playerDataHolder->LifetimeKills();
}

void MomentsView::Completed() {
  if (CelebrationView* v = view.Get()) v->Celebrate(CelebrationKind::WorkshopComplete, workshopComplete.title, workshopComplete.text);
}

void MomentsView::Rebuilt(int round) {
  _kills = playerDataHolder->UnlockKills();
  const std::vector<std::string> words{std::to_string(round), BoostText(rebuild->MoneyBoost()), BoostText(rebuild->FireRateBoost())};
  if (CelebrationView* v = view.Get())
    v->Celebrate(CelebrationKind::NewRound, FillMoment(newRound.title, words), FillMoment(newRound.text, words));
}

int64_t MomentsView::NextMilestoneAfter(int64_t after) const {
  for (int64_t kills : milestoneKills)
    if (kills > after) return kills;
  if (milestoneEvery <= 0) return 0;
  const int64_t last = milestoneKills.empty() ? 0 : milestoneKills.back();
  if (after < last) return last;
  // Whole steps past the last listed milestone, plus one, so the result is above `after` even when
  // that is a milestone itself: with a last of 500 and a step of 250, 500 gives 750 and 760 gives
  // 1000.
  return last + ((after - last) / milestoneEvery + 1) * milestoneEvery;
}

void MomentsView::OnUpdate(float) {
  if (!playerDataHolder || !playerDataHolder->IsLoaded()) return;
  CelebrationView* v = view.Get();
  const int32_t kills = playerDataHolder->UnlockKills();
  if (kills < _kills) _kills = kills;  // a new round counts again
  if (kills > _kills) {
    for (const Mark& mark : marks) {
      // The old count is left out and the new one taken in: going from 9 to 12 celebrates marks at
      // 10 and 12, but not 9 again. Without a view the marks passed are dropped, not kept for
      // later.
      if (mark.kills <= _kills || mark.kills > kills || !v) continue;
      const Words& words = mark.kind == CelebrationKind::RoadLook ? roadLook : enemyTier;
      v->Celebrate(mark.kind, FillMoment(words.title, {mark.name}), FillMoment(words.text, {mark.name}));
    }
    _kills = kills;
  }
  const int64_t lifetime = playerDataHolder->LifetimeKills();
  if (lifetime > _lifetime) {
    for (int64_t next = NextMilestoneAfter(_lifetime); next > 0 && next <= lifetime; next = NextMilestoneAfter(next)) {
      if (!v) break;
      const std::vector<std::string> words{std::to_string(next)};
      v->Celebrate(CelebrationKind::Milestone, FillMoment(milestone.title, words), FillMoment(milestone.text, words));
    }
  }
  // Set outside the check, so a lower count also becomes the new baseline.
  _lifetime = lifetime;
}

}  // namespace Plugins::Code::UI
