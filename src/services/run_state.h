// The run's shared globals. Nothing of it is saved as such; the sound and
// music switches are copied from and to game-data.txt by the menu and the
// pause panel.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"

struct RunState {
  // Set by start-up.
  int GameStart = 1;      // the menu's first-visit test
  int GameComplete = 50;  // the last level
  int internet = 0;       // network flag; 1 from start-up on
  int PlayFlag = 0;       // 0 while a level's intro pan runs, 1 after it
  std::string CurrentScreen;  // "menu" while the menu is shown, "" once it is left

  // Set by the menu's first visit in a run (these are the same values).
  int HighScore = 0;
  std::vector<int> CheckPoint = defaultCheckPoints();  // 0, 1, ..., 50
  int totalLevel = 50;
  int totalStage = 3;
  int currLevel = 1;
  int mainLevel = 1;
  int MiterArrowY = 150;  // power-meter default (speed 0)
  int maxCarSpeed = 180;
  int tipNo = 1;
  int Carx = 35;
  int HelpsPopup = 0;
  int fbFlag = 1;
  int soundMute = 0;   // 0 on, 1 off
  int musicMute = 0;   // 0 never switched (on), 1 off, 2 switched on
  int gamePlayed = 0;  // application starts, counted by the menu's first visit
  int bgmusicMute = 0;

  // The 19 sounds, loaded by the menu's first visit (null before that).
  eng::SoundHandle backgroundSound;     // "background.ogg", menu music, channel 1
  eng::SoundHandle bgSound1mode;        // "GamePlayBg.ogg", level music, channel 5
  eng::SoundHandle tapSound;            // "buttonClick.ogg"
  eng::SoundHandle tapSound1;           // "SliderClick.ogg"
  eng::SoundHandle CarBlastSound;       // "CarBlast.ogg"
  eng::SoundHandle FireworksSound;      // "Fireworks.ogg"
  eng::SoundHandle levelCompSound;      // "levelcomplete.ogg"
  eng::SoundHandle GoodSound;           // "Good.ogg"
  eng::SoundHandle NiceSound;           // "Nice.ogg"
  eng::SoundHandle wellDoneSound;       // "welldone.ogg"
  eng::SoundHandle levelFailSound;      // "LevelFailed.ogg"
  eng::SoundHandle CarStartSound;       // "carstart.ogg"
  eng::SoundHandle CarAfterStartSound;  // "carafterstart.ogg", idling loop, channel 2
  eng::SoundHandle CarRunningSound;     // "carRunning.ogg", running loop, channel 3
  eng::SoundHandle CarHornSound;        // "carhorn.ogg", horn, channel 4
  eng::SoundHandle BoxHitSound;         // "boxhit.ogg"
  eng::SoundHandle CollisionSound;      // "CollisionWithObject.ogg"
  eng::SoundHandle MudSandSound;        // "MudSand.ogg"
  eng::SoundHandle StarRatingSound;     // "StarRating.ogg"

  static std::vector<int> defaultCheckPoints() {
    std::vector<int> v;
    for (int i = 0; i <= 50; ++i) v.push_back(i);
    return v;
  }
};

// The channel plan: six reserved channels.
namespace channels {
constexpr int kMenuMusic = 1;
constexpr int kIdleEngine = 2;
constexpr int kRunningEngine = 3;
constexpr int kHorn = 4;
constexpr int kLevelMusic = 5;
constexpr int kSpare = 6;
constexpr int kReserved = 6;
}  // namespace channels

RunState& runState();
// A new run: start-up's values, no sounds loaded. Start-up and tests call it.
void resetRunState();
// Loads the 19 sounds in their order (the menu's first visit).
void loadRunSounds();
