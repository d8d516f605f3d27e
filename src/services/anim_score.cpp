/*
 * Turns an ended attempt into the level's database row and the game-data record. calculateTime()
 * adds the attempt and its seconds to the row; after a success calculateScore() must follow it,
 * because the retry bonus reads the count just stored. calculateScore() stores stars and score,
 * lets calculateStar() sum the stored stars and pay extra skips, then sums the best scores into
 * highScore. The steps hand results on through the database and the record, so the order of their
 * writes matters.
 */
#include "services/anim_score.h"

#include <algorithm>

#include "services/anim_kit.h"
#include "services/saved_state.h"

namespace anim {

namespace {

constexpr int kZoneScores[] = {5000, 20000, 40000, 20000, 5000};

// The statements of a result, each written once: prepareResultStatements()
// makes them ready with any numbers, and the steps below run them.
Sql rowSql(int level) { return Sql("SELECT * FROM levelInfo WHERE levelNo = ") << level; }

// Only a success stores the best time, and only a skip sets levelSkip. A mode outside the three
// gives nullopt, and calculateTime() then writes nothing.
std::optional<Sql> attemptSql(int mode, std::int64_t count, std::int64_t total, std::int64_t best, int level) {
  switch (mode) {
    case kAttemptFailed:
      return Sql("UPDATE levelInfo SET totalRetry = ") << count << ", levelTime = " << total
                                                       << " WHERE levelNo = " << level << "; ";
    case kAttemptSuccess:
      return Sql("UPDATE levelInfo SET totalRetry = ") << count << ", levelTime = " << total
                                                       << ", levelBestTime = " << best << " WHERE levelNo = " << level
                                                       << "; ";
    case kAttemptSkip:
      return Sql("UPDATE levelInfo SET totalRetry = ") << count << ", levelTime = " << total
                                                       << ", levelSkip = 1 WHERE levelNo = " << level << "; ";
    default:
      return std::nullopt;
  }
}

Sql scoreSql(std::int64_t score, std::int64_t stars, int level) {
  return Sql("UPDATE levelInfo SET levelScore = ") << score << ", totalStar = " << stars << " WHERE levelNo = "
                                                   << level << "; ";
}

Sql bestScoreSql(std::int64_t score, int level) {
  return Sql("UPDATE levelInfo SET levelBestScore = ") << score << " WHERE levelNo = " << level << "; ";
}

const Sql& bestScoresSql() {
  static const Sql s("SELECT levelBestScore FROM levelInfo WHERE levelBestScore > 0");
  return s;
}

const Sql& starsSql() {
  static const Sql s("SELECT totalStar FROM levelInfo WHERE totalStar > 0");
  return s;
}

std::optional<LevelInfoRow> levelRow(int level) {
  // A failed query also comes back empty, so it is treated like a level without a row.
  auto rows = db().query(rowSql(level));
  if (rows.empty()) return std::nullopt;
  return levelInfoRowFrom(rows.front());
}

// The count already includes this success: a first try reads 1 and earns 10000, a fourth or later
// earns nothing.
int retryBonus(std::int64_t totalRetry) {
  switch (totalRetry) {
    case 1: return 10000;
    case 2: return 5000;
    case 3: return 2500;
    default: return 0;
  }
}

}  // namespace

std::int64_t playSeconds(std::int64_t startSeconds, std::int64_t endSeconds,
                         std::optional<std::int64_t> pausedSeconds) {
  std::int64_t t = endSeconds - startSeconds - pausedSeconds.value_or(0);
  // A clock set back, or paused seconds rounded up past the play, must not
  // take time away from the level's total.
  return std::max<std::int64_t>(t, 0);
}

void calculateTime(int mode, int level, std::int64_t startSeconds, std::int64_t endSeconds,
                   std::optional<std::int64_t> pausedSeconds) {
  auto row = levelRow(level);
  if (!row) return;
  const std::int64_t t = playSeconds(startSeconds, endSeconds, pausedSeconds);
  const std::int64_t count = addSaturated(row->totalRetry, 1);
  const std::int64_t total = addSaturated(row->levelTime, t);
  // A stored 0 means no best time yet, so a first success in 42 s stores 42, and a later one in 50
  // s leaves it.
  const std::int64_t best = (t < row->levelBestTime || row->levelBestTime == 0) ? t : row->levelBestTime;
  if (auto sql = attemptSql(mode, count, total, best, level)) db().exec(*sql);
}

int zoneScore(double leftPoleX, double sliceWidth, int carX, int sliceCount) {
  // The score table has five entries; the cap keeps the index inside it.
  const int n = std::min(sliceCount, 5);
  for (int i = 1; i <= n; ++i) {
    // With the left pole at 100, slices 20 wide and carX 130, 142 is past the edges 120 and 140
    // but within 160: the third slice, 40000.
    if (carX + 12 <= leftPoleX + i * sliceWidth) return kZoneScores[i - 1];
  }
  return 0;
}

int starsForZoneScore(int zone) {
  // Percent of the top zone score: 40000 gives 100 and 3 stars, 20000 gives 50 and 2, 5000 gives
  // 12 and 1. A zone of 0 still gets 1 star.
  const int p = 100 * zone / 40000;
  if (p >= 80) return 3;
  if (p >= 50) return 2;
  return 1;
}

void calculateScore(int level, double leftPoleX, double sliceWidth, int carX, int sliceCount,
                    std::int64_t startSeconds, std::int64_t endSeconds,
                    std::optional<std::int64_t> pausedSeconds) {
  // The mark speaks of this success only: a badge left over from a success
  // whose panel never showed must not appear on a later panel.
  setNewBestMark(0);

  const int zone = zoneScore(leftPoleX, sliceWidth, carX, sliceCount);
  if (auto row = levelRow(level)) {
    const int stars = starsForZoneScore(zone);
    if (auto data = loadGameData()) {
      data->playlevelStar = stars;
      writeGameData(*data);
    }
    // playlevelStar holds this attempt's stars while the row keeps the best, so a 1-star replay of
    // a 3-star level leaves 3.
    const std::int64_t storedStars = std::max<std::int64_t>(row->totalStar, stars);

    std::int64_t score = zone;
    const std::int64_t t = playSeconds(startSeconds, endSeconds, pausedSeconds);
    // A success in 45 s on the first try in the middle zone scores 40000 + 1500 + 10000 = 51500.
    if (t <= 60) score += (60 - t) * 100;
    score += retryBonus(row->totalRetry);

    db().exec(scoreSql(score, storedStars, level));
    if (row->levelBestScore < score || row->levelBestScore == 0) {
      db().exec(bestScoreSql(score, level));
      // The first score of a level becomes its best without the badge, as there was none to beat.
      if (row->levelBestScore != 0) setNewBestMark(1);
    }
    calculateStar();
  }

  std::int64_t sum = 0;
  for (const auto& r : db().query(bestScoresSql()))
    sum = addSaturated(sum, r.integer("levelBestScore"));
  // Loaded again because calculateStar() may have written new skips; writing the earlier copy
  // would undo them.
  if (auto data = loadGameData()) {
    data->highScore = saturatedInt(sum);
    writeGameData(*data);
  }
}

void calculateStar() {
  std::int64_t total = 0;
  for (const auto& r : db().query(starsSql()))
    total = addSaturated(total, r.integer("totalStar"));

  auto data = loadGameData();
  if (!data) return;
  auto& cond = data->skipCond;
  // skipCond holds pairs of star threshold and award, and a paid award is set to 0. Only the first
  // unpaid pair is looked at: with 10, 1, 20, 2 and 25 stars, this call pays 1 and the next pays
  // 2.
  for (std::size_t i = 0; i + 1 < cond.size(); i += 2) {
    if (cond[i + 1] == 0) continue;
    if (cond[i] <= total) {
      data->skipCount = saturatedInt(addSaturated(data->skipCount, cond[i + 1]));
      cond[i + 1] = 0;
    }
    break;
  }
  // The record is written anew whole, from its twelve keys.
  writeGameData(*data);
}

void prepareResultStatements() {
  // Preparing runs nothing, so level 0 is not touched. Statements are kept by their text without
  // the numbers, which is why zeros serve for later values.
  Db& d = db();
  d.prepare(rowSql(0));
  for (int mode : {kAttemptFailed, kAttemptSuccess, kAttemptSkip})
    if (auto sql = attemptSql(mode, 0, 0, 0, 0)) d.prepare(*sql);
  d.prepare(scoreSql(0, 0, 0));
  d.prepare(bestScoreSql(0, 0));
  d.prepare(bestScoresSql());
  d.prepare(starsSql());
}

}  // namespace anim
