// The object names of the controls that outcomes of the core refer to: the one place where
// a Control becomes the name a widget carries.
#pragma once

#include <QString>

#include "core/controls.h"

namespace trimora {

// The object name of the control; empty for Control::None.
QString ControlObjectName(Control control);

}  // namespace trimora
