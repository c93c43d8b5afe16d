/*
 * Sends hand-made SDL keyboard, mouse and gamepad events to an InputMapper and checks the keys,
 * axes, pointer and clicks that come out of it. A frame opens with beginFrame, passes its events
 * to handle and closes with endFrame, whose seconds set how far the key axes ramp; results are
 * read after that. The mapper and pointer keep their state between frames, so held keys,
 * half-finished ramps and stick positions carry over until a later event or frame changes them.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/desktop/InputMapper.h"
#include "content/UiKit.h"
#include "runtime/GameObject.h"
#include "runtime/Input.h"
#include "runtime/render/UiPointer.h"
#include "runtime/ui/Button.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

using desktop::InputMapper;

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// A position in window pixels, counted from the top left. SDL keeps motion and button events in
// separate members of a union, so x and y must go into the one that matches the type.
SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

TEST(InputMapperNames, KeysAreNamedInLowerCase) {
  const std::pair<SDL_Keycode, const char*> names[] = {
      {SDLK_ESCAPE, "escape"}, {SDLK_a, "a"},          {SDLK_LEFT, "left"},     {SDLK_SPACE, "space"},
      {SDLK_LSHIFT, "left shift"}, {SDLK_RETURN, "return"}, {SDLK_F3, "f3"}, {SDLK_1, "1"}};
  for (auto [code, name] : names) EXPECT_EQ(InputMapper::keyName(code), name);
}

class Mapping : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // A 1920x1080 window: one reference pixel is 1.5 window pixels.
    mapper.setWindow(desktop::Viewport::fit(1920, 1080), 1920, 1080, 1920, 1080);
  }
  // The default is one frame at 60 Hz; tests that follow a ramp pass a longer time.
  void frame(std::initializer_list<SDL_Event> events, float seconds = 1.0f / 60) {
    mapper.beginFrame(engine());
    for (const SDL_Event& e : events) mapper.handle(e, engine(), pointer);
    mapper.endFrame(engine(), pointer, seconds);
  }
  const Input& input() { return engine().input(); }

  InputMapper mapper;
  UiPointer pointer;
};

TEST_F(Mapping, KeysAreDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
  frame({key(SDL_KEYDOWN, SDLK_ESCAPE)});
  EXPECT_TRUE(input().GetKeyDown("escape"));
  EXPECT_TRUE(input().GetKey("escape"));
  // SDL sends a repeat as another key-down event, and taking it for a new press would set off the
  // key's action again and again while it is held.
  frame({key(SDL_KEYDOWN, SDLK_ESCAPE, true)});  // the key repeating
  EXPECT_FALSE(input().GetKeyDown("escape"));
  EXPECT_TRUE(input().GetKey("escape"));
  frame({key(SDL_KEYUP, SDLK_ESCAPE)});
  EXPECT_TRUE(input().GetKeyUp("escape"));
  EXPECT_FALSE(input().GetKey("escape"));
  frame({});
  EXPECT_FALSE(input().GetKeyUp("escape"));
}

// A tap quicker than a frame (down and up in one batch of events) is held for that frame,
// drives its axis, and comes up in the next.
TEST_F(Mapping, AKeyTappedWithinOneFrameIsHeldForThatFrame) {
  frame({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_UP), key(SDL_KEYUP, SDLK_UP)});
  EXPECT_TRUE(input().GetKeyDown("escape"));
  EXPECT_TRUE(input().GetKey("escape"));
  // A single 1/60 s frame moves the axis only part of the way, so the check asks for more than 0
  // and not for 1.
  EXPECT_GT(input().GetAxis("Vertical"), 0.0f);
  // A whole second gives the axis time to fall back to rest.
  frame({}, 1);
  EXPECT_FALSE(input().GetKey("escape"));
  EXPECT_TRUE(input().GetKeyUp("escape"));
  EXPECT_EQ(input().GetAxis("Vertical"), 0.0f);
  frame({});
  EXPECT_FALSE(input().GetKeyUp("escape"));
}

// Keys pressed together in one frame and the axes they must give. Opposite keys cancel, as Left
// with D gives 0, and two keys for the same direction count once, as Left with A gives -1.
struct AxisCase {
  std::vector<SDL_Keycode> held;
  float horizontal, vertical;
};

class MappingAxes : public Mapping, public ::testing::WithParamInterface<AxisCase> {};

// Held for a second, the keys have taken their axes all the way.
TEST_P(MappingAxes, ArrowsAndWasdDriveTheAxes) {
  mapper.beginFrame(engine());
  for (SDL_Keycode k : GetParam().held) mapper.handle(key(SDL_KEYDOWN, k), engine(), pointer);
  mapper.endFrame(engine(), pointer, 1);
  EXPECT_EQ(input().GetAxis("Horizontal"), GetParam().horizontal);
  EXPECT_EQ(input().GetAxis("Vertical"), GetParam().vertical);
}

INSTANTIATE_TEST_SUITE_P(Keys, MappingAxes,
                         ::testing::Values(AxisCase{{}, 0, 0}, AxisCase{{SDLK_RIGHT}, 1, 0}, AxisCase{{SDLK_a}, -1, 0},
                                           AxisCase{{SDLK_w}, 0, 1}, AxisCase{{SDLK_DOWN}, 0, -1},
                                           AxisCase{{SDLK_LEFT, SDLK_d}, 0, 0}, AxisCase{{SDLK_d, SDLK_s}, 1, -1},
                                           AxisCase{{SDLK_LEFT, SDLK_a}, -1, 0}));

// A key moves its axis at the sensitivity's rate and, let go, back at the gravity's; the other
// key starts from 0 rather than unwinding.
TEST_F(Mapping, KeyAxesRampTowardTheKeysAndBackAndSnapThroughZero) {
  // What one step of 0.1 s adds or takes away, worked out from the mapper's own constants so that
  // the checks follow them.
  const float up = InputMapper::kKeySensitivity * 0.1f, down = InputMapper::kKeyGravity * 0.1f;
  // Two steps must stay short of the full value, or the check for -2 * up would meet the axis's
  // limit instead of the ramp.
  ASSERT_LT(up, 0.5f);
  const auto horizontal = [&] { return input().GetAxis("Horizontal"); };
  frame({key(SDL_KEYDOWN, SDLK_LEFT)}, 0.1f);
  EXPECT_FLOAT_EQ(horizontal(), -up);
  frame({}, 0.1f);
  EXPECT_FLOAT_EQ(horizontal(), -2 * up);
  frame({key(SDL_KEYUP, SDLK_LEFT)}, 0.1f);
  EXPECT_FLOAT_EQ(horizontal(), -2 * up + down);
  // Left is pressed again so that the axis is below 0 when D takes over; the next step must then
  // give up, counted from 0 and not from where Left had brought it.
  frame({key(SDL_KEYDOWN, SDLK_LEFT)}, 0.1f);
  frame({key(SDL_KEYUP, SDLK_LEFT), key(SDL_KEYDOWN, SDLK_d)}, 0.1f);
  EXPECT_FLOAT_EQ(horizontal(), up) << "through 0 at once, then on toward the new key";
  frame({}, 5);
  EXPECT_FLOAT_EQ(horizontal(), 1.0f) << "never past the key's value";
  frame({key(SDL_KEYUP, SDLK_d)}, 5);
  EXPECT_FLOAT_EQ(horizontal(), 0.0f) << "and back to rest, not beyond";
  frame({key(SDL_KEYDOWN, SDLK_w)}, 0.1f);
  EXPECT_FLOAT_EQ(input().GetAxis("Vertical"), up) << "the throttle keys ramp as well";
}

TEST_F(Mapping, ThePointerIsInReferencePixelsAndItsMovementDrivesTheMouseAxes) {
  // Window y runs down and reference y runs up: 150 / 1.5 = 100 across, and (1080 - 930) / 1.5 =
  // 100 up.
  frame({mouse(SDL_MOUSEMOTION, 150, 930)});
  EXPECT_FLOAT_EQ(input().mousePosition.x, 100);
  EXPECT_FLOAT_EQ(input().mousePosition.y, 100);
  // The two moves add up within the frame: 30 window pixels are 20 reference pixels, and the axis
  // reads a tenth of that.
  frame({mouse(SDL_MOUSEMOTION, 165, 915), mouse(SDL_MOUSEMOTION, 180, 900)});
  EXPECT_FLOAT_EQ(input().GetAxis("Mouse X"), 2.0f);  // 20 reference pixels right
  EXPECT_FLOAT_EQ(input().GetAxis("Mouse Y"), 2.0f);  // and 20 up
  // The mouse axes hold one frame's movement, so a frame without motion reads 0 at once, with no
  // ramp.
  frame({});
  EXPECT_FLOAT_EQ(input().GetAxis("Mouse X"), 0.0f);
}

TEST_F(Mapping, TheWheelGivesATenthANotch) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Only the fractional count is set and the whole-number y stays 0, so the axis has to come from
  // this field.
  wheel.wheel.preciseY = 3;
  frame({wheel});
  EXPECT_FLOAT_EQ(input().GetAxis("Mouse ScrollWheel"), 0.3f);
  frame({});
  EXPECT_FLOAT_EQ(input().GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(Mapping, TheLeftButtonIsTheFingerAndClicksTheButtonUnderIt) {
  Button& button = ui::button(engine(), ui::canvas(engine(), "Canvas"), "Go", {{0, 0}, {200, 200}, {200, 100}}, "Go");
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  // Reference (200, 200) is window (300, 1080 - 300).
  frame({mouse(SDL_MOUSEBUTTONDOWN, 300, 780)});
  EXPECT_TRUE(input().pointerDown);
  EXPECT_TRUE(input().pointerHeld);
  EXPECT_EQ(clicks, 0);
  // Let go slightly away from the press but still on the button, which counts as a click; the
  // press alone did not.
  frame({mouse(SDL_MOUSEBUTTONUP, 302, 781)});
  EXPECT_TRUE(input().pointerUp);
  EXPECT_FALSE(input().pointerHeld);
  EXPECT_EQ(clicks, 1);
  // Window (900, 780) is reference (600, 200), far to the side of a button 200 wide.
  frame({mouse(SDL_MOUSEBUTTONDOWN, 900, 780), mouse(SDL_MOUSEBUTTONUP, 900, 780)});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Mapping, LosingFocusLetsGoOfKeysAndThePressWithoutClicking) {
  Button& button = ui::button(engine(), ui::canvas(engine(), "Canvas"), "Go", {{0, 0}, {200, 200}, {200, 100}}, "Go");
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  frame({key(SDL_KEYDOWN, SDLK_LEFT), key(SDL_KEYDOWN, SDLK_TAB), mouse(SDL_MOUSEBUTTONDOWN, 300, 780)});
  // The frame is written out here because releaseAll has to come after beginFrame and before the
  // late mouse release.
  mapper.beginFrame(engine());
  mapper.releaseAll(engine(), pointer);
  // The press was dropped above, so this release has nothing to complete and must not click.
  mapper.handle(mouse(SDL_MOUSEBUTTONUP, 300, 780), engine(), pointer);
  mapper.endFrame(engine(), pointer, 1.0f / 60);
  // Keys let go this way still report their release, so code waiting for a key to come up is not
  // left hanging.
  EXPECT_TRUE(input().GetKeyUp("tab"));
  EXPECT_EQ(input().GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace ct::test

namespace ct::test {
namespace {

// SDL gives sticks as -32768 to 32767 and triggers as 0 to 32767. Stick y is positive downward, so
// -32768 is the stick pushed fully up.
SDL_Event padAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// Sets no window size, as stick, trigger and button events carry no position to convert.
class PadMapping : public EngineFixture {
 protected:
  void frame(std::initializer_list<SDL_Event> events) {
    mapper.beginFrame(engine());
    for (const SDL_Event& e : events) mapper.handle(e, engine(), pointer);
    mapper.endFrame(engine(), pointer, 1.0f / 60);
  }
  desktop::InputMapper mapper;
  UiPointer pointer;
};

TEST_F(PadMapping, TheLeftStickAndTriggersDriveTheAxesUntilThePadIsPulledOut) {
  const Input& input = engine().input();
  // 16384 of 32767 is just over 0.5 and comes through at that size, so the dead zone does not
  // rescale what lies beyond it. 3000 is about 0.09 of the travel and reads as 0.
  frame({padAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384), padAxis(SDL_CONTROLLER_AXIS_LEFTY, 3000)});
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.5f, 1e-3f);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f) << "inside the dead zone";
  // Unlike a key, a trigger reaches its full value within one 1/60 s frame.
  frame({padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)});
  EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
  // The right trigger goes back to 0 so that only two inputs are left on the axis, +1 from the
  // stick and -1 from the left trigger.
  frame({padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767),
         padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768)});
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f) << "stick up and left trigger cancel out";
  SDL_Event brake{};
  brake.type = SDL_CONTROLLERBUTTONDOWN;
  brake.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  frame({brake});
  EXPECT_EQ(input.GetAxis("Brake"), 1.0f);
  SDL_Event gone{};
  gone.type = SDL_CONTROLLERDEVICEREMOVED;
  // The events before this leave their pad id at 0, so the clearing checked below does not depend
  // on the ids matching. The horizontal axis still holds the first frame's 0.5 at this point, as
  // no event has centred the stick.
  gone.cdevice.which = 7;
  frame({gone});
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(input.GetAxis("Brake"), 0.0f);
}

}  // namespace
}  // namespace ct::test
