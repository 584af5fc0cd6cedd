/*
 * Builds one fixed scene in the constructor: a camera and meshes first, then a hit-point bar in
 * world space, a sprite and particles, and last the screen UI. The public pointers are set along
 * the way and refer to nodes and components made through `scene`, so they must not be used after
 * this object is gone. The sprite assets belong to `sprites_`, while the images get plain pointers
 * to them. Start() comes after construction: it starts the scene and runs one frame.
 */
#include "ShowcaseScene.h"

#include "engine/di/InjectionContainer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ParticleEffect.h"
#include "engine/view/SceneCamera.h"
#include "engine/view/SpriteRenderer.h"

namespace rendertest {

namespace {

// The position is local, so a nested element is placed relative to its parent. "Small" at (-180,
// -30) under the panel at (270, 860) ends up at (90, 830) on the canvas.
SceneNode& Element(Scene& scene, SceneNode& parent, const char* name, Vec2 pos, Vec2 size) {
  SceneNode& n = scene.CreateNode(name, &parent);
  n.SetLocalPosition(Vec3(pos, 0.f));
  n.AddComponent<UIRect>(size);
  return n;
}

}  // namespace

// Each asset sits in its own heap block, so the returned pointer stays valid when `sprites_` grows
// and moves its elements. The caller borrows the pointer and must not delete it.
const SpriteAsset* ShowcaseScene::Sprite(SpriteKind kind, Color color, float radius) {
  auto s = std::make_unique<SpriteAsset>();
  s->name = "sprite";
  s->kind = kind;
  s->color = color;
  s->cornerRadius = radius;
  sprites_.push_back(std::move(s));
  return sprites_.back().get();
}

ShowcaseScene::ShowcaseScene(Vec2 screen) {
  scene.SetScreenSize(screen);
  SceneNode& cam = scene.CreateNode("Camera");
  cam.SetPosition({0.f, 3.f, -8.f});
  cam.SetEulerAngles({15.f, 0.f, 0.f});
  // The far wall is 258 units from the camera along z (from -8 to 250), so a far clip much below
  // 300 would cut it off.
  cam.AddComponent<SceneCamera>().farClip = 300.f;

  // The ground, a red box in front, one mesh of each shape in a row, a far wall in the fog.
  SceneNode& ground = scene.CreateNode("Ground");
  // The quad is flat in y, so only the x and z scales matter: the ground reaches from -20 to 20 in
  // x and from -200 to 200 in z.
  ground.SetLocalScale({40.f, 1.f, 400.f});
  ground.AddComponent<MeshRenderer>(MeshShape::Quad, Color::Rgb(0x6f6a66));
  redBox = &scene.CreateNode("RedBox");
  // A box 2 units high with its centre at y = 1 stands exactly on the ground.
  redBox->SetPosition({0.f, 1.f, 2.f});
  redBox->SetLocalScale({2.f, 2.f, 2.f});
  redBox->SetEulerAngles({0.f, 30.f, 0.f});
  redBox->AddComponent<MeshRenderer>(MeshShape::Box, Color::Rgb(0xe03030));
  const MeshShape shapes[] = {MeshShape::Box, MeshShape::Cylinder, MeshShape::Wedge, MeshShape::Sphere,
                              MeshShape::Cone};
  const Color colours[] = {Color::Rgb(0xffc020), Color::Rgb(0x30a0ff), Color::Rgb(0x40d060), Color::Rgb(0xff60c0),
                           Color::Rgb(0xa070ff)};
  // Shapes and colours are paired by index, so both arrays need as many entries as this loop
  // counts. The row runs over x = -4, -2, 0, 2, 4, and y = 0.5 puts the unit shapes on the ground.
  for (int i = 0; i < 5; ++i) {
    SceneNode& n = scene.CreateNode("Shape");
    n.SetPosition({-4.f + 2.f * static_cast<float>(i), 0.5f, 8.f});
    n.SetEulerAngles({0.f, 35.f, 0.f});
    n.AddComponent<MeshRenderer>(shapes[i], colours[i]);
  }
  SceneNode& wall = scene.CreateNode("FarWall");
  wall.SetPosition({0.f, 5.f, 250.f});
  wall.SetLocalScale({60.f, 10.f, 1.f});
  wall.AddComponent<MeshRenderer>(MeshShape::Box, Color::Rgb(0x202020));

  // A hit-point bar over the red box: a world canvas, 1 unit per 100 pixels.
  SceneNode& bar = scene.CreateNode("Bar");
  bar.SetPosition({0.f, 2.6f, 2.f});
  // At this scale the 200 x 30 back is 2 x 0.3 units, as wide as the unrotated red box. The box
  // ends at y = 2, so a bar centred at 2.6 floats clear of it.
  bar.SetLocalScale(Vec3(0.01f));
  bar.AddComponent<Canvas>().mode = Canvas::Mode::World;
  SceneNode& back = Element(scene, bar, "BarBack", {0.f, 0.f}, {200.f, 30.f});
  back.AddComponent<UIImage>().color = Color::Rgb(0x202020);
  SceneNode& fill = Element(scene, bar, "BarFill", {0.f, 0.f}, {190.f, 22.f});
  auto& fillImage = fill.AddComponent<UIImage>();
  fillImage.color = Color::Rgb(0x40e040);
  fillImage.filled = true;
  fillImage.SetFillAmount(0.6f);

  // A flash sprite and sparks beside the box.
  SceneNode& flash = scene.CreateNode("Flash");
  flash.SetPosition({-2.5f, 1.5f, 2.f});
  auto& sprite = flash.AddComponent<SpriteRenderer>();
  sprite.color = Color(1.f, 0.9f, 0.3f, 1.f);
  sprite.size = {1.2f, 1.2f};
  sprite.shape = SpriteShape::Star;
  SceneNode& sparkNode = scene.CreateNode("Sparks");
  sparkNode.SetPosition({2.5f, 1.f, 2.f});
  sparks = &sparkNode.AddComponent<ParticleEffect>();
  sparks->burst = 40;
  sparks->lifetime = 1.f;
  sparks->startSize = 0.35f;

  // Screen UI.
  SceneNode& canvasNode = scene.CreateNode("Canvas");
  canvasNode.AddComponent<Canvas>();
  uiRoot = &canvasNode;
  SceneNode& panel = Element(scene, canvasNode, "Panel", {270.f, kPanelY}, kPanelSize);
  auto& panelImage = panel.AddComponent<UIImage>();
  panelImage.color = Color::Rgb(0x203040, 0.9f);
  // 500 x 90 inside the 540 x 100 panel leaves 20 px at the sides and 5 px above and below.
  SceneNode& titleNode = Element(scene, panel, "Title", {0.f, 0.f}, {500.f, 90.f});
  title = &titleNode.AddComponent<TextLabel>("1234$");
  title->fontSize = 56.f;
  title->bold = true;
  title->outline = true;
  SceneNode& small = Element(scene, panel, "Small", {-180.f, -30.f}, {150.f, 30.f});
  small.AddComponent<TextLabel>("Lv.3").fontSize = 20.f;

  SceneNode& greenNode = Element(scene, canvasNode, "Green", kGreenCenter, kGreenSize);
  green = &greenNode.AddComponent<UIImage>();
  green->color = Color::Rgb(0x20c040);
  // The green comes from the image; the sprite itself keeps the default colour and only brings the
  // rounded shape.
  green->SetSprite(Sprite(SpriteKind::RoundedRect, Color(), 16.f));

  SceneNode& halfNode = Element(scene, canvasNode, "HalfBar", kHalfBarCenter, kHalfBarSize);
  halfBar = &halfNode.AddComponent<UIImage>();
  halfBar->color = Color::Rgb(0xffffff);
  halfBar->filled = true;
  halfBar->SetFillAmount(0.5f);

  SceneNode& buttonNode = Element(scene, canvasNode, "Button", kButtonCenter, kButtonSize);
  auto& buttonImage = buttonNode.AddComponent<UIImage>();
  buttonImage.color = Color::Rgb(0xff9020);
  buttonImage.SetSprite(Sprite(SpriteKind::RoundedRect, Color(), 20.f));
  button = &buttonNode.AddComponent<UIButton>();
  // A child at offset zero with the button's own size, so the label's area matches the button and
  // moves with it.
  SceneNode& buttonText = Element(scene, buttonNode, "ButtonText", {0.f, 0.f}, kButtonSize);
  auto& price = buttonText.AddComponent<TextLabel>("Buy 100$");
  price.fontSize = 34.f;
  price.bold = true;

  // Background, label and input field share this one node, and the label is in place and styled
  // before the field receives its text.
  SceneNode& fieldNode = Element(scene, canvasNode, "Field", kFieldCenter, {300.f, 50.f});
  fieldNode.AddComponent<UIImage>().color = Color::Rgb(0xffffff);
  auto& fieldText = fieldNode.AddComponent<TextLabel>();
  fieldText.color = Color::Rgb(0x202020);
  fieldText.fontSize = 26.f;
  fieldText.align = TextAlign::Left;
  field = &fieldNode.AddComponent<TextInputField>();
  field->SetText("typed text");

  const SpriteKind kinds[] = {SpriteKind::RoundedRect, SpriteKind::Circle, SpriteKind::Hand,    SpriteKind::Coin,
                              SpriteKind::Bolt,        SpriteKind::Gear,   SpriteKind::Cross,   SpriteKind::Star,
                              SpriteKind::Diamond,     SpriteKind::Hexagon, SpriteKind::Triangle};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    // Eleven kinds at a 44 px pitch run from x = 50 to x = 490. With 40 px images that leaves 4 px
    // between neighbours and keeps the row inside the 540 px canvas.
    SceneNode& k = Element(scene, canvasNode, "Kind", {50.f + 44.f * static_cast<float>(i), kKindsY}, kKindSize);
    auto& img = k.AddComponent<UIImage>();
    img.color = Color::Rgb(0xffe040);
    img.SetSprite(Sprite(kinds[i], Color(), 8.f));
  }
}

void ShowcaseScene::Start() {
  StartScene(scene);
  Frame();
}

}  // namespace rendertest
