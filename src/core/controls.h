// The controls that outcomes of the core refer to: which field gets the focus or a new text,
// and which control a message box is placed by. The windows map each to their own control
// (the desktop program by its object name, in one place).
#pragma once

namespace trimora {

enum class Control {
    None,
    // Quick entry of the sheet table: description, length, width, quantity.
    Edit1,
    Edit2,
    Edit3,
    Edit4,
    // The board's material and price in the sheet entry.
    SheetMaterial,
    SheetPrice,
    // Quick entry of the part table: initials, length, width, quantity, banded edges.
    Edit5,
    Edit6,
    Edit7,
    Edit8,
    Edit16,
    Edit17,
    PartMaterial,  // the material of new parts
    BitBtn3,       // clears the sheet table
    StringGrid1,   // the sheet table
    StringGrid2,   // the part table
};

}  // namespace trimora
