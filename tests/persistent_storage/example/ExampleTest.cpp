/*
 * Builds the player screen by hand in a scene, presses its buttons by raising their click events,
 * and checks the field texts, the achievement lines and the stored record. A load carries data
 * from the store through the storage object into the view; a save parses the field texts back into
 * the record and writes it. The creation steps run at the end of Build() perform the first load,
 * so a test that wants stored data shown at once must store it before building.
 */
#include "persistent_storage/example/Example.h"

#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStoreService.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "persistent_storage/JsonCodec.h"
#include "persistent_storage/example/PlayerView.h"

#include <gtest/gtest.h>

namespace PersistentStorage::Example {
namespace {

using Data = PlayerStorageObject::PlayerData;

class ExampleTest : public ::testing::Test {
 protected:
  engine::Scene scene;
  // A reference into a service owned by the scene, so it must stay declared after the scene:
  // members are initialised in declaration order.
  engine::PreferenceStore& store = scene.AddService<engine::PreferenceStoreService>().Store();
  engine::TextInputField* health = nullptr;
  engine::TextInputField* armor = nullptr;
  engine::TextInputField* money = nullptr;
  engine::UIButton* add = nullptr;
  engine::UIButton* save = nullptr;
  engine::UIButton* load = nullptr;
  PlayerView* view = nullptr;
  Example* example = nullptr;

  engine::TextInputField* Field(const char* name) {
    auto& node = scene.CreateNode(name);
    node.AddComponent<engine::TextLabel>();
    return &node.AddComponent<engine::TextInputField>();
  }

  void Build(Data defaults = Data{100.f, 5.f, 7, {}}) {
    health = Field("health");
    armor = Field("armor");
    money = Field("money");
    auto& list = scene.CreateNode("achievements");
    auto& prototypeNode = list.CreateChild("line");
    prototypeNode.AddComponent<engine::UIRect>(engine::Vec2(200.f, 30.f));
    auto& prototype = prototypeNode.AddComponent<engine::TextLabel>();
    // The prototype itself is switched off, yet the lines made from it must be active, which
    // Lines() checks for each one.
    prototypeNode.SetActive(false);
    add = &scene.CreateNode("add").AddComponent<engine::UIButton>();
    save = &scene.CreateNode("save").AddComponent<engine::UIButton>();
    load = &scene.CreateNode("load").AddComponent<engine::UIButton>();

    view = &scene.CreateNode("view").AddComponent<PlayerView>();
    view->healthPlace = health;
    view->armorPlace = armor;
    view->moneyPlace = money;
    view->achievementPrototype = &prototype;
    view->addAchievementButton = add;
    example = &scene.CreateNode("example").AddComponent<Example>();
    example->defaultData = std::move(defaults);
    example->playerView = view;
    example->saveButton = save;
    example->loadButton = load;
    // Runs last because the first load already needs the defaults, the view and its fields, all
    // assigned above.
    scene.RunCreationSteps();
  }

  std::vector<std::string> Lines() {
    scene.Frame(1.f / 60.f);  // destroyed lines go at the end of the frame
    std::vector<std::string> texts;
    for (auto* node : view->AchievementLines()) {
      EXPECT_TRUE(node->ActiveInHierarchy());
      texts.push_back(node->GetComponent<engine::TextLabel>()->Text());
    }
    return texts;
  }

  void Store(const Data& data) { store.SetString("PlayerData", ToJson(data)); }
  Data Stored() {
    std::string error;
    // A missing or unreadable text gives an empty record without reporting the error, so a failure
    // shows up in the caller's comparison.
    return FromJson<Data>(store.GetString("PlayerData"), error).value_or(Data{});
  }
};

TEST_F(ExampleTest, NothingStoredShowsTheAuthoredDefaultsAndWritesNothing) {
  Build();
  EXPECT_EQ(health->Text(), "100");
  // The minimum width differs by field: two digits for armor, three for health and money.
  EXPECT_EQ(armor->Text(), "05");
  EXPECT_EQ(money->Text(), "007");
  EXPECT_TRUE(Lines().empty());
  EXPECT_FALSE(store.HasKey("PlayerData"));
  EXPECT_FALSE(store.HasKey("PlayerStorageObject"));
}

TEST_F(ExampleTest, NumbersShowRoundedAndZeroPadded) {
  struct Case {
    Data data;
    const char *health, *armor, *money;
  } cases[] = {
      {{3.6f, 12.f, 5, {}}, "004", "12", "005"},
      {{2.5f, 0.5f, 1234, {}}, "002", "00", "1234"},
      {{-7.f, 99.5f, -3, {}}, "-007", "100", "-003"},
  };
  for (const auto& c : cases) {
    store.SetString("PlayerData", ToJson(c.data));
    // The screen is built once, on the first pass, after its data is stored; later passes reuse it
    // and depend on the load button to refresh the fields.
    if (!example) Build();
    load->OnClick.Raise();
    EXPECT_EQ(health->Text(), c.health);
    EXPECT_EQ(armor->Text(), c.armor);
    EXPECT_EQ(money->Text(), c.money);
  }
}

TEST_F(ExampleTest, SavingParsesEachFieldAndKeepsValuesThatDoNotParse) {
  Build();
  health->SetText("lots");
  armor->SetText(" 12.5 ");
  money->SetText("80");
  save->OnClick.Raise();
  // Health keeps 100 because "lots" is no number, while armor is accepted despite the spaces
  // around it. One bad field does not stop the others from being saved.
  EXPECT_EQ(Stored(), (Data{100.f, 12.5f, 80, {}}));
  health->SetText("80");
  money->SetText("99999999999");  // out of range for the money
  save->OnClick.Raise();
  // Money stays at the 80 of the previous save, not the authored 7: the fallback is the current
  // record, not the defaults.
  EXPECT_EQ(Stored(), (Data{80.f, 12.5f, 80, {}}));
}

TEST_F(ExampleTest, AchievementsAreListedAddedAndDroppedByALoad) {
  Store(Data{10.f, 1.f, 2, {"First", "Second"}});
  Build();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"* First", "* Second"}));
  add->OnClick.Raise();
  // The new name is numbered by its place in the list: two entries exist, so it becomes "Ach 3".
  EXPECT_EQ(Lines(), (std::vector<std::string>{"* First", "* Second", "* Ach 3"}));
  EXPECT_EQ(example->StorageObject().Data().Achievements.back(), "Ach 3");  // in the record at once
  EXPECT_EQ(Stored().Achievements.size(), 2u);                            // stored only by a save

  load->OnClick.Raise();  // unsaved additions are lost
  EXPECT_EQ(Lines(), (std::vector<std::string>{"* First", "* Second"}));
  EXPECT_EQ(example->StorageObject().Data().Achievements.size(), 2u);

  // The load brought the count back to two, so this addition is "Ach 3" again. This time a save
  // comes before the load, and the line survives.
  add->OnClick.Raise();
  health->SetText("55");
  save->OnClick.Raise();
  load->OnClick.Raise();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"* First", "* Second", "* Ach 3"}));
  EXPECT_EQ(health->Text(), "055");
  EXPECT_EQ(Stored(), (Data{55.f, 1.f, 2, {"First", "Second", "Ach 3"}}));
}

}  // namespace
}  // namespace PersistentStorage::Example
