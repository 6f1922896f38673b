// Why a command was refused: the language text to show and, where one is at fault, the
// table cell. Run preparation, load and save all answer with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/tables.h"

namespace trimora {

// A cell of one of the two input tables, counted as the grid counts it (1-based). A load
// counts the row in the document it read, whose rows may follow rows already in the table.
struct RefusedCell {
    InputTable table = InputTable::Sheets;
    int32_t row = 0;
    int column = 0;

    bool operator==(const RefusedCell&) const = default;
};

struct Refusal {
    int text = 0;  // a language text number (core/text_numbers.h); 0 when nothing is refused
    std::optional<RefusedCell> cell;  // the cell at fault, when one is
    // The text with its numbers filled in, when it has any; it is shown instead of the text.
    std::string message;

    bool Refused() const { return text != 0; }
};

}  // namespace trimora
