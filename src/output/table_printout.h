// The sheet and part lists on paper: plain monospaced lines of the two input tables as they
// are displayed, independent of any result.
#pragma once

#include <string>

#include "core/length_units.h"
#include "core/project.h"
#include "output/report.h"

namespace trimora {

// Heading (title, unit, date) and one line per sheet row, every line bold and raised by
// three pixels. dateText is today's date in the user's date format.
RichText SheetListPrintout(const Project& project, LengthUnit unit, const std::string& dateText,
                           const TextLookup& text);

// Heading and one line per part row: sizes, quantity, initials and the four edges' bands.
RichText PartListPrintout(const Project& project, LengthUnit unit, const std::string& dateText,
                          const TextLookup& text);

}  // namespace trimora
