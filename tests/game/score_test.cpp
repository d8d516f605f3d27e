// Counting attempts, scoring a stop between the poles, best score and time,
// and the skips that the total of best stars pays out.
#include "level_services_support.h"

#include <limits>

namespace {

// Poles at 1090 and 1390, five slices of 60: right edges 1150, 1210, 1270, 1330, 1390.
struct ZoneCase {
  int carX, zone, stars;
};
const ZoneCase kZoneCases[] = {
    {1130, 5000, 1}, {1138, 5000, 1},  {1139, 20000, 2}, {1198, 20000, 2}, {1199, 40000, 3},
    {1258, 40000, 3}, {1259, 20000, 2}, {1318, 20000, 2}, {1319, 5000, 1},  {1378, 5000, 1},
};

}  // namespace

TEST(ZoneScore, AroundEverySliceEdge) {
  for (const auto& c : kZoneCases) {
    int zone = anim::zoneScore(1090, (1390 - 1090) / 5.0, c.carX, 5);
    EXPECT_EQ(zone, c.zone) << "car x " << c.carX;
    EXPECT_EQ(anim::starsForZoneScore(zone), c.stars) << "car x " << c.carX;
  }
}

TEST(PlayTime, NeverNegative) {
  EXPECT_EQ(anim::playSeconds(1000, 1025, 3), 22);
  EXPECT_EQ(anim::playSeconds(1000, 1025, std::nullopt), 25);
  EXPECT_EQ(anim::playSeconds(1000, 990, std::nullopt), 0);  // clock set back
  EXPECT_EQ(anim::playSeconds(1000, 1010, 15), 0);           // paused longer than played
}

class ScoreTest : public LevelServicesTest {
 protected:
  // One success of the level as the level scene records it.
  void succeed(int level, int carX, std::int64_t start, std::int64_t end, std::optional<std::int64_t> paused) {
    anim::calculateTime(anim::kAttemptSuccess, level, start, end, paused);
    anim::calculateScore(level, 1090, 60, carX, 5, start, end, paused);
  }
};

TEST_F(ScoreTest, FirstSuccessAfter25SecondsWith3PausedScores53800) {
  succeed(5, 1199, 1000, 1025, 3);
  auto r = row(5);
  EXPECT_EQ(r.totalRetry, 1);
  EXPECT_EQ(r.levelTime, 22);
  EXPECT_EQ(r.levelBestTime, 22);
  EXPECT_EQ(r.levelScore, 53800);
  EXPECT_EQ(r.levelBestScore, 53800);
  EXPECT_EQ(r.totalStar, 3);
  auto d = gameData();
  EXPECT_EQ(d.playlevelStar, 3);
  EXPECT_EQ(d.highScore, 53800);
  EXPECT_EQ(anim::newBestMark(), 0);  // the old best was 0
  EXPECT_EQ(row(4).totalRetry, 0);
}

TEST_F(ScoreTest, TimeAndRetryBonuses) {
  struct Case {
    int earlierAttempts;  // counted before this success
    std::int64_t seconds;
    int carX, score;
  };
  const Case cases[] = {
      {0, 0, 1199, 40000 + 6000 + 10000}, {0, 59, 1199, 40000 + 100 + 10000}, {0, 60, 1199, 50000},
      {0, 61, 1199, 50000},               {1, 30, 1199, 40000 + 3000 + 5000}, {2, 30, 1199, 40000 + 3000 + 2500},
      {3, 30, 1199, 43000},               {9, 90, 1130, 5000},
  };
  int level = 1;
  for (const auto& c : cases) {
    sql(Sql("UPDATE levelInfo SET totalRetry = ") << c.earlierAttempts << " WHERE levelNo = " << level);
    succeed(level, c.carX, 5000, 5000 + c.seconds, std::nullopt);
    EXPECT_EQ(row(level).levelScore, c.score) << "attempts " << c.earlierAttempts << ", " << c.seconds << " s";
    ++level;
  }
}

TEST_F(ScoreTest, BestScoreStarsAndTheNewBestMark) {
  succeed(7, 1199, 0, 20, std::nullopt);  // 40000 + 4000 + 10000
  EXPECT_EQ(row(7).levelBestScore, 54000);

  // A weaker 1-star success keeps the best score and the stored 3 stars.
  succeed(7, 1130, 0, 100, std::nullopt);  // 5000 + 5000 for the second attempt
  EXPECT_EQ(row(7).levelScore, 10000);
  EXPECT_EQ(row(7).levelBestScore, 54000);
  EXPECT_EQ(row(7).totalStar, 3);
  EXPECT_EQ(gameData().playlevelStar, 1);
  EXPECT_EQ(anim::newBestMark(), 0);

  // Beating a non-zero best sets the mark.
  sql("UPDATE levelInfo SET totalRetry = 0 WHERE levelNo = 7");
  succeed(7, 1199, 0, 10, std::nullopt);  // 40000 + 5000 + 10000
  EXPECT_EQ(row(7).levelBestScore, 55000);
  EXPECT_EQ(anim::newBestMark(), 1);

  // The mark speaks of the latest success only: an equal score clears it.
  sql("UPDATE levelInfo SET totalRetry = 0 WHERE levelNo = 7");
  succeed(7, 1199, 0, 10, std::nullopt);
  EXPECT_EQ(row(7).levelBestScore, 55000);
  EXPECT_EQ(anim::newBestMark(), 0);

  // highScore is the sum of all best scores.
  succeed(8, 1199, 0, 60, std::nullopt);  // 50000
  EXPECT_EQ(gameData().highScore, 55000 + 50000);
}

TEST_F(ScoreTest, BestTimeOnlyFromSuccesses) {
  anim::calculateTime(anim::kAttemptSuccess, 3, 0, 30);
  EXPECT_EQ(row(3).levelBestTime, 30);
  anim::calculateTime(anim::kAttemptSuccess, 3, 0, 45);  // longer: the best stays
  EXPECT_EQ(row(3).levelBestTime, 30);
  anim::calculateTime(anim::kAttemptFailed, 3, 0, 5);
  anim::calculateTime(anim::kAttemptSkip, 3, 0, 4);
  auto r = row(3);
  EXPECT_EQ(r.levelBestTime, 30);
  EXPECT_EQ(r.totalRetry, 4);
  EXPECT_EQ(r.levelTime, 30 + 45 + 5 + 4);
  EXPECT_EQ(r.levelSkip, 1);
  anim::calculateTime(anim::kAttemptSuccess, 3, 0, 12);
  EXPECT_EQ(row(3).levelBestTime, 12);

  // A clock that went back adds no negative time.
  anim::calculateTime(anim::kAttemptFailed, 3, 100, 90);
  EXPECT_EQ(row(3).levelTime, 30 + 45 + 5 + 4 + 12);
}

TEST_F(ScoreTest, SkipPayoutsAtMostOnePerCall) {
  struct Case {
    int totalStars;
    std::vector<int> condBefore;
    int skipsBefore;
    std::vector<int> condAfter;
    int skipsAfter;
  };
  const Case cases[] = {
      {39, {40, 1, 80, 1, 120, 1}, 1, {40, 1, 80, 1, 120, 1}, 1},
      {40, {40, 1, 80, 1, 120, 1}, 1, {40, 0, 80, 1, 120, 1}, 2},
      {79, {40, 0, 80, 1, 120, 1}, 2, {40, 0, 80, 1, 120, 1}, 2},
      {80, {40, 0, 80, 1, 120, 1}, 0, {40, 0, 80, 0, 120, 1}, 1},
      {120, {40, 0, 80, 0, 120, 1}, 1, {40, 0, 80, 0, 120, 0}, 2},
      {120, {40, 1, 80, 1, 120, 1}, 1, {40, 0, 80, 1, 120, 1}, 2},  // one award per call
      {150, {40, 0, 80, 0, 120, 0}, 3, {40, 0, 80, 0, 120, 0}, 3},
  };
  for (const auto& c : cases) {
    sql("UPDATE levelInfo SET totalStar = 0");
    sql(Sql("UPDATE levelInfo SET totalStar = 3 WHERE levelNo <= ") << c.totalStars / 3);
    if (c.totalStars % 3) sql(Sql("UPDATE levelInfo SET totalStar = ") << c.totalStars % 3 << " WHERE levelNo = 50");
    setGameData([&](anim::GameData& d) {
      d.skipCond = c.condBefore;
      d.skipCount = c.skipsBefore;
    });
    anim::calculateStar();
    auto d = gameData();
    EXPECT_EQ(d.skipCond, c.condAfter) << c.totalStars << " stars";
    EXPECT_EQ(d.skipCount, c.skipsAfter) << c.totalStars << " stars";
  }
}

TEST_F(ScoreTest, SuccessCrossing40StarsPaysOneSkip) {
  sql("UPDATE levelInfo SET totalStar = 3 WHERE levelNo <= 13");  // 39 stars
  succeed(14, 1130, 0, 30, std::nullopt);                          // 1 star: 40
  EXPECT_EQ(gameData().skipCount, 2);
  succeed(15, 1199, 0, 30, std::nullopt);  // 43: nothing until 80
  auto d = gameData();
  EXPECT_EQ(d.skipCount, 2);
  EXPECT_EQ(d.skipCond, (std::vector<int>{40, 0, 80, 1, 120, 1}));
  // The other keys of the record came through the rewrites.
  EXPECT_EQ(d.gamePlayed, 1);
  EXPECT_EQ(d.tableCreate, 0);
}

TEST_F(ScoreTest, MissingGameDataSkipsItsStepsButScoresTheRow) {
  std::filesystem::remove(docPath("game-data.txt"));
  succeed(2, 1199, 0, 30, std::nullopt);
  EXPECT_EQ(row(2).levelScore, 40000 + 3000 + 10000);
  EXPECT_FALSE(docExists("game-data.txt"));
}

TEST_F(ScoreTest, CountersAndSumsStopAtTheTopOfTheRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // A skip paid out to a count already at the top: it stays there.
  setGameData([&](anim::GameData& d) {
    d.skipCond = {0, 5, 80, 1, 120, 1};
    d.skipCount = kMax;
  });
  succeed(1, 1199, 0, 30, std::nullopt);
  EXPECT_EQ(gameData().skipCount, kMax);
  // Best scores whose sum is past the range, one of them past 64 bits' half.
  sql(Sql("UPDATE levelInfo SET levelBestScore = ") << kMax << " WHERE levelNo BETWEEN 2 AND 5");
  sql("UPDATE levelInfo SET levelBestScore = 9223372036854775807 WHERE levelNo = 6");
  succeed(7, 1199, 0, 30, std::nullopt);
  EXPECT_EQ(gameData().highScore, kMax);
  // A statistic at the top of the int range moves on past it: the row's
  // counts are 64-bit, as SQLite keeps them (their own top: the retry test
  // of the level scene).
  sql(Sql("UPDATE levelInfo SET totalRetry = ") << kMax << " WHERE levelNo = 8");
  anim::calculateTime(anim::kAttemptFailed, 8, 0, 10);
  EXPECT_EQ(row(8).totalRetry, std::int64_t{kMax} + 1);
  // Stars past 64 bits' half in two rows: their total stops at the top and
  // a win still pays the skip that total has earned.
  setGameData([&](anim::GameData& d) { d.skipCount = 1; });
  sql("UPDATE levelInfo SET totalStar = 9223372036854775807 WHERE levelNo IN (1, 2)");
  succeed(9, 1199, 0, 30, std::nullopt);
  EXPECT_EQ(gameData().skipCount, 2);
  EXPECT_EQ(gameData().skipCond, (std::vector<int>{0, 0, 80, 0, 120, 1}));
  // A win on such a row keeps its stars as they stand, not cut to int.
  succeed(1, 1199, 0, 30, std::nullopt);
  EXPECT_EQ(row(1).totalStar, INT64_MAX);
}
