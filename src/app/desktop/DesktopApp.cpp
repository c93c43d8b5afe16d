/*
 * Opens an SDL window with an OpenGL 3.3 core context and runs the game loop in it. A pass of the
 * loop gathers input, steps the engine by the measured length of the pass before, syncs the sound,
 * then prepares the picture and swaps it in if it changed. Timing goes through three helpers: the
 * probe decides whether the pacer or the display sets the pace, the pacer holds the ticks, and the
 * scene scale learns from the measured work. The window, renderer, sound and input live on the
 * stack of the loop's function, so their order of declaration is also their order of teardown.
 */
#include "app/desktop/DesktopApp.h"
#include "app/desktop/AdKeys.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <iostream>

#include "app/cli/Options.h"
#include "app/cli/Session.h"
#include "app/desktop/AudioOutput.h"
#include "app/desktop/DriverModules.h"
#include "app/desktop/FramePacer.h"
#include "app/desktop/FrameStats.h"
#include "app/desktop/Gl.h"
#include "app/desktop/InputMapper.h"
#include "app/desktop/OverlayBand.h"
#include "app/desktop/RenderScale.h"
#include "app/desktop/Renderer.h"
#include "app/desktop/WindowChoices.h"
#include "app/desktop/WindowLog.h"
#include "platform/ads/AdSimulator.h"
#include "platform/crash/CrashReport.h"
#include "runtime/Application.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"
#include "runtime/Version.h"
#include "runtime/render/UiPointer.h"

namespace ct::desktop {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFramePeriod = 1.0 / 60.0;
constexpr std::size_t kOverlayLines = 2;  // the frame time, and the counts
constexpr float kLongestStep = 0.1f;  // a stall does not throw the game's clocks far ahead

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Tells whether the swap waits for the display, from the first frames' swap times.
class VsyncProbe {
 public:
  // When no swap interval was set there is nothing to measure, so the answer is fixed at once and
  // pace() stays true.
  explicit VsyncProbe(bool swapIntervalSet) : decided_(!swapIntervalSet), waits_(false) {}
  void add(double swapSeconds) {
    if (decided_) return;
    total_ += swapSeconds;
    // The mean of the first 30 swaps decides, once. Swaps totalling 0.48 s average 16 ms, above
    // the 4 ms limit, so the display is taken to hold them back; a total of 0.03 s averages 1 ms,
    // and the pacer stays in charge.
    if (++count_ == 30) {
      decided_ = true;
      waits_ = total_ / count_ > 0.004;
    }
  }
  // True while still undecided too, so the loop is held to its period during the measurement.
  bool pace() const { return !decided_ || !waits_; }

 private:
  bool decided_, waits_;
  int count_ = 0;
  double total_ = 0;
};

// Owns what openWindow has managed to create. Each member is set as its step succeeds, so after a
// failure halfway the destructor undoes just the steps that were done.
struct Sdl {
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~Sdl() {
    // Teardown runs against the order of creation: the context before its window, and the window
    // before the video subsystem it belongs to.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool pads = false;
};

// Returns false with the reason in error; what was already opened stays in sdl for its destructor
// to close.
bool openWindow(Sdl& sdl, const DesktopOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  sdl.video = true;
  // Gamepads are welcome but not needed: without the subsystem the keyboard drives.
  sdl.pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // SDL reads these attributes when the window and context are created, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  sdl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.width, 160), std::max(options.height, 90), flags);
  if (!sdl.window) {
    error = std::string("window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(sdl.window, 320, 180);
  sdl.context = SDL_GL_CreateContext(sdl.window);
  if (!sdl.context) {
    error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  // Called once the context exists, because by then the driver's libraries have been loaded and
  // can be found.
  keepDriverModulesLoaded();
  return true;
}

// False when the engine has no ad simulator among its services.
bool adOnScreen(Engine& engine) {
  auto* sim = engine.services().get<AdSimulator>();
  return sim && sim->screen().fullScreen();
}

// Gives a borrowed pointer, null when there is no ad simulator.
AdScreen* adScreen(Engine& engine) {
  auto* sim = engine.services().get<AdSimulator>();
  return sim ? &sim->screen() : nullptr;
}

}  // namespace

int runDesktop(Engine& engine, const DesktopOptions& options) {
  // Declared before the renderer so that it is destroyed after it: the context must still exist
  // while GL objects are released.
  Sdl sdl;
  std::string error;
  if (!openWindow(sdl, options, error)) {
    std::cerr << "courier-town: no window: " << error << "\n";
    return 4;
  }
  // SDL returns 0 when the interval was accepted. With vsync off the call is skipped and
  // swapInterval is false, which tells the probe to leave pacing on.
  const bool swapInterval = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  Renderer renderer;
  if (!renderer.init(error)) {
    std::cerr << "courier-town: renderer: " << error << "\n";
    return 4;
  }
  AudioOutput audio;
  // Missing sound is logged and the game goes on, unlike a missing window or renderer, which ends
  // with status 4.
  if (std::string audioError; !audio.open(audioError)) Log::warning("No sound: " + audioError);

  InputMapper input;
  UiPointer pointer;
  FrameStats stats;
  // Holds the loop to 60 frames a second when the swap does not wait for the display (no
  // vertical sync, as under Xvfb).
  FramePacer pacer(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFramePeriod)));
  VsyncProbe vsync(swapInterval);
  WindowChoices choices(engine.settings(), options.fullscreen, options.overlay);
  auto last = Clock::now();
  const auto start = last;
  // No frame has been measured yet, so the first step is one nominal period.
  float step = static_cast<float>(kFramePeriod);
  bool exposed = true;  // the window's picture must be drawn whatever changed

  RenderScale sceneScale(kFramePeriod);
  for (long long frame = 1; options.maxFrames <= 0 || frame <= options.maxFrames; ++frame) {
    const auto frameStart = Clock::now();
    int windowW = 0, windowH = 0, drawW = 0, drawH = 0;
    // Both sizes are read anew every frame, since on a high-density display the drawable has more
    // pixels than the window has units, and input has to be mapped from one to the other.
    SDL_GetWindowSize(sdl.window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(sdl.window, &drawW, &drawH);
    // The overlay's band is reserved only while the overlay is on, so toggling it changes the
    // viewport from the next frame.
    const Viewport viewport = Viewport::fit(drawW, drawH, choices.overlay() ? overlay::bandHeight(kOverlayLines, drawW) : 0);
    input.setWindow(viewport, windowW, windowH, drawW, drawH);

    input.beginFrame(engine);
    bool quit = false;
    for (SDL_Event event; SDL_PollEvent(&event);) {
      if (event.type == SDL_QUIT) quit = true;
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Held input is let go before the game hears that it lost the focus.
        input.releaseAll(engine, pointer);
        engine.application().SetFocus(false);
      }
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        engine.application().SetFocus(true);
      if (event.type == SDL_WINDOWEVENT &&
          (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
           event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        exposed = true;
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        choices.resized(event.window.data1, event.window.data2);
      // Key repeats are ignored here, else holding F3 or F11 would toggle again and again. These
      // two keys work during an advert as well, as the advert checks come later.
      if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        if (event.key.keysym.sym == SDLK_F3) choices.toggleOverlay();
        if (event.key.keysym.sym == SDLK_F11) choices.toggleFullscreen();
      }
      // A full-screen advert takes the keys too; its panel already takes the pointer.
      const bool key = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
      // The advert is offered the key first. A key it declines is still kept from the game by the
      // next check while the advert fills the screen.
      if (key && !event.key.repeat && adTakesKey(adScreen(engine), event.key.keysym.sym, event.type == SDL_KEYDOWN)) continue;
      if (key && adOnScreen(engine)) continue;
      input.handle(event, engine, pointer);
    }
    // Leaves after the event queue is drained but before the engine steps, so closing the window
    // costs no further game step.
    if (quit) break;
    input.endFrame(engine, pointer, step);

    engine.Step(step);
    audio.sync(engine);
    if (engine.application().quitRequested()) break;

    std::vector<std::string> lines;
    // Window and quality choices are applied before the picture is prepared, so that it is built
    // with them.
    choices.follow(sdl.window);
    renderer.setQuality(choices.quality());
    if (choices.overlay()) {
      static_assert(kOverlayLines == 2);
      lines.push_back(stats.line());
      lines.push_back("objects " + std::to_string(engine.objectCount()) + ", shapes " +
                      std::to_string(renderer.counts().shapes) + " in " + std::to_string(renderer.counts().sceneDrawCalls) +
                      " draws, UI " + std::to_string(renderer.counts().uiElements));
    }
    // Drawn only when something on screen changed; the window keeps the last picture.
    const bool changed = renderer.prepare(engine, drawW, drawH, &pointer, lines);
    // The pointer gets the UI graph just prepared, whether or not the frame is drawn.
    pointer.useGraph(&renderer.ui());
    if (changed || exposed) {
      renderer.drawPrepared();
      exposed = false;
      // Without vertical sync the frame is finished first and shown on its tick, so the gaps
      // between shown frames stay even however long each frame's work took.
      // Only frames that drew the town judge how large it can be drawn.
      const bool judged = renderer.counts().shapes > 0, paced = vsync.pace();
      if (paced) {
        // Waits for the graphics work to end, so the time measured next includes it. The
        // measurement is taken before the pacer's wait, which would otherwise count as work.
        glFinish();
        if (judged) sceneScale.add(seconds(Clock::now() - frameStart));
        pacer.wait();
      }
      const auto beforeSwap = Clock::now();
      SDL_GL_SwapWindow(sdl.window);
      vsync.add(seconds(Clock::now() - beforeSwap));
      // When the display sets the pace, the measured time includes the swap and its wait.
      if (!paced && judged) sceneScale.add(seconds(Clock::now() - frameStart));
      renderer.setSceneScale(sceneScale.scale());
      if (options.onDrawn) options.onDrawn(frame);
    } else {
      // With no swap to wait for, this sleep is what keeps the loop from spinning, with vertical
      // sync or without.
      pacer.sleep();
    }
    if (options.onPresented) options.onPresented(frame);

    // Measured from the end of one pass to the end of the next, so waits and sleeps are included
    // and game time follows real time up to the cap.
    const auto now = Clock::now();
    const double length = seconds(now - last);
    last = now;
    stats.add(seconds(now - start), length);
    step = std::min(static_cast<float>(length), kLongestStep);
  }
  return 0;
}

// The log is routed before anything is reported, and the last crash is announced before the
// handler for this run is installed. The session must start before the window options are filled,
// as they come from its saved settings.
int playDesktop(const cli::Options& options) {
  const auto state = defaultStateFolder();
  routeWindowLog(options.logFile, state);
  crash::announceLastCrash(state);
  crash::install(state, versionLine());
  auto engine = cli::startSession(options);
  DesktopOptions window;
  WindowChoices::startWith(engine->settings(), window);
  return runDesktop(*engine, window);
}

}  // namespace ct::desktop
