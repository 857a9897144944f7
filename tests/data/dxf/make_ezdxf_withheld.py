#!/usr/bin/python3
"""Writes the DXF test drawings of what an import must tell, with Debian's
python3-ezdxf (0.18), and the broken files derived from one of them.

    /usr/bin/python3 tests/data/dxf/make_ezdxf_withheld.py tests/data/dxf

The section (m): ground (0, 0)-(20, 0)-(40, 0)-(60, 0) and an embankment
(20, 0)-(26, 4)-(34, 4)-(40, 0) on layer GROUND; a layer line at y = -8,
the base at y = -20 and both sides on layer SOIL: 10 points, 12 lines.

  withheld_layer_off.dxf     GROUND switched off (as left after printing).
  withheld_layer_frozen.dxf  the whole section on a frozen layer.
  withheld_paper.dxf         the whole section in paper space.
  withheld_xref.dxf          the section and an external reference SITE.
  withheld_minsert.dxf       the section and a MINSERT grid of 101 x 100
                             copies of a pile.
  withheld_nested.dxf        the section and a pile nested 17 references deep.
  withheld_invisible.dxf     the section and a line set invisible (group 60,
                             which the library does not write: added after).
  r12_mm.dxf                 the section in millimetres, R12 (no units).
  survey_m.dxf               the section in metres at chainage x = 512,340.
  broken_cut.dxf             r12_mm.dxf cut inside its last coordinate.
  broken_no_eof.dxf          r12_mm.dxf without its final "0 EOF".
  broken_after_eof.dxf       r12_mm.dxf with a stray record after "0 EOF".
  broken_comma.dxf           r12_mm.dxf with one coordinate in a decimal
                             comma ("15000,5").
  broken_svg.dxf             an SVG drawing saved under a .dxf name.
"""
import sys

import ezdxf

GROUND = [(0.0, 0.0), (20.0, 0.0), (40.0, 0.0), (60.0, 0.0)]
EMBANKMENT = [(20.0, 0.0), (26.0, 4.0), (34.0, 4.0), (40.0, 0.0)]
SOIL = [[(0.0, -8.0), (60.0, -8.0)], [(0.0, -20.0), (60.0, -20.0)],
        [(0.0, 0.0), (0.0, -8.0), (0.0, -20.0)], [(60.0, 0.0), (60.0, -8.0), (60.0, -20.0)]]


def section(space, k=1.0, dx=0.0, ground="GROUND", soil="SOIL"):
    def at(pts):
        return [(x * k + dx, y * k) for x, y in pts]
    space.add_lwpolyline(at(GROUND), dxfattribs={"layer": ground})
    space.add_lwpolyline(at(EMBANKMENT), dxfattribs={"layer": ground})
    for run in SOIL:
        space.add_lwpolyline(at(run), dxfattribs={"layer": soil})


def metres(version="R2000"):
    doc = ezdxf.new(version)
    doc.header["$INSUNITS"] = 6
    doc.layers.add("GROUND", color=3)
    doc.layers.add("SOIL", color=2)
    return doc


def layer_off(path):
    doc = metres()
    doc.layers.get("GROUND").off()
    section(doc.modelspace())
    doc.saveas(path)


def layer_frozen(path):
    doc = metres()
    doc.layers.add("OLD", color=5).freeze()
    section(doc.modelspace(), ground="OLD", soil="OLD")
    doc.saveas(path)


def paper(path):
    doc = metres()
    section(doc.layout("Layout1"))
    doc.saveas(path)


def xref(path):
    doc = metres()
    section(doc.modelspace())
    doc.add_xref_def("site.dxf", "SITE")
    doc.modelspace().add_blockref("SITE", (0.0, 0.0))
    doc.saveas(path)


def minsert(path):
    doc = metres()
    section(doc.modelspace())
    pile = doc.blocks.new(name="PILE")
    pile.add_line((0.0, 0.0), (0.0, -5.0))
    grid = doc.modelspace().add_blockref("PILE", (1.0, -1.0))
    grid.grid(size=(100, 101), spacing=(0.1, 0.5))
    doc.saveas(path)


def nested(path):
    doc = metres()
    section(doc.modelspace())
    doc.blocks.new(name="P0").add_line((0.0, 0.0), (0.0, -5.0))
    for k in range(1, 18):
        doc.blocks.new(name="P%d" % k).add_blockref("P%d" % (k - 1), (0.0, 0.0))
    doc.modelspace().add_blockref("P17", (30.0, 0.0))
    doc.saveas(path)


def invisible(path):
    doc = metres()
    section(doc.modelspace())
    doc.modelspace().add_line((0.0, -14.0), (60.0, -14.0), dxfattribs={"layer": "SOIL"})
    doc.saveas(path)
    # The library keeps the invisible flag but does not write it for a
    # LINE: it is put where CAD programs write it, after the layer.
    with open(path, "rb") as f:
        text = f.read()
    at = text.rindex(b"LINE\n")
    at = text.index(b"  8\nSOIL\n", at) + len(b"  8\nSOIL\n")
    with open(path, "wb") as f:
        f.write(text[:at] + b" 60\n1\n" + text[at:])


def r12_mm(path):
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    msp.add_polyline2d([(x * 1000, y * 1000) for x, y in GROUND])
    msp.add_polyline2d([(x * 1000, y * 1000) for x, y in EMBANKMENT])
    for run in SOIL:
        for a, b in zip(run, run[1:]):
            msp.add_line((a[0] * 1000, a[1] * 1000), (b[0] * 1000, b[1] * 1000))
    doc.saveas(path)


def survey(path):
    doc = metres()
    section(doc.modelspace(), dx=512340.0)
    doc.saveas(path)


def broken(out):
    with open(out + "/r12_mm.dxf", "rb") as f:
        good = f.read()
    end = good.rindex(b"EOF")
    body = good[:end].rstrip()
    body = body[:body.rindex(b"\n")]  # without the "0" of "0 EOF"
    with open(out + "/broken_no_eof.dxf", "wb") as f:
        f.write(body + b"\n")
    # Cut inside the last coordinate of the last LINE.
    last = body.rindex(b"\n 21\n")
    with open(out + "/broken_cut.dxf", "wb") as f:
        f.write(body[:last + len(b"\n 21\n") + 3])
    with open(out + "/broken_after_eof.dxf", "wb") as f:
        f.write(good + b"  0\nLINE\n  8\n0\n")
    first = good.index(b"\n 10\n20000.0\n")
    with open(out + "/broken_comma.dxf", "wb") as f:
        f.write(good[:first] + b"\n 10\n15000,5\n" + good[first + len(b"\n 10\n20000.0\n"):])
    with open(out + "/broken_svg.dxf", "wb") as f:
        f.write(b'<?xml version="1.0" encoding="UTF-8"?>\n'
                b'<svg xmlns="http://www.w3.org/2000/svg" width="60mm" height="24mm">\n'
                b'<path d="M 0,4 L 20,4 26,0 34,0 40,4 60,4"/>\n</svg>\n')


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    layer_off(out + "/withheld_layer_off.dxf")
    layer_frozen(out + "/withheld_layer_frozen.dxf")
    paper(out + "/withheld_paper.dxf")
    xref(out + "/withheld_xref.dxf")
    minsert(out + "/withheld_minsert.dxf")
    nested(out + "/withheld_nested.dxf")
    invisible(out + "/withheld_invisible.dxf")
    r12_mm(out + "/r12_mm.dxf")
    survey(out + "/survey_m.dxf")
    broken(out)
