// The computed layouts inside the project document: `diagrams/elements` with one `e` per
// placed part and `diagrams/offcuts` with one `o` per offcut, every child a decimal integer
// in Tenths. One field table per record names its children for the writer and the reader
// alike, so the two can never disagree about a name or its order.
#pragma once

#include <cstdint>

#include <pugixml.hpp>

#include "core/run_records.h"

namespace trimora {

// Writes both lists into `diagrams`, replacing any items a template carried.
void WriteLayoutRecords(pugi::xml_node diagrams, const RunResult& result);

// Reads both lists; false when a count is missing, malformed, above its limit or does not
// match the items, or when a child is missing or not an integer. `result` is only complete
// when true is returned.
bool ReadLayoutRecords(pugi::xml_node diagrams, int32_t maxPlacedParts, int32_t maxOffcuts,
                       RunResult& result);

}  // namespace trimora
