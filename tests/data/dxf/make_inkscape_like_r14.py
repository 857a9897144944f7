#!/usr/bin/python3
"""Writes inkscape_r14.dxf: a drawing as Inkscape 1.2's "Desktop Cutting
Plotter (AutoCAD DXF R14)" export writes it, which this script imitates
(Inkscape itself is not needed): an R14 header that declares metres
($INSUNITS 6) while the coordinates are the document's millimetres, the
layer table, the two layout blocks, one LWPOLYLINE a path with handles and
subclass markers, and the OBJECTS section.

    /usr/bin/python3 tests/data/dxf/make_inkscape_like_r14.py tests/data/dxf

The section is that of make_ezdxf_withheld.py, drawn at 1:1 in millimetres:
60,000 x 24,000 units.
"""
import sys

GROUND = [(0.0, 0.0), (20.0, 0.0), (40.0, 0.0), (60.0, 0.0)]
EMBANKMENT = [(20.0, 0.0), (26.0, 4.0), (34.0, 4.0), (40.0, 0.0)]
SOIL = [[(0.0, -8.0), (60.0, -8.0)], [(0.0, -20.0), (60.0, -20.0)],
        [(0.0, 0.0), (0.0, -8.0), (0.0, -20.0)], [(60.0, 0.0), (60.0, -8.0), (60.0, -20.0)]]


def main(out):
    lines = []

    def p(code, value):
        lines.append("%3d" % code)
        lines.append(str(value))

    handle = [0x100]

    def h():
        handle[0] += 1
        return "%X" % handle[0]

    p(0, "SECTION"); p(2, "HEADER")
    p(9, "$ACADVER"); p(1, "AC1014")
    p(9, "$HANDSEED"); p(5, "FFFF")
    p(9, "$MEASUREMENT"); p(70, 1)
    p(9, "$INSUNITS"); p(70, 6)
    p(0, "ENDSEC")
    p(0, "SECTION"); p(2, "CLASSES"); p(0, "ENDSEC")
    p(0, "SECTION"); p(2, "TABLES")
    p(0, "TABLE"); p(2, "LAYER"); p(5, "2"); p(100, "AcDbSymbolTable"); p(70, 2)
    for name in ("0", "Layer_1"):
        p(0, "LAYER"); p(5, h()); p(100, "AcDbSymbolTableRecord"); p(100, "AcDbLayerTableRecord")
        p(2, name); p(70, 0); p(62, 7); p(6, "CONTINUOUS")
    p(0, "ENDTAB")
    p(0, "ENDSEC")
    p(0, "SECTION"); p(2, "BLOCKS")
    for name in ("*Model_Space", "*Paper_Space"):
        p(0, "BLOCK"); p(5, h()); p(100, "AcDbEntity"); p(8, "0"); p(100, "AcDbBlockBegin")
        p(2, name); p(70, 0); p(10, 0.0); p(20, 0.0); p(30, 0.0); p(3, name); p(1, "")
        p(0, "ENDBLK"); p(5, h()); p(100, "AcDbEntity"); p(8, "0"); p(100, "AcDbBlockEnd")
    p(0, "ENDSEC")
    p(0, "SECTION"); p(2, "ENTITIES")
    for run in [GROUND, EMBANKMENT] + SOIL:
        p(0, "LWPOLYLINE"); p(5, h()); p(100, "AcDbEntity"); p(8, "Layer_1"); p(62, 256)
        p(100, "AcDbPolyline"); p(90, len(run)); p(70, 0); p(43, 0.0)
        for x, y in run:
            p(10, "%.6f" % (x * 1000)); p(20, "%.6f" % (y * 1000))
    p(0, "ENDSEC")
    p(0, "SECTION"); p(2, "OBJECTS")
    p(0, "DICTIONARY"); p(5, "C"); p(100, "AcDbDictionary"); p(3, "ACAD_GROUP"); p(350, "D")
    p(0, "DICTIONARY"); p(5, "D"); p(100, "AcDbDictionary")
    p(0, "ENDSEC")
    p(0, "EOF")
    with open(out + "/inkscape_r14.dxf", "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
