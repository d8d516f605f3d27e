// The install: this build put into a fresh prefix with `cmake --install`,
// then moved, runs from there as a player starts it (from another folder),
// finds its pictures beside its executable, and ships a desktop entry, an
// icon and AppStream metadata that the desktop's own validators accept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

class Install : public ::testing::Test {
 protected:
  fs::path work, prefix;

  void SetUp() override {
    work = testsupport::makeTempDir("tarvello-install");
    prefix = work / "prefix";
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
  for (const char* f : {"bin/tarvello", "share/tarvello/settings.json", "share/tarvello/car-1.png"})
    EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications" / (kId + ".desktop")));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/metainfo" / (kId + ".metainfo.xml")));
  auto [w, h] = pngSize(prefix / "share/icons/hicolor/256x256/apps" / (kId + ".png"));
  EXPECT_EQ(w, 256u);
  EXPECT_EQ(h, 256u);

  // A relocated prefix: nothing of the install's own path is kept anywhere.
  fs::path moved = work / "moved";
  fs::rename(prefix, moved);
  auto help = play(moved, {"--help"});
  EXPECT_NE(help.out.find("(default: " + (moved / "share/tarvello").string() + ")"), std::string::npos) << help.out;

  // To the menu, every picture drawn: none is missing.
  testsupport::writeFile(work / "menu.txt", "wait 1500\nshot " + (work / "menu.png").string() + "\nquit\n");
  auto menu = play(moved, {"--trace", "--script", (work / "menu.txt").string()});
  EXPECT_EQ(menu.status, 0) << menu.err;
  EXPECT_NE(menu.out.find(" scene menu\n"), std::string::npos) << menu.out;
  EXPECT_EQ(menu.out.find("missing asset"), std::string::npos) << menu.out;
  EXPECT_EQ(menu.err.find("missing asset"), std::string::npos) << menu.err;
  EXPECT_EQ(pngSize(work / "menu.png"), std::make_pair(480u, 320u));

  // An asset folder given by hand is obeyed, even an empty one.
  fs::create_directories(work / "no-art");
  testsupport::writeFile(work / "loading.txt", "wait 100\nshot " + (work / "loading.png").string() + "\nquit\n");
  auto bare = play(moved, {"--asset-dir", (work / "no-art").string(), "--script", (work / "loading.txt").string()});
  EXPECT_EQ(bare.status, 0) << bare.err;
  EXPECT_NE((bare.out + bare.err).find("missing asset: loading_1.png"), std::string::npos) << bare.out << bare.err;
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
