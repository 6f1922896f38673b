// Small pictures drawn in code, and the tool-bar icons: the desktop's icon theme where it
// has them, else the program's own (src/ui/icons, drawn by tools/draw_icons.py).
#pragma once

#include <QIcon>
#include <QPixmap>

namespace trimora {

// The grain pictures of the part table and of the grain toggle: "keep" shows grain lines
// (the part keeps its orientation), otherwise a turning arrow (the part may be turned).
QPixmap GrainPixmap(bool keep, int size = 16);
QIcon GrainIcon(bool keep);

// A tool-bar icon by its icon-theme name (document-open, document-print, ...), falling back
// on the bundled picture of that name. Its disabled state is grey and faint, so that a
// command that cannot be chosen is plain to see.
QIcon ToolBarIcon(const QString& themeName);
// The faint grey picture of a disabled command.
QPixmap DisabledLook(const QPixmap& pixmap);

// The "x" between the length and the width fields of the part entry.
QPixmap TimesPixmap(int size = 10);

}  // namespace trimora
