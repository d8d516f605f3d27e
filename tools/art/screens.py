"""Full-screen art: loading pictures, menu background, tutorial pictures and
the rate-us board."""
import math
from svglib import INK, WHITE, Pic, circle, fit, group, line, path, poly, rect, rounded_poly_path, shade, star_points, text, FONT
from ui import (BLUE, CYAN, GREEN, MAGENTA, NAVY, NYELLOW, ORANGE, RED, YELLOW, icon, meter_arrow, neon_text, panel,
                word_art, gloss_shape)
import world

SCREEN_W, SCREEN_H = 480, 320


def scene_strip(p, theme, W=480, H=320, road_top=None):
    """Background and road of a theme, as the level shows them (road surface at 230)."""
    fn = world.SCENERY[theme]
    sub = Pic(W, 231)
    sub.uid = p.uid
    fn(sub, W, 231)
    p.defs.extend(sub.defs)
    p.add(*sub.body)
    rfn, s = world.ROADS[theme]
    rh = H - (230 - s)
    sub = Pic(W, rh)
    sub.uid = p.uid
    rfn(sub, W, rh, s)
    p.defs.extend(sub.defs)
    p.add(group(sub.body, transform="translate(0,%g)" % (230 - s)))


def place_car(p, x, y, scale=1.0, frame=0):
    """Car centred at (x, y)."""
    sub = Pic(118, 56)
    sub.uid = p.uid
    els = world.car_elements(sub, 22.5 * frame)
    p.defs.extend(sub.defs)
    p.add(group(els, transform="translate(%g,%g) scale(%g) translate(-59,-28)" % (x, y, scale)))


def place_pic(p, sub, x, y, scale=1.0):
    p.defs.extend(sub.defs)
    p.add(group(sub.body, transform="translate(%g,%g) scale(%g) translate(%g,%g)" % (x, y, scale, -sub.w / 2, -sub.h / 2)))


def big_title(p, cx, cy, s, size, neon=False):
    if neon:
        neon_text(p, cx, cy, s, size, MAGENTA)
        return
    fill = p.lin([(0, "#fff36b"), (0.55, "#ffb000"), (1, "#ff5a00")], x1=0, y1=cy - size * 0.4, x2=0, y2=cy + size * 0.4,
                 units="userSpaceOnUse")
    p.add(text(cx, cy + size * 0.07, s, size, fill=INK, stroke=INK, sw=size * 0.24))
    p.add(text(cx, cy, s, size, fill=fill, stroke=INK, sw=size * 0.2))
    p.add(text(cx, cy - size * 0.02, s, size, fill="none", stroke=WHITE, sw=size * 0.03, extra='opacity="0.7"'))


def loading(theme):
    p = Pic(SCREEN_W, SCREEN_H)
    scene_strip(p, theme)
    neon = theme == 4
    # poles and car on the road
    place_pic(p, world.pole_neon() if neon else world.pole(), 380, 210 if not neon else 210)
    place_pic(p, world.pole_neon() if neon else world.pole(), 440, 210)
    place_car(p, 150, 203, 1.0, 1)
    # speed lines behind the car
    for k, y in enumerate((190, 202, 214)):
        p.add(line(40 - k * 6, y, 84 - k * 4, y, stroke=WHITE, stroke_width="3", stroke_linecap="round", opacity="0.8"))
    big_title(p, 240, 72, "Tarvello", 64, neon=neon)
    # loading plate
    p.add(rect(150, 118, 180, 36, rx=18, fill=INK, opacity="0.55"))
    p.add(text(240, 136, "Loading...", 22, fill=(CYAN if neon else WHITE)))
    return p


def menu_background():
    p = Pic(SCREEN_W, SCREEN_H)
    scene_strip(p, 1)
    place_pic(p, world.pole(), 400, 210)
    place_pic(p, world.pole(), 455, 210)
    # the car stands left of the Help button (104 to 216 across), clear of it
    place_car(p, 53, 206.5, 0.85, 0)
    big_title(p, 240, 46, "Tarvello", 58)
    return p


# ---------------------------------------------------------------------------
# tutorial pictures (480 x 320, mostly transparent)
# ---------------------------------------------------------------------------

def callout(p, x, y, w, lines, title=None, hint=None):
    """White speech board with a title, text lines and a tap hint; returns its box."""
    pad = 12
    tsize = 20
    lsize = 15
    hsize = 13
    h = pad * 2 + (tsize + 10 if title else 0) + len(lines) * (lsize + 6) + (hsize + 12 if hint else 0)
    p.add(rect(x + 3, y + 4, w, h, rx=16, fill=INK, opacity="0.45"))
    p.add(rect(x, y, w, h, rx=16, fill=WHITE, stroke=INK, stroke_width="3"))
    cy = y + pad
    if title:
        size = min(tsize, fit(title, w - 2 * pad, tsize))
        p.add(text(x + w / 2, cy + tsize / 2, title, size, fill=ORANGE, stroke=INK, sw=3.2))
        cy += tsize + 10
    for ln in lines:
        size = min(lsize, fit(ln, w - 2 * pad, lsize))
        p.add(text(x + w / 2, cy + lsize / 2, ln, size, fill=NAVY, stroke=None))
        cy += lsize + 6
    if hint:
        cy += 4
        size = min(hsize, fit(hint, w - 2 * pad - 20, hsize))
        pill(p, x + w / 2, cy + hsize / 2 + 1, hint, size)
    return (x, y, w, h)


def pill(p, cx, cy, s, size):
    """Green tap hint centred at (cx, cy)."""
    hw = FONT.width(s, size) + 2 * size
    hh = size + 8
    p.add(rect(cx - hw / 2, cy - hh / 2, hw, hh, rx=hh / 2, fill=GREEN, stroke=INK, stroke_width="1.6"))
    p.add(text(cx, cy, s, size, fill=WHITE, stroke=INK, sw=2))


def arrow(p, x1, y1, x2, y2, bend=0.25, colour=YELLOW):
    """Fat cartoon arrow from (x1, y1) to the tip (x2, y2)."""
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    dx, dy = x2 - x1, y2 - y1
    L = math.hypot(dx, dy) or 1
    nx, ny = -dy / L, dx / L
    cx, cy = mx + nx * L * bend, my + ny * L * bend
    # direction at the tip
    tx, ty = x2 - cx, y2 - cy
    tl = math.hypot(tx, ty) or 1
    tx, ty = tx / tl, ty / tl
    hx, hy = x2 - tx * 16, y2 - ty * 16
    d = "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (x1, y1, cx, cy, hx, hy)
    p.add(path(d, fill="none", stroke=INK, stroke_width="10", stroke_linecap="round"))
    p.add(path(d, fill="none", stroke=colour, stroke_width="5.5", stroke_linecap="round"))
    head = [(x2, y2), (hx - ty * 11, hy + tx * 11), (hx + ty * 11, hy - tx * 11)]
    p.add(poly(head, fill=colour, stroke=INK, stroke_width="2.5", stroke_linejoin="round"))


def ring(p, x, y, rx, ry, colour=YELLOW):
    """Dashed oval centred at (x, y): two half arcs from its left to its right
    end and back (a single arc between two nearly equal points would put the
    centre a radius away from (x, y))."""
    d = "M%g,%g a%g,%g 0 0 1 %g,0 a%g,%g 0 0 1 %g,0 Z" % (x - rx, y, rx, ry, 2 * rx, rx, ry, -2 * rx)
    p.add(path(d, fill="none", stroke=INK, stroke_width="6"))
    p.add(path(d, fill="none", stroke=colour, stroke_width="3", stroke_dasharray="8 5"))


def tutorial(n):
    p = Pic(SCREEN_W, SCREEN_H)
    if n == 1:
        # right of the up and down buttons (x < 128) and above the car's roof
        callout(p, 150, 34, 300, ["Drive your car and stop it", "between the two poles", "to finish the level."],
                title="Welcome to Tarvello!", hint="Tap to see the poles")
    elif n == 2:
        # poles stand at image x 130 and 430 (y 181..239)
        callout(p, 150, 46, 260, ["Stop your car between", "these two poles.", "The middle gives 3 stars!"],
                title="Stop here!", hint="Tap to go back")
        arrow(p, 170, 170, 133, 183, bend=0.2)
        arrow(p, 400, 170, 428, 183, bend=-0.2)
        ring(p, 130, 206, 24, 34)
        ring(p, 430, 206, 24, 34)
    elif n == 3:
        callout(p, 215, 60, 240, ["This is your car.", "It drives to the right", "with the speed you set."],
                title="Your car", hint="Tap to continue")
        # out of the board's left edge, clear of the text (which starts at x 236)
        arrow(p, 218, 150, 168, 180, bend=0.2)
    elif n == 4:
        callout(p, 130, 52, 310, ["Slide the arrow up for", "more speed, down for less.", "The speed shows at the top."],
                title="Power meter", hint="Tap to try it")
        arrow(p, 135, 120, 97, 112, bend=0.15)
        arrow(p, 200, 56, 168, 33, bend=-0.2)
    elif n == 5:
        # shown centred at screen y 230: image y = screen y - 70
        callout(p, 140, 12, 300, ["Move the arrow onto the", "dotted outline, or use", "the small arrow buttons."],
                title="Set the speed to about 25")
        arrow(p, 145, 110, 82, 100, bend=0.2)
    elif n == 6:
        callout(p, 150, 80, 240, ["Well set! Now press Go", "and watch your car drive."], title="Press Go!")
        arrow(p, 370, 178, 440, 250, bend=-0.2)
        ring(p, 450, 284, 34, 34)
    elif n == 7:
        # drawn centred 22 left of the car: the car is at image (262, 203), its
        # roof at about y 176. The power meter covers image x < 116 and the
        # HUD bar y < 32, so the board stands right of the meter above the car
        # and the tap hint sits on the road below it, clear of the arrow.
        callout(p, 150, 38, 280, ["You stopped between the poles!", "The closer to the middle,", "the more stars you get."],
                title="Well done!")
        arrow(p, 236, 146, 254, 180, bend=0.15)
        pill(p, 262, 284, "Tap to continue", 16)
    return p


def tap_sign():
    w, h = 216, 47
    p = Pic(w, h)
    x0, y0, ww, hh, sw = gloss_shape(p, 0, 0, w, h, GREEN, r=h * 0.45)
    size = fit("Tap to continue", ww - hh * 1.4, hh * 0.48)
    icon(p, "play", x0 + hh * 0.55, y0 + hh / 2, hh * 0.5)
    p.add(text(x0 + hh * 0.95 + (ww - hh * 1.1) / 2, y0 + hh / 2, "Tap to continue", size))
    return p


def wire_arrow():
    """Target outline for the meter arrow (41 x 48)."""
    w, h = 41, 48
    p = Pic(w, h)
    cy = h / 2
    pts_ = [(8, cy), (21, cy - 10), (21, cy - 5), (38, cy - 5), (38, cy + 5), (21, cy + 5), (21, cy + 10)]
    d = rounded_poly_path(pts_, 1.5)
    p.add(path(d, fill="none", stroke=INK, stroke_width="4.5", stroke_linejoin="round"))
    p.add(path(d, fill=WHITE, fill_opacity="0.25", stroke=WHITE, stroke_width="2", stroke_dasharray="3 2", stroke_linejoin="round"))
    return p


def rate_board():
    w, h = 385, 280
    p = panel(w, h, "Rate us", frame=ORANGE, title_colour=GREEN)
    p.add(text(w / 2, 86, "Enjoying Tarvello?", 22, fill="#ffd21f"))
    p.add(text(w / 2, 120, "Please give us five stars!", 16, fill=WHITE, stroke=None))
    for k in range(5):
        cx = w / 2 + (k - 2) * 40
        p.add(poly(star_points(cx, 160, 16, 7.5), fill="#ffd21f", stroke=INK, stroke_width="2", stroke_linejoin="round"))
    return p


def header_bar():
    w, h = 480, 30
    p = Pic(w, h)
    p.add(rect(0, 0, w, h, fill=p.lin([(0, "#3d8fe0"), (1, "#1b5fa8")])))
    p.add(line(0, h - 1, w, h - 1, stroke=INK, stroke_width="2"))
    return p


def house_ad(n):
    """The house ads: a 300 x 250 card for one of the maker's other games."""
    W, H = 300, 250
    p = Pic(W, H)
    theme = 1 if n == 1 else 3
    sub = Pic(W, H)
    sub.uid = p.uid
    scene_strip(sub, theme, W, H)
    p.defs.extend(sub.defs)
    p.add(group(sub.body, transform="translate(0,-40)"))
    place_car(p, 90, 163, 0.9, n)
    title = "Tarvello Rally" if n == 1 else "Tarvello Trucks"
    big_title(p, W / 2, 52, title, 30)
    p.add(rect(75, 205, 150, 32, rx=16, fill=GREEN, stroke=INK, stroke_width="3"))
    p.add(text(W / 2, 222, "Get it free", 17, fill=WHITE))
    p.add(rect(1.5, 1.5, W - 3, H - 3, rx=10, fill="none", stroke=INK, stroke_width="3"))
    return p
