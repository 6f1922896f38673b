/*
 * Builds the cut list of a project's layouts. For each layout, CutsOfSheet gathers the placed
 * parts and offcuts of its sheet and gets the saw cuts from BuildCutSequence. CutListRows turns
 * each cut into six text cells, and CutListText lays them out as an aligned plain-text table under
 * a title, ending with the total sawn length. CutListCsv writes the same cuts as one
 * comma-separated line each, with fixed English words and column names. Looked-up texts come
 * through a TextLookup; when it is empty, every looked-up text is empty. Column widths count UTF-8
 * characters rather than bytes.
 */
#include "output/cut_list.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "core/materials.h"
#include "core/text_numbers.h"
#include "output/diagram.h"
#include "output/sheet_material.h"

namespace trimora {

namespace {

// An empty lookup gives an empty text instead of calling an empty std::function, which would throw
// bad_function_call.
std::string T(const TextLookup& text, int number) {
    return text ? text(number) : std::string();
}

// Only blanks and tabs are stripped, at both ends; a string of nothing but these gives an empty
// string.
std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// A field is quoted only when it holds a comma, a quote or a line break, and inner quotes are
// doubled: 5"x3 becomes "5""x3".
std::string Csv(const std::string& field) {
    if (field.find_first_of(",\"\n\r") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Counts every byte except UTF-8 continuation bytes (bit pattern 10xxxxxx), so a two-byte letter
// such as "ä" counts as one character.
size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// A text already as wide as `width`, or wider, comes back unchanged; an overlong cell widens its
// line instead of being cut.
std::string PadLeft(const std::string& s, size_t width) {
    const size_t n = Utf8Length(s);
    return n >= width ? s : std::string(width - n, ' ') + s;
}

std::string PadRight(const std::string& s, size_t width) {
    const size_t n = Utf8Length(s);
    return n >= width ? s : s + std::string(width - n, ' ');
}

}  // namespace

// `sheet` counts from 1 into SheetInstances; a number outside that range returns with `cuts`
// unset. FreedPiecesText reads a cut's freedParts and freedOffcuts as indexes into the filtered
// `parts` and `offcuts` built here, so these must keep the result's order.
SheetCuts CutsOfSheet(const Project& project, int32_t sheet, Tenths kerf) {
    SheetCuts out;
    out.sheet = sheet;
    const auto& sheets = project.input.SheetInstances;
    if (sheet < 1 || static_cast<size_t>(sheet) > sheets.size()) return out;
    out.length = sheets[static_cast<size_t>(sheet) - 1].length;
    const Tenths trimX = sheets[static_cast<size_t>(sheet) - 1].trimX;
    const Tenths trimY = sheets[static_cast<size_t>(sheet) - 1].trimY;
    out.width = sheets[static_cast<size_t>(sheet) - 1].width;
    for (const PlacedPart& p : project.result.PlacedParts)
        if (p.sheet == sheet) out.parts.push_back(p);
    for (const Offcut& o : project.result.Offcuts)
        if (o.sheet == sheet) out.offcuts.push_back(o);
    // The cut sequence also gets the sheet's trims and the saw rules from MaxStages and FirstCut.
    out.cuts = BuildCutSequence({out.length, out.width, out.parts, out.offcuts, trimX, trimY}, kerf,
                                CutRulesOf(project.input.MaxStages, project.input.FirstCut));
    return out;
}

// Splits the looked-up text at ';' into trimmed headings. Anything past the sixth is dropped, and
// missing ones are left empty, so callers can index 0 to 5 without checks. For example, "No; Stage
// ;Dir" gives "No", "Stage", "Dir", "", "", "".
std::vector<std::string> CutListHeadings(const TextLookup& text) {
    std::vector<std::string> headings;
    std::string all = T(text, kTextCutListHeadings);
    size_t start = 0;
    while (headings.size() < 6) {
        const size_t end = all.find(';', start);
        headings.push_back(
            Trimmed(all.substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    headings.resize(6);
    return headings;
}

std::string DirectionText(CutDirection direction, const TextLookup& text) {
    return T(text, direction == CutDirection::kAlongLength ? kTextAlongLength : kTextAcrossLength);
}

// Pieces are joined by ", ". Indexes outside the sheet's vectors are skipped.
std::string FreedPiecesText(const Project& project, const SheetCuts& sheet, const SawCut& cut,
                            LengthUnit unit, Tenths kerf) {
    std::string out;
    auto add = [&out](const std::string& piece) {
        if (!out.empty()) out += ", ";
        out += piece;
    };
    for (int32_t i : cut.freedParts) {
        if (i < 0 || static_cast<size_t>(i) >= sheet.parts.size()) continue;
        const PlacedPart& p = sheet.parts[static_cast<size_t>(i)];
        std::string initials = Trimmed(project.parts[p.row].initials);
        // A placed part's rectangle includes one kerf, so the kerf is subtracted from each side: a
        // part spanning 0 to 6030 with kerf 30 shows as 6000.
        if (initials.empty())
            initials = FormatLength(p.x2 - p.x1 - kerf, unit) + "x" +
                       FormatLength(p.y2 - p.y1 - kerf, unit);
        add(initials);
    }
    for (int32_t i : cut.freedOffcuts) {
        if (i < 0 || static_cast<size_t>(i) >= sheet.offcuts.size()) continue;
        const ShownSize shown =
            ShownOffcutSize(sheet.offcuts[static_cast<size_t>(i)], sheet.length, sheet.width, kerf);
        add("[" + FormatLength(shown.length, unit) + "x" + FormatLength(shown.width, unit) + "]");
    }
    return out;
}

// Gives one row per cut, in sequence order. The position cell shows the cut's offset, not its
// position. A sheet without cuts gives no rows.
std::vector<CutListRow> CutListRows(const Project& project, const SheetCuts& sheet, LengthUnit unit,
                                    Tenths kerf, const TextLookup& text) {
    std::vector<CutListRow> rows;
    if (!sheet.cuts) return rows;
    for (const SawCut& c : *sheet.cuts)
        rows.push_back({std::to_string(c.number), std::to_string(c.stage),
                        DirectionText(c.direction, text), FormatLength(c.offset, unit),
                        FormatLength(c.sawn, unit),
                        FreedPiecesText(project, sheet, c, unit, kerf)});
    return rows;
}

std::string CutListTitle(const Project& project, const LayoutList& layouts, int32_t layoutIndex,
                         LengthUnit unit, const TextLookup& text) {
    // An index outside the layouts gives an empty title. The layout number in the title counts
    // from 1.
    if (layoutIndex < 0 || layoutIndex >= layouts.LayoutCount()) return {};
    const Layout& layout = layouts.layouts[static_cast<size_t>(layoutIndex)];
    std::string title = T(text, kTextCutListTitle) + " " + std::to_string(layoutIndex + 1) + " (x" +
                        std::to_string(layout.repeatCount) + ")";
    const auto& sheets = project.input.SheetInstances;
    // The sheet size, unit suffix and material are added only when the layout names an existing
    // sheet. The material is added only when its caption is not empty.
    if (layout.sheet >= 1 && static_cast<size_t>(layout.sheet) <= sheets.size()) {
        const SheetInstance& s = sheets[static_cast<size_t>(layout.sheet) - 1];
        title += "  " + FormatLength(s.length, unit) + " x " + FormatLength(s.width, unit) + " " +
                 LengthUnitSuffix(unit, true);
        const std::string material = MaterialCaption(RunSheetMaterial(project, s.row), text);
        if (!material.empty()) title += "  " + material;
    }
    return title;
}

// Layouts are separated by a blank line. Each layout's column widths start at the headings' widths
// and grow to its widest cell, so every layout's table is aligned on its own.
std::string CutListText(const Project& project, const LayoutList& layouts, LengthUnit unit,
                        Tenths kerf, const TextLookup& text) {
    std::ostringstream out;
    const std::vector<std::string> headings = CutListHeadings(text);
    for (int32_t i = 0; i < layouts.LayoutCount(); ++i) {
        if (i > 0) out << "\n";
        out << CutListTitle(project, layouts, i, unit, text) << "\n";
        const SheetCuts sheet =
            CutsOfSheet(project, layouts.layouts[static_cast<size_t>(i)].sheet, kerf);
        // A layout that no saw can cut gets a single "-" line instead of a table.
        if (!sheet.cuts) {
            out << "  -\n";
            continue;
        }
        const std::vector<CutListRow> rows = CutListRows(project, sheet, unit, kerf, text);
        std::vector<size_t> width(6);
        for (size_t c = 0; c < 6; ++c) width[c] = Utf8Length(headings[c]);
        for (const CutListRow& r : rows) {
            const std::string* cells[] = {&r.number,   &r.stage,  &r.direction,
                                          &r.position, &r.length, &r.pieces};
            for (size_t c = 0; c < 6; ++c) width[c] = std::max(width[c], Utf8Length(*cells[c]));
        }
        // The pieces column comes last and is not padded. Trimming trailing blanks removes the
        // padding left behind when the later cells are empty.
        auto line = [&](const std::string* cells[6]) {
            std::string s = "  " + PadLeft(*cells[0], width[0]) + "  " +
                            PadLeft(*cells[1], width[1]) + "  " + PadRight(*cells[2], width[2]) +
                            "  " + PadLeft(*cells[3], width[3]) + "  " +
                            PadLeft(*cells[4], width[4]) + "  " + *cells[5];
            s.erase(s.find_last_not_of(' ') + 1);
            out << s << "\n";
        };
        const std::string* head[] = {&headings[0], &headings[1], &headings[2],
                                     &headings[3], &headings[4], &headings[5]};
        line(head);
        for (const CutListRow& r : rows) {
            const std::string* cells[] = {&r.number,   &r.stage,  &r.direction,
                                          &r.position, &r.length, &r.pieces};
            line(cells);
        }
        // The total sawn length is clamped to the largest Tenths value before the narrowing cast,
        // so a very large sum cannot wrap.
        out << "  " << T(text, kTextCuttingLength) << ": "
            << FormatLength(static_cast<Tenths>(std::min<int64_t>(
                                TotalSawnLength(*sheet.cuts), std::numeric_limits<Tenths>::max())),
                            unit)
            << " " << LengthUnitSuffix(unit, false) << "\n";
    }
    return out.str();
}

// Layouts without cuts write no lines. The layout number counts from 1. Direction uses the fixed
// words "along" and "across" rather than translated texts. The "position" column holds the cut's
// offset, and "line" holds its position.
std::string CutListCsv(const Project& project, const LayoutList& layouts, LengthUnit unit,
                       Tenths kerf, const TextLookup& text) {
    std::ostringstream out;
    // A job with materials names each cut's board in one more column at the end, so that
    // scripts reading the older columns by place still find them.
    const bool materials = UsesMaterials(project);
    out << "layout,sheet,repeat,number,stage,direction,position,line,length,kerf,pieces"
        << (materials ? ",material\n" : "\n");
    for (int32_t i = 0; i < layouts.LayoutCount(); ++i) {
        const Layout& layout = layouts.layouts[static_cast<size_t>(i)];
        const SheetCuts sheet = CutsOfSheet(project, layout.sheet, kerf);
        if (!sheet.cuts) continue;
        for (const SawCut& c : *sheet.cuts)
            out << i + 1 << "," << layout.sheet << "," << layout.repeatCount << "," << c.number
                << "," << c.stage << ","
                << (c.direction == CutDirection::kAlongLength ? "along" : "across") << ","
                << Csv(FormatLength(c.offset, unit)) << "," << Csv(FormatLength(c.position, unit))
                << "," << Csv(FormatLength(c.sawn, unit)) << "," << Csv(FormatLength(c.kerf, unit))
                << "," << Csv(FreedPiecesText(project, sheet, c, unit, kerf))
                << (materials ? "," + Csv(ResultSheetMaterial(project, layout.sheet)) : "") << "\n";
    }
    return out.str();
}

}  // namespace trimora
