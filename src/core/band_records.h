// One edge band type and the table of them, as the part table and the report read them.
// The band file and the band type dialog that fill the table live in src/config.
#pragma once

#include <string>
#include <vector>

namespace trimora {

inline constexpr int kBandColumns = 5;

struct BandRecord {
    std::string name;       // column 0: the choice shown in the band lists
    std::string thickness;  // column 1: a length
    std::string mark;       // column 2: the diagram mark
    std::string allowance;  // column 3: a length
    std::string price;      // column 4: price per unit of length

    // Columns 0..4 in file order; any other column reads as empty.
    const std::string& Column(int column) const;
    void SetColumn(int column, std::string text);

    bool operator==(const BandRecord&) const = default;
};

// The texts an edge without band gets when the table has no entry 0 (no band file).
const BandRecord& NoBandRecord();

struct BandTable {
    std::vector<BandRecord> records;  // records[0] is band entry 0, the edge without band

    int Count() const { return static_cast<int>(records.size()); }
    // Entry k, or NoBandRecord() when the table has no such entry.
    const BandRecord& EntryOrNone(int k) const;
    // The names for ComboBox1 and ComboBox2, in table order.
    std::vector<std::string> Names() const;
};

}  // namespace trimora
