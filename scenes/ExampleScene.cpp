/*
 * Builds a UI-only scene in one pass: services first, then a canvas with one panel, then the
 * components that work with its widgets. The helpers stack on each other: Rect makes a node with a
 * size, and Label, Button and Field add looks and input to such a node. The panel's widgets are
 * then handed to a PlayerView, and that view, together with the save and load buttons, to an
 * Example. This wiring has to be complete before StartScene at the end, which runs the scene's
 * start-up.
 */
#include "scenes/ExampleScene.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/PreferenceStoreService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/view/SceneCamera.h"
#include "persistent_storage/example/Example.h"
#include "persistent_storage/example/PlayerView.h"

#include <string>

namespace scenes {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr uint32_t kPanel = 0x2b3a4f;
constexpr uint32_t kField = 0xf4f1e8;
constexpr uint32_t kButton = 0xf2a33a;
constexpr uint32_t kInk = 0x1d2430;
constexpr uint32_t kLight = 0xffffff;

// Base of the other helpers. The position is local to the parent with z at 0, and the node carries
// a UIRect on return, so Button and Field can fetch that component without a null check.
engine::SceneNode& Rect(engine::SceneNode& parent, const std::string& name, Vec2 position, Vec2 size) {
  engine::SceneNode& node = parent.CreateChild(name);
  node.SetLocalPosition(Vec3(position, 0.f));
  node.AddComponent<engine::UIRect>(size);
  return node;
}

engine::TextLabel& Label(engine::SceneNode& parent, const std::string& name, Vec2 position, Vec2 size,
                         const std::string& text, float fontSize, uint32_t rgb, bool bold = false) {
  engine::SceneNode& node = Rect(parent, name, position, size);
  auto& label = node.AddComponent<engine::TextLabel>(text);
  label.fontSize = fontSize;
  label.color = engine::Color::Rgb(rgb);
  label.bold = bold;
  return label;
}

// The button's own node is made the raycast target and carries the background; the text goes on a
// child of the same size, so moving or hiding the button takes its text along.
engine::UIButton& Button(engine::SceneNode& parent, const std::string& name, Vec2 position, const std::string& text) {
  engine::SceneNode& node = Rect(parent, name, position, {200.f, 72.f});
  node.GetComponent<engine::UIRect>()->raycastTarget = true;
  node.AddComponent<engine::UIImage>().color = engine::Color::Rgb(kButton);
  auto& button = node.AddComponent<engine::UIButton>();
  Label(node, "Label", {0.f, 0.f}, {200.f, 72.f}, text, 30.f, kInk, true);
  return button;
}

// The name serves as caption text and as prefix of both node names: "Health" gives "Health
// Caption" and "Health Field". Caption and field are siblings under the parent and share the same
// y, which keeps them in one row.
engine::TextInputField& Field(engine::SceneNode& parent, const std::string& name, float y,
                              engine::TextInputField::ContentType type) {
  Label(parent, name + " Caption", {-120.f, y}, {180.f, 64.f}, name, 30.f, kLight, true);
  engine::SceneNode& node = Rect(parent, name + " Field", {90.f, y}, {200.f, 64.f});
  node.GetComponent<engine::UIRect>()->raycastTarget = true;
  node.AddComponent<engine::UIImage>().color = engine::Color::Rgb(kField);
  auto& label = node.AddComponent<engine::TextLabel>();
  label.fontSize = 34.f;
  label.color = engine::Color::Rgb(kInk);
  auto& field = node.AddComponent<engine::TextInputField>();
  field.contentType = type;
  // Nine digits reach at most 999,999,999, which fits a signed 32-bit integer; a tenth digit could
  // pass its limit of 2,147,483,647.
  field.characterLimit = 9;
  return field;
}

}  // namespace

void BuildExampleScene(engine::Scene& scene, engine::PreferenceStore& store) {
  // The services its components and the window's input use.
  scene.AddService<engine::PreferenceStoreService>(store);
  scene.AddService<engine::PointerRouter>();
  scene.AddService<engine::Keyboard>();

  // A camera so the renderer has a background to clear to; the example is all UI.
  scene.CreateNode("Main Camera").AddComponent<engine::SceneCamera>().background = engine::Color::Rgb(0x1b2533);

  engine::SceneNode& canvasNode = scene.CreateNode("Canvas");
  canvasNode.AddComponent<engine::Canvas>();
  canvasNode.AddComponent<engine::UIRect>();

  // The position 270, 480 is the middle of a 540 by 960 screen, and the anchor fractions of 0.5
  // below name that same middle.
  engine::SceneNode& panel = Rect(canvasNode, "Panel", {270.f, 480.f}, {480.f, 860.f});
  auto& panelRect = *panel.GetComponent<engine::UIRect>();
  panelRect.anchored = true;
  panelRect.anchor = {0.5f, 0.5f};
  panel.AddComponent<engine::UIImage>().color = engine::Color::Rgb(kPanel);

  Label(panel, "Title", {0.f, 370.f}, {440.f, 60.f}, "Stored player", 40.f, kLight, true);
  // Rows are 80 apart and 64 high, which leaves 16 between them. The two float values accept
  // decimals, money whole numbers.
  auto& health = Field(panel, "Health", 270.f, engine::TextInputField::ContentType::Decimal);
  auto& armor = Field(panel, "Armor", 190.f, engine::TextInputField::ContentType::Decimal);
  auto& money = Field(panel, "Money", 110.f, engine::TextInputField::ContentType::Integer);

  Label(panel, "Achievements Caption", {0.f, 40.f}, {440.f, 50.f}, "Achievements", 30.f, kLight, true);
  engine::SceneNode& list = Rect(panel, "Achievements", {0.f, -14.f}, {440.f, 40.f});
  // The view stacks each new line one line height below the one before, so the prototype
  // sits right under the caption; six lines fit above the Add button.
  engine::TextLabel& prototype = Label(list, "Achievement", {0.f, 0.f}, {440.f, 40.f}, "* ", 28.f, kField);
  // The prototype is only a pattern for the lines, so its node is switched off; otherwise a bare
  // "* " would stand in the list.
  prototype.Node().SetActive(false);

  // Its top edge is at -270 + 36 = -234. The sixth achievement line is centred at -14 - 5 * 40 =
  // -214 and ends at that same -234, so a seventh would run into the button.
  auto& add = Button(panel, "Add Achievement", {0.f, -270.f}, "Add");
  // Centred at -115 and 115 with a width of 200, the two buttons leave 30 between them.
  auto& save = Button(panel, "Save", {-115.f, -360.f}, "Save");
  auto& load = Button(panel, "Load", {115.f, -360.f}, "Load");

  auto& view = panel.AddComponent<PersistentStorage::Example::PlayerView>();
  view.healthPlace = health;
  view.armorPlace = armor;
  view.moneyPlace = money;
  view.achievementPrototype = prototype;
  view.addAchievementButton = add;

  // Saving and loading belong to this component, while the add button went to the view; the
  // example reaches the widgets' values through the view.
  auto& example = scene.CreateNode("Example").AddComponent<PersistentStorage::Example::Example>();
  example.defaultData.Health = 100.f;
  example.defaultData.Armor = 25.f;
  example.defaultData.Money = 250;
  example.defaultData.Achievements = {"First drive"};
  example.playerView = view;
  example.saveButton = save;
  example.loadButton = load;

  engine::StartScene(scene);
}

}  // namespace scenes
