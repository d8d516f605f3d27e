/*
 * Captures one screenshot per case of the level-complete or level-failed panel, setting run state,
 * game data and the score row before the panel is built from them. It asserts nothing about the
 * pictures.
 */
#include "engine/app.h"
#include "level_services_support.h"
class ReviewShots : public LevelServicesTest {};
TEST_F(ReviewShots, Panels) {
  struct C { int level, helps, stars; const char* kind; };
  const C cases[] = {{7,0,2,"complete"},{9,0,1,"complete"},{50,0,3,"complete"},{1,1,2,"complete"},{7,0,0,"failed"},{9,0,0,"failed"}};
  int i = 0;
  for (auto c : cases) {
    eng::gotoScene("levelcomplete"); frames(2);
    runState().currLevel = c.level; runState().HelpsPopup = c.helps;
    // A case with 0 stars stores 1, so both failed cases save 1.
    setGameData([&](anim::GameData& d){ d.playlevelStar = c.stars ? c.stars : 1; d.skipCount = 2; d.rateUsFlag = 1;});
    anim::PanelContext ctx;
    anim::setNewBestMark(1);
    sql(Sql("UPDATE levelInfo SET levelScore = 53800, levelBestScore = 54000 WHERE levelNo = ") << c.level);
    if (std::string(c.kind) == "complete") {
      auto p = anim::levelCompleteScreen(ctx); eng::stage().insert(p); p->y = anim::levelCompletePanelY(c.level);
    } else {
      auto p = anim::levelFailed(ctx, 0); eng::stage().insert(p); p->y = 300;
      auto s = anim::displaySkipButton(ctx); eng::stage().insert(s); s->y = 300;
    }
    run(4000);
    // The counter follows the table's order, giving panel0 to panel5.
    eng::screenshot("/tmp/lsrev/panel" + std::to_string(i++) + ".png");
  }
}
