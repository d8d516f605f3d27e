"""Interface art: buttons, plates, panels, words, stars, meter, icons.

Two looks share the same shapes: the day look (glossy cartoon buttons with
dark outlines) and the night-neon look of the skin-4 levels (dark glass with
glowing coloured rims).
"""
import math
from svglib import (INK, WHITE, Pic, circle, ellipse, fit, group, line, path, poly,
                    polyline, rect, rounded_poly_path, shade, star_points, text, FONT)

# day palette
GREEN = "#3cc13b"
BLUE = "#2d8ff0"
ORANGE = "#ff9a1f"
RED = "#ef3b3b"
PURPLE = "#9b52e8"
YELLOW = "#ffd21f"
TEAL = "#1fbfae"
CREAM = "#fff3cf"
NAVY = "#1d2e57"

# night-neon palette of the skin-4 levels
N_BG1 = "#1a0f3d"
N_BG2 = "#0b0820"
CYAN = "#27e8ff"
MAGENTA = "#ff3df2"
LIME = "#9dff3a"
NYELLOW = "#fff200"


# ---------------------------------------------------------------------------
# icons, drawn into a square box centred at (cx, cy) with size s
# ---------------------------------------------------------------------------

def icon(p, kind, cx, cy, s, fill=WHITE, stroke=INK):
    sw = max(1.0, s * 0.09)
    st = dict(fill=fill, stroke=stroke, stroke_width="%.2f" % sw, stroke_linejoin="round")
    h = s / 2
    if kind == "play":
        p.add(poly([(cx - h * 0.6, cy - h * 0.8), (cx + h * 0.85, cy), (cx - h * 0.6, cy + h * 0.8)], **st))
    elif kind == "next":
        p.add(poly([(cx - h * 0.9, cy - h * 0.35), (cx + h * 0.05, cy - h * 0.35), (cx + h * 0.05, cy - h * 0.85),
                    (cx + h * 0.95, cy), (cx + h * 0.05, cy + h * 0.85), (cx + h * 0.05, cy + h * 0.35),
                    (cx - h * 0.9, cy + h * 0.35)], **st))
    elif kind == "skip":
        p.add(poly([(cx - h * 0.95, cy - h * 0.7), (cx - h * 0.1, cy), (cx - h * 0.95, cy + h * 0.7)], **st))
        p.add(poly([(cx - h * 0.2, cy - h * 0.7), (cx + h * 0.65, cy), (cx - h * 0.2, cy + h * 0.7)], **st))
        p.add(rect(cx + h * 0.62, cy - h * 0.7, h * 0.3, h * 1.4, **st))
    elif kind == "replay":
        # circular arrow turning clockwise, open at the top right
        r = h * 0.6
        a_s, a_e = math.radians(-30), math.radians(250)
        xs, ys = cx + r * math.cos(a_s), cy + r * math.sin(a_s)
        xe, ye = cx + r * math.cos(a_e), cy + r * math.sin(a_e)
        arc = "M%.2f,%.2f A%.2f,%.2f 0 1 1 %.2f,%.2f" % (xs, ys, r, r, xe, ye)
        p.add(path(arc, fill="none", stroke=stroke, stroke_width="%.2f" % (s * 0.3), stroke_linecap="round"))
        p.add(path(arc, fill="none", stroke=fill, stroke_width="%.2f" % (s * 0.14), stroke_linecap="round"))
        tx, ty = -math.sin(a_e), math.cos(a_e)
        nx, ny = math.cos(a_e), math.sin(a_e)
        k = h * 0.5
        p.add(poly([(xe + nx * k, ye + ny * k), (xe - nx * k, ye - ny * k), (xe + tx * h * 0.55, ye + ty * h * 0.55)], **st))
    elif kind == "grid":
        c = s * 0.27
        for i in (-1, 1):
            for j in (-1, 1):
                p.add(rect(cx + i * c * 0.62 - c / 2, cy + j * c * 0.62 - c / 2, c, c, rx=c * 0.2, **st))
    elif kind == "pause":
        p.add(rect(cx - h * 0.62, cy - h * 0.75, h * 0.45, h * 1.5, rx=h * 0.1, **st))
        p.add(rect(cx + h * 0.17, cy - h * 0.75, h * 0.45, h * 1.5, rx=h * 0.1, **st))
    elif kind == "x":
        k = h * 0.62
        for sgn in (1, -1):
            p.add(line(cx - k, cy - sgn * k, cx + k, cy + sgn * k, stroke=stroke, stroke_width="%.2f" % (s * 0.34), stroke_linecap="round"))
        for sgn in (1, -1):
            p.add(line(cx - k, cy - sgn * k, cx + k, cy + sgn * k, stroke=fill, stroke_width="%.2f" % (s * 0.17), stroke_linecap="round"))
    elif kind == "note":
        p.add(path("M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f L%.2f,%.2f" % (
            cx - h * 0.3, cy + h * 0.55, cx - h * 0.3, cy - h * 0.75, cx + h * 0.7, cy - h * 0.95, cx + h * 0.7, cy + h * 0.35),
            fill="none", stroke=stroke, stroke_width="%.2f" % (s * 0.22), stroke_linejoin="round"))
        p.add(path("M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f L%.2f,%.2f" % (
            cx - h * 0.3, cy + h * 0.55, cx - h * 0.3, cy - h * 0.75, cx + h * 0.7, cy - h * 0.95, cx + h * 0.7, cy + h * 0.35),
            fill="none", stroke=fill, stroke_width="%.2f" % (s * 0.1), stroke_linejoin="round"))
        p.add(ellipse(cx - h * 0.5, cy + h * 0.6, h * 0.3, h * 0.24, **st))
        p.add(ellipse(cx + h * 0.5, cy + h * 0.4, h * 0.3, h * 0.24, **st))
    elif kind == "speaker":
        p.add(poly([(cx - h * 0.9, cy - h * 0.3), (cx - h * 0.45, cy - h * 0.3), (cx + h * 0.1, cy - h * 0.8),
                    (cx + h * 0.1, cy + h * 0.8), (cx - h * 0.45, cy + h * 0.3), (cx - h * 0.9, cy + h * 0.3)], **st))
    elif kind == "waves":
        for k, r in enumerate((0.4, 0.75)):
            d = "M%.2f,%.2f A%.2f,%.2f 0 0 1 %.2f,%.2f" % (
                cx + h * 0.15, cy - h * r, h * r, h * r, cx + h * 0.15, cy + h * r)
            p.add(path(d, fill="none", stroke=stroke, stroke_width="%.2f" % (s * 0.2), stroke_linecap="round"))
            p.add(path(d, fill="none", stroke=fill, stroke_width="%.2f" % (s * 0.09), stroke_linecap="round"))
    elif kind == "lock":
        p.add(path("M%.2f,%.2f V%.2f A%.2f,%.2f 0 0 1 %.2f,%.2f V%.2f" % (
            cx - h * 0.45, cy, cy - h * 0.35, h * 0.45, h * 0.45, cx + h * 0.45, cy - h * 0.35, cy),
            fill="none", stroke=stroke, stroke_width="%.2f" % (s * 0.2)))
        p.add(path("M%.2f,%.2f V%.2f A%.2f,%.2f 0 0 1 %.2f,%.2f V%.2f" % (
            cx - h * 0.45, cy, cy - h * 0.35, h * 0.45, h * 0.45, cx + h * 0.45, cy - h * 0.35, cy),
            fill="none", stroke="#c9ced8", stroke_width="%.2f" % (s * 0.1)))
        p.add(rect(cx - h * 0.75, cy - h * 0.1, h * 1.5, h * 1.05, rx=h * 0.18, **st))
    elif kind == "star":
        p.add(poly(star_points(cx, cy, h, h * 0.45), **st))
    elif kind == "gauge":
        r = h * 0.85
        d = "M%.2f,%.2f A%.2f,%.2f 0 1 1 %.2f,%.2f Z" % (cx - r, cy + r * 0.35, r, r, cx + r, cy + r * 0.35)
        p.add(path(d, **st))
        for k in range(5):
            a = math.radians(200 + k * 35)
            p.add(line(cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a), cx + r * 0.85 * math.cos(a),
                       cy + r * 0.85 * math.sin(a), stroke=stroke, stroke_width="%.2f" % (sw * 0.8)))
        a = math.radians(-40)
        p.add(line(cx, cy, cx + r * 0.7 * math.cos(a), cy + r * 0.7 * math.sin(a), stroke=RED, stroke_width="%.2f" % (sw * 1.4), stroke_linecap="round"))
        p.add(circle(cx, cy, sw * 1.2, fill=stroke))
    elif kind == "bulb":
        p.add(circle(cx, cy - h * 0.15, h * 0.62, **st))
        p.add(rect(cx - h * 0.3, cy + h * 0.42, h * 0.6, h * 0.45, rx=h * 0.1, fill="#b9bfcc", stroke=stroke, stroke_width="%.2f" % sw))
    elif kind == "cart":
        p.add(rect(cx - h * 0.8, cy - h * 0.8, h * 1.6, h * 1.6, rx=h * 0.35, **st))
        for i in (-1, 1):
            for j in (-1, 1):
                p.add(circle(cx + i * h * 0.38, cy + j * h * 0.38, h * 0.2, fill=stroke))
    elif kind == "down":
        p.add(poly([(cx - h * 0.85, cy - h * 0.45), (cx + h * 0.85, cy - h * 0.45), (cx, cy + h * 0.6)], **st))


# ---------------------------------------------------------------------------
# day buttons
# ---------------------------------------------------------------------------

def gloss_shape(p, x, y, w, h, colour, r=None, sw=None, shadow=True):
    r = h * 0.34 if r is None else r
    sw = max(1.4, min(w, h) * 0.065) if sw is None else sw
    m = sw / 2 + 0.6
    x0, y0, ww, hh = x + m, y + m, w - 2 * m, h - 2 * m - (sw * 0.9 if shadow else 0)
    if shadow:
        p.add(rect(x0, y0 + sw * 0.9, ww, hh, rx=r, fill=INK, opacity="0.55"))
    fill = p.lin([(0, shade(colour, 0.45)), (0.5, colour), (1, shade(colour, -0.3))])
    p.add(rect(x0, y0, ww, hh, rx=r, fill=fill, stroke=INK, stroke_width="%.2f" % sw))
    # gloss
    p.add(rect(x0 + sw * 1.2, y0 + sw * 0.9, ww - sw * 2.4, hh * 0.42, rx=min(r, hh * 0.21),
               fill=WHITE, opacity="0.35"))
    return x0, y0, ww, hh, sw


def label_row(p, x0, y0, ww, hh, label, icon_kind=None, colour=WHITE, size_cap=None, pad=None, neon=None):
    """Places an optional icon and a label (lines split by newline) centred in the box."""
    pad = hh * 0.18 if pad is None else pad
    avail_w = ww - 2 * pad
    ih = hh * 0.56
    gap = hh * 0.12
    cy = y0 + hh / 2
    lines = label.split("\n") if label else []
    if lines:
        n = len(lines)
        tw_avail = avail_w - ((ih + gap) if icon_kind else 0)
        line_h = hh * (0.5 if n == 1 else 0.3)
        size = min(fit(ln, tw_avail, line_h) for ln in lines)
        if size_cap:
            size = min(size, size_cap)
        tw = max(FONT.width(ln, size) for ln in lines)
        total = tw + ((ih + gap) if icon_kind else 0)
        sx = x0 + ww / 2 - total / 2
        if icon_kind:
            if neon:
                icon(p, icon_kind, sx + ih / 2, cy, ih, fill=neon, stroke="#05030f")
            else:
                icon(p, icon_kind, sx + ih / 2, cy, ih)
            sx += ih + gap
        step = size * 1.12
        for k, ln in enumerate(lines):
            yy = cy + (k - (n - 1) / 2) * step
            xx = sx + tw / 2
            if neon:
                neon_text(p, xx, yy, ln, size, neon)
            else:
                p.add(text(xx, yy, ln, size, fill=colour))
    elif icon_kind:
        if neon:
            icon(p, icon_kind, x0 + ww / 2, cy, min(ww, hh) * 0.7, fill=neon, stroke="#05030f")
        else:
            icon(p, icon_kind, x0 + ww / 2, cy, min(ww, hh) * 0.7)


def button(w, h, label, colour, icon_kind=None, r=None):
    p = Pic(w, h)
    x0, y0, ww, hh, sw = gloss_shape(p, 0, 0, w, h, colour, r=r)
    label_row(p, x0, y0, ww, hh, label, icon_kind)
    return p


def round_button(w, h, colour, label=None, icon_kind=None):
    """A round button (Go, pause, close)."""
    p = Pic(w, h)
    sw = max(1.4, min(w, h) * 0.07)
    cx, cy = w / 2, h / 2 - sw * 0.4
    r = min(w, h) / 2 - sw - 1
    p.add(circle(cx, cy + sw * 0.8, r, fill=INK, opacity="0.55"))
    fill = p.rad([(0, shade(colour, 0.5)), (0.6, colour), (1, shade(colour, -0.3))], cx=0.4, cy=0.35, r=0.7)
    p.add(circle(cx, cy, r, fill=fill, stroke=INK, stroke_width="%.2f" % sw))
    p.add(ellipse(cx, cy - r * 0.45, r * 0.62, r * 0.35, fill=WHITE, opacity="0.4"))
    if label:
        size = fit(label, r * 1.5, r * 0.75)
        p.add(text(cx, cy, label, size))
    if icon_kind:
        icon(p, icon_kind, cx, cy, r * 1.15)
    return p


def switch_button(w, h, kind, on, neon=False):
    """Music or sound switch: the icon plus ON/OFF state."""
    if neon:
        colour = LIME if on else MAGENTA
        p = Pic(w, h)
        x0, y0, ww, hh = neon_shape(p, 0, 0, w, h, colour)
        ih = hh * 0.72
        cx = x0 + hh * 0.6
        cy = y0 + hh / 2
        _switch_icon(p, kind, cx, cy, ih, on, fill=colour, stroke="#05030f")
        lab = "ON" if on else "OFF"
        size = fit(lab, ww - hh * 1.3, hh * 0.48)
        neon_text(p, x0 + hh * 1.15 + (ww - hh * 1.3) / 2, cy, lab, size, colour)
        return p
    colour = GREEN if on else "#8a93a6"
    p = Pic(w, h)
    x0, y0, ww, hh, sw = gloss_shape(p, 0, 0, w, h, colour, r=min(w, h) * 0.3)
    cx, cy = x0 + ww / 2, y0 + hh / 2
    _switch_icon(p, kind, cx, cy, hh * 0.78, on)
    return p


def _switch_icon(p, kind, cx, cy, s, on, fill=WHITE, stroke=INK):
    if kind == "music":
        icon(p, "note", cx, cy, s, fill=fill, stroke=stroke)
    else:
        icon(p, "speaker", cx - s * 0.15, cy, s, fill=fill, stroke=stroke)
        if on:
            icon(p, "waves", cx + s * 0.05, cy, s * 0.9, fill=fill, stroke=stroke)
    if not on:
        k = s * 0.5
        p.add(line(cx - k, cy - k, cx + k, cy + k, stroke=stroke, stroke_width="%.2f" % (s * 0.26), stroke_linecap="round"))
        p.add(line(cx - k, cy - k, cx + k, cy + k, stroke=RED, stroke_width="%.2f" % (s * 0.13), stroke_linecap="round"))


# ---------------------------------------------------------------------------
# night-neon buttons (skin 4)
# ---------------------------------------------------------------------------

def neon_shape(p, x, y, w, h, colour, r=None):
    r = h * 0.3 if r is None else r
    sw = min(2.6, max(1.2, min(w, h) * 0.06))
    m = sw * 2.2
    x0, y0, ww, hh = x + m, y + m, w - 2 * m, h - 2 * m
    glow = p.blur(max(0.8, sw * 0.9))
    p.add(rect(x0, y0, ww, hh, rx=r, fill="none", stroke=colour, stroke_width="%.2f" % (sw * 2.2), filter=glow, opacity="0.9"))
    fill = p.lin([(0, N_BG1), (1, N_BG2)])
    p.add(rect(x0, y0, ww, hh, rx=r, fill=fill, stroke=colour, stroke_width="%.2f" % sw))
    p.add(rect(x0 + sw * 1.6, y0 + sw * 1.6, ww - sw * 3.2, hh - sw * 3.2, rx=max(0.5, r - sw * 1.6), fill="none",
               stroke=WHITE, stroke_width="%.2f" % (sw * 0.35), opacity="0.35"))
    return x0, y0, ww, hh


def neon_text(p, x, y, s, size, colour, anchor="middle"):
    glow = p.blur(max(0.6, size * 0.08))
    p.add(text(x, y, s, size, fill=colour, stroke=colour, sw=size * 0.12, anchor=anchor, extra='filter="%s" opacity="0.8"' % glow))
    p.add(text(x, y, s, size, fill=shade(colour, 0.55), stroke="#05030f", sw=size * 0.1, anchor=anchor))


def neon_button(w, h, label, colour, icon_kind=None, left=0, right=0):
    """A neon push button; `left` and `right` points of the picture's edges
    stay empty, glow included (a button whose picture is placed partly off
    the stage)."""
    p = Pic(w, h)
    glow = 6 if (left or right) else 0  # how far the glow reaches past the shape's margin
    l = left + glow if left else 0
    r = right + glow if right else 0
    x0, y0, ww, hh = neon_shape(p, l, 0, w - l - r, h, colour)
    label_row(p, x0, y0, ww, hh, label, icon_kind, pad=hh * 0.15, neon=colour)
    return p


# ---------------------------------------------------------------------------
# HUD plates
# ---------------------------------------------------------------------------

def hud_plate(w, h, icon_kind=None, face=16):
    """Light plate carrying a game-written text in dark red-brown. The game
    centres its text 8 points below the plate's top, so the plate's face is
    its upper `face` points, with the plate's thick lower edge under it; the
    ends are only slightly rounded, leaving the whole width to the text."""
    p = Pic(w, h)
    sw = max(1.4, h * 0.06)
    m = sw / 2 + 0.5
    r = 6
    p.add(rect(m, m, w - 2 * m, h - 2 * m, rx=r, fill=p.lin([(0, "#e8a23c"), (1, "#b8691c")]), stroke=INK,
               stroke_width="%.2f" % sw))
    p.add(rect(m, m, w - 2 * m, face, rx=r, fill=p.lin([(0, "#fffbe9"), (1, "#ffe2a0")]), stroke=INK,
               stroke_width="%.2f" % sw))
    p.add(rect(m + sw * 1.5, m + sw * 0.8, w - 2 * m - sw * 3, face * 0.3, rx=3, fill=WHITE, opacity="0.6"))
    if icon_kind:
        icon(p, icon_kind, m + face * 0.75, m + face / 2, face * 0.82, fill=ORANGE)
    return p


def neon_plate(w, h, label=None, colour=CYAN, label_frac=0.42, icon_kind=None):
    p = Pic(w, h)
    x0, y0, ww, hh = neon_shape(p, 0, 0, w, h, colour, r=h * 0.25)
    if label:
        lw = ww * label_frac
        size = fit(label, lw - hh * 0.3, hh * 0.36)
        neon_text(p, x0 + hh * 0.2 + (lw - hh * 0.3) / 2, y0 + hh / 2, label, size, colour)
    if icon_kind:
        icon(p, icon_kind, x0 + hh * 0.6, y0 + hh / 2, hh * 0.75, fill=colour, stroke="#05030f")
    return p


# ---------------------------------------------------------------------------
# words (titles, banners, badges)
# ---------------------------------------------------------------------------

def word_art(w, h, s, top="#fff36b", bottom="#ff8a00", outline=INK, pad=0.06, pic=None, y=None, hfrac=0.72):
    p = pic or Pic(w, h)
    w1 = FONT.width(s, 1.0) or 1.0
    size = min(w * (1 - 2 * pad) / (w1 + 0.2), h * 0.5 / 0.74)
    cy = h / 2 if y is None else y
    fill = p.lin([(0, top), (1, bottom)], x1=0, y1=cy - size * 0.37, x2=0, y2=cy + size * 0.37, units="userSpaceOnUse")
    p.add(text(w / 2, cy + size * 0.05, s, size, fill=INK, stroke=INK, sw=size * 0.2, extra='opacity="0.5"'))
    p.add(text(w / 2, cy, s, size, fill=fill, stroke=outline, sw=size * 0.2))
    p.add(text(w / 2, cy, s, size, fill="none", stroke=WHITE, sw=size * 0.035, extra='opacity="0.6"'))
    return p


def title_plate(w, h, s, colour=BLUE):
    """Rounded ribbon with a title word on it."""
    p = Pic(w, h)
    x0, y0, ww, hh, sw = gloss_shape(p, 0, 0, w, h, colour, r=h * 0.45, shadow=False)
    size = fit(s, ww - hh, hh * 0.62)
    p.add(text(w / 2, y0 + hh / 2, s, size))
    return p


def neon_title(w, h, s, colour=MAGENTA):
    p = Pic(w, h)
    size = fit(s, w * 0.9, h * 0.62)
    neon_text(p, w / 2, h / 2, s, size, colour)
    return p


def badge_number(w, h, s):
    """The retry-bonus badge: a ribbon with the bonus on it."""
    p = Pic(w, h)
    sw = max(1.4, h * 0.07)
    m = sw / 2 + 0.5
    pts_ = [(m, m + h * 0.1), (w * 0.12, h / 2), (m, h - m - h * 0.1), (w - m, h - m - h * 0.1),
            (w * 0.88, h / 2), (w - m, m + h * 0.1)]
    fill = p.lin([(0, "#ff6f6f"), (1, "#c8132b")])
    p.add(path(rounded_poly_path(pts_, h * 0.08), fill=fill, stroke=INK, stroke_width="%.2f" % sw))
    size = fit(s, w * 0.7, h * 0.5)
    p.add(text(w / 2, h / 2, s, size, fill="#fff36b"))
    return p


def burst_badge(w, h, lines, colour=RED):
    p = Pic(w, h)
    cx, cy = w / 2, h / 2
    rx, ry = w / 2 - 2, h / 2 - 2
    ptsb = []
    n = 16
    for k in range(2 * n):
        f = 1.0 if k % 2 == 0 else 0.84
        a = math.radians(k * 180.0 / n)
        ptsb.append((cx + rx * f * math.cos(a), cy + ry * f * math.sin(a)))
    fill = p.rad([(0, "#ffe14d"), (1, "#ff8a00")])
    p.add(poly(ptsb, fill=fill, stroke=INK, stroke_width="2", stroke_linejoin="round"))
    p.add(ellipse(cx, cy, rx * 0.74, ry * 0.7, fill=colour, stroke=INK, stroke_width="1.6"))
    total = len(lines)
    for i, (s, frac) in enumerate(lines):
        hh = ry * 1.2 * frac
        size = fit(s, rx * 1.05, hh * 0.5)
        yy = cy + (i - (total - 1) / 2) * ry * 0.42
        p.add(text(cx, yy, s, size, fill="#fff36b"))
    return p


def tip_strip(w, h, s):
    p = Pic(w, h)
    sw = 1.4
    fill = p.lin([(0, "#2a3f73"), (1, NAVY)])
    p.add(rect(1, 1, w - 2, h - 2, rx=h * 0.45, fill=fill, stroke=INK, stroke_width="%.2f" % sw, opacity="0.92"))
    icon(p, "bulb", h * 0.7, h / 2, h * 0.72, fill=YELLOW)
    size = fit(s, w - h * 1.8, h * 0.46)
    p.add(text(h * 1.3, h / 2, s, size, fill=WHITE, stroke=None, anchor="start"))
    return p


# ---------------------------------------------------------------------------
# stars and marks
# ---------------------------------------------------------------------------

def star_pic(w, h, lit, neon=False):
    p = Pic(w, h)
    cx, cy = w / 2, h / 2 + h * 0.03
    r = min(w, h) / 2 - max(1.2, w * 0.06)
    pts_ = star_points(cx, cy, r, r * 0.48)
    sw = max(1.0, w * 0.07)
    if neon:
        colour = NYELLOW if lit else "#5b4b8a"
        if lit:
            # a dark rim under the glow: the star reads on the light result
            # panel as well as on the night sky
            p.add(path(rounded_poly_path(pts_, r * 0.1), fill="none", stroke="#05030f", stroke_width="%.2f" % (sw * 2.2),
                       stroke_linejoin="round"))
            p.add(poly(pts_, fill="none", stroke=colour, stroke_width="%.2f" % (sw * 1.4), filter=p.blur(sw * 0.45), opacity="0.8"))
        p.add(path(rounded_poly_path(pts_, r * 0.1), fill=(p.rad([(0, "#fff6a0"), (1, "#ffb800")]) if lit else "#2a1f55"),
                   stroke="#ff9a00" if lit else "#8c7cc4", stroke_width="%.2f" % sw))
        return p
    if lit:
        fill = p.rad([(0, "#fff8b0"), (0.6, "#ffd21f"), (1, "#ff9a00")], cx=0.45, cy=0.4)
    else:
        fill = p.lin([(0, "#c9ced8"), (1, "#8a93a6")])
    p.add(path(rounded_poly_path(pts_, r * 0.1), fill=fill, stroke=INK, stroke_width="%.2f" % sw))
    if lit:
        p.add(poly(star_points(cx - r * 0.08, cy - r * 0.1, r * 0.45, r * 0.2), fill=WHITE, opacity="0.55"))
    return p


def lock_pic(w, h):
    p = Pic(w, h)
    sw = max(1.2, w * 0.07)
    cx = w / 2
    sh_r = w * 0.28
    top = sw + 1
    body_y = h * 0.42
    d = "M%.2f,%.2f V%.2f A%.2f,%.2f 0 0 1 %.2f,%.2f V%.2f" % (cx - sh_r, body_y + 2, top + sh_r, sh_r, sh_r, cx + sh_r, top + sh_r, body_y + 2)
    p.add(path(d, fill="none", stroke=INK, stroke_width="%.2f" % (w * 0.2)))
    p.add(path(d, fill="none", stroke="#d6dbe4", stroke_width="%.2f" % (w * 0.09)))
    fill = p.lin([(0, "#ffe066"), (1, "#e89a00")])
    p.add(rect(sw, body_y, w - 2 * sw, h - body_y - sw, rx=w * 0.14, fill=fill, stroke=INK, stroke_width="%.2f" % sw))
    p.add(circle(cx, body_y + (h - body_y) * 0.4, w * 0.09, fill=INK))
    p.add(rect(cx - w * 0.04, body_y + (h - body_y) * 0.4, w * 0.08, (h - body_y) * 0.3, fill=INK))
    return p


# ---------------------------------------------------------------------------
# panels
# ---------------------------------------------------------------------------

def panel(w, h, title, frame=BLUE, inner=NAVY, title_colour=None, title_h=None):
    """Framed board: coloured frame, dark inner board, title ribbon at the top."""
    p = Pic(w, h)
    sw = 3.0
    m = sw / 2 + 1
    th = title_h or max(34.0, h * 0.15)
    # body
    p.add(rect(m, m + th * 0.35 + 3, w - 2 * m, h - 2 * m - th * 0.35 - 3, rx=18, fill=INK, opacity="0.5"))
    ffill = p.lin([(0, shade(frame, 0.3)), (1, shade(frame, -0.25))])
    by = m + th * 0.35
    p.add(rect(m, by, w - 2 * m, h - 2 * m - th * 0.35 - 3, rx=18, fill=ffill, stroke=INK, stroke_width="%.2f" % sw))
    bw = 9
    ifill = p.lin([(0, shade(inner, 0.15)), (1, shade(inner, -0.2))])
    p.add(rect(m + bw, by + th * 0.65 + 4, w - 2 * m - 2 * bw, h - by - th * 0.65 - 4 - bw - m - 3, rx=12, fill=ifill,
               stroke=INK, stroke_width="2"))
    # bolts in the corners of the frame
    for (bx, byy) in [(m + bw / 2 + 2, by + 10), (w - m - bw / 2 - 2, by + 10), (m + bw / 2 + 2, h - m - 12),
                      (w - m - bw / 2 - 2, h - m - 12)]:
        p.add(circle(bx, byy, 2.2, fill=shade(frame, 0.6), stroke=INK, stroke_width="0.8"))
    # title ribbon
    tw = min(w * 0.86, max(w * 0.55, FONT.width(title, th * 0.5) + th * 1.2))
    tx = (w - tw) / 2
    tc = title_colour or ORANGE
    p.add(rect(tx, m + 2.5, tw, th, rx=th * 0.45, fill=INK, opacity="0.5"))
    tfill = p.lin([(0, shade(tc, 0.45)), (0.5, tc), (1, shade(tc, -0.25))])
    p.add(rect(tx, m, tw, th, rx=th * 0.45, fill=tfill, stroke=INK, stroke_width="%.2f" % sw))
    p.add(rect(tx + 6, m + 3, tw - 12, th * 0.38, rx=th * 0.19, fill=WHITE, opacity="0.35"))
    size = fit(title, tw - th * 0.8, th * 0.5)
    p.add(text(w / 2, m + th / 2, title, size))
    return p


def neon_panel(w, h, title=None, colour=MAGENTA, inner="#efe7ff"):
    """Skin-4 board: dark glass frame with a neon rim and a pale inner plate."""
    p = Pic(w, h)
    x0, y0, ww, hh = neon_shape(p, 0, 0, w, h, colour, r=16)
    th = 0
    if title:
        th = 34
        size = fit(title, ww - 24, th * 0.5)
        neon_text(p, w / 2, y0 + 4 + th / 2, title, size, NYELLOW)
    ix, iy = x0 + 9, y0 + 9 + th
    p.add(rect(ix, iy, ww - 18, hh - 18 - th, rx=10, fill=inner, stroke=CYAN, stroke_width="1.6", opacity="0.95"))
    return p


def translucent_panel(w, h):
    p = Pic(w, h)
    p.add(rect(2, 2, w - 4, h - 4, rx=20, fill=NAVY, opacity="0.45", stroke=WHITE, stroke_width="2.5"))
    p.add(rect(8, 8, w - 16, h - 16, rx=15, fill="none", stroke=WHITE, stroke_width="1", opacity="0.5"))
    return p


def level_tile(w, h):
    """Level-selection button: dark tile (the game writes the number and stars on it)."""
    p = Pic(w, h)
    sw = 2.0
    m = sw / 2 + 0.5
    p.add(rect(m, m + 2, w - 2 * m, h - 2 * m - 2, rx=10, fill=INK, opacity="0.55"))
    fill = p.lin([(0, "#3e5fa8"), (1, "#1b2a55")])
    p.add(rect(m, m, w - 2 * m, h - 2 * m - 2, rx=10, fill=fill, stroke=INK, stroke_width="%.2f" % sw))
    p.add(rect(m + 3, m + 3, w - 2 * m - 6, h - 2 * m - 8, rx=7, fill="none", stroke="#8fb4ff", stroke_width="1.2", opacity="0.8"))
    p.add(rect(m + 5, m + 4, w - 2 * m - 10, (h - 2 * m) * 0.3, rx=5, fill=WHITE, opacity="0.18"))
    return p


def arrow_button(w, h, colour=ORANGE):
    """Paging button: a big arrow pointing right."""
    p = Pic(w, h)
    sw = max(1.6, h * 0.06)
    m = sw + 1
    pts_ = [(m, h * 0.3), (w * 0.55, h * 0.3), (w * 0.55, m), (w - m, h / 2), (w * 0.55, h - m - 2),
            (w * 0.55, h * 0.7), (m, h * 0.7)]
    d = rounded_poly_path(pts_, h * 0.08)
    p.add(group(path(d, fill=INK, opacity="0.5"), transform="translate(0,2)"))
    fill = p.lin([(0, shade(colour, 0.45)), (1, shade(colour, -0.25))])
    p.add(path(d, fill=fill, stroke=INK, stroke_width="%.2f" % sw, stroke_linejoin="round"))
    return p


# ---------------------------------------------------------------------------
# power meter
# ---------------------------------------------------------------------------

METER_W, METER_H = 87, 220
# the thumb's centre runs from image y 197.5 (speed 0) up to 12.5 (speed 150)
METER_Y0, METER_Y150 = 197.5, 12.5


def meter_y(speed):
    return METER_Y0 - (METER_Y0 - METER_Y150) * speed / 150.0


def power_meter(neon=False):
    """Meter frame with its 0..150 scale; the slot on the right stays open so the
    track and the arrow behind the frame show through."""
    w, h = METER_W, METER_H
    p = Pic(w, h)
    ink = "#05030f" if neon else INK
    plate_x, plate_w = 2.5, 38.0
    slot_x, slot_w = 41.5, 42.0
    # scale plate
    if neon:
        pfill = p.lin([(0, N_BG1), (1, N_BG2)])
        rim = CYAN
        p.add(rect(plate_x, 2.5, plate_w, h - 5, rx=9, fill="none", stroke=rim, stroke_width="3.5", filter=p.blur(1.3)))
        p.add(rect(plate_x, 2.5, plate_w, h - 5, rx=9, fill=pfill, stroke=rim, stroke_width="1.8"))
    else:
        pfill = p.lin([(0, "#3b4f86"), (1, NAVY)])
        p.add(rect(plate_x, 2.5, plate_w, h - 5, rx=9, fill=pfill, stroke=ink, stroke_width="2.5"))
    # colour bar: red at the top (fast) to green at the bottom (slow)
    bx, bw = plate_x + plate_w - 12.5, 8.0
    if neon:
        bar = p.lin([(0, MAGENTA), (0.5, NYELLOW), (1, LIME)], x1=0, y1=meter_y(150), x2=0, y2=meter_y(0), units="userSpaceOnUse")
    else:
        bar = p.lin([(0, "#ff2a2a"), (0.45, "#ffd21f"), (1, "#38d43a")], x1=0, y1=meter_y(150), x2=0, y2=meter_y(0), units="userSpaceOnUse")
    p.add(rect(bx, meter_y(150) - 3, bw, meter_y(0) - meter_y(150) + 6, rx=3, fill=bar, stroke=ink, stroke_width="1.4"))
    # ticks and numbers
    for s in range(0, 151, 10):
        y = meter_y(s)
        major = s % 30 == 0
        x1 = bx - (6 if major else 3.5)
        p.add(line(x1, y, bx - 0.5, y, stroke=(CYAN if neon else WHITE), stroke_width="1.6" if major else "1"))
        if major:
            p.add(text(bx - 7.5, y, str(s), 9.6, fill=(CYAN if neon else WHITE), stroke=ink, sw=1.8, anchor="end"))
    # slot frame (open in the middle)
    rim = CYAN if neon else ink
    if neon:
        p.add(rect(slot_x, 2.5, slot_w, h - 5, rx=10, fill="none", stroke=MAGENTA, stroke_width="3.5", filter=p.blur(1.3)))
        p.add(rect(slot_x, 2.5, slot_w, h - 5, rx=10, fill="none", stroke=MAGENTA, stroke_width="1.8"))
    else:
        p.add(rect(slot_x, 2.5, slot_w, h - 5, rx=10, fill="none", stroke=ink, stroke_width="4.5"))
        p.add(rect(slot_x, 2.5, slot_w, h - 5, rx=10, fill="none", stroke="#9fb3e0", stroke_width="2"))
        p.add(rect(slot_x + 1.5, 4, slot_w - 3, 12, rx=8, fill=WHITE, opacity="0.12"))
    # small caps "SPEED" label at the very top of the plate is left out: the numbers say it
    return p


def meter_arrow(neon=False):
    """Slider thumb, 45 x 55: an arrow pointing left at the scale; only its right
    part (local x 17..44) shows through the meter's open slot."""
    w, h = 45, 55
    p = Pic(w, h)
    cy = h / 2
    tip = 10.0
    pts_ = [(tip, cy), (24, cy - 11), (24, cy - 5.5), (43, cy - 5.5), (43, cy + 5.5), (24, cy + 5.5), (24, cy + 11)]
    d = rounded_poly_path(pts_, 1.6)
    if neon:
        p.add(path(d, fill="none", stroke=NYELLOW, stroke_width="3.5", filter=p.blur(1.4)))
        p.add(path(d, fill=p.lin([(0, "#fffbd0"), (1, NYELLOW)]), stroke="#05030f", stroke_width="1.6"))
    else:
        p.add(path(d, fill=p.lin([(0, "#fff36b"), (1, "#ff7a00")]), stroke=INK, stroke_width="2", stroke_linejoin="round"))
        p.add(line(26, cy - 2, 40, cy - 2, stroke=WHITE, stroke_width="1.5", opacity="0.6", stroke_linecap="round"))
    return p


def meter_track():
    """Track of the slider, 15 x 240: a slim groove."""
    w, h = 15, 240
    p = Pic(w, h)
    p.add(rect(4, 14, 7, h - 28, rx=3.5, fill="#0d1430", stroke="#7f93c7", stroke_width="1.2", opacity="0.85"))
    return p


def step_button(neon=False):
    """speed_up.png, 35 x 25: points down; the game turns it for the up button."""
    w, h = 35, 25
    p = Pic(w, h)
    if neon:
        x0, y0, ww, hh = neon_shape(p, 0, 0, w, h, CYAN, r=6)
        icon(p, "down", w / 2, h / 2 + 1, hh * 0.95, fill=CYAN, stroke="#05030f")
        return p
    x0, y0, ww, hh, sw = gloss_shape(p, 0, 0, w, h, ORANGE, r=7)
    icon(p, "down", w / 2, y0 + hh / 2 + 1, hh * 0.95)
    return p
