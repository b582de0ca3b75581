"""Writes a skeleton drawing (SVG) with one look per level and the rig file with its skins and animations."""
import json
import math
from svgkit import Frame, fmt, INK_BASE
from birds import Part, Shape


def hexrgb(h):
    h = h.lstrip("#")
    return int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)


class Colours:
    """Every look paints with colours of its own (a step apart in blue), so a skin can clear the other looks."""

    def __init__(self):
        self.reg = {}
        self.used = {}
        self.by_level = {}

    def get(self, level, base):
        key = (level, base.lower())
        if key in self.reg:
            return self.reg[key]
        r, g, b = hexrgb(base)
        d = level + 1
        while True:
            nb = b - d if b - d >= 0 else b + d
            cand = "#%02x%02x%02x" % (r, g, nb)
            if cand not in self.used:
                break
            d += 12
        self.used[cand] = key
        self.reg[key] = cand
        self.by_level.setdefault(level, []).append(cand)
        return cand


def dot_colour(level):
    return "#0c0d%02x" % (0x20 + level)


class Emitter:
    def __init__(self, ox, oy):
        self.ox, self.oy = ox, oy
        self.col = Colours()
        self.dot_index = 0
        self.lines = []
        self.slots = {}  # level -> [slot names]
        self.bones = {}  # level -> {part name: pivot in drawing units}

    def c(self, level, v):
        if v in (None, "none"):
            return "none"
        if v in ("INK", "INKFILL"):
            return self.col.get(level, INK_BASE)
        return self.col.get(level, v)

    def dot(self, level, indent):
        i = self.dot_index
        self.dot_index += 1
        x = self.ox - 26 + (i % 26) * 2
        y = self.oy - 22 - (i // 26) * 2
        self.lines.append('%s<rect x="%d" y="%d" width="1" height="1" stroke="none" fill="%s00"/>' %
                          (indent, x, y, dot_colour(level)))

    def shape(self, level, fr, s, indent):
        attrs = []
        if s.cls:
            attrs.append('class="%s"' % s.cls)
        if s.kind == "path":
            geom = 'd="%s"' % s.geom.d(fr)
            tag = "path"
        else:
            cx, cy, rx, ry = s.geom
            X, Y = fr.p(cx, cy)
            geom = 'cx="%s" cy="%s" rx="%s" ry="%s"' % (fmt(X), fmt(Y), fmt(fr.s(rx)), fmt(fr.s(ry)))
            tag = "ellipse"
        attrs.append('fill="%s"' % self.c(level, s.fill))
        if s.stroke is not None:
            attrs.append('stroke="%s"' % self.c(level, s.stroke))
        if s.sw is not None:
            attrs.append('stroke-width="%s"' % fmt(fr.s(s.sw)))
        if s.opacity is not None:
            attrs.append('opacity="%s"' % s.opacity)
        self.lines.append("%s<%s %s %s/>" % (indent, tag, " ".join(attrs), geom))

    def part(self, level, fr, part, indent):
        px, py = fr.p(*part.pivot)
        self.bones[level][part.name] = (px, py)
        self.lines.append('%s<g id="%s" data-pivot="%s %s">' % (indent, part.name, fmt(px), fmt(py)))
        piece = None
        count = 0
        if getattr(part, "hidden_setup", False):
            count = 1
            self.slots[level].append(part.name)
            self.dot(level, indent + "  ")
        for item in part.items:
            if isinstance(item, Part):
                self.part(level, fr, item, indent + "  ")
                piece = None
            else:
                if piece is None:
                    count += 1
                    piece = part.name if count == 1 else "%s_%d" % (part.name, count)
                    self.slots[level].append(piece)
                    self.dot(level, indent + "  ")
                self.shape(level, fr, item, indent + "  ")
        for alt, shapes in part.alternates.items():
            self.lines.append('%s  <g id="%s" class="alternate" display="none">' % (indent, alt))
            self.dot(level, indent + "    ")
            for s in shapes:
                self.shape(level, fr, s, indent + "    ")
            self.lines.append("%s  </g>" % indent)
        self.lines.append("%s</g>" % indent)

    def look(self, level, root, k, comment):
        fr = Frame(self.ox, self.oy, k)
        self.slots[level] = []
        self.bones[level] = {}
        self.lines.append("  <!-- %s -->" % comment)
        self.lines.append('  <g stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round">' %
                          (self.c(level, INK_BASE), fmt(8 * k)))
        self.part(level, fr, root, "    ")
        self.lines.append("  </g>")

    def svg(self, w, h, header):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h) +
                "\n".join(header) + "\n" + "\n".join(self.lines) + "\n</svg>\n")

    def skins(self, names):
        """names: level -> skin name. Each skin clears every other look (its colours and its marks)."""
        out = {}
        for level, name in names.items():
            m = {}
            for other, cols in self.col.by_level.items():
                if other == level:
                    continue
                for c in cols:
                    m[c] = "#00000000"
                m[dot_colour(other)] = dot_colour(other) + "03"
            out[name] = m
        return out
