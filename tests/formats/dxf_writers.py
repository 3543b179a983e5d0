#!/usr/bin/python3
"""Makes DXF drawings with programs nobody here wrote and prints ezdxf's reading of each.
gnuplot writes a plot with its own DXF terminal and an EPS that pstoedit turns into DXF
(its R9, R14 and spline-as-polyline drivers); ezdxf writes polylines with bulges, circles
and a unit of centimetres. For each NAME.dxf in OUTDIR the lines are
  FILE name paths length xmin ymin xmax ymax
  P x y            a point of a path, 0.01 mm apart at most along it
in millimetres (the drawing unit applied); a path is a polyline or circle, or a chain of
lines and arcs.
Usage: dxf_writers.py OUTDIR; exit 2 when a writer is missing.
"""
import math
import os
import shutil
import subprocess
import sys

import ezdxf
from ezdxf import path as dxfpath

UNIT = {0: 1.0, 1: 25.4, 4: 1.0, 5: 10.0, 6: 1000.0}


def run(cmd, cwd):
    subprocess.run(cmd, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make(out):
    for tool in ("gnuplot", "pstoedit"):
        if not shutil.which(tool):
            print("missing " + tool)
            sys.exit(2)
    plot = "set xrange [-3:3]\nset samples 400\nplot 2*sin(x*2) with lines, x*x/4 with lines\n"
    with open(os.path.join(out, "plot.gp"), "w") as f:
        f.write("set terminal dxf\nset output 'gnuplot.dxf'\n" + plot)
        f.write("set terminal postscript eps\nset output 'plot.eps'\n" + plot)
    run(["gnuplot", "plot.gp"], out)
    # A closed rectangle, a circle and a curve, drawn in points (1/72 inch).
    with open(os.path.join(out, "shapes.eps"), "w") as f:
        f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 200 200\n"
                "newpath 10 10 moveto 150 10 lineto 150 80 lineto 10 80 lineto closepath stroke\n"
                "newpath 100 140 40 0 360 arc closepath stroke\n"
                "newpath 20 100 moveto 60 180 120 60 190 190 curveto stroke\nshowpage\n")
    run(["pstoedit", "-f", "dxf", "plot.eps", "pstoedit9.dxf"], out)
    run(["pstoedit", "-nc", "-f", "dxf_14:-mm -polyaslines", "shapes.eps", "pstoedit14.dxf"], out)
    run(["pstoedit", "-f", "dxf_s:-mm -splineaspolyline", "shapes.eps", "pstoedits.dxf"], out)

    doc = ezdxf.new("R2010")
    doc.header["$INSUNITS"] = 5  # centimetres
    msp = doc.modelspace()
    # A slot with rounded ends (bulges), a ring of circles and an open zigzag.
    msp.add_lwpolyline([(0, 0, 0, 0, 0), (4, 0, 0, 0, 1), (4, 1, 0, 0, 0), (0, 1, 0, 0, 1)], format="xyseb", close=True)
    for k in range(6):
        a = k * math.pi / 3
        msp.add_circle((8 + 2 * math.cos(a), 2 * math.sin(a)), 0.3)
    msp.add_polyline2d([(0, 3), (1, 4), (2, 3), (3, 4.5)])
    msp.add_arc((12, 0), 1, 30, 300)
    doc.saveas(os.path.join(out, "ezdxf_cm.dxf"))


def chains(paths):
    """Joins lines and arcs whose ends meet (either way round) into the outlines they draw."""
    out = []
    rest = [p for p in paths if len(p) > 1]
    near = lambda a, b: abs(a[0] - b[0]) <= 1e-6 and abs(a[1] - b[1]) <= 1e-6
    while rest:
        c = rest.pop(0)
        grown = True
        while grown and not near(c[0], c[-1]):
            grown = False
            for i, p in enumerate(rest):
                if near(c[-1], p[0]) or near(c[-1], p[-1]):
                    c = c + (p[1:] if near(c[-1], p[0]) else p[-2::-1])
                elif near(c[0], p[-1]) or near(c[0], p[0]):
                    c = (p if near(c[0], p[-1]) else p[::-1])[:-1] + c
                else:
                    continue
                rest.pop(i)
                grown = True
                break
        out.append(c)
    return out


def reading(name, file):
    doc = ezdxf.readfile(file)
    k = UNIT.get(doc.header.get("$INSUNITS", 0), 1.0)
    paths, pieces = [], []
    for e in doc.modelspace():
        if e.dxftype() not in ("LINE", "LWPOLYLINE", "POLYLINE", "ARC", "CIRCLE"):
            continue
        pts = [(v.x * k, v.y * k) for v in dxfpath.make_path(e).flattening(0.0005)]
        if len(pts) > 1:
            (pieces if e.dxftype() in ("LINE", "ARC") else paths).append(pts)
    paths += chains(pieces)
    length = sum(math.dist(p[i], p[i + 1]) for p in paths for i in range(len(p) - 1))
    xs = [q[0] for p in paths for q in p]
    ys = [q[1] for p in paths for q in p]
    print("FILE %s %d %.6f %.6f %.6f %.6f %.6f" % (name, len(paths), length, min(xs), min(ys), max(xs), max(ys)))
    for p in paths:
        for i in range(len(p) - 1):
            n = max(1, int(math.dist(p[i], p[i + 1]) / 0.01))
            for j in range(n):
                print("P %.6f %.6f" % (p[i][0] + (p[i + 1][0] - p[i][0]) * j / n, p[i][1] + (p[i + 1][1] - p[i][1]) * j / n))
        print("P %.6f %.6f" % p[-1])


def main(out):
    make(out)
    for name in ("gnuplot", "pstoedit9", "pstoedit14", "pstoedits", "ezdxf_cm"):
        reading(name, os.path.join(out, name + ".dxf"))


if __name__ == "__main__":
    main(sys.argv[1])
