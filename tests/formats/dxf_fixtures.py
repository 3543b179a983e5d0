#!/usr/bin/python3
"""Writes DXF test drawings with ezdxf, and beside each NAME.dxf a NAME.expect file
with what an import must give, one item per line:
  COUNT n            top-level objects of the drawing
  VTX layer x y      a point record or a polyline vertex on that layer
  ON layer x y       a point on some polyline of that layer (arc middles)
  TEXT layer x y s   a text whose insertion point is (x, y), s the rest of the line
  SAID s             the import tells the user s (a part of its message)
Layer names map as the reader says: "T5" -> 5, "MILL12" -> 12, "CONTOUR" -> 68.
Points inside block references are computed by ezdxf itself.

Usage: dxf_fixtures.py OUTDIR
"""
import math
import os
import sys

import ezdxf

VERSIONS = ["R12", "R2000", "R2018"]


class Expect:
    def __init__(self):
        self.lines = []

    def count(self, n):
        self.lines.append("COUNT %d" % n)

    def vtx(self, layer, x, y):
        self.lines.append("VTX %d %.12f %.12f" % (layer, x, y))

    def on(self, layer, x, y):
        self.lines.append("ON %d %.12f %.12f" % (layer, x, y))

    def text(self, layer, x, y, s):
        self.lines.append("TEXT %d %.12f %.12f %s" % (layer, x, y, s))

    def said(self, s):
        self.lines.append("SAID " + s)


def polar(c, r, deg):
    return (c[0] + r * math.cos(math.radians(deg)), c[1] + r * math.sin(math.radians(deg)))


def point(msp, e):
    msp.add_point((3, 4), dxfattribs={"layer": "T5"})
    e.count(1)
    e.vtx(5, 3, 4)


def line(msp, e):
    msp.add_line((1, 2), (11, 7), dxfattribs={"layer": "MILL12"})
    e.count(1)
    e.vtx(12, 1, 2)
    e.vtx(12, 11, 7)


def circle(msp, e):
    msp.add_circle((10, 10), 5, dxfattribs={"layer": "CONTOUR"})
    e.count(1)
    for a in (0, 90, 180, 270, 45):
        e.on(68, *polar((10, 10), 5, a))


def arc(msp, e):
    # More than half a circle: two polylines.
    msp.add_arc((0, 0), 10, 0, 270, dxfattribs={"layer": "T2"})
    msp.add_arc((50, 0), 4, 30, 120, dxfattribs={"layer": "T2"})
    e.count(3)
    for a in (0, 135, 270):
        e.vtx(2, *polar((0, 0), 10, a))
    e.on(2, *polar((0, 0), 10, 200))
    e.vtx(2, *polar((50, 0), 4, 30))
    e.vtx(2, *polar((50, 0), 4, 120))
    e.on(2, *polar((50, 0), 4, 75))


def polyline(msp, e):
    # A closed 2D polyline with one bulged edge: (0,0) -> (10,0) a half circle
    # (bulge 1, counter-clockwise, centre (5,0), through (5,-5)), then straight.
    msp.add_polyline2d([(0, 0, 1), (10, 0, 0), (10, 10, 0), (0, 10, 0)], format="xyb", close=True,
                       dxfattribs={"layer": "T7"})
    e.count(1)
    for p in ((0, 0), (10, 0), (10, 10), (0, 10)):
        e.vtx(7, *p)
    e.on(7, 5, -5)
    e.on(7, 0, 5)


def lwpolyline(msp, e):
    # A closed polyline of two vertices and bulges 1 on both: a circle.
    msp.add_lwpolyline([(20, 0, 1), (30, 0, 1)], format="xyb", close=True, dxfattribs={"layer": "T8"})
    # An open one with a quarter-circle bulge (tan(90/4)).
    b = math.tan(math.radians(90) / 4)
    msp.add_lwpolyline([(0, 0, b), (10, 10, 0), (20, 10, 0)], format="xyb", dxfattribs={"layer": "T8"})
    e.count(2)
    e.on(8, 25, 5)
    e.on(8, 25, -5)
    e.vtx(8, 20, 10)
    # The quarter arc from (0,0) to (10,10) turning left has its centre at (0,10).
    e.on(8, *polar((0, 10), 10, -45))


def text(msp, e):
    msp.add_text("ABC", dxfattribs={"layer": "T3", "height": 2.5, "insert": (5, 6)})
    t = msp.add_text("MID", dxfattribs={"layer": "T3", "height": 2, "insert": (40, 20)})
    t.set_placement((40, 20), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)
    # Letters outside the file's 8-bit code page ("\U+XXXX" before 2007, UTF-8 after).
    msp.add_text("Kůň", dxfattribs={"layer": "T3", "height": 2, "insert": (0, -10)})
    e.count(3)
    e.text(3, 0, -10, "Kůň")
    e.text(3, 5, 6, "ABC")
    e.text(3, 40, 20, "MID")


def mtext(msp, e):
    m = msp.add_mtext("Hello", dxfattribs={"layer": "T4", "char_height": 3, "insert": (1, 1)})
    m.dxf.attachment_point = 1
    e.count(1)
    e.text(4, 1, 1, "Hello")


def insert(msp, e, doc):
    """Blocks nested three deep, each reference rotated and scaled."""
    inner = doc.blocks.new("INNER", base_point=(1, 0))
    inner.add_line((1, 0), (3, 0), dxfattribs={"layer": "T1"})
    inner.add_point((2, 1), dxfattribs={"layer": "T1"})
    inner.add_arc((1, 0), 2, 0, 90, dxfattribs={"layer": "T1"})
    middle = doc.blocks.new("MIDDLE")
    middle.add_blockref("INNER", (5, 0), dxfattribs={"rotation": 90, "xscale": 2, "yscale": 2})
    middle.add_line((0, 0), (0, 4), dxfattribs={"layer": "T6"})
    outer = doc.blocks.new("OUTER", base_point=(0, 1))
    outer.add_blockref("MIDDLE", (10, 0), dxfattribs={"rotation": 30, "xscale": 0.5, "yscale": 0.5})
    outer.add_blockref("INNER", (0, 0), dxfattribs={"xscale": -1})
    # A reference to a block whose name starts with "*" puts everything on its layer.
    anon = doc.blocks.new("*U1")
    anon.add_line((0, 0), (1, 1), dxfattribs={"layer": "T1"})
    msp.add_blockref("OUTER", (100, 50), dxfattribs={"rotation": 45, "xscale": 3, "yscale": 3, "layer": "T9"})
    msp.add_blockref("*U1", (7, 7), dxfattribs={"layer": "T10"})
    # Scaled unequally: the arc becomes an elliptic arc, taken as arcs through its ends.
    msp.add_blockref("INNER", (200, 0), dxfattribs={"xscale": 2, "yscale": 0.5, "rotation": 10, "layer": "T9"})
    # A block drawn on layer "0" (a fixture's clamp, its screw a block of its own inserted
    # on "0" too) takes the layer it is inserted on; what it holds on a named layer keeps
    # that one, and inserted on "0" itself it stays on "0" (CONTOUR's 68).
    screw = doc.blocks.new("SCREW")
    screw.add_line((0, 0), (0.5, 0.5))
    clamp = doc.blocks.new("CLAMP")
    clamp.add_line((0, 0), (4, 0))
    clamp.add_line((0, 1), (4, 1), dxfattribs={"layer": "T3"})
    clamp.add_blockref("SCREW", (2, 2))
    msp.add_blockref("CLAMP", (300, 10), dxfattribs={"layer": "T7"})
    msp.add_blockref("CLAMP", (400, 10))
    e.count(5)
    expect_refs(e, ((msp[0], None, None), (msp[1], 10, None), (msp[2], None, None), (msp[3], None, 7),
                    (msp[4], None, 68)))


def minsert(msp, e, doc):
    """A block inserted as an array of 3 columns and 2 rows, turned and scaled: one
    reference for each copy ezdxf makes of it."""
    cell = doc.blocks.new("CELL", base_point=(1, 0))
    cell.add_line((1, 0), (3, 1), dxfattribs={"layer": "T1"})
    cell.add_point((2, 2), dxfattribs={"layer": "T6"})
    cell.add_arc((1, 0), 2, 0, 90, dxfattribs={"layer": "T1"})
    ref = msp.add_blockref("CELL", (10, 20), dxfattribs={
        "rotation": 30, "xscale": 2, "yscale": 2, "layer": "T9",
        "column_count": 3, "row_count": 2, "column_spacing": 7, "row_spacing": -5})
    copies = list(ref.multi_insert())
    e.count(len(copies))
    expect_refs(e, [(c, None, None) for c in copies])


def shown(s):
    """A text as the program holds it: the stroke fonts draw the diameter sign at code
    164, which Windows-1250 calls the currency sign; a paragraph is a blank."""
    return s.replace("\u00d8", "\u00a4").replace("\n", " ")


def textcodes(msp, e, doc):
    """The diameter, degree and plus-minus codes of TEXT and MTEXT, in either case."""
    for i, s in enumerate(("%%c10", "45%%d", "%%p0,1", "%%C5%%D%%P")):
        t = msp.add_text(s, dxfattribs={"layer": "T3", "height": 2, "insert": (0, 5 * i)})
        e.text(3, 0, 5 * i, shown(t.plain_text()))
        if doc.dxfversion > "AC1009":
            m = msp.add_mtext(s, dxfattribs={"layer": "T4", "char_height": 2, "insert": (50, 5 * i)})
            m.dxf.attachment_point = 1
            e.text(4, 50, 5 * i, shown(m.plain_text()))
    e.count(8 if doc.dxfversion > "AC1009" else 4)


def longtext(msp, e, doc):
    """A TEXT of 400 characters, and an MTEXT of 400 that ezdxf writes in chunks, a
    paragraph split between them: each comes in with its first 255 characters, told."""
    t = msp.add_text("ABCDEFGHIJ" * 40, dxfattribs={"layer": "T3", "height": 2, "insert": (0, 0)})
    e.text(3, 0, 0, shown(t.plain_text())[:255])
    n = 1
    if doc.dxfversion > "AC1009":
        m = msp.add_mtext("A" * 249 + "\\P" + "B" * 149, dxfattribs={"layer": "T4", "char_height": 2, "insert": (0, 9)})
        m.dxf.attachment_point = 1
        e.text(4, 0, 9, shown(m.plain_text())[:255])
        n = 2
    e.count(n)
    e.said("Texty DXF delší než 255 znaků byly zkráceny na prvních 255: %d (" % n)


def expect_refs(e, refs):
    """The points and arcs of block references (ref, layer forced or None, layer of what
    the block holds on "0" or None) as ezdxf explodes them."""
    layers = {"T1": 1, "T3": 3, "T6": 6}
    for ref, forced, by_block in refs:
        for v in explode_all(ref):
            lay = forced or (by_block if v.dxf.layer == "0" else layers[v.dxf.layer])
            if v.dxftype() == "LINE":
                e.vtx(lay, v.dxf.start.x, v.dxf.start.y)
                e.vtx(lay, v.dxf.end.x, v.dxf.end.y)
            elif v.dxftype() == "POINT":
                e.vtx(lay, v.dxf.location.x, v.dxf.location.y)
            elif v.dxftype() == "ARC":
                for p in (v.start_point, v.end_point):
                    e.vtx(lay, p.x, p.y)
                mid = v.construction_tool().angle_span / 2
                m = v.ocs().to_wcs(ezdxf.math.Vec3(*polar(v.dxf.center, v.dxf.radius, v.dxf.start_angle + mid)))
                e.on(lay, m.x, m.y)
            elif v.dxftype() == "ELLIPSE":
                for p in (v.start_point, v.end_point):
                    e.vtx(lay, p.x, p.y)


def explode_all(ref):
    for v in ref.virtual_entities():
        if v.dxftype() == "INSERT":
            yield from explode_all(v)
        else:
            yield v


KINDS = {
    "point": point,
    "line": line,
    "circle": circle,
    "arc": arc,
    "polyline": polyline,
    "lwpolyline": lwpolyline,
    "text": text,
    "mtext": mtext,
    "insert": None,
    "minsert": None,
    "textcodes": None,
    "longtext": None,
}


def main(out):
    os.makedirs(out, exist_ok=True)
    for ver in VERSIONS:
        for kind, make in KINDS.items():
            if kind in ("lwpolyline", "mtext") and ver == "R12":
                continue  # R12 has neither
            doc = ezdxf.new(ver, units=4)  # millimetres (ezdxf's own default is metres)
            for n in ("T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10", "MILL12", "CONTOUR"):
                doc.layers.add(n)
            msp = doc.modelspace()
            e = Expect()
            if make:
                make(msp, e)
            else:
                globals()[kind](msp, e, doc)
            name = os.path.join(out, "%s_%s" % (kind, ver))
            doc.saveas(name + ".dxf")
            with open(name + ".expect", "w", encoding="utf-8") as f:
                f.write("\n".join(e.lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
