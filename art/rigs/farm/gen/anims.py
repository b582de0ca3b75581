"""Animations of one look, keyed on its own bones. u is one hundredth of the look's height in drawing units."""


def R(*pairs, curve="easeInOut"):
    out = []
    for i, (t, v) in enumerate(pairs):
        k = {"time": round(t, 3), "value": round(v, 2)}
        if i < len(pairs) - 1:
            k["curve"] = curve
        out.append(k)
    return out


def T(*triples, curve="easeInOut"):
    out = []
    for i, (t, x, y) in enumerate(triples):
        k = {"time": round(t, 3), "x": round(x, 2), "y": round(y, 2)}
        if i < len(triples) - 1:
            k["curve"] = curve
        out.append(k)
    return out


S = T  # scale keys have the same shape


def A(*pairs):
    return [{"time": round(t, 3), "name": n} for t, n in pairs]


class Anim:
    def __init__(self, duration=None):
        self.motions = []
        self.bones = {}
        self.slots = {}
        self.duration = duration

    def bone(self, name, timeline, keys, have):
        if name not in have:
            return self
        self.bones.setdefault(name, {})[timeline] = keys
        return self

    def slot(self, name, keys, have):
        if name not in have:
            return self
        self.slots.setdefault(name, {})["attachment"] = keys
        return self

    def json(self):
        out = {}
        if self.motions:
            out["motions"] = self.motions
        keys = {}
        if self.bones:
            keys["bones"] = self.bones
        if self.slots:
            keys["slots"] = self.slots
        if keys:
            out["keys"] = keys
        if self.duration:
            out["duration"] = self.duration
        return out


def bird_anims(p, u, bones, slots, chick, hen, ball=False):
    """p: the look's prefix; bones/slots: names present. Returns name-stem -> animation."""
    b = lambda n: p + n
    out = {}
    E, EC, EH, ES = b("eyes"), b("eyes_closed"), b("eyes_happy"), b("eyes_sad")
    BK, BO = b("beak"), b("beak_open")

    # ---- idle: breathing, a blink, the head bobs and tilts, tail and comb sway
    a = Anim()
    a.bone(b("body"), "scale", S((0, 1, 1), (0.55, 0.985, 1.035), (1.2, 1, 1), (1.75, 0.985, 1.035), (2.4, 1, 1)), bones)
    a.bone(b("head"), "translate", T((0, 0, 0), (0.6, 0, 1.2 * u), (1.2, 0, 0), (1.8, 0, 1.2 * u), (2.4, 0, 0)), bones)
    a.bone(b("head"), "rotate", R((0, 0), (0.5, 0), (0.8, 7), (1.3, 7), (1.6, 0), (2.4, 0)), bones)
    a.bone(b("tail"), "rotate", R((0, 0), (0.6, 5), (1.8, -4), (2.4, 0)), bones)
    a.bone(b("comb"), "rotate", R((0, 0), (0.3, 4), (0.9, -4), (1.5, 3), (2.4, 0)), bones)
    a.bone(b("wing"), "rotate", R((0, 0), (1.2, 3), (2.4, 0)), bones)
    a.slot(E, A((0, E), (1.95, EC), (2.1, E)), slots)
    out["idle"] = a

    # ---- run: quick alternating legs, a bouncing body, flapping wings, head bobbing forward
    c = 0.36  # one stride
    a = Anim()
    legs = [(0, 0)]
    for i in range(2):
        t0 = i * c
        legs += [(t0 + c * 0.25, 32), (t0 + c * 0.75, -32), (t0 + c, 0)]
    a.bone(b("leg_f"), "rotate", R(*legs), bones)
    a.bone(b("leg_b"), "rotate", R(*[(t, -v) for t, v in legs]), bones)
    bounce = [(0, 0, 0)]
    for i in range(4):
        t0 = i * c / 2
        bounce += [(t0 + c * 0.25, 0, 5 * u), (t0 + c * 0.5, 0, 0)]
    a.bone(b("bird"), "translate", T(*bounce), bones)
    flap = [(0, 0)]
    for i in range(4):
        t0 = i * c / 2
        flap += [(t0 + c * 0.25, -34 if chick else -26), (t0 + c * 0.5, 4)]
    flap[-1] = (flap[-1][0], 0)
    a.bone(b("wing"), "rotate", R(*flap), bones)
    a.bone(b("body"), "rotate", R((0, 0), (c * 0.5, -6), (c, 0), (c * 1.5, -6), (2 * c, 0)), bones)
    a.bone(b("head"), "rotate", R((0, 0), (c * 0.5, 6), (c, 0), (c * 1.5, 6), (2 * c, 0)), bones)
    a.bone(b("tail"), "rotate", R((0, 0), (c * 0.5, 10), (c, -6), (c * 1.5, 10), (2 * c, 0)), bones)
    a.bone(b("comb"), "rotate", R((0, 0), (c * 0.5, -10), (c, 6), (c * 1.5, -10), (2 * c, 0)), bones)
    out["run"] = a

    # ---- eating: a little rise, the peck to the ground with the beak open, a gulp and a pleased look
    a = Anim()
    if ball and not hen:
        # the little rooster stretches up on tiptoe and snaps the bug held over his head
        a.bone(b("bird"), "scale", S((0, 1, 1), (0.18, 1.1, 0.9), (0.4, 0.9, 1.22), (0.62, 0.92, 1.18), (0.8, 0.9, 1.22), (1.0, 1.08, 0.93), (1.16, 0.98, 1.03), (1.3, 1, 1)), bones)
        a.bone(b("bird"), "translate", T((0, 0, 0), (0.18, 0, 0), (0.4, 0, 6 * u), (0.62, 0, 4 * u), (0.8, 0, 6 * u), (1.0, 0, 0), (1.3, 0, 0)), bones)
        a.bone(b("bird"), "rotate", R((0, 0), (0.4, 4), (0.8, 4), (1.0, 0), (1.3, 0)), bones)
        a.slot(BK, A((0, BK), (0.3, BO), (0.5, BK), (0.66, BO), (0.82, BK)), slots)
        a.slot(E, A((0, E), (0.42, EC), (0.9, E), (1.05, EH)), slots)
        a.duration = 1.4
        out["eating"] = a
        a = Anim()
    elif ball:
        # the ball of fluff bows as a whole and snaps up its bug
        a.bone(b("bird"), "rotate", R((0, 0), (0.18, 6), (0.42, -22), (0.62, -18), (0.78, -24), (1.0, 4), (1.14, -2), (1.3, 0)), bones)
        a.bone(b("bird"), "scale", S((0, 1, 1), (0.18, 0.94, 1.07), (0.42, 1.06, 0.94), (1.05, 1.0, 1.0), (1.16, 1.06, 0.94), (1.3, 1, 1)), bones)
        a.slot(BK, A((0, BK), (0.3, BO), (0.5, BK), (0.66, BO), (0.82, BK)), slots)
        a.slot(E, A((0, E), (0.42, EC), (0.9, E), (1.05, EH)), slots)
        a.duration = 1.4
        out["eating"] = a
        a = Anim()
    a.bone(b("body"), "rotate", R((0, 0), (0.18, 6), (0.42, -26), (0.62, -24), (0.78, -30), (1.0, -4), (1.14, 2), (1.3, 0)), bones)
    a.bone(b("head"), "rotate", R((0, 0), (0.18, 4), (0.42, -22), (0.62, -20), (0.78, -24), (1.0, 2), (1.3, 0)), bones)
    a.bone(b("head"), "translate", T((0, 0, 0), (0.18, 0, 2 * u), (0.42, 3 * u, -8 * u), (0.62, 3 * u, -7 * u),
                                     (0.78, 3 * u, -9 * u), (1.0, 0, 1.5 * u), (1.3, 0, 0)), bones)
    a.bone(b("bird"), "scale", S((0, 1, 1), (0.18, 0.96, 1.05), (0.42, 1.05, 0.95), (1.05, 1.0, 1.0), (1.16, 1.05, 0.95), (1.3, 1, 1)), bones)
    a.bone(b("tail"), "rotate", R((0, 0), (0.42, 14), (0.8, 16), (1.1, -4), (1.3, 0)), bones)
    a.bone(b("wing"), "rotate", R((0, 0), (0.42, -10), (1.0, 0), (1.3, 0)), bones)
    a.slot(BK, A((0, BK), (0.3, BO), (0.5, BK), (0.66, BO), (0.82, BK)), slots)
    a.slot(E, A((0, E), (0.42, EC), (0.9, E), (1.05, EH)), slots)
    a.duration = 1.4
    if not ball:
        out["eating"] = a

    # ---- happy: hopping, wings flapping up, eyes smiling and the beak open in a cheer
    a = Anim()
    a.motions.append({"motion": "hop", "bone": b("bird"), "height": round(10 * u, 1), "duration": 0.75, "squash": 0.12})
    a.bone(b("wing"), "rotate", R((0, 0), (0.18, 6), (0.3, -42), (0.42, -10), (0.52, -42), (0.64, 0), (0.75, 0)), bones)
    a.bone(b("head"), "rotate", R((0, 0), (0.25, -6), (0.45, 8), (0.75, 0)), bones)
    a.bone(b("tail"), "rotate", R((0, 0), (0.2, -10), (0.4, 14), (0.6, -6), (0.75, 0)), bones)
    a.bone(b("comb"), "rotate", R((0, 0), (0.25, 10), (0.45, -10), (0.75, 0)), bones)
    a.slot(E, A((0, EH)), slots)
    a.slot(BK, A((0, BO), (0.55, BK), (0.7, BO)), slots)
    a.duration = 0.75
    out["happy"] = a

    # ---- hungry: slumped, sad eyes, looking down at the empty ground, then up with two pleading cheeps
    a = Anim()
    a.bone(b("body"), "scale", S((0, 1, 1), (0.5, 1.05, 0.92), (1.3, 1.05, 0.92), (1.7, 1.02, 0.96), (2.1, 1.05, 0.92), (2.4, 1, 1)), bones)
    a.bone(b("head"), "translate", T((0, 0, 0), (0.5, 1 * u, -7 * u), (1.2, 1 * u, -7 * u), (1.45, 0, -2 * u), (2.1, 0, -3 * u), (2.4, 0, 0)), bones)
    a.bone(b("head"), "rotate", R((0, 0), (0.5, -16), (1.2, -16), (1.45, 6), (1.8, 8), (2.1, 4), (2.4, 0)), bones)
    a.bone(b("tail"), "rotate", R((0, 0), (0.5, -18), (2.0, -18), (2.4, 0)), bones)
    a.bone(b("wing"), "rotate", R((0, 0), (0.5, 10), (2.0, 10), (2.4, 0)), bones)
    a.bone(b("comb"), "rotate", R((0, 0), (0.5, -14), (2.0, -14), (2.4, 0)), bones)
    a.bone(b("bird"), "rotate", R((0, 0), (0.6, 2), (1.8, -2), (2.4, 0)), bones)
    a.slot(E, A((0, ES), (0.95, EC), (1.1, ES)), slots)
    a.slot(BK, A((0, BK), (1.5, BO), (1.65, BK), (1.85, BO), (2.0, BK)), slots)
    out["hungry"] = a
    for key, anim in out.items():
        anim.slot(b("bubble"), A((0, b("bubble_on") if key == "hungry" else b("bubble"))), slots)
    out["hungry"].bone(b("bubble"), "translate", T((0, 0, 0), (0.6, 0, 2 * u), (1.2, 0, 0), (1.8, 0, 2 * u), (2.4, 0, 0)), bones)
    out["hungry"].bone(b("bubble"), "scale", S((0, 1, 1), (0.3, 1.08, 1.08), (0.6, 1, 1), (1.5, 1, 1), (1.8, 1.08, 1.08), (2.4, 1, 1)), bones)
    if ball:
        # the face sits on the ball itself: it may only nod a little
        for anim in out.values():
            for timeline, keys in anim.bones.get(b("head"), {}).items():
                for k in keys:
                    for f, m in (("value", 0.4), ("x", 0.35), ("y", 0.35)):
                        if f in k:
                            k[f] = round(k[f] * m, 2)
    return out


def crow(p, u, bones, slots):
    """The grown rooster crows: he crouches and tucks his head (anticipation), springs up on his toes with his head
    thrown back and his beak wide, beats his spread wings hard while the call lasts, then settles past his rest pose
    and back (overshoot), comb and wattle trailing every move of the head."""
    b = lambda n: p + n
    a = Anim()
    # 0 - 0.42 crouch, 0.42 - 0.6 spring up, 0.6 - 1.95 the call, 1.95 - 2.5 settle
    hip = 24.6 * u  # the grown rooster's hip height: a leg scaled by s lifts its foot by (1 - s) * hip
    legs = [(0, 1), (0.42, 0.88), (0.6, 1.1), (1.9, 1.08), (2.08, 0.93), (2.3, 1.01), (2.5, 1)]
    a.bone(b("bird"), "translate", T(*[(t, 0, (s - 1) * hip) for t, s in legs]), bones)
    a.bone(b("body"), "rotate", R((0, 0), (0.42, -9), (0.62, 6), (1.25, 4), (1.9, 5), (2.08, -5), (2.28, 2), (2.5, 0)),
           bones)
    a.bone(b("body"), "scale", S((0, 1, 1), (0.42, 1.08, 0.9), (0.6, 0.94, 1.09), (0.75, 0.98, 1.04), (1.9, 0.97, 1.05),
                                 (2.08, 1.06, 0.93), (2.28, 0.99, 1.02), (2.5, 1, 1)), bones)
    a.bone(b("head"), "translate", T((0, 0, 0), (0.42, 2 * u, -5 * u), (0.62, 3 * u, 7 * u), (1.9, 3 * u, 6 * u),
                                     (2.08, 1.5 * u, -2.5 * u), (2.28, -0.5 * u, 0.8 * u), (2.5, 0, 0)), bones)
    call = [(0, 0), (0.42, -16), (0.62, 32)]
    t, up = 0.62, False
    while t < 1.8:  # the warble of the call
        t = round(t + 0.13, 2)
        call.append((t, 32 if up else 25))
        up = not up
    call += [(1.95, 27), (2.1, -10), (2.3, 4), (2.5, 0)]
    a.bone(b("head"), "rotate", R(*call), bones)
    # folded and pressed in while crouching; spread open for the beats, then folded again
    beats = [(0, 0), (0.42, 8), (0.44, 30)]
    for i, t in enumerate((0.6, 0.76, 0.92, 1.08, 1.24, 1.42, 1.62, 1.8)):
        up = i % 2 == 0
        fade = 1 - 0.12 * (i // 2)  # the last beats a little smaller
        beats.append((t, (-32 if up else 30) * fade))
    beats += [(1.98, 10), (2.0, -6), (2.14, 5), (2.3, -2), (2.5, 0)]
    a.bone(b("wing"), "rotate", R(*beats), bones)
    a.slot(b("wing"), A((0, b("wing")), (0.43, b("wing_open")), (1.99, b("wing"))), slots)
    a.bone(b("tail"), "rotate", R((0, 0), (0.42, 8), (0.64, -16), (1.0, -12), (1.4, -15), (1.9, -12), (2.1, 6), (2.3, -2),
                                  (2.5, 0)), bones)
    a.bone(b("comb"), "rotate", R((0, 0), (0.48, 12), (0.7, -18), (0.9, 8), (1.1, -6), (1.4, 4), (1.95, -3), (2.16, 14),
                                  (2.34, -5), (2.5, 0)), bones)
    a.bone(b("wattle"), "rotate", R((0, 0), (0.5, -10), (0.74, 22), (0.96, -8), (1.2, 10), (1.5, -4), (1.95, 4), (2.2, -14),
                                    (2.38, 4), (2.5, 0)), bones)
    for leg in ("leg_f", "leg_b"):
        a.bone(b(leg), "scale", S(*[(t, 1, s) for t, s in legs]), bones)
    a.slot(b("beak"), A((0, b("beak")), (0.5, b("beak_open")), (1.95, b("beak"))), slots)
    # the beak opens wide for the call
    a.bone(b("beak"), "scale", S((0, 1, 1), (0.5, 1, 1), (0.62, 1.4, 1.5), (1.9, 1.35, 1.45), (2.0, 1, 1), (2.5, 1, 1)),
           bones)
    a.slot(b("eyes"), A((0, b("eyes")), (0.3, b("eyes_closed")), (2.05, b("eyes_happy")), (2.42, b("eyes"))), slots)
    a.slot(b("bubble"), A((0, b("bubble"))), slots)
    a.duration = 2.5
    return a


def lay(p, u, bones, slots):
    b = lambda n: p + n
    a = Anim()
    a.bone(b("bird"), "scale", S((0, 1, 1), (0.5, 1.1, 0.86), (1.6, 1.1, 0.86), (1.85, 0.94, 1.1), (2.1, 1.03, 0.97), (2.4, 1, 1), (3.5, 1, 1)), bones)
    wig = [(0, 0), (0.5, 0)]
    t = 0.5
    s = 1
    while t < 1.35:
        t += 0.16
        wig.append((t, 5 * s))
        s = -s
    wig += [(1.6, 0), (3.5, 0)]
    a.bone(b("bird"), "rotate", R(*wig), bones)
    a.bone(b("wing"), "rotate", R((0, 0), (0.5, -8), (1.6, -8), (1.9, -40), (2.1, -12), (2.3, -40), (2.6, 0), (3.5, 0)), bones)
    a.bone(b("tail"), "rotate", R((0, 0), (0.5, 16), (1.6, 16), (1.9, -8), (2.3, 6), (2.7, 0), (3.5, 0)), bones)
    a.bone(b("head"), "rotate", R((0, 0), (0.5, -6), (1.6, -6), (1.9, 10), (2.3, -8), (2.7, 6), (3.1, 0), (3.5, 0)), bones)
    a.bone(b("head"), "translate", T((0, 0, 0), (0.5, 0, -2 * u), (1.6, 0, -2 * u), (1.9, 0, 4 * u), (2.4, 0, 0), (3.5, 0, 0)), bones)
    a.slot(b("eyes"), A((0, b("eyes")), (0.55, b("eyes_closed")), (1.8, b("eyes_happy")), (3.2, b("eyes"))), slots)
    a.slot(b("beak"), A((0, b("beak")), (1.9, b("beak_open")), (2.1, b("beak")), (2.3, b("beak_open")), (2.5, b("beak")),
                        (2.7, b("beak_open")), (2.9, b("beak"))), slots)
    a.slot(b("bubble"), A((0, b("bubble"))), slots)
    a.duration = 3.5
    return a


def cluck(p, u, bones, slots):
    """A hen with no room to lay: a proud cluck and a shrug."""
    b = lambda n: p + n
    a = Anim()
    a.bone(b("head"), "rotate", R((0, 0), (0.3, 12), (0.6, 12), (0.9, -8), (1.2, -8), (1.6, 0), (2.0, 0)), bones)
    a.bone(b("head"), "translate", T((0, 0, 0), (0.3, 1.5 * u, 1 * u), (0.9, -1.5 * u, 1 * u), (1.6, 0, 0), (2.0, 0, 0)), bones)
    a.bone(b("wing"), "rotate", R((0, 0), (0.4, -18), (0.6, 0), (1.0, -18), (1.2, 0), (2.0, 0)), bones)
    a.bone(b("tail"), "rotate", R((0, 0), (0.5, 8), (1.1, -8), (1.6, 0), (2.0, 0)), bones)
    a.slot(b("beak"), A((0, b("beak")), (0.3, b("beak_open")), (0.45, b("beak")), (0.6, b("beak_open")), (0.75, b("beak")),
                        (0.95, b("beak_open")), (1.1, b("beak"))), slots)
    a.slot(b("eyes"), A((0, b("eyes")), (0.3, b("eyes_happy")), (1.3, b("eyes"))), slots)
    a.slot(b("bubble"), A((0, b("bubble"))), slots)
    a.duration = 2.0
    return a


def egg_anims(p, u, bones, slots):
    b = lambda n: p + n
    out = {}
    # hatching: the egg rocks, cracks, rocks harder, the top pops off and the chick peeks out
    a = Anim()
    a.bone(b("egg"), "rotate", R((0, 0), (0.1, 8), (0.2, -8), (0.3, 6), (0.4, -6), (0.5, 0), (0.62, 10), (0.74, -10), (0.86, 0), (1.5, 0)), bones)
    a.bone(b("egg"), "scale", S((0, 1, 1), (0.86, 1, 1), (0.94, 1.12, 0.88), (1.04, 0.95, 1.06), (1.14, 1, 1), (1.5, 1, 1)), bones)
    a.slot(b("whole"), A((0, b("whole")), (0.5, b("whole_cracked")), (0.92, None)), slots)
    a.bone(b("upper"), "translate", T((0, 0, 0), (0.92, 0, 0), (1.12, -10 * u, 40 * u), (1.4, -30 * u, 8 * u), (1.5, -34 * u, -2 * u)), bones)
    a.bone(b("upper"), "rotate", R((0, 0), (0.92, 0), (1.5, 70)), bones)
    a.bone(b("chick"), "translate", T((0, 0, 0), (0.95, 0, 0), (1.15, 0, 30 * u), (1.3, 0, 24 * u), (1.5, 0, 27 * u)), bones)
    a.duration = 1.5
    out["EGG"] = a
    rock = Anim()
    rock.bone(b("egg"), "rotate", R((0, 0), (1.6, 0), (1.75, 5), (1.9, -5), (2.05, 3), (2.2, 0), (3.0, 0)), bones)
    out["rest"] = rock
    return out
