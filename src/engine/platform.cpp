// Documents folder with atomic writes, asset lookup, settings, and the desktop
// stand-ins for the ad network, the rating popup and opening an address.
#include "platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <mutex>
#include <set>
#include <sstream>

#include "internal.h"
#include "runtime.h"
#include "saves.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

struct PlatformState {
  std::set<std::string> missingReported;
  bool settingsLoaded = false;
  nlohmann::json settings = nlohmann::json::object();
  bool testLoaded = false;
  bool bannerShown = false;
  std::string provider, unit;
  std::function<void(const std::string&)> listener;
};

PlatformState& P() {
  static PlatformState p;
  return p;
}

// The whole file, or nothing when it is missing, not a plain file (a folder
// of that name) or cannot be read. With followLinks false a symbolic link is
// never opened: it reads as nothing.
std::optional<std::string> readWhole(const std::string& path, bool followLinks = true) {
  // Non-blocking, so that a pipe or a device in the file's place is refused
  // below rather than waited on.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  std::string out;
  const int failed = detail::readToEnd(fd, out);
  close(fd);
  if (failed != 0) return std::nullopt;
  return out;
}

constexpr int kMaxSettingsDepth = 32;

// Reads a settings file into the flat key table; nested objects become
// dotted keys ("ads": {"bannerUnit": ...} -> "ads.bannerUnit").
void mergeSettings(nlohmann::json& into, const nlohmann::json& from, const std::string& prefix) {
  for (auto it = from.begin(); it != from.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (it->is_object()) {
      mergeSettings(into, *it, key);
    } else if (it->is_string()) {
      into[key] = it->get<std::string>();
    } else {
      into[key] = it->dump();
    }
  }
}

void loadSettingsFile(const std::string& path, bool quietIfMissing) {
  auto text = readWhole(path);
  if (!text) {
    if (!quietIfMissing) logLine("settings: " + path + " not found, using built-in values");
    return;
  }
  // Settings nest two levels; a file that nests deeper than any settings
  // file needs is refused whole (the merge below recurses once a level).
  bool tooDeep = false;
  auto depthCheck = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxSettingsDepth) tooDeep = true;
    return !tooDeep;
  };
  auto j = nlohmann::json::parse(*text, depthCheck, false);
  if (tooDeep) {
    logLine("settings: " + path + " nests deeper than " + std::to_string(kMaxSettingsDepth) + " levels, ignored");
    return;
  }
  if (j.is_discarded() || !j.is_object()) {
    logLine("settings: " + path + " is not a JSON object, ignored");
    return;
  }
  mergeSettings(P().settings, j, "");
}

void loadSettings() {
  auto& p = P();
  if (p.settingsLoaded) return;
  p.settingsLoaded = true;
  p.settings = nlohmann::json::object();
  loadSettingsFile(assetPath("settings.json"), false);
  if (!config().dataDir.empty()) loadSettingsFile(documentsPath("settings.json"), true);
}

// Starts a program with its arguments as separate argv elements; no shell.
bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  std::error_code ec;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::filesystem::path dir = end > start ? std::filesystem::path(dirs.substr(start, end - start))
                                            : std::filesystem::current_path(ec);
    if (access((dir / program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

void launchDetached(const std::vector<std::string>& argv) {
  if (!onPath(argv[0])) {
    logLine("cannot open " + (argv.size() > 1 ? argv[1] : std::string("it")) + ": " + argv[0] +
            " is not installed");
    return;
  }
  // Everything the child needs is prepared before fork: no allocation after it.
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    logLine(std::string("cannot start ") + argv[0] + ": " + std::strerror(errno));
    return;
  }
  if (pid == 0) {
    // Grandchild does the work so the game never leaves a zombie behind.
    pid_t inner = fork();
    if (inner != 0) _exit(0);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
}

// A file whose saves keep failing (a folder that cannot be written, a full
// disk) is reported at its first failure only, until a save of it succeeds.
bool firstFailure(const std::string& path, bool failed) {
  static std::mutex m;
  static std::set<std::string> failing;
  std::lock_guard lock(m);
  if (!failed) {
    failing.erase(path);
    return false;
  }
  return failing.insert(path).second;
}

void notify(const std::string& event) {
  auto l = P().listener;
  if (l) l(event);
}

}  // namespace

namespace detail {
int readToEnd(int fd, std::string& out) {
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    out.append(buf, static_cast<size_t>(n));
  }
}

void resetPlatform() {
  auto& p = P();
  p.missingReported.clear();
  p.settingsLoaded = false;
  p.settings = nlohmann::json::object();
  p.testLoaded = false;
  p.bannerShown = false;
  p.provider.clear();
  p.unit.clear();
  p.listener = nullptr;
}
}  // namespace detail

// ---- documents folder ------------------------------------------------------------------

std::string documentsDir() { return config().dataDir; }

std::string documentsPath(const std::string& name) {
  const std::string& d = config().dataDir;
  if (d.empty()) return name;
  // As fs::path's operator/ joins them, without taking both apart.
  if (!name.empty() && name.front() == '/') return name;
  return d.back() == '/' ? d + name : d + '/' + name;
}

std::optional<std::string> readDocument(const std::string& name) {
  return readWhole(documentsPath(name), false);
}

bool documentExists(const std::string& name) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(documentsPath(name), ec));
}

bool writeDocument(const std::string& name, const std::string& content) {
  return writeFileAtomic(documentsPath(name), content);
}

bool writeFileAtomic(const std::string& path, const std::string& content, std::string* why) {
  fs::path target(path);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::string tmpl = (dir / ("." + target.filename().string() + ".tmpXXXXXX")).string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  detail::saveStep("write", path);
  int fd = mkstemp(buf.data());
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    else if (firstFailure(path, true))
      logLine("cannot write " + path + ": " + std::strerror(errno) + " (the old file is kept)");
    return false;
  }
  std::string tmp(buf.data());
  auto fail = [&](const char* what) {
    int err = errno;
    if (why) *why = std::string(what) + ": " + std::strerror(err);
    else if (firstFailure(path, true))
      logLine("cannot write " + path + ": " + what + ": " + std::strerror(err) + " (the old file is kept)");
    if (fd >= 0) close(fd);
    unlink(tmp.c_str());
    return false;
  };
  fchmod(fd, 0644);
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write failed");
    }
    done += static_cast<size_t>(n);
  }
  detail::saveStep("sync", path);
  if (fsync(fd) != 0) return fail("flush failed");
  if (close(fd) != 0) {
    fd = -1;
    return fail("close failed");
  }
  fd = -1;
  detail::saveStep("rename", path);
  if (rename(tmp.c_str(), path.c_str()) != 0) return fail("rename failed");
  firstFailure(path, false);
  detail::saveStep("folder sync", path);
  // Make the rename itself durable.
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

// ---- assets ---------------------------------------------------------------------------------

std::string assetPath(const std::string& file) {
  std::string d = config().assetDir;
  if (d.empty()) d = TARVELLO_SOURCE_ASSETS;
  return (fs::path(d) / file).string();
}

bool assetExists(const std::string& file) {
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(assetPath(file), ec);
}

void reportMissingAsset(const std::string& file) {
  if (P().missingReported.insert(file).second) logLine("missing asset: " + file + " (drawn as a placeholder)");
}

// ---- settings --------------------------------------------------------------------------------

std::string setting(const std::string& key, const std::string& fallback) {
  loadSettings();
  auto& s = P().settings;
  auto it = s.find(key);
  if (it == s.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

// ---- ads ----------------------------------------------------------------------------------------

namespace ads {

void init(const std::string& provider, const std::string& unitId,
          std::function<void(const std::string&)> listener) {
  auto& p = P();
  p.provider = provider;
  p.unit = unitId;
  p.listener = std::move(listener);
  logLine("ads: init " + provider + " " + unitId + " (no ad network on the desktop)");
  trace("ad init " + provider + " " + unitId);
}

void load(const std::string& kind, bool testMode) {
  logLine("ads: load " + kind + (testMode ? " (test mode)" : ""));
  trace("ad load " + kind);
}

bool isLoaded(const std::string& kind) {
  (void)kind;
  return P().testLoaded;
}

void show(const std::string& kind, double x, double y, bool testMode, const std::string& unitId,
          bool childDirected) {
  (void)childDirected;
  std::string line = "ad show " + kind;
  if (kind == "banner") {
    auto num = [](double v) {
      char b[32];
      std::snprintf(b, sizeof b, "%g", v);
      return std::string(b);
    };
    line += " x=" + num(x) + " y=" + num(y);
    P().bannerShown = true;
  }
  logLine("ads: show " + kind + (unitId.empty() ? "" : " " + unitId) + (testMode ? " (test mode)" : ""));
  trace(line);
  if (kind == "interstitial" && P().testLoaded) notify("shown");
}

void hide() {
  P().bannerShown = false;
  logLine("ads: hide");
  trace("ad hide");
}

void setTestLoaded(bool loaded) { P().testLoaded = loaded; }

bool bannerShown() { return P().bannerShown; }

}  // namespace ads

// ---- store and web --------------------------------------------------------------------------------

void openUrl(const std::string& url) {
  trace("url " + url);
  logLine("open " + url);
  if (config().headless) return;
  if (url.empty() || url[0] == '-') return;  // never an option to xdg-open
  launchDetached({"xdg-open", url});
}

void showRatePopup(const std::string& packageId, const std::string& store) {
  trace("rate " + packageId + " " + store);
  logLine("rate " + packageId + " on " + store);
  if (config().headless) return;
  std::string url = setting("store.ratePage", "");
  if (url.empty()) url = setting("store.gameLink", "");
  if (url.empty() || url[0] == '-') return;
  launchDetached({"xdg-open", url});
}

}  // namespace eng
