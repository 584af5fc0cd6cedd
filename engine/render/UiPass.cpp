/*
 * Turns the node trees of canvases into quads for a shared QuadBatch. Each of the three draw
 * entries fills a Context, opens the batch, walks its canvases with DrawTree, then ends the batch
 * or moves its contents into the caller's byte buffer. DrawTree hands a transform and a tint down
 * the tree, sending images and the text caret to Quad and labels to DrawText; Quad first offers
 * its shape to SplitQuad. The count in quads_ runs on across the passes and returns to 0 in
 * DrawScreen, so what QuadCount reports depends on the order of the calls.
 */
#include "engine/render/UiPass.h"

#include "engine/core/Scene.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Color Mul(Color a, Color b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }

// A null sprite and a kind without a case both end up as a plain rect, so a new SpriteKind draws
// as a rectangle until it gets a case here.
int KindOf(const SpriteAsset* sprite) {
  using namespace shaders;
  if (!sprite) return kQuadRect;
  switch (sprite->kind) {
    case SpriteKind::RoundedRect: return kQuadRoundedRect;
    case SpriteKind::Circle: return kQuadEllipse;
    case SpriteKind::Hand: return kQuadHand;
    case SpriteKind::Coin: return kQuadCoin;
    case SpriteKind::Bolt: return kQuadBolt;
    case SpriteKind::Gear: return kQuadGear;
    case SpriteKind::Cross: return kQuadCross;
    case SpriteKind::Star: return kQuadStar;
    case SpriteKind::Diamond: return kQuadDiamond;
    case SpriteKind::Hexagon: return kQuadHexagon;
    case SpriteKind::Triangle: return kQuadTriangle;
    case SpriteKind::Gun: return kQuadGun;
    case SpriteKind::Car: return kQuadCar;
  }
  return kQuadRect;
}

constexpr Color kPressedTextTint{0.92f, 0.92f, 0.92f, 1.f};
constexpr Color kDisabledTint{0.85f, 0.85f, 0.85f, 0.7f};
constexpr float kPressedScale = 0.95f;

}  // namespace

void UiPass::DrawScreen(Scene& scene, Vec2 screenPixels) {
  quads_ = 0;
  QuadPassParams params;
  // Screen pixels, origin bottom-left, as the UI model lays them out.
  params.viewProj = glm::ortho(0.f, screenPixels.x, 0.f, screenPixels.y, -1000.f, 1000.f);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  batch_.Begin(params);
  Context ctx;
  // Unscaled time keeps the caret blinking while the game's time scale is 0.
  ctx.time = scene.Time().UnscaledTimeSinceStart();
  for (const Canvas* canvas : Canvas::ScreenCanvases(scene))
    DrawTree(canvas->Node(), canvas->Node(), Mat4(1.f), Color(1.f, 1.f, 1.f, 1.f), ctx);
  batch_.End();
}

void UiPass::DrawWorld(const std::vector<const Canvas*>& canvases, const WorldView& view,
                       std::vector<unsigned char>* state) {
  if (canvases.empty()) return;
  const QuadPassParams params = QuadPassParams::InWorld(view.viewProj, view.cameraPos, view.fogRange);
  // Depth is tested but not written: meshes hide these canvases, while the canvases leave the
  // depth buffer as it was. When recording into state, GL is left untouched.
  if (!state) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
  }
  batch_.Begin(params);
  Context ctx;
  ctx.world = true;
  ctx.view = &view;
  for (const Canvas* canvas : canvases)
    if (!canvas->drawOnTop) DrawTree(canvas->Node(), canvas->Node(), Mat4(1.f), Color(1.f, 1.f, 1.f, 1.f), ctx);
  if (state)
    batch_.AppendAndDiscard(*state);
  else
    batch_.End();
}

void UiPass::DrawWorldOnTop(const std::vector<const Canvas*>& canvases, const WorldView& view,
                            std::vector<unsigned char>* state) {
  onTop_.clear();
  // The sort key is the distance along the camera's forward axis, not the straight-line distance,
  // so its sign also tells whether the canvas origin is in front of the camera.
  for (const Canvas* canvas : canvases)
    if (canvas->drawOnTop)
      onTop_.emplace_back(glm::dot(canvas->Node().Position() - view.cameraPos, view.cameraForward), canvas);
  if (onTop_.empty()) return;
  // With the depth test off, paint order alone decides what covers what, so nearer canvases must
  // come last.
  std::sort(onTop_.begin(), onTop_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const QuadPassParams params = QuadPassParams::InWorld(view.viewProj, view.cameraPos, view.fogRange);
  if (!state) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
  }
  batch_.Begin(params);
  Context ctx;
  ctx.world = true;
  ctx.view = &view;
  for (const auto& [depth, canvas] : onTop_)
    if (depth > 0.f) DrawTree(canvas->Node(), canvas->Node(), Mat4(1.f), Color(1.f, 1.f, 1.f, 1.f), ctx);
  if (state)
    batch_.AppendAndDiscard(*state);
  else
    batch_.End();
}

// The length of the matrix's y column is the local unit's size in the space of m, which on screen
// is already pixels. In perspective it is multiplied by pixels per world unit at that depth: a
// screen 1000 pixels high, a 90 degree field of view and a depth of 5 give 1000 / (2 * 1 * 5) =
// 100.
float UiPass::PixelsPerUnit(const Mat4& m, const Context& ctx) const {
  const float unit = glm::length(Vec3(m[1]));
  if (!ctx.world) return unit;
  const WorldView& v = *ctx.view;
  if (v.orthoPixelsPerUnit > 0.f) return unit * v.orthoPixelsPerUnit;
  // The floor of 0.05 keeps the division below finite and positive for an origin at or behind the
  // camera.
  const float depth = std::max(glm::dot(Vec3(m[3]) - v.cameraPos, v.cameraForward), 0.05f);
  const float pixelsPerWorld = v.screen.y / (2.f * std::tan(v.fieldOfView * kDegToRad * 0.5f) * depth);
  return unit * pixelsPerWorld;
}

bool UiPass::SplitQuad(const Mat4& m, Vec2 lo, Vec2 hi, int kind, Color color, float fill, float radius,
                       const Context& ctx) {
  using namespace shaders;
  if (ctx.world || fill < 1.f || (kind != kQuadRect && kind != kQuadRoundedRect)) return false;
  // Screen pixels per local unit along the nearer of the two axes; the shape program's edge
  // is a pixel soft.
  const float ppu = std::min(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])));
  // Written as a negation so that NaN is turned away along with zero; the band below divides by
  // ppu.
  if (!(ppu > 0.f)) return false;
  const Vec2 half = (hi - lo) * 0.5f;
  // A plain rect is its flat colour to its edges while a pixel is under two local units
  // (turned, a pixel measures up to 1.41 times more along the axes).
  if (kind == kQuadRect && ppu < 0.75f) return false;
  // The band holds the rounded corners plus two pixels for the soft edge. A 200 x 100 panel with
  // radius 12 at ppu 2 gets 12 + 1 = 13 units, which leaves an inside of 174 x 74 units, or 348 x
  // 148 pixels.
  const float band = kind == kQuadRect ? 0.f : std::min(radius, std::min(half.x, half.y)) + 2.f / ppu;
  const Vec2 innerLo = lo + band, innerHi = hi - band;
  // Worth a few more vertices only when the inside is large.
  const Vec2 inner = (innerHi - innerLo) * ppu;
  // This also rejects a band wider than half the shape, where the inner size turns negative.
  if (inner.x < 32.f || inner.y < 32.f) return false;
  const Vec2 centre = (lo + hi) * 0.5f;
  QuadStyle style;
  style.kind = kind;
  style.color = color;
  style.fill = fill;
  style.radius = radius;
  // Positions are measured from the centre of the whole quad and go with the whole's half size, so
  // each part keeps its place within the full shape instead of being a small shape of its own.
  auto part = [&](Vec2 a, Vec2 b, int partKind, const Color (*colors)[4]) {
    if (b.x <= a.x || b.y <= a.y) return;
    const Vec3 corners[4] = {Vec3(m * Vec4(a.x, a.y, 0.f, 1.f)), Vec3(m * Vec4(b.x, a.y, 0.f, 1.f)),
                             Vec3(m * Vec4(b.x, b.y, 0.f, 1.f)), Vec3(m * Vec4(a.x, b.y, 0.f, 1.f))};
    const Vec2 local[4] = {a - centre, Vec2(b.x, a.y) - centre, b - centre, Vec2(a.x, b.y) - centre};
    QuadStyle s = style;
    s.kind = partKind;
    batch_.AddPart(corners, local, half, s, colors);
  };
  // The inside: a panel's light top and dark bottom, as its program shades them, at the
  // corners (the shade is linear in height).
  auto shaded = [&](float y) {
    if (kind != kQuadRoundedRect) return color;
    const float t = (y - centre.y) / std::max(half.y, 1e-5f) * 0.5f + 0.5f;
    const float k = 0.9f + (1.07f - 0.9f) * t;
    return Color(color.r * k, color.g * k, color.b * k, color.a);
  };
  const Color colors[4] = {shaded(innerLo.y), shaded(innerLo.y), shaded(innerHi.y), shaded(innerHi.y)};
  part(innerLo, innerHi, kQuadFlat, &colors);
  if (band > 0.f) {
    // Bottom and top strips take the full width and the side strips fit between them, so the parts
    // meet without overlapping; an overlap would show on a translucent panel.
    part(lo, Vec2(hi.x, innerLo.y), kind, nullptr);
    part(Vec2(lo.x, innerHi.y), hi, kind, nullptr);
    part(Vec2(lo.x, innerLo.y), Vec2(innerLo.x, innerHi.y), kind, nullptr);
    part(Vec2(innerHi.x, innerLo.y), Vec2(hi.x, innerHi.y), kind, nullptr);
  }
  // A split shape counts as one quad, however many parts it was added in.
  ++quads_;
  return true;
}

void UiPass::Quad(const Mat4& m, Vec2 lo, Vec2 hi, int kind, Color color, float fill, float radius,
                  const Context& ctx) {
  if (color.a <= 0.f || hi.x <= lo.x || hi.y <= lo.y) return;
  if (SplitQuad(m, lo, hi, kind, color, fill, radius, ctx)) return;
  const Vec3 corners[4] = {Vec3(m * Vec4(lo.x, lo.y, 0.f, 1.f)), Vec3(m * Vec4(hi.x, lo.y, 0.f, 1.f)),
                           Vec3(m * Vec4(hi.x, hi.y, 0.f, 1.f)), Vec3(m * Vec4(lo.x, hi.y, 0.f, 1.f))};
  QuadStyle style;
  style.kind = kind;
  style.color = color;
  style.fill = fill;
  style.radius = radius;
  batch_.Add(corners, (hi - lo) * 0.5f, style);
  ++quads_;
}

void UiPass::DrawTree(const SceneNode& node, const SceneNode& canvasNode, const Mat4& parentExtra, Color tint,
                      const Context& ctx) {
  // Returning here skips the whole subtree, not just this node.
  if (!node.ActiveInHierarchy()) return;
  // A canvas below this one is a layer of its own, drawn in its own turn.
  if (&node != &canvasNode && node.GetComponent<Canvas>()) return;

  const UIRect* rect = node.GetComponent<UIRect>();
  Mat4 extra = parentExtra;
  // The button's state colour already tints its image; `tint` dims what lies on it.
  const Color imageTint = tint;
  if (const UIButton* button = node.GetComponent<UIButton>(); button && button->IsActiveAndEnabled()) {
    if (!button->Interactable()) {
      tint = Mul(tint, kDisabledTint);
    } else if (button->IsPressed() && rect) {
      // A pressed button sinks toward its centre, with everything on it.
      const Vec2 centre = (Vec2(0.5f) - rect->pivot) * rect->size;
      const Mat4& w = node.LocalToWorld();
      const Vec3 c(w * Vec4(centre, 0.f, 1.f));
      // Scaling happens about c in the space LocalToWorld maps to, before the parent's extra is
      // applied. With c.x at 100, a point at 140 moves to 138. Children receive extra too, so they
      // sink about the same centre.
      extra = extra * glm::translate(Mat4(1.f), c) * glm::scale(Mat4(1.f), Vec3(kPressedScale)) *
              glm::translate(Mat4(1.f), -c);
      tint = Mul(tint, kPressedTextTint);
    }
  }
  const Mat4 m = extra * node.LocalToWorld();
  // Without a UIRect the box collapses to the node's origin; a label is then centred or anchored
  // there and is not shrunk to a width.
  const Vec2 size = rect ? rect->size : Vec2(0.f);
  const Vec2 pivot = rect ? rect->pivot : Vec2(0.5f);
  const Vec2 lo = -pivot * size, hi = lo + size;

  if (const UIImage* image = node.GetComponent<UIImage>(); image && image->Enabled() && rect) {
    const SpriteAsset* sprite = image->Sprite();
    Color c = image->DrawnColor();
    if (sprite) c = Mul(c, sprite->color);
    c = Mul(c, imageTint);
    Quad(m, lo, hi, KindOf(sprite), c, image->filled ? image->FillAmount() : 1.f, sprite ? sprite->cornerRadius : 0.f,
         ctx);
  }
  // Fallback caret position for a label that is present but disabled.
  float textRight = (lo.x + hi.x) * 0.5f;
  const TextLabel* label = node.GetComponent<TextLabel>();
  if (label && label->Enabled()) textRight = DrawText(node, m, lo, hi, tint, ctx);
  if (const TextInputField* field = node.GetComponent<TextInputField>();
      field && field->IsFocused() && label && std::fmod(ctx.time, 1.0) < 0.6) {
    const float h = label->fontSize * 0.9f;
    const float cy = (lo.y + hi.y) * 0.5f;
    Quad(m, Vec2(textRight + 2.f, cy - h * 0.5f), Vec2(textRight + 2.f + std::max(2.f, label->fontSize * 0.08f), cy + h * 0.5f),
         shaders::kQuadRect, Mul(label->color.WithAlpha(1.f), tint), 1.f, 0.f, ctx);
  }
  for (const auto& child : node.Children()) DrawTree(*child, canvasNode, extra, tint, ctx);
}

// The node must have a TextLabel, as it is dereferenced unchecked. When nothing can be drawn the
// alignment's anchor is returned, so the caret of an empty left-aligned field stands at the left
// edge.
float UiPass::DrawText(const SceneNode& node, const Mat4& m, Vec2 lo, Vec2 hi, Color tint, const Context& ctx) {
  const TextLabel& label = *node.GetComponent<TextLabel>();
  const float centreX = (lo.x + hi.x) * 0.5f;
  const float leftX = lo.x, rightX = hi.x;
  const float anchorX = label.align == TextAlign::Left ? leftX : label.align == TextAlign::Right ? rightX : centreX;
  const Color color = Mul(label.color, tint);
  if (label.Text().empty() || color.a <= 0.f || label.fontSize <= 0.f) return anchorX;
  const float ppu = PixelsPerUnit(m, ctx);
  const int raster = TextCache::RasterSize(label.fontSize * ppu);
  if (raster <= 0) return anchorX;
  const TextWrapAlign wrap = label.align == TextAlign::Left    ? TextWrapAlign::Left
                             : label.align == TextAlign::Right ? TextWrapAlign::Right
                                                               : TextWrapAlign::Center;
  // Just the GL texture name goes into the batch, so the batch has to be drawn before
  // TextCache::EndFrame can drop the texture.
  const TextTexture* tex = text_.Get(label.Text(), raster, label.bold, label.outline, wrap);
  if (!tex) return anchorX;
  // Local size of the raster: it was rendered at `raster` pixels for fontSize local units.
  float unitsPerTexel = label.fontSize / static_cast<float>(raster);
  Vec2 extent = Vec2(tex->size) * unitsPerTexel;
  // Text wider than its rect shrinks to fit rather than spill over its neighbours.
  const float width = hi.x - lo.x;
  // Both axes shrink together to keep the glyphs' proportions: 80 x 24 in a width of 60 becomes 60
  // x 18.
  if (width > 0.f && extent.x > width) extent *= width / extent.x;
  float x0 = label.align == TextAlign::Left ? leftX : label.align == TextAlign::Right ? rightX - extent.x
                                                                                      : centreX - extent.x * 0.5f;
  float y0 = (lo.y + hi.y) * 0.5f - extent.y * 0.5f;
  Vec3 corners[4] = {Vec3(m * Vec4(x0, y0, 0.f, 1.f)), Vec3(m * Vec4(x0 + extent.x, y0, 0.f, 1.f)),
                     Vec3(m * Vec4(x0 + extent.x, y0 + extent.y, 0.f, 1.f)), Vec3(m * Vec4(x0, y0 + extent.y, 0.f, 1.f))};
  if (!ctx.world) {
    // Whole pixels keep glyph edges sharp when the text sits straight on screen.
    const Vec3 snap = Vec3(std::round(corners[0].x) - corners[0].x, std::round(corners[3].y) - corners[3].y, 0.f);
    for (Vec3& c : corners) c += snap;
  }
  QuadStyle style;
  style.kind = shaders::kQuadText;
  style.color = color;
  style.texture = tex->texture;
  style.uvMin = Vec2(0.f, 1.f);  // raster rows run top first
  style.uvMax = Vec2(1.f, 0.f);
  batch_.Add(corners, extent * 0.5f, style);
  ++quads_;
  return x0 + extent.x;
}

}  // namespace engine
