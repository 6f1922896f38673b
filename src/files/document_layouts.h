// The computed layouts inside the project document: `diagrams/elements` with one `e` per
// placed part and `diagrams/offcuts` with one `o` per offcut, every child a decimal integer
// in Tenths. One field table per record names its children for the writer and the reader
// alike, so the two can never disagree about a name or its order.
#pragma once

#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "core/project.h"
#include "core/run_records.h"

namespace trimora {

// Writes both lists into `diagrams`, replacing any items a template carried.
void WriteLayoutRecords(pugi::xml_node diagrams, const RunResult& result);

// Reads both lists; false when a count is missing, malformed, above its limit or does not
// match the items, or when a child is missing or not an integer. `result` is only complete
// when true is returned.
bool ReadLayoutRecords(pugi::xml_node diagrams, int32_t maxPlacedParts, int32_t maxOffcuts,
                       RunResult& result);

// The sheets the result was computed on, so that it can be shown on them whatever the
// sheet table holds when the document is read: `diagrams/sheets` with one `s` per sheet row
// of the run (`len` and `wid` in Tenths, `qty` its sheet instances, `descr`, and `mat` and
// `price` when the row has a material or a board price of its own). Readers that
// do not know the element skip it and rebuild the instances from the table, as before.
// Written only for a result; an empty list otherwise.
void WriteResultSheets(pugi::xml_node diagrams, const Project& project);

// Reads the list into `rows`; an absent list, or one of no items, leaves `rows` empty. False
// when the list is malformed, has more than `maxRows` items or stands for more than
// `maxInstances` sheet instances.
bool ReadResultSheets(pugi::xml_node diagrams, int32_t maxRows, int32_t maxInstances,
                      std::vector<RunSheetRow>& rows);

// The saw kerf the result was computed with: `diagrams/kerf`, a decimal integer in Tenths,
// written only for a result whose kerf is known. Readers that do not know the element skip
// it and use their current kerf, as before.
void WriteResultKerf(pugi::xml_node diagrams, const Project& project);

// Reads the kerf into `kerf`: -1 when the element is absent. False when it is present but not
// a decimal integer from 0 to `maxKerf`.
bool ReadResultKerf(pugi::xml_node diagrams, int32_t maxKerf, int32_t& kerf);

// Whether every record can be shown: it names an existing sheet instance (and a placed part
// an existing part row, 1..partRows), a placed part starts inside its sheet (its far sides
// may carry the kerf beyond a far edge) and an offcut ends on it at the latest. Every reader
// that attaches stored layouts asks this, so that what one load accepts, the next one does.
bool LayoutsLieOnSheets(const RunResult& result, const std::vector<SheetInstance>& sheets,
                        int32_t partRows);

// One sheet instance per sheet of every row, numbered in order, as a run expands them.
std::vector<SheetInstance> ExpandSheetRows(const std::vector<RunSheetRow>& rows);

}  // namespace trimora
