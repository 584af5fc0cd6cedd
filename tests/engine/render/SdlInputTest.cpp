// SDL events of the window become the engine's input: mouse and touch press where they are
// (y flipped), SDL's mouse copies of touches are ignored, typed text edits the focused field
// and is not taken for the debug keys, and the loop hears of quitting and the background.
#include "OffscreenRenderer.h"

#include "engine/di/InjectionContainer.h"
#include "engine/platform/Keyboard.h"
#include "engine/render/SdlInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace rendertest;

namespace {

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_OFFSCREEN_GL();
    window_ = OffscreenRenderer::Get().Window().Sdl();
    const Vec2i size = OffscreenRenderer::Get().Window().DrawableSize();
    scene_.SetScreenSize(Vec2(size));
    scene_.AddService<PointerRouter>();
    scene_.AddService<Keyboard>();
    SceneNode& canvas = scene_.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();
    SceneNode& b = scene_.CreateNode("Button", &canvas);
    b.SetLocalPosition({270.f, 150.f, 0.f});
    b.AddComponent<UIRect>(Vec2(300.f, 80.f)).raycastTarget = true;
    b.AddComponent<UIImage>();
    b.AddComponent<UIButton>().OnClick.Add([this] { ++clicks_; });
    SceneNode& f = scene_.CreateNode("Field", &canvas);
    f.SetLocalPosition({270.f, 700.f, 0.f});
    f.AddComponent<UIRect>(Vec2(300.f, 60.f)).raycastTarget = true;
    f.AddComponent<TextLabel>();
    field_ = &f.AddComponent<TextInputField>();
    StartScene(scene_);
    scene_.Frame(1.f / 60.f);
    input_ = std::make_unique<SdlInput>(window_);
    // Window points of engine screen points (origin bottom-left, one pixel per point here).
    scale_ = Vec2(size) / Vec2(OffscreenRenderer::Get().Window().WindowSize());
  }

  SDL_Event Mouse(Uint32 type, Vec2 at, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    const Vec2 window = Vec2(at.x, scene_.ScreenSize().y - at.y) / scale_;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = static_cast<int>(window.x);
      e.motion.y = static_cast<int>(window.y);
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(window.x);
      e.button.y = static_cast<int>(window.y);
    }
    return e;
  }
  SDL_Event Finger(Uint32 type, Vec2 at, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / scene_.ScreenSize().x;
    e.tfinger.y = 1.f - at.y / scene_.ScreenSize().y;
    return e;
  }
  SDL_Event KeyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
  }
  SDL_Event Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    return e;
  }
  SdlInput::Result Send(std::initializer_list<SDL_Event> events) {
    SdlInput::Result r;
    for (const SDL_Event& e : events) input_->Handle(e, scene_, r);
    return r;
  }
  void Frame() { scene_.Frame(1.f / 60.f); }

  Scene scene_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlInput> input_;
  TextInputField* field_ = nullptr;
  Vec2 scale_{1.f};
  int clicks_ = 0;
};

const Vec2 kButton{270.f, 150.f};
const Vec2 kField{270.f, 700.f};

}  // namespace

TEST_F(SdlInputTest, MouseAndTouchPressWhereTheyAreAndTouchesCountOnce) {
  Send({Mouse(SDL_MOUSEBUTTONDOWN, kButton), Mouse(SDL_MOUSEBUTTONUP, kButton)});
  Frame();
  EXPECT_EQ(clicks_, 1) << "a mouse click on the button";

  // Below the button (y up: a smaller y) hits nothing: the flip is right.
  Send({Mouse(SDL_MOUSEBUTTONDOWN, kButton - Vec2(0.f, 60.f)), Mouse(SDL_MOUSEBUTTONUP, kButton - Vec2(0.f, 60.f))});
  Frame();
  EXPECT_EQ(clicks_, 1);

  // A finger, and the mouse copies SDL makes of it, click once.
  Send({Finger(SDL_FINGERDOWN, kButton, 7), Mouse(SDL_MOUSEBUTTONDOWN, kButton, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERUP, kButton, 7), Mouse(SDL_MOUSEBUTTONUP, kButton, SDL_TOUCH_MOUSEID)});
  Frame();
  EXPECT_EQ(clicks_, 2);

  // A release that was never pressed (the press went to another window) does nothing.
  Send({Mouse(SDL_MOUSEBUTTONUP, kButton), Finger(SDL_FINGERUP, kButton, 9)});
  Frame();
  EXPECT_EQ(clicks_, 2);
}

TEST_F(SdlInputTest, TheFirstFingerDrivesAndOthersAreIgnoredUntilItLifts) {
  const Vec2 away = kButton + Vec2(0.f, 300.f);
  // A second finger taps the button while the first rests elsewhere: no click.
  Send({Finger(SDL_FINGERDOWN, away, 1), Finger(SDL_FINGERDOWN, kButton, 2), Finger(SDL_FINGERUP, kButton, 2)});
  Frame();
  EXPECT_EQ(clicks_, 0);
  // The first finger's tap on the button is not spoilt by another finger coming and going.
  Send({Finger(SDL_FINGERUP, away, 1), Finger(SDL_FINGERDOWN, kButton, 3), Finger(SDL_FINGERDOWN, away, 4),
        Finger(SDL_FINGERMOTION, away, 4), Finger(SDL_FINGERUP, away, 4), Finger(SDL_FINGERUP, kButton, 3)});
  Frame();
  EXPECT_EQ(clicks_, 1);
  // Once it lifted, any finger drives again.
  Send({Finger(SDL_FINGERDOWN, kButton, 4), Finger(SDL_FINGERUP, kButton, 4)});
  Frame();
  EXPECT_EQ(clicks_, 2);
}

TEST_F(SdlInputTest, TypedTextEditsTheFocusedFieldAndIsNotADebugKey) {
  auto& keyboard = scene_.Service<Keyboard>();
  Send({KeyDown(SDLK_q)});
  EXPECT_TRUE(keyboard.WasPressedThisFrame(Key::Q)) << "Q with no field in edit is the debug key";
  Frame();

  // Click the field and type in the same frame.
  Send({Mouse(SDL_MOUSEBUTTONDOWN, kField), Mouse(SDL_MOUSEBUTTONUP, kField), Text("qwer")});
  Frame();
  ASSERT_TRUE(field_->IsFocused());
  EXPECT_EQ(field_->Text(), "qwer");
  Send({KeyDown(SDLK_q), Text("q")});
  EXPECT_FALSE(keyboard.WasPressedThisFrame(Key::Q)) << "a letter typed into a field";
  Frame();
  EXPECT_EQ(field_->Text(), "qwerq");
  Send({KeyDown(SDLK_BACKSPACE), KeyDown(SDLK_BACKSPACE), Text("\xc3\xa9")});
  Frame();
  EXPECT_EQ(field_->Text(), "qwe\xc3\xa9");
  Send({KeyDown(SDLK_RETURN)});
  Frame();
  EXPECT_FALSE(field_->IsFocused()) << "Return ends the edit";
  Send({Text("zzz")});
  Frame();
  EXPECT_EQ(field_->Text(), "qwe\xc3\xa9") << "nothing types into a field without the focus";
}

TEST_F(SdlInputTest, TheLoopHearsOfQuittingAndOfTheBackground) {
  EXPECT_TRUE(Send({KeyDown(SDLK_ESCAPE)}).quit);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(Send({quit}).quit);
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_MINIMIZED;
  const auto hidden = Send({w});
  EXPECT_TRUE(hidden.background);
  EXPECT_FALSE(hidden.quit);
  w.window.event = SDL_WINDOWEVENT_RESTORED;
  EXPECT_TRUE(Send({w}).foreground);
  SDL_Event app{};
  app.type = SDL_APP_DIDENTERBACKGROUND;
  EXPECT_TRUE(Send({app}).background);
  app.type = SDL_APP_DIDENTERFOREGROUND;
  EXPECT_TRUE(Send({app}).foreground);
  w.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  EXPECT_TRUE(Send({w}).resized);
}
