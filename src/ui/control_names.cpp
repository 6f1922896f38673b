/*
 * Turns each Control enumerator into the object name its widget carries, using one switch case per
 * enumerator. Control::None gives an empty string, and so does any value without a case, through
 * the return after the switch. A new Control value needs its own case here, matching the widget's
 * object name, or it maps to an empty name.
 */
#include "ui/control_names.h"

namespace trimora {

QString ControlObjectName(Control control) {
    switch (control) {
        case Control::None:
            return {};
        case Control::Edit1:
            return QStringLiteral("Edit1");
        case Control::Edit2:
            return QStringLiteral("Edit2");
        case Control::Edit3:
            return QStringLiteral("Edit3");
        case Control::Edit4:
            return QStringLiteral("Edit4");
        case Control::Edit5:
            return QStringLiteral("Edit5");
        case Control::Edit6:
            return QStringLiteral("Edit6");
        case Control::Edit7:
            return QStringLiteral("Edit7");
        case Control::Edit8:
            return QStringLiteral("Edit8");
        case Control::Edit16:
            return QStringLiteral("Edit16");
        case Control::Edit17:
            return QStringLiteral("Edit17");
        case Control::SheetMaterial:
            return QStringLiteral("SheetMaterial");
        case Control::SheetPrice:
            return QStringLiteral("SheetPrice");
        case Control::PartMaterial:
            return QStringLiteral("PartMaterial");
        case Control::BitBtn3:
            return QStringLiteral("BitBtn3");
        case Control::StringGrid1:
            return QStringLiteral("StringGrid1");
        case Control::StringGrid2:
            return QStringLiteral("StringGrid2");
    }
    return {};
}

}  // namespace trimora
