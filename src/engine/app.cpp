// Command-line options and the application runner for both back ends.
#include "app.h"
#include "internal.h"

#include <SDL_hints.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "backend.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

bool parseU64(const std::string& s, std::uint64_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool parseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// The folder of the running executable (empty when it cannot be told).
fs::path executableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

// The home folder of the user running the game, as the user database
// (passwd, LDAP, ...) has it; empty when it has none.
std::string homeFromUserDatabase() {
  long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  int rc;
  while ((rc = getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found)) == ERANGE && buf.size() < (1u << 20))
    buf.resize(buf.size() * 2);
  if (rc != 0 || !found || !found->pw_dir || found->pw_dir[0] != '/') return "";
  return found->pw_dir;
}

// The whole of a file (a pipe too: a script may come from one), or nothing
// with the system's reason in `why`.
std::optional<std::string> readAll(const std::string& file, std::string& why) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  const int failed = detail::readToEnd(fd, text);
  close(fd);
  if (failed != 0) {
    why = std::strerror(failed);
    return std::nullopt;
  }
  return text;
}

}  // namespace

std::string assetDirProblem(const std::string& dir) {
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  // The settings are the first thing the game reads from it. Non-blocking:
  // a pipe in its place is refused, not waited on.
  int fd = open((fs::path(dir) / "settings.json").c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return errno == ENOENT ? "it holds none of the game's files (no settings.json)" : std::strerror(errno);
  bool file = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return file ? "" : "its settings.json is not a file";
}

std::string dataDirProblem(const std::string& dir) {
  // A folder that is not there yet is made; one that cannot be written is
  // played from as it is (said once the game starts).
  struct stat st {};
  bool there = stat(dir.c_str(), &st) == 0;
  if ((there && !S_ISDIR(st.st_mode)) || (!there && errno == ENOTDIR)) return std::strerror(ENOTDIR);
  return "";
}

namespace {

// A build folder (CMake's, with its cache beside the executable) runs the
// game from the source tree; an installed game never has one beside it.
bool inBuildFolder(const fs::path& exeDir) {
  std::error_code ec;
  return !exeDir.empty() && fs::is_regular_file(exeDir / "CMakeCache.txt", ec);
}

}  // namespace

// An installed game reads its assets from its own prefix only
// (TARVELLO_INSTALLED_ASSETS, relative to the executable's folder), whether
// or not they are there. A build folder reads the source tree's: the one it
// was configured from, else the source tree above it (a tree that was moved).
std::string findAssetDir() {
  std::error_code ec;
  fs::path exeDir = executableDir();
  if (exeDir.empty()) return "";
  if (!inBuildFolder(exeDir)) return (exeDir / TARVELLO_INSTALLED_ASSETS).lexically_normal().string();
  if (fs::is_regular_file(fs::path(TARVELLO_SOURCE_ASSETS) / "settings.json", ec)) return TARVELLO_SOURCE_ASSETS;
  for (fs::path d = exeDir.parent_path(); !d.empty(); d = d.parent_path()) {
    if (fs::is_regular_file(d / "CMakeLists.txt", ec) && fs::is_regular_file(d / "assets" / "settings.json", ec))
      return (d / "assets").string();
    if (d == d.root_path()) break;
  }
  return TARVELLO_SOURCE_ASSETS;
}

// The same for the window's icon (empty when there is none).
std::string findWindowIcon() {
  std::error_code ec;
  fs::path exeDir = executableDir();
  if (exeDir.empty()) return "";
  fs::path icon = inBuildFolder(exeDir) ? fs::path(TARVELLO_SOURCE_ICON)
                                        : (exeDir / TARVELLO_INSTALLED_ICON).lexically_normal();
  return fs::is_regular_file(icon, ec) ? icon.string() : "";
}

// Never a shared fallback such as /tmp/<app>: another user of the machine
// could make that folder first and own the saves.
std::string defaultDataDir(const std::string& appName) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return (fs::path(xdg) / appName).string();
  const char* home = std::getenv("HOME");
  std::string dir = home && *home ? std::string(home) : homeFromUserDatabase();
  if (dir.empty()) return "";
  return (fs::path(dir) / ".local" / "share" / appName).string();
}

std::string noDataDirMessage() {
  return "no folder for the saved files: HOME is not set and the user database has no home folder for user id " +
         std::to_string(getuid()) + ".\nChoose one with --data-dir DIR (or set HOME or XDG_DATA_HOME).";
}

AppOptions parseOptions(int argc, char** argv, const std::string& appName,
                        const std::vector<std::string>& gameOptions) {
  AppOptions o;
  auto bad = [&o](const std::string& msg) {
    if (o.error.empty()) o.error = msg;
  };
  bool afterGameOption = false;  // plain arguments belong to the game option before them
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string value;
    bool hasInline = false;
    if (a.rfind("--", 0) == 0) {
      auto eq = a.find('=');
      if (eq != std::string::npos) {
        value = a.substr(eq + 1);
        a = a.substr(0, eq);
        hasInline = true;
      }
    }
    auto takeValue = [&](std::string& out) {
      if (hasInline) {
        out = value;
        return true;
      }
      if (i + 1 >= argc) {
        bad(a + " needs a value");
        return false;
      }
      out = argv[++i];
      return true;
    };
    const bool isOption = a.size() > 1 && a[0] == '-';
    if (isOption) afterGameOption = false;
    const bool isFlag = a == "--headless" || a == "--help" || a == "--version" || a == "--trace";
    if (isFlag && hasInline) {
      bad(a + " takes no value");
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--data-dir") {
      if (takeValue(o.dataDir) && o.dataDir.empty()) bad("--data-dir needs a folder");
    } else if (a == "--asset-dir") {
      if (takeValue(o.assetDir) && o.assetDir.empty()) bad("--asset-dir needs a folder");
    } else if (a == "--script") {
      if (takeValue(o.script) && o.script.empty()) bad("--script needs a file");
    } else if (a == "--seed") {
      std::string v;
      if (takeValue(v) && !parseU64(v, o.seed)) bad("--seed needs a whole number, not \"" + v + "\"");
    } else if (a == "--scale") {
      std::string v;
      if (takeValue(v) && (!parseInt(v, o.windowScale) || o.windowScale < 1 || o.windowScale > 8))
        bad("--scale needs a whole number from 1 to 8, not \"" + v + "\"");
    } else if (!isOption && afterGameOption) {
      o.extra.push_back(a);
    } else if (isOption && std::find(gameOptions.begin(), gameOptions.end(), a) != gameOptions.end()) {
      // The game's own options (with their arguments) are left to it.
      o.extra.push_back(hasInline ? a + "=" + value : a);
      afterGameOption = !hasInline;
    } else if (isOption) {
      bad("unknown option '" + std::string(argv[i]) + "' (see --help)");
    } else {
      bad("unexpected argument '" + a + "' (see --help)");
    }
  }
  // The window is played with the mouse; a script drives only the headless run.
  if (!o.script.empty() && !o.headless)
    bad("--script drives only a headless run: add --headless (the window is played with the mouse)");
  if (!o.assetDir.empty()) {
    std::string why = assetDirProblem(o.assetDir);
    if (!why.empty()) bad("cannot use the asset folder " + o.assetDir + ": " + why);
  }
  o.dataDirChosen = !o.dataDir.empty();
  if (o.dataDirChosen) {
    std::string why = dataDirProblem(o.dataDir);
    if (!why.empty()) bad("cannot use the data folder " + o.dataDir + ": " + why);
  }
  if (o.dataDir.empty()) o.dataDir = defaultDataDir(appName);
  o.iconFile = findWindowIcon();
  return o;
}

bool displayFound(std::string& why) {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  // A video driver the user chose is obeyed, whatever it is.
  if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
  why = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can open.\n"
        "Play headless instead: --headless --script FILE (see --help for the script commands),\n"
        "or set SDL_VIDEODRIVER to choose a video driver yourself.";
  return false;
}

std::string optionsHelp(const std::string& appName) {
  std::string dataDefault = defaultDataDir(appName);
  if (dataDefault.empty()) dataDefault = "none: no home folder";
  std::ostringstream s;
  s << "Usage: " << appName << " [options]\n"
    << "\n"
    << "Options:\n"
    << "  --headless        run without a window or sound device (virtual clock)\n"
    << "  --data-dir DIR    folder for the saved files (default: " << dataDefault << ")\n"
    << "  --script FILE     with --headless only: run the commands in FILE (without\n"
    << "                    --headless it is refused: the window is played by hand)\n"
    << "  --trace           print one line per event on standard output\n"
    << "  --seed N          seed for the random numbers (default 1)\n"
    << "  --scale N         window size as a multiple of 480 x 320 (default 2)\n"
    << "  --asset-dir DIR   folder with the images and sounds (default: " << findAssetDir() << ")\n"
    << "  --help            show this text\n"
    << "  --version         show the version\n"
    << "\n"
    << "Script commands (one a line, # starts a comment):\n"
    << "  wait MS | tap X Y | down X Y | move X Y | up X Y | back | suspend | resume\n"
    << "  answer N | shot FILE [W H] | tree FILE | quit\n";
  return s.str();
}

int runApp(const AppOptions& opt, const std::function<void()>& start) {
  if (opt.help) {
    std::fputs(optionsHelp("tarvello").c_str(), stdout);
    return 0;
  }
  if (opt.version) {
    std::printf("tarvello %s\n", TARVELLO_VERSION);
    return 0;
  }
  if (!opt.error.empty()) {
    std::fprintf(stderr, "tarvello: %s\n", opt.error.c_str());
    return 2;
  }
  // Without a display SDL would open an invisible window that nobody sees.
  std::string noDisplay;
  if (!opt.headless && !displayFound(noDisplay)) {
    std::fprintf(stderr, "tarvello: %s\n", noDisplay.c_str());
    return 1;
  }
  std::string scriptText;
  if (opt.headless && !opt.script.empty()) {
    std::string why;
    auto text = readAll(opt.script, why);
    if (!text) {
      std::fprintf(stderr, "tarvello: cannot read the script %s: %s\n", opt.script.c_str(), why.c_str());
      return 2;
    }
    scriptText = std::move(*text);
  }
  // SDL's own handlers would turn the signals into events that a headless
  // run never polls; ours reach both back ends through the frame loop.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  installStopSignals();
  EngineConfig cfg;
  cfg.headless = opt.headless;
  cfg.dataDir = opt.dataDir.empty() ? defaultDataDir("tarvello") : opt.dataDir;
  if (cfg.dataDir.empty()) {
    std::fprintf(stderr, "tarvello: %s\n", noDataDirMessage().c_str());
    return 1;
  }
  cfg.assetDir = opt.assetDir;
  if (cfg.assetDir.empty()) {
    cfg.assetDir = findAssetDir();
    if (cfg.assetDir.empty()) {
      std::fprintf(stderr, "tarvello: cannot tell where the game is (/proc/self/exe cannot be read), so not where "
                   "its assets are: choose their folder with --asset-dir DIR\n");
      return 1;
    }
    std::string why = assetDirProblem(cfg.assetDir);
    if (!why.empty()) {
      std::fprintf(stderr, "tarvello: cannot use the asset folder %s: %s (install the game again, or choose one "
                   "with --asset-dir DIR)\n", cfg.assetDir.c_str(), why.c_str());
      return 1;
    }
  }
  // The window's display is opened before the game starts, so that a display
  // that cannot serve leaves the saved files as they were.
  std::string noVideo;
  if (!opt.headless && !openVideo(opt, noVideo)) {
    std::fprintf(stderr, "tarvello: %s\n", noVideo.c_str());
    return 1;
  }
  // A data folder named on the command line that cannot be made would be a
  // run that saves nothing: a mistake of the command line as the others are.
  // (The default folder is made by the engine, which says when it cannot.)
  if (opt.dataDirChosen) {
    std::error_code ec;
    fs::create_directories(cfg.dataDir, ec);
    if (ec) {
      std::fprintf(stderr, "tarvello: cannot use the data folder %s: %s\n", cfg.dataDir.c_str(), ec.message().c_str());
      return 2;
    }
  }
  cfg.seed = opt.seed;
  cfg.trace = opt.trace;
  if (!opt.headless) cfg.startEpoch = static_cast<std::int64_t>(std::time(nullptr));
  initEngine(cfg);
  if (start) start();
  int rc = 0;
  if (!opt.headless) {
    rc = runWindow(opt);
  } else if (!opt.script.empty()) {
    rc = runScript(scriptText);
  } else {
    // No script: run until the game leaves by itself (with a generous cap).
    constexpr double kMaxMs = 10.0 * 60 * 1000;
    runFor(kMaxMs);
    if (!exitRequested()) {
      injectSystemEvent(SystemEventType::Exit);
      stepFrame();
    }
  }
  // Take the display list down properly: removal ends every listener.
  shutdownEngine();
  if (int sig = stopSignal()) {
    const char* name = sig == SIGINT ? "SIGINT" : sig == SIGHUP ? "SIGHUP" : "SIGTERM";
    logLine(std::string(name) + ": the game was ended as a closed window is");
    if (rc == 0) rc = 128 + sig;
  }
  return rc;
}

}  // namespace eng
