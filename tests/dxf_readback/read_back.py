"""Writes the example project in every DXF version and reads each file back with ezdxf.

usage: read_back.py DXF_SAMPLE PROGRAM_FOLDER PROJECT WORK_FOLDER

Every file must load without errors and hold every part and offcut rectangle and every text on
its layer, names outside ASCII intact, extents that enclose the rectangles, and a handle seed
above every handle in the file.
"""
import collections
import json
import pathlib
import subprocess
import sys

import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode

ACADVER = {
    "AutoCAD 2.5": "AC1002", "AutoCAD 2.6": "AC1003", "AutoCAD R9": "AC1004",
    "AutoCAD R10": "AC1006", "AutoCAD R11": "AC1009", "AutoCAD R13": "AC1012",
    "AutoCAD R14": "AC1014", "AutoCAD 2000": "AC1015", "AutoCAD 2002": "AC1015",
    "AutoCAD 2004": "AC1018",
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def raw_tags(path):
    lines = path.read_bytes().decode("ascii").split("\r\n")
    check(lines[-1] == "", f"{path.name}: the last line is not ended by CR LF")
    lines = lines[:-1]
    return [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def text_of(entity):
    # Readers of these versions decode \U+XXXX; ezdxf leaves that to the caller.
    if entity.dxftype() == "MTEXT":
        return decode_dxf_unicode(entity.plain_text())
    return decode_dxf_unicode(entity.dxf.text)


def vertices(entity):
    if entity.dxftype() == "LWPOLYLINE":
        check(entity.closed, "an LWPOLYLINE rectangle is not closed")
        return [(p[0], p[1]) for p in entity.get_points("xy")]
    points = [(v.dxf.location.x, v.dxf.location.y) for v in entity.vertices]
    if len(points) == 5 and points[0] == points[4]:
        points = points[:4]
    else:
        check(entity.is_closed, "a POLYLINE rectangle is neither closed nor returns to its start")
    return points


def check_file(path, name, expected):
    label = f"{path.name} ({name})"
    # The file is plain ASCII: everything outside it is written as \U+XXXX.
    tags = raw_tags(path)
    header = dict()
    for i, (code, value) in enumerate(tags):
        if code == "9":
            header[value] = tags[i + 1][1] if i + 1 < len(tags) else None
    check(header.get("$ACADVER") == ACADVER[name], f"{label}: $ACADVER {header.get('$ACADVER')}")
    # Handles of records; a header variable's value (group 9 before it) is not one.
    handles = [int(value, 16) for i, (code, value) in enumerate(tags)
               if code in ("5", "105") and (i == 0 or tags[i - 1][0] != "9")]
    if handles:
        check(len(handles) == len(set(handles)), f"{label}: a handle is used twice")
        seed = int(header.get("$HANDSEED", "0"), 16)
        check(seed > max(handles), f"{label}: $HANDSEED {seed:X} not above {max(handles):X}")

    doc = ezdxf.readfile(str(path))
    auditor = doc.audit()
    check(not auditor.errors, f"{label}: ezdxf audit errors {[e.message for e in auditor.errors]}")

    layers = expected["class_layers"]
    part_layer, name_layer, dim_layer, offcut_layer, offcut_dim_layer, header_layer = layers
    for layer in set(layers):
        check(doc.layers.has_entry(layer), f"{label}: layer {layer} missing from the table")
    by_layer = collections.defaultdict(list)
    for entity in doc.modelspace():
        by_layer[(entity.dxf.layer, entity.dxftype())].append(entity)

    rect_type = "LWPOLYLINE" if name in ("AutoCAD R14", "AutoCAD 2000", "AutoCAD 2002",
                                         "AutoCAD 2004") else "POLYLINE"
    text_type = "MTEXT" if rect_type == "LWPOLYLINE" or name == "AutoCAD R13" else "TEXT"
    parts = by_layer[(part_layer, rect_type)]
    offcuts = by_layer[(offcut_layer, rect_type)]
    check(len(parts) == expected["parts"], f"{label}: {len(parts)} part rectangles")
    check(len(offcuts) == expected["offcuts"], f"{label}: {len(offcuts)} offcut rectangles")

    names = sorted(text_of(e) for e in by_layer[(name_layer, text_type)])
    check(names == sorted(expected["names"]), f"{label}: names read back as {names}")
    dims = by_layer[(dim_layer, text_type)]
    if offcut_dim_layer != dim_layer:
        dims += by_layer[(offcut_dim_layer, text_type)]
    check(len(dims) == 2 * (expected["parts"] + expected["offcuts"]),
          f"{label}: {len(dims)} dimension texts")
    headers = [text_of(e) for e in by_layer[(header_layer, text_type)]]
    check(len(headers) == expected["layouts"], f"{label}: {len(headers)} layout headers")
    for header_text, description in zip(headers, expected["descriptions"]):
        check(header_text.startswith(description + " "),
              f"{label}: header {header_text!r} does not start with {description!r}")

    points = [p for e in parts + offcuts for p in vertices(e)]
    check(all(len(vertices(e)) == 4 for e in parts + offcuts), f"{label}: a rectangle without 4 corners")
    if points:
        extmin, extmax = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
        limmax = doc.header["$LIMMAX"]
        max_x = max(p[0] for p in points)
        max_y = max(p[1] for p in points)
        check(tuple(extmin)[:2] == (0.0, 0.0), f"{label}: $EXTMIN {extmin}")
        check(abs(extmax[0] - max_x) < 1e-6, f"{label}: $EXTMAX x {extmax[0]} for {max_x}")
        check(0 <= extmax[1] - max_y <= expected["kerf_mm"] / 2 + 1e-6,
              f"{label}: $EXTMAX y {extmax[1]} for {max_y}")
        check(tuple(limmax)[:2] == tuple(extmax)[:2], f"{label}: $LIMMAX {limmax}")
        check(min(p[0] for p in points) >= 0 and min(p[1] for p in points) >= 0,
              f"{label}: a rectangle below the extents")


def main():
    sample, program_folder, project, work = sys.argv[1:5]
    work = pathlib.Path(work)
    subprocess.run([sample, program_folder, project, str(work)], check=True)
    expected = json.loads((work / "expected.json").read_text(encoding="utf-8"))
    check(len(expected["versions"]) == 10, f"{len(expected['versions'])} versions in the settings")
    for index, name in enumerate(expected["versions"]):
        try:
            check_file(work / f"{index}.dxf", name, expected)
        except Exception as error:  # a reader error is a failure of that version, not a crash
            failures.append(f"{index}.dxf ({name}): {type(error).__name__}: {error}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(expected['versions'])} versions read back, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
