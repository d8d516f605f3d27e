"""World art: the car, poles, milestone, scenery of the four themes, roads,
terrain pictures, props and particles.

Terrain pictures are drawn from the same profile curves that the level
builds its bodies from, so the picture's top line is where the car drives.
"""
import math
import random
from svglib import (INK, WHITE, Pic, circle, ellipse, fit, group, line, path, poly, polyline,
                    rect, rounded_poly_path, shade, smooth_path, star_points, text)
from ui import CYAN, MAGENTA, LIME, NYELLOW, N_BG1, N_BG2, ORANGE, RED, YELLOW, icon, neon_text

NINK = "#05030f"

# ---------------------------------------------------------------------------
# car (118 x 56); the body follows the physics outline, the wheels sit in the
# two lower outlines
# ---------------------------------------------------------------------------

CAR_BODY = [(-39.5, 17), (-59, -12), (-4.5, -27), (17.5, -27.5), (55, -10), (56.5, 13.5), (56, 15.5), (56, 16.5)]
REAR_WHEEL = (33.3, 41.0)
FRONT_WHEEL = (101.0, 40.5)
WHEEL_R = 14.0


def car_elements(p, spoke_deg):
    out = []
    body = [(x + 59, y + 28) for x, y in CAR_BODY[:6]]
    body_fill = p.lin([(0, "#ff6a4d"), (0.45, "#ee2b24"), (1, "#a8121b")])
    d = rounded_poly_path(body, 5)
    out.append(path(d, fill=body_fill, stroke=INK, stroke_width="2.4", stroke_linejoin="round"))
    # side stripe and lower skirt
    out.append(path("M4,27 L114,27 L114.6,31 L6.6,31 Z", fill="#ffd21f", stroke=INK, stroke_width="1"))
    out.append(path("M14,39 L116,39", stroke="#7a0d13", stroke_width="2.2", fill="none"))
    # windows: rear quarter, door, windscreen, following the roof line
    win_fill = p.lin([(0, "#dff6ff"), (1, "#5fb6e6")])
    out.append(path("M22,18 L52,5.5 L61,5.2 L61,18 Z", fill=win_fill, stroke=INK, stroke_width="1.6", stroke_linejoin="round"))
    out.append(path("M64.5,18 L64.5,5 L75.5,4.8 L98.5,18 Z", fill=win_fill, stroke=INK, stroke_width="1.6", stroke_linejoin="round"))
    out.append(path("M28,15 L48,7.5", stroke=WHITE, stroke_width="1.6", opacity="0.8", stroke_linecap="round"))
    out.append(path("M70,7.5 L80,7.5", stroke=WHITE, stroke_width="1.6", opacity="0.8", stroke_linecap="round"))
    # door line and handle
    out.append(path("M62.8,18 L62.8,38", stroke=INK, stroke_width="1.2", fill="none"))
    out.append(rect(66, 21, 6, 2, rx=1, fill=INK))
    # lights
    out.append(ellipse(111.5, 22, 3, 3.6, fill="#fff7a0", stroke=INK, stroke_width="1.2"))
    out.append(rect(1.5, 18.5, 4.5, 6, rx=1.5, fill="#ff2020", stroke=INK, stroke_width="1.1"))
    # shine on the roof
    out.append(path("M30,11 Q52,3 74,3.5", stroke=WHITE, stroke_width="1.8", fill="none", opacity="0.55", stroke_linecap="round"))
    # wheel arches
    for (cx, cy) in (REAR_WHEEL, FRONT_WHEEL):
        out.append(circle(cx, cy, WHEEL_R + 1.8, fill="#3a0a10"))
    for (cx, cy) in (REAR_WHEEL, FRONT_WHEEL):
        out.append(wheel(p, cx, cy, WHEEL_R, spoke_deg))
    return out


def wheel(p, cx, cy, r, spoke_deg):
    els = [circle(cx, cy, r, fill="#26242c", stroke=INK, stroke_width="1.6"),
           circle(cx, cy, r * 0.86, fill="none", stroke="#4b4855", stroke_width="1.2")]
    rim = p.rad([(0, "#ffffff"), (1, "#a9b1c2")], cx=0.4, cy=0.35)
    els.append(circle(cx, cy, r * 0.62, fill=rim, stroke=INK, stroke_width="1.3"))
    sp = []
    for k in range(4):
        a = math.radians(spoke_deg + 90 * k)
        sp.append(line(cx, cy, cx + r * 0.58 * math.cos(a), cy + r * 0.58 * math.sin(a),
                       stroke=INK, stroke_width="2.6", stroke_linecap="round"))
    els.extend(sp)
    # one red mark on the rim makes the turn easy to see
    a = math.radians(spoke_deg + 45)
    els.append(circle(cx + r * 0.42 * math.cos(a), cy + r * 0.42 * math.sin(a), r * 0.1, fill=RED))
    els.append(circle(cx, cy, r * 0.17, fill="#ffd21f", stroke=INK, stroke_width="1"))
    return "".join(els)


def car(frame):
    p = Pic(118, 56)
    p.add(*car_elements(p, 22.5 * frame))
    return p


# ---------------------------------------------------------------------------
# poles, milestone
# ---------------------------------------------------------------------------

def pole():
    """Zone pole, 38 x 58: drawn centred at pole y 210, so the road (y 230) is at
    image y 49; the foot stands there."""
    w, h = 38, 58
    p = Pic(w, h)
    cx = w / 2
    # foot
    p.add(rect(cx - 10, 45, 20, 5.5, rx=2, fill="#5a6272", stroke=INK, stroke_width="1.6"))
    # post with red and white bands
    p.add(rect(cx - 4, 12, 8, 34, rx=2, fill=WHITE, stroke=INK, stroke_width="1.8"))
    for y in (16, 26, 36):
        p.add(rect(cx - 3.1, y, 6.2, 5, fill=RED))
    p.add(rect(cx - 4, 12, 8, 34, rx=2, fill="none", stroke=INK, stroke_width="1.8"))
    # lamp on top
    glow = p.rad([(0, "#fff7a0", 0.9), (1, "#ffd21f", 0)])
    p.add(circle(cx, 9, 9, fill=glow))
    p.add(circle(cx, 9, 6.5, fill=p.rad([(0, "#fffbd0"), (1, "#ff9a00")], cx=0.4, cy=0.35), stroke=INK, stroke_width="1.8"))
    p.add(ellipse(cx - 1.8, 6.8, 2.2, 1.5, fill=WHITE, opacity="0.8"))
    return p


def pole_neon():
    """Skin-4 pole, 38 x 32 (bottom 4 above the road): a post with a neon flag
    pointing right; the game mirrors the right pole."""
    w, h = 38, 32
    p = Pic(w, h)
    glow = p.blur(1.2)
    p.add(rect(5, 2, 3.6, 29, rx=1.5, fill="none", stroke=CYAN, stroke_width="2.5", filter=glow))
    p.add(rect(5, 2, 3.6, 29, rx=1.5, fill="#2b2250", stroke=CYAN, stroke_width="1.2"))
    flag = "M8.6,3 Q20,0 34,4 L34,18 Q20,14 8.6,17 Z"
    p.add(path(flag, fill="none", stroke=MAGENTA, stroke_width="3", filter=glow))
    clip = p.clip(path(flag))
    cells = []
    for i in range(7):
        for j in range(4):
            if (i + j) % 2 == 0:
                cells.append(rect(8.6 + i * 3.7, 0 + j * 4.6, 3.7, 4.6, fill=MAGENTA))
    p.add(path(flag, fill="#1a0f3d"))
    p.add(group(cells, clip_path=clip))
    p.add(path(flag, fill="none", stroke=WHITE, stroke_width="0.9", opacity="0.9"))
    p.add(rect(2, 29, 10, 3, rx=1.2, fill=CYAN))
    return p


def milestone():
    """Roadside stone, 33 x 43: white face for the black label at image y 26.5."""
    w, h = 33, 43
    p = Pic(w, h)
    body = "M3,41 L3,15 A13.5,13.5 0 0 1 30,15 L30,41 Z"
    p.add(path(body, fill=p.lin([(0, "#ffffff"), (1, "#dfe3ea")]), stroke=INK, stroke_width="2"))
    cap = "M3,15 A13.5,13.5 0 0 1 30,15 L30,17 L3,17 Z"
    p.add(path(cap, fill=p.lin([(0, "#ffb347"), (1, "#f06a00")]), stroke=INK, stroke_width="2"))
    p.add(rect(1.5, 39, 30, 3.5, rx=1.2, fill="#8a93a6", stroke=INK, stroke_width="1.4"))
    p.add(path("M7,12 A10,10 0 0 1 16,4.5", stroke=WHITE, stroke_width="1.6", fill="none", opacity="0.7"))
    return p


# ---------------------------------------------------------------------------
# scenery of the four themes (W x H areas; mirrored copies join seamlessly)
# ---------------------------------------------------------------------------

def cloud(x, y, s, fill=WHITE, op="1"):
    parts = [ellipse(x, y, 26 * s, 14 * s), ellipse(x + 22 * s, y - 8 * s, 20 * s, 16 * s),
             ellipse(x + 44 * s, y, 24 * s, 13 * s), ellipse(x + 20 * s, y + 5 * s, 30 * s, 11 * s)]
    outline = group(parts, fill="none", stroke="#9cc7ea", stroke_width="%.2f" % (3 * s))
    body = group(parts, fill=fill)
    return group([outline, body], opacity=op)


def hills_path(W, base, amp, seed, n=7, top=None):
    rnd = random.Random(seed)
    pts_ = []
    for k in range(n + 1):
        x = W * k / n
        y = base - amp * (0.55 + 0.45 * rnd.random())
        pts_.append((x, y))
    d = smooth_path(pts_)
    return d


def tree(x, y, s, dark="#2f8f2f", light="#56c24a"):
    trunk = rect(x - 2.5 * s, y - 14 * s, 5 * s, 14 * s, fill="#8a5a2b", stroke=INK, stroke_width="%.2f" % (1.2 * s))
    crown = circle(x, y - 22 * s, 11 * s, fill=light, stroke=INK, stroke_width="%.2f" % (1.4 * s))
    shine = circle(x - 3 * s, y - 25 * s, 4 * s, fill=WHITE, opacity="0.25")
    return trunk + crown + shine


def scenery_day(p, W, H, sun=0.82):
    """Theme 1: bright sky, sun, clouds, rolling green hills. `sun` is the sun's
    x as a fraction of the width."""
    p.add(rect(0, 0, W, H, fill=p.lin([(0, "#4aa8ff"), (0.7, "#a9dcff"), (1, "#d9f1ff")])))
    p.add(circle(W * sun, H * 0.2, H * 0.11, fill="#fff2a0", opacity="0.5"))
    p.add(circle(W * sun, H * 0.2, H * 0.08, fill="#ffe44d", stroke="#ffb300", stroke_width="2"))
    for (cx, cy, s) in [(0.08, 0.2, 0.9), (0.33, 0.12, 0.7), (0.55, 0.28, 1.0), (0.7, 0.1, 0.6), (0.93, 0.35, 0.8)]:
        p.add(cloud(W * cx, H * cy, s * H / 227))
    far = hills_path(W, H * 0.8, H * 0.22, 3, n=6)
    p.add(path(far + " L%g,%g L0,%g Z" % (W, H, H), fill="#9ad27a", stroke="#5f9e4c", stroke_width="2"))
    near = hills_path(W, H * 0.93, H * 0.16, 9, n=9)
    p.add(path(near + " L%g,%g L0,%g Z" % (W, H, H), fill="#62bf4a", stroke=INK, stroke_width="2"))
    rnd = random.Random(5)
    for k in range(9):
        x = W * (0.05 + 0.11 * k + 0.03 * rnd.random())
        p.add(tree(x, H * (0.9 + 0.04 * rnd.random()), 0.75 * H / 227))


def scenery_desert(p, W, H, sun=0.25):
    """Theme 2: warm desert afternoon, mesas and cacti (`sun` as for the day)."""
    p.add(rect(0, 0, W, H, fill=p.lin([(0, "#ff9f5a"), (0.55, "#ffd38a"), (1, "#fff0c4")])))
    p.add(circle(W * sun, H * 0.33, H * 0.13, fill="#fff6c0", opacity="0.6"))
    p.add(circle(W * sun, H * 0.33, H * 0.1, fill="#fff3a0", stroke="#ff9a1f", stroke_width="2"))
    s = H / 231
    mesas = [(0.02, 0.55, 0.2), (0.3, 0.62, 0.16), (0.55, 0.5, 0.22), (0.83, 0.6, 0.15)]
    for (x, top, wdt) in mesas:
        x0, x1 = W * x, W * (x + wdt)
        yt = H * top
        d = "M%g,%g L%g,%g L%g,%g L%g,%g L%g,%g Z" % (x0 - 20 * s, H * 0.86, x0 + 10 * s, yt, x1 - 10 * s, yt, x1 + 20 * s, H * 0.86,
                                                  x0 - 20 * s, H * 0.86)
        p.add(path(d, fill="#d9753c", stroke=INK, stroke_width="2"))
        p.add(path("M%g,%g L%g,%g" % (x0 + 12 * s, yt + 10 * s, x1 - 12 * s, yt + 10 * s), stroke="#b45a2a", stroke_width="3"))
        p.add(path("M%g,%g L%g,%g" % (x0 + 4 * s, yt + 30 * s, x1 - 4 * s, yt + 30 * s), stroke="#b45a2a", stroke_width="2"))
    dune = hills_path(W, H * 0.95, H * 0.14, 21, n=8)
    p.add(path(dune + " L%g,%g L0,%g Z" % (W, H, H), fill="#f2c170", stroke=INK, stroke_width="2"))
    rnd = random.Random(8)
    for k in range(6):
        x = W * (0.07 + 0.16 * k + 0.05 * rnd.random())
        cactus(p, x, H * 0.97, 0.9 * s)


def cactus(p, x, y, s):
    g = "#3f9b45"
    st = dict(fill=g, stroke=INK, stroke_width="%.2f" % (1.5 * s), stroke_linejoin="round")
    p.add(rect(x - 4 * s, y - 34 * s, 8 * s, 34 * s, rx=4 * s, **st))
    p.add(path("M%g,%g L%g,%g Q%g,%g %g,%g L%g,%g" % (x - 4 * s, y - 16 * s, x - 11 * s, y - 16 * s, x - 14 * s, y - 16 * s,
                                                   x - 14 * s, y - 20 * s, x - 14 * s, y - 26 * s),
               fill="none", stroke=INK, stroke_width="%.2f" % (7 * s), stroke_linecap="round"))
    p.add(path("M%g,%g L%g,%g Q%g,%g %g,%g L%g,%g" % (x - 4 * s, y - 16 * s, x - 11 * s, y - 16 * s, x - 14 * s, y - 16 * s,
                                                   x - 14 * s, y - 20 * s, x - 14 * s, y - 26 * s),
               fill="none", stroke=g, stroke_width="%.2f" % (4.2 * s), stroke_linecap="round"))
    p.add(path("M%g,%g L%g,%g L%g,%g" % (x + 4 * s, y - 22 * s, x + 11 * s, y - 22 * s, x + 11 * s, y - 30 * s),
               fill="none", stroke=INK, stroke_width="%.2f" % (7 * s), stroke_linecap="round", stroke_linejoin="round"))
    p.add(path("M%g,%g L%g,%g L%g,%g" % (x + 4 * s, y - 22 * s, x + 11 * s, y - 22 * s, x + 11 * s, y - 30 * s),
               fill="none", stroke=g, stroke_width="%.2f" % (4.2 * s), stroke_linecap="round", stroke_linejoin="round"))


def scenery_city(p, W, H):
    """Theme 3: city skyline on a clear day."""
    p.add(rect(0, 0, W, H, fill=p.lin([(0, "#6fc3ff"), (1, "#e4f5ff")])))
    s = H / 227
    for (cx, cy, sc) in [(0.12, 0.15, 0.7), (0.45, 0.1, 0.6), (0.78, 0.18, 0.8)]:
        p.add(cloud(W * cx, H * cy, sc * s))
    rnd = random.Random(13)
    # back row, pale
    x = 0.0
    while x < W:
        bw = (40 + rnd.random() * 50) * s
        bh = H * (0.35 + rnd.random() * 0.35)
        p.add(rect(x, H - bh, bw, bh, fill="#a9c4e0", stroke="#7f9cc0", stroke_width="1.5"))
        x += bw - 2
    # front row, colourful with windows
    cols = ["#ff8a5b", "#ffd166", "#6cc6a5", "#9b8cff", "#ff6b8a", "#5bb8ff"]
    x = -10.0
    k = 0
    while x < W:
        bw = (55 + rnd.random() * 45) * s
        bh = H * (0.28 + rnd.random() * 0.32)
        c = cols[k % len(cols)]
        k += 1
        p.add(rect(x, H - bh, bw, bh + 2, fill=c, stroke=INK, stroke_width="2"))
        p.add(rect(x, H - bh, bw, 5 * s, fill=shade(c, -0.25)))
        wy = H - bh + 12 * s
        while wy < H - 14 * s:
            wx = x + 8 * s
            while wx < x + bw - 14 * s:
                p.add(rect(wx, wy, 8 * s, 10 * s, rx=1, fill="#eaf7ff", stroke=shade(c, -0.4), stroke_width="1"))
                wx += 16 * s
            wy += 18 * s
        x += bw + (6 + rnd.random() * 14) * s
    # hedge along the bottom
    for k in range(int(W / (22 * s)) + 2):
        p.add(circle(k * 22 * s, H - 4 * s, 12 * s, fill="#4fae45", stroke=INK, stroke_width="1.5"))


def scenery_night(p, W, H):
    """Theme 4: night city with a neon skyline."""
    p.add(rect(0, 0, W, H, fill=p.lin([(0, "#0b0826"), (0.6, "#2a1060"), (1, "#5a1a7a")])))
    rnd = random.Random(4)
    for k in range(int(W / 7)):
        x, y = rnd.random() * W, rnd.random() * H * 0.6
        p.add(circle(x, y, 0.6 + rnd.random() * 1.1, fill=WHITE, opacity="%.2f" % (0.4 + rnd.random() * 0.6)))
    s = H / 227
    # moon
    p.add(circle(W * 0.72, H * 0.2, 22 * s, fill="#fff6d8", opacity="0.25"))
    p.add(circle(W * 0.72, H * 0.2, 16 * s, fill="#fff6d8"))
    p.add(circle(W * 0.72 + 7 * s, H * 0.2 - 4 * s, 13 * s, fill="#1b0d45"))
    glow = p.blur(2.2 * s)
    # neon skyline
    x = -5.0
    k = 0
    cols = [CYAN, MAGENTA, LIME, NYELLOW]
    while x < W:
        bw = (45 + rnd.random() * 55) * s
        bh = H * (0.3 + rnd.random() * 0.4)
        c = cols[k % 4]
        k += 1
        top = H - bh
        p.add(rect(x, top, bw, bh + 3, fill="#120a2e"))
        p.add(rect(x, top, bw, bh + 3, fill="none", stroke=c, stroke_width="%.2f" % (3.5 * s), filter=glow))
        p.add(rect(x, top, bw, bh + 3, fill="none", stroke=c, stroke_width="%.2f" % (1.4 * s)))
        wy = top + 10 * s
        while wy < H - 10 * s:
            wx = x + 7 * s
            while wx < x + bw - 12 * s:
                if rnd.random() < 0.45:
                    p.add(rect(wx, wy, 6 * s, 7 * s, fill=NYELLOW if rnd.random() < 0.6 else c, opacity="0.85"))
                wx += 13 * s
            wy += 15 * s
        x += bw + (4 + rnd.random() * 16) * s
    p.add(rect(0, H - 3 * s, W, 3 * s, fill=MAGENTA, opacity="0.7"))


SCENERY = {1: scenery_day, 2: scenery_desert, 3: scenery_city, 4: scenery_night}


def scenery(theme, w, h, **kw):
    p = Pic(w, h)
    SCENERY[theme](p, w, h, **kw)
    return p


# ---------------------------------------------------------------------------
# roads: transparent above the surface, the drivable top edge at `s`
# ---------------------------------------------------------------------------

def road_day(p, W, H, s):
    p.add(rect(0, s - 2, W, H - s + 2, fill="#6a6f7c"))
    band = 34
    p.add(rect(0, s - 2, W, 4, fill="#c9ced8"))
    p.add(line(0, s - 2, W, s - 2, stroke=INK, stroke_width="2"))
    p.add(rect(0, s + 2, W, band, fill=p.lin([(0, "#7c818f"), (1, "#5b606c")])))
    for x in range(0, int(W), 60):
        p.add(rect(x + 10, s + 2 + band / 2 - 2, 32, 4, rx=2, fill=WHITE, opacity="0.9"))
    p.add(rect(0, s + 2 + band, W, 4, fill="#c9ced8", stroke=INK, stroke_width="1.2"))
    g0 = s + 6 + band
    p.add(rect(0, g0, W, H - g0, fill=p.lin([(0, "#5fbf45"), (1, "#3c8f33")])))
    rnd = random.Random(2)
    for k in range(int(W / 9)):
        x = rnd.random() * W
        y = g0 + 4 + rnd.random() * (H - g0 - 6)
        p.add(path("M%g,%g l2,-5 l2,5" % (x, y), stroke="#2f7a2a", stroke_width="1.3", fill="none"))


def road_desert(p, W, H, s):
    p.add(rect(0, s - 2, W, H - s + 2, fill=p.lin([(0, "#e9bd78"), (0.45, "#d9a055"), (1, "#b9763a")])))
    p.add(line(0, s - 2, W, s - 2, stroke=INK, stroke_width="2"))
    p.add(rect(0, s - 1, W, 3, fill="#f7d9a0"))
    # wheel ruts
    p.add(line(0, s + 9, W, s + 9, stroke="#c98f4d", stroke_width="2.5"))
    p.add(line(0, s + 20, W, s + 20, stroke="#c98f4d", stroke_width="2.5"))
    # strata
    for (y, c) in [(s + 34, "#b56f34"), (s + 56, "#9d5a28"), (s + 74, "#86491f")]:
        d = smooth_path([(x, y + 3 * math.sin(x / 47.0)) for x in range(0, int(W) + 41, 40)])
        p.add(path(d, fill="none", stroke=c, stroke_width="3"))
    rnd = random.Random(6)
    for k in range(int(W / 14)):
        x = rnd.random() * W
        y = s + 26 + rnd.random() * (H - s - 30)
        p.add(ellipse(x, y, 3 + rnd.random() * 3, 2 + rnd.random() * 1.5, fill="#8c5a33", stroke=INK, stroke_width="0.8"))


def road_city(p, W, H, s):
    p.add(rect(0, s - 2, W, H - s + 2, fill="#3d404a"))
    p.add(line(0, s - 2, W, s - 2, stroke=INK, stroke_width="2"))
    p.add(rect(0, s - 1, W, 3, fill="#f2f2f2"))
    band = 40
    p.add(rect(0, s + 2, W, band, fill=p.lin([(0, "#50545f"), (1, "#373a43")])))
    for x in range(0, int(W), 64):
        p.add(rect(x + 12, s + 2 + band / 2 - 2.5, 36, 5, rx=2, fill="#ffd21f"))
    p.add(rect(0, s + 2 + band, W, 3, fill="#f2f2f2"))
    # curb and sidewalk
    k0 = s + 5 + band
    for x in range(0, int(W), 40):
        p.add(rect(x, k0, 20, 8, fill="#ef3b3b" if (x // 40) % 2 == 0 else WHITE, stroke=INK, stroke_width="1"))
        p.add(rect(x + 20, k0, 20, 8, fill=WHITE if (x // 40) % 2 == 0 else "#ef3b3b", stroke=INK, stroke_width="1"))
    y0 = k0 + 8
    p.add(rect(0, y0, W, H - y0, fill="#b7b0a3"))
    for x in range(0, int(W) + 1, 32):
        p.add(line(x, y0, x, H, stroke="#8f877a", stroke_width="1.4"))
    for y in range(int(y0) + 16, int(H), 16):
        p.add(line(0, y, W, y, stroke="#8f877a", stroke_width="1.4"))


def road_night(p, W, H, s):
    p.add(rect(0, s - 2, W, H - s + 2, fill=p.lin([(0, "#221b3d"), (1, "#0b0820")])))
    glow = p.blur(1.6)
    p.add(line(0, s - 1, W, s - 1, stroke=CYAN, stroke_width="4", filter=glow))
    p.add(line(0, s - 1, W, s - 1, stroke=CYAN, stroke_width="2"))
    band = 32
    for x in range(0, int(W), 60):
        p.add(rect(x + 12, s + band / 2 - 1.5, 30, 3, rx=1.5, fill=MAGENTA, filter=glow))
        p.add(rect(x + 12, s + band / 2 - 1.5, 30, 3, rx=1.5, fill="#ffc2fb"))
    p.add(line(0, s + band, W, s + band, stroke=MAGENTA, stroke_width="2", opacity="0.9"))
    # neon grid below the road
    g0 = s + band + 2
    for k in range(1, 6):
        y = g0 + (H - g0) * (k / 5.0) ** 1.4
        p.add(line(0, y, W, y, stroke="#8a2be2", stroke_width="1.2", opacity="0.8"))
    for x in range(0, int(W) + 1, 40):
        p.add(line(x, g0, x, H, stroke="#8a2be2", stroke_width="1.2", opacity="0.8"))


ROADS = {1: (road_day, 10.0), 2: (road_desert, 8.5), 3: (road_city, 29.5), 4: (road_night, 7.0)}


def road(theme, w, h):
    p = Pic(w, h)
    fn, s = ROADS[theme]
    fn(p, w, h, s)
    return p


# ---------------------------------------------------------------------------
# terrain pictures from profiles
# ---------------------------------------------------------------------------

def strip_points(x0, B, A, D, E, offset, o0=None, fine=5):
    """Top points of a terrain strip (world coordinates), sampled every `fine`
    degrees between the builder's 25-degree steps along the same straight
    segments, so the drawn line matches the bodies."""
    coarse = []
    prev = A if o0 is None else o0
    coarse.append((x0, B - A + prev))
    i = 25
    while i <= E:
        o = offset(i, prev)
        coarse.append((x0 + i / D, B - A + o))
        prev = o
        i += 25
    return coarse


def to_image(points, cx, cy, w, h, mirror=False, sy=1.0):
    out = []
    for x, y in points:
        u = x - (cx - w / 2)
        if mirror:
            u = w - u
        v = (y - (cy - h * sy / 2)) / sy
        out.append((u, v))
    out.sort()
    return out


STYLES = {
    "grass": dict(top="#5cc24a", body=("#b9773f", "#7d4a22"), edge="#3c8f33", band=7),
    "asphalt": dict(top="#8a8f9c", body=("#6a6f7c", "#4a4e58"), edge="#c9ced8", band=4),
    "sand": dict(top="#f2c170", body=("#d9a055", "#a86a35"), edge="#fbe2ad", band=5),
    "rock": dict(top="#a9a39a", body=("#8c8378", "#5f574e"), edge="#d2ccc2", band=5),
    "wood": dict(top="#d9a05b", body=("#b8793c", "#8a5426"), edge="#f2c98a", band=4),
    "neon": dict(top="#27e8ff", body=("#2a1f55", "#0b0820"), edge="#27e8ff", band=3),
}


def ground_art(p, pts_, road_v, style, bottom=None, hazard=False, outline_w=2.2, body_span=None, band=None):
    """Fills below a top profile down to `bottom` (default: just under the road
    line, so a picture drawn over the road never paints over its surface).
    `body_span` (v0, v1) pins the body's shading to those picture rows, so
    that a picture meets a neighbour of another height in the same colours;
    `band` sets the top band's depth (for a picture drawn squashed)."""
    st = STYLES[style]
    w, h = p.w, p.h
    bottom = (road_v + 1.5) if bottom is None else bottom
    pts_ = [(u, min(v, bottom)) for u, v in pts_]
    pts_ = [(max(0.0, min(w, u)), max(1.2, v)) for u, v in pts_]
    poly_pts = pts_ + [(pts_[-1][0], bottom), (pts_[0][0], bottom)]
    if body_span is None:
        body = p.lin([(0, st["body"][0]), (1, st["body"][1])])
    else:
        body = p.lin([(0, st["body"][0]), (1, st["body"][1])], y1=body_span[0], y2=body_span[1],
                     units="userSpaceOnUse")
    outline = NINK if style == "neon" else INK
    p.add(poly(poly_pts, fill=body))
    clip = p.clip(poly(poly_pts))
    deco = []
    if style == "grass":
        rnd = random.Random(int(w * 7 + h))
        for k in range(int(w * h / 260) + 1):
            x, y = rnd.random() * w, rnd.random() * h
            deco.append(ellipse(x, y, 2 + rnd.random() * 2.5, 1.3 + rnd.random() * 1.2, fill="#6b3f1c", opacity="0.6"))
    if style == "rock":
        rnd = random.Random(int(w * 3 + h))
        for k in range(int(w * h / 300) + 1):
            x, y = rnd.random() * w, rnd.random() * h
            deco.append(path("M%g,%g l4,2 l-1,4 l-5,-1 Z" % (x, y), fill="#6f675d", opacity="0.7"))
    if style == "wood":
        for k in range(1, 7):
            deco.append(polyline([(u, v + k * 6) for u, v in pts_], fill="none", stroke="#8a5426", stroke_width="1.2"))
    if style == "neon":
        for k in range(1, 8):
            deco.append(polyline([(u, v + k * 7) for u, v in pts_], fill="none", stroke="#8a2be2", stroke_width="0.9", opacity="0.7"))
    if hazard:
        period = 14.0
        for k in range(-4, int(w / period) + 6):
            x = k * period
            deco.append(poly([(x, 0), (x + period / 2, 0), (x + period / 2 - h, h), (x - h, h)], fill=YELLOW if style != "neon" else MAGENTA))
    # the top band
    depth = st["band"] if band is None else band
    band = [(u, v + depth) for u, v in pts_]
    deco.append(poly(pts_ + list(reversed(band)), fill=st["top"]))
    p.add(group(deco, clip_path=clip))
    if style == "neon":
        p.add(polyline(pts_, fill="none", stroke=CYAN, stroke_width="4", filter=p.blur(1.5)))
    p.add(polyline(pts_, fill="none", stroke=outline, stroke_width="%.2f" % outline_w, stroke_linejoin="round"))
    p.add(polyline([(u, v + 1.6) for u, v in pts_], fill="none", stroke=st["edge"], stroke_width="1.2", opacity="0.9"))
    return p


def cos_offset(A):
    return lambda i, prev: A * math.cos(math.radians(i))


def bump_pic(w, h, cx_off, cy, B, A, D, style, hazard=True, fine_step=5):
    """A cosine bump strip of one full period (E 360) under its picture."""
    p = Pic(w, h)
    x0 = 0.0
    pts_ = [(x0 + i / D, B - A + A * math.cos(math.radians(i))) for i in range(0, 361, fine_step)]
    img = to_image(pts_, x0 + cx_off, cy, w, h)
    road_v = 230 - (cy - h / 2)
    ground_art(p, img, road_v, style, hazard=hazard)
    return p


def two_part_hill(neon=False):
    w, h = 386, 68
    p = Pic(w, h)
    x0 = 0.0
    cx, cy = x0 + 260, 200
    pts_ = []
    prev = 30
    for i in range(0, 201, 5):
        if i <= 150:
            o = 30 * math.cos(math.radians(i))
        else:
            o = 30 * math.cos(math.radians(150)) - 7 * (i - 150) / 25.0
        pts_.append((x0 + i / 0.9, 210 + o))
    for i in range(0, 181, 5):
        pts_.append((x0 + 220 + i / 0.6, 205 - 35 * math.cos(math.radians(i))))
    img = to_image(pts_, cx, cy, w, h)
    ground_art(p, img, 230 - (cy - h / 2), "neon" if neon else "grass")
    return p


def ramp_pic(w, h, line_pts, style, flat_left=True, bottom=None):
    """Straight wedge: `line_pts` are two image points of its top edge."""
    p = Pic(w, h)
    (ua, va), (ub, vb) = line_pts
    pts_ = ([(0, va)] if flat_left else []) + [(ua, va), (ub, vb)]
    if ub < w:
        slope = (vb - va) / (ub - ua)
        pts_.append((w, vb + slope * (w - ub)))
    ground_art(p, pts_, h, style, bottom=h if bottom is None else bottom)
    if style == "wood":
        # struts under the ramp
        for f in (0.3, 0.6):
            u = ua + (ub - ua) * f
            v = va + (vb - va) * f
            p.add(line(u, v + 4, u, h - 1, stroke=INK, stroke_width="2"))
    return p


def ditch():
    """khado.png 350 x 170 at (X0 + 175, 227): the dip of the road ditch."""
    w, h = 350, 170
    p = Pic(w, h)
    cy = 227.0
    top = cy - h / 2
    prof = [(i * 1.0, 251 - 21 * math.cos(math.radians(i))) for i in range(0, 361, 5)]
    img = [(u, y - top) for u, y in prof if u <= w]
    road_v = 230 - top
    # The picture ends 8 above the screen's bottom, over the road picture's
    # grass verge: its lower rows are that verge (the same shading by world
    # y, from y 270), so the road's grass runs on below it without an edge.
    verge_v = 270 - top
    grass = p.lin([(0, "#5fbf45"), (1, "#3c8f33")], y1=verge_v, y2=verge_v + 50, units="userSpaceOnUse")
    p.add(rect(0, verge_v, w, h - verge_v, fill=grass))
    rnd = random.Random(5)
    for k in range(int(w / 9)):
        x = rnd.random() * w
        y = verge_v + 4 + rnd.random() * (h - verge_v - 6)
        p.add(path("M%g,%g l2,-5 l2,5" % (x, y), stroke="#2f7a2a", stroke_width="1.3", fill="none"))
    # back wall of the trench (air of the ditch seen against the earth behind)
    wall = [(0, road_v)] + img + [(w, road_v)]
    p.add(poly(wall, fill="#5a3a20", stroke=INK, stroke_width="1.5"))
    for k in range(1, 4):
        p.add(line(0, road_v + 9 * k, w, road_v + 9 * k, stroke="#4a2e18", stroke_width="1.5", opacity="0.7"))
    # the sand bed: the trough's 30-deep band, and down to the verge at least
    bed = [(u, max(v + 30, verge_v)) for u, v in img]
    ground_art(p, img, h, "sand", bottom=h)
    p.add(poly(bed + [(w, h + 2), (0, h + 2)], fill=grass))  # the grass again below the bed
    for u, v in bed[::2]:
        y = v + 7 + rnd.random() * (h - v - 9)
        if y < h - 2:
            p.add(path("M%g,%g l2,-5 l2,5" % (u + rnd.random() * 6, y), stroke="#2f7a2a", stroke_width="1.3",
                       fill="none"))
    p.add(polyline(bed, fill="none", stroke=INK, stroke_width="1.5", stroke_linejoin="round"))
    return p


def half_curve(w, h, neon=False):
    """Falling half of a cosine hump: crest at the top-left corner, the road
    level at the bottom-right (the game mirrors it for the rising half)."""
    p = Pic(w, h)
    A = (h - 1.2) / 2.0
    pts_ = [(w * k / 60.0, 0.6 + A + A * math.cos(math.radians(180 + 3.0 * k))) for k in range(61)]
    ground_art(p, pts_, h, "neon" if neon else "grass", bottom=h)
    return p


def tall_wave():
    w, h = 660, 102
    p = Pic(w, h)
    cx, cy = 760, 210
    pts_ = [(400 + 2 * i, 195 + 35 * math.cos(math.radians(i))) for i in range(0, 721, 5)]
    img = [q for q in to_image(pts_, cx, cy, w, h) if -5 <= q[0] <= w + 5]
    ground_art(p, img, 230 - (cy - h / 2), "grass", hazard=False)
    return p


def rough_slope():
    """slope_33.png 469 x 101, drawn mirrored at (550, 235)."""
    w, h = 469, 101
    p = Pic(w, h)
    cx, cy = 550, 235
    pts_ = [(495 + i / 3.2, 244 + 6 * math.cos(math.radians(i)) - 1.5 * i / 25.0) for i in range(0, 901, 5)]
    img = to_image(pts_, cx, cy, w, h, mirror=True)
    img = [(0, img[0][1])] + img + [(w, 230 - (cy - h / 2))]
    ground_art(p, img, 230 - (cy - h / 2), "rock")
    return p


def rough_down(w, h, neon=True):
    """slope_33-4.png: a bumpy downhill from the top-left to the road."""
    p = Pic(w, h)
    pts_ = []
    for k in range(0, 91):
        u = w * k / 90.0
        f = u / w
        v = 2 + (h - 4) * (f ** 1.1) + 4 * math.sin(f * 38)
        pts_.append((u, max(1.5, v)))
    ground_art(p, pts_, h, "neon" if neon else "rock", bottom=h)
    return p


def plateau_climb(w, h, flat_frac, style):
    """Flat plateau on the left, the climb's S-curve falling to the right (the
    game mirrors it so the climb rises to the plateau)."""
    p = Pic(w, h)
    climb = [(0, 0), (50, -4.2), (100, -17.86), (150, -37.06), (200, -58.68), (250, -78.68), (300, -83)]
    u0 = w * flat_frac
    span = w - u0
    pts_ = [(0, 1.5)]
    for cx_, cy_ in reversed(climb):
        u = u0 + (300 - cx_) / 300.0 * span * 1.04
        v = 1.5 + (83 + cy_) * (h - 2) / 83.0
        pts_.append((min(u, w), v))
    smooth = []
    for k in range(len(pts_) - 1):
        (a, b), (c, d) = pts_[k], pts_[k + 1]
        for t in range(4):
            tt = t / 4.0
            smooth.append((a + (c - a) * tt, b + (d - b) * tt))
    smooth.append(pts_[-1])
    ground_art(p, smooth, h, style, bottom=h)
    return p


def start_hill(w=380, h=80):
    """slope_36_1.png: the start hill (flat top, then down to the road)."""
    p = Pic(w, h)
    cx, cy = 300, 195
    pts_ = [(100, 160), (125, 159), (250, 159), (275, 160.13), (300, 162.11), (325, 170.25), (350, 183.03),
            (375, 198.05), (400, 212.5), (425, 223.67), (450, 229.47), (490, 230)]
    img = to_image(pts_, cx, cy, w, h)
    img = [(0, img[0][1])] + img
    ground_art(p, img, h, "grass", bottom=h)
    return p


def big_hill():
    """slop_43.png 1380 x 190, drawn 0.8 high over x 450..1830, y 84..236."""
    w, h = 1380, 190
    p = Pic(w, h)
    pts_ = [(220, 230), (345, 222.97), (470, 203.21), (595, 174.41), (720, 141.98), (845, 111.98), (970, 90.05),
            (1095, 80.29), (1220, 84.52), (1345, 101.97)]
    # The plateau's picture begins at x 1465 with its top outline at y 123.6
    # (3 % down its 120): the hill eases down onto that line by then and ends
    # there, 2 under the plateau's picture, so one outline runs on.
    plateau_x, plateau_line = 1465.0, 123.6
    for k in range(1, 7):
        x = 1345 + (plateau_x - 1345) * k / 6.0
        body = 101.97 + (122 - 101.97) * (x - 1345) / 125.0
        pts_.append((x, body + (plateau_line - (101.97 + (122 - 101.97) * 120 / 125.0)) * (k / 6.0) ** 2))
    pts_.append((plateau_x + 2, plateau_line))
    img = [((x - 450), (y - 84) / 0.8) for x, y in pts_]
    # interpolate finely so the clipping at the edges is clean
    fine = []
    for k in range(len(img) - 1):
        (a, b), (c, d) = img[k], img[k + 1]
        for t in range(5):
            tt = t / 5.0
            fine.append((a + (c - a) * tt, b + (d - b) * tt))
    fine.append(img[-1])
    fine = [(u, v) for u, v in fine if -130 <= u <= w + 10]
    # the part left of the picture is clipped by ground_art; the body shades
    # like the plateau's (y 123.6 to 240) where the two meet, and its grass
    # band is as deep once drawn 0.8 high
    ground_art(p, fine, h, "grass", bottom=h, body_span=((123.6 - 84) / 0.8, (240 - 84) / 0.8),
               band=STYLES["grass"]["band"] / 0.8)
    return p


def block_pic(w, h, style="rock", top_frac=0.04, neon=False):
    """A raised block, platform or plateau: flat top, solid body. The levels lay
    these side by side (a plateau beside its mirror image, steps going down), so
    the left and right edges carry no outline: the body runs on into the
    neighbour's, and only the top and the foot are outlined."""
    p = Pic(w, h)
    v = max(1.5, h * top_frac)
    ground_art(p, [(0, v), (w, v)], h, "neon" if neon else style, bottom=h)
    if not neon:
        # masonry joints
        for y in range(int(v + 14), int(h), 14):
            p.add(line(0, y, w, y, stroke=INK, stroke_width="0.8", opacity="0.3"))
    p.add(line(0, h - 0.9, w, h - 0.9, stroke=NINK if neon else INK, stroke_width="1.8"))
    return p


def slope_wedge(w, h, neon=False, style="wood"):
    """slope.png / slope-4.png: wedge whose top runs from (8, 3) down to (158, 48)."""
    fx = w / 182.0
    fy = h / 56.0
    return ramp_pic(w, h, [(8 * fx, 3 * fy), (158 * fx, 48 * fy)], "neon" if neon else style)


def downhill_slope(w=421, h=189):
    """slope19.png: the long start slope from the top-left to the bottom-right.
    Levels 31 and 36 draw it turned -5 degrees as a plank leading down from a
    platform whose end it overlaps: its top-left shoulder starts lower and
    falls gently (level with the platform's top outline once turned) until it
    meets the straight slope."""
    p = Pic(w, h)
    fx, fy = w / 421.0, h / 189.0
    (ua, va), (ub, vb) = (13.5 * fx, 1.5 * fy), (w, h)
    slope = (vb - va) / (ub - ua)
    s0, s1 = 6.6 * fy, 0.104 * fy / fx  # the shoulder: its start and its fall
    u = (s0 - va + slope * ua) / (slope - s1)  # where it meets the slope
    ground_art(p, [(0, s0), (u, s0 + s1 * u), (ub, vb)], h, "grass", bottom=h)
    return p


# ---------------------------------------------------------------------------
# props
# ---------------------------------------------------------------------------

def gate():
    """fatak.png 97 x 81: the lowering gate; its body spans image x 8.5..93.5."""
    w, h = 97, 81
    p = Pic(w, h)
    x0, x1 = 8.5, 93.5
    p.add(rect(x0, 1, x1 - x0, h - 2, rx=4, fill="#ffd21f", stroke=INK, stroke_width="2.4"))
    clip = p.clip(rect(x0, 1, x1 - x0, h - 2, rx=4))
    stripes = [poly([(x0 + k * 18, 1), (x0 + k * 18 + 9, 1), (x0 + k * 18 + 9 - 80, h), (x0 + k * 18 - 80, h)], fill=INK)
               for k in range(0, 11)]
    p.add(group(stripes, clip_path=clip, opacity="0.9"))
    p.add(rect(x0 + 8, 12, x1 - x0 - 16, 22, rx=4, fill=RED, stroke=INK, stroke_width="1.8"))
    p.add(text((x0 + x1) / 2, 23, "STOP", 13, fill=WHITE))
    p.add(rect(x0, 1, x1 - x0, h - 2, rx=4, fill="none", stroke=INK, stroke_width="2.4"))
    p.add(circle((x0 + x1) / 2, 5, 2.5, fill="#c9ced8", stroke=INK, stroke_width="1"))
    return p


def rope(w, h):
    p = Pic(w, h)
    p.add(rect(w * 0.2, 0, w * 0.6, h, fill="#c8964f", stroke=INK, stroke_width="1.2"))
    for y in range(0, int(h), 6):
        p.add(line(w * 0.2, y, w * 0.8, y + 4, stroke="#8a5a2b", stroke_width="1.1"))
    return p


def post(w, h, colour="#c8964f"):
    p = Pic(w, h)
    p.add(rect(0.8, 0.8, w - 1.6, h - 1.6, rx=1.5, fill=p.lin([(0, shade(colour, 0.25)), (1, shade(colour, -0.2))], x2=1, y2=0),
               stroke=INK, stroke_width="1.4"))
    for y in range(6, int(h), 10):
        p.add(line(2, y, w - 2, y + 2, stroke=shade(colour, -0.4), stroke_width="0.8"))
    return p


def plank(w, h):
    p = Pic(w, h)
    p.add(rect(0.7, 0.7, w - 1.4, h - 1.4, rx=2, fill=p.lin([(0, "#e0aa66"), (1, "#a86c33")]), stroke=INK, stroke_width="1.3"))
    for x in range(20, int(w), 30):
        p.add(line(x, 1.5, x, h - 1.5, stroke="#7a4a20", stroke_width="1"))
    for x in range(10, int(w), 30):
        p.add(circle(x, h / 2, 0.9, fill=INK))
    return p


def wood_box(neon=False):
    w = h = 32
    p = Pic(w, h)
    if neon:
        glow = p.blur(1.0)
        p.add(rect(2, 2, 28, 28, rx=3, fill="none", stroke=NYELLOW, stroke_width="2.5", filter=glow))
        p.add(rect(2.5, 2.5, 27, 27, rx=3, fill="#2a1f55", stroke=NYELLOW, stroke_width="1.6"))
        p.add(path("M5,5 L27,27 M27,5 L5,27", stroke=NYELLOW, stroke_width="1.6", opacity="0.9"))
        p.add(rect(6, 6, 20, 20, rx=1, fill="none", stroke=CYAN, stroke_width="1"))
        return p
    p.add(rect(0.8, 0.8, 30.4, 30.4, rx=2.5, fill="#c8873f", stroke=INK, stroke_width="1.6"))
    for y in (8.5, 16, 23.5):
        p.add(line(4, y, 28, y, stroke="#8a5426", stroke_width="1"))
    p.add(path("M4.5,4.5 L27.5,27.5", stroke="#e0aa66", stroke_width="4"))
    p.add(path("M4.5,4.5 L27.5,27.5", stroke="#8a5426", stroke_width="1", fill="none"))
    p.add(rect(3, 3, 26, 26, rx=1.5, fill="none", stroke="#e0aa66", stroke_width="2.6"))
    p.add(rect(3, 3, 26, 26, rx=1.5, fill="none", stroke=INK, stroke_width="0.8"))
    for (x, y) in ((4.5, 4.5), (27.5, 4.5), (4.5, 27.5), (27.5, 27.5)):
        p.add(circle(x, y, 1, fill=INK))
    return p


def stone(w, h, seed, neon=False):
    """Stone on the road; its body is a radius-5 circle at the centre."""
    p = Pic(w, h)
    rnd = random.Random(seed)
    cx, cy = w / 2, h / 2 + (h * 0.08 if h > 20 else 0)
    rx, ry = w / 2 - 1.5, min(h / 2 - 1.5, w * 0.42)
    pts_ = []
    for k in range(9):
        a = math.radians(k * 40 + rnd.random() * 15)
        f = 0.82 + rnd.random() * 0.18
        pts_.append((cx + rx * f * math.cos(a), cy + ry * f * math.sin(a)))
    d = rounded_poly_path(pts_, 3)
    if neon:
        p.add(path(d, fill="none", stroke=LIME, stroke_width="1.8", filter=p.blur(0.45), opacity="0.8"))
        p.add(path(d, fill="#2a1f55", stroke=LIME, stroke_width="1.3"))
        return p
    p.add(path(d, fill=p.rad([(0, "#c9c3b8"), (1, "#7d766c")], cx=0.4, cy=0.35), stroke=INK, stroke_width="1.4"))
    p.add(ellipse(cx - rx * 0.3, cy - ry * 0.35, rx * 0.3, ry * 0.18, fill=WHITE, opacity="0.5"))
    return p


def patch(w, h, kind):
    """Sand or mud patch: its top is the road surface (image top)."""
    p = Pic(w, h)
    if kind == "sand":
        fill = p.lin([(0, "#ffe2a0"), (1, "#d9a055")])
        dots = "#b9823f"
    else:
        fill = p.lin([(0, "#8a5a33"), (1, "#4e2f18")])
        dots = "#3a2010"
    p.add(rect(0, 0, w, h, fill=fill))
    rnd = random.Random(len(kind) * 31 + int(w))
    for k in range(int(w / 3)):
        x, y = rnd.random() * w, 2 + rnd.random() * (h - 3)
        p.add(ellipse(x, y, 1.2 + rnd.random() * 1.5, 0.6 + rnd.random() * 0.8, fill=dots, opacity="0.8"))
    if kind == "mud":
        for k in range(int(w / 25)):
            x = 8 + k * 25 + rnd.random() * 8
            p.add(ellipse(x, 1.8, 5, 1.6, fill="#a4703f", opacity="0.8"))
    p.add(line(0, 0.8, w, 0.8, stroke=INK, stroke_width="1.6"))
    return p


def gap_backdrop():
    """Bridge_bg.png 363 x 100 (also drawn 323 and 453 wide), at y 220..320: a
    ravine with the road's broken edges at both sides; road at image y 10."""
    w, h = 363, 100
    p = Pic(w, h)
    s = 10.0
    p.add(rect(0, s, w, h - s, fill=p.lin([(0, "#3a4660"), (1, "#1a2236")])))
    # far cliffs
    p.add(path("M40,%g L70,40 L100,70 L140,55 L190,80 L240,50 L290,72 L323,%g Z" % (s, s), fill="#4b587a", opacity="0.8"))
    # water
    p.add(rect(0, 78, w, 22, fill=p.lin([(0, "#3aa0ff"), (1, "#1b5fc0")])))
    for k in range(10):
        x = 30 + k * 34
        p.add(path("M%g,86 q6,-4 12,0 t12,0" % x, stroke=WHITE, stroke_width="1.5", fill="none", opacity="0.7"))
    # the two cliff edges with the road surface on top
    left = [(0, s), (45, s), (48, 26), (40, 44), (46, 62), (36, 80), (38, h), (0, h)]
    right = [(w, s), (w - 45, s), (w - 49, 28), (w - 40, 46), (w - 47, 64), (w - 37, 82), (w - 39, h), (w, h)]
    for side in (left, right):
        p.add(poly(side, fill=p.lin([(0, "#9c6a3c"), (1, "#5a3a20")]), stroke=INK, stroke_width="2", stroke_linejoin="round"))
    p.add(rect(0, s - 1.5, 46, 7, fill="#6a6f7c", stroke=INK, stroke_width="1.6"))
    p.add(rect(w - 46, s - 1.5, 46, 7, fill="#6a6f7c", stroke=INK, stroke_width="1.6"))
    return p


def trapdoor_plank():
    w, h = 44, 22
    p = Pic(w, h)
    p.add(rect(0.8, 0.8, w - 1.6, h - 1.6, rx=2, fill=p.lin([(0, "#d9a05b"), (1, "#8a5426")]), stroke=INK, stroke_width="1.4"))
    p.add(line(w / 2, 2, w / 2, h - 2, stroke="#6b3f1c", stroke_width="1.2"))
    for x in (5, w - 5):
        for y in (5, h - 5):
            p.add(circle(x, y, 1.1, fill=INK))
    return p


def pit_art():
    """backslope.png 351 x 170 at (Xa, 235): the pit under the trapdoor, its slant
    falling to the pit floor 75 below the road."""
    w, h = 351, 170
    p = Pic(w, h)
    top = 235 - h / 2  # 150
    road_v = 230 - top  # 80
    floor_v = 305 - top
    p.add(rect(0, road_v, w, h - road_v, fill=p.lin([(0, "#4a2e18"), (1, "#22140a")])))
    for k in range(5):
        p.add(line(0, road_v + 12 + k * 16, w, road_v + 12 + k * 16, stroke="#5a3a20", stroke_width="2"))
    # pit floor and slant
    fl = [(0, floor_v), (w * 0.55, floor_v), (w * 0.8, floor_v - 40), (w, floor_v - 40), (w, h), (0, h)]
    p.add(poly(fl, fill="#7d4a22", stroke=INK, stroke_width="2"))
    # spikes on the floor make it read as a trap
    for k in range(9):
        x = 14 + k * 20
        p.add(poly([(x, floor_v), (x + 6, floor_v - 14), (x + 12, floor_v)], fill="#c9ced8", stroke=INK, stroke_width="1.2"))
    p.add(rect(0, road_v - 1, w, 3, fill="#c9ced8", stroke=INK, stroke_width="1"))
    # The picture's left half lies under the road that stays (the floor, or a
    # sand lid): a slab of road over the part of the pit that runs on under
    # it, so that what lies on that road does not hang over an open pit.
    # The right half is the trapdoor, which the planks cover until it opens.
    half = w / 2 + 1
    p.add(rect(-2, road_v - 1, half + 2, 11, fill=p.lin([(0, "#6b6f78"), (1, "#44474f")]), stroke=INK, stroke_width="1.6"))
    p.add(line(0, road_v + 10, half, road_v + 10, stroke="#22140a", stroke_width="3", opacity="0.6"))
    for x in (30, 95, 160):
        p.add(rect(x - 4, road_v + 10, 8, floor_v - road_v - 10, fill="#8a5426", stroke=INK, stroke_width="1.2"))
    return p


def leaf_beam(w, h, far=False):
    """front.png 132 x 126 / back.png 119 x 124: the drawbridge leaf's near
    girder (drawn over the car) and its far one (behind it). The leaf turns
    them 45 degrees at the build, so the beam runs along the picture's
    diagonal from its bottom-left corner (the corner it turns about) to its
    top-right one: level over the closed deck, rising with the leaf as the
    bridge opens. A beam, as the leaf's body is, not a frame."""
    p = Pic(w, h)
    import math
    x1, y1, x2, y2 = 6, h - 6, w - 6, 6
    ang = math.degrees(math.atan2(y2 - y1, x2 - x1))
    ln = math.hypot(x2 - x1, y2 - y1)
    bh = 12
    g = []
    top, bottom = ("#b07a3e", "#6e4218") if far else ("#e6b06a", "#a8652a")
    g.append(rect(0, -bh / 2, ln, bh, rx=3, fill=p.lin([(0, top), (1, bottom)]), stroke=INK, stroke_width="2"))
    g.append(line(4, -bh / 2 + 3, ln - 4, -bh / 2 + 3, stroke=WHITE, stroke_width="1.4", opacity="0.45"))
    for k in range(1, 6):
        x = ln * k / 6
        g.append(line(x, -bh / 2 + 1, x, bh / 2 - 1, stroke=INK, stroke_width="1", opacity="0.5"))
    for x in (5, ln - 5):
        g.append(circle(x, 0, 2.6, fill="#5a6272", stroke=INK, stroke_width="1"))
    p.add(group(g, transform="translate(%g,%g) rotate(%g)" % (x1, y1, ang)))
    return p


def crane():
    """Crane.png 130 x 77: the crane's lifting beam and its two slings; the
    cables end on the beam at image x 13 and 118.

    The game draws it over the car with the car's centre 1.5 to 9.5 below the
    picture's bottom edge and 2 left of its middle, so the car's roof and
    windows lie in the lower third of the picture between x 22 and 106, and
    its wheels lie below the picture. The slings therefore hang outside the
    cabin and hold the car by its ends: a strap round the boot at the back
    and one round the bonnet at the front, each closed by a hook at the
    picture's foot, and nothing crosses the windows."""
    w, h = 130, 77
    p = Pic(w, h)
    strap = "#ff9a1f"
    # the straps, from the beam's shackles down to the car's ends (drawn first:
    # the beam covers their tops)
    for (xt, xb) in ((13, 8.5), (118, 121)):
        d = "M%g,18 L%g,70" % (xt, xb)
        p.add(path(d, stroke=INK, stroke_width="7", stroke_linecap="round", fill="none"))
        p.add(path(d, stroke=strap, stroke_width="4.2", stroke_linecap="round", fill="none"))
        p.add(path("M%g,30 L%g,58" % (xt + (xb - xt) * 0.23, xt + (xb - xt) * 0.77), stroke=WHITE, stroke_width="1",
                   opacity="0.55", fill="none"))
    # the hooks that close the straps under the boot's and the bonnet's lip
    for (x, inward) in ((8.5, 1), (121, -1)):
        hook = "M%g,64 L%g,73 Q%g,76.5 %g,73.5 L%g,71" % (x, x, x + inward * 1.5, x + inward * 5, x + inward * 6)
        p.add(path(hook, stroke=INK, stroke_width="4.6", stroke_linecap="round", stroke_linejoin="round", fill="none"))
        p.add(path(hook, stroke="#c9ced8", stroke_width="2.2", stroke_linecap="round", stroke_linejoin="round", fill="none"))
        p.add(rect(x - 3.5, 61, 7, 5, rx=1.5, fill="#8d95a6", stroke=INK, stroke_width="1.2"))
    # the lifting beam where the cables end, with its shackles
    p.add(rect(4, 2, 122, 12, rx=3, fill="#ffd21f", stroke=INK, stroke_width="2"))
    for k in range(0, 8):
        p.add(poly([(10 + k * 15, 3), (17 + k * 15, 3), (12 + k * 15, 13), (5 + k * 15, 13)], fill=INK, opacity="0.85"))
    p.add(rect(4, 2, 122, 12, rx=3, fill="none", stroke=INK, stroke_width="2"))
    for x in (13, 118):
        p.add(circle(x, 8, 3, fill="#c9ced8", stroke=INK, stroke_width="1.2"))
        p.add(path("M%g,14 Q%g,21 %g,21 Q%g,21 %g,14" % (x - 3.5, x - 3.5, x, x + 3.5, x + 3.5), fill="none", stroke=INK,
                   stroke_width="2"))
    return p


def cable(w, h):
    p = Pic(w, h)
    p.add(rect(0.3, 0, w - 0.6, h, fill="#3a3d46"))
    p.add(line(w / 2, 0, w / 2, h, stroke="#9aa0ad", stroke_width="0.8"))
    return p


def windmill_mast(w, h, neon=False):
    """fan_base*.png 32 x 144: the hub sits 3 above the top edge."""
    p = Pic(w, h)
    if neon:
        glow = p.blur(1.3)
        d = "M12,2 L20,2 L28,%g L4,%g Z" % (h - 2, h - 2)
        p.add(path(d, fill="none", stroke=CYAN, stroke_width="3", filter=glow))
        p.add(path(d, fill="#1a0f3d", stroke=CYAN, stroke_width="1.5"))
        for y in range(14, int(h), 18):
            p.add(line(8, y, 24, y + 8, stroke=MAGENTA, stroke_width="1"))
        return p
    d = "M12,2 L20,2 L28,%g L4,%g Z" % (h - 2, h - 2)
    p.add(path(d, fill=p.lin([(0, "#fff3cf"), (1, "#d9c49a")], x2=1, y2=0), stroke=INK, stroke_width="2", stroke_linejoin="round"))
    p.add(rect(12, h - 30, 8, 28, rx=3, fill="#8a5426", stroke=INK, stroke_width="1.4"))
    p.add(rect(13, 30, 6, 8, rx=1, fill="#5fb6e6", stroke=INK, stroke_width="1.2"))
    return p


def windmill_blade(w, h, neon=False):
    """fan*.png: one blade, its top centre on the hub, pointing down."""
    p = Pic(w, h)
    cx = w / 2
    d = "M%g,0 L%g,0 L%g,%g Q%g,%g %g,%g Q%g,%g %g,%g L%g,0 Z" % (
        cx - 2.5, cx + 2.5, w - 1.5, h * 0.25, w - 1, h - 3, cx, h - 1, 1, h - 3, 1.5, h * 0.25, cx - 2.5)
    if neon:
        p.add(path(d, fill="none", stroke=MAGENTA, stroke_width="2.6", filter=p.blur(1.1)))
        p.add(path(d, fill="#2a1f55", stroke=MAGENTA, stroke_width="1.3"))
        return p
    p.add(path(d, fill=p.lin([(0, "#ffffff"), (1, "#ffb3a8")], x2=1, y2=0), stroke=INK, stroke_width="1.6", stroke_linejoin="round"))
    p.add(line(cx, 2, cx, h - 6, stroke="#c9483a", stroke_width="1.4"))
    return p


def windmill_cap(neon=False):
    w = h = 40
    p = Pic(w, h)
    if neon:
        p.add(circle(20, 20, 14, fill="none", stroke=NYELLOW, stroke_width="3", filter=p.blur(1.2)))
        p.add(circle(20, 20, 14, fill="#1a0f3d", stroke=NYELLOW, stroke_width="1.6"))
        p.add(circle(20, 20, 5, fill=NYELLOW))
        return p
    p.add(circle(20, 20, 15, fill=p.rad([(0, "#fff8b0"), (1, "#ff9a1f")], cx=0.4, cy=0.35), stroke=INK, stroke_width="2"))
    p.add(circle(20, 20, 5, fill="#c9483a", stroke=INK, stroke_width="1.4"))
    return p


def pendulum(w, h, neon=False):
    p = Pic(w, h)
    cx = w / 2
    r = w / 2 - 1.5
    by = h - r - 1.5
    if neon:
        p.add(line(cx, 0, cx, by, stroke=CYAN, stroke_width="3"))
        p.add(circle(cx, by, r, fill="none", stroke=MAGENTA, stroke_width="3", filter=p.blur(1.2)))
        p.add(circle(cx, by, r, fill="#1a0f3d", stroke=MAGENTA, stroke_width="1.6"))
        p.add(circle(cx - r * 0.3, by - r * 0.3, r * 0.25, fill=MAGENTA, opacity="0.6"))
        return p
    p.add(line(cx, 0, cx, by, stroke=INK, stroke_width="5"))
    p.add(line(cx, 0, cx, by, stroke="#9aa0ad", stroke_width="2.6"))
    p.add(circle(cx, by, r, fill=p.rad([(0, "#9aa0ad"), (1, "#3a3d46")], cx=0.38, cy=0.35), stroke=INK, stroke_width="2"))
    for a in range(0, 360, 45):
        x = cx + r * 0.98 * math.cos(math.radians(a))
        y = by + r * 0.98 * math.sin(math.radians(a))
        p.add(poly([(x + (x - cx) * 0.25, y + (y - by) * 0.25),
                    (cx + r * 0.9 * math.cos(math.radians(a - 14)), by + r * 0.9 * math.sin(math.radians(a - 14))),
                    (cx + r * 0.9 * math.cos(math.radians(a + 14)), by + r * 0.9 * math.sin(math.radians(a + 14)))],
                   fill="#c9ced8", stroke=INK, stroke_width="1"))
    p.add(ellipse(cx - r * 0.3, by - r * 0.35, r * 0.28, r * 0.18, fill=WHITE, opacity="0.5"))
    return p


def rolling_ball():
    w = h = 40
    p = Pic(w, h)
    p.add(circle(20, 20, 18.5, fill=p.rad([(0, "#ffb3a8"), (1, "#c8132b")], cx=0.38, cy=0.35), stroke=INK, stroke_width="2"))
    p.add(path("M2,20 Q20,8 38,20", stroke=WHITE, stroke_width="3", fill="none"))
    p.add(path("M2,20 Q20,32 38,20", stroke=WHITE, stroke_width="3", fill="none"))
    p.add(ellipse(13, 11, 5, 3, fill=WHITE, opacity="0.6"))
    return p


def tunnel_back():
    """tunnel_back.png 411 x 130: the hill with the dark tunnel bore."""
    w, h = 411, 130
    p = Pic(w, h)
    hill = "M0,%g Q40,20 130,12 Q205,0 280,12 Q370,20 411,%g Z" % (h, h)
    p.add(path(hill, fill=p.lin([(0, "#6cc65a"), (1, "#3c8f33")]), stroke=INK, stroke_width="2.4"))
    p.add(path("M60,%g L60,70 Q60,40 120,40 L300,40 Q360,40 360,70 L360,%g Z" % (h, h), fill="#1b1622", stroke=INK, stroke_width="2"))
    for k in range(6):
        p.add(ellipse(60 + k * 60, 20 + (k % 2) * 8, 6, 3, fill="#2f7a2a", opacity="0.6"))
    return p


def tunnel_front():
    """tunnel_front.png 306 x 81: the stone portal in front of the car."""
    w, h = 306, 81
    p = Pic(w, h)
    d = "M0,%g L0,30 Q0,0 40,0 L266,0 Q306,0 306,30 L306,%g L290,%g L290,34 Q290,16 262,16 L44,16 Q16,16 16,34 L16,%g Z" % (h, h, h, h)
    p.add(path(d, fill=p.lin([(0, "#c9c3b8"), (1, "#8c8378")]), stroke=INK, stroke_width="2.2", stroke_linejoin="round"))
    for x in range(24, 290, 26):
        p.add(line(x, 1, x, 15, stroke=INK, stroke_width="1", opacity="0.5"))
    p.add(rect(120, 2, 66, 12, rx=3, fill="#ffd21f", stroke=INK, stroke_width="1.4"))
    p.add(text(153, 8, "TUNNEL", 8.5, fill=INK, stroke=None))
    return p


def crossing_post(w, h):
    p = Pic(w, h)
    p.add(rect(0.8, 0.8, w - 1.6, h - 1.6, rx=1.5, fill="#e8e8e8", stroke=INK, stroke_width="1.3"))
    for y in range(4, int(h), 10):
        p.add(rect(1.5, y, w - 3, 5, fill=RED))
    return p


def crossing_boom():
    w, h = 133, 16
    p = Pic(w, h)
    p.add(rect(0.8, 3, w - 1.6, h - 6, rx=4, fill=WHITE, stroke=INK, stroke_width="1.5"))
    clip = p.clip(rect(0.8, 3, w - 1.6, h - 6, rx=4))
    p.add(group([poly([(k * 20, 3), (k * 20 + 10, 3), (k * 20 + 6, h - 3), (k * 20 - 4, h - 3)], fill=RED) for k in range(8)], clip_path=clip))
    p.add(rect(0.8, 3, w - 1.6, h - 6, rx=4, fill="none", stroke=INK, stroke_width="1.5"))
    p.add(circle(6, h / 2, 4.5, fill="#5a6272", stroke=INK, stroke_width="1.2"))
    return p


def crossing_light_housing():
    """light-back.png 49 x 63 at (460, 60) in the HUD: the housing keeps to the
    picture's left 44 points, so that none of it lies past the stage's right
    edge (x 480); the lamps at (455, 50) and (455, 70) sit in its two rings."""
    w, h = 49, 63
    p = Pic(w, h)
    p.add(rect(2, 2, 41, h - 4, rx=9, fill="#2b2e36", stroke=INK, stroke_width="2"))
    for cy in (20, 40):
        p.add(circle(19.5, cy, 11, fill="#15161b", stroke="#5a6272", stroke_width="1.5"))
    p.add(rect(34, 8, 5, h - 16, rx=2, fill="#ffd21f", stroke=INK, stroke_width="1"))
    return p


def lamp(colour):
    w, h = 25, 22
    p = Pic(w, h)
    p.add(ellipse(12.5, 11, 11.5, 10, fill=p.rad([(0, shade(colour, 0.7)), (0.6, colour), (1, shade(colour, -0.4))], cx=0.4, cy=0.4),
                  stroke=INK, stroke_width="1.4"))
    p.add(ellipse(9, 7, 3.5, 2.2, fill=WHITE, opacity="0.7"))
    return p


def gap_box():
    """gap-box.png 200 x 30: the falling cover block; its top face is image y 5."""
    w, h = 200, 30
    p = Pic(w, h)
    p.add(rect(1, 5, w - 2, 20, rx=2, fill=p.lin([(0, "#c9c3b8"), (1, "#7d766c")]), stroke=INK, stroke_width="2"))
    for x in range(25, 200, 25):
        p.add(line(x, 6, x, 24, stroke=INK, stroke_width="1", opacity="0.4"))
    p.add(rect(1, 5, w - 2, 4, fill="#ffd21f", stroke=INK, stroke_width="1.2"))
    for (x) in (8, w - 8):
        p.add(circle(x, 15, 2.5, fill="#5a6272", stroke=INK, stroke_width="1"))
    return p


def gap_hole():
    """cover-gap-mode.png 288 x 72 at (x, 249): the hole in the road (road at y 17)."""
    w, h = 288, 72
    p = Pic(w, h)
    s = 17.0
    p.add(rect(44, s - 1, 200, h - s + 1, fill=p.lin([(0, "#1b1622"), (1, "#3a2a1a")])))
    p.add(rect(44, s + 20, 200, 10, fill="#5a3a20", opacity="0.6"))
    for x in (44, 244):
        p.add(line(x, s - 1, x, h, stroke=INK, stroke_width="2.5"))
    for k in range(10):
        p.add(poly([(44 + k * 20, s - 1), (54 + k * 20, s - 1), (48 + k * 20, s + 4)], fill="#ffd21f", stroke=INK, stroke_width="0.8"))
    return p


def gap_sign():
    """cover-gap-sky.png 250 x 75 at (x, 190): a warning barrier behind the gap."""
    w, h = 250, 75
    p = Pic(w, h)
    for x in (30, 220):
        p.add(rect(x - 4, 20, 8, 55, fill="#e8e8e8", stroke=INK, stroke_width="1.5"))
    p.add(rect(14, 12, 222, 24, rx=4, fill="#ffd21f", stroke=INK, stroke_width="2"))
    clip = p.clip(rect(14, 12, 222, 24, rx=4))
    p.add(group([poly([(14 + k * 18, 12), (23 + k * 18, 12), (11 + k * 18, 36), (2 + k * 18, 36)], fill=INK) for k in range(14)], clip_path=clip))
    p.add(rect(80, 8, 90, 32, rx=6, fill=RED, stroke=INK, stroke_width="2"))
    p.add(text(125, 24, "DANGER", 14))
    return p


def canopy(w, h, seed):
    """Tree canopy hanging in from the top of the view (left-tree / right-tree)."""
    p = Pic(w, h)
    rnd = random.Random(seed)
    # branches
    for k in range(3):
        x = w * (0.2 + 0.3 * k)
        p.add(path("M%g,0 Q%g,%g %g,%g" % (x, x + 20, h * 0.4, x + 40 * (1 if k % 2 else -1), h * 0.6),
                   stroke=INK, stroke_width="9", fill="none", stroke_linecap="round"))
        p.add(path("M%g,0 Q%g,%g %g,%g" % (x, x + 20, h * 0.4, x + 40 * (1 if k % 2 else -1), h * 0.6),
                   stroke="#8a5426", stroke_width="6", fill="none", stroke_linecap="round"))
    blobs = []
    n = int(w / 26) + 3
    for k in range(n):
        x = w * k / (n - 1)
        depth = h * (0.35 + 0.45 * rnd.random())
        r = 18 + rnd.random() * 20
        blobs.append((x, depth - r * 0.6, r))
        blobs.append((x + 10, depth * 0.4, r * 1.2))
    # Keep every blob (and its outline) inside the picture's sides: the trees
    # stand edge to edge, and a blob cut by the edge draws a hard seam there.
    blobs = [(min(max(x, r + 3), w - r - 3), y, r) for x, y, r in blobs]
    outline = group([circle(x, y, r + 2) for x, y, r in blobs], fill=INK)
    p.add(outline)
    p.add(group([circle(x, y, r) for x, y, r in blobs], fill="#3f9b45"))
    p.add(group([circle(x - r * 0.25, y - r * 0.3, r * 0.55) for x, y, r in blobs], fill="#5cc24a"))
    for k in range(int(w / 30)):
        x, y = rnd.random() * w, rnd.random() * h * 0.6
        p.add(circle(x, y, 3, fill="#ff5b5b", stroke=INK, stroke_width="0.8"))
    return p


# ---------------------------------------------------------------------------
# particles (white so the effect's colour tint shows)
# ---------------------------------------------------------------------------

def soft_dot(w, h, inner="#ffffff", outer="#ffffff", core=1.0):
    p = Pic(w, h)
    p.add(circle(w / 2, h / 2, w / 2, fill=p.rad([(0, inner, core), (0.4, inner, 0.6 * core), (1, outer, 0)])))
    return p


def sparkle_star(w, h):
    p = Pic(w, h)
    p.add(circle(w / 2, h / 2, w / 2, fill=p.rad([(0, WHITE, 0.6), (1, WHITE, 0)])))
    p.add(poly(star_points(w / 2, h / 2, w * 0.45, w * 0.08, n=4), fill=WHITE))
    p.add(poly(star_points(w / 2, h / 2, w * 0.25, w * 0.06, n=4, rot=-45), fill=WHITE, opacity="0.8"))
    return p


def streak(w, h):
    p = Pic(w, h)
    p.add(ellipse(w / 2, h / 2, w * 0.48, h * 0.12, fill=p.rad([(0, WHITE, 1), (1, WHITE, 0)])))
    p.add(ellipse(w / 2, h / 2, w * 0.3, h * 0.05, fill=WHITE))
    return p


def flame():
    w = h = 256
    p = Pic(w, h)
    p.add(circle(128, 128, 128, fill=p.rad([(0, "#fff6c0", 1), (0.3, "#ffcc33", 0.9), (0.65, "#ff5a00", 0.5), (1, "#ff2000", 0)])))
    return p


def smoke():
    w = h = 128
    p = Pic(w, h)
    rnd = random.Random(3)
    for k in range(7):
        x, y = 64 + (rnd.random() - 0.5) * 40, 64 + (rnd.random() - 0.5) * 40
        r = 22 + rnd.random() * 16
        p.add(circle(x, y, r, fill=p.rad([(0, "#9a9aa6", 0.7), (1, "#9a9aa6", 0)])))
    return p


def rough_base():
    """speedBreaker04.png 345 x 25 at (2300, 225): the plate and the bump of the
    rough base, drawn along the higher of the two surfaces."""
    w, h = 345, 25
    p = Pic(w, h)

    def plate_off(i, prev):
        return prev if (100 < i < 180 or 275 < i < 340) else 6 * math.cos(math.radians(i))

    plate = strip_points(2090, 232, 6, 1, 340, plate_off)
    bump = strip_points(2383, 237, 7, 5, 360, cos_offset(7))

    def at(pts_, x):
        for (xa, ya), (xb, yb) in zip(pts_, pts_[1:]):
            if xa <= x <= xb:
                return ya + (yb - ya) * (x - xa) / (xb - xa)
        return 999.0

    img = []
    for k in range(0, 139):
        x = 2127.5 + k * 2.5
        y = min(230.0, at(plate, x), at(bump, x))
        img.append((x - 2127.5, y - 212.5))
    ground_art(p, img, 17.5, "rock", outline_w=1.6)
    return p
