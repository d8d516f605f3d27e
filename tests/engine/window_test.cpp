// The window back end under a real (or virtual) display: mouse, keys and
// window events arrive as the engine's touches, taps, Back key and
// application events, and the loop ends on close. Skipped without a display;
// CI runs it under xvfb-run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/runtime.h"

namespace fs = std::filesystem;

namespace {

void push(const SDL_Event& e) {
  // SDL_PushEvent takes a non-const pointer and copies the event into its queue, so a local copy
  // is enough and may die on return.
  SDL_Event copy = e;
  SDL_PushEvent(&copy);
}
void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  push(e);
}
void pushMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  // The held-button mask makes this motion a drag with the left button down, as SDL reports it
  // between a press and a release.
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = x;
  e.motion.y = y;
  push(e);
}
void pushKey(Uint32 type, SDL_Keycode k) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = k;
  push(e);
}
void pushWindow(Uint8 ev) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = ev;
  push(e);
}

TEST(WindowBackEnd, InputBecomesEngineEventsAndCloseEndsWithExit) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
  std::string templ = (fs::temp_directory_path() / "tarvello-window-XXXXXX").string();
  // mkdtemp replaces the X's inside templ itself, so the paths below must be built from templ only
  // after this call.
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  eng::EngineConfig cfg;
  cfg.headless = false;
  cfg.dataDir = templ + "/data";
  cfg.assetDir = templ;
  cfg.keepTrace = true;
  eng::initEngine(cfg);
  auto r = eng::newRect(&eng::stage(), 0, 0, 100, 100);  // something to draw
  r->fill = {255, 0, 0, 1};

  std::vector<std::string> got;
  // Rounds to whole points, so the log compares as exact text: 100.0 and 80.0 after "began" give
  // "began 100,80".
  auto fmt = [](const char* what, double x, double y) {
    return std::string(what) + " " + std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
  };
  eng::addScreenTouchListener([&](const eng::TouchEvent& e) {
    const char* p = e.phase == eng::Phase::Began ? "began" : e.phase == eng::Phase::Moved ? "moved"
                    : e.phase == eng::Phase::Ended ? "ended" : "cancelled";
    got.push_back(fmt(p, e.x, e.y));
    return true;
  });
  eng::addScreenTapListener([&](const eng::TapEvent& e) {
    got.push_back(fmt("tap", e.x, e.y));
    return true;
  });
  eng::addKeyListener([&](const eng::KeyEvent& e) {
    got.push_back(e.keyName + (e.phase == eng::Phase::Began ? " down" : " up"));
    return true;  // handled: Back must not end the run here
  });
  // Any type not named here is logged as "start", which the expected list lacks, so such an event
  // during the run fails the comparison.
  eng::addSystemListener([&](eng::SystemEventType t) {
    got.push_back(t == eng::SystemEventType::Suspend ? "suspend"
                  : t == eng::SystemEventType::Resume ? "resume"
                  : t == eng::SystemEventType::Exit   ? "exit" : "start");
  });

  // The window is 480 x 320 at scale 1, so window pixels are stage points.
  int frame = 0;
  // The count is raised before the switch, so frames 1 and 2 inject nothing. Sending at most one
  // event per frame keeps the order of the log fixed.
  eng::addFrameListener([&] {
    switch (++frame) {
      // Press and release one point apart must still count as a tap; the second press, dragged 190
      // points from 10 to 200, must give none.
      case 3: pushMouse(SDL_MOUSEBUTTONDOWN, 100, 80); break;
      case 4: pushMouse(SDL_MOUSEBUTTONUP, 101, 80); break;
      case 5: pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10); break;
      case 6: pushMotion(200, 10); break;
      case 7: pushMouse(SDL_MOUSEBUTTONUP, 200, 10); break;
      case 8: pushKey(SDL_KEYDOWN, SDLK_ESCAPE); break;
      case 9: pushKey(SDL_KEYUP, SDLK_ESCAPE); break;
      // Losing focus suspends, and minimizing after that must not log a second "suspend";
      // regaining focus then gives a single "resume".
      case 10: pushWindow(SDL_WINDOWEVENT_FOCUS_LOST); break;
      case 11: pushWindow(SDL_WINDOWEVENT_MINIMIZED); break;  // already suspended
      case 12: pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED); break;
      // The braces give q its own scope; without them the later labels would jump past its
      // initialization, which does not compile.
      case 13: {
        SDL_Event q{};
        q.type = SDL_QUIT;
        push(q);
        break;
      }
      case 600: eng::requestExit(); break;  // safety net
      default: break;
    }
  });

  eng::AppOptions opt;
  opt.windowScale = 1;
  int rc = eng::runWindow(opt);
  // A non-zero result before the first frame means the window never got going, so the test is
  // skipped; the same result after a frame is a failure.
  if (rc != 0 && frame == 0) GTEST_SKIP() << "no usable window system";
  EXPECT_EQ(rc, 0);
  // Reaching frame 600 means the safety net ended the loop, not the SDL_QUIT sent on frame 13.
  EXPECT_LT(frame, 600);
  std::vector<std::string> want{"began 100,80", "ended 101,80", "tap 101,80",
                                "began 10,10",  "moved 200,10", "ended 200,10",
                                "back down",    "back up",      "suspend",
                                "resume",       "exit"};
  EXPECT_EQ(got, want);
  eng::shutdownEngine();
  std::error_code ec;
  fs::remove_all(templ, ec);
}

}  // namespace
