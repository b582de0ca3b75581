"""Writes number_dance.svg and number_dance.rig.json, the dancing digits of the counting stage.

The ten bodies come from the digits' stroke paths (art/digits/strokes.json), drawn as chunky tubes with the brown
outline. The face, arms and legs are shared and each animation moves them onto its digit and sizes the face to
it; the limbs are tubes bent at elbow and knee, drawn once in each digit's colours, with white mittens and round
shoes. Run it again after changing a drawing or a dance: python3 make_dancer.py
"""
import json, math, os, re
import xml.etree.ElementTree as ET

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


# Where each digit's arms come out: a point on its outline at about mid height, far enough inside that the round
# end of the arm, drawn behind the body, stays hidden. Canvas units.
SHOULDERS = {0: ((122, 440), (598, 440)), 1: ((356, 470), (444, 470)), 2: ((334, 500), (454, 500)),
             3: ((300, 430), (505, 520)), 4: ((190, 572), (480, 450)), 5: ((205, 400), (505, 520)),
             6: ((130, 500), (512, 580)), 7: ((360, 470), (460, 470)), 8: ((226, 590), (494, 590)),
             9: ((235, 380), (562, 480))}
# Face centre (in the stroke box) and size of each digit's face: on the top stroke with the eyes popping over the
# outline, or on the stem where there is no top stroke.
FACE = {0: (300, 56, 2.1), 1: (336, 262, 1.5), 2: (302, 62, 1.75), 3: (298, 62, 1.7), 4: (378, 290, 1.6),
        5: (318, 58, 1.6), 6: (288, 60, 1.65), 7: (300, 58, 1.7), 8: (300, 60, 1.75), 9: (296, 60, 1.7)}
FACE_DRAWN = max(s for _, _, s in FACE.values())  # drawn at the biggest size; the others scale it down
HIP_Y, KNEE_Y, ANKLE_Y = 836, 915, GROUND - 30
ARM = (40, 74)   # fill and ink widths of the tubes
LEG = (46, 82)
SHOES = {0: "#3b6fd8", 1: "#3b6fd8", 2: "#e0463c", 3: "#ffb020", 4: "#e0463c", 5: "#3b6fd8", 6: "#e0463c",
         7: "#7d58d6", 8: "#ff7a3a", 9: "#ffb020"}


def placement(d):
    pts = samples(d)
    low = [p[0] for p in pts if p[1] >= 740]
    a, b = min(low), max(low)
    c = (a + b) / 2
    s = max(44, min(100, (b - a) / 2 * 0.55))
    fx, fy, _ = FACE[d]
    sl, sr = SHOULDERS[d]
    return {"shoulderL": sl, "shoulderR": sr, "hipL": (c - s, HIP_Y), "hipR": (c + s, HIP_Y), "face": (fx + OX, fy + OY)}


P0 = placement(0)


def body_shapes(d, cls_group=None):
    fill, shade = COLORS[d]
    pd = path_d(d)
    return (f'<path class="ink" fill="none" stroke="{INK}" stroke-width="166" d="{pd}"/>'
            f'<path class="area" fill="none" stroke="{shade}" stroke-width="130" d="{pd}"/>'
            f'<path class="shade" fill="none" stroke="{fill}" stroke-width="104" transform="translate(-8 -8)" d="{pd}"/>'
            f'<path class="shade" fill="none" stroke="#ffffff" stroke-opacity=".5" stroke-width="22" transform="translate(-30 -30)" d="{pd}"/>')


def with_digits(name, draw):
    """A limb piece drawn for the 0, and the same piece in the colours of 1 to 9 as its alternates."""
    alts = "".join(f'<g id="{name}_n{d}" class="alternate" display="none">{draw(d)}</g>' for d in range(1, 10))
    return draw(0) + alts


def tube_ink(a, b, widths):
    return f'<path class="ink" fill="none" stroke="{INK}" stroke-width="{widths[1]}" d="M{a[0]} {a[1]}L{b[0]} {b[1]}"/>'


def tube_fill(a, b, widths, d):
    """The colour of a limb: the digit's shade at the rim, its fill in the middle and a soft highlight line."""
    fill, shade = COLORS[d]
    w = widths[0]
    line = f'd="M{a[0]} {a[1]}L{b[0]} {b[1]}"'
    nx, ny = b[1] - a[1], -(b[0] - a[0])
    n = math.hypot(nx, ny) or 1
    ox, oy = round(-abs(nx) / n * w * 0.2, 2), round(-abs(ny) / n * w * 0.2, 2)
    return (f'<path class="area" fill="none" stroke="{shade}" stroke-width="{w}" {line}/>'
            f'<path class="shade" fill="none" stroke="{fill}" stroke-width="{w - 12}" transform="translate({ox - 2} {oy - 2})" {line}/>'
            f'<path class="shade" fill="none" stroke="#ffffff" stroke-opacity=".45" stroke-width="{round(w * 0.2)}" '
            f'transform="translate({ox * 2.4} {oy * 2.4})" {line}/>')


def mitten(wx, wy, k):
    """A round white mitten below the wrist, its thumb out towards the body."""
    r = 47
    cx, cy = wx + k * 6, wy + 34
    palm = (f"M{cx - r} {cy}C{cx - r} {cy - r * 1.15} {cx + r} {cy - r * 1.15} {cx + r} {cy}"
            f"C{cx + r} {cy + r * 1.2} {cx - r} {cy + r * 1.2} {cx - r} {cy}Z")
    tx, ty = cx - k * 48, cy - 16
    return (f'<ellipse class="area" fill="#ffffff" stroke-width="14" cx="{tx}" cy="{ty}" rx="17" ry="26" '
            f'transform="rotate({k * 40} {tx} {ty})"/>'
            f'<path class="area" fill="#ffffff" stroke-width="14" d="{palm}"/>'
            f'<path class="shade" stroke="none" fill="#4a2c2a" opacity=".13" d="M{cx - r + 10} {cy + 14}'
            f'C{cx - 10} {cy + r} {cx + 20} {cy + r - 2} {cx + r - 8} {cy + 12}C{cx + 10} {cy + r - 14} {cx - 14} {cy + r - 12} {cx - r + 10} {cy + 14}Z"/>'
            f'<path fill="none" stroke-width="8" d="M{cx - k * 30} {cy - 4}C{cx - k * 26} {cy + 6} {cx - k * 18} {cy + 10} {cx - k * 8} {cy + 10}"/>')


def arm(side):
    # The upper arm's outline, then the forearm (outline and colour), then the upper arm's colour over the elbow:
    # the two tubes read as one bent arm with no seam. The hand is drawn in front of the body (see SLOT_ORDER).
    s = P0["shoulder" + side]
    k = -1 if side == "L" else 1
    e = (s[0] + k * 44, s[1] + 104)
    w = (e[0] + k * 40, e[1] + 100)
    return f'''
    <g id="shoulder{side}" data-pivot="{s[0]} {s[1]}">
      <g id="arm{side}" data-pivot="{s[0]} {s[1]}">
        {tube_ink(s, e, ARM)}
        <g id="forearm{side}" data-pivot="{e[0]} {e[1]}">
          {with_digits("forearm" + side, lambda d: tube_ink(e, w, ARM) + tube_fill(e, w, ARM, d))}
          <g id="hand{side}" data-pivot="{w[0]} {w[1]}">{mitten(w[0], w[1], k)}</g>
        </g>
        {with_digits("arm" + side + "_2", lambda d: tube_fill(s, e, ARM, d))}
      </g>
    </g>'''


def shoe(ax, ay, k, d):
    """A round shoe with its toe out, on a thin white sole, with a shine."""
    color = SHOES[d]
    g = GROUND
    top = ay - 38
    sole = (f"M{ax - k * 44} {g - 20}H{ax + k * 86}C{ax + k * 100} {g - 20} {ax + k * 100} {g + 2} {ax + k * 86} {g + 2}"
            f"H{ax - k * 44}C{ax - k * 58} {g + 2} {ax - k * 58} {g - 20} {ax - k * 44} {g - 20}Z")
    upper = (f"M{ax - k * 46} {g - 12}C{ax - k * 54} {top - 4} {ax + k * 30} {top - 14} {ax + k * 54} {ay - 6}"
             f"C{ax + k * 92} {ay - 2} {ax + k * 102} {g - 12} {ax + k * 80} {g - 12}Z")
    return (f'<path class="area" fill="#ffffff" stroke-width="12" d="{sole}"/>'
            f'<path class="area" fill="{color}" stroke-width="14" d="{upper}"/>'
            f'<path class="shade" stroke="none" fill="#ffffff" opacity=".5" d="M{ax - k * 14} {top + 6}C{ax + k * 6} {top - 4} {ax + k * 34} {top + 2} {ax + k * 48} {top + 16}'
            f'C{ax + k * 30} {top + 10} {ax + k * 8} {top + 10} {ax - k * 14} {top + 6}Z"/>')


def leg(side):
    hx, hy = P0["hip" + side]
    k = -1 if side == "L" else 1
    h, n, a = (hx, hy), (hx, KNEE_Y), (hx, ANKLE_Y)
    return f'''
    <g id="hip{side}" data-pivot="{hx} {hy}">
      <g id="leg{side}" data-pivot="{hx} {hy}">
        {tube_ink(h, n, LEG)}
        <g id="shin{side}" data-pivot="{hx} {KNEE_Y}">
          {with_digits("shin" + side, lambda d: tube_ink(n, a, LEG) + tube_fill(n, a, LEG, d))}
          <g id="shoe{side}" data-pivot="{hx} {ANKLE_Y}">{with_digits("shoe" + side, lambda d: shoe(hx, ANKLE_Y, k, d))}</g>
        </g>
        {with_digits("leg" + side + "_2", lambda d: tube_fill(h, n, LEG, d))}
      </g>
    </g>'''


def face():
    fx, fy = P0["face"]
    S = FACE_DRAWN

    def f(v):
        return round(v * S, 2)

    ey = fy - f(20)
    eyes = ""
    for k in (-1, 1):
        x = fx + k * f(30)
        px = x - k * f(2)
        eyes += (f'<ellipse class="area" fill="#ffffff" stroke-width="{f(4.4)}" cx="{x}" cy="{ey}" rx="{f(26)}" ry="{f(31)}"/>'
                 f'<ellipse class="ink" fill="{INK}" stroke="none" cx="{px}" cy="{ey + f(5)}" rx="{f(15)}" ry="{f(19)}"/>'
                 f'<circle class="shade" fill="#ffffff" stroke="none" cx="{px - f(5)}" cy="{ey - f(4)}" r="{f(6.5)}"/>'
                 f'<circle class="shade" fill="#ffffff" stroke="none" cx="{px + f(6)}" cy="{ey + f(12)}" r="{f(2.8)}"/>')
    my = fy + f(12)
    return f'''
      <g id="facePlace" data-pivot="{fx} {fy}">
        <g id="face" data-pivot="{fx} {fy + f(10)}">
          <ellipse class="shade" stroke="none" fill="#ff8f9a" opacity=".8" cx="{fx - f(52)}" cy="{fy + f(12)}" rx="{f(11)}" ry="{f(7)}"/>
          <ellipse class="shade" stroke="none" fill="#ff8f9a" opacity=".8" cx="{fx + f(52)}" cy="{fy + f(12)}" rx="{f(11)}" ry="{f(7)}"/>
          <g id="mouth" data-pivot="{fx} {my}">
            <path class="area" fill="#b8283f" stroke-width="{f(4)}" d="M{fx - f(23)} {my}C{fx - f(12)} {my + f(4)} {fx + f(12)} {my + f(4)} {fx + f(23)} {my}C{fx + f(21)} {my + f(27)} {fx - f(21)} {my + f(27)} {fx - f(23)} {my}Z"/>
            <path class="shade" stroke="none" fill="#ff8f9a" d="M{fx - f(11)} {my + f(18)}C{fx - f(6)} {my + f(11)} {fx + f(6)} {my + f(11)} {fx + f(11)} {my + f(18)}C{fx + f(6)} {my + f(21.5)} {fx - f(6)} {my + f(21.5)} {fx - f(11)} {my + f(18)}Z"/>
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
       face, arms and legs placed on it by each animation; the limbs have a drawing in each digit's colours too
       (forearmL_n3...). The whirlwind carries it in and out. -->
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


def slot_names(text):
    """The slots the baker makes of the drawing, in drawing order: a run of shapes inside a part is one slot, named
    as the part, then <part>_2 after a child part, and so on."""
    ns = "{http://www.w3.org/2000/svg}"
    names, count = [], {}

    def is_part(node):
        return node.tag == ns + "g" and node.get("data-pivot") is not None

    def walk(node, part, open_piece):
        for child in node:
            if child.get("class") == "alternate" or not child.tag.startswith(ns):
                continue
            if is_part(child):
                walk(child, child.get("id"), [False])
                open_piece[0] = False
            elif child.tag == ns + "g" and any(is_part(n) for n in child.iter() if n is not child):
                walk(child, part, open_piece)
            elif part and not open_piece[0]:
                count[part] = count.get(part, 0) + 1
                names.append(part if count[part] == 1 else f"{part}_{count[part]}")
                open_piece[0] = True

    walk(ET.fromstring(text), None, [False])
    return names


def slot_order(names):
    """Back to front: legs, then the arms behind the body (so they come out from under its outline), the body and
    face, and the mittens in front, where a hand on the hip or a wave across the body shows."""
    arms = [n for n in names if re.match(r"(arm|forearm)[LR]", n)]
    hands = ["handL", "handR"]
    rest = [n for n in names if n not in arms and n not in hands]
    at = rest.index("body")
    rest[at:at] = arms
    at = rest.index("eyes") + 1
    rest[at:at] = hands
    for side in "LR":  # the shoe over the end of the leg
        rest.remove("shoe" + side)
        rest.insert(rest.index(f"leg{side}_2") + 1, "shoe" + side)
    return rest


SVG = svg()
SLOTS = slot_order(slot_names(SVG))
open(OUT + "number_dance.svg", "w").write(SVG)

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
        "shinL": {"rotate": keys([24, 0, 24, 0], T)},
        "shinR": {"rotate": keys([0, -24, 0, -24], T)},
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
        "shinL": {"rotate": keys(rep([26, 0], 8), T, curve="linear")},
        "shinR": {"rotate": keys(rep([0, -26], 8), T, curve="linear")},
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
        "shinL": {"rotate": keys([45, 0, 0, 0], T)},
        "shinR": {"rotate": keys([0, 0, -45, 0], T)},
        "shoeL": {"rotate": keys([L(20), 0, 0, 0], T)},
        "shoeR": {"rotate": keys([0, 0, R(20), 0], T)},
        "face": {"rotate": keys([-14, 14], T)},
        "mouth": {"scale": keys([(0.8, 1.5), (0.9, 1.2)], T)},
    }
    return T, b


def dance_hot():
    T = 2.0
    b = {
        # The whole dancer sways, so the legs stay under the body.
        "dancer": {"translate": keys([(-44, 0), (-31, 16), (0, 0), (31, 16), (44, 0), (31, 16), (0, 0), (-31, 16)], T)},
        "body": {"rotate": keys([14, -14], T)},
        "armL": {"rotate": keys([L(115), L(140)], T)},
        "armR": {"rotate": keys([R(140), R(115)], T)},
        "forearmL": {"rotate": keys([L(20), L(-10)], T)},
        "forearmR": {"rotate": keys([R(-10), R(20)], T)},
        "handL": {"rotate": keys(rep([35, -35], 4), T)},
        "handR": {"rotate": keys(rep([35, -35], 4), T)},
        "legL": {"rotate": keys([6, -4], T)},
        "legR": {"rotate": keys([4, -6], T)},
        "shinL": {"rotate": keys(rep([14, 0], 2), T)},
        "shinR": {"rotate": keys(rep([0, -14], 2), T)},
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
        "shinR": {"rotate": keys([-22, 0, -22, 0], T)},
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
        "shinL": {"rotate": keys([0, 36, 0, 0], T)},
        "shinR": {"rotate": keys([0, 0, 0, -36], T)},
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
        "shinL": {"rotate": keys([0, 18], T)},
        "shinR": {"rotate": keys([-18, 0], T)},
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
    # The legs dangle in the air, then the knees give on landing and spring back.
    for side, turn in (("L", 1), ("R", -1)):
        b["leg" + side] = {"rotate": timed([(0, 0), (1.05, 0, "easeOut"), (1.18, -turn * 14), (1.4, 0)])}
        b["shin" + side] = {"rotate": timed([(0, 0), (0.55, turn * 26), (0.85, 0), (1.05, 0, "easeOut"),
                                             (1.18, turn * 30), (1.4, 0)])}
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
    # A crouch before the lift, then the legs kick in turn as the wind takes the digit up.
    for side, turn, phase in (("L", 1, 0), ("R", -1, 0.15)):
        b["leg" + side] = {"rotate": timed([(0, 0, "easeOut"), (0.2, -turn * 10), (0.4, 0), (1.2, 0)])}
        kicks = [(0, 0, "easeOut"), (0.2, turn * 20), (0.4, 0)]
        kicks += [(round(0.4 + phase + 0.3 * i + 0.15, 3), turn * 34 if i % 2 == 0 else 0) for i in range(2)]
        kicks += [(1.2, 0)]
        b["shin" + side] = {"rotate": timed(kicks)}
    return 1.2, b


LIMB_SLOTS = [f"{part}{side}{piece}" for side in "LR"
              for part, piece in (("forearm", ""), ("arm", "_2"), ("shin", ""), ("leg", "_2"), ("shoe", ""))]


def digit_keys(d):
    p = placement(d)
    bones = {}
    for name in ("shoulderL", "shoulderR", "hipL", "hipR"):
        x, y = p[name]; x0, y0 = P0[name]
        bones[name] = {"translate": [{"time": 0, "x": round(x - x0, 2), "y": round(-(y - y0), 2)}]}
    x, y = p["face"]; x0, y0 = P0["face"]
    size = round(FACE[d][2] / FACE_DRAWN, 4)
    bones["facePlace"] = {"translate": [{"time": 0, "x": round(x - x0, 2), "y": round(-(y - y0), 2)}],
                          "scale": [{"time": 0, "x": size, "y": size}]}
    slots = {"body": {"attachment": [{"time": 0, "name": "body" if d == 0 else f"n{d}"}]}}
    for limb in LIMB_SLOTS:
        slots[limb] = {"attachment": [{"time": 0, "name": limb if d == 0 else f"{limb}_n{d}"}]}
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
    "slots": SLOTS,
    "animations": animations,
}
with open(OUT + "number_dance.rig.json", "w") as f:
    f.write("// Written by make_dancer.py: the ten dancing digits, each with its whirlwind entry, seven dances and its\n")
    f.write("// whirlwind exit. Every animation first puts the digit's body in the slot and its face, arms and legs in place.\n")
    head = {k: v for k, v in rig.items() if k != "animations"}
    f.write(json.dumps(head, indent=1)[:-2] + ',\n "animations": {\n')
    f.write(",\n".join(f"  {json.dumps(name)}: {json.dumps(anim, separators=(',', ':'))}" for name, anim in animations.items()))
    f.write("\n }\n}\n")
