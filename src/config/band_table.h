// Edge band types: the table kept in Config/bands.trb and the band type dialog's grid.
// The file stores every value as text; lengths and prices are written in one length unit,
// which the file records in the price of band entry 0 ("per mm"): that entry is never priced,
// so readers that do not know the mark leave it alone. A file without the mark is in the
// unit the user works in, as the settings store it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/band_records.h"
#include "core/length_units.h"
#include "core/text_numbers.h"

namespace trimora {

inline constexpr int kMaxBandTypes = 50;

// "per mm", "per cm", "per m", "per in": the unit a band price of that length unit is per
// (every inch unit prices per inch), after the word of kTextPricePer.
std::string PricePerUnit(const std::string& perWord, LengthUnit unit);

struct BandLoadResult {
    BandTable table;
    int error = 0;  // 0, kTextTooManyBandTypes (first 50 kept) or kTextBandFileUnreadable
};

// Config/bands.trb inside the program folder.
std::filesystem::path BandTypesFile(const std::filesystem::path& programFolder);

// Five lines per band type; an incomplete last record is ignored. Reads at most what the
// table can hold, so an oversized or hostile file costs no more than a valid one.
BandLoadResult LoadBandTypes(const std::filesystem::path& file);
BandLoadResult ParseBandTypes(std::string_view content);

// Five CR LF terminated lines per record.
std::string SerializeBandTypes(const BandTable& table);
// Replaces the file only once the new table is complete (a uniquely named temporary file
// beside it), so a failed save keeps the old table. Returns 0 or kTextBandFileNotWritten.
int SaveBandTypes(const std::filesystem::path& file, const BandTable& table);

// The unit the table records in band entry 0, if any.
std::optional<LengthUnit> RecordedBandUnit(const BandTable& table);
// Records the unit in band entry 0 (nothing happens to a table without entry 0).
void RecordBandUnit(BandTable& table, LengthUnit unit);

// Unit change: columns 1 and 3 of every entry but entry 0 are parsed in the old unit and
// written in the new one, and the prices (column 4) are re-expressed per the new unit so
// that a length costs the same; the table then records the new unit. A length that does
// not parse keeps its text; the count of such cells is returned (the caller warns once for
// each, language text 295). A price that is no number keeps its text (the bill names it).
int ConvertBandLengths(BandTable& table, LengthUnit from, LengthUnit to);

// A table as read, re-expressed in `unit`: from the unit it records, or from `assumed` when
// it records none. Returns the cells that could not be converted.
int ExpressBandTable(BandTable& table, LengthUnit unit, LengthUnit assumed);

struct BandCellCheck {
    int error = 0;          // 0, or the language text number of the length check
    bool restored = false;  // the cell got its remembered text back; keep the selection on it
};

// The grid of the band type dialog: row 0 the header, row 1 band entry 0 (fixed, neither
// editable nor deletable), rows 2.. the other band types.
class BandGrid {
public:
    BandGrid() = default;
    explicit BandGrid(const BandTable& table);

    // Band rows + 1, like the grid's own row count.
    int RowCount() const { return static_cast<int>(rows_.size()) + 1; }
    const std::string& Cell(int column, int row) const;
    // The in-place editor's text; row 1 and the header are fixed and ignore it.
    void SetCell(int column, int row, std::string text);

    // Selecting a cell remembers its text for undoing a rejected edit.
    void SelectCell(int column, int row);
    // End of an edit: columns 1 and 3 must be lengths in the unit and are canonicalised.
    BandCellCheck ValidateCell(int column, int row, LengthUnit unit);

    // Newbandtype1: one more, empty row. Returns 0, or kTextTooManyBandTypes when the table
    // is full.
    int AddRow();
    // Deleterow1 is enabled only with at least three band types.
    bool DeleteEnabled() const { return RowCount() > 3; }
    // Only rows 2.. with a name can be deleted (after a Yes to kTextDeleteBandType).
    bool CanDeleteRow(int row) const;
    bool DeleteRow(int row);

    // What OK saves: row 1 and every other row whose columns 1 and 3 are both filled.
    BandTable ToTable() const;

private:
    std::vector<BandRecord> rows_;  // rows_[i] is grid row i + 1
    std::string remembered_;
};

}  // namespace trimora
