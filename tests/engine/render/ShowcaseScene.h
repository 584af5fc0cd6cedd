// A small scene of everything the renderer draws (meshes of every shape, a world hit-point
// bar, a sprite, particles, screen UI with images of every sprite kind, text, buttons and a
// text field), at known places, so tests can look for each where it must be.
#pragma once

#include "engine/core/Scene.h"
#include "engine/ui/SpriteAsset.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class UIButton;
class UIImage;
class TextLabel;
class ParticleEffect;
class TextInputField;
}  // namespace engine

namespace rendertest {

using namespace engine;

class ShowcaseScene {
 public:
  explicit ShowcaseScene(Vec2 screen = {540.f, 960.f});

  void Start();
  void Frame(float dt = 1.f / 60.f) { scene.Frame(dt); }

  Scene scene;
  // Screen UI, in reference pixels of the 540 x 960 canvas (anchored to its bottom-left).
  static constexpr float kPanelY = 860.f;  // top bar: a dark panel with white text
  static constexpr Vec2 kPanelSize{540.f, 100.f};
  static constexpr Vec2 kGreenCenter{100.f, 300.f};
  static constexpr Vec2 kGreenSize{120.f, 80.f};
  static constexpr Vec2 kHalfBarCenter{370.f, 300.f};
  static constexpr Vec2 kHalfBarSize{200.f, 40.f};
  static constexpr Vec2 kButtonCenter{270.f, 150.f};
  static constexpr Vec2 kButtonSize{300.f, 80.f};
  static constexpr Vec2 kFieldCenter{270.f, 700.f};
  static constexpr float kKindsY = 420.f;  // a row of every sprite kind, 44 px apart
  static constexpr Vec2 kKindSize{40.f, 40.f};

  UIImage* green = nullptr;
  UIImage* halfBar = nullptr;
  UIButton* button = nullptr;
  TextLabel* title = nullptr;
  TextInputField* field = nullptr;
  ParticleEffect* sparks = nullptr;
  SceneNode* redBox = nullptr;
  SceneNode* uiRoot = nullptr;

 private:
  std::vector<std::unique_ptr<SpriteAsset>> sprites_;
  const SpriteAsset* Sprite(SpriteKind kind, Color color = Color(), float radius = 12.f);
};

}  // namespace rendertest
