// The real binary, driven by a script as a bug report would.
#include <grp.h>
#include <pwd.h>

#include <chrono>
#include <thread>

#include "support/game_fixture.h"

TEST(EndToEnd, ScriptedRunFromStartToBack) {
  auto dir = testsupport::makeTempDir("tarvello-e2e");
  auto data = dir / "data";
  auto script = dir / "script.txt";
  // The music switch's on image sits at (446, 28) in the menu.
  testsupport::writeFile(script,
                         "# start, switch the music off, leave with Back\n"
                         "wait 700\n"
                         "tap 446 28\n"
                         "wait 100\n"
                         "back\n"
                         "wait 100\n");
  auto r = testsupport::runBinary({"--headless", "--data-dir", data.string(), "--script", script.string(), "--trace"},
                                  dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" scene loadmenu\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" scene menu\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" sound background.ogg channel=1 loops=-1\n"), std::string::npos);
  EXPECT_NE(r.out.find(" stop channel=1\n"), std::string::npos);
  EXPECT_NE(r.out.find(" exit\n"), std::string::npos);
  auto saved = nlohmann::json::parse(testsupport::readFile(data / "game-data.txt"), nullptr, false);
  EXPECT_EQ(saved["musicMute"], 1);

  // A bad line stops the run with status 2.
  testsupport::writeFile(script, "wait 100\nfly 1 2\n");
  r = testsupport::runBinary({"--headless", "--data-dir", data.string(), "--script", script.string()}, dir);
  EXPECT_EQ(r.status, 2);
  std::filesystem::remove_all(dir);
}

// Without a display the game says so and how to play headless, and stops;
// a script without --headless is refused.
TEST(EndToEnd, NoDisplayAndScriptWithoutHeadlessAreRefused) {
  auto dir = testsupport::makeTempDir("tarvello-e2e");
  auto data = dir / "data";
  auto r = testsupport::runBinary({"--data-dir", data.string()}, dir, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("no display found"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless --script FILE"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(data / "game-data.txt"));  // nothing started

  auto script = dir / "script.txt";
  testsupport::writeFile(script, "wait 100\n");
  r = testsupport::runBinary({"--data-dir", data.string(), "--script", script.string()}, dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--script drives only a headless run"), std::string::npos) << r.err;
  std::filesystem::remove_all(dir);
}

// A display that is named but cannot be opened (no server there): SDL would
// fall back to its off-screen driver and play a game nobody sees. The game
// says which display it could not open and why, and stops before it starts.
// A driver the user chooses is still obeyed (the signal tests play in it).
TEST(EndToEnd, ADisplayThatCannotBeOpenedIsSaidAndTheGameStops) {
  auto dir = testsupport::makeTempDir("tarvello-e2e");
  auto data = dir / "data";
  int n = 77;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
  const std::string display = ":" + std::to_string(n);
  pid_t pid = testsupport::spawnProgram(
      "env", {"-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", "DISPLAY=" + display, TARVELLO_BINARY, "--data-dir",
              data.string()},
      dir);
  ASSERT_GT(pid, 0);
  int st = 0;
  bool ended = false;
  for (int i = 0; i < 600 && !(ended = waitpid(pid, &st, WNOHANG) == pid); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
  }
  ASSERT_TRUE(ended) << "still running without a window";
  EXPECT_EQ(WEXITSTATUS(st), 1);
  std::string err = testsupport::readFile(dir / "stderr.txt");
  EXPECT_NE(err.find("tarvello: cannot open the display " + display + " (SDL: x11 not available), so no window "
                     "can open (SDL fell back to its offscreen driver, which shows nothing).\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("--headless --script FILE"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(data / "game-data.txt"));  // nothing started
  std::filesystem::remove_all(dir);
}

namespace {

// Runs the real binary as user `uid` (from root), without HOME or
// XDG_DATA_HOME, its output going to files in `dir`.
testsupport::ProcessResult runAsUserWithoutHome(uid_t uid, const std::vector<std::string>& args,
                                                const std::filesystem::path& dir) {
  testsupport::ProcessResult r;
#ifdef TARVELLO_BINARY
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    if (kv.rfind("HOME=", 0) != 0 && kv.rfind("XDG_DATA_HOME=", 0) != 0) env.push_back(kv);
  }
  std::vector<std::string> all{TARVELLO_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& kv : env) envp.push_back(kv.data());
  envp.push_back(nullptr);
  int out = open((dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Opened as root: the build may lie in a folder that the user cannot
  // enter (a clone in a private temporary folder).
  int binary = open(argv[0], O_RDONLY | O_CLOEXEC);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out, 1);
    dup2(err, 2);
    if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(126);
    fexecve(binary, argv.data(), envp.data());
    _exit(127);
  }
  if (binary >= 0) close(binary);
  close(out);
  close(err);
  int st = 0;
  if (pid > 0 && waitpid(pid, &st, 0) == pid && WIFEXITED(st)) r.status = WEXITSTATUS(st);
  r.out = testsupport::readFile(dir / "stdout.txt");
  r.err = testsupport::readFile(dir / "stderr.txt");
#else
  (void)uid;
  (void)args;
  (void)dir;
#endif
  return r;
}

}  // namespace

// A user whom the user database does not know, started without HOME, has no
// home folder: the game says so and stops rather than keep the saves in a
// shared folder such as /tmp/tarvello, which another user could make first.
// A data folder given by hand still plays.
TEST(EndToEnd, WithoutAnyHomeFolderTheGameSaysSoAndStops) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run as a user id that the user database does not know";
  uid_t stranger = 0;
  for (uid_t u = 61000; u < 62000 && !stranger; ++u)
    if (!getpwuid(u)) stranger = u;
  ASSERT_NE(stranger, 0u);
  auto dir = testsupport::makeTempDir("tarvello-nohome");
  std::filesystem::permissions(dir, std::filesystem::perms::all);  // the stranger reads and writes here
  auto script = dir / "script.txt";
  testsupport::writeFile(script, "wait 700\nquit\n");
  // The assets where the user can read them, as the sources may not be.
  const auto assets = dir / "assets";
  std::filesystem::copy(TARVELLO_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
  std::filesystem::permissions(assets, std::filesystem::perms::all);
  const bool sharedBefore = std::filesystem::exists("/tmp/tarvello");

  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string said;  // in the output, or (status 1) on the console
  };
  const std::vector<Case> cases{
      {"default folder", {"--headless", "--trace", "--script", script.string()}, 1,
       "tarvello: no folder for the saved files: HOME is not set and the user database has no home folder "
       "for user id " + std::to_string(stranger) + ".\nChoose one with --data-dir DIR"},
      {"--help", {"--help"}, 0, "(default: none: no home folder)"},
      {"folder given",
       {"--headless", "--trace", "--data-dir", (dir / "data").string(), "--asset-dir", assets.string(), "--script",
        script.string()},
       0, " scene menu\n"},
  };
  for (const auto& c : cases) {
    auto r = runAsUserWithoutHome(stranger, c.args, dir);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    EXPECT_NE((c.status == 1 ? r.err : r.out).find(c.said), std::string::npos) << c.what << ": " << r.out << r.err;
    if (c.status == 1) {
      EXPECT_EQ(r.out.find(" scene "), std::string::npos) << c.what << ": nothing starts";
    }
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "data" / "game-data.txt"));
  if (!sharedBefore) {
    EXPECT_FALSE(std::filesystem::exists("/tmp/tarvello"));
  }
  std::filesystem::remove_all(dir);
}
