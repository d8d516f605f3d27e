// The level catalogue: every named item that level sheets use. Each item is
// written once, in its own file here, and registered by name below; a sheet
// names it with its per-use parameters (level/sheet.h, level/item.h).
//
// Items and their parameters:
//   "sand_patch"   x (centre; the floor leaves x - 75 .. x + 75 open),
//                  y 239 and h 18 (a lid or a raised patch may change them)
//   "tutorial_overlay"  closeSkip: "nextLevel" (level 1) or "menu" (the
//                  tutorial run); the guided drive of level 1
//   "picture"      file, w, h, x, y (centre); xScale, yScale, rotation,
//                  alpha; leftEdge (x is the left edge, centre-left reference
//                  point); introOnly (only while the row's levelPlay is 0);
//                  layer "world" or "hud"; front (brought to the front once
//                  the car is built). An image without a body, drawn at its
//                  use's Place: art, decorations, placed intro pictures
//   "skin_4"       no parameters; the art and narrow margin of the skin
//                  levels, put first by makeItems into every theme-4 sheet
//                  (levels/skin_4.h)
//   "stones"       at: [x, y, ...] centres; pictures: [1..4 per stone]
//                  (default 1, 2, 3, 4, 1, ...); sizes: [w, h per stone]
//                  (default 22 x 26, or the skin set's). Static circles r 5
//   "mud_patch"    x; y 239, w 160, h 18: mud in a 150-wide floor gap
//   "wooden_boxes" at: [x, y, ...] in creation order; preset "big" or
//                  "small" (default: small in the skin levels); static,
//                  noBody: [box numbers]; sounds: [box number, offset, ...]
//                  (BoxHitSound at the box's build x + offset)
//   "trapdoor_pit" triggerX; watch ("car" or the name of a world object);
//                  pieceLeft, pieceWidth, pieceHeight (10): the road piece
//                  at the road surface; artX (pit art and planks); pitLeft,
//                  pitWidth (pit floor, top 305); slantLeft (slant, top 270)
//   "sunken_zone"  no parameters: poles at y 280, success needs car y > 250
//   "gap_backdrop" x (left edge), w: "Bridge_bg.png" w x 100 at y 270
//   "terrain_strip" x0, b, a, t, d, e, friction, bounce, profile
//                  ("cosine", "cosineThenRising" with turnAt 150 and rise 7,
//                  "invertedCosine", "straightRising" with rise 5,
//                  "startHill" with flat -(a + 1) and turnAt 170): one strip
//                  of static segments (levels/terrain_strip.h; C++ shapes call
//                  terrain::buildStrip directly); BeforeGround
//   "speed_bump"   x0, b 228; picY (B - 7, skin levels B - 3); sound (true:
//                  CollisionSound at the picture's x - 60). Picture
//                  "speedBreaker01.png" 62 x 18 at x0 + 45 ("-4" 65 x 18 at
//                  x0 + 40 in the skin levels), after the milestones
//   "camera_tour"  f (feature x), k 240 (its screen x after the first pan),
//                  tourTime, hold 2500, backTime 1500, plainTime: the
//                  first-play camera tour in place of the intro pan
//   "big_hump"     x0; d 60 (CollisionSound at X0 + 230 - d); sound true.
//                  Cosine strip B 240, A 25, T 30, D 0.8, E 360; picture
//                  "speedBreaker02.png" ("-4" in the skin levels) at
//                  (X0 + 230, 210) after the milestones
//   "two_part_hill" x0; d 100 (CollisionSound at X0 + 260 - d); sound true.
//                  Rising strip from X0, falling strip from X0 + 220, crest
//                  y 170; picture "speedBreaker05.png" at (X0 + 260, 200)
//   "up_ramp"      x0, d, e; b 260 (foot at B - 25); art true, picFile
//                  ("slope.png", "slope-4.png" in the skin levels), picW 182,
//                  picH 56, picX X0 + 67, picY B - 45, picXScale -1,
//                  picYScale 1 (drawn before the road images); sound true,
//                  soundD 60 (CollisionSound at picX - soundD)
//   "lowering_gate" x, startDelay, moveTime (ms), ropeEndY 80, gateEndY 195:
//                  rope and gate with static bodies, lowered by a start
//                  timer; its BoxHitSound at x - 100 once down; AfterPoles
//                  (levels/timed_obstacle.h keeps its times across pauses)
//   "trees"        no parameters: four trees (six in a 2880 world) over
//                  the backdrops; AfterBackdrops
//   "two_stage_run" z1Left, z1Right, z1Y, standstillMargin, reversalMargin,
//                  loop ("every"/"first"), keepLoop, reversalDropsSuspend,
//                  resumeCamera ("always"/"active"), pushVy: two drives,
//                  two zones (levels/two_stage_run.h); AfterPoles
//   "crane_carry"  x, y, hookY, liftCarY, liftY, carryCarX, carryX, setCarY,
//                  setY, upY: lifts the car out of zone 1 at the zone-1
//                  stop and sets it down further on; AfterCar
//   Terrain shapes (BeforeGround) take a picture: art true, picFile, picW,
//   picH, picX, picY, picXScale, picYScale, picRotation, picAt ("floor",
//   "road" or "ground"; levels/shape_art.h) with the defaults below.
//   "road_ditch"   x0, b 272: inverted cosine trough x0 .. x0 + 350 (the
//                  sheet leaves that floor gap); "khado.png" 350 x 170 at
//                  (x0 + 175, 227), ground
//   "half_curve"   x0, friction 0.3; fallX0 (falling half, when given),
//                  fallFriction 0.5; sound false, soundD 60. Rising picture
//                  "level-4.png" 156 x 70 mirrored at (x0 + 95, 195), falling
//                  one (fallPic...) at (fallX0 + 85, 195), ground
//   "down_ramp"    x0, b 215.5, d 1.5, e 250: falling 5 per step from
//                  b - 30; "slope.png" 182 x 56 at (x0 + 80, 210), floor
//   "rough_slope"  form "climb" (x0 495, b 250, e 900, friction 0.1;
//                  "slope_33.png" mirrored at (550, 235)) or "descend" (x0
//                  355, b 140, e 1550, friction 0.3; "slope_33-4.png" at
//                  (590, 180)); floor; earthFill false (level 35's lines)
//   "plateau_climb" x0, e, b 231, hold true: cosine climb held flat 83 up;
//                  "slope_38.png" 794 x 85 mirrored at (x0 + 410, 190), floor
//   "raised_block" left, top, w, h; fill [0, 0, 0, 0] (0 .. 255): static
//                  floor-preset rectangle; AfterFloor
//   "tilted_plank" left; top 188.5, w 300, h 10, rotation 15: static
//                  floor-preset plank; "slope.png" (1.7, 2.1) turned -5 at
//                  (left + 135, 190), floor; AfterFloor
//   "drawbridge"   l (left leaf centre x; the right leaf at l + 320), y 239,
//                  startDelay 10000, moveTime 10000, armOn (an event that
//                  arms the start timer instead of the build, e.g.
//                  "zone1Stop"; levels/timed_obstacle.h), triggerX, triggerY 190
//                  (the hidden start trigger, levels/hidden_start_trigger.h):
//                  two hidden leaves with static bodies and four turning art
//                  pieces, the front ones over the car
//   "breaking_bridge" deckX, deckY, startDelay 10000, armOn (as the
//                  drawbridge's: "craneSetDown"), triggerX, triggerY 190:
//                  48 planks 10 x 5 breaking from the left every 150 ms
//   "railway_crossing" x (right post): boom, posts and an invisible static bar
//                  80 x 10 at x + 40 .. x + 120 rising and falling every
//                  5000 ms, the light in the HUD group; AfterPoles
//   "tall_wave"    x0, d, e: cosine humps 70 high (B 230, A 35, T 30,
//                  friction 0.4), each 360 / d long; picture pic... and a
//                  second one pic2... (when pic2File is given), ground
//   "above_deck_check" no parameters: the pole test also needs car y < 200
//   "downhill_start" pressArms false, everyDrive false, pushY 400: the car at
//                  (110, 10) on a start slope held by a chock; Go's release
//                  removes it and starts the run 100 ms later (everyDrive:
//                  each drive of a two-stage level); BeforeGround
//   "windmill"     x, y (mast centre; hub at y - 75); variant "plain" or
//                  "skin4" (default: skin4 in the skin levels): four blades,
//                  a cap and two crossed invisible static bars (12 x 288, or
//                  12 x 200) turning 5 degrees a frame from the build; pause,
//                  suspend, retry and the result stop it, resume restarts it
//   "collapsing_plank" p (left post x; right post p + 140, plank p + 70),
//                  threshold: the right post goes the first camera frame
//                  with car x > threshold and the plank tips down
//   "tunnel"       x, y 195 (back image centre, 35 above the surface): back
//                  picture after the floor, front picture at its place (after
//                  the obstacle art), brought over the car
//   "raised_start" x 150, y: the car is created there and settles on what
//                  lies under it before Go shows
//   "pendulum"     ax, ay (anchor's top-left; pivot at ax + 2.5, ay + 5),
//                  offset (pivot to bob centre), impulse (angular, Box2D
//                  units, once at the build); file, w, h ("pendulum.png" 40
//                  x 150; "pendulum-4.png" 30 x 100 in the skin levels)
//   "rough_base"   no parameters: the uneven plate and bump over the road
//                  from 2090 to 2453, art at (2300, 225), CollisionSound at
//                  2200 and 2360; BeforeGround
//   "big_hill"     no parameters: the climb from (220, 230) over the crest
//                  (1095, 80.29) to y 122 at 1595 with its pictures and
//                  CollisionSound at 980; the plateau it meets is the sheet's
//                  raised block (top 123 from 1590); BeforeGround
//   "falling_gap_cover" g (gap centre; the floor leaves g - 100 .. g + 100
//                  open), d, t (ms), skyX, roadX (default g): a pit floor 20
//                  down and a block falling from y 50 to rest flush with the
//                  road d .. d + t ms after the build, its times kept across
//                  pauses (levels/timed_obstacle.h); AfterGround
#pragma once

namespace lvl {

// Registers every catalogue item (idempotent).
void registerCatalogue();

// One registration function per item file.
void registerSandPatch();
void registerTutorialOverlay();
void registerPicture();
void registerTerrainStrip();
void registerSpeedBump();
void registerCameraTour();
void registerBigHump();
void registerTwoPartHill();
void registerUpRamp();
void registerTrapdoorPit();
void registerSunkenZone();
void registerGapBackdrop();
void registerSkin4();
void registerStones();
void registerMudPatch();
void registerWoodenBoxes();
void registerLoweringGate();
void registerTrees();
void registerDrawbridge();
void registerBreakingBridge();
void registerRoadDitch();
void registerHalfCurve();
void registerDownRamp();
void registerRoughSlope();
void registerPlateauClimb();
void registerRaisedBlock();
void registerTiltedPlank();
void registerTwoStageRun();
void registerCraneCarry();
void registerRailwayCrossing();
void registerDownhillStart();
void registerWindmill();
void registerCollapsingPlank();
void registerTunnel();
void registerRaisedStart();
void registerPendulum();
void registerRoughBase();
void registerBigHill();
void registerFallingGapCover();
void registerTallWave();
void registerAboveDeckCheck();

}  // namespace lvl
