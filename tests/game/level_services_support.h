// A game started to its menu, with the saved files and the 50 rows of
// levelInfo in place, for testing the level services directly.
#pragma once

#include "support/game_fixture.h"

class LevelServicesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    startToMenu();
  }

  // A statement through the test's own connection.
  void sql(const Sql& statement) {
    Db db;
    ASSERT_TRUE(db.open("data.db"));
    ASSERT_TRUE(db.exec(statement));
  }
  anim::LevelInfoRow row(int level) {
    auto rows = dbRows();
    EXPECT_GE(static_cast<int>(rows.size()), level);
    return rows.at(level - 1);
  }
  anim::GameData gameData() { return anim::readGameData(); }
  void setGameData(const std::function<void(anim::GameData&)>& change) {
    anim::GameData d = anim::readGameData();
    change(d);
    ASSERT_TRUE(anim::writeGameData(d));
  }
  int progress() { return anim::readLevelProgress().level(1); }
  void setProgress(int level) {
    anim::LevelProgress p = anim::readLevelProgress();
    p.setLevel(level);
    ASSERT_TRUE(anim::writeLevelProgress(p));
  }

  // Puts a panel on the stage where the level slides it.
  void showPanel(const eng::GroupPtr& panel, double y) {
    eng::stage().insert(panel);
    panel->y = y;
  }
  // A visible object with the name under the root (front-most), or null.
  eng::DisplayObject* named(const std::string& name, eng::DisplayObject* root = nullptr) {
    eng::DisplayObject* found = nullptr;
    testsupport::forEachObject(root ? root : &eng::stage(), [&](eng::DisplayObject* o) {
      if (o->name == name && o->effectivelyVisible()) found = o;
    });
    return found;
  }
  // Any object with the name under the root, shown or not.
  eng::DisplayObject* findNamed(const std::string& name, eng::DisplayObject* root) {
    eng::DisplayObject* found = nullptr;
    testsupport::forEachObject(root, [&](eng::DisplayObject* o) {
      if (o->name == name) found = o;
    });
    return found;
  }
  int countNamed(const std::string& name, eng::DisplayObject* root) {
    int n = 0;
    testsupport::forEachObject(root, [&](eng::DisplayObject* o) {
      if (o->name == name) ++n;
    });
    return n;
  }
  void tapObject(eng::DisplayObject* o) {
    ASSERT_NE(o, nullptr);
    eng::Bounds b = o->stageBounds();
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
};
