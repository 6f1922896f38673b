// Every output that names a result's sheets names its material too, and the part list groups
// the parts by it; a job without materials says nothing about them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dxf/dxf_writer.h"
#include "labels/label_printing.h"
#include "output/cut_list.h"
#include "output/diagram.h"
#include "output/printing.h"
#include "output/table_printout.h"
#include "support/recording_canvas.h"

namespace trimora {
namespace {

// Turns text id n into "T<n>", so the expectations show which text an output used.
std::string Text(int n) {
    return "T" + std::to_string(n);
}

// Two boards of different materials, one layout each: parts 1 and 3 (white) on sheet 1, part
// 2 (oak) on sheet 2. Sheet row 1's description only repeats its material; row 2 has a price.
Project TwoMaterials() {
    Project p;
    p.SheetRowCount = 2;
    p.PartRowCount = 3;
    const char* descriptions[] = {"melamine white 18", "Oak"};
    for (int r = 1; r <= 2; ++r) {
        p.sheets.SetCell(1, r, "2800");
        p.sheets.SetCell(2, r, "2070");
        p.sheets.SetCell(3, r, "1");
        p.sheets.SetCell(4, r, descriptions[r - 1]);
        // Sheet instances carry ten times the cell sizes, 28000 x 20700 for the 2800 x 2070 cells.
        p.input.SheetInstances.push_back({28000, 20700, 1, r, r});
    }
    p.sheets.At(1).material = "Melamine white 18";
    p.sheets.At(2).material = "Oak decor 18";
    p.sheets.At(2).price = "45.50";
    const char* initials[] = {"SIDE", "DOOR", "SHELF"};
    // Part 2 writes the oak material in lower case with a trailing space. The outputs still group
    // it under sheet 2's "Oak decor 18", while its own label and code repeat its spelling as
    // given.
    const char* materials[] = {"Melamine white 18", "oak decor 18 ", "Melamine white 18"};
    for (int r = 1; r <= 3; ++r) {
        p.parts.SetCell(1, r, "600");
        p.parts.SetCell(2, r, "400");
        p.parts.SetCell(3, r, "1");
        p.parts.SetCell(4, r, initials[r - 1]);
        p.parts.At(r).material = materials[r - 1];
    }
    p.result.PlacedParts = {
        {1, 0, 0, 6004, 4004, 0, 1}, {2, 0, 0, 6004, 4004, 0, 2}, {1, 6004, 0, 12008, 4004, 0, 3}};
    p.result.Offcuts = {{1, 0, 4004, 28000, 20700}, {2, 0, 4004, 28000, 20700}};
    return p;
}

Project WithoutMaterials() {
    // Keeps sizes, descriptions and layouts and clears only the materials and the price, so any
    // material text left in an output would have to come from a material field.
    Project p = TwoMaterials();
    for (int r = 1; r <= 2; ++r) p.sheets.At(r).material.clear();
    p.sheets.At(2).price.clear();
    for (int r = 1; r <= 3; ++r) p.parts.At(r).material.clear();
    return p;
}

LayoutList Layouts(const Project& p) {
    return BuildLayoutList(p.input.SheetInstances, p.result.PlacedParts, true, p.SheetRowCount);
}

// Paints both layouts, indices 0 and 1, and collects the Label7 line of each, one per line.
std::string Diagram(const Project& p) {
    test::RecordingCanvas canvas;
    DiagramOptions options;
    std::string out;
    for (int32_t i = 0; i < 2; ++i)
        out += PaintLayout(canvas, p, Layouts(p), i, 777, 434, options, Text).Label7 + "\n";
    return out;
}

// The captions of the printed diagrams (7-point texts), bold ones marked with *.
std::string PrintedCaptions(const Project& p) {
    test::RecordingPrintTarget target;
    target.pixelsPerPoint = 4;
    PrintSettings settings;
    settings.lengthUnit = 0;
    settings.areaStyle = 2;
    DiagramJob job;
    job.span = {0, 1};
    job.projectFileName = "kitchen.trp";
    // A return of 0 means the document printed; the span 0..1 covers both layouts.
    EXPECT_EQ(PrintDiagramDocument(target, p, Layouts(p), job, settings, Text), 0);
    std::string out;
    for (const test::CanvasCall& c : target.calls)
        if (c.kind == test::CallKind::Text && c.font.size == 7)
            out += (c.font.bold ? "*" : "") + c.text + "\n";
    return out;
}

std::string Cuts(const Project& p) {
    // Joins the text and the CSV cut lists so that one ordered search covers both.
    return CutListText(p, Layouts(p), 0, 40, Text) + CutListCsv(p, Layouts(p), 0, 40, Text);
}

std::string Dxf(const Project& p) {
    DxfExportOptions options;
    options.versionName = "AutoCAD 2000";
    options.layerNames = {"0", "Parts", "Names", "Dims", "Offcuts", "Headers"};
    options.classes = {{{false, "Parts"},
                        {false, "Names"},
                        {false, "Dims"},
                        {false, "Offcuts"},
                        {false, "Dims"},
                        {true, "Headers"}}};
    options.areaStyle = 2;
    std::string out;
    // Each DXF line becomes one text line, so fragments can be found anywhere in the export.
    for (const std::string& line : ComposeDxf(options, p, Layouts(p)).lines) out += line + "\n";
    return out;
}

// The material line of a part, a used sheet and an offcut label, and a part's code.
std::string Labels(const Project& p) {
    LabelSources sources;
    sources.project = &p;
    sources.layouts = Layouts(p);
    sources.projectName = "kitchen";
    LabelClassContent content;
    // Only the name and material items are switched on, each with its prefix, so every drawn line
    // starts with "Name: " or "Mat: ".
    content.items[static_cast<size_t>(LabelItemKind::Name)] = {true, false, 8, "Name: "};
    content.items[static_cast<size_t>(LabelItemKind::Material)] = {true, true, 9, "Mat: "};
    std::string out;
    // Going by the expectations, part ref 2 is DOOR, used sheet 1 is the oak sheet, and offcut 0
    // lies on white melamine and draws only its material line.
    for (const LabelRef ref : {LabelRef{LabelClass::Parts, 2}, LabelRef{LabelClass::UsedSheets, 1},
                               LabelRef{LabelClass::Offcuts, 0}})
        for (const LabelLine& line : LabelLines(ref, content, sources))
            if (line.drawn) out += line.text + "\n";
    // The QR content of part 2 follows the drawn lines.
    return out + LabelQrContent({LabelClass::Parts, 2}, 0, sources) + "\n";
}

std::string Printouts(const Project& p) {
    std::string out;
    for (const RichText& printout :
         {SheetListPrintout(p, 0, "D", Text), PartListPrintout(p, 0, "D", Text)})
        for (const RichLine& line : printout) out += line.text + "\n";
    return out;
}

struct Case {
    const char* name;
    std::function<std::string(const Project&)> output;
    std::vector<std::string> expected;  // in this order
};

// Every list holds the white sheet's fragment before the oak one. In the part list, the white
// group holds parts 1 and 3 before the oak group with part 2, and the sheet list puts sheet 2's
// price after text T932.
const Case kCases[] = {
    {"diagram size line",
     Diagram,
     {"T930: Melamine white 18 \u00B7 T70 ", "T930: Oak decor 18 \u00B7 T70 "}},
    {"printed caption",
     PrintedCaptions,
     {"*T930: Melamine white 18 \u00B7 \n2800x2070=5.796",
      "*T930: Oak decor 18 \u00B7 \nOak 2800x2070"}},
    {"cut list",
     Cuts,
     {"T196 1 (x1)  2800 x 2070 mm  T930: Melamine white 18\n",
      "T196 2 (x1)  2800 x 2070 mm  T930: Oak decor 18\n", ",kerf,pieces,material\n",
      ",Melamine white 18\n", ",Oak decor 18\n"}},
    {"dxf header", Dxf, {"Melamine white 18 | 2800x2070=", "Oak decor 18 | Oak 2800x2070="}},
    {"labels",
     Labels,
     {"Name: DOOR\nMat: oak decor 18 \n", "Name: Oak\nMat: Oak decor 18\n",
      "Mat: Melamine white 18\n", "Size: 600 x 400\nMaterial: oak decor 18 "}},
    {"printouts",
     Printouts,
     {"'melamine white 18'  T930: Melamine white 18\n", "'Oak'  T930: Oak decor 18  T932: 45.50\n",
      "   T930: Melamine white 18\n      1.", "\n      3.", "\n\n   T930: Oak decor 18\n      2."}},
};

TEST(MaterialOutputs, NameTheMaterialOfEverySheet) {
    const Project project = TwoMaterials();
    for (const Case& c : kCases) {
        // SCOPED_TRACE adds the case name to every failure inside the loop.
        SCOPED_TRACE(c.name);
        const std::string out = c.output(project);
        size_t at = 0;
        for (const std::string& expected : c.expected) {
            // Searching from just past the previous match forces the fragments to appear in the
            // listed order and without overlapping.
            const size_t found = out.find(expected, at);
            ASSERT_NE(found, std::string::npos) << "missing: " << expected << "\nin:\n" << out;
            at = found + expected.size();
        }
    }
}

TEST(MaterialOutputs, AJobWithoutMaterialsNamesNone) {
    const Project project = WithoutMaterials();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string out = c.output(project);
        // T930 heads a named material and T931 an unnamed one, so neither may appear. "aterial"
        // catches both "Material" and "material".
        EXPECT_EQ(out.find("T930"), std::string::npos) << out;
        EXPECT_EQ(out.find("T931"), std::string::npos) << out;
        EXPECT_EQ(out.find("Oak decor"), std::string::npos) << out;
        EXPECT_EQ(out.find("Melamine white"), std::string::npos) << out;
        EXPECT_EQ(out.find("aterial"), std::string::npos) << out;
        EXPECT_EQ(out.find("Mat: "), std::string::npos) << out;
    }
}

TEST(MaterialOutputs, PartsWithoutMaterialGetTheirOwnGroup) {
    Project project = TwoMaterials();
    // Part 3 loses its material, while part 1 on the same sheet keeps it.
    project.parts.At(3).material.clear();
    std::string out;
    for (const RichLine& line : PartListPrintout(project, 0, "D", Text)) out += line.text + "\n";
    EXPECT_NE(out.find("   T930: Melamine white 18\n      1."), std::string::npos) << out;
    // The empty material still forms a group of its own, headed by T931 alone, and it holds part
    // 3.
    EXPECT_NE(out.find("   T931\n      3."), std::string::npos) << out;
    // The sheet-only materials come first, then those only parts name: the empty one last.
    EXPECT_LT(out.find("T930: Oak decor 18"), out.find("T931")) << out;
}

}  // namespace
}  // namespace trimora
