// The box panel's layout places its children in rows by sibling index; it runs again only
// when the children change, so every kind of change must bring it back.
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "scenes/ChildGridLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(ChildGridLayoutTest, EveryChangeOfTheChildrenPlacesThemAgain) {
  struct Case {
    const char* what;
    std::function<void(engine::Scene&, engine::SceneNode& holder)> change;
    std::string placed;  // names of the placed children, in cell order
  };
  const std::vector<Case> cases{
      {"nothing", [](engine::Scene&, engine::SceneNode&) {}, "abcd"},
      {"a child added", [](engine::Scene&, engine::SceneNode& h) { h.CreateChild("e"); }, "abcde"},
      {"a child moved to the front", [](engine::Scene&, engine::SceneNode& h) { h.Child(3).SetSiblingIndex(0); }, "dabc"},
      {"a child switched off", [](engine::Scene&, engine::SceneNode& h) { h.Child(1).SetActive(false); }, "acd"},
      {"a child switched off and on", [&](engine::Scene& s, engine::SceneNode& h) {
         h.Child(1).SetActive(false);
         s.Frame(1.f / 60);
         h.Child(1).SetActive(true);
       }, "abcd"},
      {"a child destroyed", [](engine::Scene& s, engine::SceneNode& h) { s.Destroy(h.Child(0)); }, "bcd"},
      {"a child moved away", [](engine::Scene&, engine::SceneNode& h) { h.Child(2).SetParent(nullptr); }, "abd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Scene scene;
    auto& holder = scene.CreateNode("holder");
    auto& layout = holder.AddComponent<scenes::ChildGridLayout>();
    layout.columns = 2;
    layout.cellSize = {10.f, 20.f};
    for (const char* name : {"a", "b", "c", "d"}) holder.CreateChild(name);
    engine::StartScene(scene);
    scene.Frame(1.f / 60);
    c.change(scene, holder);
    // One frame: its layout must already see the change (a destroyed child leaves the holder
    // at the end of the frame, after the layout has closed its gap).
    scene.Frame(1.f / 60);
    std::string placed;
    for (const auto& child : holder.Children()) {
      if (!child->ActiveSelf()) continue;
      const int i = static_cast<int>(placed.size());
      placed += child->Name();
      EXPECT_EQ(child->LocalPosition(), layout.CellPosition(i)) << child->Name();
    }
    EXPECT_EQ(placed, c.placed);
  }
}

}  // namespace
