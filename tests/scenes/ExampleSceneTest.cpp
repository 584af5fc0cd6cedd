// The storage example as a user sees it: achievement lines listed under their caption, one
// below the other, above the buttons.
#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "persistent_storage/example/PlayerView.h"
#include "scenes/ExampleScene.h"

#include <gtest/gtest.h>

namespace {

engine::SceneNode* Named(engine::Scene& scene, const std::string& name) {
  engine::SceneNode* found = nullptr;
  scene.WalkNodes([&](engine::SceneNode& n) {
    if (!found && n.Name() == name) found = &n;
  });
  return found;
}

}  // namespace

TEST(ExampleScene, AchievementLinesStackUnderTheCaptionAboveTheAddButton) {
  auto store = engine::PreferenceStore::InMemory();
  engine::Scene scene;
  scenes::BuildExampleScene(scene, *store);
  scene.Frame(1.f / 60);
  auto* view = scene.FindComponent<PersistentStorage::Example::PlayerView>();
  ASSERT_NE(view, nullptr);
  auto* caption = Named(scene, "Achievements Caption");
  auto* add = Named(scene, "Add Achievement");
  ASSERT_TRUE(caption && add);
  // Screen y grows upwards: each line is lower than the one before, all between the two.
  auto* addButton = add->GetComponent<engine::UIButton>();
  ASSERT_NE(addButton, nullptr);
  addButton->OnClick.Raise();
  addButton->OnClick.Raise();
  const auto lines = view->AchievementLines();
  ASSERT_EQ(lines.size(), 3u);  // the authored "First drive", then Ach 2 and Ach 3
  float above = caption->Position().y;
  for (engine::SceneNode* line : lines) {
    EXPECT_LT(line->Position().y, above) << line->GetComponent<engine::TextLabel>()->Text();
    above = line->Position().y;
  }
  EXPECT_GT(lines.back()->Position().y, add->Position().y);
}
