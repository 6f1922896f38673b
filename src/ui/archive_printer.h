// Printing the archive list on a QPrinter: a printer chosen in the print dialog, or a PDF file
// when the dialog prints to a file. The page geometry of the list comes from the core.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QPrinter;

namespace trimora {

// Language text shown when the list could not be printed.
inline constexpr int kTextArchiveNotPrinted = 161;

// False when the printer (or the PDF file) could not be started.
bool PrintArchiveOnPrinter(QPrinter& printer, const std::vector<std::string>& lines,
                           const QString& title);

}  // namespace trimora
