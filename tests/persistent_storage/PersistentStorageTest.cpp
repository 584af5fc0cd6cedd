#include "persistent_storage/PersistentStorage.h"

#include "SampleRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "persistent_storage/MonoStorageObject.h"
#include "persistent_storage/PlainStorageObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace PersistentStorage {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using testing::Inner;
using testing::Sample;

// The inherited constructors take the defaults and the hooks, so a plain storage object only has
// to supply its key.
class SampleStorageObject : public PlainStorageObject<Sample> {
 public:
  using PlainStorageObject::PlainStorageObject;
  std::string_view PrefKey() const override { return "Sample"; }
};

// Level, Money, Name and Items all differ from Sample's constructor values, so a test can tell
// which source a member came from: Level is 3 here and 0 in a fresh Sample.
Sample Defaults() {
  Sample s;
  s.Level = 3;
  s.Money = 12.5f;
  s.Name = "defaults";
  s.Items = std::vector<Inner>{Inner{1, 2}};
  return s;
}

class PersistentStorageTest : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so the store starts empty and the
  // counter below starts at zero every time.
  std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
  int afterLoadingRuns = 0;
  SampleStorageObject MakeObject() {
    // The hook captures the fixture, so the object must not outlive it. The counter is shared: it
    // adds up the loads of every object made here within one test.
    return SampleStorageObject(Defaults(), [this](Sample&) { ++afterLoadingRuns; });
  }
};

TEST_F(PersistentStorageTest, AbsentKeyLoadsTheDefaultsAndWritesNothing) {
  SampleStorageObject object = MakeObject();
  EXPECT_FALSE(object.HasData());
  // There is no record until a load or LoadDefaults() has run, and asking for it earlier throws
  // instead of returning an empty one.
  EXPECT_THROW(object.Data(), std::logic_error);
  SampleStorageObject& same = PersistentStorage::Load(object, *store);
  // Loading a named object returns that same object, while tests that pass a temporary keep the
  // returned object instead.
  EXPECT_EQ(&same, &object);
  EXPECT_EQ(object.Data(), Defaults());
  EXPECT_EQ(afterLoadingRuns, 1);
  EXPECT_FALSE(store->HasKey("Sample"));
  EXPECT_EQ(store->EndFrame(), 0u);
}

TEST_F(PersistentStorageTest, MembersMissingFromTheTextTakeConstructorValuesNotTheDefaults) {
  store->SetString("Sample", R"({"Money":1.5})");
  SampleStorageObject object = PersistentStorage::Load(MakeObject(), *store);
  EXPECT_EQ(object.Data().Money, 1.5f);
  // Level is 0 from Sample's initialiser, not 3 from Defaults(). A text that reads fully replaces
  // the defaults as a whole and is not merged with them.
  EXPECT_EQ(object.Data().Level, 0);
  EXPECT_EQ(object.Data().Name, "n");
  EXPECT_FALSE(object.Data().Items.has_value());
  EXPECT_EQ(afterLoadingRuns, 1);
}

TEST_F(PersistentStorageTest, LoadDefaultsAlwaysStartsFromAnUntouchedCopy) {
  SampleStorageObject object = MakeObject();
  object.LoadDefaults();
  // The change is made inside the list, so a copy that shared its elements with the kept defaults
  // would show 99 after the second LoadDefaults().
  object.Data().Items->at(0).Count = 99;
  object.Data().Name = "changed";
  object.LoadDefaults();
  EXPECT_EQ(object.Data(), Defaults());
}

TEST_F(PersistentStorageTest, HooksAreReplacedOnlyByPresentOnes) {
  int beforeSavingRuns = 0;
  SampleStorageObject object(Defaults(), [this](Sample&) { ++afterLoadingRuns; }, [&] {
    ++beforeSavingRuns;
    Sample s;
    s.Level = 42;
    return s;
  });
  // Both hooks given here are empty, so the constructor's hooks must stay; the two counts of 1
  // below depend on it.
  object.Set({}, {});
  PersistentStorage::Load(object, *store);
  PersistentStorage::Save(object, *store);
  EXPECT_EQ(afterLoadingRuns, 1);
  EXPECT_EQ(beforeSavingRuns, 1);
  EXPECT_EQ(object.Data().Level, 42);  // the hook supplied the record that was saved
  // rfind with position 0 can only match at the start, so this tests a prefix. Level comes first
  // because it is declared first.
  EXPECT_EQ(store->GetString("Sample").rfind(R"({"Level":42,)", 0), 0u);

  int replaced = 0;
  object.Set([&](Sample& s) {
    ++replaced;
    s.Flag = true;
  }, {});
  PersistentStorage::Load(object, *store);
  EXPECT_EQ(replaced, 1);
  // The count stays at 1 after a second load, which shows that the new hook replaced the old one
  // and was not added to it.
  EXPECT_EQ(afterLoadingRuns, 1);
  EXPECT_TRUE(object.Data().Flag);  // the hook sees the live record
}

TEST_F(PersistentStorageTest, SaveThenLoadGivesAnEqualRecordAndDoesNotCommit) {
  SampleStorageObject object = PersistentStorage::Load(MakeObject(), *store);
  object.Data().Money = 3.f;
  object.Data().Nullable.reset();
  object.Data().Position = {0.1f, 10.25f, -7.f};
  PersistentStorage::Save(object, *store);
  // The raw text is checked as well as the reloaded record, because a reload alone would not show
  // whether a whole float kept its ".0" or an empty optional was written out as null.
  EXPECT_NE(store->GetString("Sample").find(R"("Money":3.0,)"), std::string::npos);
  EXPECT_NE(store->GetString("Sample").find(R"("Nullable":null,)"), std::string::npos);
  EXPECT_EQ(store->GetStats().handedGeneration, 0u);  // committing is the frame's business

  SampleStorageObject other = PersistentStorage::Load(MakeObject(), *store);
  EXPECT_EQ(other.Data(), object.Data());
}

TEST_F(PersistentStorageTest, NonFiniteMoneyNeverMakesTheRecordUnreadable) {
  LogCapture log;
  SampleStorageObject object = PersistentStorage::Load(MakeObject(), *store);
  // Each value is saved over the previous one and read into a new object, so the result comes from
  // the stored text and not from memory. NaN needs its own check because it never equals itself.
  for (float money : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
    object.Data().Money = money;
    PersistentStorage::Save(object, *store);
    SampleStorageObject back = PersistentStorage::Load(MakeObject(), *store);
    if (std::isnan(money))
      EXPECT_TRUE(std::isnan(back.Data().Money));
    else
      EXPECT_EQ(back.Data().Money, money);
  }
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

// Joins the fixture with a string parameter, so each text gets its own store and its own hook
// counter.
class UnreadableText : public PersistentStorageTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(UnreadableText, IsKeptAsideLoggedOnceAndTreatedAsAbsent) {
  const std::string text = GetParam();
  store->SetString("Sample", text);
  LogCapture log;
  SampleStorageObject object = PersistentStorage::Load(MakeObject(), *store);
  EXPECT_EQ(object.Data(), Defaults());
  EXPECT_EQ(afterLoadingRuns, 1);
  // Short texts are kept whole, since substr stops at the end of the string. Only the
  // 200000-character case is longer than the limit and gets cut.
  EXPECT_EQ(store->GetString("Sample.unreadable"), text.substr(0, PersistentStorage::kMaxUnreadableBytes));
  EXPECT_EQ(log.Count(LogLevel::Error, "\"Sample\" cannot be read"), 1);
  // Counting all entries as well catches a second message with different wording, which the search
  // above would miss.
  EXPECT_EQ(log.Entries().size(), 1u);

  // Saving replaces the record but never the kept copy.
  PersistentStorage::Save(object, *store);
  // The reload reads what the save wrote, so the stored record has become readable again while the
  // kept copy below is unchanged.
  EXPECT_EQ(PersistentStorage::Load(MakeObject(), *store).Data(), Defaults());
  EXPECT_EQ(store->GetString("Sample.unreadable"), text.substr(0, PersistentStorage::kMaxUnreadableBytes));
}

INSTANTIATE_TEST_SUITE_P(Texts, UnreadableText,
                         ::testing::Values("not json", "null", "", "[1,2]", R"({"Level":3,)",
                                           std::string(100000, '[') + std::string(100000, ']')),
                         [](const auto& param) { return "Case" + std::to_string(param.index); });

// Members that read are loaded; one that does not takes the storage object's default; a list
// element that does not read whole is left out; the text is kept aside all the same.
TEST_F(PersistentStorageTest, PartlyReadableTextsLoadWhatReads) {
  struct Case {
    std::string text;
    Sample expected;
  };
  Sample levelDefault;  // Level from the defaults, Money from the text, the rest constructor values
  levelDefault.Level = 3;
  levelDefault.Money = 2.5f;
  Sample items;
  items.Items = std::vector<Inner>{Inner{4, std::nullopt}};
  Sample whole;
  whole.Level = 12;
  Sample trailing;
  trailing.Level = 5;
  Sample moneyDefault;  // Money from the defaults, the rest constructor values
  moneyDefault.Money = 12.5f;
  const Case cases[] = {
      {R"({"Level":"three","Money":2.5})", levelDefault},
      {R"({"Money":NaN})", moneyDefault},
      {R"({"Items":[{"Count":1.5},{"Count":4}]})", items},
      {R"({"Level":12.0})", whole},
      {R"({"Level":5} and then some)", trailing},
  };
  for (const Case& c : cases) {
    auto fresh = PreferenceStore::InMemory();
    fresh->SetString("Sample", c.text);
    LogCapture log;
    SampleStorageObject object = PersistentStorage::Load(MakeObject(), *fresh);
    EXPECT_EQ(object.Data(), c.expected) << c.text;
    // 12.0 is simply the integer: nothing to keep aside.
    const bool clean = c.text == R"({"Level":12.0})";
    EXPECT_EQ(fresh->HasKey("Sample.unreadable"), !clean) << c.text;
    EXPECT_EQ(log.Count(LogLevel::Error, "is partly unreadable"), clean ? 0 : 1) << c.text;
  }
}

// A value no number type can hold, a word that is no JSON value, or nesting past the limit
// is a bad value of its own member only: the rest of the record loads (cases found by
// fuzzing stored records).
TEST_F(PersistentStorageTest, AHostileValueCostsOnlyItsOwnMember) {
  struct Case {
    const char* value;
  };
  const std::string deep = std::string(70, '[') + std::string(70, ']');
  const std::string values[] = {"1e400", "-1e400", "NaN", "-NaN", "Infinity", "-Infinity", "+1", "012",
                                "0x10", "1.", ".5", "--1", "1e", "tru", deep, "[" + deep + "]"};
  for (const std::string& value : values) {
    SCOPED_TRACE(value.substr(0, 40));
    auto fresh = PreferenceStore::InMemory();
    const std::string text = R"({"Level":9,"Money":)" + value + R"(,"Name":"kept","List":[1,2,3]})";
    fresh->SetString("Sample", text);
    LogCapture log;
    SampleStorageObject object = PersistentStorage::Load(MakeObject(), *fresh);
    EXPECT_EQ(object.Data().Level, 9);
    EXPECT_EQ(object.Data().Money, Defaults().Money) << "the bad member takes its default";
    EXPECT_EQ(object.Data().Name, "kept");
    EXPECT_EQ(object.Data().List, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(fresh->GetString("Sample.unreadable"), text);
    EXPECT_EQ(log.Count(LogLevel::Error, "is partly unreadable"), 1);
  }
}

// A copy of the record is kept beside it; when damage (a byte changed or cut) leaves the
// current one not reading whole, the copy loads: the damage costs at most what changed since
// the copy was made. The damaged text is kept aside as before.
TEST_F(PersistentStorageTest, DamageToTheRecordCostsAtMostWhatChangedSinceItsCopy) {
  SampleStorageObject object = PersistentStorage::Load(MakeObject(), *store);
  object.Data().Level = 41;
  object.Data().Name = "before";
  object.Data().List = {1, 2, 3, 4};
  PersistentStorage::Save(object, *store);
  ASSERT_TRUE(store->Flush());  // going to the background: the copy is the record
  const Sample lastGood = object.Data();
  object.Data().Level = 42;  // the change since
  PersistentStorage::Save(object, *store);
  store->EndFrame(1.f / 60.f);
  const std::string current = store->GetString("Sample");
  ASSERT_EQ(store->GetString(PersistentStorage::LastGoodKey("Sample")), ToJson(lastGood));

  std::vector<std::pair<std::string, std::string>> damaged;  // what was done, the text
  damaged.emplace_back("the final } cut", current.substr(0, current.size() - 1));
  damaged.emplace_back("cut in half", current.substr(0, current.size() / 2));
  damaged.emplace_back("empty", "");
  for (size_t at = 0; at < current.size(); at += 7) {
    std::string flipped = current;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x15);
    damaged.emplace_back("byte " + std::to_string(at) + " changed", flipped);
  }
  int fellBack = 0;
  for (const auto& [what, text] : damaged) {
    SCOPED_TRACE(what);
    auto fresh = PreferenceStore::InMemory();
    fresh->SetString("Sample", text);
    fresh->SetString(PersistentStorage::LastGoodKey("Sample"), ToJson(lastGood));
    LogCapture log;
    SampleStorageObject loaded = PersistentStorage::Load(MakeObject(), *fresh);
    // A byte that turns a value into another value (a digit, a letter of a name) reads whole
    // and cannot be told from a change; everything else falls back.
    if (log.Count(LogLevel::Error, "does not read whole") == 0) {
      EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
      continue;
    }
    {
      EXPECT_EQ(loaded.Data(), lastGood) << "more than the last change was lost";
      EXPECT_EQ(log.Count(LogLevel::Error, "the last good record is loaded instead"), 1);
      EXPECT_EQ(fresh->GetString("Sample.unreadable"), text);
      // The next save keeps a good record as the last one, never the damaged text.
      PersistentStorage::Save(loaded, *fresh);
      EXPECT_EQ(fresh->GetString(PersistentStorage::LastGoodKey("Sample")), ToJson(lastGood));
      ++fellBack;
    }
  }
  EXPECT_GT(fellBack, static_cast<int>(damaged.size()) / 2);
}

// In play the copy follows the record at most kLastGoodCopySeconds behind, and only along with
// a hand-over of the record (a quiet stretch hands nothing over); a flush (quitting, going to
// the background) makes it the record. A damaged record then loads the copy: after a crash it
// lacks at most that much play, after a clean end nothing. Level counts the frames played.
TEST_F(PersistentStorageTest, TheCopyLagsAtMostItsIntervalAndAFlushMakesItTheRecord) {
  using Urgency = PreferenceStore::Urgency;
  constexpr float kFrame = 1.f / 60.f;
  constexpr int kIntervalFrames = static_cast<int>(PersistentStorage::kLastGoodCopySeconds * 60.f);
  constexpr int kQuietFrom = 3 * kIntervalFrames / 2, kQuietTo = 3 * kIntervalFrames;
  auto levelOf = [](const std::string* text) {
    std::string error;
    const std::optional<Sample> data = text ? FromJson<Sample>(*text, error) : std::nullopt;
    return data ? data->Level : -1;
  };
  for (const bool cleanEnd : {false, true}) {
    SCOPED_TRACE(cleanEnd ? "a clean end" : "a crash");
    auto live = PreferenceStore::InMemory();
    SampleStorageObject object = PersistentStorage::Load(MakeObject(), *live);
    int handedLevel = -1, copyChanges = 0, lastCopy = -1, largestLag = 0;
    // Ends short of a refresh, so that the flush has something to bring up to date.
    for (int frame = 1; frame <= 4 * kIntervalFrames - 100; ++frame) {
      const bool quiet = frame >= kQuietFrom && frame < kQuietTo;
      if (!quiet) {
        object.Data().Level = frame;
        // Hit money every frame, a purchase every tenth.
        PersistentStorage::Save(object, *live, frame % 10 == 0 ? Urgency::Now : Urgency::CanWait);
      }
      const uint64_t handed = live->EndFrame(kFrame);
      // Past the second the last hit money may wait, nothing is left to hand over.
      if (quiet && frame > kQuietFrom + 60) {
        ASSERT_EQ(handed, 0u) << "frame " << frame << ": the copy went by itself";
      }
      if (handed != 0) handedLevel = levelOf(live->Find("Sample"));
      const int copy = levelOf(live->Find(PersistentStorage::LastGoodKey("Sample")));
      if (handedLevel < 0) continue;
      ASSERT_GE(copy, 1) << "frame " << frame << ": a handed record has no copy";
      if (copy != lastCopy) ++copyChanges;
      lastCopy = copy;
      largestLag = std::max(largestLag, handedLevel - copy);
    }
    EXPECT_LE(largestLag, kIntervalFrames) << "the copy lagged more than its interval";
    EXPECT_GT(largestLag, kIntervalFrames / 2) << "the copy followed the record more closely than asked";
    EXPECT_LE(copyChanges, 5) << "the copy is rewritten more often than once an interval";
    if (cleanEnd) {
      ASSERT_TRUE(live->Flush());
      EXPECT_EQ(live->GetString(PersistentStorage::LastGoodKey("Sample")), live->GetString("Sample"));
    }
    // What the disk holds, with the record's last byte cut.
    auto next = PreferenceStore::InMemory();
    const std::string record = live->GetString("Sample");
    next->SetString("Sample", record.substr(0, record.size() - 1));
    next->SetString(PersistentStorage::LastGoodKey("Sample"), live->GetString(PersistentStorage::LastGoodKey("Sample")));
    LogCapture log;
    SampleStorageObject loaded = PersistentStorage::Load(MakeObject(), *next);
    EXPECT_EQ(log.Count(LogLevel::Error, "the last good record is loaded instead"), 1);
    if (cleanEnd)
      EXPECT_EQ(loaded.Data(), object.Data()) << "a clean end lost progress";
    else
      EXPECT_LE(handedLevel - loaded.Data().Level, kIntervalFrames);
  }
}

// However many bad starts there are, at most three copies are kept, each cut to 64 KiB.
TEST_F(PersistentStorageTest, KeptCopiesAreFewAndSmall) {
  LogCapture log;
  // Starts 0 and 1 take the first two places; starts 2 to 9 each overwrite the third, which
  // therefore ends with 9. The padding makes every text longer than 64 KiB, so all three copies
  // must be exactly at the limit.
  for (int start = 0; start < 10; ++start) {
    store->SetString("Sample", "broken " + std::to_string(start) + std::string(100000, 'x'));
    PersistentStorage::Load(MakeObject(), *store);
  }
  EXPECT_EQ(store->GetString("Sample.unreadable").rfind("broken 0", 0), 0u);
  EXPECT_EQ(store->GetString("Sample.unreadable.2").rfind("broken 1", 0), 0u);
  EXPECT_EQ(store->GetString("Sample.unreadable.3").rfind("broken 9", 0), 0u) << "the newest replaces the last";
  EXPECT_FALSE(store->HasKey("Sample.unreadable.4"));
  for (const char* key : {"Sample.unreadable", "Sample.unreadable.2", "Sample.unreadable.3"})
    EXPECT_EQ(store->GetString(key).size(), PersistentStorage::kMaxUnreadableBytes) << key;
}

TEST_F(PersistentStorageTest, LaterUnreadableTextsAreKeptBesideEarlierOnes) {
  LogCapture log;
  store->SetString("Sample", "first broken");
  PersistentStorage::Load(MakeObject(), *store);
  store->SetString("Sample", "first broken");  // the same text again is not kept twice
  PersistentStorage::Load(MakeObject(), *store);
  store->SetString("Sample", "second broken");
  PersistentStorage::Load(MakeObject(), *store);
  EXPECT_EQ(store->GetString("Sample.unreadable"), "first broken");
  // Had the repeated text been kept again, it would have taken this second place and pushed
  // "second broken" to the third.
  EXPECT_EQ(store->GetString("Sample.unreadable.2"), "second broken");
  EXPECT_FALSE(store->HasKey("Sample.unreadable.3"));
}

// As a component it takes no defaults in its constructor; they come from the public defaultData
// member, which must be filled before the load.
class SampleComponentStorage : public MonoStorageObject<Sample> {
 public:
  std::string_view PrefKey() const override { return "SampleComponent"; }
};

TEST_F(PersistentStorageTest, ComponentStorageObjectLoadsItsAuthoredDefaultsAndSaves) {
  engine::Scene scene;
  auto& first = scene.CreateNode("first").AddComponent<SampleComponentStorage>();
  first.defaultData = Defaults();
  int loads = 0;
  first.Set([&](Sample&) { ++loads; }, {});
  first.Set({}, {});  // absent hooks keep the held ones
  PersistentStorage::Load(first, *store);
  EXPECT_EQ(first.Data(), Defaults());
  EXPECT_EQ(loads, 1);
  first.Data().Level = 8;
  first.defaultData.Level = 100;  // the loaded record is a copy
  EXPECT_EQ(first.Data().Level, 8);
  PersistentStorage::Save(first, *store);

  // This component's defaultData is never set, so the equality below can only come from the text
  // the first one saved under the shared key.
  auto& second = scene.CreateNode("second").AddComponent<SampleComponentStorage>();
  EXPECT_THROW(second.Data(), std::logic_error);
  PersistentStorage::Load(second, *store);
  EXPECT_EQ(second.Data(), first.Data());
}

}  // namespace
}  // namespace PersistentStorage
