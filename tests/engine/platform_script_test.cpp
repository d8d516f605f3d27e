// Documents folder, settings, the ads stand-in, options and the script driver.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>

#include "engine/app.h"
#include "engine/button.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine_fixture.h"

using namespace eng;
namespace fs = std::filesystem;

using PlatformTest = EngineTest;

namespace {
// Counts the direct entries of a folder, whatever their kind, without going into subfolders. The
// write test uses it to notice a temporary file left beside the document.
size_t filesIn(const fs::path& d) {
  size_t n = 0;
  for (auto& e : fs::directory_iterator(d)) {
    (void)e;
    ++n;
  }
  return n;
}
}  // namespace

TEST_F(PlatformTest, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
  ASSERT_TRUE(writeDocument("game-data.txt", "old contents"));
  ASSERT_TRUE(writeDocument("game-data.txt", "new contents"));
  EXPECT_EQ(readDocument("game-data.txt").value_or(""), "new contents");

  // A write that fails half-way (the file-size limit stands in for a full
  // disk, and holds for root too) leaves the old file and no temporary.
  struct rlimit old {};
  // Only the soft limit is lowered below; the hard limit stays, so an ordinary user may raise the
  // soft one again.
  getrlimit(RLIMIT_FSIZE, &old);
  // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write call fail with an error instead.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 8;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // 4096 bytes against a limit of 8. The result is kept and checked only after the limit is back,
  // because the limit covers every file the process writes, including a log that test output may
  // be redirected to.
  bool ok = writeDocument("game-data.txt", std::string(4096, 'x'));
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(readDocument("game-data.txt").value_or(""), "new contents");
  // Just game-data.txt; a leftover temporary would make it 2.
  EXPECT_EQ(filesIn(dir), 1u);

  // A folder that is not there.
  EXPECT_FALSE(writeFileAtomic((dir / "nope" / "level.txt").string(), "[]"));
  if (geteuid() != 0) {  // root writes into read-only folders anyway
    // Without write permission on the folder no file can be created or renamed in it, even though
    // the old document itself could be written.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    EXPECT_FALSE(writeDocument("game-data.txt", "newer"));
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(readDocument("game-data.txt").value_or(""), "new contents");
  }
  // A missing document is nullopt, not an empty string; the value_or("") used above would hide the
  // difference.
  EXPECT_FALSE(readDocument("missing.txt").has_value());
}

TEST_F(PlatformTest, SettingsFromAssetsAreOverriddenByTheDocumentsFolder) {
  EXPECT_EQ(setting("ads.provider"), "admob");
  EXPECT_FALSE(setting("ads.interstitialUnit").empty());
  EXPECT_EQ(setting("no.such.key", "dflt"), "dflt");
  // Both spellings are covered: a nested object and a key with the dot in its name are each looked
  // up by the dotted path. The stream is a temporary, so the file is flushed and closed before the
  // engine reads it.
  std::ofstream(dir / "settings.json") << R"({"ads": {"bannerUnit": "unit-x"}, "store.packageId": "p.q"})";
  EngineConfig cfg = config();
  initEngine(cfg);  // settings are read once per run
  EXPECT_EQ(setting("ads.bannerUnit"), "unit-x");
  EXPECT_EQ(setting("store.packageId"), "p.q");
  // The merge goes key by key: the file's "ads" object has no provider, and the shipped one still
  // shows through.
  EXPECT_EQ(setting("ads.provider"), "admob");
}

TEST_F(PlatformTest, SettingsFileThatCannotBeUsedLeavesTheShippedSettings) {
  // Taken before any settings file is written, so it is the shipped value.
  const std::string shippedBanner = setting("ads.bannerUnit");
  // Wraps the value 1 in n levels: "[", "]" and 2 give "deep": [[1]]. The text is well-formed
  // JSON, so depth is the only ground for refusing it, and the valid bannerUnit in front shows
  // whether part of a refused file gets used.
  auto nested = [](const std::string& open, const std::string& close, int n) {
    std::string s = R"({"ads": {"bannerUnit": "unit-x"}, "deep": )";
    for (int i = 0; i < n; ++i) s += open;
    s += "1";
    for (int i = 0; i < n; ++i) s += close;
    return s + "}";
  };
  struct Case {
    std::string text, console;
  };
  const Case cases[] = {
      {nested("{\"a\":", "}", 10000), "nests deeper than"},
      {nested("[", "]", 100000), "nests deeper than"},
      {nested("{\"a\":", "}", 1000000), "nests deeper than"},
      {R"({"ads": {"bannerUnit": "unit-x"})", "is not a JSON object"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / "settings.json", std::ios::trunc) << c.text;
    EngineConfig cfg = config();
    initEngine(cfg);
    ::testing::internal::CaptureStderr();
    // The first lookup after initEngine reads the file, so the complaint is printed here, inside
    // the capture.
    EXPECT_EQ(setting("ads.provider"), "admob");
    std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find(c.console), std::string::npos) << console;
    // A refused file counts for nothing, not even the keys that come before the trouble.
    EXPECT_EQ(setting("ads.bannerUnit"), shippedBanner);
    EXPECT_EQ(setting("deep"), "");
  }
}

TEST_F(PlatformTest, DocumentsAreNeverReadThroughALink) {
  // Placed beside the documents folder and named after it, so it lies outside the folder and has
  // to be removed by hand at the end.
  fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside.txt");
  std::ofstream(outside) << "secret";
  fs::create_symlink(outside, dir / "game-data.txt");
  // The target exists and is readable, so nullopt here comes from the link alone. The plain
  // level.txt below shows that ordinary files are still found.
  EXPECT_FALSE(readDocument("game-data.txt").has_value());
  EXPECT_FALSE(documentExists("game-data.txt"));
  std::ofstream(dir / "level.txt") << "[]";
  EXPECT_TRUE(documentExists("level.txt"));
  fs::remove(outside);
}

TEST_F(PlatformTest, AdsLayerLogsAndHasNothingLoadedUnlessTestSaysSo) {
  ads::init("admob", "unit-1");
  ads::load("interstitial");
  EXPECT_FALSE(ads::isLoaded("interstitial"));
  // The earlier load left nothing loaded; this switch alone changes the answer, with no second
  // load.
  ads::setTestLoaded(true);
  EXPECT_TRUE(ads::isLoaded("interstitial"));
  ads::show("banner", 0, 320);
  EXPECT_TRUE(ads::bannerShown());
  ads::hide();
  EXPECT_FALSE(ads::bannerShown());
  openUrl("https://example.com/a b");
  showRatePopup("com.example", "google");
  std::vector<std::string> want = {"0 ad init admob unit-1", "0 ad load interstitial", "0 ad show banner x=0 y=320",
                                   "0 ad hide", "0 url https://example.com/a b", "0 rate com.example google"};
  // The whole trace is compared, so the queries and setTestLoaded must not write lines of their
  // own.
  EXPECT_EQ(traceLines(), want);
}

TEST(Options, ParseKnownUnknownAndBad) {
  // The game's own options keep the plain arguments after them.
  const std::vector<std::string> game{"--probe", "--go-after"};
  std::vector<std::string> args = {"tarvello", "--headless", "--data-dir", "/tmp/d", "--seed", "42", "--trace",
                                   "--probe", "2", "100", "--script=s.txt", "--go-after=5"};
  // The pointers lead into the strings of args, as main's argv would, so args must stay unchanged
  // while they are in use.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  AppOptions o = parseOptions(static_cast<int>(argv.size()), argv.data(), "tarvello", game);
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.trace);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.script, "s.txt");
  // The game's options arrive in order and unsplit: "2" and "100" stay behind --probe, and
  // --go-after=5 keeps its equals sign.
  EXPECT_EQ(o.extra, (std::vector<std::string>{"--probe", "2", "100", "--go-after=5"}));
  EXPECT_TRUE(o.error.empty());

  // Unknown options, stray arguments (also after an option of the engine's,
  // or the game's options when the game has none) and values a flag does not take.
  for (auto bad : {std::vector<std::string>{"t", "--seed", "x"}, {"t", "--data-dir"}, {"t", "--scale", "0"},
                   {"t", "--script", "s.txt"}, {"t", "--bogus"}, {"t", "-v"}, {"t", "stray"},
                   {"t", "--probe", "2", "--trace", "7"}, {"t", "--trace=1"}}) {
    std::vector<char*> bv;
    for (auto& a : bad) bv.push_back(a.data());
    // Two cases fail through their surroundings: --script is refused without --headless, and in
    // "--probe 2 --trace 7" the engine's --trace ends the run of plain arguments belonging to
    // --probe, leaving 7 stray.
    EXPECT_FALSE(parseOptions(static_cast<int>(bv.size()), bv.data(), "tarvello", game).error.empty())
        << bad[1];
  }
  // args[7] is "--probe". With no list of game options passed, it is as unknown as any other.
  std::vector<char*> probeOnly{args[0].data(), args[7].data()};
  EXPECT_FALSE(parseOptions(2, probeOnly.data(), "tarvello").error.empty()) << "--probe without the game's options";
  EXPECT_NE(optionsHelp("tarvello").find("--data-dir"), std::string::npos);
  EXPECT_NE(optionsHelp("tarvello").find("with --headless only"), std::string::npos);
}

// A window needs a display; a video driver the user names is obeyed.
TEST(Options, DisplayFoundFromTheEnvironment) {
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  // Copies, since changing the environment can invalidate what getenv returned; nullopt records a
  // variable that was not set, as opposed to set but empty.
  std::vector<std::optional<std::string>> kept;
  for (auto* n : names) kept.push_back(getenv(n) ? std::optional<std::string>(getenv(n)) : std::nullopt);
  for (auto* n : names) unsetenv(n);
  std::string why;
  EXPECT_FALSE(displayFound(why));
  EXPECT_NE(why.find("no display found"), std::string::npos);
  EXPECT_NE(why.find("--headless"), std::string::npos);
  for (auto* n : names) {
    // The comparison goes through std::string to compare text, not pointers. One variable is set
    // at a time, so each has to be enough by itself.
    setenv(n, n == std::string("SDL_VIDEODRIVER") ? "offscreen" : ":9", 1);
    EXPECT_TRUE(displayFound(why)) << n;
    unsetenv(n);
  }
  setenv("DISPLAY", "", 1);  // set but empty is no display
  EXPECT_FALSE(displayFound(why));
  // The environment belongs to the whole process, so later tests would see whatever is left here.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i]) setenv(names[i], kept[i]->c_str(), 1);
    else unsetenv(names[i]);
  }
}

// XDG_DATA_HOME, else HOME, else the home folder in the user database; never
// a folder in /tmp that another user could have made first.
TEST(Options, DefaultDataDirFollowsXdgThenHomeThenTheUserDatabase) {
  std::optional<std::string> oldX, oldHome;
  if (const char* v = getenv("XDG_DATA_HOME")) oldX = v;
  if (const char* v = getenv("HOME")) oldHome = v;
  setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(defaultDataDir("tarvello"), "/x/data/tarvello");
  setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored, as XDG says
  setenv("HOME", "/h/player", 1);
  EXPECT_EQ(defaultDataDir("tarvello"), "/h/player/.local/share/tarvello");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultDataDir("tarvello"), "/h/player/.local/share/tarvello");

  const passwd* me = getpwuid(getuid());
  ASSERT_NE(me, nullptr) << "this user is not in the user database";
  // Copied at once, because getpwuid may return storage that a later call overwrites.
  std::string home = me->pw_dir;
  // XDG_DATA_HOME is still unset from above, so both forms of a missing HOME must fall through to
  // the user database.
  for (const char* unsetOrEmpty : {"unset", "empty"}) {
    if (std::string(unsetOrEmpty) == "unset") unsetenv("HOME");
    else setenv("HOME", "", 1);
    EXPECT_EQ(defaultDataDir("tarvello"), home + "/.local/share/tarvello") << "HOME " << unsetOrEmpty;
  }
  // No else is needed here, as the variable is already unset; HOME was left empty by the last pass
  // and does need one.
  if (oldX) setenv("XDG_DATA_HOME", oldX->c_str(), 1);
  if (oldHome) setenv("HOME", oldHome->c_str(), 1);
  else unsetenv("HOME");
}

using ScriptTest = EngineTest;

TEST_F(ScriptTest, BadLinesStopWithTheirLineNumberAndStatusTwo) {
  struct Case {
    std::string script;
    int line;
  };
  std::vector<Case> cases = {
      {"# comment\n\nwait 100\nfly 1 2\n", 4},
      {"tap 10\n", 1},
      {"wait -5\n", 1},
      {"wait 10\nanswer 1\n", 2},  // no alert open
      {"down 1 2 3\n", 1},
  };
  for (const auto& c : cases) {
    // Each script gets a freshly started engine, so nothing from the one before carries over.
    initEngine(config());
    testing::internal::CaptureStderr();
    int rc = runScript(c.script);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 2) << c.script;
    EXPECT_NE(err.find("line " + std::to_string(c.line) + ":"), std::string::npos) << err;
  }
}

TEST_F(ScriptTest, ScriptDrivesTouchesAlertsTreeAndEndsWithTheExitEvent) {
  std::vector<std::string> got;
  ButtonSpec spec;
  spec.id = "goBtn";
  spec.defaultSrc = "go.png";
  spec.defaultW = 60;
  spec.defaultH = 40;
  spec.onRelease = [&](const ButtonEvent&) {
    got.push_back("go");
    // The script's "answer 2" reaches the callback as 2, the second button, so the buttons count
    // from 1.
    showAlert("Note:", "Sure?", {"OK", "No"}, [&](int n) { got.push_back("answer " + std::to_string(n)); });
  };
  auto b = newButton(&stage(), spec);
  b->x = 100;
  b->y = 100;
  addSystemListener([&](SystemEventType t) {
    if (t == SystemEventType::Suspend) got.push_back("suspend");
    if (t == SystemEventType::Exit) got.push_back("exit");
  });
  std::string treeFile = (dir / "tree.json").string();
  // The order matters: the tap opens the alert, tree writes the file while it is still open, and
  // only then does answer close it. No line asks for an exit; the Exit event comes from the script
  // running out.
  std::string script = "wait 1000\ntap 100 100\ntree " + treeFile + "\nanswer 2\nsuspend\n";
  EXPECT_EQ(runScript(script), 0);
  EXPECT_EQ(got, (std::vector<std::string>{"go", "answer 2", "suspend", "exit"}));
  // Cuts off what stands before the first space, so the test does not depend on the number that
  // starts a trace line.
  EXPECT_EQ(traceLines().back().substr(traceLines().back().find(' ')), " exit");

  std::ifstream in(treeFile);
  auto j = nlohmann::json::parse(in);
  const auto& btn = j["stage"]["children"][0];
  EXPECT_EQ(btn["kind"], "group");
  EXPECT_EQ(btn["buttonId"], "goBtn");
  // Left, top, right, bottom: a 60 by 40 button centred on 100, 100 spans 100 - 30 = 70 to 130 and
  // 100 - 20 = 80 to 120.
  EXPECT_EQ(btn["bounds"], nlohmann::json({70, 80, 130, 120}));
  EXPECT_EQ(btn["children"][0]["file"], "go.png");
  EXPECT_EQ(btn["visible"], true);
  EXPECT_EQ(j["overlay"]["children"][0]["name"], "alert");  // the open alert
}

TEST_F(ScriptTest, AppLeavingByItselfEndsTheScriptWithZero) {
  int after = 0;
  // Due at 2000 ms, while "back" ends the app after about 100. Had "wait 5000" still run, the
  // counter would have gone up.
  performWithDelay(2000, [&] { ++after; });
  // The result 0 also shows that lines are checked only when reached, since "fly" would otherwise
  // give status 2.
  EXPECT_EQ(runScript("wait 100\nback\nwait 5000\nfly\n"), 0);  // lines after the exit are not run
  EXPECT_TRUE(exitRequested());
  EXPECT_EQ(after, 0);
}
