// Counting attempts, scoring a stop between the poles, and paying out the
// extra skips that the total of best stars earns. All SQL goes through anim's
// own connection; game-data.txt is read afresh and written whole by every
// step that changes it.
#pragma once

#include <cstdint>
#include <optional>

namespace anim {

// calculateTime modes.
inline constexpr int kAttemptFailed = 1;
inline constexpr int kAttemptSuccess = 2;
inline constexpr int kAttemptSkip = 3;

// Play seconds of an attempt: end - start - paused, never below 0.
std::int64_t playSeconds(std::int64_t startSeconds, std::int64_t endSeconds,
                         std::optional<std::int64_t> pausedSeconds);

// Counts one ended attempt of the level (mode 1 failed, 2 success, 3 skip).
void calculateTime(int mode, int level, std::int64_t startSeconds, std::int64_t endSeconds,
                   std::optional<std::int64_t> pausedSeconds = std::nullopt);

// The zone score of a car stopped at carX: the first of the sliceCount slices
// (5000, 20000, 40000, 20000, 5000) whose right edge is at least carX + 12.
// 0 when the car lies beyond the last slice.
int zoneScore(double leftPoleX, double sliceWidth, int carX, int sliceCount = 5);
// Stars of an attempt from its zone score alone: 3, 2 or 1.
int starsForZoneScore(int zone);

// Scores one success; called once, right after calculateTime in mode 2.
// sliceWidth = (right pole x - left pole x) / sliceCount, carX floored.
void calculateScore(int level, double leftPoleX, double sliceWidth, int carX, int sliceCount,
                    std::int64_t startSeconds, std::int64_t endSeconds,
                    std::optional<std::int64_t> pausedSeconds = std::nullopt);

// Turns the total of best stars into extra skips (one award at most per call).
void calculateStar();

// Makes the statements of the steps above ready on anim's connection, so that
// the frame that counts a result only runs them.
void prepareResultStatements();

}  // namespace anim
