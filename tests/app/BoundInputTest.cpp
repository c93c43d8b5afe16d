/*
 * Saves changed key and pad bindings into the engine's settings, then sends hand-made SDL events
 * through an InputMapper and checks what the engine's Input reports. Each test calls bind() before
 * its first frame(), so the mapper meets the new bindings from the start. The mapper lives as long
 * as the fixture, so a key or button pressed in one frame stays down in the next until its up
 * event arrives.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/desktop/InputMapper.h"
#include "game/frontend/KeyBindings.h"
#include "runtime/Input.h"
#include "runtime/SavedSettings.h"
#include "runtime/render/UiPointer.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event padButton(Uint32 type, SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// The window's input through bindings the player changed on the settings screen.
class BoundInput : public EngineFixture {
 protected:
  // Loads the whole set, changes it and saves it back, so actions a test does not touch keep the
  // bindings they had. An ASSERT that fails inside the callback leaves only the callback, and the
  // save still runs.
  void bind(const std::function<void(KeyBindings&)>& change) {
    auto bindings = KeyBindings::load(engine().settings());
    change(bindings);
    bindings.save(engine().settings());
  }
  // One frame of a second, so the keys' axes ramp all the way.
  void frame(std::initializer_list<SDL_Event> events) {
    mapper.beginFrame(engine());
    for (const SDL_Event& e : events) mapper.handle(e, engine(), pointer);
    mapper.endFrame(engine(), pointer, 1.0f);
  }
  const Input& input() { return engine().input(); }

  desktop::InputMapper mapper;
  UiPointer pointer;
};

TEST_F(BoundInput, AReboundKeyDrivesItsActionAndTheOldOneNoLonger) {
  bind([](KeyBindings& b) {
    ASSERT_FALSE(b.bindKey(Action::Accelerate, 0, "i"));
    // Up and W both drive the throttle by default, so the second slot is emptied too; otherwise
    // one of them would still move the axis.
    ASSERT_FALSE(b.bindKey(Action::Accelerate, 1, ""));
  });
  frame({keyEvent(SDL_KEYDOWN, SDLK_UP), keyEvent(SDL_KEYDOWN, SDLK_w)});
  EXPECT_EQ(input().GetAxis("Vertical"), 0.0f);
  frame({keyEvent(SDL_KEYUP, SDLK_UP), keyEvent(SDL_KEYUP, SDLK_w), keyEvent(SDL_KEYDOWN, SDLK_i)});
  EXPECT_EQ(input().GetAxis("Vertical"), 1.0f);
  EXPECT_FALSE(input().GetKey("i")) << "the game sees the action, not the key";
}

TEST_F(BoundInput, TheGameSeesItsOwnKeyForAKeyedActionWhicheverKeyThePlayerChose) {
  bind([](KeyBindings& b) { ASSERT_FALSE(b.bindKey(Action::Pause, 0, "q")); });
  frame({keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)});
  EXPECT_FALSE(input().GetKeyDown("escape")) << "Escape was moved away from pause/back";
  // The typed list still names the physical key, though no action took it.
  EXPECT_EQ(input().typedKeys(), std::vector<std::string>{"escape"});
  frame({keyEvent(SDL_KEYUP, SDLK_ESCAPE), keyEvent(SDL_KEYDOWN, SDLK_q)});
  EXPECT_TRUE(input().GetKeyDown("escape"));
  EXPECT_FALSE(input().GetKey("q"));
  frame({keyEvent(SDL_KEYUP, SDLK_q)});
  EXPECT_TRUE(input().GetKeyUp("escape"));
  frame({keyEvent(SDL_KEYDOWN, SDLK_RETURN)});
  EXPECT_TRUE(input().GetKeyDown("return")) << "an unbound key goes through by its name";
}

TEST_F(BoundInput, GamepadButtonsDriveTheActionsBoundToThem) {
  bind([](KeyBindings& b) {
    ASSERT_FALSE(b.bindPad(Action::Brake, "a"));
    ASSERT_FALSE(b.bindPad(Action::Camera, "x"));
  });
  frame({padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B)});
  EXPECT_EQ(input().GetAxis("Brake"), 0.0f);
  EXPECT_EQ(input().typedButtons(), std::vector<std::string>{"b"});
  // Letting go of B in the same frame leaves A as the only button that can raise the brake.
  frame({padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B), padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
         padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X)});
  EXPECT_EQ(input().GetAxis("Brake"), 1.0f);
  // Braking shows both as the axis and as the game's own key, so the release below has to clear
  // both.
  EXPECT_TRUE(input().GetKey("space"));
  EXPECT_TRUE(input().GetKeyDown("c"));
  frame({padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)});
  EXPECT_EQ(input().GetAxis("Brake"), 0.0f);
  EXPECT_FALSE(input().GetKey("space"));
}

}  // namespace
}  // namespace ct::test
