// The real binary, driven by a script as a bug report would.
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
