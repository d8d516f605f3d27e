#!/usr/bin/env python3
"""Writes the SVG of the game's desktop icon: the red car parked between the
two zone poles on a sunny road, on a rounded square.

    python3 tools/art/app_icon.py OUT.svg [PIXELS]

The picture is drawn on a 128 x 128 page and written PIXELS wide (default
256); tools/gen_icon.sh renders it to the PNG that the install puts in the
icon theme.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import world  # noqa: E402
from svglib import INK, WHITE, Pic, circle, group, rect  # noqa: E402
from ui import RED  # noqa: E402

SIZE = 128


def zone_pole(p, x, foot):
    """A red and white post with its lamp, standing on the road at (x, foot)."""
    top = foot - 46
    p.add(rect(x - 9, foot - 5, 18, 5, rx=2, fill="#5a6272", stroke=INK, stroke_width="1.6"))
    p.add(rect(x - 4, top, 8, 42, rx=2, fill=WHITE, stroke=INK, stroke_width="1.8"))
    for y in range(4, 40, 10):
        p.add(rect(x - 3.1, top + y, 6.2, 5, fill=RED))
    p.add(rect(x - 4, top, 8, 42, rx=2, fill="none", stroke=INK, stroke_width="1.8"))
    p.add(circle(x, top - 3, 10, fill=p.rad([(0, "#fff7a0", 0.9), (1, "#ffd21f", 0)])))
    p.add(circle(x, top - 3, 6.5, fill=p.rad([(0, "#fffbd0"), (1, "#ff9a00")], cx=0.4, cy=0.35),
                 stroke=INK, stroke_width="1.8"))


def app_icon():
    s = SIZE
    p = Pic(s, s)
    inner = []
    # sky, sun and a far hill
    inner.append(rect(0, 0, s, s, fill=p.lin([(0, "#3a9cff"), (0.75, "#a9dcff"), (1, "#d9f1ff")])))
    inner.append(circle(98, 28, 17, fill="#fff2a0", opacity="0.55"))
    inner.append(circle(98, 28, 12, fill="#ffe44d", stroke="#ffb300", stroke_width="2"))
    inner.append(world.cloud(22, 32, 0.6))
    inner.append('<path d="M0,84 Q36,58 70,78 T128,70 L128,128 L0,128 Z" fill="#62bf4a" stroke="%s" '
                 'stroke-width="2"/>' % INK)
    # the road
    road_y = 92
    inner.append(rect(0, road_y, s, s - road_y, fill=p.lin([(0, "#7c818f"), (1, "#4f5460")])))
    inner.append(rect(0, road_y - 2, s, 4, fill="#c9ced8", stroke=INK, stroke_width="1.4"))
    for x in (6, 50, 94):
        inner.append(rect(x, road_y + 16, 26, 4, rx=2, fill=WHITE, opacity="0.9"))
    frame = p.clip('<rect x="0" y="0" width="%d" height="%d" rx="26"/>' % (s, s))
    p.add(group("".join(inner), clip_path=frame))
    # the poles, and the car stopped between them (drawn 118 x 56, shrunk)
    zone_pole(p, 14, road_y + 4)
    zone_pole(p, s - 14, road_y + 4)
    k = 0.78
    p.add(group("".join(world.car_elements(p, 20)),
                transform="translate(%g,%g) scale(%g)" % ((s - 118 * k) / 2, road_y + 2 - 56 * k, k)))
    p.add('<rect x="1" y="1" width="%d" height="%d" rx="25" fill="none" stroke="%s" stroke-width="2"/>'
          % (s - 2, s - 2, INK))
    return p


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: app_icon.py OUT.svg [PIXELS]")
        return 2
    pixels = int(sys.argv[2]) if len(sys.argv) == 3 else 256
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write(app_icon().svg(pixels / SIZE))
    return 0


if __name__ == "__main__":
    sys.exit(main())
