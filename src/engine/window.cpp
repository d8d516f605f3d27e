// The window back end: an SDL window and renderer, real time driving the
// fixed logic rate, the mouse as the finger and Escape as the Back key.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "backend.h"
#include "render.h"
#include "runtime.h"

namespace eng {

namespace {

// Real time owed to the logic clock never exceeds this many frames.
constexpr double kMaxBacklogFrames = 5.0;

struct MouseState {
  bool down = false;
  bool pendingMove = false;
  double moveX = 0, moveY = 0;
};

void windowToStage(SDL_Window* w, int px, int py, double& sx, double& sy) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(w, &ww, &wh);
  sx = px * kStageWidth / std::max(ww, 1);
  sy = py * kStageHeight / std::max(wh, 1);
}

// The window's X11 class (WM_CLASS) and Wayland app id, which the desktop
// matches with the menu entry's name (and its StartupWMClass) to show the
// window as the game's own launcher. SDL 2 reads the two hints for them from
// the environment when it makes a window, and newer SDL also the app id
// hint; a value the user set in the environment wins.
void nameTheWindow(const std::string& appId) {
  if (appId.empty()) return;
  setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
  SDL_SetHint("SDL_APP_ID", appId.c_str());
}

void setWindowIcon(SDL_Window* win, const std::string& file) {
  if (file.empty()) return;
  SDL_Surface* icon = IMG_Load(file.c_str());
  if (!icon) {
    logLine("window: cannot read the icon " + file + ": " + IMG_GetError());
    return;
  }
  SDL_SetWindowIcon(win, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

bool openVideo(const AppOptions& opt, std::string& why) {
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  nameTheWindow(opt.appId);  // before the video starts: X11 reads the class then
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    why = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen && *chosen) return true;  // the user's choice is obeyed, whatever it is
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string current = driver ? driver : "";
  if (current != "offscreen" && current != "dummy" && current != "evdev") return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  // SDL tried each display in turn before it fell back: ask it again for the
  // one each variable names, to tell its reason.
  std::string tried;
  for (auto [variable, name] : {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
    const char* display = std::getenv(variable);
    if (!display || !*display) continue;
    SDL_ClearError();
    std::string reason = SDL_VideoInit(name) == 0 ? "it opened when asked again" : SDL_GetError();
    SDL_VideoQuit();
    tried += std::string(tried.empty() ? "" : " nor ") + display + " (SDL: " + reason + ")";
  }
  why = "cannot open the display " + tried + ", so no window can open (SDL fell back to its " + current +
        " driver, which shows nothing).\n"
        "Check that the display is running and that you may use it, or play headless instead:\n"
        "--headless --script FILE (see --help for the script commands).";
  return false;
}

int runWindow(const AppOptions& opt) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    std::string why;
    if (!openVideo(opt, why)) {
      logLine("tarvello: " + why);
      return 1;
    }
  }
  int scale = std::clamp(opt.windowScale, 1, 8);
  SDL_Window* win = SDL_CreateWindow("Tarvello", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     static_cast<int>(kStageWidth) * scale,
                                     static_cast<int>(kStageHeight) * scale,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!win) {
    logLine(std::string("tarvello: cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 1;
  }
  setWindowIcon(win, opt.iconFile);
  SDL_Renderer* ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  if (!ren) {
    logLine(std::string("tarvello: cannot draw in the window (no renderer): ") + SDL_GetError());
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(ren, &info);
  bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

  {
    StageRenderer drawer(ren);
    MouseState mouse;
    bool suspended = false;
    bool closing = false;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double owedMs = 0;

    auto suspend = [&] {
      if (suspended) return;
      suspended = true;
      if (mouse.down) {  // the finger is gone with the focus
        injectTouch(Phase::Cancelled, mouse.moveX, mouse.moveY);
        mouse = MouseState{};
      }
      injectSystemEvent(SystemEventType::Suspend);
    };
    auto resume = [&] {
      if (!suspended) return;
      suspended = false;
      injectSystemEvent(SystemEventType::Resume);
    };

    while (!exitRequested() && !closing) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        switch (e.type) {
          case SDL_QUIT: closing = true; break;
          case SDL_WINDOWEVENT:
            switch (e.window.event) {
              case SDL_WINDOWEVENT_CLOSE: closing = true; break;
              case SDL_WINDOWEVENT_MINIMIZED:
              case SDL_WINDOWEVENT_FOCUS_LOST: suspend(); break;
              case SDL_WINDOWEVENT_RESTORED:
              case SDL_WINDOWEVENT_FOCUS_GAINED: resume(); break;
              default: break;
            }
            break;
          case SDL_KEYDOWN:
          case SDL_KEYUP:
            if (e.key.repeat == 0 &&
                (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
              injectKey("back", e.type == SDL_KEYDOWN ? Phase::Began : Phase::Ended);
            break;
          case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !mouse.down) {
              double sx, sy;
              windowToStage(win, e.button.x, e.button.y, sx, sy);
              mouse = MouseState{};
              mouse.down = true;
              mouse.moveX = sx;
              mouse.moveY = sy;
              injectTouch(Phase::Began, sx, sy);
            }
            break;
          case SDL_MOUSEMOTION:
            if (mouse.down) {
              double sx, sy;
              windowToStage(win, e.motion.x, e.motion.y, sx, sy);
              mouse.pendingMove = true;  // one move a loop: the latest position
              mouse.moveX = sx;
              mouse.moveY = sy;
            }
            break;
          case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouse.down) {
              double sx, sy;
              windowToStage(win, e.button.x, e.button.y, sx, sy);
              if (mouse.pendingMove) injectTouch(Phase::Moved, mouse.moveX, mouse.moveY);
              // The run time makes a release near the press a tap as well.
              injectTouch(Phase::Ended, sx, sy);
              mouse = MouseState{};
            }
            break;
          default: break;
        }
      }
      if (mouse.pendingMove) {
        injectTouch(Phase::Moved, mouse.moveX, mouse.moveY);
        mouse.pendingMove = false;
      }
      if (closing) break;

      Uint64 now = SDL_GetPerformanceCounter();
      owedMs += (now - last) * 1000.0 / freq;
      last = now;
      owedMs = std::min(owedMs, kMaxBacklogFrames * kFrameMs);
      while (owedMs >= kFrameMs && !exitRequested()) {
        stepFrame();
        owedMs -= kFrameMs;
      }
      if (exitRequested()) break;

      // A minimised or hidden window draws nothing: a present that waits for
      // the screen may not wait for a window that is not on it.
      bool shown = (SDL_GetWindowFlags(win) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
      if (shown) {
        drawer.drawFrame();
        SDL_RenderPresent(ren);
      }
      if (!vsync || !shown) {
        double waitMs = kFrameMs - owedMs;
        if (waitMs > 1.5) SDL_Delay(static_cast<Uint32>(waitMs - 0.5));
      }
    }
    if (closing && !exitRequested()) {
      // The window was closed: the game hears the exit event before the end.
      injectSystemEvent(SystemEventType::Exit);
      stepFrame();
    }
  }
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return 0;
}

}  // namespace eng
