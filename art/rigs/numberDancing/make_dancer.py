"""Writes number_dance.svg and number_dance.rig.json, the dancing digits of the counting stage.

The ten bodies come from the digits' stroke paths (art/digits/strokes.json), drawn as chunky tubes with the brown
outline; the face, arms and legs are shared and each animation moves them onto its digit. Run it again after
changing a drawing or a dance: python3 make_dancer.py
"""
import json, math, os, re

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = HERE + "/"
src = open(os.path.join(HERE, "..", "..", "digits", "strokes.json")).read()
src = re.sub(r"//[^\n]*", "", src)
strokes = json.loads(src)["digits"]

OX, OY = 60, 40          # the 600 x 800 stroke box inside the canvas
CW, CH = 720, 1060
GROUND = 1020
INK = "#4a2c2a"
COLORS = {0: ("#ff6b4a", "#d94a2c"), 1: ("#ff5d7a", "#d63d5c"), 2: ("#ffc43d", "#e89a12"), 3: ("#a37ff5", "#7d58d6"),
          4: ("#4fcf6a", "#2fa44c"), 5: ("#ff8c3a", "#dc6a1a"), 6: ("#3fb4f0", "#1f8ccc"), 7: ("#ff7ac6", "#dc52a2"),
          8: ("#2ec4b6", "#17998d"), 9: ("#5b7cfa", "#3c58d6")}
# Face centre of each digit, in the stroke box: on a stretch of the stroke wide enough for two eyes and a smile.
FACE = {0: (300, 70), 1: (336, 300), 2: (300, 72), 3: (296, 72), 4: (383, 330), 5: (320, 64), 6: (278, 84),
        7: (300, 66), 8: (300, 68), 9: (296, 70)}


def path_d(d):
    parts = []
    for s in strokes[str(d)]:
        x, y = s["start"]
        parts.append(f"M{x + OX} {y + OY}")
        for seg in s["segments"]:
            if len(seg) == 6:
                parts.append("C" + " ".join(str(v + (OX if i % 2 == 0 else OY)) for i, v in enumerate(seg)))
            else:
                parts.append(f"L{seg[0] + OX} {seg[1] + OY}")
    return "".join(parts)


def samples(d):
    pts = []
    for s in strokes[str(d)]:
        p0 = s["start"]
        for seg in s["segments"]:
            if len(seg) == 6:
                c1, c2, p3 = seg[0:2], seg[2:4], seg[4:6]
                for i in range(41):
                    t = i / 40
                    a = (1 - t) ** 3; b = 3 * t * (1 - t) ** 2; c = 3 * t * t * (1 - t); e = t ** 3
                    pts.append((a * p0[0] + b * c1[0] + c * c2[0] + e * p3[0], a * p0[1] + b * c1[1] + c * c2[1] + e * p3[1]))
                p0 = p3
            else:
                for i in range(41):
                    t = i / 40
                    pts.append((p0[0] + (seg[0] - p0[0]) * t, p0[1] + (seg[1] - p0[1]) * t))
                p0 = seg
    return [(x + OX, y + OY) for x, y in pts]


def placement(d):
    pts = samples(d)
    band = [p for p in pts if 380 <= p[1] <= 560]
    left = min(band); right = max(band)
    if right[0] - left[0] < 60:
        cx = (left[0] + right[0]) / 2
        y = (left[1] + right[1]) / 2
        sl, sr = (cx - 58, y), (cx + 58, y)
    else:
        y = (left[1] + right[1]) / 2
        sl, sr = (left[0] + 8, y), (right[0] - 8, y)
    low = [p[0] for p in pts if p[1] >= 740]
    a, b = min(low), max(low)
    c = (a + b) / 2
    s = max(44, min(100, (b - a) / 2 * 0.55))
    fx, fy = FACE[d]
    return {"shoulderL": sl, "shoulderR": sr, "hipL": (c - s, 836), "hipR": (c + s, 836), "face": (fx + OX, fy + OY)}


P0 = placement(0)


def body_shapes(d, cls_group=None):
    fill, shade = COLORS[d]
    pd = path_d(d)
    return (f'<path class="ink" fill="none" stroke="{INK}" stroke-width="166" d="{pd}"/>'
            f'<path class="area" fill="none" stroke="{shade}" stroke-width="130" d="{pd}"/>'
            f'<path class="shade" fill="none" stroke="{fill}" stroke-width="104" transform="translate(-8 -8)" d="{pd}"/>'
            f'<path class="shade" fill="none" stroke="#ffffff" stroke-opacity=".5" stroke-width="22" transform="translate(-30 -30)" d="{pd}"/>')


def arm(side):
    sx, sy = P0["shoulder" + side]
    k = -1 if side == "L" else 1
    ex, ey = sx + k * 46, sy + 104
    wx, wy = ex + k * 42, ey + 100
    return f'''
    <g id="shoulder{side}" data-pivot="{sx} {sy}">
      <g id="arm{side}" data-pivot="{sx} {sy}">
        <path fill="none" stroke="{INK}" stroke-width="28" d="M{sx} {sy}L{ex} {ey}"/>
        <g id="forearm{side}" data-pivot="{ex} {ey}">
          <path fill="none" stroke="{INK}" stroke-width="28" d="M{ex} {ey}L{wx} {wy}"/>
          <g id="hand{side}" data-pivot="{wx} {wy}">
            <path class="area" fill="#ffffff" stroke-width="7" d="M{wx - 35} {wy + 8}C{wx - 39} {wy - 29} {wx + 34} {wy - 34} {wx + 35} {wy + 5}C{wx + 36} {wy + 42} {wx - 31} {wy + 47} {wx - 35} {wy + 8}Z"/>
            <path class="area" fill="#ffffff" stroke-width="7" d="M{wx - k * 26} {wy - 13}C{wx - k * 57} {wy - 29} {wx - k * 60} {wy + 5} {wx - k * 29} {wy + 8}"/>
            <path class="shade" stroke="none" fill="#4a2c2a" opacity=".12" d="M{wx - 20} {wy + 18}C{wx - 6} {wy + 30} {wx + 14} {wy + 28} {wx + 22} {wy + 12}C{wx + 12} {wy + 22} {wx - 6} {wy + 24} {wx - 20} {wy + 18}Z"/>
          </g>
        </g>
      </g>
    </g>'''


def leg(side):
    hx, hy = P0["hip" + side]
    k = -1 if side == "L" else 1
    ax, ay = hx, GROUND - 30
    return f'''
    <g id="hip{side}" data-pivot="{hx} {hy}">
      <g id="leg{side}" data-pivot="{hx} {hy}">
        <path fill="none" stroke="{INK}" stroke-width="26" d="M{hx} {hy}L{ax} {ay}"/>
        <g id="shoe{side}" data-pivot="{ax} {ay}">
          <path class="area" fill="#3b4cc0" stroke-width="8" d="M{ax - k * 26} {GROUND}C{ax - k * 34} {ay - 30} {ax + k * 40} {ay - 36} {ax + k * 60} {ay - 2}C{ax + k * 78} {ay + 4} {ax + k * 80} {GROUND} {ax + k * 62} {GROUND}Z"/>
          <path class="shade" stroke="none" fill="#ffffff" opacity=".45" d="M{ax + k * 8} {ay - 20}C{ax + k * 24} {ay - 26} {ax + k * 42} {ay - 20} {ax + k * 52} {ay - 8}C{ax + k * 38} {ay - 14} {ax + k * 22} {ay - 16} {ax + k * 8} {ay - 20}Z"/>
          <path fill="none" stroke="#ffffff" stroke-width="6" d="M{ax - k * 24} {GROUND - 10}H{ax + k * 64}"/>
        </g>
      </g>
    </g>'''


def face():
    fx, fy = P0["face"]
    S = 1.45
    def f(v):
        return round(v * S, 2)
    ey = fy - f(16)
    eyes = ""
    for k in (-1, 1):
        x = fx + k * f(34)
        eyes += (f'<ellipse class="area" fill="#ffffff" stroke-width="8" cx="{x}" cy="{ey}" rx="{f(29)}" ry="{f(35)}"/>'
                 f'<ellipse class="ink" fill="{INK}" stroke="none" cx="{x + f(5)}" cy="{ey + f(6)}" rx="{f(15)}" ry="{f(19)}"/>'
                 f'<circle class="shade" fill="#ffffff" stroke="none" cx="{x + f(10)}" cy="{ey - f(2)}" r="{f(6)}"/>'
                 f'<circle class="shade" fill="#ffffff" stroke="none" cx="{x}" cy="{ey + f(14)}" r="{f(2.6)}"/>')
    my = fy + f(30)
    return f'''
      <g id="facePlace" data-pivot="{fx} {fy}">
        <g id="face" data-pivot="{fx} {fy + f(20)}">
          <ellipse class="shade" stroke="none" fill="#ff8f9a" opacity=".75" cx="{fx - f(58)}" cy="{fy + f(24)}" rx="{f(13)}" ry="{f(8)}"/>
          <ellipse class="shade" stroke="none" fill="#ff8f9a" opacity=".75" cx="{fx + f(58)}" cy="{fy + f(24)}" rx="{f(13)}" ry="{f(8)}"/>
          <g id="mouth" data-pivot="{fx} {my - f(6)}">
            <path class="area" fill="#d9344a" stroke-width="7" d="M{fx - f(22)} {my - f(8)}C{fx - f(20)} {my + f(24)} {fx + f(20)} {my + f(24)} {fx + f(22)} {my - f(8)}Z"/>
            <path class="shade" stroke="none" fill="#ff8f9a" d="M{fx - f(11)} {my + f(9)}C{fx - f(6)} {my + f(1)} {fx + f(6)} {my + f(1)} {fx + f(11)} {my + f(9)}C{fx + f(6)} {my + f(14)} {fx - f(6)} {my + f(14)} {fx - f(11)} {my + f(9)}Z"/>
          </g>
          <g id="eyes" data-pivot="{fx} {ey}">{eyes}</g>
        </g>
      </g>'''


def whirl():
    cx = 360
    out = f'<g id="whirl" data-pivot="{cx} {GROUND}">'
    for k in range(6):
        y = GROUND - 40 - k * 128
        rx = 70 + k * 46
        ry = 20 + k * 7
        d = f"M{cx - rx} {y}A{rx} {ry} 0 1 0 {cx + rx * 0.2} {y - ry * 0.98}"
        d2 = f"M{cx - rx * 0.55} {y - ry * 0.6}A{rx * 0.7} {ry * 0.7} 0 0 1 {cx + rx * 0.6} {y - ry * 0.5}"
        out += (f'<g id="w{k}" data-pivot="{cx} {y}">'
                f'<path fill="none" stroke="#5b8fc7" stroke-width="{34 + k * 3}" d="{d}"/>'
                f'<path class="area" fill="none" stroke="#eaf6ff" stroke-width="{20 + k * 3}" d="{d}"/>'
                f'<path class="shade" fill="none" stroke="#b9dcf7" stroke-width="10" d="{d2}"/>'
                f'</g>')
    out += (f'<g id="dust" data-pivot="{cx} {GROUND}">'
            f'<circle class="area" fill="#f4ead8" stroke="#c9b18e" stroke-width="6" cx="{cx - 120}" cy="{GROUND - 18}" r="30"/>'
            f'<circle class="area" fill="#f4ead8" stroke="#c9b18e" stroke-width="6" cx="{cx + 118}" cy="{GROUND - 22}" r="36"/>'
            f'<circle class="area" fill="#f4ead8" stroke="#c9b18e" stroke-width="6" cx="{cx - 60}" cy="{GROUND - 8}" r="22"/>'
            f'<circle class="area" fill="#f4ead8" stroke="#c9b18e" stroke-width="6" cx="{cx + 60}" cy="{GROUND - 10}" r="24"/>'
            f'</g>')
    return out + "</g>"


def svg():
    alts = "".join(f'<g id="n{d}" class="alternate" display="none">{body_shapes(d)}</g>' for d in range(1, 10))
    bx = 360
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{CW}" height="{CH}" viewBox="0 0 {CW} {CH}">
  <!-- The dancing digit: one body drawing per digit (the slot "body" and its alternates n1 to n9), with the same
       face, arms and legs placed on it by each animation. The whirlwind carries it in and out. -->
  <g stroke="{INK}" stroke-linejoin="round" stroke-linecap="round">
  <g id="dancer" data-pivot="{bx} {GROUND}">
    {leg("L")}{leg("R")}
    <g id="body" data-pivot="{bx} 860">
      {body_shapes(0)}
      {alts}
      {face()}
      {arm("L")}{arm("R")}
    </g>
  </g>
  {whirl()}
  </g>
</svg>
'''


open(OUT + "number_dance.svg", "w").write(svg())

# ---------------------------------------------------------------- animations

def keys(pattern, period, field="value", curve="easeInOut"):
    """Evenly spaced keys of one loop; the loop closes on its first value."""
    n = len(pattern)
    out = []
    for i, v in enumerate(pattern + [pattern[0]]):
        k = {"time": round(period * i / n, 4)}
        if isinstance(v, tuple):
            k["x"], k["y"] = v
        else:
            k[field] = v
        if i < n:
            k["curve"] = curve
        out.append(k)
    return out


def timed(points, curve="easeInOut"):
    out = []
    for i, p in enumerate(points):
        t, v = p[0], p[1]
        k = {"time": t}
        if isinstance(v, tuple):
            k["x"], k["y"] = v
        else:
            k["value"] = v
        if i < len(points) - 1:
            k["curve"] = p[2] if len(p) > 2 else curve
        out.append(k)
    return out


def L(a):  # the left arm or leg turned outwards (up) by a degrees
    return -a


def R(a):
    return a


def rep(pattern, times):
    return pattern * times


HIDE_WHIRL = {"whirl": {"scale": [{"time": 0, "x": 0.001, "y": 0.001}]}}


def dance_classic():
    T = 2.0
    b = {
        "dancer": {"translate": keys(rep([(0, 0), (0, 64)], 4), T)},
        "body": {"scale": keys(rep([(1.1, 0.9), (0.95, 1.06)], 4), T)},
        "armL": {"rotate": keys([L(130), L(25), L(130), L(25)], T)},
        "armR": {"rotate": keys([R(25), R(130), R(25), R(130)], T)},
        "forearmL": {"rotate": keys([L(20), L(40), L(20), L(40)], T)},
        "forearmR": {"rotate": keys([R(40), R(20), R(40), R(20)], T)},
        "handL": {"rotate": keys([-20, 20] * 4, T)},
        "handR": {"rotate": keys([20, -20] * 4, T)},
        "legL": {"rotate": keys([L(10), 0, L(10), 0], T)},
        "legR": {"rotate": keys([0, R(10), 0, R(10)], T)},
        "face": {"rotate": keys([6, -6, 6, -6], T)},
        "mouth": {"scale": keys(rep([(1, 1), (1.1, 1.4)], 4), T)},
    }
    return T, b


def dance_freaking():
    T = 2.0
    armL = [160, 60, 175, 30, 140, 90, 170, 45]
    armR = [50, 170, 35, 150, 80, 175, 40, 160]
    b = {
        "dancer": {"rotate": keys(rep([14, -14], 8), T, curve="linear"),
                   "translate": keys(rep([(-26, 0), (26, 22)], 8), T, curve="linear")},
        "body": {"scale": keys(rep([(1.08, 0.92), (0.94, 1.08)], 8), T, curve="linear")},
        "armL": {"rotate": keys([L(a) for a in armL * 2], T, curve="linear")},
        "armR": {"rotate": keys([R(a) for a in armR * 2], T, curve="linear")},
        "forearmL": {"rotate": keys(rep([L(40), L(-30)], 8), T, curve="linear")},
        "forearmR": {"rotate": keys(rep([R(-30), R(40)], 8), T, curve="linear")},
        "handL": {"rotate": keys(rep([35, -35], 8), T, curve="linear")},
        "handR": {"rotate": keys(rep([-35, 35], 8), T, curve="linear")},
        "legL": {"rotate": keys(rep([L(16), L(-4)], 8), T, curve="linear")},
        "legR": {"rotate": keys(rep([R(-4), R(16)], 8), T, curve="linear")},
        "face": {"translate": keys(rep([(0, 6), (0, -6)], 8), T, curve="linear"),
                 "rotate": keys(rep([-8, 8], 4), T)},
        "mouth": {"scale": keys(rep([(1.3, 1.7), (1.2, 1.5)], 4), T)},
    }
    return T, b


def dance_funny():
    T = 2.0
    flap = rep([L(75), L(35)], 8)
    b = {
        "dancer": {"rotate": keys([16, -16], T), "translate": keys([(-40, 0), (0, 56), (40, 0), (0, 56)], T)},
        "body": {"scale": keys(rep([(1.05, 0.95), (0.98, 1.03)], 4), T)},
        "armL": {"rotate": keys(flap, T)},
        "armR": {"rotate": keys([-a for a in flap], T)},
        "forearmL": {"rotate": keys([115], T)},
        "forearmR": {"rotate": keys([-115], T)},
        "handL": {"rotate": keys(rep([20, -10], 8), T)},
        "handR": {"rotate": keys(rep([-20, 10], 8), T)},
        "legL": {"rotate": keys([L(50), 0, 0, 0], T)},
        "legR": {"rotate": keys([0, 0, R(50), 0], T)},
        "shoeL": {"rotate": keys([L(20), 0, 0, 0], T)},
        "shoeR": {"rotate": keys([0, 0, R(20), 0], T)},
        "face": {"rotate": keys([-14, 14], T)},
        "mouth": {"scale": keys([(0.8, 1.5), (0.9, 1.2)], T)},
    }
    return T, b


def dance_hot():
    T = 2.0
    b = {
        "dancer": {"translate": keys(rep([(0, 0), (0, 16)], 4), T)},
        "body": {"rotate": keys([14, -14], T), "translate": keys([(-44, 0), (44, 0)], T)},
        "armL": {"rotate": keys([L(115), L(140)], T)},
        "armR": {"rotate": keys([R(140), R(115)], T)},
        "forearmL": {"rotate": keys([L(20), L(-10)], T)},
        "forearmR": {"rotate": keys([R(-10), R(20)], T)},
        "handL": {"rotate": keys(rep([35, -35], 4), T)},
        "handR": {"rotate": keys(rep([35, -35], 4), T)},
        "legL": {"rotate": keys([6, -4], T)},
        "legR": {"rotate": keys([4, -6], T)},
        "face": {"rotate": keys([-6, 6], T)},
        "mouth": {"scale": keys([(1.25, 1.1), (1.25, 1.3)], T)},
    }
    return T, b


def dance_index():
    T = 2.0
    b = {
        "dancer": {"translate": keys(rep([(0, 0), (0, 14)], 4), T)},
        "body": {"rotate": keys([-14, 8, -14, 8], T)},
        "armR": {"rotate": keys([R(140), R(-20), R(140), R(-20)], T, curve=[0.6, 0, 0.2, 1])},
        "forearmR": {"rotate": keys([0, R(10), 0, R(10)], T)},
        "handR": {"rotate": keys([10, -10, 10, -10], T)},
        "armL": {"rotate": keys([L(55)], T)},
        "forearmL": {"rotate": keys([115], T)},
        "handL": {"rotate": keys([30], T)},
        "legL": {"rotate": keys([0, L(6), 0, L(6)], T)},
        "legR": {"rotate": keys([R(16), 0, R(16), 0], T)},
        "shoeR": {"rotate": keys([R(14), 0, R(14), 0], T)},
        "face": {"rotate": keys([-10, 6, -10, 6], T), "translate": keys([(6, 6), (-4, 0), (6, 6), (-4, 0)], T)},
        "mouth": {"scale": keys([(1.1, 1.4), (1, 1)] * 2, T)},
    }
    return T, b


def dance_left_right():
    T = 2.0
    b = {
        "dancer": {"translate": timed([(0, (0, 0)), (0.25, (-60, 54)), (0.5, (-115, 0)), (0.75, (-60, 54)),
                                       (1.0, (0, 0)), (1.25, (60, 54)), (1.5, (115, 0)), (1.75, (60, 54)),
                                       (2.0, (0, 0))]),
                   "rotate": keys([0, 15, 0, -15], T)},
        "body": {"scale": keys(rep([(1.06, 0.94), (0.98, 1.03)], 4), T)},
        "armL": {"rotate": keys([L(40), L(110), L(40), L(10)], T)},
        "armR": {"rotate": keys([R(40), R(10), R(40), R(110)], T)},
        "forearmL": {"rotate": keys([L(10), L(30), L(10), 20], T)},
        "forearmR": {"rotate": keys([R(10), -20, R(10), R(30)], T)},
        "handL": {"rotate": keys([0, -25, 0, 10], T)},
        "handR": {"rotate": keys([0, -10, 0, 25], T)},
        "legL": {"rotate": keys([0, L(24), 0, 0], T)},
        "legR": {"rotate": keys([0, 0, 0, R(24)], T)},
        "face": {"rotate": keys([0, 10, 0, -10], T)},
        "mouth": {"scale": keys([(1, 1), (1.1, 1.35)] * 2, T)},
    }
    return T, b


def dance_moonwalk():
    T = 2.0
    b = {
        "dancer": {"rotate": keys([9, 12], T), "translate": keys(rep([(0, 0), (0, 14)], 4), T)},
        "legL": {"translate": keys([(44, 0), (-44, 26)], T, curve="linear")},
        "legR": {"translate": keys([(-44, 26), (44, 0)], T, curve="linear")},
        "shoeL": {"rotate": keys([0, L(-24)], T)},
        "shoeR": {"rotate": keys([R(-24), 0], T)},
        "armL": {"rotate": keys([L(20), L(45)], T)},
        "armR": {"rotate": keys([R(45), R(20)], T)},
        "forearmL": {"rotate": keys([L(10), 60], T)},
        "forearmR": {"rotate": keys([-60, R(10)], T)},
        "handL": {"rotate": keys([0, 20], T)},
        "handR": {"rotate": keys([-20, 0], T)},
        "body": {"rotate": keys([3, -3], T)},
        "face": {"rotate": keys([8, 4], T), "translate": keys([(8, 0), (8, 4)], T)},
        "mouth": {"scale": keys([(0.8, 1.3), (0.85, 1.4)], T)},
    }
    return T, b


DANCES = {"classic": dance_classic, "freaking": dance_freaking, "funny_dance": dance_funny, "hot_dance": dance_hot,
          "index_dance": dance_index, "left_right_dance": dance_left_right, "moonwalk": dance_moonwalk}


def whirl_bands(t0, t1, rise):
    """The bands of the whirlwind swaying about its axis, each a little behind the one below."""
    out = {}
    n = int(round((t1 - t0) / 0.2))
    for k in range(6):
        pts = []
        for i in range(n + 1):
            t = round(t0 + (t1 - t0) * i / n, 4)
            phase = i * 1.9 - k * 0.9
            pts.append((t, (round(math.sin(phase) * (10 + k * 6), 2), rise * k * (i / n))))
        out[f"w{k}"] = {"translate": timed(pts, "linear"),
                        "scale": timed([(round(t0 + (t1 - t0) * i / n, 4),
                                         (round(1 - 0.18 * (1 + math.sin(i * 2.6 + k)) / 2, 3), 1)) for i in range(n + 1)],
                                       "linear")}
    return out


def appear():
    # The whirlwind touches down and spins; the digit whirls out of it, lands with a squash and says ta-da.
    b = whirl_bands(0, 1.6, 0)
    b["whirl"] = {"scale": timed([(0, (0.001, 0.001), "easeOut"), (0.4, (1, 1)), (1.0, (1, 1), "easeIn"),
                                  (1.3, (1.15, 0.001)), (1.6, (0.001, 0.001))])}
    b["dust"] = {"scale": timed([(0, (0.2, 0.2), "easeOut"), (0.5, (1.2, 1)), (1.2, (1, 1), "easeIn"), (1.5, (0.001, 0.001)), (1.6, (0.001, 0.001))])}
    b["dancer"] = {
        "scale": timed([(0, (0.001, 0.001)), (0.35, (0.001, 0.001), "easeOut"), (0.5, (0.35, 0.5)), (0.6, (-0.6, 0.7)),
                        (0.7, (0.8, 0.8)), (0.8, (-0.9, 0.9)), (0.9, (1, 1), "easeIn"), (1.0, (-1, 1)), (1.08, (1, 1), "easeOut"),
                        (1.18, (1.18, 0.82), "easeInOut"), (1.32, (0.94, 1.08)), (1.45, (1.03, 0.97)), (1.6, (1, 1))]),
        "translate": timed([(0, (0, 300)), (0.35, (0, 300), "easeOut"), (0.75, (0, 380), "easeIn"), (1.08, (0, 0), "easeOut"),
                            (1.32, (0, 14)), (1.6, (0, 0))]),
    }
    b["armL"] = {"rotate": timed([(0, L(160)), (1.1, L(160), "easeOut"), (1.3, L(120)), (1.6, L(100))])}
    b["armR"] = {"rotate": timed([(0, R(160)), (1.1, R(160), "easeOut"), (1.3, R(120)), (1.6, R(100))])}
    b["handL"] = {"rotate": timed([(0, 0), (1.2, 0), (1.4, -25), (1.6, 10)])}
    b["handR"] = {"rotate": timed([(0, 0), (1.2, 0), (1.4, 25), (1.6, -10)])}
    b["mouth"] = {"scale": timed([(0, (1, 1)), (1.1, (1, 1)), (1.3, (1.2, 1.6)), (1.6, (1.15, 1.3))])}
    return 1.6, b


def disappear():
    # The arms go up, the digit spins faster and faster and the whirlwind lifts it away.
    b = whirl_bands(0, 1.2, 14)
    b["whirl"] = {"scale": timed([(0, (0.001, 0.001), "easeOut"), (0.35, (1, 1)), (0.85, (0.9, 1.05), "easeIn"),
                                  (1.2, (0.001, 0.001))]),
                  "translate": timed([(0, (0, 0)), (0.6, (0, 0), "easeIn"), (1.2, (0, 420))])}
    b["dust"] = {"scale": timed([(0, (0.2, 0.2), "easeOut"), (0.3, (1.2, 1)), (0.8, (1, 1)), (1.0, (0.001, 0.001)), (1.2, (0.001, 0.001))])}
    spin = [(0, (1, 1), "easeIn"), (0.2, (1.12, 0.88), "easeOut"), (0.38, (0.5, 1.05)), (0.48, (-0.9, 1.05)), (0.58, (0.7, 1)),
            (0.66, (-0.7, 0.95)), (0.74, (0.55, 0.85)), (0.8, (-0.5, 0.75)), (0.86, (0.4, 0.6)), (0.92, (-0.3, 0.45)),
            (0.98, (0.2, 0.3)), (1.05, (0.001, 0.001)), (1.2, (0.001, 0.001))]
    b["dancer"] = {"scale": timed(spin), "translate": timed([(0, (0, 0)), (0.2, (0, -10), "easeIn"), (1.05, (0, 360)), (1.2, (0, 360))])}
    b["armL"] = {"rotate": timed([(0, L(20), "easeOut"), (0.3, L(165)), (1.2, L(165))])}
    b["armR"] = {"rotate": timed([(0, R(20), "easeOut"), (0.3, R(165)), (1.2, R(165))])}
    b["mouth"] = {"scale": timed([(0, (1, 1)), (0.3, (0.7, 1.6)), (1.2, (0.7, 1.6))])}
    b["eyes"] = {"scale": timed([(0, (1, 1)), (0.3, (1.1, 1.15)), (1.2, (1.1, 1.15))])}
    return 1.2, b


def digit_keys(d):
    p = placement(d)
    bones = {}
    for name in ("shoulderL", "shoulderR", "hipL", "hipR"):
        x, y = p[name]; x0, y0 = P0[name]
        bones[name] = {"translate": [{"time": 0, "x": round(x - x0, 2), "y": round(-(y - y0), 2)}]}
    x, y = p["face"]; x0, y0 = P0["face"]
    bones["facePlace"] = {"translate": [{"time": 0, "x": round(x - x0, 2), "y": round(-(y - y0), 2)}]}
    slots = {"body": {"attachment": [{"time": 0, "name": "body" if d == 0 else f"n{d}"}]}}
    return bones, slots


animations = {}
for d in range(10):
    place, slots = digit_keys(d)
    def make(T, b, blink=True):
        bones = dict(place)
        bones.update(b)
        anim = {"keys": {"bones": bones, "slots": slots}, "duration": T}
        if blink and "eyes" not in b:
            anim["motions"] = [{"motion": "blink", "bone": "eyes", "at": round(T * 0.62, 3), "length": 0.16,
                                "duration": T, "squeeze": 0.1}]
        return anim
    T, b = appear()
    animations[f"n{d}_appear"] = make(T, b)
    for style, fn in DANCES.items():
        T, b = fn()
        b = dict(b); b.update(HIDE_WHIRL)
        animations[f"n{d}_{style}"] = make(T, b)
    T, b = disappear()
    animations[f"n{d}_disappear"] = make(T, b, blink=False)

rig = {
    "skeleton": "spine/numberDancing/number_dance.json",
    "atlas": "spine/numberDancing/number_dance.atlas",
    "texture": "spine/numberDancing/number_dance.png",
    "scale": 0.55,
    "origin": [360, GROUND],
    "animations": animations,
}
with open(OUT + "number_dance.rig.json", "w") as f:
    f.write("// Written by make_dancer.py: the ten dancing digits, each with its whirlwind entry, seven dances and its\n")
    f.write("// whirlwind exit. Every animation first puts the digit's body in the slot and its face, arms and legs in place.\n")
    head = {k: v for k, v in rig.items() if k != "animations"}
    f.write(json.dumps(head, indent=1)[:-2] + ',\n "animations": {\n')
    f.write(",\n".join(f"  {json.dumps(name)}: {json.dumps(anim, separators=(',', ':'))}" for name, anim in animations.items()))
    f.write("\n }\n}\n")
