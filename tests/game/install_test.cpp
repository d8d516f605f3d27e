// The install: this build put into a fresh prefix with `cmake --install`,
// then moved, runs from there as a player starts it (from another folder),
// finds its pictures beside its executable, and ships a desktop entry, an
// icon and AppStream metadata that the desktop's own validators accept. The
// entry starts the installed game by its full path, and the window it opens
// is known to the desktop by the entry's name, with the game's icon.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kId = TARVELLO_APP_ID;

// The width and height in a PNG's header (zero when it is not a PNG).
std::pair<unsigned, unsigned> pngSize(const fs::path& file) {
  std::string b = testsupport::readFile(file);
  if (b.size() < 24 || b.compare(1, 3, "PNG") != 0 || b.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto be32 = [&b](size_t at) {
    unsigned v = 0;
    for (size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(b[at + k]);
    return v;
  };
  return {be32(16), be32(20)};
}

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::error_code ec;
    if (end > at && fs::is_regular_file(fs::path(dirs.substr(at, end - at)) / program, ec)) return true;
    at = end + 1;
  }
  return false;
}

// The value of `key` in the desktop entry's text ("" when it has none).
std::string entryValue(const std::string& entry, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(entry, m, std::regex("(^|\n)" + key + "=([^\n]*)"))) return "";
  return m[2];
}

// Exec's first argument as the desktop reads it: the string value's escapes
// first, then the argument's own quoting.
std::string execProgram(const std::string& exec) {
  std::string value;
  for (size_t i = 0; i < exec.size(); ++i) {
    if (exec[i] == '\\' && i + 1 < exec.size()) {
      char c = exec[++i];
      value += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      value += exec[i];
    }
  }
  std::string program;
  bool quoted = false;
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted && c == '\\' && i + 1 < value.size()) {
      program += value[++i];
    } else if (!quoted && c == ' ') {
      break;
    } else {
      program += c;
    }
  }
  return program;
}

// Runs a small X11 tool and gives its standard output.
std::string xTool(const std::string& tool, const std::vector<std::string>& args, const fs::path& work) {
  fs::path dir = work / "xtool";
  fs::create_directories(dir);
  return testsupport::runProgram(tool, args, dir).out;
}

// The top-level X11 window that process `pid` opened ("" while there is none).
std::string windowOf(pid_t pid, const fs::path& work) {
  std::string tree = xTool("xwininfo", {"-root", "-children"}, work);
  std::regex line("(0x[0-9a-f]+) \"Tarvello\"");
  for (std::sregex_iterator it(tree.begin(), tree.end(), line), end; it != end; ++it) {
    std::string id = (*it)[1];
    if (xTool("xprop", {"-id", id, "_NET_WM_PID"}, work).find("= " + std::to_string(pid) + "\n") != std::string::npos)
      return id;
  }
  return "";
}

class Install : public ::testing::Test {
 protected:
  fs::path work, prefix;

  void SetUp() override {
    work = testsupport::makeTempDir("tarvello-install");
    // A folder name with a space, as a user's own folders may have.
    prefix = work / "my games";
    auto r = testsupport::runProgram(TARVELLO_CMAKE, {"--install", TARVELLO_BUILD_DIR, "--prefix", prefix.string()},
                                     work);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(work, ec);
  }

  // Runs the installed game from a folder of its own, with a fresh data folder.
  testsupport::ProcessResult play(const fs::path& root, const std::vector<std::string>& args) {
    fs::path elsewhere = work / "elsewhere";
    fs::create_directories(elsewhere);
    std::vector<std::string> all{"--headless", "--data-dir", (work / "data").string()};
    all.insert(all.end(), args.begin(), args.end());
    return testsupport::runProgram((root / "bin" / "tarvello").string(), all, work, elsewhere);
  }
};

}  // namespace

TEST_F(Install, TheGameRunsFromAMovedPrefixWithItsOwnArtAndAssetDirStillWins) {
  for (const char* f : {"bin/tarvello", "share/games/tarvello/settings.json", "share/games/tarvello/car-1.png"})
    EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications" / (kId + ".desktop")));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/metainfo" / (kId + ".metainfo.xml")));

  // A relocated prefix: nothing of the install's own path is kept anywhere.
  fs::path moved = work / "moved";
  fs::rename(prefix, moved);
  auto help = play(moved, {"--help"});
  EXPECT_NE(help.out.find("(default: " + (moved / "share/games/tarvello").string() + ")"), std::string::npos)
      << help.out;

  // To the menu, every picture drawn: none is missing.
  testsupport::writeFile(work / "menu.txt", "wait 1500\nshot " + (work / "menu.png").string() + "\nquit\n");
  auto menu = play(moved, {"--trace", "--script", (work / "menu.txt").string()});
  EXPECT_EQ(menu.status, 0) << menu.err;
  EXPECT_NE(menu.out.find(" scene menu\n"), std::string::npos) << menu.out;
  EXPECT_EQ(menu.out.find("missing asset"), std::string::npos) << menu.out;
  EXPECT_EQ(menu.err.find("missing asset"), std::string::npos) << menu.err;
  EXPECT_EQ(pngSize(work / "menu.png"), std::make_pair(480u, 320u));

  // An asset folder given by hand is obeyed: one picture missing there is
  // drawn as its placeholder, though the installed folder has it.
  fs::copy(moved / "share/games/tarvello", work / "own-art", fs::copy_options::recursive);
  fs::remove(work / "own-art/loading_1.png");
  testsupport::writeFile(work / "loading.txt", "wait 100\nshot " + (work / "loading.png").string() + "\nquit\n");
  auto own = play(moved, {"--asset-dir", (work / "own-art").string(), "--script", (work / "loading.txt").string()});
  EXPECT_EQ(own.status, 0) << own.err;
  EXPECT_NE((own.out + own.err).find("missing asset: loading_1.png"), std::string::npos) << own.out << own.err;
}

// An installed game reads its assets from its own prefix only. With them
// gone it says so and stops; it takes neither an "assets" folder above it
// nor the source tree it was built from (which this build's is).
TEST_F(Install, WithItsAssetsGoneTheInstalledGameSaysSoAndReadsNothingOutsideItsPrefix) {
  fs::path assets = prefix / "share/games/tarvello";
  fs::remove_all(assets);
  fs::copy(TARVELLO_SOURCE_ASSETS, work / "assets", fs::copy_options::recursive);
  testsupport::writeFile(work / "CMakeLists.txt", "project(decoy)\n");
  testsupport::writeFile(work / "menu.txt", "wait 1500\nquit\n");
  auto r = play(prefix, {"--script", (work / "menu.txt").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tarvello: cannot use the asset folder " + assets.string() +
                       ": No such file or directory (install the game again, or choose one with --asset-dir DIR)\n");
  EXPECT_FALSE(fs::exists(work / "data"));
}

// Checked when the validators are there (tools/setup.sh --test installs them).
TEST_F(Install, DesktopEntryAndMetadataPassTheirValidators) {
  bool ran = false;
  if (onPath("desktop-file-validate")) {
    auto r = testsupport::runProgram(
        "desktop-file-validate", {(prefix / "share/applications" / (kId + ".desktop")).string()}, work);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "");  // not even a hint
    ran = true;
  }
  if (onPath("appstreamcli")) {
    auto r = testsupport::runProgram(
        "appstreamcli", {"validate", "--no-net", (prefix / "share/metainfo" / (kId + ".metainfo.xml")).string()}, work);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    ran = true;
  }
  if (!ran) GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed";
}

// The icon theme gets the scalable picture and every size a desktop asks for
// (menus and panels use the small ones, docks and the software centre 48 up).
TEST_F(Install, TheIconComesInEverySizeTheThemeLooksForAndScalable) {
  fs::path theme = prefix / "share/icons/hicolor";
  for (unsigned size : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u}) {
    std::string dir = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(pngSize(theme / dir / "apps" / (kId + ".png")), std::make_pair(size, size)) << dir;
  }
  std::string svg = testsupport::readFile(theme / "scalable/apps" / (kId + ".svg"));
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u) << svg.substr(0, 80);
  EXPECT_NE(svg.find("viewBox="), std::string::npos);
}

// The entry names the installed game by its full path, so the desktop starts
// it although its folder is not on PATH (as ~/.local/bin is not before the
// next login), and names the window's class for the dock to match.
TEST_F(Install, TheMenuEntryStartsTheInstalledGameByItsFullPath) {
  fs::path entryFile = prefix / "share/applications" / (kId + ".desktop");
  std::string entry = testsupport::readFile(entryFile);
  std::string exec = entryValue(entry, "Exec");
  EXPECT_EQ(execProgram(exec), (prefix / "bin/tarvello").string()) << exec;
  EXPECT_EQ(entryValue(entry, "StartupWMClass"), kId);
  EXPECT_EQ(entryValue(entry, "Icon"), kId);

  // Started as the desktop starts it: GLib's launcher, which refuses an entry
  // whose program it cannot find. Without a display the game answers at once.
  if (!onPath("gio")) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
  fs::path launch = work / "launch";
  fs::create_directories(launch);
  pid_t pid = testsupport::spawnProgram("gio", {"launch", entryFile.string()}, launch,
                                        {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  auto r = testsupport::finishBinary(pid, launch);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The game, started by gio, writes to the same files once it runs.
  std::string said;
  for (int i = 0; i < 300 && said.find("no display found") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    said = testsupport::readFile(launch / "stderr.txt");
  }
  EXPECT_NE(said.find("tarvello: no display found"), std::string::npos) << said;
}

// The window opened by the installed game, moved elsewhere: its X11 class is
// the menu entry's name (so docks and task switchers put it under the game's
// launcher) and it carries the game's 256 x 256 icon.
TEST_F(Install, TheWindowIsKnownByTheEntrysNameAndCarriesTheIcon) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X11 display";
  if (!onPath("xprop") || !onPath("xwininfo")) GTEST_SKIP() << "xprop and xwininfo (x11-utils) are not installed";
  fs::path moved = work / "moved";
  fs::rename(prefix, moved);
  fs::path run = work / "run";
  fs::create_directories(run);
  pid_t pid = testsupport::spawnProgram((moved / "bin/tarvello").string(),
                                        {"--scale", "1", "--data-dir", (work / "data").string()}, run,
                                        {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"});
  ASSERT_GT(pid, 0);
  std::string id;
  for (int i = 0; i < 600 && id.empty(); ++i) {
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) {
      pid = -1;
      break;
    }
    id = windowOf(pid, work);
    if (id.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::string wmClass, icon;
  if (!id.empty()) {
    wmClass = xTool("xprop", {"-id", id, "WM_CLASS"}, work);
    // Only the icon's first two numbers, its width and height.
    icon = xTool("xprop", {"-id", id, "-len", "16", "-f", "_NET_WM_ICON", "32c", " = $0, $1\n", "_NET_WM_ICON"}, work);
  }
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  ASSERT_FALSE(id.empty()) << "no window: " << testsupport::readFile(run / "stderr.txt");
  EXPECT_EQ(wmClass, "WM_CLASS(STRING) = \"" + kId + "\", \"" + kId + "\"\n");
  EXPECT_EQ(icon, "_NET_WM_ICON(CARDINAL) = 256, 256\n");
  EXPECT_EQ(testsupport::readFile(run / "stderr.txt").find("cannot read the icon"), std::string::npos);
}

namespace {

// The files under a folder (paths relative to it) with their contents.
std::map<std::string, std::string> filesIn(const fs::path& dir) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; it != end; it.increment(ec))
    if (it->is_regular_file()) files[it->path().lexically_relative(dir).string()] = testsupport::readFile(it->path());
  return files;
}

}  // namespace

// A user's own install (~/.local) played as the player starts it: the assets
// and the player's own files (saves, settings) lie apart, the player's
// settings change only what they name, a second install leaves the player's
// files as they were, and removing every file of the install's manifest
// leaves no menu entry, nothing else of the game, and every save.
TEST(UserInstall, AssetsAndThePlayersFilesLieApartThroughAReinstallAndAnUninstall) {
  fs::path work = testsupport::makeTempDir("tarvello-user-install");
  fs::path home = work / "home", prefix = home / ".local", saves = home / ".local/share/tarvello";
  // Its own component's name, so that its manifest is not the one that other
  // tests' installs of this build write.
  auto install = [&] {
    return testsupport::runProgram(
        TARVELLO_CMAKE, {"--install", TARVELLO_BUILD_DIR, "--prefix", prefix.string(), "--component", "Unspecified"},
        work);
  };
  auto installed = install();
  ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
  std::vector<std::string> manifest;
  std::istringstream lines(testsupport::readFile(fs::path(TARVELLO_BUILD_DIR) / "install_manifest_Unspecified.txt"));
  for (std::string line; std::getline(lines, line);) manifest.push_back(line);
  for (const auto& file : manifest) EXPECT_NE(file.rfind(saves.string() + "/", 0), 0u) << file;

  fs::create_directories(saves);
  testsupport::writeFile(saves / "settings.json", R"({"ads.bannerUnit": "my-banner"})");
  fs::path run = work / "run";
  fs::create_directories(run);
  testsupport::writeFile(work / "menu.txt", "wait 1500\nquit\n");
  auto played = testsupport::runProgram("env",
                                        {"-u", "XDG_DATA_HOME", "HOME=" + home.string(), (prefix / "bin/tarvello").string(),
                                         "--headless", "--script", (work / "menu.txt").string()},
                                        work, run);
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_NE(played.err.find("ads: show banner my-banner\n"), std::string::npos) << played.err;
  EXPECT_NE(played.err.find("ads: init admob ca-app-pub-0000000000000000/0000000000 "), std::string::npos);
  const auto mine = filesIn(saves);
  for (const char* f : {"settings.json", "game-data.txt", "level.txt", "data.db"}) EXPECT_EQ(mine.count(f), 1u) << f;

  installed = install();
  ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
  EXPECT_EQ(filesIn(saves), mine);

  for (const auto& file : manifest) EXPECT_TRUE(fs::remove(file)) << file;
  EXPECT_FALSE(fs::exists(prefix / "share/applications" / (kId + ".desktop")));
  auto left = filesIn(prefix);
  for (const auto& [file, text] : mine) left.erase("share/tarvello/" + file);
  EXPECT_TRUE(left.empty()) << left.begin()->first;
  EXPECT_EQ(filesIn(saves), mine);
  std::error_code ec;
  fs::remove_all(work, ec);
}

// The Debian package of this build, laid out as Debian lays out a game: the
// program in /usr/games (Section games), its menu entry naming it there, and
// the copyright file and a changelog of the packaged version, whose absence
// lintian counts as errors. lintian itself is asked too where it is installed.
TEST(Package, TheDebIsLaidOutAsADebianGameWithItsCopyrightAndChangelog) {
  if (!onPath("dpkg-deb") || !onPath("dpkg-shlibdeps")) GTEST_SKIP() << "dpkg-deb and dpkg-shlibdeps are not installed";
  fs::path work = testsupport::makeTempDir("tarvello-package");
  fs::path cpack = fs::path(TARVELLO_CMAKE).parent_path() / "cpack";
  std::string config = std::string(TARVELLO_BUILD_DIR) + "/CPackConfig.cmake";
  // The package's own install never stands in the build folder's manifests,
  // which name what a user installed from it (and uninstalls by).
  auto startedAt = fs::file_time_type::clock::now();
  auto made = testsupport::runProgram(cpack.string(), {"-G", "DEB", "--config", config, "-B", (work / "out").string()}, work);
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  for (const auto& e : fs::directory_iterator(TARVELLO_BUILD_DIR)) {
    if (e.path().filename().string().rfind("install_manifest", 0) != 0) continue;
    std::error_code ec;
    if (("\n" + testsupport::readFile(e.path())).find("\n/usr/") != std::string::npos) {
      EXPECT_LT(fs::last_write_time(e.path(), ec), startedAt) << e.path() << " was written by the package's install";
    }
  }
  fs::path deb;
  for (const auto& e : fs::directory_iterator(work / "out"))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << made.out;

  auto field = [&](const char* name) {
    std::string v = testsupport::runProgram("dpkg-deb", {"--field", deb.string(), name}, work).out;
    return v.substr(0, v.find('\n'));
  };
  EXPECT_EQ(field("Section"), "games");
  std::string version = field("Version");
  ASSERT_FALSE(version.empty());

  fs::path root = work / "root";
  ASSERT_EQ(testsupport::runProgram("dpkg-deb", {"-x", deb.string(), root.string()}, work).status, 0);
  EXPECT_TRUE(fs::is_regular_file(root / "usr/games/tarvello"));
  EXPECT_FALSE(fs::exists(root / "usr/bin"));
  std::string entry = testsupport::readFile(root / "usr/share/applications" / (kId + ".desktop"));
  EXPECT_EQ(entryValue(entry, "Exec"), "/usr/games/tarvello");
  for (const char* icon : {"48x48/apps/", "16x16/apps/", "256x256/apps/"})
    EXPECT_TRUE(fs::is_regular_file(root / "usr/share/icons/hicolor" / icon / (kId + ".png"))) << icon;
  EXPECT_TRUE(fs::is_regular_file(root / "usr/share/icons/hicolor/scalable/apps" / (kId + ".svg")));

  fs::path doc = root / "usr/share/doc/tarvello";
  std::string copyright = testsupport::readFile(doc / "copyright");
  EXPECT_NE(copyright.find("\nCopyright: "), std::string::npos) << copyright;
  EXPECT_NE(copyright.find("the project states no licence"), std::string::npos) << copyright;
  auto changelog = testsupport::runProgram("gzip", {"-dc", (doc / "changelog.gz").string()}, work);
  EXPECT_EQ(changelog.out.rfind("tarvello (" + version + ") unstable; urgency=medium\n", 0), 0u) << changelog.out;
  EXPECT_NE(changelog.out.find("\n -- "), std::string::npos) << changelog.out;

  // From /usr/games the game finds its assets in /usr/share/games/tarvello, where the package puts them.
  EXPECT_TRUE(fs::is_regular_file(root / "usr/share/games/tarvello/settings.json"));
  auto help = testsupport::runProgram((root / "usr/games/tarvello").string(), {"--help"}, work);
  EXPECT_NE(help.out.find("(default: " + (root / "usr/share/games/tarvello").string() + ")"), std::string::npos)
      << help.out;

  if (onPath("lintian")) {
    auto lint = testsupport::runProgram("lintian", {deb.string()}, work);
    EXPECT_EQ(("\n" + lint.out).find("\nE: "), std::string::npos) << lint.out;
    EXPECT_EQ(lint.status, 0) << lint.out << lint.err;
  }
  std::error_code ec;
  fs::remove_all(work, ec);
}
