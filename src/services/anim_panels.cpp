/*
 * Builds the pause, level-complete, level-failed, skip and rate-us displays, with the code behind
 * their buttons. Panels are laid out above the top edge of the stage and come into view by sliding
 * down; appSuspend() does this for the pause panel, after stopping what moves in the level.
 * Buttons that leave the level share the PanelContext flag, so the first one to claim it wins.
 * Such a button then stops effects and music, saves what its exit requires, sets currLevel if the
 * level changes, and calls switchScene() last. Layouts depend on whether the level is a skin
 * level.
 */
#include "services/anim_panels.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "services/anim_kit.h"
#include "services/anim_score.h"
#include "services/common_functions.h"
#include "services/saved_state.h"
#include "services/run_state.h"
#include "services/themes.h"

namespace anim {

// A caller can supply its own clock; an empty one falls back to wall time in seconds.
std::int64_t PanelContext::now() const { return clock ? clock() : eng::wallSeconds(); }

namespace {

constexpr double kCentreX = 240;
constexpr double kCentreY = -160;  // 160 above the top edge: a slide of 320 centres it
constexpr double kSkinPanelH = 275;  // the skin level-complete panel's height

using ButtonPtr = std::shared_ptr<eng::Button>;
using ReleaseFn = std::function<void(eng::Button&)>;

ButtonPtr addButton(eng::Group* parent, const std::string& id, const std::string& image, double w, double h,
                    const std::string& pressed, double pw, double ph, double x, double y, ReleaseFn onRelease) {
  // With no handler given, release stays empty and the caller can set onRelease afterwards, as
  // displaySkipButton() does.
  std::function<void(const eng::ButtonEvent&)> release;
  if (onRelease)
    release = [fn = std::move(onRelease)](const eng::ButtonEvent& e) {
      if (e.button) fn(*e.button);
    };
  return eng::newButton(parent, id, image, w, h, pressed, pw, ph, x, y, std::move(release));
}

using eng::newImageRect;

// Claims the visit's one way out; false when another button already took it.
bool claimExit(const PanelContext& ctx) {
  // A context without the shared flag grants every claim, so buttons exclude each other only when
  // the caller supplies one.
  if (!ctx.left) return true;
  if (*ctx.left) return false;
  *ctx.left = true;
  return true;
}

// Looks at the flag without taking it, for checks made before a button is sure to leave.
bool exitTaken(const PanelContext& ctx) { return ctx.left && *ctx.left; }

void switchScene(const PanelContext& ctx, const std::string& scene) {
  // The caller's hook runs before the scene change is requested, while the level's scene is still
  // the current one.
  if (ctx.onLeave) ctx.onLeave();
  eng::gotoScene(scene, eng::Effect::Fade);
}

void clearTutorialMark() {
  // Only the value 1 is reset; any other value of HelpsPopup is left as it is.
  if (runState().HelpsPopup == 1) runState().HelpsPopup = 0;
}

void tap() { anim::playSound(runState().tapSound, 0); }

}  // namespace

// ---- pause panel ---------------------------------------------------------------------

double pausePanelY(int level) { return isSkinLevel(level) ? kPanelSlideLow : kPanelSlide; }

// Uses the panel's coordinates before the slide: y is -222 on a skin level and -232 otherwise. The
// place must change together with the panel's layout.
void pauseResumeButtonPlace(int level, double& x, double& y) {
  x = kCentreX;
  y = isSkinLevel(level) ? kCentreY - 62 : kCentreY - 72;
}

eng::GroupPtr pauseScreen(std::int64_t startSeconds) {
  PanelContext ctx;
  ctx.startSeconds = startSeconds;
  return pauseScreen(ctx);
}

eng::GroupPtr pauseScreen(const PanelContext& ctxIn) {
  // The handlers below capture this copy by value, because they run long after the caller's
  // argument may be gone.
  const PanelContext ctx = ctxIn;
  const bool skin = isSkinLevel(runState().currLevel);
  auto panel = eng::newGroup();
  panel->name = "pausePanel";
  eng::Group* g = panel.get();

  // The panel keeps the record it read; each switch writes it back whole.
  auto copy = std::make_shared<std::optional<GameData>>(loadGameData());

  if (skin) {
    newImageRect(g, "pause_back_4.png", 224, 280, kCentreX, kCentreY);
    newImageRect(g, "pause_text.png", 77, 26, kCentreX, kCentreY - 118);
  } else {
    newImageRect(g, "pause_back.png", 388, 298, kCentreX, kCentreY);
  }

  addButton(g, "quitButton", skin ? "levelselect-4.png" : "levelselect.png", skin ? 121 : 119, skin ? 41 : 53,
            skin ? "levelselect-4.png" : "levelselect.png", skin ? 121 : 119, skin ? 41 : 53, kCentreX,
            skin ? kCentreY - 10 : kCentreY - 5, [ctx](eng::Button& b) {
              // isActive is tested first, so a press on an inactive button does not use up the one
              // exit.
              if (!b.isActive || !claimExit(ctx)) return;
              b.isActive = false;
              eng::particles::cleanUp();
              eng::stopChannel(channels::kIdleEngine);
              eng::stopChannel(channels::kRunningEngine);
              eng::stopChannel(channels::kLevelMusic);
              tap();
              // Leaving from the pause counts every second since the scene was built.
              calculateTime(kAttemptFailed, runState().currLevel, ctx.startSeconds, ctx.now(), std::nullopt);
              switchScene(ctx, "levelSelection");
            });

  const double sw = skin ? 84 : 55, sh = skin ? 29 : 38;  // music switch
  const double ow = skin ? 84 : 59, oh = skin ? 29 : 42;  // sound switch
  const double rowY = skin ? kCentreY + 52 : kCentreY + 72;
  const double musicX = skin ? kCentreX - 45 : kCentreX - 45;
  const double soundX = skin ? kCentreX + 45 : kCentreX + 45;
  const std::string s4 = skin ? "-4.png" : ".png";

  struct Switch {
    ButtonPtr off, on;
  };
  // The handlers are created before the buttons they show and hide. They capture this shared pair,
  // which is filled in further down.
  auto music = std::make_shared<Switch>();
  auto sound = std::make_shared<Switch>();

  auto onMusic = [music, copy](eng::Button&) {
    tap();
    RunState& rs = runState();
    // Both 0 and 2 mean music on, and 1 means off. Switching on stores 2, so 0 does not come back
    // once the switch has been used. Both buttons of the pair run this handler, and the stored
    // value decides the direction, not the button pressed.
    if (rs.musicMute == 0 || rs.musicMute == 2) {
      rs.musicMute = 1;
      music->off->isVisible = true;
      music->on->isVisible = false;
      eng::stopChannel(channels::kLevelMusic);
    } else {
      rs.musicMute = 2;
      // Music is started directly: the sound switch does not silence it.
      if (rs.bgSound1mode) eng::playSound(rs.bgSound1mode, -1, channels::kLevelMusic);
      music->off->isVisible = false;
      music->on->isVisible = true;
    }
    // Without a loaded record nothing is written, and the choice lasts in the run state alone.
    if (copy->has_value()) {
      (*copy)->musicMute = rs.musicMute;
      // Both handlers write the same shared record, so this save also carries a sound change made
      // just before. With a copy for each, one switch would undo the other's saved value.
      writeGameData(**copy);
    }
  };
  auto onSound = [sound, copy](eng::Button&) {
    tap();  // heard when sound goes off, not when it comes on
    RunState& rs = runState();
    if (rs.soundMute == 0) {
      // The mute flag is checked when a sound starts, so engine loops that are already playing
      // have to be stopped here. Switching sound back on does not restart them.
      eng::stopChannel(channels::kIdleEngine);
      eng::stopChannel(channels::kRunningEngine);
      rs.soundMute = 1;
      sound->off->isVisible = true;
      sound->on->isVisible = false;
    } else {
      rs.soundMute = 0;
      sound->off->isVisible = false;
      sound->on->isVisible = true;
    }
    if (copy->has_value()) {
      (*copy)->soundMute = rs.soundMute;
      writeGameData(**copy);
    }
  };

  // The two buttons of a pair share one place and one handler, and exactly one of them is visible.
  // Each shows the opposite picture while pressed.
  music->off = addButton(g, "musicButton", "music-off" + s4, sw, sh, "music-on" + s4, sw, sh, musicX, rowY, onMusic);
  music->on = addButton(g, "musicButtonOn", "music-on" + s4, sw, sh, "music-off" + s4, sw, sh, musicX, rowY, onMusic);
  sound->off = addButton(g, "soundButton", "sound-off" + s4, ow, oh, "sound-on" + s4, ow, oh, soundX, rowY, onSound);
  sound->on = addButton(g, "soundButtonOn", "sound-on" + s4, ow, oh, "sound-off" + s4, ow, oh, soundX, rowY, onSound);

  // Sets the starting visibility from the run state, with the same reading of 0 and 2 as in the
  // handler.
  const bool musicOn = runState().musicMute == 0 || runState().musicMute == 2;
  music->on->isVisible = musicOn;
  music->off->isVisible = !musicOn;
  const bool soundOn = runState().soundMute == 0;
  sound->on->isVisible = soundOn;
  sound->off->isVisible = !soundOn;
  return panel;
}

// Freezes the level and slides the pause panel in. Every target is optional and a null one is
// skipped, so this can be called at any stage of the level. The physics stop first, then the
// controls, listeners and timer that would act on the car.
bool appSuspend(const SuspendTargets& t, eng::TweenHandle* slide) {
  eng::physics::pause();
  // The pan's completion does not run: Go and the pause button stay hidden
  // until the intro runs again on resume.
  if (t.introPan) eng::cancelTween(t.introPan);
  if (t.go) t.go->isActive = false;
  if (t.retry) t.retry->isActive = false;
  if (t.slider) t.slider->isVisible = false;
  if (t.removeSwipeListener) t.removeSwipeListener();
  // The frame listeners are removed, not just idle, so whoever resumes the level has to add them
  // again.
  if (t.stopDetector) eng::removeFrameListener(*t.stopDetector);
  if (t.camera) eng::removeFrameListener(*t.camera);
  if (t.standstill) eng::cancelTimer(t.standstill);
  if (t.pauseButton) t.pauseButton->isActive = false;
  if (t.resumeButton) t.resumeButton->isVisible = true;
  if (t.car) t.car->stop();
  if (t.pausePanel) {
    t.pausePanel->isVisible = true;
    eng::TweenParams p;
    p.time = 500;
    p.y = kPanelSlideLow;
    auto tw = eng::tweenTo(t.pausePanel, p);
    // Hands the running slide to the caller, who can then cancel or track it; a null slide means
    // nobody needs it.
    if (slide) *slide = tw;
  }
  return true;
}

// ---- level complete -------------------------------------------------------------------

double levelCompletePanelY(int level) { return isSkinLevel(level) ? kPanelSlideLow : kPanelSlide; }

// Due on levels 4, 9, 14 and so on, until the player answers Yes and the flag becomes 1.
bool rateUsDue(int level, int rateUsFlag) { return level % 5 == 4 && rateUsFlag == 0; }

// Due on levels 2, 5, 8, 11, 14 and so on, but the prompt goes first. Level 14 fits both rules: it
// gets the prompt while the flag is 0 and the ad once it is 1.
bool interstitialDue(int level, int rateUsFlag) { return level % 3 == 2 && !rateUsDue(level, rateUsFlag); }

namespace {

enum class CompleteLayout { Normal, Skin, Tutorial, GameComplete };

// Shared by the star timers and the button handlers of one level-complete panel, which keep it
// alive through their captures. Buttons do nothing until armed is true. drawn counts the lit stars
// and is also the index of the next place in starX. The panel pointer does not own the panel.
struct CompleteState {
  bool armed = false;
  int stars = 1;
  int drawn = 0;
  CompleteLayout layout = CompleteLayout::Normal;
  eng::TimerHandle firstStar, moreStars;
  std::shared_ptr<eng::Image> tip;
  eng::Group* panel = nullptr;
  std::array<double, 3> starX{};
  double starY = 0;
  std::string litStar;
  double litW = 0, litH = 0;
};

void drawStar(const std::shared_ptr<CompleteState>& st) {
  // Stops at three stars, the size of starX, and draws nothing once the panel has been removed.
  if (st->drawn >= 3 || !st->panel || st->panel->removed()) return;
  // The tip fades in for a result of 1 or 2 stars, but not on the game-complete panel. With 2
  // stars the fade is started twice, the second time towards the same alpha.
  if (st->layout != CompleteLayout::GameComplete && st->stars != 3 && st->tip) {
    eng::TweenParams p;
    p.time = 700;
    p.alpha = 1;
    eng::tweenTo(st->tip, p);
  }
  anim::playSound(runState().StarRatingSound, 0);
  auto lit = newImageRect(st->panel, st->litStar, st->litW, st->litH, st->starX[st->drawn], st->starY);
  lit->name = "litStar";
  ++st->drawn;
  // The tip stays the front-most picture of the panel.
  if (st->tip) st->tip->toFront();
}

void stopStars(const std::shared_ptr<CompleteState>& st) {
  eng::cancelTimer(st->firstStar);
  eng::cancelTimer(st->moreStars);
}

}  // namespace

// Reads the saved result, draws the panel at once, and leaves the stars, the badge and the arming
// of the buttons to timers. The timers are tied to the panel or the badge. The order matters at
// the end: pictures added later lie in front, so the tip is raised last.
eng::GroupPtr levelCompleteScreen(const PanelContext& ctxIn) {
  const PanelContext ctx = ctxIn;
  RunState& rs = runState();
  const int level = rs.currLevel;

  // 1. The tips take turns, shown or not.
  std::string tipFile;
  // Any value other than 2 selects the first tip, so an unset tipNo also works. The value is
  // flipped even if this panel never shows its tip.
  if (rs.tipNo == 2) {
    tipFile = "tip02.png";
    rs.tipNo = 1;
  } else {
    tipFile = "tip01.png";
    rs.tipNo = 2;
  }

  // 2. What the panel shows.
  std::int64_t levelScore = 0, levelBestScore = 0;
  // If the level has no row, both scores stay 0 and the panel shows zeros.
  if (auto row = readLevelInfoRow(db(), level)) {
    levelScore = row->levelScore;
    levelBestScore = row->levelBestScore;
  }
  const GameData data = readGameData();

  // 3. and 4. The rate-us prompt or an interstitial.
  auto panel = eng::newGroup();
  panel->name = "levelCompletePanel";
  eng::Group* g = panel.get();
  if (rateUsDue(level, data.rateUsFlag)) {
    eng::performWithDelay(
        500, [] {
          // The connection is checked when the delay ends, not when the panel is built.
          if (runState().internet == 1) rateUs();
        },
        1, panel);
  } else if (interstitialDue(level, data.rateUsFlag) && eng::ads::isLoaded("interstitial")) {
    // Reached only if an ad has already been loaded; otherwise the panel goes on without one and
    // does not wait.
    eng::ads::show("interstitial", 0, 0, false, settings::interstitialUnit());
  }

  // 5. The layout.
  auto st = std::make_shared<CompleteState>();
  st->panel = g;
  // A stored 0 becomes 1, so at least one star is lit, and a value above 3 cannot run past the
  // three places.
  st->stars = std::clamp(data.playlevelStar, 1, 3);
  // The order sets the priority: the game-complete level wins over the skin, and the skin over the
  // tutorial. A skin level with HelpsPopup at 1 therefore gets the skin layout with its three
  // buttons.
  if (level == rs.GameComplete) st->layout = CompleteLayout::GameComplete;
  else if (isSkinLevel(level)) st->layout = CompleteLayout::Skin;
  else if (rs.HelpsPopup == 1) st->layout = CompleteLayout::Tutorial;
  const bool skin = st->layout == CompleteLayout::Skin;
  const bool gameComplete = st->layout == CompleteLayout::GameComplete;
  const bool tutorial = st->layout == CompleteLayout::Tutorial;

  if (gameComplete) newImageRect(g, "gamecomplete.png", 411, 298, kCentreX, kCentreY);
  else if (skin) newImageRect(g, "levelcomplete-4.png", 226, kSkinPanelH, kCentreX, kCentreY);
  else newImageRect(g, "levelcomplete.png", 390, 275, kCentreX, kCentreY);

  st->starY = kCentreY - 70;
  for (int i = 0; i < 3; ++i) {
    // The stars are centred at x 208, 240 and 272.
    st->starX[i] = kCentreX - 32 + 32 * i;
    auto unlit = skin ? newImageRect(g, "star-big-disabled-4.png", 27, 26, st->starX[i], st->starY)
                      : newImageRect(g, "star-big-disabled.png", 25, 24, st->starX[i], st->starY);
    unlit->name = "unlitStar";
  }
  st->litStar = skin ? "star-big-4.png" : "star-big.png";
  // A lit star is slightly larger than the unlit one, so it covers the picture that stays beneath
  // it.
  st->litW = st->litH = skin ? 28 : 26;

  const eng::Color textColour = skin ? eng::Color{0, 0, 0, 1} : eng::Color{231, 161, 61, 1};
  const double textLeft = kCentreX + 8;
  auto scoreText = eng::newText(g, std::to_string(levelScore), 0, 0, "Arial-BoldMT", 39);
  scoreText->name = "scoreText";
  auto bestText = eng::newText(g, std::to_string(levelBestScore), 0, 0, "Arial-BoldMT", 26);
  bestText->name = "bestScoreText";
  // The text is created at double size and scaled by 0.5, so size 39 shows as 19.5. With the
  // reference point at centre left, x is the left edge, and numbers of any length start at 248.
  for (auto& [text, y] : {std::pair{scoreText, kCentreY - 22.0}, std::pair{bestText, kCentreY + 6.0}}) {
    text->color = textColour;
    text->setReferencePoint(eng::RefPoint::CenterLeft);
    text->xScale = text->yScale = 0.5;
    text->x = textLeft;
    text->y = y;
  }

  auto act = [st, ctx](eng::Button& b, int kind) {
    (void)b;
    // armed is tested before the claim, so a press that comes too early does not block the real
    // one later. The kinds are 0 for level select, 1 for replay and 2 for next.
    if (!st->armed || !claimExit(ctx)) return;
    st->armed = false;
    tap();
    stopStars(st);
    // Raised before the scene change, because loadlevel has to find the new level number in the
    // run state.
    if (kind == 2) runState().currLevel += 1;
    eng::particles::cleanUp();
    eng::stopChannel(channels::kLevelMusic);
    // A replay keeps the tutorial mark, so the level runs as a tutorial again; the other two exits
    // end it.
    if (kind != 1) clearTutorialMark();
    switchScene(ctx, kind == 0 ? "levelSelection" : "loadlevel");
  };
  auto levelSelect = [act](eng::Button& b) { act(b, 0); };
  auto replay = [act](eng::Button& b) { act(b, 1); };
  auto next = [act](eng::Button& b) { act(b, 2); };

  const double rowY = kCentreY + 75;
  switch (st->layout) {
    case CompleteLayout::Normal:
      addButton(g, "menuButton", "levelselect1.png", 106, 55, "levelselect1.png", 103, 53, kCentreX - 115, rowY,
                levelSelect);
      addButton(g, "retryButton", "Replay-down.png", 106, 55, "Replay-down.png", 103, 53, kCentreX, rowY, replay);
      addButton(g, "nextButton", "next-level--down.png", 106, 55, "next-level--down.png", 103, 53, kCentreX + 115,
                rowY, next);
      break;
    case CompleteLayout::Skin:
      addButton(g, "menuButton", "levelselect-4.png", 94, 32, "levelselect-4.png", 91, 30, kCentreX - 46, rowY - 20,
                levelSelect);
      addButton(g, "retryButton", "replay-4.png", 84, 32, "replay-4.png", 81, 30, kCentreX + 50, rowY - 20, replay);
      addButton(g, "nextButton", "next-button-4.png", 84, 32, "next-button-4.png", 81, 30, kCentreX, rowY + 20,
                next);
      break;
    case CompleteLayout::Tutorial:
      // The tutorial panel has a single button, and it leads to level select, not to the next
      // level.
      addButton(g, "menuButton", "play_help.png", 98, 51, "play_help.png", 95, 49, kCentreX, rowY, levelSelect);
      break;
    case CompleteLayout::GameComplete:
      addButton(g, "menuButton", "menu-down.png", 106, 55, "menu-down.png", 103, 53, kCentreX, rowY + 10,
                levelSelect);
      break;
  }

  // The tip comes in with the stars of a 1- or 2-star result. Above the
  // panel's title it lands at screen y 0 to 28 where the panel slides to
  // y 320. The skin panel slides 20 higher, so its title fills the top of the
  // screen: there the tip lies just under the panel's foot (screen y 279 to
  // 307), over none of its words.
  const double tipY = skin ? kCentreY + kSkinPanelH / 2 + 15.5 : kCentreY - 146;
  st->tip = newImageRect(g, tipFile, 415, 28, kCentreX, tipY);
  st->tip->name = "tip";
  st->tip->alpha = 0;
  // drawStar() leaves the tip's alpha at 0 on this layout, and hiding it as well makes sure that
  // no later fade can show it.
  if (gameComplete) st->tip->isVisible = false;

  // 6. Stars at 2000, 2800 and 3600 ms.
  st->firstStar = eng::performWithDelay(
      2000,
      [st] {
        drawStar(st);
        // A single star needs no second timer; the check keeps the repeat count at 1 or 2.
        if (st->stars > 1)
          st->moreStars = eng::performWithDelay(800, [st] { drawStar(st); }, st->stars - 1,
                                                st->panel ? st->panel->shared_from_this() : nullptr);
      },
      1, panel);

  // 7. The new-best badge, once per beaten non-zero best.
  if (newBestMark() == 1) {
    // The widths are measured before scaling, hence the 0.5. Widths of 80 and 60 put the badge at
    // 248 + 40 + 6 = 294, to the right of the longer number.
    const double right = textLeft + std::max(scoreText->width(), bestText->width()) * 0.5 + 6;
    auto badge = eng::newImageRect(g, "new-highscore.png", 120, 80);
    badge->name = "newBest";
    badge->setReferencePoint(eng::RefPoint::CenterLeft);
    badge->x = right;
    badge->y = kCentreY - 8;
    badge->isVisible = false;
    const double startScale = tutorial ? 1 : 1.7;
    badge->xScale = badge->yScale = startScale;
    // The timer and the tweens hold the badge weakly, so they do not keep it alive after its panel
    // has gone, and each callback checks that it still exists.
    std::weak_ptr<eng::Image> weak = badge;
    eng::performWithDelay(
        1500,
        [weak, tutorial] {
          auto b = weak.lock();
          if (!b) return;
          b->isVisible = true;
          eng::TweenParams p;
          if (tutorial) {
            // In the tutorial layout the badge swells from 1 to 1.3 and back; in the others it
            // shrinks from 1.7 to 1.
            p.time = 200;
            p.xScale = p.yScale = 1.3;
            p.onComplete = [weak] {
              auto b2 = weak.lock();
              if (!b2) return;
              eng::TweenParams back;
              back.time = 200;
              back.xScale = back.yScale = 1;
              eng::tweenTo(b2, back);
              setNewBestMark(0);
            };
          } else {
            p.time = 500;
            p.xScale = p.yScale = 1;
            // The mark is cleared about 2000 ms after the panel is built, before the buttons are
            // armed at 4500 ms. The next level-complete panel then shows the badge only if a new
            // best has set the mark again.
            p.onComplete = [] { setNewBestMark(0); };
          }
          eng::tweenTo(b, p);
        },
        1, badge);
  }

  // The badge was added after the tip and would otherwise lie in front of it.
  st->tip->toFront();

  // 8. Armed after 4500 ms.
  eng::performWithDelay(4500, [st] { st->armed = true; }, 1, panel);
  return panel;
}

// Placed directly on the stage and not in the level-complete panel, so it keeps its place while
// that panel slides. It removes itself on either answer. No leaves rateUsFlag at 0, so the prompt
// comes back on a later due level.
eng::GroupPtr rateUs() {
  auto prompt = eng::newGroup(&eng::stage());
  prompt->name = "rateUs";
  auto shade = eng::newRect(prompt.get(), 0, 0, eng::kStageWidth, eng::kStageHeight);
  shade->fill = {0, 0, 0, 1};
  shade->alpha = 0.7;
  // Returning true marks the event as handled, so touches and taps do not reach the panel buttons
  // under the shade.
  shade->addTouchListener([](const eng::TouchEvent&) { return true; });
  shade->addTapListener([](const eng::TapEvent&) { return true; });
  newImageRect(prompt.get(), "tarvello-rateus-bg.png", 385, 280, 240, 160);

  // The buttons belong to the prompt, so a strong pointer in their handlers would make the prompt
  // own itself and never be freed.
  std::weak_ptr<eng::Group> weak = prompt;
  addButton(prompt.get(), "NoButton", "no-btn.png", 98, 50, "no-btn.png", 98 * 0.9, 50 * 0.9, 240 - 60, 250,
            [weak](eng::Button& b) {
              if (!b.isActive) return;
              b.isActive = false;
              if (auto p = weak.lock()) p->removeSelf();
            });
  addButton(prompt.get(), "YesButton", "yes-btn.png", 98, 50, "yes-btn.png", 98 * 0.9, 50 * 0.9, 240 + 60, 250,
            [weak](eng::Button& b) {
              if (!b.isActive) return;
              b.isActive = false;
              if (auto p = weak.lock()) p->removeSelf();
              // The record is read afresh, so changes saved since the panel was built are kept.
              // The flag is saved before the rating page opens, because the player may not return
              // from it. Without a record the page still opens.
              if (auto data = loadGameData()) {
                data->rateUsFlag = 1;
                writeGameData(*data);
              }
              eng::showRatePopup(settings::packageId(), "google");
            });
  return prompt;
}

// ---- level failed and skip ---------------------------------------------------------------

eng::GroupPtr levelFailed1() { return eng::newGroup(); }

// Builds the failed panel with two or three buttons. Each exit counts the attempt before the scene
// changes, and Next also moves on one level.
eng::GroupPtr levelFailed(const PanelContext& ctxIn, int nextAllowed) {
  const PanelContext ctx = ctxIn;
  const bool skin = isSkinLevel(runState().currLevel);
  auto panel = eng::newGroup();
  panel->name = "levelFailedPanel";
  eng::Group* g = panel.get();
  if (skin) newImageRect(g, "game_over_back-4.png", 226, 286, kCentreX, kCentreY);
  else newImageRect(g, "game_over_back.png", 280, 264, kCentreX, kCentreY);

  const double w = skin ? 123 : 105, h = skin ? 43 : 55, pw = skin ? 120 : 103, ph = skin ? 41 : 53;
  const double step = skin ? 52 : 62;
  // The rows lie at y -190, -128 and -66, or at -190, -138 and -86 on a skin level.
  // displaySkipButton() repeats this sum for the third row, so change both together.
  const double top = kCentreY - 30;

  // A press counts only while fbFlag is 1. This check takes no claim, so a press refused here
  // leaves the exit free for another button.
  auto usable = [ctx](eng::Button& b) { return b.isActive && runState().fbFlag == 1 && !exitTaken(ctx); };
  // Reads currLevel at the moment of the call, so it must run before Next raises the number, or
  // the failure would be booked on the wrong level.
  auto count = [ctx] {
    calculateTime(kAttemptFailed, runState().currLevel, ctx.startSeconds, ctx.now(), ctx.pausedSeconds);
  };

  addButton(g, "menuButton", skin ? "levelselect-4.png" : "levelselect1.png", w, h,
            skin ? "levelselect-4.png" : "levelselect1.png", pw, ph, kCentreX, top, [ctx, usable, count](eng::Button& b) {
              if (!usable(b) || !claimExit(ctx)) return;
              eng::particles::cleanUp();
              b.isActive = false;
              tap();
              count();
              eng::stopChannel(channels::kLevelMusic);
              clearTutorialMark();
              switchScene(ctx, "levelSelection");
            });
  addButton(g, "retryButton", skin ? "replay-4.png" : "Replay-down.png", w, h, skin ? "replay-4.png" : "Replay-down.png",
            pw, ph, kCentreX, top + step, [ctx, usable, count](eng::Button& b) {
              if (!usable(b) || !claimExit(ctx)) return;
              eng::particles::cleanUp();
              count();
              b.isActive = false;
              tap();
              eng::stopChannel(channels::kLevelMusic);
              clearTutorialMark();
              switchScene(ctx, "loadlevel");
            });
  // The game-complete level has no level after it, so it gets no Next button even when nextAllowed
  // is 1.
  if (nextAllowed == 1 && runState().currLevel != runState().GameComplete) {
    addButton(g, "nextButton", skin ? "next-button-4.png" : "next-level--down.png", w, h,
              skin ? "next-button-4.png" : "next-level--down.png", pw, ph, kCentreX, top + 2 * step,
              [ctx, usable, count](eng::Button& b) {
                if (!usable(b) || !claimExit(ctx)) return;
                eng::particles::cleanUp();
                count();
                b.isActive = false;
                tap();
                runState().currLevel += 1;
                eng::stopChannel(channels::kLevelMusic);
                clearTutorialMark();
                switchScene(ctx, "loadlevel");
              });
  }
  return panel;
}

// Offers to spend one saved skip. The press only opens an alert; the exit is claimed after Yes, so
// that the panel's other buttons keep working if the player declines.
eng::GroupPtr displaySkipButton(const PanelContext& ctxIn) {
  const PanelContext ctx = ctxIn;
  auto group = eng::newGroup();
  group->name = "skipButton";
  RunState& rs = runState();
  auto data = loadGameData();
  // Returns an empty group and not null, so the caller can insert the result without a check.
  if (!data || data->skipCount <= 0 || rs.currLevel == rs.GameComplete) return group;

  const bool skin = isSkinLevel(rs.currLevel);
  // Where the panel's Next button would be.
  const double y = kCentreY - 30 + 2 * (skin ? 52 : 62);
  // No handler is passed, because the handler needs a weak pointer to this very button; it is set
  // below.
  auto button = addButton(group.get(), "retryButton", skin ? "skip_4.png" : "skip.png", skin ? 113 : 107,
                          skin ? 32 : 50, skin ? "skip_4.png" : "skip.png", skin ? 113 : 107, skin ? 32 : 50,
                          kCentreX, y, nullptr);
  button->name = "skip";
  auto countText = eng::newText(group.get(), std::to_string(data->skipCount), 0, 0, "Arial-BoldMT", skin ? 12 : 15);
  countText->name = "skipCount";
  countText->color = skin ? eng::Color{255, 242, 0, 1} : eng::Color{10, 0, 0, 1};
  countText->x = kCentreX + (skin ? 40 : 35);
  countText->y = y;

  std::weak_ptr<eng::Button> weak = button;
  button->onRelease = [ctx, weak](const eng::ButtonEvent&) {
    auto b = weak.lock();
    // exitTaken() only looks, since opening the alert is not yet leaving.
    if (!b || !b->isActive || exitTaken(ctx)) return;
    // One answer per alert: a second answer of the same alert does nothing.
    auto answered = std::make_shared<bool>(false);
    eng::showAlert("Level Skip", "Are You Sure You Want To Skip Level?", {"Yes", "No!"},
                   [ctx, weak, answered](int choice) {
                     if (*answered) return;
                     *answered = true;
                     eng::particles::cleanUp();
                     if (choice != 1) return;  // "No!": the skip can be asked for again
                     auto b2 = weak.lock();
                     // Checked again, because the panel may have gone, or another button may have
                     // left the level, while the alert was open.
                     if (!b2 || !b2->isActive || !claimExit(ctx)) return;
                     RunState& r = runState();
                     b2->isActive = false;
                     tap();
                     eng::stopChannel(channels::kLevelMusic);
                     // The skip reaches data.db first (levelSkip), then level.txt (the
                     // skipped level counts as passed; progress never falls), then the
                     // spent skip: an end between two saves can only leave the player a
                     // skip in hand, and a level unlocked only with data.db saying why.
                     calculateTime(kAttemptSkip, r.currLevel, ctx.startSeconds, ctx.now(), ctx.pausedSeconds);
                     LevelProgress progress = readLevelProgress();
                     // With progress at 7, skipping level 5 keeps 7, while skipping level 8 raises
                     // it to 8.
                     progress.setLevel(std::max(progress.level(r.mainLevel), r.currLevel), r.mainLevel);
                     writeLevelProgress(progress);
                     // Read again here, because the record loaded when the button was built may be
                     // out of date. The test keeps skipCount from falling below 0.
                     if (auto d = loadGameData()) {
                       if (d->skipCount > 0) d->skipCount -= 1;
                       writeGameData(*d);
                     }
                     // Raised only after the saves above, which need the number of the skipped
                     // level.
                     r.currLevel += 1;
                     clearTutorialMark();
                     switchScene(ctx, "loadlevel");
                   });
  };
  return group;
}

}  // namespace anim
