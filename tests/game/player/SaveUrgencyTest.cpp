// What reaches the disk when, in a fight: money from a hit waits for the next commit (a second
// at most), while a purchase is handed to the writer at the end of its own frame.
#include "engine/platform/PreferenceStore.h"
#include "game/player/PlayerDataHolder.h"
#include "game/storage/PlayerStorageObject.h"
#include "tests/game/SavedRecord.h"
#include "tests/support/GameSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::GameSceneFixture;

bool RecordUnsaved(GameSceneFixture& game) {
  const auto keys = game.Store().UnsavedKeys();
  return std::find(keys.begin(), keys.end(), Plugins::Code::StorageObjects::PlayerStorageObject::kPrefKey) !=
         keys.end();
}

TEST(SaveUrgency, HitMoneyWaitsASecondAtMostAndAPurchaseGoesInItsFrame) {
  GameSceneFixture game(saved_record::Saved(100.f));
  game.Step(2);
  ASSERT_TRUE(game.Store().Flush());
  // The weapon shoots by itself: the first hit pays, and its frame hands nothing over.
  uint64_t handedAtHit = 0;
  for (int frame = 0; frame < 60 * 30 && game.Record().Money <= 100.f; ++frame) {
    handedAtHit = game.Store().GetStats().handedGeneration;
    game.Step();
  }
  const float paid = game.Record().Money;
  ASSERT_GT(paid, 100.f);
  EXPECT_EQ(game.Store().GetStats().handedGeneration, handedAtHit) << "the hit's money went at once";
  EXPECT_TRUE(RecordUnsaved(game)) << "the hit's money waits";
  int frames = 0;
  while (game.Store().GetStats().handedGeneration == handedAtHit && frames < 120) {
    game.Step();
    ++frames;
  }
  EXPECT_LE(frames, 61) << "waited more than a second of frames";
  ASSERT_TRUE(game.Store().Flush());
  EXPECT_NE(game.StoredRecordText().find("\"Money\":"), std::string::npos);
  EXPECT_GE(game.Record().Money, paid);

  // Enough money for a part: the purchase is handed over in the frame of the click.
  ASSERT_TRUE(game.RunUntil([&] { return game.BuyInteractable(); }, 60 * 10));
  ASSERT_TRUE(game.Store().Flush());
  const uint64_t before = game.Store().GetStats().handedGeneration;
  const std::string textBefore = game.StoredRecordText();
  // A click takes a few frames and the flush above took every waiting change: a hand-over
  // from here is the purchase's.
  ASSERT_TRUE(game.ClickBuy());
  EXPECT_NE(game.StoredRecordText(), textBefore) << "the purchase changed the record";
  EXPECT_GT(game.Store().GetStats().handedGeneration, before) << "the purchase did not go in its frame";
}

}  // namespace
