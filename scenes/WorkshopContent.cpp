// The merge workshop: the table the board lies on (also the drag surface), the board with
// outlined cells, the detail box, the box panel on the overlay and the buy button on the HUD.
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/view/CellLayout.h"
#include "game/LookAtCamera.h"
#include "game/base/PhysicsLayers.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/WaveState.h"
#include "game/merge/Workshop.h"
#include "game/player/PlayerDataHolder.h"
#include "game/ui/BoardCellsView.h"
#include "game/ui/BoxCountView.h"
#include "game/ui/BuyDetailButton.h"
#include "game/ui/DetailBoxView.h"
#include "scenes/ChildGridLayout.h"
#include "scenes/DetailTemplates.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneContext.h"
#include "scenes/Layout.h"
#include "scenes/Shapes.h"
#include "scenes/BoxPanelFit.h"
#include "scenes/WorkshopLayout.h"
#include "scenes/content/ModelBuilder.h"

#include <string>

namespace scenes {
namespace {

using engine::MeshShape;
using engine::Vec2;
using engine::Vec3;
using shapes::Mesh;
namespace Layers = Plugins::Code::PhysicsLayers;

const engine::SpriteAsset kCard{"Card", engine::SpriteKind::RoundedRect, engine::Color::Rgb(0xffffff), 22.f};
const engine::SpriteAsset kPill{"Pill", engine::SpriteKind::RoundedRect, engine::Color::Rgb(0xffffff), 30.f};
const engine::SpriteAsset kCloseIcon{"Close", engine::SpriteKind::Cross, engine::Color::Rgb(0xffffff), 0.f};
const engine::SpriteAsset kCoinIcon{"Coin", engine::SpriteKind::Coin, engine::Color::Rgb(0xffd23f), 0.f};
const engine::SpriteAsset kDisc{"Disc", engine::SpriteKind::Circle, engine::Color::Rgb(0xffffff), 0.f};
const engine::SpriteAsset kPlain{"Plain", engine::SpriteKind::RoundedRect, engine::Color::Rgb(0xffffff), 0.f};

// The table top covers the workshop view and hides the road under it; its top face is the
// drag surface, wider than the board so a drag beside the board still has a point.
void BuildTable(GameSceneContext& ctx) {
  engine::SceneNode& table = ctx.scene.CreateNode("Table", ctx.world);
  table.SetPosition(layout::kTableCenter);
  table.SetLayer(Layers::DragSurface);
  table.AddComponent<engine::BoxCollider>(layout::kTableSize);
  Mesh(table, "Top", MeshShape::Box, {0xb9824e}, Vec3(0.f), layout::kTableSize);
  // A darker front edge gives the top a thickness from the camera's angle.
  Mesh(table, "Edge", MeshShape::Box, {0x8a5a32}, {0.f, -0.06f, -layout::kTableSize.z * 0.5f + 0.02f},
       {layout::kTableSize.x, 0.1f, 0.04f});
}

void BuildBoard(GameSceneContext& ctx) {
  engine::SceneNode& board = ctx.scene.CreateNode("Board", ctx.world);
  board.SetPosition(layout::kBoardOrigin);
  board.AddComponent<engine::CellLayout>();
  auto& grid = board.AddComponent<Plugins::Code::Merge::DetailGrid>();
  grid.size = engine::Vec2i(layout::kBoardColumns, layout::kBoardRows);
  grid.cellSize = layout::kBoardCellSize;
  grid.detailPrefab = MakeDetailTemplate(ctx.configs.content.details, ctx.configs.effects.levelBadge);
  grid.detailHolder = &board.CreateChild("Details");
  grid.creatDetailLevel = 1;
  const auto& car = ctx.configs.content.car;
  for (const auto& stage : car.stages)
    if (stage.workshopCells) grid.openCellsByCarLevel.push_back(*stage.workshopCells);
  for (const auto& cell : car.workshopOpenOrder) grid.openOrder.emplace_back(cell[0], cell[1]);

  // A dark tray with one lighter tile per cell: the gaps between tiles outline the cells.
  const float c = layout::kCellSize;
  const Vec3 extent(c * layout::kBoardColumns, 0.f, c * layout::kBoardRows);
  Mesh(board, "Tray", MeshShape::Box, {0x2f3b48}, {extent.x * 0.5f, 0.008f, extent.z * 0.5f},
       {extent.x + 0.06f, 0.016f, extent.z + 0.06f});
  auto& cellsView = board.AddComponent<Plugins::Code::UI::BoardCellsView>();
  cellsView.closedColor = engine::Color::Rgb(0x3a4656);
  for (int x = 0; x < layout::kBoardColumns; ++x)
    for (int z = 0; z < layout::kBoardRows; ++z) {
      const std::string name = std::to_string(x) + "_" + std::to_string(z);
      const Vec3 centre((x + 0.5f) * c, 0.02f, (z + 0.5f) * c);
      engine::SceneNode& tile = Mesh(board, "Cell" + name, MeshShape::Box, {(x + z) % 2 == 0 ? 0x71839au : 0x63758bu},
                                     centre, {c * 0.9f, 0.01f, c * 0.9f});
      // A padlock lying on a closed cell: a body and a shackle, seen from the camera's angle.
      engine::SceneNode& padlock = shapes::Point(board, "Padlock" + name, centre + Vec3(0.f, 0.01f, 0.f));
      Mesh(padlock, "Body", MeshShape::Box, {0xc9a227}, {0.f, 0.035f, -0.02f}, {c * 0.34f, 0.06f, c * 0.26f});
      Mesh(padlock, "ShackleL", MeshShape::Box, {0x9aa3ad}, {-c * 0.11f, 0.045f, c * 0.12f}, {c * 0.05f, 0.03f, c * 0.2f});
      Mesh(padlock, "ShackleR", MeshShape::Box, {0x9aa3ad}, {c * 0.11f, 0.045f, c * 0.12f}, {c * 0.05f, 0.03f, c * 0.2f});
      Mesh(padlock, "ShackleTop", MeshShape::Box, {0x9aa3ad}, {0.f, 0.045f, c * 0.21f}, {c * 0.27f, 0.03f, c * 0.05f});
      Mesh(padlock, "Keyhole", MeshShape::Cylinder, {0x3a2a10}, {0.f, 0.066f, -0.02f}, {c * 0.07f, 0.005f, c * 0.07f});
      auto* renderer = tile.GetComponent<engine::MeshRenderer>();
      cellsView.cells.push_back({engine::Vec3i(x, 0, z), engine::Handle<engine::MeshRenderer>(renderer), renderer->color,
                                 engine::Handle<engine::SceneNode>(&padlock)});
    }
  ctx.installer.detailGrid = grid;
  // The rules of buying, storing and taking out, and of the loop between two enemies.
  ctx.installer.workshop = board.AddComponent<Plugins::Code::Merge::Workshop>();
  ctx.installer.waveState = ctx.scene.CreateNode("WaveState", ctx.world).AddComponent<Plugins::Code::Merge::WaveState>();
}

// The box stands right of the board, an open bin that shows pieces inside while it keeps any
// and a badge with their count; drops and taps reach it through its collider.
void BuildBox(GameSceneContext& ctx) {
  engine::SceneNode& node = ctx.scene.CreateNode("DetailBox", ctx.world);
  node.SetPosition(layout::kBoxPosition);
  node.SetLayer(Layers::DetailBox);
  const Vec3 s = layout::kBoxSize;
  node.AddComponent<engine::BoxCollider>(s).center = Vec3(0.f, s.y * 0.5f, 0.f);
  const BoxData& box = ctx.configs.box;
  content::BuildParts(node.CreateChild("Bin"), box.parts, box.color);
  engine::SceneNode& contents = node.CreateChild("Contents");
  content::BuildParts(contents, box.contents, box.color);

  const BoxCountLook& look = ctx.configs.effects.boxCount;
  engine::SceneNode& badge = node.CreateChild("Count");
  badge.SetLocalPosition(look.position);
  badge.SetLocalScale(Vec3(look.scale));
  auto& canvas = badge.AddComponent<engine::Canvas>();
  canvas.mode = engine::Canvas::Mode::World;
  canvas.drawOnTop = true;
  badge.AddComponent<engine::UIRect>(Vec2(look.size));
  badge.AddComponent<LookAtCamera>();
  auto& disc = badge.AddComponent<engine::UIImage>();
  disc.SetSprite(&kDisc);
  disc.color = look.color;
  engine::SceneNode& number = badge.CreateChild("Number");
  number.SetLocalPosition({0.f, 0.f, -0.5f});
  number.AddComponent<engine::UIRect>(Vec2(look.size * 0.8f));
  auto& text = number.AddComponent<engine::TextLabel>("0");
  text.fontSize = look.fontSize;
  text.bold = true;
  text.color = engine::Color::Rgb(0xffffff);

  auto& view = node.AddComponent<Plugins::Code::UI::BoxCountView>();
  view.playerDataHolder = ctx.installer.playerDataHolder;
  view.badge = &badge;
  view.countText = &text;
  view.contents = &contents;
  ctx.installer.detailBox = node.AddComponent<Plugins::Code::Merge::DetailBox>();
}

engine::SceneNode& UiNode(engine::SceneNode& parent, const std::string& name, Vec2 size, Vec3 localPosition) {
  engine::SceneNode& node = parent.CreateChild(name);
  node.AddComponent<engine::UIRect>(size);
  node.SetLocalPosition(localPosition);
  return node;
}

engine::TextLabel& Text(engine::SceneNode& node, const std::string& text, float fontSize, uint32_t rgb, bool bold) {
  auto& label = node.AddComponent<engine::TextLabel>(text);
  label.fontSize = fontSize;
  label.color = engine::Color::Rgb(rgb);
  label.bold = bold;
  return label;
}

void BuildPanel(GameSceneContext& ctx) {
  // The blocker darkens everything behind the card and keeps the finger off it.
  engine::SceneNode& blocker = ctx.overlay->CreateChild("BoxInputBlocker");
  auto& blockerRect = blocker.AddComponent<engine::UIRect>();
  blockerRect.anchored = true;
  blockerRect.stretch = true;
  blockerRect.raycastTarget = true;
  auto& shade = blocker.AddComponent<engine::UIImage>();
  shade.SetSprite(&kPlain);
  shade.color = engine::Color(0.05f, 0.07f, 0.1f, 0.6f);

  engine::SceneNode& panel = ctx.overlay->CreateChild("BoxPanel");
  auto& rect = panel.AddComponent<engine::UIRect>(workshop::kPanelSize);
  rect.anchored = true;  // where the screen layout puts it
  rect.raycastTarget = true;  // a press on the card between entries stops here
  auto& view = panel.AddComponent<Plugins::Code::UI::DetailBoxView>();
  // The card drawn is only as tall as what it holds (BoxPanelFit); first, under the rest.
  engine::SceneNode& cardNode = UiNode(panel, "Card", workshop::kPanelSize, Vec3(0.f));
  auto& card = cardNode.AddComponent<engine::UIImage>();
  card.SetSprite(&kCard);
  card.color = engine::Color::Rgb(0xf7f3ea);
  auto& fit = panel.AddComponent<BoxPanelFit>();
  fit.card = cardNode.GetComponent<engine::UIRect>();
  fit.view = &view;
  fit.panelSize = workshop::kPanelSize;
  fit.columns = workshop::kEntryColumns;
  fit.rows = workshop::kEntryRows;
  fit.rowPitch = workshop::kEntryPitch.y;
  // From the card's top edge to the first row's top.
  fit.header = workshop::kPanelSize.y * 0.5f - workshop::kFirstEntryOffset.y - workshop::kEntryPitch.y * 0.5f;

  engine::SceneNode& title = UiNode(panel, "Title", {300.f, 44.f}, {0.f, workshop::kPanelSize.y * 0.5f - 38.f, 0.f});
  // "Part", as on every screen (the code says detail; the player reads part).
  Text(title, "Part box", 30.f, 0x2c3e50, true);
  const BoxMoreLook& moreLook = ctx.configs.effects.boxMore;
  engine::SceneNode& more = UiNode(panel, "More", {150.f, 36.f}, {moreLook.position.x, moreLook.position.y, 0.f});
  auto& moreLabel = Text(more, "", moreLook.fontSize, 0, true);
  moreLabel.color = moreLook.color;
  more.SetActive(false);
  fit.more = &moreLabel;
  fit.moreText = moreLook.text;

  engine::SceneNode& entries = UiNode(panel, "Entries", workshop::kPanelSize, Vec3(0.f));
  auto& grid = entries.AddComponent<ChildGridLayout>();
  grid.columns = workshop::kEntryColumns;
  grid.cellSize = workshop::kEntryPitch;
  grid.origin = workshop::kFirstEntryOffset;

  engine::SceneNode& close = UiNode(panel, "Close", workshop::kCloseSize, Vec3(workshop::kCloseOffset, 0.f));
  close.GetComponent<engine::UIRect>()->raycastTarget = true;
  auto& closeImage = close.AddComponent<engine::UIImage>();
  closeImage.SetSprite(&kCard);
  closeImage.color = engine::Color::Rgb(0xe74c3c);
  auto& closeButton = close.AddComponent<engine::UIButton>();
  engine::SceneNode& cross = UiNode(close, "Cross", {30.f, 30.f}, Vec3(0.f));
  cross.AddComponent<engine::UIImage>().SetSprite(&kCloseIcon);

  view.detailUIViewPrototype = MakeDetailEntryTemplate(ctx.configs.content.detailPictures);
  view.detailHolder = &entries;
  view.shownEntries = workshop::kEntryColumns * workshop::kEntryRows;
  view.closeButton = &closeButton;
  view.inputBlocker = &blocker;
  ctx.installer.detailBoxView = view;
}

// Wide and thumb-sized under the board; its state colours make it glow while a detail can
// be bought and dim otherwise.
void BuildBuyButton(GameSceneContext& ctx) {
  engine::SceneNode& node = ctx.hud->CreateChild("BuyDetailButton");
  auto& rect = node.AddComponent<engine::UIRect>(layout::kBuyButtonSize);
  rect.anchored = true;  // where the screen layout puts it
  rect.raycastTarget = true;
  auto& image = node.AddComponent<engine::UIImage>();
  image.SetSprite(&kPill);
  image.color = engine::Color::Rgb(0x2ecc71);
  auto& button = node.AddComponent<engine::UIButton>();
  button.normalColor = engine::Color(1.f, 1.f, 1.f, 1.f);
  button.pressedColor = engine::Color(0.8f, 0.85f, 0.8f, 1.f);
  button.disabledColor = engine::Color(0.45f, 0.45f, 0.45f, 0.85f);

  const float w = layout::kBuyButtonSize.x;
  engine::SceneNode& caption = UiNode(node, "Caption", {120.f, 40.f}, {-w * 0.5f + 66.f, 0.f, 0.f});
  Text(caption, "BUY", 30.f, 0xffffff, true).outline = true;
  engine::SceneNode& coin = UiNode(node, "Coin", {38.f, 38.f}, {6.f, 0.f, 0.f});
  coin.AddComponent<engine::UIImage>().SetSprite(&kCoinIcon);
  // The price starts right after the coin and grows to the right; long prices shrink to fit
  // rather than running over the coin.
  engine::SceneNode& price = UiNode(node, "Price", {108.f, 48.f}, {30.f + 54.f, 0.f, 0.f});
  auto& priceText = Text(price, "0", 38.f, 0xffffff, true);
  priceText.outline = true;
  priceText.align = engine::TextAlign::Left;

  // A complete workshop sells nothing: the button says so instead of a price.
  engine::SceneNode& complete = UiNode(node, "Complete", {w - 24.f, 48.f}, Vec3(0.f));
  Text(complete, "WORKSHOP COMPLETE", 28.f, 0xffffff, true).outline = true;
  complete.SetActive(false);

  auto& buy = node.AddComponent<Plugins::Code::UI::BuyDetailButton>();
  buy.button = &button;
  buy.text = &priceText;
  buy.hiddenWhenComplete = {&caption, &coin, &price};
  buy.complete = &complete;
}

}  // namespace

void BuildWorkshop(GameSceneContext& ctx) {
  BuildTable(ctx);
  BuildBoard(ctx);
  BuildBox(ctx);
  BuildPanel(ctx);
  BuildBuyButton(ctx);
}

}  // namespace scenes
