// Driving a level headless as a player does: into the level from the level
// selection (with the levels before it passed), waiting for Go, setting the
// meter, Go, and running to the pole test; and looking at the world group.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "level/level_module.h"
#include "level/visit.h"
#include "levels/sheets.h"
#include "levels/two_stage_run.h"
#include "shell/level_selection.h"
#include "support/game_fixture.h"

class LevelDrive : public GameTest {
 protected:
  lvl::Visit* v() { return lvl::currentVisit(); }

  // From the menu through the level selection into level n's scene, with
  // `progress` the highest level passed (by default the levels before n),
  // whatever the scene then shows.
  void openLevel(int n, int progress = -1) {
    if (progress < 0) progress = n - 1;
    putDoc("level.txt", "[{\"level\":" + std::to_string(progress) + "},{\"level\":0},{\"level\":0}]");
    startToMenu();
    playLevelFromMenu(n);
  }
  // From the menu shown through the level selection into level n's scene,
  // with the progress that is saved.
  void playLevelFromMenu(int n) {
    tapButton("playButton");
    ASSERT_TRUE(runUntil([] { return eng::currentScene() == "levelSelection"; }, 3000));
    run(400);
    double x = 0, y = 0;
    levelselect::buttonCentre(n, x, y);
    tap(x, y);
    std::string scene = "level_" + std::to_string(n);
    ASSERT_TRUE(runUntil([&] { return eng::currentScene() == scene; }, 3000));
  }
  // The same, into a level that is played.
  void enterLevel(int n, int progress = -1) {
    openLevel(n, progress);
    ASSERT_NE(v(), nullptr);
  }
  void retryAndReenter(int n) {
    tapButton("retryButton");
    std::string scene = "level_" + std::to_string(n);
    ASSERT_TRUE(runUntil([] { return eng::currentScene() == "loadlevel"; }, 3000));
    ASSERT_TRUE(runUntil([&] { return eng::currentScene() == scene; }, 3000));
    ASSERT_NE(v(), nullptr);
  }
  void waitForGo(double maxMs = 10000) {
    ASSERT_TRUE(runUntil([&] { return v() && v()->goButton->effectivelyVisible(); }, maxMs));
  }
  // Drags the meter's thumb from its centre to the screen y and lets go (a
  // drag, so no tap reaches the picture below).
  void dragSliderTo(double y) {
    eng::injectTouch(eng::Phase::Began, 55, 110);
    frames(1);
    eng::injectTouch(eng::Phase::Moved, 55, (110 + y) / 2);
    frames(1);
    eng::injectTouch(eng::Phase::Moved, 55, y);
    frames(1);
    eng::injectTouch(eng::Phase::Ended, 55, y);
    frames(1);
  }
  // Sets the meter with the slider's down and up buttons and presses Go.
  void goAt(int meter) {
    while (v()->meter > meter) tapButton("upButton");
    while (v()->meter < meter) tapButton("downButton");
    tapButton("startButton");
  }
  bool runToPoleTest(double maxMs = 60000) {
    return runUntil([&] { return v() && v()->outcome.tested; }, maxMs);
  }
  // A run at `meter` whose car is then placed at x on the road: the pole test
  // passes or fails, and a pass stores its stars.
  void poleTestAt(int level, int meter, double x, bool passes, int stars, double goWaitMs = 10000) {
    SCOPED_TRACE(testing::Message() << "car x " << x);
    enterLevel(level);
    waitForGo(goWaitMs);
    goAt(meter);
    ASSERT_TRUE(runUntil([&] { return runEnded(); }));
    v()->placeCar(x, 203, true);
    ASSERT_TRUE(runToPoleTest(1500));
    EXPECT_EQ(v()->outcome.passed, passes);
    if (passes) {
      EXPECT_EQ(docJson("game-data.txt")["playlevelStar"], stars);
    }
  }
  bool runEnded() { return v() && v()->started && !v()->runFlag; }
  // A two-stage level: the drive stage, and the first drive at the meter
  // value until it ends (true for a zone-1 stop).
  int stage() { return lvl::driveStage(*v()); }
  bool firstDrive(int meter) {
    waitForGo();
    goAt(meter);
    EXPECT_TRUE(v()->runFlag);
    EXPECT_TRUE(runUntil([&] { return !v()->runFlag; }, 30000));
    return !v()->started && stage() == 1;
  }
  // The level selection's pages layer (its x shows the page: 0, -480, -960).
  eng::Group* pages() {
    eng::DisplayObject* found = nullptr;
    testsupport::forEachObject(&eng::stage(), [&](eng::DisplayObject* o) {
      if (o->name == "pages") found = o;
    });
    return static_cast<eng::Group*>(found);
  }
  // A new start of the app on an empty data folder (the next case of a table).
  void freshStart() {
    eng::shutdownEngine();
    for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
  }
  int count(const std::string& text) { return static_cast<int>(traceWith(text).size()); }
  anim::LevelInfoRow row(int n) {
    auto rows = dbRows();
    return static_cast<int>(rows.size()) >= n ? rows[n - 1] : anim::LevelInfoRow{};
  }

  // World group children.
  int worldIndex(const std::function<bool(eng::DisplayObject*)>& match, int from = 0) {
    const auto& kids = v()->world->children();
    for (std::size_t i = from; i < kids.size(); ++i)
      if (match(kids[i].get())) return static_cast<int>(i);
    return -1;
  }
  int imageIndex(const std::string& file, int from = 0) {
    return worldIndex(
        [&](eng::DisplayObject* o) {
          return o->kind() == eng::Kind::Image && static_cast<eng::Image*>(o)->file() == file;
        },
        from);
  }
  int namedIndex(const std::string& name, int from = 0) {
    return worldIndex([&](eng::DisplayObject* o) { return o->name == name; }, from);
  }
  eng::DisplayObject* named(const std::string& name) {
    int i = namedIndex(name);
    return i < 0 ? nullptr : v()->world->child(i).get();
  }
  std::vector<eng::DisplayObject*> allNamed(const std::string& name) {
    std::vector<eng::DisplayObject*> out;
    for (auto& c : v()->world->children())
      if (c->name == name) out.push_back(c.get());
    return out;
  }
  std::vector<eng::Image*> images(const std::string& file) {
    std::vector<eng::Image*> out;
    for (auto& c : v()->world->children())
      if (c->kind() == eng::Kind::Image && static_cast<eng::Image*>(c.get())->file() == file)
        out.push_back(static_cast<eng::Image*>(c.get()));
    return out;
  }
  // Milestone labels drawn in the world, in order.
  std::vector<std::string> milestoneLabels() {
    std::vector<std::string> out;
    for (auto& c : v()->world->children())
      if (c->kind() == eng::Kind::Text) out.push_back(static_cast<eng::Text*>(c.get())->text());
    return out;
  }
};
