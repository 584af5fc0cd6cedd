#include "scenes/content/GameContent.h"

#include "scenes/Layout.h"
#include "scenes/content/ContentFile.h"

#include "persistent_storage/ConfigAssets.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

namespace scenes::content {
namespace {

// Bounds on what content may make, far above the game's own (its largest model makes 50 parts,
// its largest file about 700): a slip of a repeat count must stop start-up with a message, not
// take the machine's memory.
constexpr uint64_t kMaxPartsPerModel = 5000;
constexpr uint64_t kMaxPartsPerFile = 50000;

// The checks that the member tables cannot make: references between entries, counts the
// builders rely on, values outside their meaning. Each failure names its entry.
class Checker {
 public:
  explicit Checker(std::filesystem::path file) : file_(std::move(file)) {}

  // Callers index and dereference right after a call, which works because a failure throws instead
  // of returning. The message is built even when the check passes, so it must not dereference
  // anything that an earlier Require has not established.
  void Require(bool ok, std::string_view entry, std::string_view message) const {
    if (!ok) ContentFile::Fail(file_, entry, message);
  }

  // A model: its parts, and how many it makes once every repeat is unrolled (counts multiply
  // through nested repeats: three nested 1000s are a billion parts, which no machine holds).
  void Model(const std::vector<PartData>& parts, const std::string& entry, std::string_view list) const {
    Parts(parts, entry, list);
    const uint64_t made = PartsMade(parts);
    const std::string at = (entry.empty() ? "" : entry + " > ") + std::string(list);
    Require(made <= kMaxPartsPerModel, at,
            "makes " + Count(made) + " parts with its repeats; a model may make " + std::to_string(kMaxPartsPerModel) +
                " at most");
    partsInFile_ += made;
    Require(partsInFile_ <= kMaxPartsPerFile, at,
            "the file's models make over " + std::to_string(kMaxPartsPerFile) + " parts with their repeats by here; a file may make " +
                std::to_string(kMaxPartsPerFile) + " at most");
  }

  // Goes depth first through nested groups and adds " > " and the list entry to the trail at each
  // level, so a fault deep in a group can be traced from the top. An empty `entry` adds no
  // separator, which suits lists at the root of a file.
  void Parts(const std::vector<PartData>& parts, const std::string& entry, std::string_view list) const {
    for (size_t i = 0; i < parts.size(); ++i) {
      const PartData& p = parts[i];
      const std::string at = (entry.empty() ? "" : entry + " > ") + ContentFile::Entry(list, i, p.name);
      // BuildPart gives a shape its mesh and does not descend into its parts, so without this rule
      // they would silently be missing from the model.
      Require(!p.shape || p.parts.empty(), at, "member \"parts\": a part with a shape holds no parts (put both in a group)");
      Parts(p.parts, at, "parts");
    }
  }

  // `presets` is null where the file has none.
  void Effect(const EffectData& e, const std::vector<EffectData>* presets, const std::string& entry) const {
    // An effect that names no preset stands on its own values and passes. With null `presets`,
    // `found` stays false, so naming any preset fails.
    if (!e.effect.empty()) {
      bool found = false;
      if (presets)
        for (const EffectData& p : *presets) found = found || p.name == e.effect;
      Require(found, entry, "member \"effect\": no preset named \"" + e.effect + "\" in this file's \"effects\"");
    }
  }

  void Presets(const std::vector<EffectData>& presets) const {
    std::set<std::string> names;
    for (size_t i = 0; i < presets.size(); ++i) {
      const std::string at = ContentFile::Entry("effects", i, presets[i].name);
      Require(!presets[i].name.empty(), at, "member \"name\": a preset needs a name");
      // The lookup in ModelBuilder takes the first preset with a matching name, so a second one of
      // the same name could not be reached.
      Require(names.insert(presets[i].name).second, at, "member \"name\": another preset has this name");
      // BuildEffect resolves one step only: a preset's own `effect` would be ignored, not
      // followed.
      Require(presets[i].effect.empty(), at, "member \"effect\": a preset does not start from another preset");
      Effect(presets[i], nullptr, at);
    }
  }

  // Names of a list's entries, each non-empty and unique.
  template <class T>
  std::set<std::string> UniqueNames(const std::vector<T>& list, std::string_view listName) const {
    // The set is both the test for duplicates and the result, which callers use to resolve
    // references. An empty list yields an empty set without failing; callers that need an entry
    // check for that themselves.
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = ContentFile::Entry(listName, i, list[i].name);
      Require(!list[i].name.empty(), at, "member \"name\": needs a name (others refer to it)");
      Require(names.insert(list[i].name).second, at, "member \"name\": another entry has this name");
    }
    return names;
  }

  const std::filesystem::path& File() const { return file_; }

 private:
  // Parts made, saturating above the file's bound so that no product overflows.
  static uint64_t PartsMade(const std::vector<PartData>& parts) {
    uint64_t made = 0;
    for (const PartData& p : parts) {
      const uint64_t copies = p.repeat ? static_cast<uint64_t>(std::max(p.repeat->count, 1)) : 1;
      made += copies * (1 + PartsMade(p.parts));
      if (made > kMaxPartsPerFile) return kMaxPartsPerFile + 1;
    }
    return made;
  }
  static std::string Count(uint64_t made) {
    return made > kMaxPartsPerFile ? "over " + std::to_string(kMaxPartsPerFile) : std::to_string(made);
  }

  std::filesystem::path file_;
  mutable uint64_t partsInFile_ = 0;
};

void CheckDetails(const DetailsData& d, const Checker& c) {
  c.Require(!d.levels.empty(), "", "member \"levels\": lists no level; the board needs at least one");
  for (size_t i = 0; i < d.levels.size(); ++i) c.Model(d.levels[i].parts, ContentFile::Entry("levels", i, d.levels[i].name), "parts");
}

void CheckWeapons(const WeaponsData& w, const std::vector<Plugins::Code::User::Weapons::WeaponConfig>& configs,
                  const Checker& c) {
  c.Model(w.bullet.parts, "bullet", "parts");
  std::set<int32_t> levels;
  for (size_t i = 0; i < w.models.size(); ++i) {
    const WeaponModelData& m = w.models[i];
    const std::string at = ContentFile::Entry("models", i, m.name);
    c.Require(levels.insert(m.level).second, at, "member \"level\": another model shows level " + std::to_string(m.level));
    c.Model(m.parts, at, "parts");
  }
  // A model whose level has no record is simply not built (fewer levels while trying numbers);
  // a record without a model would be a weapon nobody sees.
  for (const auto& config : configs)
    c.Require(levels.count(config.Level()) > 0, "",
              "member \"models\": no model of level " + std::to_string(config.Level()) +
                  ", which config/WeaponConfig.json has");
}

// The board grows with the car: either no stage names its cells or every stage does, each at
// least one cell and never fewer than the stage before, within the board.
void CheckWorkshopCells(const CarData& car, const Checker& c) {
  const int cells = layout::kBoardColumns * layout::kBoardRows;
  bool any = false;
  // Looks through all the stages first, because a count named only by a late stage still obliges
  // the earlier ones to name theirs.
  for (const CarStageData& s : car.stages) any = any || s.workshopCells.has_value();
  // Starting at 1 makes the first stage open at least one cell; afterwards this holds the count of
  // the stage before.
  int previous = 1;
  for (size_t i = 0; any && i < car.stages.size(); ++i) {
    const CarStageData& s = car.stages[i];
    const std::string at = ContentFile::Entry("stages", i, s.name);
    c.Require(s.workshopCells.has_value(), at, "member \"workshopCells\": another stage names its cells, so every stage must");
    // Equal counts pass: on a board of at least 6 cells, 4, 6, 6 is accepted, while 4, 6, 5 fails
    // at the third stage because `previous` is then 6. The dereference needs the presence check
    // just above.
    c.Require(*s.workshopCells >= previous && *s.workshopCells <= cells, at,
              "member \"workshopCells\": must be between " + std::to_string(previous) + " (the stage before) and " +
                  std::to_string(cells) + " (the board)");
    previous = *s.workshopCells;
  }
  // The open order may be empty or name only some of the board's cells; what it does name must be
  // a valid cell, listed once.
  std::set<std::pair<int, int>> seen;
  for (size_t i = 0; i < car.workshopOpenOrder.size(); ++i) {
    const auto& cell = car.workshopOpenOrder[i];
    const std::string at = "workshopOpenOrder[" + std::to_string(i) + "]";
    // Must come before the range check, which reads cell[0] and cell[1] and would run past the end
    // of a shorter list.
    c.Require(cell.size() == 2, at, "a cell is written [x, z]");
    c.Require(cell[0] >= 0 && cell[0] < layout::kBoardColumns && cell[1] >= 0 && cell[1] < layout::kBoardRows, at,
              "the cell lies outside the board (" + std::to_string(layout::kBoardColumns) + " x " +
                  std::to_string(layout::kBoardRows) + ")");
    c.Require(seen.insert({cell[0], cell[1]}).second, at, "the cell is listed twice");
  }
}

void CheckCar(const CarData& car, const Checker& c) {
  c.Model(car.parts, "", "parts");
  for (size_t i = 0; i < car.axles.size(); ++i) c.Model(car.axles[i].parts, ContentFile::Entry("axles", i, car.axles[i].name), "parts");
  for (size_t i = 0; i < car.tappedEffects.size(); ++i)
    c.Effect(car.tappedEffects[i], nullptr, ContentFile::Entry("tappedEffects", i, car.tappedEffects[i].name));
  const std::set<std::string> bodies = c.UniqueNames(car.bodies, "bodies");
  for (size_t i = 0; i < car.bodies.size(); ++i) c.Model(car.bodies[i].parts, ContentFile::Entry("bodies", i, car.bodies[i].name), "parts");
  c.Require(!car.stages.empty(), "", "member \"stages\": lists no stage; the car needs at least its first");
  for (size_t i = 0; i < car.stages.size(); ++i) {
    const CarStageData& s = car.stages[i];
    const std::string at = ContentFile::Entry("stages", i, s.name);
    c.Require(bodies.count(s.body) > 0, at, "member \"body\": no body named \"" + s.body + "\"");
    for (const auto* list : {&s.turnOn, &s.turnOff})
      for (const std::string& name : *list)
        c.Require(bodies.count(name) > 0, at,
                  std::string("member \"") + (list == &s.turnOn ? "turnOn" : "turnOff") + "\": no body named \"" + name + "\"");
  }
  CheckWorkshopCells(car, c);
}

void CheckEnemies(const EnemiesData& e, const Checker& c) {
  c.Presets(e.effects);
  c.Require(!e.templates.empty(), "", "member \"templates\": lists no enemy; the spawner needs at least one");
  const std::set<std::string> templates = c.UniqueNames(e.templates, "templates");
  for (size_t i = 0; i < e.tiers.size(); ++i) {
    const EnemyTierData& tier = e.tiers[i];
    const std::string at = ContentFile::Entry("tiers", i, tier.name);
    c.Require(i > 0 || tier.fromKills == 0, at, "member \"fromKills\": the first tier starts at 0 kills");
    c.Require(i == 0 || tier.fromKills > e.tiers[i - 1].fromKills, at,
              "member \"fromKills\": must be above the tier before's");
    c.Require(!tier.templates.empty(), at, "member \"templates\": a tier needs at least one template");
    std::set<std::string> listed;
    for (const std::string& name : tier.templates) {
      c.Require(templates.count(name) > 0, at, "member \"templates\": no template named \"" + name + "\"");
      c.Require(listed.insert(name).second, at, "member \"templates\": \"" + name + "\" is listed twice");
    }
  }
  for (size_t i = 0; i < e.templates.size(); ++i) {
    const EnemyTemplateData& t = e.templates[i];
    const std::string at = ContentFile::Entry("templates", i, t.name);
    c.Require(!t.targetPoints.empty(), at, "member \"targetPoints\": the weapon needs at least one point to aim at");
    c.Model(t.body, at, "body");
    for (size_t p = 0; p < t.parts.size(); ++p) {
      const std::string partAt = at + " > " + ContentFile::Entry("parts", p, t.parts[p].name);
      c.Effect(t.parts[p].debris, &e.effects, partAt + " > debris");
    }
    for (size_t p = 0; p < t.targetPoints.size(); ++p)
      c.Effect(t.targetPoints[p], &e.effects, at + " > " + ContentFile::Entry("targetPoints", p, t.targetPoints[p].name));
    for (size_t p = 0; p < t.deathEffects.size(); ++p)
      c.Effect(t.deathEffects[p], &e.effects, at + " > " + ContentFile::Entry("deathEffects", p, t.deathEffects[p].name));
  }
}

void CheckRoad(const RoadData& r, const Checker& c) {
  c.Model(r.surface, "", "surface");
  c.Require(!r.looks.empty(), "", "member \"looks\": lists no look; a segment shows one");
  bool fromTheStart = false;
  for (size_t i = 0; i < r.looks.size(); ++i) {
    const RoadLookData& look = r.looks[i];
    const std::string at = ContentFile::Entry("looks", i, look.name);
    c.Require(!look.untilKills || *look.untilKills > look.fromKills, at, "member \"untilKills\": must be above fromKills");
    fromTheStart = fromTheStart || (look.fromKills == 0 && (!look.untilKills || *look.untilKills > 0));
    c.Model(look.parts, at, "parts");
  }
  c.Require(fromTheStart, "", "member \"looks\": no look is there from the start (fromKills 0)");
  // A kill count that no range holds makes a segment choose among every look, so the looks that
  // have left the road would come back: the ranges must meet.
  std::vector<const RoadLookData*> byStart;
  for (const RoadLookData& look : r.looks) byStart.push_back(&look);
  std::stable_sort(byStart.begin(), byStart.end(), [](const auto* a, const auto* b) { return a->fromKills < b->fromKills; });
  int64_t heldBelow = 0;  // every kill count below this one has a look
  for (const RoadLookData* look : byStart) {
    c.Require(look->fromKills <= heldBelow, "",
              "member \"looks\": no look is there from " + std::to_string(heldBelow) + " to " + std::to_string(look->fromKills) +
                  " kills (\"" + look->name + "\" starts later than the looks before it end)");
    heldBelow = std::max<int64_t>(heldBelow, look->untilKills ? *look->untilKills : std::numeric_limits<int64_t>::max());
  }
  c.Require(heldBelow == std::numeric_limits<int64_t>::max(), "",
            "member \"looks\": no look is there from " + std::to_string(heldBelow) + " kills on (every look has an untilKills)");
}

// T appears in no parameter, so callers must spell it out; its kFileName selects the file that
// failures name.
template <class T>
Checker CheckerOf(const std::filesystem::path& assetsDir) {
  return Checker(ContentFile::PathOf(assetsDir, T::kFileName));
}

// A detail of level L takes the weapon and the car to level L. The car has a stage for every
// detail level (its stages are the ladder the details climb: a detail level above the last
// stage would upgrade nothing there, a stage above the last detail could never be reached);
// the weapon may end sooner, its last level staying to the end, but a weapon level above the
// last detail could never be reached.
void CheckLevelsAgree(const GameContent& c, size_t weaponLevels, const std::filesystem::path& assetsDir) {
  const std::filesystem::path details = ContentFile::PathOf(assetsDir, DetailsData::kFileName);
  const std::string weapons =
      PersistentStorage::ConfigAssets::PathOf(assetsDir, Plugins::Code::User::Weapons::WeaponConfig::kRecordName).string();
  const std::string car = ContentFile::PathOf(assetsDir, CarData::kFileName).string();
  const size_t levels = c.details.levels.size();
  const std::string lists = "lists " + std::to_string(levels) + " detail levels, but ";
  const size_t stages = c.car.stages.size();
  if (stages < levels)
    ContentFile::Fail(details, "member \"levels\"",
                      lists + car + " has " + std::to_string(stages) + " car stages: a detail of Lv." + std::to_string(stages + 1) +
                          " or above would upgrade nothing on the car (each detail level needs its car stage)");
  if (stages > levels)
    ContentFile::Fail(details, "member \"levels\"",
                      lists + car + " has " + std::to_string(stages) + " car stages: car Lv." + std::to_string(levels + 1) +
                          " and above can never be reached (a detail takes the car to its own level)");
  if (weaponLevels > levels)
    ContentFile::Fail(details, "member \"levels\"",
                      lists + weapons + " has " + std::to_string(weaponLevels) + " weapon levels: weapon Lv." +
                          std::to_string(levels + 1) + " and above can never be reached (a detail takes the weapon to its own level)");
}

}  // namespace

void GameContent::CheckModel(const std::filesystem::path& file, const std::vector<PartData>& parts, std::string_view list) {
  Checker(file).Model(parts, "", list);
}

GameContent GameContent::Load(const std::filesystem::path& assetsDir,
                              const std::vector<Plugins::Code::User::Weapons::WeaponConfig>& weaponConfigs) {
  GameContent c;
  c.details = ContentFile::Read<DetailsData>(assetsDir);
  CheckDetails(c.details, CheckerOf<DetailsData>(assetsDir));
  c.weapons = ContentFile::Read<WeaponsData>(assetsDir);
  CheckWeapons(c.weapons, weaponConfigs, CheckerOf<WeaponsData>(assetsDir));
  c.car = ContentFile::Read<CarData>(assetsDir);
  CheckCar(c.car, CheckerOf<CarData>(assetsDir));
  c.enemies = ContentFile::Read<EnemiesData>(assetsDir);
  CheckEnemies(c.enemies, CheckerOf<EnemiesData>(assetsDir));
  c.road = ContentFile::Read<RoadData>(assetsDir);
  CheckRoad(c.road, CheckerOf<RoadData>(assetsDir));
  CheckLevelsAgree(c, weaponConfigs.size(), assetsDir);

  for (size_t i = 0; i < c.details.levels.size(); ++i) {
    const DetailLevelData& level = c.details.levels[i];
    c.detailPictures.push_back(engine::SpriteAsset{"Detail" + std::to_string(i + 1), level.picture.shape,
                                                   level.picture.color.value_or(level.color), level.picture.cornerRadius});
  }
  return c;
}

}  // namespace scenes::content
