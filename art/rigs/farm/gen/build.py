"""Writes GaTrong.svg/.rig.json and GaMai.svg/.rig.json, the farm's rooster and hen: the egg and ten looks each."""
import json
import os
import sys
from birds import bird, egg_look, ROOSTER_SCALES, HEN_SCALES, Part, Shape, ell
from emit import Emitter
from anims import bird_anims, crow, lay, cluck, egg_anims

# Writes beside this folder unless told otherwise: python3 build.py [OUT] [r] [h]
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
W, H = 900, 840
OX, OY = 450, 790

ROOSTER_SKINS = ["EGG", "GA LV1", "GA TRONG LV2", "GA TRONG LV3", "GA TRONG LV4", "GA TRONG LV5", "GA TRONG LV6",
                 "GA TRONG LV7", "GA TRONG LV8", "GA TRONG 9", "GA TRONG 10"]
HEN_SKINS = ["EGG", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"]


def names(sex, L):
    if sex == "r":
        return {"idle": "IDLE LV%d" % L, "eating": "EATING LV%d" % L, "run": "RUN LV%d" % L,
                "hungry": "HUNGRY LV%d" % L, "happy": "HAPPY LV%d" % L}
    return {"idle": ("idle LV%d" if L < 2 else "IDLE LV%d") % L,
            "eating": "EATING1" if L == 1 else "EATING LV%d" % L,
            "run": "RUN LV%d" % L,
            "hungry": ("hungry LV%d" if L == 1 else "HUNGRY LV%d") % L,
            "happy": "HAPPY LV%d" % L}


def shadow_part(pfx, H, fx=0):
    return Part(pfx + "shadow", (fx, 0), [Shape("ellipse", (fx, 0, H * 0.3, H * 0.045), "#4a2c2a", "shade", stroke="none", opacity=0.16)])


def build(sex):
    em = Emitter(OX, OY)
    scales = ROOSTER_SCALES if sex == "r" else HEN_SCALES
    who = "rooster" if sex == "r" else "hen"
    metas = {}
    root, meta = egg_look()
    em.look(0, root, 1.0, "Level 0: the egg, whole over its two halves, with a chick waiting inside")
    metas[0] = meta
    for L in range(1, 11):
        root, meta = bird(sex, L)
        root.items.insert(0, shadow_part(meta["pfx"], meta["H"], meta["fx"]))
        em.look(L, root, 1.0 / scales[L], "Level %d %s, drawn at 1/%s so that it shows %d units tall" %
                (L, who, scales[L], meta["H"]))
        metas[L] = meta
    header = ["  <!-- The farm's %s from the egg to level 10. Each look is its own set of parts (prefix %s1_ to %s10_,"
              " e0_ for the egg)" % (who, sex, sex),
              "       and paints with colours of its own, so that each skin clears every other look. Each look is drawn",
              "       at the inverse of the game's size factor for its level, so that every level shows taller than the",
              "       one before. The tiny clear squares above the feet are placeholders that keep a cleared part's",
              "       picture small and inside the shown look. -->"]
    svg = em.svg(W, H, header)
    skins_by_level = ROOSTER_SKINS if sex == "r" else HEN_SKINS
    skins = em.skins({L: skins_by_level[L] for L in range(0, 11)})
    anims = {}
    for L in range(0, 11):
        p = metas[L]["pfx"]
        k = 1.0 if L == 0 else 1.0 / scales[L]
        u = metas[L]["H"] * k / 100.0
        bones = set(em.bones[L].keys())
        slots = set(em.slots[L])
        for s in list(slots):
            pass
        # alternates are drawings of the eyes and beak slots
        if L == 0:
            ea = egg_anims(p, u, bones, slots | {p + "whole"})
            anims["EGG"] = ea["EGG"].json()
            for key, nm in names(sex, 0).items():
                anims[nm] = ea["rest"].json()
            continue
        ba = bird_anims(p, u, bones, slots, L <= 3, sex == "h", ball=(L == 1))
        for key, nm in names(sex, L).items():
            anims[nm] = ba[key].json()
        if L == 10 and sex == "r":
            anims["GA GAY LV10"] = crow(p, u, bones, slots).json()
        if L == 10 and sex == "h":
            anims["GA DE TRUNG LV10"] = lay(p, u, bones, slots).json()
            anims["IDLE LV"] = cluck(p, u, bones, slots).json()
    name = "GaTrong" if sex == "r" else "GaMai"
    rig = {
        "skeleton": "spine/%s.json" % name, "atlas": "spine/%s.atlas" % name, "texture": "spine/%s.png" % name,
        "origin": [OX, OY],
        "skins": skins,
        "animations": anims,
    }
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg)
    with open(os.path.join(OUT, name + ".rig.json"), "w") as f:
        f.write("// The %s: eleven looks (egg and levels 1 to 10) as skins, and each level's animations on its own bones.\n" % who)
        f.write("// Made from the drawing beside it; the skins clear the other looks' colours.\n")
        json.dump(rig, f, indent=1)
    return em


if __name__ == "__main__":
    for sex in sys.argv[2:] if len(sys.argv) > 2 else ["r", "h"]:
        build(sex)
