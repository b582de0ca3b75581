"""Writes bg_anim.svg and bg_anim.rig.json, the stage behind the dancing digits: python3 make_stage.py"""
import json, math, os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = HERE + "/"
W, H = 825, 1800
CX = W / 2


def curtain(side):
    # A red drape, gathered at a tie-back and falling in folds to the floor.
    k = 1 if side == "L" else -1
    x0 = 0 if side == "L" else W
    def X(v):
        return x0 + k * v
    d = (f"M{X(-10)} 0H{X(150)}C{X(140)} 400 {X(120)} 900 {X(70)} 1190C{X(120)} 1300 {X(150)} 1500 {X(165)} 1800"
         f"H{X(-10)}Z")
    folds = ""
    for i, f in enumerate((28, 62, 100)):
        folds += (f'<path fill="#a8182e" d="M{X(f)} 0C{X(f - 6)} 400 {X(f * 0.7)} 900 {X(f * 0.45)} 1190'
                  f'C{X(f * 0.75)} 1300 {X(f * 0.95)} 1500 {X(f + 6)} 1800H{X(f - 16)}C{X(f * 0.8 - 16)} 1500 '
                  f'{X(f * 0.6 - 14)} 1300 {X(f * 0.45 - 12)} 1190C{X(f * 0.7 - 16)} 900 {X(f - 20)} 400 {X(f - 18)} 0Z"/>')
    # A gold rope round the gathered drape, knotted at its edge, with a tassel hanging from the knot.
    tie = (f'<path fill="#e8a92a" d="M{X(-10)} 1172C{X(30)} 1166 {X(60)} 1170 {X(84)} 1176L{X(84)} 1204C{X(60)} 1198 {X(30)} 1196 {X(-10)} 1202Z"/>'
           f'<path fill="#ffd75a" d="M{X(-10)} 1176C{X(30)} 1170 {X(60)} 1174 {X(82)} 1180L{X(82)} 1188C{X(60)} 1182 {X(30)} 1180 {X(-10)} 1186Z"/>'
           f'<path fill="#e8a92a" d="M{X(78)} 1200L{X(96)} 1200L{X(104)} 1262L{X(70)} 1262Z"/>'
           f'<path fill="#ffd75a" d="M{X(80)} 1202L{X(88)} 1202L{X(86)} 1258L{X(76)} 1258Z"/>'
           f'<circle fill="#ffd75a" cx="{X(87)}" cy="1192" r="15"/><circle fill="#fff2b0" cx="{X(84)}" cy="1187" r="5"/>')
    return (f'<g id="curtain{side}" data-pivot="{X(40)} 0">'
            f'<path fill="#d8263f" d="{d}"/>{folds}'
            f'<path fill="#ff5a6e" opacity=".35" d="M{X(132)} 0C{X(124)} 400 {X(106)} 900 {X(64)} 1190L{X(78)} 1190C{X(116)} 900 {X(134)} 400 {X(146)} 0Z"/>'
            f'{tie}</g>')


def beam(side):
    k = 1 if side == "L" else -1
    lx = CX - k * 300
    ly = 760
    tx = CX + k * 40
    d = f"M{lx - 14} {ly}L{tx - 200} 1640L{tx + 200} 1640L{lx + 14} {ly}Z"
    return (f'<g id="beam{side}" data-pivot="{lx} {ly}">'
            f'<path fill="#fff6c8" opacity=".16" d="{d}"/>'
            f'<path fill="#fff6c8" opacity=".12" d="M{lx - 6} {ly}L{tx - 90} 1640L{tx + 90} 1640L{lx + 6} {ly}Z"/>'
            f'</g>')


def lamp(side):
    k = 1 if side == "L" else -1
    lx = CX - k * 300
    ly = 760
    return (f'<g id="lamp{side}" data-pivot="{lx} {ly - 40}">'
            f'<path fill="#3a3550" d="M{lx - 4} 560H{lx + 4}V{ly - 40}H{lx - 4}Z"/>'
            f'<path fill="#4d4766" d="M{lx - 34} {ly - 52}C{lx - 34} {ly - 80} {lx + 34} {ly - 80} {lx + 34} {ly - 52}L{lx + 26} {ly + 6}H{lx - 26}Z"/>'
            f'<ellipse fill="#fff3a6" cx="{lx}" cy="{ly + 4}" rx="26" ry="9"/>'
            f'<path fill="#6e6690" opacity=".8" d="M{lx - 22} {ly - 58}C{lx - 18} {ly - 70} {lx - 4} {ly - 72} {lx + 4} {ly - 70}L{lx - 10} {ly - 10}Z"/></g>')


def bulbs(group):
    out = f'<g id="bulbs{group}" data-pivot="{CX} 610">'
    n = 13
    for i in range(n):
        if i % 2 != (0 if group == "A" else 1):
            continue
        x = 120 + (W - 240) * i / (n - 1)
        y = 600 + 22 * math.sin(math.pi * i / (n - 1))
        out += (f'<circle fill="#ffe45c" opacity=".35" cx="{x:.1f}" cy="{y:.1f}" r="19"/>'
                f'<circle fill="#ffe45c" cx="{x:.1f}" cy="{y:.1f}" r="10"/><circle fill="#fffbe0" cx="{x - 3:.1f}" cy="{y - 3:.1f}" r="4"/>')
    return out + "</g>"


def wire():
    pts = " ".join(f"{120 + (W - 240) * i / 24:.1f} {600 + 22 * math.sin(math.pi * i / 24) - 12:.1f}" for i in range(25))
    return f'<path fill="none" stroke="#2a2040" stroke-width="4" d="M{pts}"/>'


def note(i, x, y, color):
    shape = (f'<path fill="{color}" d="M{x} {y}C{x - 30} {y - 6} {x - 34} {y + 26} {x - 6} {y + 26}C{x + 12} {y + 26} {x + 14} {y + 12} {x + 12} {y}V{y - 80}'
             f'C{x + 30} {y - 70} {x + 44} {y - 56} {x + 40} {y - 36}C{x + 34} {y - 50} {x + 26} {y - 56} {x + 20} {y - 58}V{y}Z"/>')
    return f'<g id="note{i}" data-pivot="{x} {y}">{shape}</g>'


def star(i, x, y, r):
    d = f"M{x} {y - r}Q{x + r * 0.18} {y - r * 0.18} {x + r} {y}Q{x + r * 0.18} {y + r * 0.18} {x} {y + r}Q{x - r * 0.18} {y + r * 0.18} {x - r} {y}Q{x - r * 0.18} {y - r * 0.18} {x} {y - r}Z"
    return f'<g id="star{i}" data-pivot="{x} {y}"><path fill="#fff2b8" d="{d}"/></g>'


def floor():
    planks = ""
    for i in range(-9, 10):
        x0 = CX + i * 60
        x1 = CX + i * 95
        planks += f'<path fill="none" stroke="#b9773f" stroke-width="4" opacity=".55" d="M{x0} 1440L{x1} 1740"/>'
    return (f'<g id="floor" data-pivot="{CX} 1800">'
            f'<path fill="#e4a665" d="M-10 1440H{W + 10}V1800H-10Z"/>'
            f'<path fill="#f0bd7f" d="M-10 1440H{W + 10}V1470H-10Z"/>'
            f'{planks}'
            f'<path fill="#b9773f" opacity=".5" d="M-10 1560H{W + 10}V1566H-10ZM-10 1660H{W + 10}V1668H-10Z"/>'
            f'<path fill="#8f4d2c" d="M-10 1740H{W + 10}V1800H-10Z"/>'
            f'<path fill="#a45d36" d="M-10 1740H{W + 10}V1752H-10Z"/>'
            + "".join(f'<ellipse fill="#ffe9a0" cx="{60 + j * 88.2:.1f}" cy="1742" rx="22" ry="9"/>' for j in range(9))
            + '</g>')


def pool():
    return (f'<g id="pool" data-pivot="{CX} 1600">'
            f'<ellipse fill="#fff6c8" opacity=".28" cx="{CX}" cy="1600" rx="250" ry="70"/>'
            f'<ellipse fill="#fff6c8" opacity=".22" cx="{CX}" cy="1600" rx="160" ry="44"/></g>')


def wall():
    # The back wall: a deep violet night with soft rays behind the stage.
    rays = ""
    for i in range(12):
        a0 = math.pi * (i / 12) + math.pi
        a1 = a0 + math.pi / 24
        r = 1500
        cy = 1440
        rays += (f'<path fill="#ffffff" opacity=".05" d="M{CX} {cy}L{CX + r * math.cos(a0):.1f} {cy + r * math.sin(a0):.1f}'
                 f'L{CX + r * math.cos(a1):.1f} {cy + r * math.sin(a1):.1f}Z"/>')
    return (f'<g id="wall" data-pivot="{CX} 1800">'
            f'<defs><linearGradient id="night" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#2c1f5c"/><stop offset=".6" stop-color="#563a9a"/><stop offset="1" stop-color="#8a5cc4"/></linearGradient></defs>'
            f'<path fill="url(#night)" d="M-10 -10H{W + 10}V1450H-10Z"/>{rays}'
            f'<path fill="#2a1c55" opacity=".55" d="M-10 1330C120 1300 250 1320 412 1310C580 1300 700 1320 835 1300V1450H-10Z"/>'
            f'</g>')


def valance():
    scallops = ""
    n = 7
    for i in range(n):
        x0 = W * i / n
        x1 = W * (i + 1) / n
        scallops += f"Q{(x0 + x1) / 2} 560 {x1} 470"
    d = f"M-10 0H{W + 10}V470H{W}" + "".join(
        f"Q{(W * (n - i - 0.5) / n)} 560 {W * (n - i - 1) / n} 470" for i in range(n)) + "H-10Z"
    return (f'<g id="valance" data-pivot="{CX} 0">'
            f'<path fill="#c81f3a" d="{d}"/>'
            f'<path fill="#ffcf4a" d="M-10 440H{W + 10}V458H-10Z"/>'
            + "".join(f'<path fill="#a8182e" d="M{W * i / n + 20:.1f} 0H{W * i / n + 40:.1f}V470H{W * i / n + 20:.1f}Z"/>' for i in range(n))
            + '</g>')


stars = [(1, 220, 900, 16), (2, 610, 860, 13), (3, 330, 1080, 11), (4, 520, 1020, 15), (5, 170, 1180, 10),
         (6, 660, 1150, 12), (7, 412, 880, 10)]
notes = [(1, 190, 1400, "#ffd84a"), (2, 640, 1380, "#7fe0ff"), (3, 250, 1300, "#ff9ad5")]

svg = f'''<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">
  <!-- The dance stage: a violet night behind, lamps whose beams sweep the boards, a string of bulbs, drapes that
       sway, notes that float up and stars that twinkle. The middle stays calm for the dancers and the balls. -->
  <g stroke="none">
    {wall()}
    {"".join(star(*s) for s in stars)}
    {pool()}
    {floor()}
    {beam("L")}{beam("R")}
    {"".join(note(*n) for n in notes)}
    {lamp("L")}{lamp("R")}
    <g id="wire" data-pivot="{CX} 610">{wire()}</g>
    {bulbs("A")}{bulbs("B")}
    {valance()}
    {curtain("L")}{curtain("R")}
  </g>
</svg>
'''
open(OUT + "bg_anim.svg", "w").write(svg)


def keys(pattern, period, curve="easeInOut", delay=0.0):
    n = len(pattern)
    out = []
    for i, v in enumerate(pattern + [pattern[0]]):
        k = {"time": round(delay + period * i / n, 4)}
        if isinstance(v, tuple):
            k["x"], k["y"] = v
        elif isinstance(v, str):
            k["color"] = v
        else:
            k["value"] = v
        if i < n:
            k["curve"] = curve
        out.append(k)
    return out


T = 6.0
bones = {
    "beamL": {"rotate": keys([0, -9, 0, 7], T)},
    "beamR": {"rotate": keys([0, 9, 0, -7], T)},
    "lampL": {"rotate": keys([0, -9, 0, 7], T)},
    "lampR": {"rotate": keys([0, 9, 0, -7], T)},
    "pool": {"scale": keys([(1, 1), (1.12, 1.06)], T / 2)},
    "curtainL": {"rotate": keys([0, 0.8, 0, -0.6], T)},
    "curtainR": {"rotate": keys([0, -0.8, 0, 0.6], T)},
}
slots = {
    "bulbsA": {"color": keys(["ffffffff", "ffffff59"] * 5, T, curve="stepped")},
    "bulbsB": {"color": keys(["ffffff59", "ffffffff"] * 5, T, curve="stepped")},
}
for i, x, y, c in notes:
    start = (i - 1) * 2.0
    pts = []
    for j in range(7):
        t = j / 6
        pts.append({"time": round(t * T, 3), "x": round(math.sin((t + i) * math.pi * 2) * 24, 2), "y": round(t * 420, 1),
                    "curve": "linear"})
    pts[-1].pop("curve")
    # Each note rises over the whole loop; their colours fade in and out at different moments.
    bones[f"note{i}"] = {"translate": pts}
    slots[f"note{i}"] = {"color": [{"time": 0, "color": "ffffff00", "curve": "easeOut"},
                                   {"time": 1.2, "color": "ffffffee"},
                                   {"time": 4.2, "color": "ffffffee", "curve": "easeIn"},
                                   {"time": T, "color": "ffffff00"}]}
for i, x, y, r in stars:
    phase = (i * 0.77) % 1
    bones[f"star{i}"] = {"scale": [{"time": 0, "x": 1, "y": 1, "curve": "easeInOut"},
                          {"time": round(T * phase, 3), "x": 0.4, "y": 0.4, "curve": "easeInOut"},
                          {"time": T, "x": 1, "y": 1}],
                         "rotate": keys([0, 45], T, curve="linear")}

rig = {
    "skeleton": "spine/numberDancing/bg_anim.json",
    "atlas": "spine/numberDancing/bg_anim.atlas",
    "texture": "spine/numberDancing/bg_anim.png",
    "scale": 1,
    "origin": [CX, H],
    "animations": {"background": {"keys": {"bones": bones, "slots": slots}, "duration": T}},
}
with open(OUT + "bg_anim.rig.json", "w") as f:
    f.write("// Written by make_stage.py: the dance stage behind the numbers, one six-second loop of lamps, bulbs, drapes,\n")
    f.write("// notes and stars.\n")
    json.dump(rig, f, indent=1)
