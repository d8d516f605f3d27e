// Touch dispatch, push buttons and alert boxes.
#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/display.h"
#include "engine/runtime.h"
#include "engine_fixture.h"

using namespace eng;

using InputTest = EngineTest;

namespace {
// Drives the input layer frame by frame: a test injects events, steps a frame and then checks what
// its listeners noted down. touch() steps after its one event, so the listeners have run when it
// returns, and tapAt() is therefore two frames. Tests that need two events in the same frame call
// the inject functions themselves. A listener's returned bool says whether it handled the event,
// and most expectations follow from how far an event travels before something returns true.
void touch(Phase ph, double x, double y, int id = 0) {
  injectTouch(ph, x, y, id);
  stepFrame();
}
void tapAt(double x, double y) {
  touch(Phase::Began, x, y);
  touch(Phase::Ended, x, y);
}
}  // namespace

TEST_F(InputTest, FrontObjectThatHandlesStopsTheTouchAndHiddenObjectsGetNone) {
  std::vector<std::string> got;
  auto back = newRect(&stage(), 0, 0, 200, 200);
  // Created later, so it lies in front of back; it spans 50 to 150 both ways, and the point (100,
  // 100) is inside both.
  auto front = newRect(&stage(), 50, 50, 100, 100);
  auto hiddenGroup = newGroup(&stage());
  // Covers the whole screen in front of the others and is itself still visible; only its parent
  // group is hidden, and that alone must keep touches away.
  auto hidden = newRect(hiddenGroup.get(), 0, 0, 480, 320);
  hiddenGroup->isVisible = false;
  bool frontHandles = true;
  back->addTouchListener([&](const TouchEvent&) { got.push_back("back"); return false; });
  front->addTouchListener([&](const TouchEvent&) { got.push_back("front"); return frontHandles; });
  hidden->addTouchListener([&](const TouchEvent&) { got.push_back("hidden"); return true; });
  // Screen listeners come after the objects and hear a touch only when no object has handled it.
  addScreenTouchListener([&](const TouchEvent&) { got.push_back("screen"); return false; });

  touch(Phase::Began, 100, 100);
  EXPECT_EQ(got, (std::vector<std::string>{"front"}));
  got.clear();
  frontHandles = false;
  touch(Phase::Began, 100, 100);
  EXPECT_EQ(got, (std::vector<std::string>{"front", "back", "screen"}));
  got.clear();
  touch(Phase::Began, 300, 300);  // nothing there but the hidden layer
  EXPECT_EQ(got, (std::vector<std::string>{"screen"}));
  got.clear();
  front->removeSelf();  // a removed object never hears again
  touch(Phase::Began, 100, 100);
  EXPECT_EQ(got, (std::vector<std::string>{"back", "screen"}));
}

TEST_F(InputTest, HitTestFollowsATurnedRectangle) {
  auto r = newRect(&stage(), 190, 150, 100, 20);  // centre (240, 160)
  r->rotation = 90;                                // now 20 wide and 100 high
  int hits = 0;
  r->addTouchListener([&](const TouchEvent&) { ++hits; return true; });
  // Turned about its centre the rectangle spans x 230 to 250 and y 110 to 210, so (240, 200) is a
  // hit although it lies outside the unturned shape.
  touch(Phase::Began, 240, 200);
  EXPECT_EQ(hits, 1);
  touch(Phase::Began, 280, 160);  // inside the unturned rectangle only
  EXPECT_EQ(hits, 1);
  Bounds b = r->stageBounds();
  EXPECT_NEAR(b.xMin, 230, 1e-6);
  EXPECT_NEAR(b.yMax, 210, 1e-6);
}

TEST_F(InputTest, FocusSendsLaterPhasesToOneObjectWithStartPosition) {
  auto a = newRect(&stage(), 0, 0, 100, 100);
  auto b = newRect(&stage(), 200, 0, 100, 100);
  std::vector<TouchEvent> aGot;
  int bGot = 0;
  a->addTouchListener([&](const TouchEvent& e) {
    aGot.push_back(e);
    // Focus is kept per touch id, so it is set with the event's own id; focusOf(0) below asks for
    // the id that touch() uses by default.
    if (e.phase == Phase::Began) setFocus(a.get(), e.id);
    return true;
  });
  b->addTouchListener([&](const TouchEvent&) { ++bGot; return true; });
  touch(Phase::Began, 50, 50);
  touch(Phase::Moved, 250, 50);  // over b, still a's
  touch(Phase::Ended, 260, 60);
  ASSERT_EQ(aGot.size(), 3u);
  EXPECT_EQ(bGot, 0);
  EXPECT_EQ(aGot[2].phase, Phase::Ended);
  // The start position stays that of the Began event, 50, while x follows the finger to 260.
  EXPECT_EQ(aGot[2].xStart, 50);
  EXPECT_EQ(aGot[2].x, 260);
  EXPECT_EQ(focusOf(0), nullptr);  // the finger lifted

  // Removing the focused object releases the focus.
  touch(Phase::Began, 50, 50);
  EXPECT_EQ(focusOf(0), a.get());
  a->removeSelf();
  EXPECT_EQ(focusOf(0), nullptr);
  // With the focus gone this Moved goes to whatever lies under it, which is b, even though b never
  // saw a Began.
  touch(Phase::Moved, 250, 50);
  EXPECT_EQ(bGot, 1);
}

TEST_F(InputTest, TouchThatEndsWhereItBeganAlsoTaps) {
  auto r = newRect(&stage(), 0, 0, 100, 100);
  int taps = 0, screenTaps = 0;
  r->addTapListener([&](const TapEvent&) { ++taps; return true; });
  addScreenTapListener([&](const TapEvent&) { ++screenTaps; return true; });
  tapAt(50, 50);
  EXPECT_EQ(taps, 1);
  // The rectangle returned true for the tap, so the screen listener was not asked.
  EXPECT_EQ(screenTaps, 0);
  touch(Phase::Began, 10, 10);
  touch(Phase::Ended, 90, 90);  // a swipe is no tap
  EXPECT_EQ(taps, 1);
  tapAt(300, 300);
  EXPECT_EQ(screenTaps, 1);
  // A back end's own tap with the touch's end is that tap, not a second one.
  touch(Phase::Began, 50, 50);
  // The touch's end makes a tap by itself and injectTap() reports the same one. Both must fall in
  // one frame for them to count once, taking taps from 1 to 2 and not 3.
  injectTouch(Phase::Ended, 50, 50);
  injectTap(50, 50);
  stepFrame();
  EXPECT_EQ(taps, 2);
  injectTap(50, 50);  // a bare tap
  stepFrame();
  EXPECT_EQ(taps, 3);
}

TEST_F(InputTest, ButtonReportsPressAndReleaseWhateverIsActiveSaysWhichOnlyDrivesThePressedImage) {
  std::vector<std::string> events;
  ButtonSpec spec;
  spec.id = "playBtn";
  spec.defaultSrc = "play.png";
  spec.defaultW = 100;
  spec.defaultH = 40;
  spec.overSrc = "play-over.png";
  spec.onPress = [&](const ButtonEvent&) { events.push_back("press"); };
  // The button reports its release even when inactive, so a handler that cares has to read
  // isActive itself, as this one does.
  spec.onRelease = [&](const ButtonEvent& e) { events.push_back(e.button->isActive ? "release" : "release-inactive"); };
  auto b = newButton(&stage(), spec);
  b->x = 240;
  b->y = 160;
  int below = 0;
  auto under = newRect(&stage(), 0, 0, 480, 320);
  // Made after the button, it would lie in front and take the touches; at the back it counts those
  // the button lets through.
  under->toBack();
  under->addTouchListener([&](const TouchEvent&) { ++below; return true; });

  touch(Phase::Began, 240, 160);
  EXPECT_TRUE(b->pressedShown());
  touch(Phase::Ended, 240, 160);
  EXPECT_FALSE(b->pressedShown());

  b->isActive = false;
  touch(Phase::Began, 250, 165);
  EXPECT_FALSE(b->pressedShown());
  touch(Phase::Ended, 250, 165);

  b->isActive = true;
  touch(Phase::Began, 240, 160);
  touch(Phase::Moved, 400, 300);  // dragged off: focus keeps it, no pressed image
  EXPECT_FALSE(b->pressedShown());
  touch(Phase::Ended, 400, 300);  // ends outside: no release

  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "press", "release-inactive", "press"}));
  EXPECT_EQ(below, 0);  // the button handles its touches
}

TEST_F(InputTest, AlertIsModalRefusesASecondAndAnswersOnce) {
  auto r = newRect(&stage(), 0, 0, 480, 320);
  int stageTouches = 0, screenTouches = 0;
  r->addTouchListener([&](const TouchEvent&) { ++stageTouches; return true; });
  addScreenTapListener([&](const TapEvent&) { ++screenTouches; return true; });
  std::vector<int> answers;
  ASSERT_TRUE(showAlert("Level Skip", "Are You Sure You Want To Skip Level?", {"Yes", "No!"},
                        [&](int n) { answers.push_back(n); }));
  // Its callback adds 100, so an answer wrongly sent to the refused alert would show up as 101 in
  // answers.
  EXPECT_FALSE(showAlert("Note:", "second", {"OK"}, [&](int n) { answers.push_back(100 + n); }));
  // Also shows that the refused alert wrote no trace line, since the first alert's line is still
  // the last.
  EXPECT_EQ(traceLines().back(), "0 alert \"Level Skip\" \"Are You Sure You Want To Skip Level?\" \"Yes\" \"No!\"");

  tapAt(5, 5);  // on the dim background: nothing
  EXPECT_TRUE(alertOpen());
  EXPECT_EQ(stageTouches, 0);
  EXPECT_EQ(screenTouches, 0);

  // Tap the second button where it is drawn.
  const DisplayObject* no = nullptr;
  // The alert is a group in the overlay, which the cast relies on. Finding the button by its id
  // and tapping the middle of its bounds keeps the test free of fixed layout numbers.
  for (auto& c : overlay().children())
    if (c->name == "alert")
      for (auto& k : static_cast<Group&>(*c).children())
        if (k->buttonId == "alertButton2") no = k.get();
  ASSERT_NE(no, nullptr);
  Bounds nb = no->stageBounds();
  tapAt((nb.xMin + nb.xMax) / 2, (nb.yMin + nb.yMax) / 2);
  EXPECT_EQ(answers, (std::vector<int>{2}));
  EXPECT_FALSE(alertOpen());
  // With no alert open there is nothing to answer, so even a valid button number gives false.
  EXPECT_FALSE(answerAlert(1));
  EXPECT_EQ(overlay().numChildren(), 0);
  EXPECT_EQ(stageTouches, 0);  // the answering touch does not fall through
  EXPECT_EQ(screenTouches, 0);
  tapAt(5, 5);
  // One tapAt() sends a Began and an Ended, and the rectangle hears both now that the alert is
  // gone.
  EXPECT_EQ(stageTouches, 2);

  ASSERT_TRUE(showAlert("Note:", "Please set car speed greater than zero", {"OK"}, [&](int n) { answers.push_back(n); }));
  // Button numbers start at 1. A number past the last button is refused and leaves the alert open,
  // so the next line can still answer it.
  EXPECT_FALSE(answerAlert(2));  // no such button
  EXPECT_TRUE(answerAlert(1));
  EXPECT_EQ(answers, (std::vector<int>{2, 1}));
}

TEST_F(InputTest, UnhandledBackReleaseExitsAndHandledOneDoesNot) {
  bool swallow = true;
  std::vector<SystemEventType> sys;
  addSystemListener([&](SystemEventType t) { sys.push_back(t); });
  // Returning true marks the key as handled and so prevents the exit; the flag lets one listener
  // play both cases.
  addKeyListener([&](const KeyEvent& k) { return k.keyName == "back" && swallow; });
  injectKey("back", Phase::Began);
  injectKey("back", Phase::Ended);
  stepFrame();
  EXPECT_FALSE(exitRequested());
  swallow = false;
  injectKey("back", Phase::Began);
  stepFrame();
  EXPECT_FALSE(exitRequested());  // only the release leaves
  injectKey("back", Phase::Ended);
  stepFrame();
  EXPECT_TRUE(exitRequested());
  // A single Exit, although the back key was released twice: the handled release sent none.
  EXPECT_EQ(sys, (std::vector<SystemEventType>{SystemEventType::Exit}));
  // Everything before the first space is cut off, so the check does not depend on the number that
  // starts the line.
  EXPECT_EQ(traceLines().back().substr(traceLines().back().find(' ')), " exit");
}
