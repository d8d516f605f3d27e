// Start-up, the saved files and the statistics table, played headless.
#include <sys/stat.h>

#include "support/game_fixture.h"

using nlohmann::json;

namespace {

json createdGameData(int gamePlayed, int tableCreate) {
  return json{{"skipCond", {40, 1, 80, 1, 120, 1}},
              {"skipCount", 1},
              {"highScore", 0},
              {"gamePlayed", gamePlayed},
              {"fbCount", 0},
              {"tableCreate", tableCreate},
              {"musicMute", 0},
              {"soundMute", 0},
              {"bgmusicMute", 0},
              {"playlevelStar", 0},
              {"rateUsFlag", 0},
              {"checkoutApps", 0}};
}

const json kZeroProgress = json::parse(R"([{"level":0},{"level":0},{"level":0}])");

}  // namespace

TEST_F(GameTest, FirstStartCreatesTheSavedFilesAndTheTable) {
  startApp();
  run(100);
  EXPECT_EQ(eng::currentScene(), "loadmenu");
  EXPECT_EQ(imagesShown("loading_1.png"), 1);
  EXPECT_EQ(runState().internet, 1);
  EXPECT_FALSE(docExists("game-data.txt"));
  // anim opened its connection at start-up: the database file exists, empty.
  EXPECT_TRUE(docExists("data.db"));

  run(300);  // the loading picture stays for 500 ms
  EXPECT_EQ(eng::currentScene(), "loadmenu");
  run(200);
  ASSERT_EQ(eng::currentScene(), "menu");
  EXPECT_EQ(docJson("game-data.txt"), createdGameData(1, 0));
  // The keys stand in the record's own order.
  std::vector<std::string> keys;
  const auto ordered = nlohmann::ordered_json::parse(docText("game-data.txt"));
  for (auto it = ordered.begin(); it != ordered.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"skipCond", "skipCount", "highScore", "gamePlayed", "fbCount",
                                            "tableCreate", "musicMute", "soundMute", "bgmusicMute",
                                            "playlevelStar", "rateUsFlag", "checkoutApps"}));
  EXPECT_EQ(docJson("level.txt"), kZeroProgress);

  // levelInfo: its columns in table order, one row per level in level order.
  Db db;
  ASSERT_TRUE(db.open("data.db"));
  auto rows = db.query("SELECT * FROM levelInfo ORDER BY id");
  ASSERT_EQ(rows.size(), 50u);
  const std::vector<std::string> columns{"id",           "levelNo",        "totalRetry", "levelScore",
                                         "levelTime",    "levelBestTime",  "levelBestScore",
                                         "totalStar",    "levelSkip",      "gameMode",   "levelPlay"};
  for (int i = 0; i < 50; ++i) {
    const DbRow& r = rows[i];
    EXPECT_EQ(r.names, columns);
    std::vector<std::optional<std::string>> values{std::to_string(i + 1), std::to_string(i + 1)};
    for (int c = 0; c < 7; ++c) values.emplace_back("0");
    values.emplace_back("1");  // gameMode
    values.emplace_back("0");  // levelPlay
    EXPECT_EQ(r.values, values) << "row " << i + 1;
  }

  const RunState& rs = runState();
  EXPECT_EQ(rs.gamePlayed, 1);
  EXPECT_EQ(rs.CurrentScreen, "menu");
  EXPECT_EQ(rs.CheckPoint.size(), 51u);
  EXPECT_EQ(rs.CheckPoint.back(), 50);
  EXPECT_NE(rs.StarRatingSound, nullptr);
  EXPECT_EQ(eng::reservedChannels(), 6);
  // Music on channel 1, both switches on, a banner and no interstitial.
  EXPECT_TRUE(traced("sound background.ogg channel=1 loops=-1"));
  EXPECT_NE(button("musicButtonOn"), nullptr);
  EXPECT_NE(button("soundButtonOn"), nullptr);
  EXPECT_EQ(button("musicButton"), nullptr);
  EXPECT_TRUE(eng::ads::bannerShown());
  EXPECT_FALSE(traced("ad show interstitial"));
  // The scene order of a start.
  auto scenes = traceWith("scene ");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0], "scene loadmenu");
  EXPECT_EQ(scenes[1], "scene menu");
}

TEST_F(GameTest, SecondStartCountsTheStartAndRestoresTheSwitches) {
  startToMenu();
  tapButton("musicButtonOn");
  tapButton("soundButtonOn");
  anim::LevelProgress p;
  p.setLevel(7);
  anim::writeLevelProgress(p);
  std::string level = docText("level.txt");

  startToMenu();
  const RunState& rs = runState();
  EXPECT_EQ(rs.gamePlayed, 2);
  EXPECT_EQ(rs.musicMute, 1);
  EXPECT_EQ(rs.soundMute, 1);
  json d = docJson("game-data.txt");
  EXPECT_EQ(d["gamePlayed"], 2);
  EXPECT_EQ(d["tableCreate"], 0);
  EXPECT_EQ(docText("level.txt"), level);
  EXPECT_EQ(dbRows().size(), 50u);
  // Music off: no menu music; both switches show their off images.
  EXPECT_FALSE(traced("sound background.ogg"));
  EXPECT_EQ(button("musicButtonOn"), nullptr);
  EXPECT_EQ(button("soundButtonOn"), nullptr);
  int offShown = 0;
  testsupport::forEachObject(&eng::stage(), [&](eng::DisplayObject* o) {
    if ((o->name == "musicSwitchOff" || o->name == "soundSwitchOff") && o->effectivelyVisible()) ++offShown;
  });
  EXPECT_EQ(offShown, 2);
}

TEST_F(GameTest, MissingLevelFileIsCreatedAgain) {
  startToMenu();
  std::filesystem::remove(docPath("level.txt"));
  startToMenu();
  EXPECT_EQ(docJson("level.txt"), kZeroProgress);
  EXPECT_EQ(runState().gamePlayed, 2);
}

TEST_F(GameTest, MissingGameDataWithTheTablePresentInsertsNoRows) {
  startToMenu();
  std::filesystem::remove(docPath("game-data.txt"));
  startToMenu();
  EXPECT_EQ(docJson("game-data.txt"), createdGameData(1, 0));
  EXPECT_EQ(dbRows().size(), 50u);
}

TEST_F(GameTest, InterruptedFirstStartCompletesTheTableNextTime) {
  // A first start that ended after game-data.txt was written but before the
  // table step: tableCreate is still 1 and the database has no table.
  putDoc("game-data.txt", createdGameData(1, 1).dump());
  startToMenu();
  EXPECT_EQ(dbRows().size(), 50u);
  EXPECT_EQ(docJson("game-data.txt")["tableCreate"], 0);
  EXPECT_EQ(docJson("game-data.txt")["gamePlayed"], 2);
}

struct DamagedCase {
  const char* name;
  const char* gameData;  // nullptr: left as the first start wrote it
  const char* level;
  int gamePlayed;        // after the start
  int soundMute;
  json levelAfter;
  // ctest and failure messages show the case by its name.
  friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedFiles : public GameTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFiles, AreKeptBesideAndTheGameCarriesOn) {
  const DamagedCase& c = GetParam();
  startToMenu();
  if (c.gameData) putDoc("game-data.txt", c.gameData);
  if (c.level) putDoc("level.txt", c.level);
  startToMenu();

  if (c.gameData) {
    ASSERT_TRUE(docExists("game-data.txt.damaged"));
    EXPECT_EQ(docText("game-data.txt.damaged"), c.gameData);
  }
  if (c.level) {
    ASSERT_TRUE(docExists("level.txt.damaged"));
    EXPECT_EQ(docText("level.txt.damaged"), c.level);
  }
  json d = docJson("game-data.txt");
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(d.size(), 12u);
  EXPECT_EQ(d["gamePlayed"], c.gamePlayed);
  EXPECT_EQ(d["tableCreate"], 0);
  EXPECT_EQ(runState().soundMute, c.soundMute);
  EXPECT_EQ(docJson("level.txt"), c.levelAfter);
  EXPECT_EQ(dbRows().size(), 50u);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, DamagedFiles,
    ::testing::Values(
        DamagedCase{"GameDataNotJson", "{\"skipCond\": [40, 1, 80", nullptr, 1, 0, kZeroProgress},
        DamagedCase{"GameDataArray", "[1, 2, 3]", nullptr, 1, 0, kZeroProgress},
        // An object with some keys lost: the rest is kept.
        DamagedCase{"GameDataMissingKeys", R"({"gamePlayed": 4, "soundMute": 1, "musicMute": "x"})", nullptr, 5, 1,
                    kZeroProgress},
        DamagedCase{"LevelNotJson", nullptr, "[{\"level\": 3}, {\"lev", 2, 0, kZeroProgress},
        DamagedCase{"LevelObject", nullptr, R"({"level": 3})", 2, 0, kZeroProgress},
        // Progress that can be read is kept, the shape repaired.
        DamagedCase{"LevelShortArray", nullptr, R"([{"level": 12}])", 2, 0,
                    json::parse(R"([{"level":12},{"level":0},{"level":0}])")},
        DamagedCase{"LevelBadEntry", nullptr, R"([{"level": 9}, "x", {"level": -4}])", 2, 0,
                    json::parse(R"([{"level":9},{"level":0},{"level":0}])")},
        // A number past a double's range is one bad value, as 1e308 is.
        DamagedCase{"GameDataNumberPastRange",
                    R"({"skipCond":[40,1,80,1,120,1],"skipCount":5,"highScore":-1e400,"gamePlayed":10,"fbCount":0,)"
                    R"("tableCreate":0,"musicMute":0,"soundMute":1,"bgmusicMute":0,"playlevelStar":0,)"
                    R"("rateUsFlag":0,"checkoutApps":"1e400"})",
                    nullptr, 11, 1, kZeroProgress},
        DamagedCase{"LevelNumberPastRange", nullptr, R"([{"level":4},{"level":0},{"level":1e400}])", 2, 0,
                    json::parse(R"([{"level":4},{"level":0},{"level":0}])")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, UnwritableDocumentsFolderStillRuns) {
  // The documents folder is a plain file, so nothing can be written there.
  std::filesystem::path blocked = dataDir / "blocked";
  testsupport::writeFile(blocked, "not a folder");
  std::filesystem::path saved = dataDir;
  dataDir = blocked;
  ::testing::internal::CaptureStderr();
  startToMenu();
  std::string console = ::testing::internal::GetCapturedStderr();
  dataDir = saved;
  EXPECT_NE(console.find("cannot write to its documents folder"), std::string::npos) << console;
  // The game is in the menu with this run's record in memory.
  EXPECT_EQ(runState().gamePlayed, 1);
  tapButton("soundButtonOn");
  EXPECT_EQ(runState().soundMute, 1);
  EXPECT_EQ(anim::readGameData().soundMute, 1);
  tapButton("playButton");
  run(500);
  EXPECT_EQ(eng::currentScene(), "levelSelection");
}

TEST_F(GameTest, LostOrDamagedDatabaseIsMadeAgain) {
  startToMenu();
  // Lost between two runs: deleted while tableCreate is 0.
  stopApp();
  std::filesystem::remove(docPath("data.db"));
  startToMenu();
  EXPECT_EQ(dbRows().size(), 50u);
  // Damaged: not a database at all; kept aside.
  stopApp();
  putDoc("data.db", "this is not an SQLite file, but it is long enough to look like a header....");
  std::string damaged = docText("data.db");
  startToMenu();
  EXPECT_EQ(docText("data.db.damaged"), damaged);
  EXPECT_EQ(dbRows().size(), 50u);
  EXPECT_EQ(docJson("game-data.txt")["tableCreate"], 0);
}

TEST_F(GameTest, SavedFileThatCannotBeReadIsNeverWrittenOver) {
  // Something that is there but cannot be read as a file: a folder (a file
  // without read permission behaves the same for a normal user), and a named
  // pipe, which a read must not wait on.
  for (bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "pipe" : "folder");
    startToMenu();
    std::filesystem::remove_all(docPath("level.txt"));
    if (pipe) {
      ASSERT_EQ(mkfifo(docPath("level.txt").c_str(), 0644), 0);
    } else {
      std::filesystem::create_directory(docPath("level.txt"));
      testsupport::writeFile(docPath("level.txt") / "keep", "progress");
    }
    ::testing::internal::CaptureStderr();
    startToMenu();
    std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("level.txt is there but cannot be read"), std::string::npos) << console;
    if (pipe) {
      EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(docPath("level.txt"))));
    } else {
      EXPECT_TRUE(std::filesystem::is_directory(docPath("level.txt")));
      EXPECT_EQ(docText("level.txt/keep"), "progress");
    }
    // The game still runs: the level selection opens.
    tapButton("playButton");
    run(500);
    EXPECT_EQ(eng::currentScene(), "levelSelection");
    stopApp();
  }
}

// The real binary given a command line it cannot follow: one line on the
// console starting "tarvello:" with the reason, a non-zero status, and
// nothing started (no data folder made). --version answers on its own.
TEST(CommandLine, EachMistakeIsOneLineWithItsStatusAndNothingStarts) {
  namespace fs = std::filesystem;
  fs::path dir = testsupport::makeTempDir("tarvello-cli");
  fs::path data = dir / "data", empty = dir / "empty", file = dir / "file", locked = dir / "locked";
  fs::create_directories(empty);
  testsupport::writeFile(file, "not a folder");
  fs::copy(TARVELLO_SOURCE_ASSETS, locked, fs::copy_options::recursive);
  fs::permissions(locked, fs::perms::none);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string said;  // the console's first line: standard error, or standard output for status 0
    bool asRoot = true;  // root reads every folder whatever its permissions
    int lines = 1;       // the probe's own usage follows its line
  };
  const std::vector<Case> cases{
      {{"--version"}, 0, std::string("tarvello ") + TARVELLO_VERSION + "\n"},
      {{"--bogus"}, 2, "tarvello: unknown option '--bogus' (see --help)\n"},
      {{"-v", "--headless"}, 2, "tarvello: unknown option '-v' (see --help)\n"},
      {{"--headless", "level"}, 2, "tarvello: unexpected argument 'level' (see --help)\n"},
      {{"--headless", "--probe", "2", "100", "--fast"}, 2, "tarvello: unknown option '--fast' (see --help)\n"},
      {{"--headless", "--go-after", "100"}, 2, "tarvello: --go-after goes with --probe (see --help)\n"},
      {{"--headless", "--probe", "level-2"}, 2, "tarvello: --probe needs a level and its meter values (see below)\n",
       true, 6},
      {{"--headless", "--script", "/nonexistent/run.txt"}, 2,
       "tarvello: cannot read the script /nonexistent/run.txt: No such file or directory\n"},
      {{"--headless", "--script", dir.string()}, 2,
       "tarvello: cannot read the script " + dir.string() + ": Is a directory\n"},
      {{"--headless", "--asset-dir="}, 2, "tarvello: --asset-dir needs a folder\n"},
      {{"--headless", "--asset-dir", "/nonexistent"}, 2,
       "tarvello: cannot use the asset folder /nonexistent: No such file or directory\n"},
      {{"--headless", "--asset-dir", empty.string()}, 2,
       "tarvello: cannot use the asset folder " + empty.string() +
           ": it holds none of the game's files (no settings.json)\n"},
      {{"--headless", "--asset-dir", file.string()}, 2,
       "tarvello: cannot use the asset folder " + file.string() + ": Not a directory\n"},
      {{"--headless", "--asset-dir", locked.string()}, 2,
       "tarvello: cannot use the asset folder " + locked.string() + ": Permission denied\n", false},
      {{"--headless", "--data-dir", file.string()}, 2,
       "tarvello: cannot use the data folder " + file.string() + ": Not a directory\n"},
      {{"--headless", "--data-dir", (file / "saves").string()}, 2,
       "tarvello: cannot use the data folder " + (file / "saves").string() + ": Not a directory\n"},
      // A folder that cannot be made would be a run that saves nothing.
      {{"--headless", "--data-dir", "/proc/tarvello-saves"}, 2,
       "tarvello: cannot use the data folder /proc/tarvello-saves: No such file or directory\n"},
      {{"--headless", "--data-dir", (locked / "saves").string()}, 2,
       "tarvello: cannot use the data folder " + (locked / "saves").string() + ": Permission denied\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args.back() : ""));
    if (!c.asRoot && geteuid() == 0) continue;
    std::vector<std::string> args{"--data-dir", data.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = testsupport::runBinary(args, dir);
    EXPECT_EQ(r.status, c.status);
    const std::string& console = c.status == 0 ? r.out : r.err;
    EXPECT_EQ(console.substr(0, console.find('\n') + 1), c.said);
    EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), c.lines) << console;
    EXPECT_EQ(c.status == 0 ? r.err : r.out, "");
    EXPECT_FALSE(fs::exists(data));
  }
  fs::permissions(locked, fs::perms::owner_all);
  fs::remove_all(dir);
}
