// The scene manager and the display list.
#include <gtest/gtest.h>

#include "engine/display.h"
#include "engine/runtime.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

// Shared by the scenes below, which append to it as they are built and unloaded, so one list shows
// the order across scenes. It outlives a single test, which is why SetUp clears it.
std::vector<std::string> g_log;

// A scene that reports its own lifecycle. create() logs first, builds a group holding one 10 x 10
// rect, then runs onCreate if set, so a test can act while the scene is still being built and
// before its root has been returned.
struct LogScene : SceneModule {
  explicit LogScene(std::string n) : name(std::move(n)) {}
  GroupPtr create() override {
    g_log.push_back("create " + name);
    auto g = newGroup();
    auto r = newRect(g.get(), 0, 0, 10, 10);
    r->name = name;
    if (onCreate) onCreate(g);
    return g;
  }
  void unloadMe() override { g_log.push_back("unload " + name); }
  std::string name;
  std::function<void(const GroupPtr&)> onCreate;
};

// registerScene gets the addresses of these objects, so they live at file scope and stay valid for
// the whole run rather than for one test.
LogScene g_a("a"), g_b("b"), g_pop("pop");

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
    // A hook set by an earlier test would still be in place here, since the scene objects are
    // shared. g_pop needs no reset because no test gives it one.
    g_a.onCreate = g_b.onCreate = nullptr;
    registerScene("a", &g_a);
    registerScene("b", &g_b);
    registerScene("pop", &g_pop);
  }
};

}  // namespace

TEST_F(SceneTest, SwitchTakesEffectAtTheEndOfTheFrameAndUnloadsTheOutgoingAfterBuildingTheIncoming) {
  gotoScene("a");
  // gotoScene has only noted the request: the name stays empty until stepFrame reaches the end of
  // its frame.
  EXPECT_EQ(currentScene(), "");
  stepFrame();
  EXPECT_EQ(currentScene(), "a");
  ASSERT_EQ(stage().numChildren(), 1);
  // Holding the root keeps the object alive after the stage drops it, so removed() can still be
  // asked once scene b has taken over.
  GroupPtr aRoot = std::static_pointer_cast<Group>(stage().child(0));

  // Asked for in a timer: the timer's frame still runs with scene a, and
  // tweens of that frame run before the switch.
  std::string seenInTimer;
  // One frame has passed, so the clock stands at about 16.67 ms and the timer is due at 116.67.
  // runFor(100) runs six more frames and ends on exactly that one, which makes the switch visible
  // right after it.
  performWithDelay(100, [&] {
    gotoScene("b", Effect::Fade);
    seenInTimer = currentScene();
  });
  runFor(100);
  EXPECT_EQ(seenInTimer, "a");
  EXPECT_EQ(currentScene(), "b");
  // Scene b is built while a still exists. Code in a create() may therefore find the outgoing
  // scene's state in place, and its unloadMe() runs afterwards.
  EXPECT_EQ(g_log, (std::vector<std::string>{"create a", "create b", "unload a"}));
  EXPECT_TRUE(aRoot->removed());
  ASSERT_EQ(stage().numChildren(), 1);
  EXPECT_EQ(stage().child(0)->name, "b");
  // The fade is drawn on the overlay and goes away by itself.
  EXPECT_EQ(overlay().numChildren(), 1);
  runFor(400);
  EXPECT_EQ(overlay().numChildren(), 0);

  const auto& tr = traceLines();
  // Trace lines begin with the clock in whole milliseconds, cut off and not rounded: 16.67 gives
  // 16 and 116.67 gives 116.
  EXPECT_NE(std::find(tr.begin(), tr.end(), "16 scene a"), tr.end());
  EXPECT_NE(std::find(tr.begin(), tr.end(), "116 scene b"), tr.end());
}

TEST_F(SceneTest, PopupShowsAboveTheSceneAndCloseUnloadsIt) {
  gotoScene("a");
  stepFrame();
  auto extra = newRect(&stage(), 0, 0, 5, 5);  // something the game put on top of the scene
  // Unlike gotoScene, this acts at once, with no frame stepped before the checks. The popup goes
  // in directly above the scene's root: root at 0, popup at 1, and extra pushed up to 2.
  showPopup("pop");
  EXPECT_EQ(currentPopup(), "pop");
  ASSERT_EQ(stage().numChildren(), 3);
  EXPECT_EQ(stage().child(1)->name, "pop");
  closePopup();
  EXPECT_EQ(currentPopup(), "");
  EXPECT_EQ(stage().numChildren(), 2);
  EXPECT_EQ(g_log.back(), "unload pop");
  // Closing adds no trace line, so the last one is still that of the opening.
  EXPECT_EQ(traceLines().back(), "16 popup pop");
}

TEST_F(SceneTest, SwitchAskedForDuringCreateWaitsForTheNextFrame) {
  // This request arrives while the end-of-frame switch to a is in progress. It is left for the
  // next frame's end, so a becomes current for one frame before b replaces it.
  g_a.onCreate = [](const GroupPtr&) { gotoScene("b"); };
  gotoScene("a");
  stepFrame();
  EXPECT_EQ(currentScene(), "a");
  stepFrame();
  EXPECT_EQ(currentScene(), "b");
}

using DisplayTest = EngineTest;

TEST_F(DisplayTest, ReferencePointKeepsThePlaceAndBecomesThePivot) {
  auto r = newRect(&stage(), 100, 100, 40, 20);  // centre (120, 110)
  EXPECT_EQ(r->x, 120);
  EXPECT_EQ(r->y, 110);
  Bounds before = r->stageBounds();
  // Changing the reference point moves x and y to that point's present place, here from the centre
  // (120, 110) to the corner (100, 100), and leaves the drawn box alone.
  r->setReferencePoint(RefPoint::TopLeft);
  Bounds after = r->stageBounds();
  EXPECT_NEAR(after.xMin, before.xMin, 1e-9);
  EXPECT_NEAR(after.yMax, before.yMax, 1e-9);
  EXPECT_NEAR(r->x, 100, 1e-9);
  EXPECT_NEAR(r->y, 100, 1e-9);
  // With y pointing down, the far corner's offset (40, 20) turns into (-20, 40). The box then
  // spans x from 80 to 100 and y from 100 to 140.
  r->rotation = 90;  // about the top-left corner
  Bounds turned = r->stageBounds();
  EXPECT_NEAR(turned.xMin, 80, 1e-9);
  EXPECT_NEAR(turned.xMax, 100, 1e-9);
  EXPECT_NEAR(turned.yMin, 100, 1e-9);
  EXPECT_NEAR(turned.yMax, 140, 1e-9);
  // On a turned, scaled object too.
  r->xScale = -2;
  Bounds b1 = r->stageBounds();
  // The new point's offset has to pass through the mirrored scale and the turn before it is added
  // to x and y. Without that the box would jump.
  r->setReferencePoint(RefPoint::BottomRight);
  Bounds b2 = r->stageBounds();
  EXPECT_NEAR(b1.xMin, b2.xMin, 1e-9);
  EXPECT_NEAR(b1.yMin, b2.yMin, 1e-9);
  EXPECT_NEAR(b1.yMax, b2.yMax, 1e-9);

  // A group inside a moved group.
  auto outer = newGroup(&stage());
  outer->x = 50;
  auto img = newImageRect(outer.get(), "car.png", 30, 10);
  img->x = 10;
  img->y = 20;
  // The picture's centre is at 50 + 10 = 60 across and 20 down, so its 30 x 10 box starts at (45,
  // 15).
  Bounds ib = img->stageBounds();
  EXPECT_NEAR(ib.xMin, 45, 1e-9);
  EXPECT_NEAR(ib.yMin, 15, 1e-9);
  // A group's centre as its reference point: it turns in place.
  outer->setReferencePoint(RefPoint::Center);
  EXPECT_NEAR(outer->x, 60, 1e-9);
  EXPECT_NEAR(outer->y, 20, 1e-9);
  // The group took its centre from its one child, (60, 20), and half a turn about that point maps
  // the child's box onto itself.
  outer->rotation = 180;
  Bounds ob = img->stageBounds();
  EXPECT_NEAR(ob.xMin, 45, 1e-9);
  EXPECT_NEAR(ob.yMax, 25, 1e-9);
}

TEST_F(DisplayTest, OrderingAndRemovalRunHooksOverTheSubtree) {
  auto g = newGroup(&stage());
  auto a = newRect(g.get(), 0, 0, 1, 1);
  auto b = newRect(g.get(), 0, 0, 1, 1);
  auto c = newRect(nullptr, 0, 0, 1, 1);
  // The order in g is now c, a, b. toFront makes it c, b, a, and toBack then gives a, c, b.
  g->insert(0, c);
  EXPECT_EQ(g->child(0), c);
  a->toFront();
  EXPECT_EQ(g->child(2), a);
  a->toBack();
  EXPECT_EQ(g->child(0), a);
  stage().insert(b);  // moves it out of g
  EXPECT_EQ(g->numChildren(), 2);
  EXPECT_EQ(b->parent(), &stage());
  // Back into g, so that removing g takes b along. Left on the stage, b would make the empty-stage
  // check below fail.
  g->insert(b);

  int hooks = 0;
  a->onRemove([&] { ++hooks; });
  c->onRemove([&] { ++hooks; });
  a->addTouchListener([](const TouchEvent&) { return true; });
  // Removal reaches the children: the hooks of a and c run once each, and a loses its touch
  // listener.
  g->removeSelf();
  EXPECT_EQ(hooks, 2);
  EXPECT_TRUE(a->removed());
  EXPECT_FALSE(a->hasTouchListeners());
  EXPECT_EQ(stage().numChildren(), 0);
  g->removeSelf();  // twice is harmless
  EXPECT_EQ(hooks, 2);
  EXPECT_FALSE(a->effectivelyVisible());
}

TEST_F(DisplayTest, TextIsMeasuredAndKeepsItsReferencePointOnNewText) {
  auto t = newText(&stage(), "Score : 0", 10, 10, "Arial-BoldMT", 20);
  EXPECT_GT(t->width(), 50);
  EXPECT_GT(t->height(), 15);
  t->setReferencePoint(RefPoint::CenterLeft);
  double x = t->x;
  double left = t->stageBounds().xMin;
  // The new text is wider. With the reference at the left edge the extra width goes to the right;
  // from the centre, the left edge would move by half of it.
  t->setText("Score : 12345");
  EXPECT_EQ(t->x, x);
  EXPECT_NEAR(t->stageBounds().xMin, left, 1e-9);
  double w1, h1, w2, h2;
  measureText(kSystemFont, 20, "WWW", w1, h1);
  measureText("Arial-BoldMT", 20, "WWW", w2, h2);
  EXPECT_GT(w2, w1);  // the bold face is wider
}
