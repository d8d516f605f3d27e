// Running the application: command-line options, the two back ends (window
// and headless), the headless script driver, screenshots and the display
// tree dump.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime.h"

namespace eng {

struct AppOptions {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::string dataDir;     // empty: defaultDataDir()
  bool dataDirChosen = false;  // named by --data-dir (not the default)
  std::string assetDir;    // empty: findAssetDir()
  std::string script;      // headless script file
  bool trace = false;
  std::uint64_t seed = 1;
  int windowScale = 2;
  // What the desktop knows the window by: its class on X11 and app id on
  // Wayland (the menu entry's name), and the picture beside it in docks and
  // task switchers (empty: none).
  std::string appId = TARVELLO_APP_ID;
  std::string iconFile;    // parseOptions: findWindowIcon()
  // The game's own options (gameOptions of parseOptions), each with the
  // plain arguments that follow it, as they were given.
  std::vector<std::string> extra;
  std::string error;               // set when the options were bad
};

// Reads the command line. An option that is neither the engine's nor one of
// `gameOptions`, or a plain argument that follows no game option, is an error.
AppOptions parseOptions(int argc, char** argv, const std::string& appName,
                        const std::vector<std::string>& gameOptions = {});
std::string optionsHelp(const std::string& appName);
// Whether a window can be shown: a display (X11 or Wayland) or a video driver
// chosen through SDL_VIDEODRIVER; otherwise why not and how to play instead.
bool displayFound(std::string& why);
// The default documents folder for the app under XDG: $XDG_DATA_HOME/<app>,
// else <home>/.local/share/<app> with the home folder from HOME or, without
// it, from the user database. Empty when there is no home folder at all.
std::string defaultDataDir(const std::string& appName);
// Why defaultDataDir() found no folder, and what to do instead.
std::string noDataDirMessage();
// Why a folder cannot serve as the asset folder (not there, not a folder,
// not readable, or without the game's files), or empty when it can.
std::string assetDirProblem(const std::string& dir);
// Why a folder cannot serve for the saved files (it, or a folder on its
// path, is not a folder), or empty when it can.
std::string dataDirProblem(const std::string& dir);
// The default asset folder: an installed game's own (beside its executable,
// in its prefix), a build folder's the source tree's. Empty when the game
// cannot tell where its executable is.
std::string findAssetDir();
// The window's icon, found the same way (empty when it is not there).
std::string findWindowIcon();

// Starts the engine with the options, calls start() (the game's start-up),
// then runs the window loop or the headless script. Returns the exit status:
// 0 normal end, 2 a bad script line.
int runApp(const AppOptions& opt, const std::function<void()>& start);

// Headless script driver; also used by tests directly.
// Returns 0, or 2 on a bad line (message printed with its line number).
int runScript(const std::string& scriptText);
int runScriptLine(const std::string& line, int lineNo);

// Renders the stage (and any alert) to a 480 x 320 PNG in software.
bool screenshot(const std::string& pngFile, int width = 480, int height = 320);
// The display tree as JSON text: {"stage": NODE, "overlay": NODE} (the
// overlay holds alert boxes and the scene fade). NODE: "kind" (group, image,
// rect, circle, line, text, sprite), "name" when set, "file" (image, sprite's
// current picture), "text", "buttonId" when set, "bounds" [xMin, yMin, xMax,
// yMax] on the stage, "visible" (its own flag), "alpha", "children" (groups).
std::string displayTreeJson();

}  // namespace eng
