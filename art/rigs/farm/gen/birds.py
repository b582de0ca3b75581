"""The farm's rooster and hen: ten looks each plus the egg, drawn as parts in display units."""
import math
from svgkit import Path, Frame, blob, scallop, leaf, ellipse_pts, fmt

ROOSTER_SCALES = [1.0, 1.0, 0.6, 0.6, 0.8, 0.75, 0.6, 0.9, 0.9, 1.0, 1.4]
HEN_SCALES = [1.0, 1.0, 1.0, 1.0, 1.2, 0.7, 0.6, 0.65, 0.85, 1.0, 1.0]
# Height on screen (skeleton units x table scale) per level: a steady climb.
ROOSTER_H = [150, 150, 180, 210, 240, 272, 304, 336, 370, 404, 440]
HEN_H = [150, 148, 176, 204, 232, 260, 288, 316, 344, 372, 400]


class Shape:
    def __init__(self, kind, geom, fill, cls="area", stroke=None, sw=None, opacity=None, extra=""):
        self.kind, self.geom, self.fill, self.cls = kind, geom, fill, cls
        self.stroke, self.sw, self.opacity, self.extra = stroke, sw, opacity, extra


class Part:
    def __init__(self, name, pivot, items=None, alternates=None, hidden_setup=False):
        self.name, self.pivot = name, pivot
        self.hidden_setup = hidden_setup  # its set-up drawing is empty; an alternate shows when an animation asks
        self.items = items if items is not None else []
        self.alternates = alternates or {}  # id -> list of shapes


def area(path, fill, **kw):
    return Shape("path", path, fill, "area", **kw)


def shade(path, fill, opacity=None):
    return Shape("path", path, fill, "shade", stroke="none", opacity=opacity)


def ink(path, sw=None, fill="none", cls="ink"):
    return Shape("path", path, fill, cls, sw=sw, stroke="INK")


def ell(cx, cy, rx, ry, fill, cls="area", stroke=None, opacity=None):
    return Shape("ellipse", (cx, cy, rx, ry), fill, cls, stroke=stroke, opacity=opacity)


# ---------------------------------------------------------------- faces

def eyes_part(pfx, hx, hy, hr, big, lashes=False):
    ex = hr * 0.40
    rx, ry = hr * (0.18 if big else 0.16), hr * (0.23 if big else 0.2)
    ey = hy + hr * 0.06
    shapes = []
    for sx in (-1, 1):
        cx = hx + sx * ex
        shapes.append(ell(cx, ey, rx, ry, "INKFILL", cls="ink", stroke="none"))
        shapes.append(ell(cx - rx * 0.32, ey + ry * 0.38, rx * 0.42, rx * 0.42, "#ffffff", cls="shade", stroke="none"))
        shapes.append(ell(cx + rx * 0.35, ey - ry * 0.42, rx * 0.2, rx * 0.2, "#ffffff", cls="shade", stroke="none"))
        if lashes:
            p = Path()
            for k in range(3):
                a = math.radians(100 + sx * (-25 + k * 22) - (0 if sx > 0 else 0))
                bx, by = cx + sx * rx * 0.55 + 0 * k, ey + ry * 0.8
                ang = math.radians(60 + k * 25) if sx > 0 else math.radians(120 - k * 25)
                x0 = cx + math.cos(ang) * rx * 1.0
                y0 = ey + math.sin(ang) * ry * 1.0
                p.M(x0, y0).L(x0 + math.cos(ang) * hr * 0.09, y0 + math.sin(ang) * hr * 0.09)
            shapes.append(ink(p, sw=hr * 0.045))
    sw = hr * 0.07

    def arcs(up):
        p = Path()
        for sx in (-1, 1):
            cx = hx + sx * ex
            w = rx * 1.15
            if up:  # happy: an upturned arc
                p.M(cx - w, ey - ry * 0.2).Q(cx, ey + ry * 1.1, cx + w, ey - ry * 0.2)
            else:  # closed: a gentle downturned lid
                p.M(cx - w, ey + ry * 0.1).Q(cx, ey - ry * 0.75, cx + w, ey + ry * 0.1)
        return [ink(p, sw=sw)]

    sad = []
    for sx in (-1, 1):
        cx = hx + sx * ex
        sad.append(ell(cx, ey - ry * 0.15, rx * 0.95, ry * 0.8, "INKFILL", cls="ink", stroke="none"))
        sad.append(ell(cx - rx * 0.3, ey + ry * 0.15, rx * 0.36, rx * 0.36, "#ffffff", cls="shade", stroke="none"))
    brow = Path()
    for sx in (-1, 1):
        cx = hx + sx * ex
        # worried brows: high in the middle, low at the sides
        brow.M(cx + sx * rx * 1.2, ey + ry * 1.0).Q(cx, ey + ry * 1.45, cx - sx * rx * 0.9, ey + ry * 1.75)
    sad.append(ink(brow, sw=sw * 0.8))
    alts = {pfx + "eyes_closed": arcs(False), pfx + "eyes_happy": arcs(True), pfx + "eyes_sad": sad}
    return Part(pfx + "eyes", (hx, ey), shapes, alts)


def beak_part(pfx, hx, hy, hr, color, big):
    w = hr * (0.26 if big else 0.22)
    h = hr * (0.26 if big else 0.24)
    by = hy - hr * 0.2
    p = Path().M(hx - w, by + h * 0.25).Q(hx, by + h * 0.75, hx + w, by + h * 0.25)
    p.Q(hx + w * 0.55, by - h * 0.55, hx, by - h).Q(hx - w * 0.55, by - h * 0.55, hx - w, by + h * 0.25).Z()
    line = Path().M(hx - w * 0.55, by + h * 0.05).Q(hx, by - h * 0.12, hx + w * 0.55, by + h * 0.05)
    shapes = [area(p, color, sw=hr * 0.06), ink(line, sw=hr * 0.04, cls="")]
    # open: the upper half lifts, a red mouth shows, the lower half drops
    up = Path().M(hx - w, by + h * 0.45).Q(hx, by + h * 0.95, hx + w, by + h * 0.45).Q(hx, by + h * 0.05, hx - w, by + h * 0.45).Z()
    mouth = Path().M(hx - w * 0.8, by + h * 0.3).Q(hx, by + h * 0.2, hx + w * 0.8, by + h * 0.3).Q(hx + w * 0.5, by - h * 0.9, hx, by - h * 1.0).Q(hx - w * 0.5, by - h * 0.9, hx - w * 0.8, by + h * 0.3).Z()
    lo = Path().M(hx - w * 0.65, by - h * 0.55).Q(hx, by - h * 0.35, hx + w * 0.65, by - h * 0.55).Q(hx + w * 0.3, by - h * 1.25, hx, by - h * 1.35).Q(hx - w * 0.3, by - h * 1.25, hx - w * 0.65, by - h * 0.55).Z()
    opened = [area(mouth, "#b8323f", sw=hr * 0.06), area(lo, color, sw=hr * 0.06), area(up, color, sw=hr * 0.06)]
    return Part(pfx + "beak", (hx, by + h * 0.3), shapes, {pfx + "beak_open": opened})


def comb_part(pfx, hx, hy, hr, lobes, size, color, shadecol):
    """Round lobes fanned over the crown, behind the head: the middle ones tallest."""
    if lobes <= 0:
        return None
    span = min(95.0, 30.0 + 14.0 * lobes)  # degrees of the crown the comb covers
    mid = 98.0
    a0, a1 = mid - span / 2, mid + span / 2

    def at(a, r):
        t = math.radians(a)
        return (hx + math.cos(t) * r, hy + math.sin(t) * r)

    p = Path().M(*at(a0 - 4, hr * 0.55)).L(*at(a0, hr * 0.9))
    for i in range(lobes):
        b0 = a0 + span * i / lobes
        b1 = a0 + span * (i + 1) / lobes
        f = math.sin(math.pi * (i + 0.5) / lobes)
        hgt = hr * size * (0.32 + 0.22 * f) * (1.15 if lobes == 1 else 1.0)
        w = b1 - b0
        c1 = at(b0 - w * 0.12, hr + hgt * 1.35)
        c2 = at(b1 + w * 0.12, hr + hgt * 1.35)
        p.C(c1[0], c1[1], c2[0], c2[1], *at(b1, hr * (0.96 if i < lobes - 1 else 0.9)))
    p.L(*at(a1 + 4, hr * 0.55)).Z()
    sh = Path().M(*at(a0 + 4, hr * 0.98)).Q(*at(mid, hr * (1.0 + 0.25 * size)), *at(a1 - 4, hr * 0.98)).Q(*at(mid, hr * 1.05), *at(a0 + 4, hr * 0.98)).Z()
    return Part(pfx + "comb", at(mid, hr * 0.9), [area(p, color), shade(sh, shadecol)])


def tuft_part(pfx, hx, top, hr, color, n=3):
    """Chick fluff on the crown: a few soft curls."""
    p = Path()
    items = []
    for i in range(n):
        a = 90 + (i - (n - 1) / 2) * 28
        items.append(area(leaf(hx + (i - (n - 1) / 2) * hr * 0.14, top - hr * 0.12, a, hr * 0.5, hr * 0.13,
                               bend=(i - (n - 1) / 2) * hr * 0.12), color, sw=5))
    return Part(pfx + "comb", (hx, top), items)


def curl_part(pfx, hx, top, r, color):
    """The hen chick's crown: one soft curl leaning forward with a little one behind, round where a comb is spiky."""
    big = Path().M(hx - r * 0.1, top - r * 0.1)
    big.C(hx - r * 0.2, top + r * 0.22, hx + r * 0.02, top + r * 0.42, hx + r * 0.22, top + r * 0.36)
    big.C(hx + r * 0.36, top + r * 0.31, hx + r * 0.36, top + r * 0.15, hx + r * 0.25, top + r * 0.13)
    big.C(hx + r * 0.17, top + r * 0.12, hx + r * 0.13, top + r * 0.2, hx + r * 0.18, top + r * 0.24)
    big.C(hx + r * 0.06, top + r * 0.24, hx + r * 0.02, top + r * 0.1, hx + r * 0.1, top - r * 0.1).Z()
    small = leaf(hx - r * 0.18, top - r * 0.08, 128, r * 0.3, r * 0.09, bend=r * 0.08)
    return Part(pfx + "comb", (hx, top), [area(small, color, sw=5), area(big, color, sw=5)])


def wattle_part(pfx, hx, hy, hr, size, color):
    by = hy - hr * 0.36
    w = hr * 0.12 * size
    h = hr * 0.36 * size
    items = []
    for sx in ((-1, 1) if size > 0.8 else (0,)):
        cx = hx + sx * w * 0.85
        p = Path().M(cx, by + h * 0.15).C(cx - w * 1.5, by - h * 0.1, cx - w * 1.4, by - h, cx, by - h)
        p.C(cx + w * 1.4, by - h, cx + w * 1.5, by - h * 0.1, cx, by + h * 0.15).Z()
        items.append(area(p, color, sw=hr * 0.06))
    return Part(pfx + "wattle", (hx, by), items)


def hunger_bubble(pfx, hx, hy, hr, H):
    """A thought bubble with a bug in it over a hungry chicken; empty unless the hungry animation shows it."""
    r = max(hr * 0.62, H * 0.11)
    cx, cy = hx + hr * 0.95 + r * 0.35, hy + hr * 0.95 + r * 0.55
    cloud = Path().smooth([(cx + r * 1.05, cy - r * 0.05), (cx + r * 0.8, cy + r * 0.62), (cx + r * 0.2, cy + r * 0.9),
                           (cx - r * 0.5, cy + r * 0.78), (cx - r * 1.05, cy + r * 0.2), (cx - r * 0.95, cy - r * 0.45),
                           (cx - r * 0.3, cy - r * 0.82), (cx + r * 0.5, cy - r * 0.72)])
    items = [area(cloud, "#ffffff", sw=r * 0.09),
             ell(cx - r * 0.95, cy - r * 0.95, r * 0.17, r * 0.17, "#ffffff"),
             ell(cx - r * 1.3, cy - r * 1.35, r * 0.1, r * 0.1, "#ffffff")]
    # a little green caterpillar inside
    for i, dx in enumerate((-0.45, -0.2, 0.05)):
        items.append(ell(cx + dx * r, cy - r * 0.12 + (0.05 if i == 1 else 0) * r, r * 0.17, r * 0.17, "#7ed957"))
    items.append(ell(cx + r * 0.38, cy + r * 0.05, r * 0.26, r * 0.25, "#7ed957"))
    items.append(ell(cx + r * 0.32, cy + r * 0.1, r * 0.045, r * 0.06, "INKFILL", cls="ink", stroke="none"))
    items.append(ell(cx + r * 0.48, cy + r * 0.1, r * 0.045, r * 0.06, "INKFILL", cls="ink", stroke="none"))
    for sw_ in (items,):
        pass
    for it in items:
        if it.sw is None and it.stroke != "none":
            it.sw = r * 0.08
    return Part(pfx + "bubble", (cx - r * 1.3, cy - r * 1.35), [], {pfx + "bubble_on": items}, hidden_setup=True)


# ---------------------------------------------------------------- body pieces

def legs(pfx, xs, hip_y, color, thick, toe, knee=0.0, sw=None):
    parts = []
    for name, x in xs:
        p = Path()
        w = thick / 2
        p.M(x - w, hip_y).L(x - w, toe * 0.55)
        # three toes: back-left, middle forward, right
        p.Q(x - w - toe * 0.9, toe * 0.35, x - w - toe * 1.05, toe * 0.1)
        p.Q(x - w - toe * 1.05, -toe * 0.2, x - w - toe * 0.6, -toe * 0.05)
        p.Q(x - toe * 0.3, toe * 0.02, x - toe * 0.05, -toe * 0.12)
        p.Q(x + toe * 0.2, -toe * 0.35, x + toe * 0.55, -toe * 0.12)
        p.Q(x + toe * 1.2, -toe * 0.18, x + toe * 1.25, toe * 0.12)
        p.Q(x + toe * 1.1, toe * 0.45, x + w, toe * 0.55)
        p.L(x + w, hip_y).Z()
        parts.append(Part(pfx + name, (x, hip_y), [area(p, color, sw=sw)]))
    return parts


def wing_part(pfx, cx, cy, length, height, color, shadecol, tips, ang=-18, nub=False, plain=False):
    """A folded wing: rounded at the shoulder, feather tips at the back."""
    a = math.radians(ang)
    ux, uy = math.cos(a), math.sin(a)  # along the wing, towards the shoulder (right)
    vx, vy = -uy, ux

    def P(u, v):
        return (cx + ux * u + vx * v, cy + uy * u + vy * v)

    L, Hh = length, height
    if nub:
        pts = [P(L * 0.5, 0), P(L * 0.25, Hh * 0.5), P(-L * 0.2, Hh * 0.45), P(-L * 0.5, 0), P(-L * 0.2, -Hh * 0.5),
               P(L * 0.25, -Hh * 0.5)]
        p = Path().smooth(pts)
        return Part(pfx + "wing", P(L * 0.35, Hh * 0.2), [area(p, color)])
    p = Path()
    p.M(*P(L * 0.5, Hh * 0.1))
    x, y = P(L * 0.45, Hh * 0.55)
    x2, y2 = P(-L * 0.1, Hh * 0.62)
    x3, y3 = P(-L * 0.5, Hh * 0.25)
    p.C(*P(L * 0.56, Hh * 0.42), *P(L * 0.3, Hh * 0.66), x2, y2)
    p.C(*P(-L * 0.32, Hh * 0.6), *P(-L * 0.48, Hh * 0.45), x3, y3)
    # feather tips along the lower back edge
    start = P(-L * 0.5, Hh * 0.25)
    tipsPts = [P(-L * 0.5 + (L * 0.95) * (i + 1) / tips, -Hh * 0.42 + Hh * 0.3 * ((i + 1) / tips) ** 2) for i in range(tips)]
    prev = start
    for i, q in enumerate(tipsPts):
        mid = ((prev[0] + q[0]) / 2, (prev[1] + q[1]) / 2)
        bulge = P(-L * 0.5 + (L * 0.95) * (i + 0.5) / tips - L * 0.12, -Hh * 0.62 + Hh * 0.3 * ((i + 0.5) / tips) ** 2)
        p.Q(bulge[0], bulge[1], q[0], q[1])
        prev = q
    p.C(*P(L * 0.58, -Hh * 0.1), *P(L * 0.55, 0), *P(L * 0.5, Hh * 0.1))
    p.Z()
    sh = Path()
    sh.M(*P(-L * 0.42, -Hh * 0.05)).Q(*P(0, -Hh * 0.3), *P(L * 0.48, -Hh * 0.12)).Q(*P(L * 0.1, -Hh * 0.55), *P(-L * 0.42, -Hh * 0.05)).Z()
    lines = Path()
    for i in range(1, min(tips, 4)):
        f = i / min(tips, 4)
        s0 = P(-L * 0.35 + L * 0.6 * f, -Hh * 0.3 + Hh * 0.1 * f)
        s1 = P(-L * 0.05 + L * 0.5 * f, Hh * 0.15 + Hh * 0.05 * f)
        lines.M(*s0).Q((s0[0] + s1[0]) / 2 + vx * Hh * 0.1, (s0[1] + s1[1]) / 2 + vy * Hh * 0.1, *s1)
    items = [area(p, color)] if plain else [area(p, color), shade(sh, shadecol)]
    if tips >= 4:
        row = Path()
        for i in range(tips - 1):
            q = P(-L * 0.3 + L * 0.7 * (i + 0.5) / (tips - 1), -Hh * 0.05 + Hh * 0.12 * ((i + 0.5) / tips))
            d = L * 0.07
            row.M(q[0] - d, q[1]).Q(q[0], q[1] - Hh * 0.2, q[0] + d, q[1])
        items.append(ink(row, sw=None, cls=""))
    return Part(pfx + "wing", P(L * 0.35, Hh * 0.35), items)


def open_wing(shoulder, length, height, color, shadecol, quill):
    """The wing spread and raised for a beat, about the folded wing's own pivot: a row of long flight feathers
    fanning up and back behind the round coverts. Turning the bone down from here is the down stroke."""
    sx, sy = shoulder
    L, Hh = length, height
    items = []
    root = (sx - L * 0.62, sy + Hh * 0.12)
    for i in range(6):
        f = i / 5.0
        ang = 138 + 56 * f
        n = 1.0 - 0.22 * abs(f - 0.35)
        items.append(area(leaf(root[0] + L * 0.22 * (1 - f), root[1] - Hh * 0.14 * f, ang, L * 1.0 * n, Hh * 0.2,
                               bend=-L * 0.1), quill if i % 2 == 0 else color))
    cov = Path().smooth([(sx + L * 0.12, sy - Hh * 0.05), (sx + L * 0.02, sy + Hh * 0.42), (sx - L * 0.3, sy + Hh * 0.62),
                         (sx - L * 0.62, sy + Hh * 0.45), (sx - L * 0.7, sy + Hh * 0.05), (sx - L * 0.42, sy - Hh * 0.28),
                         (sx - L * 0.08, sy - Hh * 0.34)])
    items.append(area(cov, color))
    sh = Path().M(sx - L * 0.62, sy + Hh * 0.0).Q(sx - L * 0.3, sy - Hh * 0.42, sx + L * 0.02, sy - Hh * 0.18)
    sh.Q(sx - L * 0.3, sy - Hh * 0.12, sx - L * 0.62, sy + Hh * 0.0).Z()
    items.append(shade(sh, shadecol))
    row = Path()
    for i in range(4):
        q = (sx - L * 0.56 + L * 0.15 * i, sy + Hh * (0.12 - 0.05 * i))
        d = L * 0.07
        row.M(q[0] - d, q[1]).Q(q[0], q[1] - Hh * 0.2, q[0] + d, q[1])
    items.append(ink(row, cls=""))
    return items


def chick_wing(pfx, sx, sy, r, color, shadecol):
    """The ball's stubby wing, hugging its side: round at the shoulder, two soft feather tips pointing back."""
    pts = [(0.06, 0.1), (0.1, -0.06), (0.02, -0.24), (-0.14, -0.34), (-0.3, -0.3), (-0.36, -0.22), (-0.3, -0.16),
           (-0.38, -0.08), (-0.3, 0.02), (-0.16, 0.1)]
    wing = Path().smooth([(sx + x * r, sy + y * r) for x, y in pts])
    sh = Path().smooth([(sx + x * r, sy + y * r) for x, y in [(0.04, -0.12), (-0.04, -0.26), (-0.2, -0.3), (-0.1, -0.2)]])
    return Part(pfx + "wing", (sx, sy + r * 0.05), [area(wing, color), shade(sh, shadecol)])


def tail_part(pfx, bx, by, feathers, base_ang, spread, length, width, colors, sickle=0.0, pivot=None, shine=False,
              crown=None):
    """A fan of feathers from the rump; `crown` adds long arching plumes behind them (colour, count)."""
    items = []
    if crown:
        col, k = crown
        for j in range(k):
            ang = base_ang - spread * 0.3 + j * spread * 0.28
            items.append(area(leaf(bx, by, ang, length * 1.22, width * 0.9, bend=sickle * length * 1.3), col))
    n = len(feathers)
    for i, (lf, col) in enumerate(zip(feathers, colors)):
        f = (i / (n - 1) - 0.5) if n > 1 else 0
        ang = base_ang + f * spread
        items.append(area(leaf(bx, by, ang, length * lf, width, bend=sickle * length * lf), col))
        if shine:
            a = math.radians(ang)
            dx, dy = math.cos(a), math.sin(a)
            nx, ny = -dy, dx
            L0, L1 = length * lf * 0.25, length * lf * 0.78
            b = sickle * length * lf
            p = Path().M(bx + dx * L0 + nx * b * 0.06, by + dy * L0 + ny * b * 0.06)
            p.Q(bx + dx * (L0 + L1) / 2 + nx * b * 0.55, by + dy * (L0 + L1) / 2 + ny * b * 0.55,
                bx + dx * L1 + nx * b * 0.75, by + dy * L1 + ny * b * 0.75)
            items.append(Shape("path", p, "none", "shade", stroke="#ffffff", sw=width * 0.28, opacity=0.35))
    return Part(pfx + "tail", pivot or (bx, by), items)


# ---------------------------------------------------------------- looks

def palette(sex, L):
    if sex == "r":
        table = {
            1: dict(body="#ffc93c", shade="#f29e26", wing="#ff9f2e", tail="#ff8a2a", tailb="#ffa935", beak="#ff8a1f", leg="#ff8a1f", comb="#f0483e", combs="#c8332d", cheek="#ff8f7a"),
            2: dict(body="#ffcb3f", shade="#f0a42a", wing="#ffa838", tail="#ff9432", tailb="#ffa838", beak="#ff9a1f", leg="#ff9a1f", comb="#f25a44", combs="#d03e32", cheek="#ff9f8a"),
            3: dict(body="#ffc744", shade="#f0a02c", wing="#ffa63f", tail="#ff9b3a", tailb="#ffa63f", beak="#ff9a1f", leg="#ff9a1f", comb="#ff6a4a", combs="#e34a36", cheek="#ff9f8a"),
            4: dict(body="#ffb347", shade="#ef8f2e", wing="#f5852c", tail="#f07428", tailb="#3fae7a", beak="#ffb52e", leg="#ffb52e", comb="#f4503f", combs="#cf3a30", cheek="#ff8f7a"),
            5: dict(body="#fb9c3c", shade="#e27a28", wing="#e9632a", tail="#2fa37a", tailb="#e9632a", beak="#ffc23a", leg="#ffb52e", comb="#f0483e", combs="#c8332d", cheek="#ff8f7a"),
            6: dict(body="#f7893a", shade="#dd6a26", wing="#de5224", tail="#279a78", tailb="#1f7f6a", beak="#ffc23a", leg="#ffb52e", comb="#ee3f3a", combs="#c42f2b", cheek="#ff8f7a"),
            7: dict(body="#f47b33", shade="#d65e22", wing="#cf4620", tail="#23947a", tailb="#1b6f72", beak="#ffc23a", leg="#ffb52e", comb="#ec3a38", combs="#c02b2a", cheek="#ff8f7a", hackle="#ffc64b", hackles="#f2a531"),
            8: dict(body="#ef6e2e", shade="#cf5220", wing="#c63e22", tail="#1f8f7c", tailb="#16606e", beak="#ffc23a", leg="#ffb52e", comb="#ea3537", combs="#bb2729", cheek="#ff8f7a", hackle="#ffc64b", hackles="#f0a030"),
            9: dict(body="#ec642c", shade="#ca4a1f", wing="#bb3621", tail="#1d8a7e", tailb="#145a6c", beak="#ffc23a", leg="#ffb52e", comb="#e83036", combs="#b72428", cheek="#ff8f7a", hackle="#ffcf4f", hackles="#f2a02e", tailc="#f3a233"),
            10: dict(body="#e9592a", shade="#c5421d", wing="#b02f20", tail="#1b8a82", tailb="#16527a", beak="#ffc23a", leg="#ffb52e", comb="#e62b35", combs="#b31f27", cheek="#ff8f7a", hackle="#ffd254", hackles="#f3a02c", tailc="#ffb13a", quill="#7f2318"),
        }
    else:
        table = {
            1: dict(body="#fff3b0", shade="#f4d77a", wing="#ffe27e", tail="#ffe27e", tailb="#ffe27e", beak="#ffa934", leg="#ffa934", comb="#ffe066", combs="#f4c94a", cheek="#ff9fc0"),
            2: dict(body="#fff0a2", shade="#f3d272", wing="#ffdb66", tail="#ffdb66", tailb="#ffdb66", beak="#ff9a1f", leg="#ff9a1f", comb="#ffd95a", combs="#f3d272", cheek="#ff9fb0"),
            3: dict(body="#ffeb98", shade="#f2cf63", wing="#ffe07a", tail="#ffe07a", tailb="#ffe07a", beak="#ffa126", leg="#ffa126", comb="#ff8a7a", combs="#f06a5e", cheek="#ff9fb0"),
            4: dict(body="#fff0b8", shade="#efcf88", wing="#f8c75e", tail="#f2b24e", tailb="#f8c75e", beak="#ffb52e", leg="#ffb52e", comb="#ff6f66", combs="#e4504c", cheek="#ff9fb0"),
            5: dict(body="#fff4d8", shade="#ecd3a6", wing="#f0b868", tail="#e6a258", tailb="#f5c986", beak="#ffbc34", leg="#ffb52e", comb="#f65a58", combs="#d9403f", cheek="#ff9fb0"),
            6: dict(body="#fff6e2", shade="#e9cfa4", wing="#e4a05a", tail="#d78c48", tailb="#efb676", beak="#ffc23a", leg="#ffb52e", comb="#f2504f", combs="#d23a3b", cheek="#ff9fb0", hackle="#f6d09a", hackles="#e4a05a", hackle_k=0.55),
            7: dict(body="#fff7e8", shade="#e6cca2", wing="#d98f4e", tail="#c97c40", tailb="#eaae6c", beak="#ffc23a", leg="#ffb52e", comb="#ef4849", combs="#cc3436", cheek="#ff9fb0", hackle="#f2c48a", hackles="#d98f4e", hackle_k=0.8, speck="#a8602e"),
            8: dict(body="#fff6e3", shade="#e6cca3", wing="#d38a55", tail="#c47e4a", tailb="#e3a873", beak="#ffc23a", leg="#ffb52e", comb="#ec4044", combs="#c62f33", cheek="#ff9fb0", hackle="#f0c08a", hackles="#d38a55", speck="#a35c2c"),
            9: dict(body="#fff7e6", shade="#e4c9a0", wing="#cc8050", tail="#bd7444", tailb="#e8b066", beak="#ffc23a", leg="#ffb52e", comb="#ea3a41", combs="#c12b31", cheek="#ff9fb0", hackle="#efb77c", hackles="#cc8050", speck="#9e582a"),
            10: dict(body="#fffaf0", shade="#e2c69e", wing="#c8783f", tail="#b8693a", tailb="#e2a15e", beak="#ffc23a", leg="#ffb52e", comb="#e8343f", combs="#bd262f", cheek="#ff9fb0", hackle="#f2b86a", hackles="#c8783f", tailc="#f4c27a", speck="#995428"),
        }
    return table[L]


def bird(sex, L):
    """Parts of one look, in display units (x right, y up, feet at 0)."""
    pfx = "%s%d_" % ("r" if sex == "r" else "h", L)
    H = (ROOSTER_H if sex == "r" else HEN_H)[L]
    pal = palette(sex, L)
    t = (L - 1) / 9.0
    rooster = sex == "r"
    meta = {}
    if L <= 3:
        # chicks: a ball of fluff; by the third level a head of its own
        ll = H * (0.09 + 0.02 * (L - 1))
        br = H * (0.40 - 0.03 * (L - 1))
        bx, by = 0, ll + br * 0.92
        hr = H * (0.0 if L == 1 else 0.27 + 0.01 * (L - 2))
        if L == 1:
            hx, hy, hr = br * 0.12, by + br * 0.12, br * 0.78
        else:
            hx, hy = br * 0.30, by + br * 0.55 + hr * 0.55
        body_r = (br * 1.08, br) if L == 1 else (br * 1.12, br * 0.9)
        body_path = scallop(bx, by, body_r[0], body_r[1], 14, 0.075 - 0.015 * (L - 1), a0=0.2)
        head_path = None if L == 1 else scallop(hx, hy, hr, hr * 0.96, 12, 0.06 - 0.01 * (L - 2), a0=0.3)
        if L == 1:
            wing = chick_wing(pfx, bx - br * 0.68, by - br * 0.2, br, pal["wing"], pal["shade"])
        else:
            wing = wing_part(pfx, bx - br * 0.12, by - br * 0.05, br * (0.55 + 0.12 * (L - 1)), br * (0.42 + 0.06 * (L - 1)),
                             pal["wing"], pal["shade"], 3, ang=-25)
        legw = H * 0.05
        legparts = legs(pfx, [("leg_b", bx - br * 0.35), ("leg_f", bx + br * 0.3)], ll + br * 0.25, pal["leg"], legw, H * 0.09, sw=5)
        tail = None
        if L >= 2:
            tail = tail_part(pfx, bx - br * 0.85, by + br * 0.25, [0.8, 1.0, 0.8][:L], 160, 50, br * 0.5, br * 0.13,
                             [pal["tail"]] * 3, sickle=0.0)
        elif rooster:
            # the rooster chick already cocks three spiky tail feathers
            tail = tail_part(pfx, bx - br * 0.7, by + br * 0.22, [0.75, 1.0, 0.8], 140, 46, br * 0.95, br * 0.19,
                             [pal["tail"], pal["tailb"], pal["tail"]], sickle=0.12)
        crown = hy + hr * 0.9
        if L == 1 and rooster:
            # a little red comb on top of the ball and a wattle under the beak: a rooster from the first day
            comb = comb_part(pfx, bx + br * 0.08, by, br * 0.97, 3, 1.0, pal["comb"], pal["combs"])
        elif L == 1:
            comb = curl_part(pfx, hx, by + br * 0.98, br, pal["comb"])
        elif L < 3 and rooster:
            comb = comb_part(pfx, hx, hy, hr, 3, 0.7, pal["comb"], pal["combs"])
        elif L < 3:
            comb = curl_part(pfx, hx - hr * 0.05, hy + hr * 0.96, hr * 1.1, pal["comb"])
        else:
            comb = comb_part(pfx, hx, hy, hr, 3 if rooster else 2, 0.75 if rooster else 0.42, pal["comb"], pal["combs"])
        wattle = None
        hackle = None
        neck = None
        eyes_big = True
    else:
        ll = H * (0.15 + 0.03 * t)
        hen = not rooster
        brx = H * ((0.33 if rooster else 0.37) - 0.02 * t)
        bry = H * ((0.22 if rooster else 0.25) + 0.0 * t)
        bx, by = H * (0.05 * max(0, L - 6) / 4.0 if rooster else 0.0) - H * 0.03, ll + bry * 0.9
        hr = H * ((0.225 if rooster else 0.235) - 0.035 * t)
        hx, hy = bx + brx * (0.5 + 0.05 * t), by + bry * 0.62 + hr * (0.95 + 0.45 * t)
        # body: a tilted egg, chest to the right, rump up towards the tail
        pts = [
            (bx + brx * 0.98, by + bry * 0.05),
            (bx + brx * 0.62, by - bry * 0.80),
            (bx - brx * 0.05, by - bry * 1.0),
            (bx - brx * 0.72, by - bry * 0.6),
            (bx - brx * 1.02, by + bry * 0.12),
            (bx - brx * 0.8, by + bry * (0.62 + 0.1 * t)),
            (bx - brx * 0.25, by + bry * 0.85),
            (bx + brx * 0.3, by + bry * 0.95),
            (hx - hr * 0.62, hy - hr * 0.35),
            (hx - hr * 0.2, hy + hr * 0.1),
            (hx + hr * 0.45, hy - hr * 0.2),
            (hx + hr * 0.62, hy - hr * 0.7),
            (bx + brx * 0.9, by + bry * 0.55),
        ]
        body_path = Path().smooth(pts)
        head_path = scallop(hx, hy, hr, hr * 0.97, 10, 0.04 if L < 6 else 0.0, a0=0.3) if L < 6 else blob(hx, hy, hr, hr * 0.97)
        tips = 3 + (L - 3) // 2
        wl = brx * (1.0 + 0.15 * t)
        wh = bry * (0.95 + 0.1 * t)
        wing = wing_part(pfx, bx - brx * 0.08, by - bry * 0.02, wl, wh, pal["wing"], pal["shade"], tips, ang=-14)
        if rooster and L == 10:
            # the crow beats the wing spread open
            wing.alternates[pfx + "wing_open"] = open_wing(wing.pivot, wl, wh, pal["wing"], pal["shade"], pal["quill"])
        legw = H * (0.045 - 0.01 * t)
        legparts = legs(pfx, [("leg_b", bx - brx * 0.25), ("leg_f", bx + brx * 0.22)], ll + bry * 0.3, pal["leg"], legw,
                        H * (0.07 - 0.012 * t))
        # tail
        if rooster:
            n = [0, 0, 0, 0, 3, 3, 4, 5, 5, 6, 8][L]
            sick = [0, 0, 0, 0, 0.05, 0.12, 0.2, 0.32, 0.36, 0.4, 0.42][L]
            length = H * [0, 0, 0, 0, 0.30, 0.36, 0.42, 0.48, 0.52, 0.56, 0.62][L]
            cols = []
            for i in range(n):
                cols.append([pal["tail"], pal["tailb"], pal.get("tailc", pal["tail"])][i % 3] if L >= 5 else
                            [pal["tail"], pal["tailb"]][i % 2])
            lens = [0.7 + 0.3 * math.sin(math.pi * (i + 0.5) / n) for i in range(n)]
            base = (bx - brx * 0.78, by + bry * 0.45)
            tail = tail_part(pfx, base[0], base[1], lens, 100 + 2 * t, 60 + 8 * t, length, H * (0.06 + 0.01 * t), cols,
                             sickle=sick, pivot=base, shine=L >= 5, crown=(pal["tailc"], 3) if L == 10 else None)
        else:
            # from a stub of two to a fan of seven, a feather and a length more at each level
            n = [0, 0, 0, 0, 2, 3, 4, 5, 5, 6, 7][L]
            length = H * [0, 0, 0, 0, 0.17, 0.24, 0.3, 0.34, 0.36, 0.38, 0.42][L]
            cols = [[pal["tail"], pal["tailb"]][i % 2] for i in range(n)]
            if L == 10:
                cols = [pal["tail"], pal["tailc"], pal["tailb"], pal["tailc"], pal["tailb"], pal["tailc"], pal["tail"]]
            lens = [0.8 + 0.2 * math.sin(math.pi * (i + 0.5) / n) for i in range(n)]
            base = (bx - brx * 0.8, by + bry * 0.4)
            tail = tail_part(pfx, base[0], base[1], lens, 118, 50 + (14 if L == 10 else 0), length, H * 0.075, cols, sickle=0.05,
                             pivot=base, shine=L >= 5, crown=(pal["tailc"], 2) if L == 10 else None)
        if rooster:
            lobes = [0, 0, 0, 0, 3, 3, 3, 4, 4, 5, 5][L]
            size = [0, 0, 0, 0, 0.8, 0.85, 0.95, 1.05, 1.15, 1.3, 1.5][L]
        else:
            lobes = [0, 0, 0, 0, 1, 2, 3, 3, 3, 4, 4][L]
            size = [0, 0, 0, 0, 0.75, 0.7, 0.8, 0.92, 0.95, 1.0, 1.08][L]
        comb = comb_part(pfx, hx, hy, hr, lobes, size, pal["comb"], pal["combs"])
        wsize = ([0, 0, 0, 0, 0, 0.7, 0.85, 1.0, 1.1, 1.2, 1.35] if rooster else
                 [0, 0, 0, 0, 0, 0.55, 0.85, 0.95, 1.0, 1.05, 1.1])[L]
        wattle = wattle_part(pfx, hx, hy, hr, wsize, pal["comb"]) if wsize > 0 else None
        hackle = None
        if "hackle" in pal:
            # the cape of long neck feathers over the shoulders, pointed tips below
            hackle = Path()
            cx, cy = hx - hr * 0.25, hy - hr * 0.55
            hackle.M(hx + hr * 0.45, hy - hr * 0.3)
            tipsN = 6
            k = pal.get("hackle_k", 1.0)  # a young hen's collar is shorter
            left, right = hx - hr * (0.55 + 0.8 * k), hx + hr * 0.3
            for i in range(tipsN):
                f0 = i / tipsN
                f1 = (i + 1) / tipsN
                xa = right - (right - left) * f0
                xb = right - (right - left) * f1
                ya = hy - hr * (0.95 + 0.1 * k + 0.5 * k * math.sin(math.pi * f0 * 0.9))
                yb = hy - hr * (0.95 + 0.1 * k + 0.5 * k * math.sin(math.pi * f1 * 0.9))
                tip = ((xa + xb) / 2 - hr * 0.05, (ya + yb) / 2 - hr * (0.12 + 0.18 * k))
                if i == 0:
                    hackle.L(xa, ya)
                hackle.Q(xa - hr * 0.02, tip[1] + hr * 0.1, tip[0], tip[1]).Q(xb + hr * 0.02, tip[1] + hr * 0.12, xb, yb)
            hackle.C(left - hr * 0.3, hy - hr * 0.6, hx - hr * 0.9, hy + hr * 0.6, hx - hr * 0.2, hy + hr * 0.5)
            hackle.C(hx + hr * 0.4, hy + hr * 0.5, hx + hr * 0.6, hy, hx + hr * 0.45, hy - hr * 0.3).Z()
        eyes_big = L < 6
        crown = hy + hr
    meta.update(dict(H=H, hx=hx, hy=hy, hr=hr, ll=ll, pfx=pfx, fx=(bx if L > 3 else 0)))
    # ---- assemble the part tree
    root_items = []
    root = Part(pfx + "bird", (0, 0), root_items)
    for lp in legparts:
        root_items.append(lp)
    body_items = []
    if tail:
        body_items.append(tail)
    comb_behind = L == 1 and rooster  # the ball's comb stands up from behind its top
    if comb_behind:
        body_items.append(comb)
    body_items.append(area(body_path, pal["body"]))
    # body shade: lower belly band, and a highlight on the back
    if L <= 3:
        bb = body_r
        sh = Path().M(bx - bb[0] * 0.85, by - bb[1] * 0.3).Q(bx, by - bb[1] * 1.28, bx + bb[0] * 0.85, by - bb[1] * 0.3)
        sh.Q(bx, by - bb[1] * 0.9, bx - bb[0] * 0.85, by - bb[1] * 0.3).Z()
        body_items.append(shade(sh, pal["shade"]))
        hl = blob(bx - bb[0] * 0.45, by + bb[1] * 0.5, bb[0] * 0.2, bb[1] * 0.1, 6, rot=0.6)
        if L == 1:
            hl = blob(bx - bb[0] * 0.45, by + bb[1] * 0.55, bb[0] * 0.2, bb[1] * 0.09, 6, rot=0.7)
        body_items.append(shade(hl, "#ffffff", opacity=0.55))
    else:
        sh = Path().M(bx - brx * 0.7, by - bry * 0.55).Q(bx, by - bry * 1.35, bx + brx * 0.75, by - bry * 0.55)
        sh.Q(bx + brx * 0.1, by - bry * 0.85, bx - brx * 0.7, by - bry * 0.55).Z()
        body_items.append(shade(sh, pal["shade"]))
        hl = blob(bx - brx * 0.45, by + bry * 0.45, brx * 0.2, bry * 0.09, 6, rot=0.35)
        body_items.append(shade(hl, "#ffffff", opacity=0.5))
        if "speck" in pal:
            # the speckled chest of a grown hen: little feather marks down the breast, more at each level
            marks = [(0.7, 0.2), (0.56, -0.02), (0.8, -0.1), (0.5, -0.4), (0.7, -0.34), (0.3, -0.62), (0.52, -0.6),
                     (0.12, -0.74)][:5 + (L - 7)]
            for mx, my in marks:
                sx, sy = bx + brx * mx, by + bry * my
                d = H * 0.026
                pp = Path().M(sx - d, sy + d * 0.35).Q(sx, sy - d * 1.1, sx + d, sy + d * 0.35)
                body_items.append(Shape("path", pp, "none", "shade", stroke=pal["speck"], sw=H * 0.015))
    body = Part(pfx + "body", (bx, ll + H * 0.02), body_items)
    # head
    head_items = []
    if comb and not comb_behind:
        head_items.append(comb)
    if hackle is not None:
        head_items.append(area(hackle, pal["hackle"]))
        hs = Path()
        for i in range(3):
            x0 = hx - hr * 0.15 - i * hr * 0.38
            y0 = hy - hr * (0.95 + 0.2 * i)
            hs.M(x0, y0).Q(x0 - hr * 0.1, y0 - hr * 0.2, x0 - hr * 0.05, y0 - hr * 0.38)
        head_items.append(Shape("path", hs, "none", "shade", stroke=pal["hackles"], sw=hr * 0.07))
    if head_path is not None:
        head_items.append(area(head_path, pal["body"]))
        hl = blob(hx - hr * 0.5, hy + hr * 0.45, hr * 0.2, hr * 0.09, 6, rot=0.8)
        head_items.append(shade(hl, "#ffffff", opacity=0.55))
    head_items.append(ell(hx - hr * 0.64, hy - hr * 0.3, hr * 0.16, hr * 0.1, pal["cheek"], cls="shade", stroke="none", opacity=0.75))
    head_items.append(ell(hx + hr * 0.64, hy - hr * 0.3, hr * 0.16, hr * 0.1, pal["cheek"], cls="shade", stroke="none", opacity=0.75))
    if wattle:
        head_items.append(wattle)
    head_items.append(beak_part(pfx, hx, hy, hr, pal["beak"], L <= 3))
    head_items.append(eyes_part(pfx, hx, hy, hr, eyes_big, lashes=not rooster))
    if L == 1:
        # the ball of fluff carries its face on the body: the head bone has only the face
        head = Part(pfx + "head", (hx, hy - hr * 0.5), head_items)
        body_items.append(wing)
        body_items.append(head)
    else:
        head = Part(pfx + "head", (hx - hr * 0.1, hy - hr * 0.85), head_items)
        body_items.append(head)
        body_items.append(wing)
    # the wing comes after the head for grown birds only when it overlaps the neck; keep the head in front
    if 1 < L < 4:
        body_items.remove(wing)
        body_items.insert(body_items.index(head), wing)
    root_items.append(body)
    root_items.append(hunger_bubble(pfx, hx, hy, hr, H))
    meta["parts"] = root
    meta["body"] = (bx, by)
    return root, meta


def egg_profile(w, h, n=48):
    """The egg's outline, counter-clockwise from the bottom: wider below, narrower at the top."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n - math.pi / 2
        y = h * 0.5 + h * 0.5 * math.sin(a)
        x = w * 0.5 * math.cos(a) * (1 + 0.1 * -math.sin(a))
        pts.append((x, y))
    return pts


def egg_look(pfx="e0_"):
    """The unhatched egg (level 0): a whole shell over its two halves, a chick waiting inside."""
    w, h = 116, 144
    shell, shellS, spot = "#fff6df", "#ecdcb8", "#ffd9a0"
    prof = egg_profile(w, h)
    zy = h * 0.55
    zig = [(-w * 0.5, zy - 2), (-w * 0.32, zy + 9), (-w * 0.16, zy - 3), (0, zy + 9), (w * 0.16, zy - 3),
           (w * 0.32, zy + 9), (w * 0.5, zy - 2)]

    def outline_between(lo, hi, right_first):
        sel = [p for p in prof if lo <= p[1] <= hi]
        return sel

    below = [p for p in prof if p[1] < zy - 2]
    above = [p for p in prof if p[1] > zy + 9]
    # lower half: left zig end, down the left side, round the bottom, up the right side, back along the zig
    right_lo = sorted([p for p in below if p[0] >= 0], key=lambda p: p[1])
    left_lo = sorted([p for p in below if p[0] < 0], key=lambda p: -p[1])
    low = Path().M(*zig[0])
    for q in left_lo + right_lo[::-1][::-1]:
        pass
    for q in left_lo:
        low.L(*q)
    for q in sorted(right_lo, key=lambda p: p[1]):
        low.L(*q)
    for q in zig[::-1]:
        low.L(*q)
    low.Z()
    right_hi = sorted([p for p in above if p[0] >= 0], key=lambda p: p[1])
    left_hi = sorted([p for p in above if p[0] < 0], key=lambda p: -p[1])
    top = Path().M(*zig[-1])
    for q in right_hi:
        top.L(*q)
    for q in left_hi:
        top.L(*q)
    for q in zig:
        top.L(*q)
    top.Z()
    full = Path().smooth(prof)
    inside = Path().M(*zig[0])
    for q in zig[1:]:
        inside.L(*q)
    inside.C(w * 0.4, h * 0.44, w * 0.3, h * 0.42, 0, h * 0.42).C(-w * 0.3, h * 0.42, -w * 0.4, h * 0.44, *zig[0]).Z()

    def spots(only_top=False):
        out = [ell(-w * 0.2, h * 0.74, w * 0.07, h * 0.05, spot, cls="shade", stroke="none"),
               ell(w * 0.22, h * 0.82, w * 0.045, h * 0.035, spot, cls="shade", stroke="none")]
        if not only_top:
            out.append(ell(w * 0.2, h * 0.3, w * 0.06, h * 0.045, spot, cls="shade", stroke="none"))
        return out

    hl = blob(-w * 0.24, h * 0.66, w * 0.06, h * 0.12, 6, rot=-0.35)
    belly = Path().M(-w * 0.44, h * 0.26).Q(0, -h * 0.08, w * 0.44, h * 0.26).Q(0, h * 0.1, -w * 0.44, h * 0.26).Z()
    chick_r = w * 0.38
    cy = h * 0.5
    ch = scallop(0, cy, chick_r, chick_r * 0.95, 10, 0.06, a0=0.3)
    chick = Part(pfx + "chick", (0, h * 0.4), [
        area(ch, "#ffd84a"),
        ell(-chick_r * 0.38, cy + 4, chick_r * 0.15, chick_r * 0.19, "INKFILL", cls="ink", stroke="none"),
        ell(chick_r * 0.38, cy + 4, chick_r * 0.15, chick_r * 0.19, "INKFILL", cls="ink", stroke="none"),
        ell(-chick_r * 0.43, cy + 7, chick_r * 0.06, chick_r * 0.06, "#ffffff", cls="shade", stroke="none"),
        ell(chick_r * 0.33, cy + 7, chick_r * 0.06, chick_r * 0.06, "#ffffff", cls="shade", stroke="none"),
        area(Path().M(-chick_r * 0.17, cy - 6).Q(0, cy - 12, chick_r * 0.17, cy - 6).Q(0, cy - 22, -chick_r * 0.17, cy - 6).Z(), "#ff9a1f", sw=5),
    ])
    back = Part(pfx + "inner", (0, 0), [area(inside, "#f3e2bf")])
    lower = Part(pfx + "lower", (0, 0), [area(low, shell), shade(belly, shellS), spots()[2]])
    upper = Part(pfx + "upper", (0, h * 0.58), [area(top, shell)] + spots(True) + [shade(hl, "#ffffff", opacity=0.7)])
    crack = Path().M(-w * 0.1, h * 0.97)
    for q in [(-w * 0.02, h * 0.84), (-w * 0.13, h * 0.74), (0, h * 0.64)]:
        crack.L(*q)
    whole_items = [area(full, shell), shade(belly, shellS)] + spots() + [shade(hl, "#ffffff", opacity=0.7)]
    whole = Part(pfx + "whole", (0, 0), whole_items,
                 {pfx + "whole_cracked": whole_items + [ink(crack, sw=5, cls="")]})
    root = Part(pfx + "egg", (0, 0), [back, chick, lower, upper, whole])
    return root, dict(H=h, w=w, pfx=pfx)
