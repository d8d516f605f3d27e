"""Small SVG toolkit for Tarvello's art generator.

Every picture is built as an SVG string in its logical size (the size the game
draws it at); the page is written out at `scale` times that size so that text
and outlines stay crisp on big phone screens.
"""
import math
import struct

FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_FAMILY = "DejaVu Sans"

# One consistent look: dark outlines, bright fills.
INK = "#1f1b2e"          # outline colour
WHITE = "#ffffff"


class FontMetrics:
    """Reads advance widths from the TrueType file so labels can be fitted."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        self.data = data
        num_tables = struct.unpack(">H", data[4:6])[0]
        self.tables = {}
        for i in range(num_tables):
            rec = data[12 + 16 * i: 28 + 16 * i]
            tag = rec[:4].decode("latin-1")
            _, off, length = struct.unpack(">III", rec[4:16])
            self.tables[tag] = (off, length)
        head = self.tables["head"][0]
        self.units = struct.unpack(">H", data[head + 18: head + 20])[0]
        hhea = self.tables["hhea"][0]
        self.nhm = struct.unpack(">H", data[hhea + 34: hhea + 36])[0]
        self.cmap = self._read_cmap()
        hmtx = self.tables["hmtx"][0]
        self.adv = [struct.unpack(">H", data[hmtx + 4 * i: hmtx + 4 * i + 2])[0]
                    for i in range(self.nhm)]

    def _read_cmap(self):
        data = self.data
        base = self.tables["cmap"][0]
        n = struct.unpack(">H", data[base + 2: base + 4])[0]
        sub = None
        for i in range(n):
            pid, eid, off = struct.unpack(">HHI", data[base + 4 + 8 * i: base + 12 + 8 * i])
            if pid == 3 and eid == 1:
                sub = base + off
        mapping = {}
        if sub is None:
            return mapping
        fmt = struct.unpack(">H", data[sub: sub + 2])[0]
        if fmt != 4:
            return mapping
        segx2 = struct.unpack(">H", data[sub + 6: sub + 8])[0]
        seg = segx2 // 2
        ends = struct.unpack(">%dH" % seg, data[sub + 14: sub + 14 + segx2])
        starts_off = sub + 16 + segx2
        starts = struct.unpack(">%dH" % seg, data[starts_off: starts_off + segx2])
        deltas = struct.unpack(">%dh" % seg, data[starts_off + segx2: starts_off + 2 * segx2])
        ro_off = starts_off + 2 * segx2
        ranges = struct.unpack(">%dH" % seg, data[ro_off: ro_off + segx2])
        for s in range(seg):
            for c in range(starts[s], min(ends[s], 0x2FFF) + 1):
                if c == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    g = (c + deltas[s]) & 0xFFFF
                else:
                    addr = ro_off + 2 * s + ranges[s] + 2 * (c - starts[s])
                    g = struct.unpack(">H", data[addr: addr + 2])[0]
                    if g:
                        g = (g + deltas[s]) & 0xFFFF
                mapping[c] = g
        return mapping

    def width(self, text, size):
        total = 0
        for ch in text:
            g = self.cmap.get(ord(ch), 0)
            total += self.adv[min(g, self.nhm - 1)]
        return total * size / self.units


FONT = FontMetrics(FONT_FILE)


def fit(text, max_w, max_h, cap=0.74):
    """Largest font size at which `text` fits max_w wide and max_h (cap height) high."""
    w1 = FONT.width(text, 1.0) or 1.0
    return min(max_w / w1, max_h / cap)


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


class Pic:
    """One picture: logical size, defs (gradients, filters) and body elements."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, p="g"):
        self._n += 1
        return "%s%d" % (p, self._n)

    def add(self, *els):
        self.body.extend(els)

    # -- paint servers -------------------------------------------------
    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        gid = self.uid("lg")
        st = "".join('<stop offset="%g" stop-color="%s"%s/>' % (
            o, c, (' stop-opacity="%g"' % a) if a is not None else "")
            for o, c, a in [(s + (None,))[:3] for s in stops])
        self.defs.append('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g" gradientUnits="%s">%s</linearGradient>'
                         % (gid, x1, y1, x2, y2, units, st))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("rg")
        st = "".join('<stop offset="%g" stop-color="%s"%s/>' % (
            o, c, (' stop-opacity="%g"' % a) if a is not None else "")
            for o, c, a in [(s + (None,))[:3] for s in stops])
        f = ""
        if fx is not None:
            f = ' fx="%g" fy="%g"' % (fx, fy)
        self.defs.append('<radialGradient id="%s" cx="%g" cy="%g" r="%g"%s>%s</radialGradient>' % (gid, cx, cy, r, f, st))
        return "url(#%s)" % gid

    def blur(self, sd):
        fid = self.uid("bl")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%g"/></filter>' % (fid, sd))
        return "url(#%s)" % fid

    def clip(self, inner):
        cid = self.uid("cp")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, inner))
        return "url(#%s)" % cid

    def svg(self, scale):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %g %g">'
                '<defs>%s</defs>%s</svg>\n' % (round(self.w * scale), round(self.h * scale),
                                               self.w, self.h, "".join(self.defs), "".join(self.body)))


# -- element helpers ---------------------------------------------------------

def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, v))
    return " ".join(out)


def rect(x, y, w, h, rx=0, **kw):
    return '<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" %s/>' % (x, y, w, h, rx, attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%.2f" cy="%.2f" r="%.2f" %s/>' % (cx, cy, r, attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%.2f" cy="%.2f" rx="%.2f" ry="%.2f" %s/>' % (cx, cy, rx, ry, attrs(**kw))


def line(x1, y1, x2, y2, **kw):
    return '<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" %s/>' % (x1, y1, x2, y2, attrs(**kw))


def pts(points):
    return " ".join("%.2f,%.2f" % p for p in points)


def poly(points, **kw):
    return '<polygon points="%s" %s/>' % (pts(points), attrs(**kw))


def polyline(points, **kw):
    return '<polyline points="%s" %s/>' % (pts(points), attrs(**kw))


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, attrs(**kw))


def group(inner, **kw):
    if isinstance(inner, (list, tuple)):
        inner = "".join(inner)
    return "<g %s>%s</g>" % (attrs(**kw), inner)


def smooth_path(points, closed=False):
    """Catmull-Rom spline through the points, as cubic Bezier path data."""
    if len(points) < 3:
        d = "M%.2f,%.2f " % points[0] + " ".join("L%.2f,%.2f" % p for p in points[1:])
        return d + (" Z" if closed else "")
    p = list(points)
    d = "M%.2f,%.2f" % p[0]
    n = len(p)
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = p[(i - 1) % n] if (closed or i > 0) else p[i]
        p1 = p[i]
        p2 = p[(i + 1) % n]
        p3 = p[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%.2f,%.2f %.2f,%.2f %.2f,%.2f" % (c1 + c2 + p2)
    if closed:
        d += " Z"
    return d


def text(x, y, s, size, fill=WHITE, stroke=INK, sw=None, anchor="middle", extra=""):
    """Bold label; (x, y) is the centre of the cap height when anchor is middle."""
    if sw is None:
        sw = max(1.0, size * 0.16)
    base = y + size * 0.365
    st = ""
    if stroke:
        st = ' stroke="%s" stroke-width="%.2f" stroke-linejoin="round" paint-order="stroke fill"' % (stroke, sw)
    return ('<text x="%.2f" y="%.2f" font-family="%s" font-weight="bold" font-size="%.2f" '
            'text-anchor="%s" fill="%s"%s %s>%s</text>' % (x, base, FONT_FAMILY, size, anchor, fill, st, extra, esc(s)))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = math.radians(rot + k * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def rounded_poly_path(points, r):
    """Closed polygon path with its corners rounded by radius r."""
    n = len(points)
    d = ""
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*v1) or 1
        l2 = math.hypot(*v2) or 1
        rr = min(r, l1 / 2.2, l2 / 2.2)
        a = (p1[0] + v1[0] / l1 * rr, p1[1] + v1[1] / l1 * rr)
        b = (p1[0] + v2[0] / l2 * rr, p1[1] + v2[1] / l2 * rr)
        d += ("M" if i == 0 else "L") + "%.2f,%.2f Q%.2f,%.2f %.2f,%.2f " % (a + p1 + b)
    return d + "Z"


def shade(hex_colour, f):
    """Lighten (f > 0) or darken (f < 0) a #rrggbb colour."""
    h = hex_colour.lstrip("#")
    r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    if f >= 0:
        r, g, b = [int(c + (255 - c) * f) for c in (r, g, b)]
    else:
        r, g, b = [int(c * (1 + f)) for c in (r, g, b)]
    return "#%02x%02x%02x" % (r, g, b)
