// Printing from the window: the print options panel TPrnEx, the dialogs the print commands
// show (behind an interface, so tests can answer them), and the commands themselves. The
// pages come from the core; these functions only choose a printer or a file and report.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/project.h"
#include "output/layout_list.h"
#include "output/printing.h"
#include "output/report.h"
#include "paint/layouts_pdf.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QRadioButton;

namespace trimora {

// The options panel of the print dialog: layouts per page and the two switches. Clicking a
// switch writes its setting at once, whatever becomes of the dialog.
class TPrnEx : public QWidget {
    Q_OBJECT
public:
    explicit TPrnEx(Settings& settings, QWidget* parent = nullptr);

    // The switches start from the settings each time the panel is shown with a dialog; the
    // panel's title (the tab it gets in the print dialog) is its group's caption.
    void FormShow();
    // 1, 2 or 4: the choice lasts while the program runs.
    int LayoutsPerPage() const;
    void SetLayoutsPerPage(int layouts);

    void chk_print_coverClick();
    void chk_print_reportClick();
    void chk_print_cutsClick();

    QCheckBox* CoverBox() const { return chk_print_cover; }
    QCheckBox* ReportBox() const { return chk_print_report; }
    QCheckBox* CutsBox() const { return chk_print_cuts; }

private:
    Settings& settings_;
    QLabel* Image1 = nullptr;
    QWidget* Panel2 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* items_ = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* chk_print_cover = nullptr;
    QCheckBox* chk_print_report = nullptr;
    QCheckBox* chk_print_cuts = nullptr;
};

// The dialogs of the print commands.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The platform print dialog on the printer, with the options panel beside the standard
    // choices when there is one. With pages, the dialog offers a page range (proposed in
    // it) and the selection. False when cancelled.
    virtual bool ChoosePrinter(QWidget* parent, QPrinter& printer, QWidget* optionsPanel,
                               const ProposedPages* pages) = 0;
    // The pages as they will print; true when the user goes on to print them.
    virtual bool Preview(QWidget* parent, const std::vector<QImage>& pages) = 0;
    virtual void PrinterSetup(QWidget* parent, QPrinter& printer) = 0;
    // The options panel on its own (before a PDF file is written); false when cancelled.
    virtual bool ChooseOptions(QWidget* parent, QWidget* optionsPanel) = 0;
    // Empty when cancelled.
    virtual QString PdfFileName(QWidget* parent, const QString& proposed) = 0;
};

class QtPrintDialogs : public PrintDialogs {
public:
    explicit QtPrintDialogs(std::function<QString(int)> text = {}) : text_(std::move(text)) {}
    bool ChoosePrinter(QWidget* parent, QPrinter& printer, QWidget* optionsPanel,
                       const ProposedPages* pages) override;
    bool Preview(QWidget* parent, const std::vector<QImage>& pages) override;
    void PrinterSetup(QWidget* parent, QPrinter& printer) override;
    bool ChooseOptions(QWidget* parent, QWidget* optionsPanel) override;
    QString PdfFileName(QWidget* parent, const QString& proposed) override;

private:
    std::function<QString(int)> text_;
};

// The dialogs in use; the program starts with QtPrintDialogs. nullptr restores them.
PrintDialogs& PrintDialogsInUse();
void SetPrintDialogs(PrintDialogs* dialogs);

// The whole print command: the dialog with the options panel, a preview, then the cover,
// the report and the diagrams each as a document. False when nothing was printed.
bool PrintLayouts(QWidget* parent, QPrinter& printer, TPrnEx& options,
                  const LayoutPrintSources& sources);

// The same documents as one PDF file, all layouts once. False when cancelled or failed.
bool SaveLayoutsPdf(QWidget* parent, TPrnEx& options, const LayoutPrintSources& sources,
                    const QString& proposedFile);

class PdfFile;

// The file a printer set to print into a PDF file writes, as every file of the program is
// written: complete or not at all. Null when the printer prints on paper.
std::unique_ptr<PdfFile> PdfFileOfPrinter(const QPrinter& printer);

// A text document (report, bill, sheet or part list) after the print dialog, portrait.
bool PrintRichText(QWidget* parent, QPrinter& printer, const RichText& lines,
                   const std::string& title, const RichDocumentStyle& style,
                   const TextLookup& text);

}  // namespace trimora
