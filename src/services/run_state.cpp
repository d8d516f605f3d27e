/*
 * Keeps the process's single RunState, which callers read and change through a plain reference
 * with no locking. Loading fills the sound handles that a reset empties, so it has to come after
 * the reset.
 */
#include "services/run_state.h"

namespace {
RunState& instance() {
  // Built on the first call, so static initialisers elsewhere can already use it.
  static RunState state;
  return state;
}
}  // namespace

RunState& runState() { return instance(); }

// Assigns into the same object, so references from runState() stay valid; iterators into
// CheckPoint do not.
void resetRunState() { instance() = RunState{}; }

void loadRunSounds() {
  RunState& rs = runState();
  rs.backgroundSound = eng::loadSound("background.ogg");
  rs.bgSound1mode = eng::loadSound("GamePlayBg.ogg");
  rs.tapSound = eng::loadSound("buttonClick.ogg");
  rs.tapSound1 = eng::loadSound("SliderClick.ogg");
  rs.CarBlastSound = eng::loadSound("CarBlast.ogg");
  rs.FireworksSound = eng::loadSound("Fireworks.ogg");
  rs.levelCompSound = eng::loadSound("levelcomplete.ogg");
  rs.GoodSound = eng::loadSound("Good.ogg");
  rs.NiceSound = eng::loadSound("Nice.ogg");
  rs.wellDoneSound = eng::loadSound("welldone.ogg");
  rs.levelFailSound = eng::loadSound("LevelFailed.ogg");
  rs.CarStartSound = eng::loadSound("carstart.ogg");
  rs.CarAfterStartSound = eng::loadSound("carafterstart.ogg");
  rs.CarRunningSound = eng::loadSound("carRunning.ogg");
  rs.CarHornSound = eng::loadSound("carhorn.ogg");
  rs.BoxHitSound = eng::loadSound("boxhit.ogg");
  rs.CollisionSound = eng::loadSound("CollisionWithObject.ogg");
  rs.MudSandSound = eng::loadSound("MudSand.ogg");
  rs.StarRatingSound = eng::loadSound("StarRating.ogg");
}
