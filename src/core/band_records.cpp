/*
 * Gives BandRecord's five text fields numbered access through one table of member pointers, which
 * Column and SetColumn share, so a column number always maps to the same member for reading and
 * writing. BandTable answers a read of a missing entry with one shared fallback record instead of
 * failing.
 */
#include "core/band_records.h"

#include <utility>

namespace trimora {

namespace {

// A static empty string, so that the reference Column returns for an out-of-range column stays
// valid after the call.
const std::string kEmpty;

constexpr std::string BandRecord::*kColumnFields[kBandColumns] = {
    &BandRecord::name, &BandRecord::thickness, &BandRecord::mark, &BandRecord::allowance,
    &BandRecord::price};

}  // namespace

const std::string& BandRecord::Column(int column) const {
    if (column < 0 || column >= kBandColumns) return kEmpty;
    return this->*kColumnFields[column];
}

void BandRecord::SetColumn(int column, std::string text) {
    if (column < 0 || column >= kBandColumns) return;
    this->*kColumnFields[column] = std::move(text);
}

const BandRecord& NoBandRecord() {
    static const BandRecord none{"-", "0", "", "0", "0"};
    return none;
}

const BandRecord& BandTable::EntryOrNone(int k) const {
    if (k < 0 || k >= Count()) return NoBandRecord();
    return records[static_cast<std::size_t>(k)];
}

std::vector<std::string> BandTable::Names() const {
    std::vector<std::string> names;
    names.reserve(records.size());
    for (const auto& record : records) names.push_back(record.name);
    return names;
}

}  // namespace trimora
