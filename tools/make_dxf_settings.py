#!/usr/bin/python3
"""Writes data/Config/trmxdxf.xml: the DXF export settings with the template blocks of the ten
versions the writer knows.

Each version gets three blocks of group-code and value lines: h1 runs from the start of the
file to the opening of the layer table, h2 from the end of the layer table to the opening of
the entities section, h3 closes the entities and the file. The writer fills in the layer
records and entities between them, takes handles from 00BF upwards and patches $EXTMIN,
$EXTMAX, $LIMMIN, $LIMMAX, $INSUNITS (2000 to 2004), $HANDSEED and the *view* placeholders of
the active viewport. So every handle of a template stays below BF.

Run it from the repository root after changing a template:  tools/make_dxf_settings.py
"""
import pathlib
from xml.sax.saxutils import escape

VERSIONS = [
    # name, $ACADVER, family
    ("AutoCAD 2.5", "AC1002", "early"),
    ("AutoCAD 2.6", "AC1003", "early"),
    ("AutoCAD R9", "AC1004", "early"),
    ("AutoCAD R10", "AC1006", "r10"),
    ("AutoCAD R11", "AC1009", "r11"),
    ("AutoCAD R13", "AC1012", "r13"),
    ("AutoCAD R14", "AC1014", "r14"),
    ("AutoCAD 2000", "AC1015", "r2000"),
    ("AutoCAD 2002", "AC1015", "r2000"),
    ("AutoCAD 2004", "AC1018", "r2000"),
]
ACTIVE = 7  # AutoCAD 2000

LAYERS = [("0", 7), ("Parts", 3), ("Offcuts", 1), ("Dimensions", 2), ("Names", 4), ("Headers", 6)]
# Part, Part name, Part dimension, Offcut, Offcut dimension, Layout header: layer, output
ITEMS = [("Part", 1, 1), ("Part name", 4, 1), ("Part dimension", 3, 1), ("Offcut", 2, 1),
         ("Offcut dimension", 3, 1), ("Layout header", 5, 1)]


def g(*pairs):
    """Group code and value lines from (code, value) pairs."""
    out = []
    for code, value in pairs:
        out += [str(code), str(value)]
    return out


def point(code, x, y, z=None):
    p = [(code, x), (code + 10, y)]
    if z is not None:
        p.append((code + 20, z))
    return p


class Handles:
    def __init__(self):
        self.next = 1

    def __call__(self):
        h = "%X" % self.next
        self.next += 1
        assert self.next < 0xBF, "template handles must stay below the writer's first handle"
        return h


def header(acadver, family, seed):
    lines = g((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, acadver))
    if family in ("r11", "r13", "r14", "r2000"):
        lines += g((9, "$DWGCODEPAGE"), (3, "ANSI_1252"))
    lines += g((9, "$INSBASE"), *point(10, "0.0", "0.0", "0.0"))
    lines += g((9, "$EXTMIN"), *point(10, "0.0", "0.0", "0.0"))
    lines += g((9, "$EXTMAX"), *point(10, "0.0", "0.0", "0.0"))
    lines += g((9, "$LIMMIN"), *point(10, "0.0", "0.0"))
    lines += g((9, "$LIMMAX"), *point(10, "0.0", "0.0"))
    lines += g((9, "$TEXTSTYLE"), (7, "STANDARD"), (9, "$CLAYER"), (8, "0"))
    if family == "r2000":
        lines += g((9, "$INSUNITS"), (70, "4"))
    if family != "early":
        if family in ("r10", "r11"):
            lines += g((9, "$HANDLING"), (70, "1"))
        lines += g((9, "$HANDSEED"), (5, seed))
    lines += g((0, "ENDSEC"))
    return lines


def vport_values():
    # The active viewport looks at the whole drawing: the writer fills in its width and height.
    return [*point(10, "0.0", "0.0"), *point(11, "1.0", "1.0"),
            (12, "*xcenterview*"), (22, "*ycenterview*"), *point(13, "0.0", "0.0"),
            *point(14, "10.0", "10.0"), *point(15, "10.0", "10.0"),
            *point(16, "0.0", "0.0", "1.0"), *point(17, "0.0", "0.0", "0.0"),
            (40, "*viewheight"), (41, "1.5"), (42, "50.0"), (43, "0.0"), (44, "0.0"),
            (50, "0.0"), (51, "0.0"), (71, "0"), (72, "100"), (73, "1"), (74, "3"), (75, "0"),
            (76, "0"), (77, "0"), (78, "0")]


def ltype_values(name, description):
    return [(2, name), (70, "0"), (3, description), (72, "65"), (73, "0"), (40, "0.0")]


STYLE_VALUES = [(2, "STANDARD"), (70, "0"), (40, "0.0"), (41, "1.0"), (50, "0.0"), (71, "0"),
                (42, "2.5"), (3, "txt"), (4, "")]


def old_style(family, acadver):
    """R12 and older: tables and entries without handles or subclass markers."""
    def table(name, entries, count=None):
        lines = g((0, "TABLE"), (2, name), (70, count if count is not None else len(entries)))
        for entry in entries:
            lines += g((0, name), *entry)
        return lines

    h1 = header(acadver, family, "BF")
    h1 += g((0, "SECTION"), (2, "TABLES"))
    # The oldest versions had no viewport table, but readers of today open such files at the
    # view it gives; without it they show the origin at an arbitrary zoom.
    h1 += table("VPORT", [[(2, "*ACTIVE"), *vport_values()]]) + g((0, "ENDTAB"))
    h1 += table("LTYPE", [ltype_values("CONTINUOUS", "Solid line")]) + g((0, "ENDTAB"))
    h1 += g((0, "TABLE"), (2, "LAYER"), (70, "6"))

    h2 = g((0, "ENDTAB"))
    h2 += table("STYLE", [STYLE_VALUES]) + g((0, "ENDTAB"))
    if family != "early":
        h2 += table("VIEW", []) + g((0, "ENDTAB"))
        h2 += table("UCS", []) + g((0, "ENDTAB"))
    if family == "r11":
        h2 += table("APPID", [[(2, "ACAD"), (70, "0")]]) + g((0, "ENDTAB"))
        h2 += table("DIMSTYLE", [[(2, "STANDARD"), (70, "0")]]) + g((0, "ENDTAB"))
    h2 += g((0, "ENDSEC"), (0, "SECTION"), (2, "BLOCKS"), (0, "ENDSEC"))
    h2 += g((0, "SECTION"), (2, "ENTITIES"))
    h3 = g((0, "ENDSEC"), (0, "EOF"))
    return h1, h2, h3


def new_style(family, acadver):
    """R13 and later: every table, entry and object carries a handle and its owner."""
    handle = Handles()
    r2000 = family == "r2000"
    root, groups = handle(), handle()
    layouts = handle() if r2000 else None

    def table(name, entries, extra=(), code=5):
        t = handle()
        lines = g((0, "TABLE"), (2, name), (5, t), (330, "0"), (100, "AcDbSymbolTable"),
                  (70, len(entries)), *extra)
        for subclass, values in entries:
            lines += g((0, name), (code, handle()), (330, t), (100, "AcDbSymbolTableRecord"),
                       (100, subclass), *values)
        return lines + g((0, "ENDTAB"))

    # Block records first, so the blocks can name their owners.
    block_table = handle()
    model_record, paper_record = handle(), handle()
    model_layout = handle() if r2000 else None
    paper_layout = handle() if r2000 else None

    h1 = g((0, "SECTION"), (2, "CLASSES"), (0, "ENDSEC"))
    h1 += g((0, "SECTION"), (2, "TABLES"))
    h1 += table("VPORT", [("AcDbViewportTableRecord", [(2, "*ACTIVE"), *vport_values()])])
    h1 += table("LTYPE", [("AcDbLinetypeTableRecord", ltype_values("ByBlock", "")),
                          ("AcDbLinetypeTableRecord", ltype_values("ByLayer", "")),
                          ("AcDbLinetypeTableRecord", ltype_values("CONTINUOUS", "Solid line"))])
    h1 += g((0, "TABLE"), (2, "LAYER"), (5, handle()), (330, "0"), (100, "AcDbSymbolTable"),
            (70, "6"))

    h2 = g((0, "ENDTAB"))
    h2 += table("STYLE", [("AcDbTextStyleTableRecord", STYLE_VALUES)])
    h2 += table("VIEW", [])
    h2 += table("UCS", [])
    h2 += table("APPID", [("AcDbRegAppTableRecord", [(2, "ACAD"), (70, "0")])])
    h2 += table("DIMSTYLE", [("AcDbDimStyleTableRecord", [(2, "STANDARD"), (70, "0")])],
                extra=[(100, "AcDbDimStyleTable")], code=105)
    h2 += g((0, "TABLE"), (2, "BLOCK_RECORD"), (5, block_table), (330, "0"),
            (100, "AcDbSymbolTable"), (70, "2"))
    for record, name, layout in ((model_record, "*Model_Space", model_layout),
                                 (paper_record, "*Paper_Space", paper_layout)):
        h2 += g((0, "BLOCK_RECORD"), (5, record), (330, block_table),
                (100, "AcDbSymbolTableRecord"), (100, "AcDbBlockTableRecord"), (2, name))
        if r2000:
            h2 += g((340, layout), (70, "0"), (280, "1"), (281, "0"))
    h2 += g((0, "ENDTAB"), (0, "ENDSEC"))

    h2 += g((0, "SECTION"), (2, "BLOCKS"))
    for record, name, paper in ((model_record, "*Model_Space", False),
                                (paper_record, "*Paper_Space", True)):
        h2 += g((0, "BLOCK"), (5, handle()), (330, record), (100, "AcDbEntity"))
        if paper:
            h2 += g((67, "1"))
        h2 += g((8, "0"), (100, "AcDbBlockBegin"), (2, name), (70, "0"),
                *point(10, "0.0", "0.0", "0.0"), (3, name), (1, ""))
        h2 += g((0, "ENDBLK"), (5, handle()), (330, record), (100, "AcDbEntity"))
        if paper:
            h2 += g((67, "1"))
        h2 += g((8, "0"), (100, "AcDbBlockEnd"))
    h2 += g((0, "ENDSEC"), (0, "SECTION"), (2, "ENTITIES"))

    h3 = g((0, "ENDSEC"), (0, "SECTION"), (2, "OBJECTS"))
    h3 += g((0, "DICTIONARY"), (5, root), (330, "0"), (100, "AcDbDictionary"), (281, "1"),
            (3, "ACAD_GROUP"), (350, groups))
    if r2000:
        h3 += g((3, "ACAD_LAYOUT"), (350, layouts))
    h3 += g((0, "DICTIONARY"), (5, groups), (330, root), (100, "AcDbDictionary"), (281, "1"))
    if r2000:
        h3 += g((0, "DICTIONARY"), (5, layouts), (330, root), (100, "AcDbDictionary"),
                (281, "1"), (3, "Layout1"), (350, paper_layout), (3, "Model"),
                (350, model_layout))
        for layout, name, record, order in ((model_layout, "Model", model_record, 0),
                                            (paper_layout, "Layout1", paper_record, 1)):
            h3 += layout_object(layout, layouts, name, record, order)
    h3 += g((0, "ENDSEC"), (0, "EOF"))

    head = header(acadver, family, "%X" % handle.next)
    return head + h1, h2, h3


def layout_object(handle, owner, name, record, order):
    return g((0, "LAYOUT"), (5, handle), (330, owner), (100, "AcDbPlotSettings"), (1, ""),
             (2, "none_device"), (4, ""), (6, ""), (40, "0.0"), (41, "0.0"), (42, "0.0"),
             (43, "0.0"), (44, "0.0"), (45, "0.0"), (46, "0.0"), (47, "0.0"), (48, "0.0"),
             (49, "0.0"), (140, "0.0"), (141, "0.0"), (142, "1.0"), (143, "1.0"),
             (70, "1024" if order == 0 else "0"), (72, "1"), (73, "0"), (74, "5"), (7, ""),
             (75, "16"), (147, "1.0"), (148, "0.0"), (149, "0.0"),
             (100, "AcDbLayout"), (1, name), (70, "1"), (71, order),
             *point(10, "0.0", "0.0"), *point(11, "12.0", "9.0"),
             *point(12, "0.0", "0.0", "0.0"), *point(14, "0.0", "0.0", "0.0"),
             *point(15, "0.0", "0.0", "0.0"), (146, "0.0"),
             *point(13, "0.0", "0.0", "0.0"), *point(16, "1.0", "0.0", "0.0"),
             *point(17, "0.0", "1.0", "0.0"), (76, "0"), (330, record))


def block(lines):
    return escape("\n".join(lines))


def main():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<trmx_dxf version="1.0" filepath="">',
           '  <layers>']
    for name, colour in LAYERS:
        out += ['    <layer>', f'      <name>{escape(name)}</name>',
                f'      <color>{colour}</color>', '      <offview>0</offview>', '    </layer>']
    out += ['  </layers>', '  <items>']
    for name, layer, output in ITEMS:
        out += ['    <item>', f'      <name>{escape(name)}</name>',
                f'      <layer>{layer}</layer>', f'      <output>{output}</output>', '    </item>']
    out += ['  </items>', f'  <versions active="{ACTIVE}" count="{len(VERSIONS)}">']
    for name, acadver, family in VERSIONS:
        make = old_style if family in ("early", "r10", "r11") else new_style
        h1, h2, h3 = make(family, acadver)
        out += ['    <version>', f'      <name>{escape(name)}</name>',
                f'      <h1>{block(h1)}</h1>', f'      <h2>{block(h2)}</h2>',
                f'      <h3>{block(h3)}</h3>', '    </version>']
    out += ['  </versions>', '</trmx_dxf>', '']
    target = pathlib.Path(__file__).resolve().parent.parent / "data" / "Config" / "trmxdxf.xml"
    target.write_text("\n".join(out), encoding="utf-8")


if __name__ == "__main__":
    main()
