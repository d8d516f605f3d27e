#!/usr/bin/env python3
"""Writes the SVG source of every Tarvello picture into a folder.

    python3 tools/art/make_svgs.py OUT_DIR [NAME ...]

Each file is OUT_DIR/<picture name>.svg (a name like "images/cancel.png" gives
OUT_DIR/images/cancel.png.svg); tools/gen_images.sh renders them to PNG.
The table at the bottom says, for every picture, the size the game draws it
at and the function that draws it.
"""
import inspect
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import ui  # noqa: E402
import world  # noqa: E402
import screens  # noqa: E402
from ui import (BLUE, CYAN, GREEN, LIME, MAGENTA, NYELLOW, ORANGE, PURPLE, RED, TEAL, YELLOW)  # noqa: E402
from svglib import group  # noqa: E402


def pressed(colour):
    return ui.shade(colour, -0.22)


def skip_button(w, h, neon=False):
    """Skip button: label on the left, a round spot on the right for the count."""
    if neon:
        p = ui.Pic(w, h)
        x0, y0, ww, hh = ui.neon_shape(p, 0, 0, w, h, NYELLOW)
        size = ui.fit("Skip", ww * 0.5, hh * 0.5)
        ui.icon(p, "skip", x0 + hh * 0.55, y0 + hh / 2, hh * 0.55, fill=NYELLOW, stroke="#05030f")
        ui.neon_text(p, x0 + hh * 1.0, y0 + hh / 2, "Skip", size, NYELLOW, anchor="start")
        return p
    p = ui.Pic(w, h)
    x0, y0, ww, hh, sw = ui.gloss_shape(p, 0, 0, w, h, PURPLE)
    ui.label_row(p, x0, y0, ww * 0.68, hh, "Skip", "skip")
    cx = x0 + ww * 0.8
    p.add(ui.circle(cx, y0 + hh / 2, hh * 0.34, fill="#ffffff", stroke=ui.INK, stroke_width="1.6"))
    return p


def bleed(p, margin=3.0):
    """Stretch a tile's drawing a little past its left and right edges, so the
    edge columns are filled and tiles (and their mirrored copies) meet without
    a seam."""
    body = p.body
    p.body = [group(body, transform="translate(%g,0) scale(%g,1)" % (-margin, (p.w + 2 * margin) / p.w))]
    return p


def scene_plain(w, h, theme, **kw):
    return bleed(world.scenery(theme, w, h, **kw))


def road_plain(w, h, theme):
    return bleed(world.road(theme, w, h))


def block_tile(w, h, *args, **kw):
    return bleed(world.block_pic(w, h, *args, **kw))


def result_panel(w, h, fn, *args, neon_labels=False, **kw):
    """A level-complete board with the labels of the two score lines: the game
    writes the score and the best score left-aligned just right of the centre,
    22 above and 6 below it."""
    p = fn(w, h, *args, **kw)
    x = w / 2 - 4
    for label, dy, size in (("Score", -22, 14), ("Best", 6, 11)):
        if neon_labels:
            p.add(ui.text(x, h / 2 + dy, label, size, fill=ui.NAVY, stroke=None, anchor="end"))
        else:
            p.add(ui.text(x, h / 2 + dy, label, size, fill="#ffffff", anchor="end"))
    return p


B = ui.button
NB = ui.neon_button
T = {}


def add(name, w, h, fn, *args, **kw):
    T[name] = (w, h, fn, args, kw)


# --- shell: menu -------------------------------------------------------------
add("main-menu-bg.png", 480, 320, screens.menu_background)
add("play-but.png", 118, 64, B, "Play", GREEN, "play")
add("helpsmall-but.png", 111, 58, B, "Help", BLUE)
add("more-apps-but.png", 113, 63, B, "More apps", PURPLE)
add("rate-us.png", 50, 27, B, "Rate us", ORANGE)
# house ads of the popups (named in settings.json)
add("houseads/house-ad-1.png", 300, 250, screens.house_ad, 1)
add("houseads/house-ad-2.png", 300, 250, screens.house_ad, 2)
add("music-on.png", 55, 40, ui.switch_button, "music", True)
add("music-off.png", 55, 40, ui.switch_button, "music", False)
add("sound-on.png", 58, 44, ui.switch_button, "sound", True)
add("sound-off.png", 58, 44, ui.switch_button, "sound", False)
add("music-on-4.png", 84, 29, ui.switch_button, "music", True, neon=True)
add("music-off-4.png", 84, 29, ui.switch_button, "music", False, neon=True)
add("sound-on-4.png", 84, 29, ui.switch_button, "sound", True, neon=True)
add("sound-off-4.png", 84, 29, ui.switch_button, "sound", False, neon=True)

# --- loading pictures --------------------------------------------------------
for t in (1, 2, 3, 4):
    add("loading_%d.png" % t, 480, 320, screens.loading, t)

# --- level selection -----------------------------------------------------------
add("level-selection.png", 303, 28, ui.word_art, "Level Select", hfrac=1.0)
add("level-select-but.png", 70, 50, ui.level_tile)
add("lock.png", 30, 35, ui.lock_pic)
add("next.png", 81, 54, ui.arrow_button)
add("star-big1.png", 30, 30, ui.star_pic, True)
add("star-big-disabled1.png", 30, 30, ui.star_pic, False)
add("transprent.png", 464, 236, ui.translucent_panel)
add("menu-up.png", 80, 40, B, "Menu", ORANGE)
add("menu-down.png", 80, 40, B, "Menu", pressed(ORANGE))
add("menu-down-4.png", 78, 36, NB, "Menu", CYAN)
add("help.png", 93, 28, ui.word_art, "Help", hfrac=1.0)
add("continue.png", 129, 45, B, "Continue", GREEN, "play")
add("continue-1.png", 129, 45, B, "Continue", pressed(GREEN), "play")
add("images/header-bg.png", 480, 30, screens.header_bar)
add("images/cancel.png", 23, 23, ui.round_button, "#8a93a6", None, "x")

# --- level chrome: HUD, meter, controls -----------------------------------------
add("speed-button.png", 78, 30, ui.hud_plate, "gauge")
add("levels.png", 113, 30, ui.hud_plate)
add("speed-button_4.png", 78, 30, ui.neon_plate, None, CYAN, 0.4, "gauge")
add("levels_4.png", 101, 30, ui.neon_plate, "LEVEL", CYAN, 0.55)
add("score_4.png", 133, 30, ui.neon_plate, "SCORE", CYAN, 0.5)
add("powerMeter.png", 87, 220, ui.power_meter)
add("powerMeter_4.png", 87, 220, ui.power_meter, neon=True)
add("powerMeterArrow.png", 45, 55, ui.meter_arrow)
add("powerMeterArrow_4.png", 45, 55, ui.meter_arrow, neon=True)
add("trackVertical.png", 15, 240, ui.meter_track)
add("speed_up.png", 35, 25, ui.step_button)
add("speed_up_4.png", 35, 25, ui.step_button, neon=True)
add("go-but.png", 55, 57, ui.round_button, GREEN, "GO")
add("go-but_4.png", 96, 32, NB, "GO", LIME, "play", right=3)  # its right 3 points lie off the stage
add("pause.png", 55, 57, ui.round_button, BLUE, None, "pause")
add("pause_4.png", 96, 32, NB, "Pause", CYAN, "pause", left=13)  # its left 13 points lie off the stage
add("reset.png", 53, 31, B, None, ORANGE, "replay")
add("reset_4.png", 60, 31, NB, None, MAGENTA, "replay")
add("close_skip.png", 27, 27, ui.round_button, RED, None, "x")
add("resume-but.png", 116, 46, B, "Resume", GREEN, "play")
add("resume-but1.png", 116, 46, B, "Resume", pressed(GREEN), "play")
add("resume-but-4.png", 121, 39, NB, "Resume", LIME, "play")
add("mile-stone.png", 33, 43, world.milestone)
add("poll.png", 38, 58, world.pole)
add("poll_4.png", 38, 32, world.pole_neon)
for k in range(4):
    add("car-%d.png" % (k + 1), 118, 56, world.car, k)

# --- panels ----------------------------------------------------------------------
add("pause_back.png", 388, 298, ui.panel, "Paused", BLUE, title_colour=ORANGE)
add("pause_back_4.png", 224, 280, ui.neon_panel, "", CYAN)
add("pause_text.png", 77, 26, ui.neon_title, "Paused", NYELLOW)
add("levelselect.png", 119, 53, B, "Level\nselect", BLUE)
add("levelselect1.png", 106, 55, B, "Level\nselect", BLUE)
add("levelselect-4.png", 121, 41, NB, "Level select", CYAN)
add("levelcomplete.png", 390, 275, result_panel, ui.panel, "Level Complete!", GREEN, title_colour=ORANGE)
add("levelcomplete-4.png", 226, 275, result_panel, ui.neon_panel, "Level Complete!", CYAN, neon_labels=True)
add("gamecomplete.png", 411, 298, result_panel, ui.panel, "Game Complete!", "#e0a400", title_colour=RED)
add("game_over_back.png", 280, 264, ui.panel, "Level Failed", RED, title_colour=PURPLE)
add("game_over_back-4.png", 226, 286, ui.neon_panel, "Level Failed", MAGENTA)
add("Replay-down.png", 106, 55, B, "Replay", ORANGE, "replay")
add("next-level--down.png", 106, 55, B, "Next", GREEN, "next")
add("replay-4.png", 123, 43, NB, "Replay", MAGENTA, "replay")
add("next-button-4.png", 123, 43, NB, "Next", LIME, "next")
add("play_help.png", 98, 51, B, "Level\nselect", BLUE)
add("skip.png", 107, 50, skip_button)
add("skip_4.png", 113, 32, skip_button, neon=True)
add("star-big.png", 26, 26, ui.star_pic, True)
add("star-big-disabled.png", 25, 24, ui.star_pic, False)
add("star-big-4.png", 28, 28, ui.star_pic, True, neon=True)
add("star-big-disabled-4.png", 27, 26, ui.star_pic, False, neon=True)
add("new-highscore.png", 120, 80, ui.burst_badge, [("NEW", 1.0), ("HIGH", 0.75), ("SCORE!", 0.75)])
add("tip01.png", 415, 28, ui.tip_strip, "Tip: stop right in the middle of the poles for three stars!")
add("tip02.png", 415, 28, ui.tip_strip, "Tip: finish on an early try and fast for a bigger score!")
add("tarvello-rateus-bg.png", 385, 280, screens.rate_board)
add("yes-btn.png", 98, 50, B, "Yes", GREEN)
add("no-btn.png", 98, 50, B, "No", RED)

# --- result words and badges -----------------------------------------------------
add("good.png", 170, 49, ui.word_art, "Good", "#d6ff7a", "#2fbf2f", hfrac=1.0)
add("perfact.png", 150, 49, ui.word_art, "Great!", "#bff3ff", "#1f8fff", hfrac=1.0)  # 2 stars: the words rise with the stars
add("awesome.png", 345, 49, ui.word_art, "Awesome!", "#fff36b", "#ff6a00", hfrac=1.0)
add("level-failed.png", 365, 42, ui.word_art, "Level Failed", "#ffb3a8", "#d4142b", hfrac=1.0)
add("10000.png", 87, 33, ui.badge_number, "+10000")
add("5000.png", 87, 33, ui.badge_number, "+5000")
add("2500.png", 87, 33, ui.badge_number, "+2500")

# --- particles ------------------------------------------------------------------------
add("stars.png", 128, 128, world.sparkle_star)
add("explosion.png", 64, 64, world.streak)
add("smoke2.png", 128, 128, world.smoke)
add("flame.png", 256, 256, world.flame)
add("spark.png", 8, 8, world.soft_dot, "#ffffff", "#ffffff")

# --- scenery and roads ---------------------------------------------------------------
# The levels lay each backdrop beside its mirror image (joined at its right
# edge, then again at its left edge): a sun in the middle stays 960 from its
# mirror image at both joins, so a screen never shows two.
add("sky.png", 960, 230, scene_plain, 1, sun=0.5)
add("background3.png", 960, 231, scene_plain, 2, sun=0.5)
add("background2.png", 960, 227, scene_plain, 3)
add("background4.png", 960, 227, scene_plain, 4)
add("floorLine.png", 960, 100, road_plain, 1)
add("Road3.png", 960, 97, road_plain, 2)
add("Road2.png", 960, 119, road_plain, 3)
add("Road4.png", 960, 94, road_plain, 4)
add("left-tree.png", 342, 143, world.canopy, 1)
add("right-tree.png", 616, 170, world.canopy, 2)

# --- tutorial -------------------------------------------------------------------------
names = ["1st_1.png", "2nd_1.png", "3rd_1.png", "4th_1.png", "5th_1.png", "6th_1.png", "7th_1.png"]
for k, n in enumerate(names):
    add(n, 480, 320, screens.tutorial, k + 1)
add("tap-to-continue.png", 216, 47, screens.tap_sign)
add("5th-wire-frame-arrow.png", 41, 48, screens.wire_arrow)

# --- floor patches, stones, boxes --------------------------------------------------
add("sand.png", 160, 18, world.patch, "sand")
add("mud.png", 160, 18, world.patch, "mud")
for k in range(4):
    add("stone0%d.png" % (k + 1), 22, 26, world.stone, 10 + k)
add("stone01-4.png", 36, 13, world.stone, 21, neon=True)
add("stone02-4.png", 36, 12, world.stone, 22, neon=True)
add("stone03-4.png", 19, 14, world.stone, 23, neon=True)
add("stone04-4.png", 35, 12, world.stone, 24, neon=True)
add("wood-box.png", 32, 32, world.wood_box)
add("wood-box-4.png", 32, 32, world.wood_box, neon=True)

# --- terrain pictures ------------------------------------------------------------------
add("speedBreaker01.png", 62, 18, world.bump_pic, 45, 221, 228, 6, 4.2, "asphalt")
add("speedBreaker01-4.png", 65, 18, world.bump_pic, 40, 225, 228, 6, 4.2, "neon")
add("speedBreaker02.png", 345, 51, world.bump_pic, 230, 210, 240, 25, 0.8, "asphalt")
add("speedBreaker02-4.png", 339, 45, world.bump_pic, 230, 210, 240, 25, 0.8, "neon")
add("speedBreaker04.png", 345, 25, world.rough_base)
add("speedBreaker05.png", 386, 68, world.two_part_hill)
add("SpeedBreaker_32.png", 660, 102, world.tall_wave)
add("slope.png", 182, 56, world.slope_wedge)
add("slope-4.png", 182, 56, world.slope_wedge, neon=True)
add("slope19.png", 421, 189, world.downhill_slope)
add("slope_33.png", 469, 101, world.rough_slope)
add("slope_33-4.png", 489, 111, world.rough_down)
add("slope_36_1.png", 380, 80, world.start_hill)
add("slope_38.png", 754, 85, world.plateau_climb, 0.63, "grass")
add("slope_38-4.png", 684, 85, world.plateau_climb, 0.59, "neon")
add("slop_43.png", 1380, 190, world.big_hill)
add("slope_no_32.png", 730, 120, block_tile, "grass", 0.03)
add("slope_no_32-4.png", 600, 77, block_tile, "neon", 0.04, neon=True)
add("slope_rect.png", 200, 60, block_tile, "rock", 0.03)
add("slope_rect-4.png", 200, 70, block_tile, "neon", 0.03, neon=True)
add("slope-no-47.png", 434, 143, world.plateau_climb, 0.45, "grass")
add("level.png", 167, 70, world.half_curve)
add("level-4.png", 156, 70, world.half_curve, neon=True)
add("khado.png", 350, 170, world.ditch)
add("Bridge_bg.png", 363, 100, world.gap_backdrop)
add("backslope.png", 351, 170, world.pit_art)
add("backslope-part.png", 44, 22, world.trapdoor_plank)

# --- props -----------------------------------------------------------------------------
add("fatak.png", 97, 81, world.gate)
add("rope.png", 9, 165, world.rope)
add("back.png", 119, 124, world.leaf_beam, far=True)
add("front.png", 132, 126, world.leaf_beam)
add("Crane.png", 130, 77, world.crane)
add("Crane_line.png", 3, 92, world.cable)
add("fan_base.png", 32, 144, world.windmill_mast)
add("fan_base-4.png", 32, 144, world.windmill_mast, neon=True)
add("fan.png", 23, 144, world.windmill_blade)
add("fan-4.png", 23, 100, world.windmill_blade, neon=True)
add("fan_point.png", 40, 40, world.windmill_cap)
add("fan_point-4.png", 40, 40, world.windmill_cap, neon=True)
add("pendulum.png", 40, 150, world.pendulum)
add("pendulum-4.png", 30, 100, world.pendulum, neon=True)
add("Rolling_ball.png", 40, 40, world.rolling_ball)
add("tunnel_back.png", 411, 130, world.tunnel_back)
add("tunnel_front.png", 306, 81, world.tunnel_front)
add("railway_fatak.png", 133, 16, world.crossing_boom)
add("railway_fatak_left.png", 11, 54, world.crossing_post)
add("railway_fatak_right.png", 9, 54, world.crossing_post)
add("light-back.png", 49, 63, world.crossing_light_housing)
add("light-red.png", 25, 22, world.lamp, "#ff2a2a")
add("light-green.png", 25, 22, world.lamp, "#38d43a")
add("wooden-base.png", 12, 40, world.post)
add("wooden_top.png", 150, 10, world.plank)
add("gap-box.png", 200, 30, world.gap_box)
add("cover-gap-mode.png", 288, 72, world.gap_hole)
add("cover-gap-sky.png", 250, 75, world.gap_sign)

# --- intro pictures: a labelled sign about the level's new obstacle --------------------------
INTRO = [
    ("1sand.png", 127, 100, "Sand", "slows you down", "sand"),
    ("2bump.png", 169, 100, "Speed bump", "hop over it", "bump"),
    ("3stone.png", 141, 100, "Stones", "mind the bumps", "stone"),
    ("4mud.png", 151, 83, "Mud", "very sticky!", "mud"),
    ("5Falling-Rocks.png", 148, 102, "Falling gate", "wait or hurry!", "gate"),
    ("6curve-slope.png", 125, 99, "Big hump", "keep your speed", "hump"),
    ("7boxes.png", 136, 88, "Boxes", "push them away", "box"),
    ("8reverse-Slope.png", 243, 101, "Trap door", "the road gives way!", "pit"),
    ("9stiff-slope.png", 170, 89, "Ramp jump", "fly over the gap", "ramp"),
    ("10Road-ditch.png", 184, 89, "Road ditch", "down and up again", "ditch"),
    ("11open-close.png", 220, 110, "Drawbridge", "it opens soon!", "bridge"),
    ("12half-curve.png", 172, 87, "Half curve", "steep way down", "hump"),
    ("13breaking-bridge.png", 196, 99, "Weak bridge", "it breaks behind you", "bridge"),
    ("14multiple-parking.png", 234, 125, "Two stops", "park twice to win", "poles"),
    ("15rough-slope.png", 140, 103, "Rough slope", "bumpy climb", "ramp"),
    ("16crossing.png", 193, 103, "Rail crossing", "wait for green", "crossing"),
    ("17lift-crane.png", 207, 108, "Crane", "it lifts your car", "crane"),
    ("18windmill.png", 159, 117, "Windmill", "time your drive", "windmill"),
    ("19tunnel.png", 183, 96, "Tunnel", "drive through", "tunnel"),
    ("20rolling-balls.png", 157, 80, "Rolling ball", "watch out!", "ball"),
    ("21pendulum.png", 205, 64, "Pendulum", "don't get hit", "pendulum"),
    ("22roughbase.png", 183, 85, "Rough road", "hold on tight", "stone"),
    ("23falling-block-cover.png", 194, 76, "Falling block", "it fills the gap", "box"),
]


def intro_sign(w, h, title, sub, pict):
    """Signboard on two posts with the obstacle's name and a small picture."""
    p = ui.Pic(w, h)
    board_h = h * 0.74
    post_w = max(5.0, w * 0.045)
    for x in (w * 0.22, w * 0.78):
        p.add(ui.rect(x - post_w / 2, board_h - 6, post_w, h - board_h + 6, fill="#8a5426", stroke=ui.INK, stroke_width="1.6"))
    x0, y0, ww, hh, sw = ui.gloss_shape(p, 0, 0, w, board_h, YELLOW, r=10, shadow=False)
    p.add(ui.rect(x0 + 4, y0 + 4, ww - 8, hh - 8, rx=7, fill="none", stroke=ui.INK, stroke_width="1.2", opacity="0.6"))
    # icon area on the left
    isz = min(hh * 0.72, ww * 0.34)
    icx = x0 + 8 + isz / 2
    icy = y0 + hh / 2
    intro_icon(p, pict, icx, icy, isz)
    tx = x0 + 14 + isz
    tw = ww - (tx - x0) - 8
    ts = ui.fit(title, tw, hh * 0.26)
    ss = ui.fit(sub, tw, hh * 0.17)
    p.add(ui.text(tx + tw / 2, icy - hh * 0.14, title, ts, fill=ui.WHITE, stroke=ui.INK, sw=ts * 0.22))
    p.add(ui.text(tx + tw / 2, icy + hh * 0.2, sub, ss, fill="#3a2400", stroke=None))
    return p


def intro_icon(p, kind, cx, cy, s):
    h = s / 2
    p.add(ui.circle(cx, cy, h, fill=ui.WHITE, stroke=ui.INK, stroke_width="1.8"))
    sw = "1.4"
    if kind in ("sand", "mud"):
        col = "#e9bd78" if kind == "sand" else "#6b4423"
        p.add(ui.path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (cx - h * 0.8, cy + h * 0.3, cx - h * 0.4, cy - h * 0.25, cx,
                                                           cy + h * 0.05, cx + h * 0.4, cy - h * 0.3, cx + h * 0.8, cy + h * 0.3),
                      fill=col, stroke=ui.INK, stroke_width=sw))
    elif kind in ("bump", "hump"):
        p.add(ui.path("M%g,%g Q%g,%g %g,%g Z" % (cx - h * 0.8, cy + h * 0.3, cx, cy - h * (0.5 if kind == "bump" else 0.9),
                                               cx + h * 0.8, cy + h * 0.3), fill="#ffd21f" if kind == "bump" else "#5cc24a",
                      stroke=ui.INK, stroke_width=sw))
    elif kind == "stone":
        for dx in (-0.4, 0.0, 0.4):
            p.add(ui.ellipse(cx + dx * h, cy + h * 0.2, h * 0.22, h * 0.16, fill="#a9a39a", stroke=ui.INK, stroke_width=sw))
    elif kind == "gate":
        p.add(ui.line(cx, cy - h * 0.9, cx, cy - h * 0.2, stroke=ui.INK, stroke_width="2"))
        p.add(ui.rect(cx - h * 0.5, cy - h * 0.25, h, h * 0.6, fill="#ffd21f", stroke=ui.INK, stroke_width=sw))
        p.add(ui.path("M%g,%g l0,%g l-4,-4 m4,4 l4,-4" % (cx + h * 0.7, cy - h * 0.5, h * 0.6), stroke=RED, stroke_width="2", fill="none"))
    elif kind == "box":
        p.add(ui.rect(cx - h * 0.45, cy - h * 0.2, h * 0.9, h * 0.65, fill="#c8873f", stroke=ui.INK, stroke_width=sw))
        p.add(ui.rect(cx - h * 0.3, cy - h * 0.7, h * 0.6, h * 0.5, fill="#c8873f", stroke=ui.INK, stroke_width=sw))
    elif kind in ("pit", "ditch"):
        p.add(ui.path("M%g,%g L%g,%g Q%g,%g %g,%g L%g,%g" % (cx - h * 0.85, cy - h * 0.1, cx - h * 0.4, cy - h * 0.1, cx,
                                                         cy + h * 0.9 if kind == "pit" else cy + h * 0.5, cx + h * 0.4, cy - h * 0.1,
                                                         cx + h * 0.85, cy - h * 0.1),
                      fill="#7d4a22", stroke=ui.INK, stroke_width=sw))
    elif kind == "ramp":
        p.add(ui.poly([(cx - h * 0.8, cy + h * 0.4), (cx + h * 0.6, cy - h * 0.4), (cx + h * 0.6, cy + h * 0.4)], fill="#d9a05b",
                      stroke=ui.INK, stroke_width=sw))
    elif kind == "bridge":
        p.add(ui.line(cx - h * 0.8, cy + h * 0.2, cx - h * 0.1, cy - h * 0.3, stroke=ui.INK, stroke_width="4"))
        p.add(ui.line(cx + h * 0.8, cy + h * 0.2, cx + h * 0.1, cy - h * 0.3, stroke=ui.INK, stroke_width="4"))
        p.add(ui.line(cx - h * 0.8, cy + h * 0.2, cx - h * 0.1, cy - h * 0.3, stroke="#d9a05b", stroke_width="2"))
        p.add(ui.line(cx + h * 0.8, cy + h * 0.2, cx + h * 0.1, cy - h * 0.3, stroke="#d9a05b", stroke_width="2"))
    elif kind == "poles":
        for dx in (-0.45, 0.45):
            p.add(ui.rect(cx + dx * h - 2, cy - h * 0.5, 4, h, fill=RED, stroke=ui.INK, stroke_width="1"))
        p.add(ui.text(cx, cy, "x2", h * 0.6, fill=BLUE))
    elif kind == "crossing":
        p.add(ui.circle(cx - h * 0.3, cy, h * 0.25, fill="#ff2a2a", stroke=ui.INK, stroke_width=sw))
        p.add(ui.circle(cx + h * 0.3, cy, h * 0.25, fill="#38d43a", stroke=ui.INK, stroke_width=sw))
    elif kind == "crane":
        p.add(ui.path("M%g,%g L%g,%g L%g,%g" % (cx - h * 0.5, cy + h * 0.7, cx - h * 0.5, cy - h * 0.6, cx + h * 0.6, cy - h * 0.6),
                      stroke="#ff9a1f", stroke_width="3", fill="none"))
        p.add(ui.line(cx + h * 0.4, cy - h * 0.6, cx + h * 0.4, cy + h * 0.1, stroke=ui.INK, stroke_width="1.2"))
        p.add(ui.rect(cx + h * 0.2, cy + h * 0.1, h * 0.4, h * 0.25, fill=RED, stroke=ui.INK, stroke_width="1"))
    elif kind == "windmill":
        for a in (0, 90, 180, 270):
            import math
            r = math.radians(a + 20)
            p.add(ui.line(cx, cy, cx + h * 0.7 * math.cos(r), cy + h * 0.7 * math.sin(r), stroke=ui.INK, stroke_width="4", stroke_linecap="round"))
        p.add(ui.circle(cx, cy, h * 0.15, fill="#ffd21f", stroke=ui.INK, stroke_width="1"))
    elif kind == "tunnel":
        p.add(ui.path("M%g,%g L%g,%g A%g,%g 0 0 1 %g,%g L%g,%g Z" % (cx - h * 0.6, cy + h * 0.5, cx - h * 0.6, cy, h * 0.6, h * 0.6,
                                                                cx + h * 0.6, cy, cx + h * 0.6, cy + h * 0.5),
                      fill="#1b1622", stroke=ui.INK, stroke_width=sw))
    elif kind == "ball":
        p.add(ui.circle(cx, cy + h * 0.1, h * 0.45, fill="#e8333f", stroke=ui.INK, stroke_width=sw))
    elif kind == "pendulum":
        p.add(ui.line(cx - h * 0.4, cy - h * 0.8, cx + h * 0.15, cy + h * 0.2, stroke=ui.INK, stroke_width="2"))
        p.add(ui.circle(cx + h * 0.2, cy + h * 0.3, h * 0.3, fill="#5a6272", stroke=ui.INK, stroke_width=sw))


for (n, w, h, title, sub, kind) in INTRO:
    add(n, w, h, intro_sign, title, sub, kind)


def render_scale(w, h):
    m = max(w, h)
    if m <= 500:
        return 2.0
    if m <= 1000:
        return 1.5
    return 1.0


def main():
    if len(sys.argv) < 2:
        print("usage: make_svgs.py OUT_DIR [NAME ...]")
        return 2
    out = sys.argv[1]
    only = set(sys.argv[2:])
    count = 0
    for name, (w, h, fn, args, kw) in T.items():
        if only and name not in only:
            continue
        params = list(inspect.signature(fn).parameters)
        if params[:2] == ["w", "h"]:
            pic = fn(w, h, *args, **kw)
        else:
            pic = fn(*args, **kw)
        if (pic.w, pic.h) != (w, h):
            raise SystemExit("%s: drawn %gx%g, table says %gx%g" % (name, pic.w, pic.h, w, h))
        dest = os.path.join(out, name + ".svg")
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        with open(dest, "w", encoding="utf-8") as f:
            f.write(pic.svg(render_scale(w, h)))
        count += 1
    print("wrote %d svg files" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
