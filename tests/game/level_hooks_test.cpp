// The points at which later levels' items change the common level scene:
// the layers of the world build, the picture item, the sheet fields that
// later levels set, the re-timing numbers, the split Go, the final result,
// announcements between items and an item's own per-frame handler. Level 2
// is played with its sheet changed, as a player would play it.
#include <algorithm>
#include <memory>

#include "engine/audio.h"
#include "level/item.h"
#include "level/level_module.h"
#include "level/visit.h"
#include "levels/catalogue.h"
#include "levels/sheets.h"
#include "shell/level_selection.h"
#include "level_drive.h"

namespace {

using Log = std::shared_ptr<std::vector<std::string>>;

class HookTest : public LevelDrive {
 protected:
  // Level 2, played with the given changes to its sheet.
  void enterLevel2(const std::function<void(lvl::Sheet&)>& change) {
    lvl::setSheetOverride(2, [change] {
      auto s = lvl::level2Sheet();
      change(s);
      return std::optional<lvl::Sheet>(s);
    });
    enterLevel(2);
  }
  void TearDown() override {
    lvl::setSheetOverride(2, nullptr);
    GameTest::TearDown();
  }
  void waitForGo() {
    ASSERT_TRUE(runUntil([&] { return v() && v()->goButton->effectivelyVisible(); }, 8000));
  }
  // Go at a speed that ends the run in the sand, well short of the road's end.
  void goIntoTheSand() {
    v()->setMeter(140);
    tapButton("startButton");
  }
  void retryAndReenter() {
    tapButton("retryButton");
    ASSERT_TRUE(runUntil([] { return eng::currentScene() == "loadlevel"; }, 3000));
    ASSERT_TRUE(runUntil([] { return eng::currentScene() == "level_2"; }, 3000));
  }
  // Index of the first child of the world group that matches.
  int worldIndex(const std::function<bool(eng::DisplayObject*)>& match) {
    const auto& kids = v()->world->children();
    for (std::size_t i = 0; i < kids.size(); ++i)
      if (match(kids[i].get())) return static_cast<int>(i);
    return -1;
  }
  int imageIndex(const std::string& file) {
    return worldIndex([&](eng::DisplayObject* o) {
      return o->kind() == eng::Kind::Image && static_cast<eng::Image*>(o)->file() == file;
    });
  }
  int namedIndex(const std::string& name) {
    return worldIndex([&](eng::DisplayObject* o) { return o->name == name; });
  }
  static lvl::ItemUse picture(const std::string& file, lvl::Place place, nlohmann::json more = {}) {
    nlohmann::json p = {{"file", file}, {"w", 40}, {"h", 20}, {"x", 600}, {"y", 150}};
    for (auto& [k, val] : more.items()) p[k] = val;
    return lvl::ItemUse::of("picture", p, place);
  }
};

// Records what the common scene asks of it.
struct Recorder : lvl::Item {
  Log log;
  explicit Recorder(Log l) : log(std::move(l)) {}
  void buildPart(lvl::Visit&, lvl::Place p) override { log->push_back("part " + std::to_string(int(p))); }
  void resultFinal(lvl::Visit&) override { log->push_back("final"); }
  void notify(lvl::Visit&, const std::string& e) override { log->push_back("notify " + e); }
};

TEST_F(HookTest, EachPlaceDrawsInItsLayerAndMultiPartItemsSeeEveryPlace) {
  auto log = std::make_shared<std::vector<std::string>>();
  enterLevel2([log](lvl::Sheet& s) {
    s.items.push_back(picture("a.png", lvl::Place::AfterBackdrops));
    s.items.push_back(picture("b.png", lvl::Place::AfterFloor));
    s.items.push_back(picture("c.png", lvl::Place::AfterRoad));
    s.items.push_back(picture("d.png", lvl::Place::Default));
    s.items.push_back(picture("e.png", lvl::Place::AfterPoles));
    s.items.push_back(lvl::ItemUse::local("recorder", [log] { return std::make_unique<Recorder>(log); }));
  });
  int a = imageIndex("a.png"), intro = imageIndex("1sand.png"), floor = namedIndex("floor"),
      b = imageIndex("b.png"), road = imageIndex("Road2.png"), c = imageIndex("c.png"),
      mile = imageIndex("mile-stone.png"), d = imageIndex("d.png"), pole = namedIndex("rightPole"),
      e = imageIndex("e.png"), car = namedIndex("car");
  ASSERT_GE(a, 0);
  EXPECT_LT(a, intro);  // trees and sky art stand behind an intro picture
  EXPECT_LT(intro, floor);
  EXPECT_LT(floor, b);
  EXPECT_LT(b, road);  // ramp art under the road images
  EXPECT_LT(road, c);
  EXPECT_LT(c, mile);  // a ditch picture under the milestones
  EXPECT_LT(mile, d);
  EXPECT_LT(d, pole);
  EXPECT_LT(pole, e);
  EXPECT_LT(e, car);
  using P = lvl::Place;
  std::vector<std::string> want;
  for (P p : {P::AfterBackdrops, P::BeforeGround, P::AfterFloor, P::AfterRoad, P::AfterGround, P::AfterPoles,
              P::AfterCar})
    want.push_back("part " + std::to_string(int(p)));
  EXPECT_EQ(*log, want);
}

TEST_F(HookTest, PictureItemPlacesItsImageAndShowsAnIntroPictureUntilTheFirstGo) {
  enterLevel2([](lvl::Sheet& s) {
    s.items.push_back(picture("edge.png", lvl::Place::AfterGround,
                              {{"leftEdge", true}, {"yScale", 1.4}, {"rotation", -5}, {"alpha", 0.5}}));
    s.items.push_back(picture("hud.png", lvl::Place::AfterGround, {{"layer", "hud"}}));
    s.items.push_back(picture("front.png", lvl::Place::BeforeGround, {{"front", true}}));
    s.items.push_back(picture("second-intro.png", lvl::Place::AfterGround, {{"introOnly", true}}));
  });
  auto* edge = static_cast<eng::Image*>(v()->world->children()[imageIndex("edge.png")].get());
  EXPECT_DOUBLE_EQ(edge->x, 600);
  EXPECT_DOUBLE_EQ(edge->refX(), 0);  // x names the left edge
  EXPECT_DOUBLE_EQ(edge->yScale, 1.4);
  EXPECT_DOUBLE_EQ(edge->rotation, -5);
  EXPECT_DOUBLE_EQ(edge->alpha, 0.5);
  EXPECT_EQ(imageIndex("hud.png"), -1);
  EXPECT_EQ(imagesShown("hud.png"), 1);  // in the HUD group, which never scrolls
  EXPECT_GT(imageIndex("front.png"), namedIndex("car"));
  EXPECT_EQ(imagesShown("second-intro.png"), 1);
  waitForGo();
  goIntoTheSand();
  run(500);
  retryAndReenter();
  EXPECT_EQ(imagesShown("second-intro.png"), 0);  // the first Go wrote levelPlay 1
  EXPECT_EQ(imagesShown("edge.png"), 1);
}

TEST_F(HookTest, SheetFieldsOfLaterLevels) {
  enterLevel2([](lvl::Sheet& s) {
    s.floor = {{0, 325, 100}, {475, 1550}};
    s.leftWallX = 80;
    s.goWritesLevelPlay = false;
  });
  EXPECT_DOUBLE_EQ(v()->floorRects[0]->height(), 100);
  EXPECT_DOUBLE_EQ(v()->floorRects[1]->height(), 10);
  EXPECT_DOUBLE_EQ(v()->leftWall->x, 80);
  waitForGo();
  goIntoTheSand();
  run(500);
  retryAndReenter();
  EXPECT_EQ(imagesShown("1sand.png"), 1);  // Go left levelPlay at 0
  EXPECT_EQ(dbRows()[1].levelPlay, 0);
}

TEST(LevelSheetFields, BadValuesNameTheLevel) {
  std::vector<std::function<void(lvl::Sheet&)>> bad = {
      [](lvl::Sheet& s) { s.floor[0].height = 0; },
      [](lvl::Sheet& s) { s.leftWallX = -1; },
      [](lvl::Sheet& s) { s.leftWallX = 5000; },
      [](lvl::Sheet& s) { s.resumeWatcherMs = 0; },
  };
  for (std::size_t i = 0; i < bad.size(); ++i) {
    auto s = lvl::level2Sheet();
    bad[i](s);
    try {
      lvl::checkSheet(s);
      ADD_FAILURE() << "case " << i << " accepted";
    } catch (const lvl::SheetError& e) {
      EXPECT_NE(std::string(e.what()).find("level 2"), std::string::npos) << e.what();
    }
  }
  lvl::registerCatalogue();
  for (nlohmann::json p : {nlohmann::json{{"file", "x.png"}, {"w", 1}, {"h", 1}, {"x", 0}, {"y", 0}, {"layer", "sky"}},
                           nlohmann::json{{"file", ""}, {"w", 1}, {"h", 1}, {"x", 0}, {"y", 0}},
                           nlohmann::json{{"file", "x.png"}, {"w", 1}, {"x", 0}, {"y", 0}}}) {
    auto s = lvl::level2Sheet();
    s.items.push_back(lvl::ItemUse::of("picture", p));
    EXPECT_THROW(lvl::makeItems(s), lvl::SheetError) << p.dump();
  }
}

// What a timed obstacle's re-timing reads: the active seconds of a pause are
// the same at the pause and at its resume, and earlier pauses do not count.
TEST_F(HookTest, ActiveSecondsAtResumeMatchThePause) {
  struct Timing : lvl::Item {
    std::shared_ptr<std::vector<std::int64_t>> at;
    explicit Timing(std::shared_ptr<std::vector<std::int64_t>> a) : at(std::move(a)) {}
    void pause(lvl::Visit& v) override { at->push_back(v.activeSecondsAtPause()); }
    void resume(lvl::Visit& v) override { at->push_back(v.activeSecondsAtResume()); }
  };
  auto at = std::make_shared<std::vector<std::int64_t>>();
  enterLevel2([at](lvl::Sheet& s) {
    s.items.push_back(lvl::ItemUse::local("timing", [at] { return std::make_unique<Timing>(at); }));
  });
  waitForGo();
  auto start = v()->startSeconds;
  tapButton("pauseButton");
  auto firstPause = eng::wallSeconds();
  run(5000);
  tapButton("resumeButton");
  auto firstResume = eng::wallSeconds();
  run(2000);
  tapButton("pauseButton");
  auto secondPause = eng::wallSeconds();
  run(4000);
  tapButton("resumeButton");
  ASSERT_EQ(at->size(), 4u);
  EXPECT_EQ((*at)[0], firstPause - start);
  EXPECT_EQ((*at)[1], (*at)[0]);
  // The first pause's seconds are not play time.
  EXPECT_EQ((*at)[2], secondPause - start - (firstResume - firstPause));
  EXPECT_EQ((*at)[3], (*at)[2]);
}

// A downhill start: the release arms the run and the car is launched later;
// with goStartsRunningLoop off the engine loop stays silent.
TEST_F(HookTest, GoCanArmNowAndLaunchLater) {
  struct LateLaunch : lvl::Item {
    void configure(lvl::Visit& v) override { v.opt.goStartsRunningLoop = false; }
    bool goRelease(lvl::Visit& v) override {
      if (v.refuseSpeedZero()) return true;
      v.goArm();
      v.after(100, [&v] { v.goLaunch(); });
      return true;
    }
  };
  enterLevel2([](lvl::Sheet& s) {
    s.items.push_back(lvl::ItemUse::local("late", [] { return std::make_unique<LateLaunch>(); }));
  });
  waitForGo();
  v()->setMeter(100);
  tapButton("startButton");
  EXPECT_TRUE(v()->runFlag);
  EXPECT_FALSE(v()->started);
  EXPECT_FALSE(v()->upButton->isActive);
  EXPECT_TRUE(v()->goButton->isVisible);
  run(150);
  EXPECT_TRUE(v()->started);
  EXPECT_FALSE(v()->goButton->isVisible);
  EXPECT_GT(v()->carX(), 151);
  EXPECT_FALSE(eng::channelPlaying(channels::kRunningEngine));
}

// A two-stage run replaces its first result; what stops with the level's
// result waits for the final one. Announcements reach the other items, and an
// item's own frame handler ends with its visit.
TEST_F(HookTest, FinalResultAnnouncementsAndItemFrames) {
  struct FirstResultIsAStage : lvl::Item {
    bool first = true;
    bool resultStep(lvl::Visit& v) override {
      if (!first) return false;
      first = false;
      v.announce("zone1Stop");
      v.after(200, [&v] { v.resultStep(); });
      return true;
    }
  };
  struct Framed : Recorder {
    std::shared_ptr<int> frames;
    eng::FrameListenerId id = 0;
    Framed(Log l, std::shared_ptr<int> f) : Recorder(std::move(l)), frames(std::move(f)) {}
    void built(lvl::Visit& v) override {
      id = v.onFrame([f = frames] { ++*f; });
    }
  };
  auto log = std::make_shared<std::vector<std::string>>();
  auto frames = std::make_shared<int>(0);
  enterLevel2([log, frames](lvl::Sheet& s) {
    s.items.push_back(lvl::ItemUse::local("stage", [] { return std::make_unique<FirstResultIsAStage>(); }));
    s.items.push_back(lvl::ItemUse::local("framed", [log, frames] { return std::make_unique<Framed>(log, frames); }));
  });
  log->clear();
  waitForGo();
  EXPECT_GT(*frames, 100);
  goIntoTheSand();
  ASSERT_TRUE(runUntil([&] { return v()->outcome.tested; }));
  EXPECT_EQ(*log, (std::vector<std::string>{"notify zone1Stop"}));
  EXPECT_FALSE(v()->resultShown);
  run(300);
  EXPECT_EQ(*log, (std::vector<std::string>{"notify zone1Stop", "final"}));
  EXPECT_TRUE(v()->resultShown);
  EXPECT_EQ(imagesShown("level-failed.png"), 1);
  // The handler goes with the visit.
  lvl::setSheetOverride(2, nullptr);
  tapButton("retryButton");
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "loadlevel"; }, 3000));
  int seen = *frames;
  run(1500);
  EXPECT_EQ(*frames, seen);
}

// An item may add its proximity sounds while the world is built.
TEST_F(HookTest, ProximitySoundsAddedWhileBuilding) {
  struct AddsSound : lvl::Item {
    void build(lvl::Visit& v) override {
      v.proximity.push_back(lvl::ProximitySound::at(&RunState::CollisionSound, 200, 0));
    }
  };
  enterLevel2([](lvl::Sheet& s) {
    s.items.push_back(lvl::ItemUse::local("adds", [] { return std::make_unique<AddsSound>(); }));
  });
  waitForGo();
  v()->setMeter(100);
  tapButton("startButton");
  ASSERT_TRUE(runUntil([&] { return v()->carX() > 260; }, 5000));
  EXPECT_EQ(traceWith("sound CollisionWithObject.ogg").size(), 1u);
}

}  // namespace
