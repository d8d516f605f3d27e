// The main menu. Its first visit in a run also sets the run up: the sounds,
// the run's defaults, the saved files, the start-up interstitial and the
// reserved channels.
#include <memory>

#include "engine/audio.h"
#include "engine/button.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "services/anim.h"
#include "services/common_functions.h"
#include "services/db.h"
#include "services/run_state.h"
#include "shell/shell_scenes.h"

namespace {

// Builds the main menu and keeps the run state, the saved game data and the music in step with its
// buttons. create() runs the first-visit set-up when the mark asks for it, and only then starts
// the music and draws the switches, since both read the mute values which that set-up loads.
// Button handlers change RunState at once and save single keys through storeGameData. The module
// object outlasts a visit, so the mark, the database handle and the listener id carry over, while
// unloadMe takes down the ads and the listener.
void adsListener(const std::string& event) { eng::logLine("ads: " + event); }

// Reads game-data.txt, changes one key and writes the whole record back.
template <typename Change>
void storeGameData(Change change) {
  // The record is read at the moment of the change, so the other keys go back as last saved;
  // writing a copy kept from earlier could undo a switch made since.
  anim::GameData d = anim::readGameData();
  change(d);
  anim::writeGameData(d);
}

using eng::newButton;

// Positions on the 480 x 320 background (centres); the banner takes the
// bottom strip.
constexpr double kRateX = 42, kRateY = 26;
constexpr double kMusicX = 446, kMusicY = 28;
constexpr double kSoundX = 446, kSoundY = 76;
constexpr double kPlayX = 240, kPlayY = 140;
constexpr double kHelpX = 160, kHelpY = 218;
constexpr double kMoreX = 320, kMoreY = 218;

class Menu : public eng::SceneModule {
 public:
  eng::GroupPtr create() override {
    RunState& rs = runState();
    rs.CurrentScreen = "menu";

    eng::ads::init("admob", settings::interstitialUnit(), adsListener);
    eng::ads::load("interstitial", false);

    // The module's own mark wins once it is set. In a new module it is 0, so GameStart decides:
    // gameStartUp sets that to 1 and the set-up runs. create() then leaves the mark at 2, and
    // later visits skip it.
    int mark = firstVisitMark_ != 0 ? firstVisitMark_ : rs.GameStart;
    if (mark == 1) firstVisit();

    auto root = eng::newGroup();

    // Values 0 and 2 both count as music on. The loop count of -1 keeps the tune going until its
    // channel is stopped.
    if (rs.musicMute == 0 || rs.musicMute == 2) eng::playSound(rs.backgroundSound, -1, channels::kMenuMusic);

    // Read after firstVisit, which may just have saved a new gamePlayed; an older copy written
    // back below would lose that count.
    anim::GameData visit = anim::readGameData();
    if (visit.tableCreate == 1 || tableMissing_) {
      tableMissing_ = false;
      db_.open(anim::kDatabaseFile);
      // Only a table that holds its rows counts as created; otherwise the
      // next visit tries again.
      if (anim::createLevelInfoTable(db_, rs.totalLevel,
                                     visit.tableCreate == 0 && !anim::databaseStartedAfresh())) {
        // A stored 0 says the table is made, so later visits pass over this block unless
        // tableMissing_ is set.
        visit.tableCreate = 0;
        anim::writeGameData(visit);
      }
    }

    buildControls(root.get());

    firstVisitMark_ = 2;

    eng::ads::show("banner", 0, 320, false, settings::bannerUnit(), true);

    // A listener left from an earlier visit goes first, so that one resume does not start a
    // network check for each visit made.
    if (listener_) eng::removeSystemListener(listener_);
    listener_ = eng::addSystemListener([](eng::SystemEventType t) {
      if (t == eng::SystemEventType::Resume) checkInternet();
    });

    (void)getGameInfo();
    return root;
  }

  void unloadMe() override {
    runState().CurrentScreen = "";
    eng::ads::hide();
    if (listener_) eng::removeSystemListener(listener_);
    listener_ = 0;
  }

 private:
  // Sets the run's defaults, then lets the saved record replace the mute flags and the play count.
  // The order matters: defaults set later would wipe the loaded values, and totalStage must be
  // known before a new progress record is sized.
  void firstVisit() {
    RunState& rs = runState();
    loadRunSounds();

    rs.HighScore = 0;
    rs.CheckPoint = RunState::defaultCheckPoints();
    rs.totalLevel = 50;
    rs.totalStage = 3;
    rs.currLevel = 1;
    rs.mainLevel = 1;
    rs.MiterArrowY = 150;
    rs.maxCarSpeed = 180;
    rs.tipNo = 1;
    rs.Carx = 35;
    rs.HelpsPopup = 0;
    rs.fbFlag = 1;
    rs.soundMute = 0;
    rs.musicMute = 0;

    if (auto saved = anim::loadGameData()) {
      anim::GameData d = *saved;
      rs.soundMute = d.soundMute;
      rs.musicMute = d.musicMute;
      rs.bgmusicMute = d.bgmusicMute;
      // A hand-edited count at the top of the range stays there.
      d.gamePlayed = anim::saturatedInt(anim::addSaturated(d.gamePlayed, 1));
      anim::writeGameData(d);
      rs.gamePlayed = d.gamePlayed;
    } else {
      // With no record to load, one with default values is written and this run counts as play 1.
      anim::writeGameData(anim::GameData{});
      rs.gamePlayed = 1;
    }

    if (!anim::loadLevelProgress()) {
      anim::LevelProgress p;
      // One zero entry for each stage, so three with the totalStage set above.
      p.entries.assign(rs.totalStage, 0);
      anim::writeLevelProgress(p);
    }

    // Plays 2, 5 and 8 leave a remainder of 2 and show the interstitial; plays 1 and 3 leave 1 and
    // 0 and do not. create() asks for the ad before calling this method, and if it has not loaded
    // by now the play goes on without it.
    if (rs.gamePlayed % 3 == 2 && eng::ads::isLoaded("interstitial")) eng::ads::show("interstitial", 0, 0, false);

    eng::reserveChannels(channels::kReserved);

    // A data.db that was lost or set aside since the table was made gets its
    // table and rows again.
    tableMissing_ = !anim::levelInfoPresent(rs.totalLevel);
  }

  void buildControls(eng::Group* root) {
    RunState& rs = runState();
    auto bg = eng::newImageRect(root, "main-menu-bg.png", 480, 320);
    bg->x = 240;
    bg->y = 160;

    auto rate = newButton(root, "rateusBtn", "rate-us.png", 50, 27, "rate-us.png", 47, 25, kRateX, kRateY);
    // The handler belongs to the button, so a shared pointer captured in it would keep the button
    // alive through itself. The weak one has to be locked before each use.
    std::weak_ptr<eng::Button> rateWeak = rate;
    rate->onRelease = [rateWeak](const eng::ButtonEvent& e) {
      eng::Button* b = e.button;
      if (!b || !b->isActive) return;
      anim::playSound(runState().tapSound);
      // Further taps are ignored until the 1500 ms timer below makes the button active again; the
      // popup opens in between, at 300 ms.
      b->isActive = false;
      // The flag is set before the popup opens, whatever the player does there.
      eng::performWithDelay(300, [] {
        storeGameData([](anim::GameData& d) { d.rateUsFlag = 1; });
        eng::showRatePopup(settings::packageId(), "google");
      });
      eng::performWithDelay(
          1500,
          [rateWeak] {
            if (auto btn = rateWeak.lock(); btn && !btn->removed()) btn->isActive = true;
          },
          1, rateWeak.lock());
    };

    auto play = newButton(root, "playButton", "play-but.png", 118, 64, "play-but.png", 115, 62, kPlayX, kPlayY);
    play->onRelease = [](const eng::ButtonEvent& e) {
      eng::Button* b = e.button;
      if (!b || !b->isActive) return;
      // No timer makes this button active again, because the scene is being left and the next
      // visit builds new buttons. A second release during the fade does nothing.
      b->isActive = false;
      anim::playSound(runState().tapSound);
      eng::gotoScene("levelSelection", eng::Effect::Fade);
    };

    auto help =
        newButton(root, "helpButton", "helpsmall-but.png", 111, 58, "helpsmall-but.png", 107, 55, kHelpX, kHelpY);
    help->onRelease = [](const eng::ButtonEvent& e) {
      eng::Button* b = e.button;
      if (!b || !b->isActive) return;
      b->isActive = false;
      anim::playSound(runState().tapSound);
      runState().HelpsPopup = 0;
      eng::gotoScene("help", eng::Effect::Fade);
    };

    auto more =
        newButton(root, "moreButton", "more-apps-but.png", 113, 63, "more-apps-but.png", 110, 61, kMoreX, kMoreY);
    moreButton_ = more;
    std::weak_ptr<eng::Button> moreWeak = more;
    more->onRelease = [moreWeak](const eng::ButtonEvent& e) {
      eng::Button* b = e.button;
      if (!b || !b->isActive) return;
      b->isActive = false;
      anim::playSound(runState().tapSound);
      eng::openUrl(settings::developerPage());
      eng::performWithDelay(
          1500,
          [moreWeak] {
            if (auto btn = moreWeak.lock(); btn && !btn->removed()) btn->isActive = true;
          },
          1, moreWeak.lock());
    };

    // The music switch: two buttons on one spot, one of them visible.
    auto musicOff =
        newButton(root, "musicButton", "music-off.png", 53, 41, "music-on.png", 53, 41, kMusicX, kMusicY);
    musicOff->name = "musicSwitchOff";
    auto musicOn =
        newButton(root, "musicButtonOn", "music-on.png", 53, 41, "music-off.png", 53, 41, kMusicX, kMusicY);
    musicOn->name = "musicSwitchOn";
    // This must be the same test as the one that starts the music in create(), or the picture
    // would disagree with what is heard.
    bool musicOnShown = rs.musicMute == 0 || rs.musicMute == 2;
    musicOn->isVisible = musicOnShown;
    musicOff->isVisible = !musicOnShown;
    // The handler on each button changes both, so raw pointers are captured; shared ones would
    // make the two buttons keep each other alive. The pointers hold good only while both buttons
    // exist.
    eng::Button* mOn = musicOn.get();
    eng::Button* mOff = musicOff.get();
    auto musicToggle = [mOn, mOff](const eng::ButtonEvent&) {
      RunState& r = runState();
      if (r.musicMute == 0 || r.musicMute == 2) {
        r.musicMute = 1;
        mOff->isVisible = true;
        mOn->isVisible = false;
        // Channels are silenced by number; channel 4 is not in the list, so a sound on it plays
        // on.
        for (int ch : {1, 2, 3, 5}) eng::stopChannel(ch);
        storeGameData([](anim::GameData& d) { d.musicMute = 1; });
      } else {
        // Music comes back as 2, not 0: starting from 0, taps give 1, 2, 1, 2. Any test for music
        // being on therefore has to accept both 0 and 2.
        r.musicMute = 2;
        eng::playSound(r.backgroundSound, -1, channels::kMenuMusic);
        mOn->isVisible = true;
        mOff->isVisible = false;
        storeGameData([](anim::GameData& d) { d.musicMute = 2; });
      }
    };
    musicOff->onRelease = musicToggle;
    musicOn->onRelease = musicToggle;

    // The sound switch, likewise (its off image keeps the id musicButton).
    auto soundOff =
        newButton(root, "musicButton", "sound-off.png", 57, 45, "sound-on.png", 57, 45, kSoundX, kSoundY);
    soundOff->name = "soundSwitchOff";
    auto soundOn =
        newButton(root, "soundButtonOn", "sound-on.png", 57, 45, "sound-off.png", 57, 45, kSoundX, kSoundY);
    soundOn->name = "soundSwitchOn";
    soundOn->isVisible = rs.soundMute == 0;
    soundOff->isVisible = rs.soundMute != 0;
    eng::Button* sOn = soundOn.get();
    eng::Button* sOff = soundOff.get();
    // Unlike music, sound has just the two values 0 for on and 1 for off, so switching it back on
    // returns to the default.
    auto soundToggle = [sOn, sOff](const eng::ButtonEvent&) {
      RunState& r = runState();
      // Heard only while sound is still on: the click sounds when switching off.
      anim::playSound(r.tapSound);
      if (r.soundMute == 0) {
        r.soundMute = 1;
        sOff->isVisible = true;
        sOn->isVisible = false;
        storeGameData([](anim::GameData& d) { d.soundMute = 1; });
      } else {
        r.soundMute = 0;
        sOn->isVisible = true;
        sOff->isVisible = false;
        storeGameData([](anim::GameData& d) { d.soundMute = 0; });
      }
    };
    soundOff->onRelease = soundToggle;
    soundOn->onRelease = soundToggle;
  }

  // Module state: it outlives a visit.
  int firstVisitMark_ = 0;  // 0: none of its own yet, read GameStart
  // Set by firstVisit and used up by the table check later in the same create().
  bool tableMissing_ = false;
  Db db_;
  std::weak_ptr<eng::Button> moreButton_;
  // 0 stands for no listener registered.
  eng::SystemListenerId listener_ = 0;
};

}  // namespace

std::unique_ptr<eng::SceneModule> makeMenuScene() { return std::make_unique<Menu>(); }
