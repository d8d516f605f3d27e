/*
 * Drives a vertical slider through five touch gestures and prints the events that each one raises,
 * clearing the log between them. Only the thumb's limits are asserted; the rest is output to read.
 */
#include "support/game_fixture.h"
#include "level/slider.h"
namespace {
class SliderTmp : public GameTest {};
TEST_F(SliderTmp, Edges) {
  startToMenu();
  std::vector<std::string> ev;
  lvl::SliderOptions o;
  o.track = "trackVertical.png"; o.thumbDefault = o.thumbOver = "powerMeterArrow.png";
  o.minValue = 0; o.maxValue = 150; o.isVertical = true; o.x = 55; o.y = 110;
  o.onEvent = [&](const lvl::SliderEvent& e) { ev.push_back(e.phase + ":" + std::to_string(e.value)); return true; };
  auto s = lvl::newSlider(o);
  eng::stage().insert(s);
  s->toFront();
  EXPECT_DOUBLE_EQ(s->thumbMin, -92.5);
  EXPECT_DOUBLE_EQ(s->thumbMax, 92.5);
  // Each touch gets its own frame, so phases are handled one by one. With the centre at 110, the
  // thumb's limits lie at stage y 17.5 and 202.5.
  auto t = [&](eng::Phase p, double y) { eng::injectTouch(p, 55, y); frames(1); };
  t(eng::Phase::Began, 110); t(eng::Phase::Ended, 17.5);
  for (auto& e : ev) printf("A %s\n", e.c_str()); ev.clear();
  t(eng::Phase::Began, 110); t(eng::Phase::Moved, 110); t(eng::Phase::Moved, 400); t(eng::Phase::Moved, 500); t(eng::Phase::Moved, -100); t(eng::Phase::Ended, 110);
  for (auto& e : ev) printf("B %s\n", e.c_str()); ev.clear();
  t(eng::Phase::Began, 110); t(eng::Phase::Moved, 150); t(eng::Phase::Cancelled, 160);
  // Value and thumb are read after the whole gesture, so every line repeats the final state.
  for (auto& e : ev) printf("C %s value %f thumb %f\n", e.c_str(), s->value, s->thumbDefault->y); ev.clear();
  printf("C value %f thumb %f over vis %d def vis %d focus %d\n", s->value, s->thumbDefault->y, s->thumbOver->isVisible, s->thumbDefault->isVisible, s->isFocus);
  t(eng::Phase::Began, 110); t(eng::Phase::Ended, 202.5);
  for (auto& e : ev) printf("D %s\n", e.c_str()); ev.clear();
  // No Began precedes this move.
  t(eng::Phase::Moved, 150); t(eng::Phase::Ended, 150);
  for (auto& e : ev) printf("E %s\n", e.c_str()); ev.clear();
}
}
