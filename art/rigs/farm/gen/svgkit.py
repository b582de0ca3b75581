"""Small helpers to write path-drawn SVG parts in display units around an origin, scaled into drawing units."""
import math

INK_BASE = "#4a2c2a"


def fmt(v):
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        s = "0"
    return s


class Frame:
    """Maps display units (x right, y up from the feet) into drawing units of the canvas."""

    def __init__(self, ox, oy, k):
        self.ox, self.oy, self.k = ox, oy, k

    def p(self, x, y):
        return (self.ox + x * self.k, self.oy - y * self.k)

    def s(self, v):
        return v * self.k


def catmull_closed(pts, t=1.0):
    n = len(pts)
    segs = []
    for i in range(n):
        p0, p1, p2, p3 = pts[(i - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * t, p1[1] + (p2[1] - p0[1]) / 6 * t)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * t, p2[1] - (p3[1] - p1[1]) / 6 * t)
        segs.append((c1, c2, p2))
    return pts[0], segs


def catmull_open(pts, t=1.0):
    n = len(pts)
    segs = []
    for i in range(n - 1):
        p0 = pts[i - 1] if i > 0 else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < n else pts[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * t, p1[1] + (p2[1] - p0[1]) / 6 * t)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * t, p2[1] - (p3[1] - p1[1]) / 6 * t)
        segs.append((c1, c2, p2))
    return pts[0], segs


class Path:
    """Builds a path in display units; d(frame) gives the drawing-unit path data."""

    def __init__(self):
        self.ops = []

    def M(self, x, y):
        self.ops.append(("M", [(x, y)]))
        return self

    def L(self, x, y):
        self.ops.append(("L", [(x, y)]))
        return self

    def Q(self, cx, cy, x, y):
        self.ops.append(("Q", [(cx, cy), (x, y)]))
        return self

    def C(self, a, b, c, d, x, y):
        self.ops.append(("C", [(a, b), (c, d), (x, y)]))
        return self

    def Z(self):
        self.ops.append(("Z", []))
        return self

    def smooth(self, pts, closed=True, t=1.0):
        if closed:
            start, segs = catmull_closed(pts, t)
        else:
            start, segs = catmull_open(pts, t)
        if closed or not self.ops:
            self.M(*start)
        for c1, c2, p in segs:
            self.C(c1[0], c1[1], c2[0], c2[1], p[0], p[1])
        if closed:
            self.Z()
        return self

    def d(self, fr):
        out = []
        for op, pts in self.ops:
            out.append(op + " ".join(fmt(fr.p(*q)[0]) + " " + fmt(fr.p(*q)[1]) for q in pts))
        return "".join(out)


def ellipse_pts(cx, cy, rx, ry, n=8, rot=0.0, start=0.0):
    pts = []
    for i in range(n):
        a = start + 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        c, s = math.cos(rot), math.sin(rot)
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return pts


def blob(cx, cy, rx, ry, n=8, rot=0.0, wobble=None):
    pts = ellipse_pts(cx, cy, rx, ry, n, rot)
    if wobble:
        pts = [(cx + (x - cx) * w, cy + (y - cy) * w) for (x, y), w in zip(pts, wobble)]
    return Path().smooth(pts)


def scallop(cx, cy, rx, ry, n, amp, a0=0.0, a1=None, rot=0.0):
    """A closed fluffy outline: n round bumps around an ellipse (a0..a1 only bumps, the rest smooth)."""
    p = Path()
    pts = ellipse_pts(cx, cy, rx, ry, n, rot, a0)
    p.M(*pts[0])
    for i in range(n):
        a = pts[i]
        b = pts[(i + 1) % n]
        am = a0 + 2 * math.pi * (i + 0.5) / n
        mx, my = (1 + amp) * rx * math.cos(am), (1 + amp) * ry * math.sin(am)
        c, s = math.cos(rot), math.sin(rot)
        p.Q(cx + mx * c - my * s, cy + mx * s + my * c, b[0], b[1])
    p.Z()
    return p


def leaf(x0, y0, ang, length, width, bend=0.0):
    """A feather: from its base along the angle (degrees, 0 = right, 90 = up), rounded tip, optional bend."""
    a = math.radians(ang)
    dx, dy = math.cos(a), math.sin(a)
    nx, ny = -dy, dx
    tip = (x0 + dx * length + nx * bend, y0 + dy * length + ny * bend)
    m1 = (x0 + dx * length * 0.5 + nx * (width + bend * 0.6), y0 + dy * length * 0.5 + ny * (width + bend * 0.6))
    m2 = (x0 + dx * length * 0.5 - nx * (width - bend * 0.6), y0 + dy * length * 0.5 - ny * (width - bend * 0.6))
    p = Path().M(x0 + nx * width * 0.35, y0 + ny * width * 0.35)
    p.C(m1[0] - dx * length * 0.2, m1[1] - dy * length * 0.2, m1[0] + dx * length * 0.25, m1[1] + dy * length * 0.25,
        tip[0], tip[1])
    p.C(m2[0] + dx * length * 0.25, m2[1] + dy * length * 0.25, m2[0] - dx * length * 0.2, m2[1] - dy * length * 0.2,
        x0 - nx * width * 0.35, y0 - ny * width * 0.35)
    p.Z()
    return p
