/*
 * Builds the print options panel TPrnEx, the Qt versions of the print dialogs, and the commands
 * that drive them. PrintLayouts opens the print dialog with the panel as an extra tab, turns the
 * panel's choices and the dialog's page range into a job, and shows the rendered pages as a
 * preview. It then paints either into a PDF file, when the printer is set to write one, or onto
 * the printer. SaveLayoutsPdf asks for the options and a file name and leaves the writing to
 * WriteLayoutsPdf; PrintRichText prints a text document in the same two ways. Every dialog is
 * reached through PrintDialogsInUse, which SetPrintDialogs can replace.
 */
#include "ui/print_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "core/text_numbers.h"
#include "output/date_format.h"
#include "paint/image_pages.h"
#include "paint/paged_print_target.h"
#include "paint/pdf_file.h"
#include "ui/form_messages.h"

namespace trimora {

namespace {

// Radio button i of the panel stands for kLayoutsPerPage[i] layouts per page; LayoutsPerPage and
// SetLayoutsPerPage both translate through this table.
constexpr int kLayoutsPerPage[] = {1, 2, 4};

// Not owned; nullptr selects the static QtPrintDialogs.
PrintDialogs* installedDialogs = nullptr;

// A printer job that can be dropped when a document fails half-way.
class PrinterTarget final : public PagedPrintTarget {
public:
    explicit PrinterTarget(QPrinter& printer) : PagedPrintTarget(printer), printer_(printer) {}

protected:
    void AbortDevice() override { printer_.abort(); }

private:
    QPrinter& printer_;
};

// An empty TextLookup is wrapped into one that yields empty strings, so the error box still opens
// without texts.
void ShowError(QWidget* parent, const TextLookup& text, int number) {
    ShowLanguageMessage(
        [&text](int n) { return QString::fromStdString(text ? text(n) : std::string()); },
        MessageKind::Error, number, std::nullopt, MessageButtons::Ok, parent);
}

constexpr int kPdfDpi = 300;
constexpr int kLargestPreviewDpi = 300;  // pages of finer printers are previewed at this
constexpr int kPreviewPageWidth = 620;   // pixels of a portrait page on screen

// Every page as the printer will print it, each in its own orientation.
std::vector<QImage> PreviewPages(QPrinter& printer, const PrintLayoutsJob& job,
                                 const LayoutPrintSources& sources) {
    // The printable area is always taken in portrait, whatever the printer is set to, so the image
    // target has one reference size. For example, a 600 dpi printer is previewed at min(600, 300)
    // = 300 dpi.
    QPageLayout portrait = printer.pageLayout();
    portrait.setOrientation(QPageLayout::Portrait);
    ImagePagesTarget pages(portrait.paintRect(QPageLayout::Millimeter).size(),
                           std::min(printer.resolution(), kLargestPreviewDpi), kPreviewPageWidth);
    // Cover, report and diagrams all go into the one image target; Finish closes that document
    // before the pages are read.
    OneDocumentTarget one(pages);
    PrintLayouts(one, *sources.project, *sources.layouts, sources.report, job, sources.settings,
                 sources.text);
    one.Finish();
    return pages.Pages();
}

LayoutsPrintChoices ChoicesOf(const TPrnEx& options) {
    LayoutsPrintChoices choices;
    choices.layoutsPerPage = options.LayoutsPerPage();
    choices.cover = options.CoverBox()->isChecked();
    choices.report = options.ReportBox()->isChecked();
    choices.cuts = options.CutsBox()->isChecked();
    return choices;
}

PrintRange RangeOf(const QPrinter& printer) {
    PrintRange range;
    switch (printer.printRange()) {
        // CurrentPage is treated like a selection, and AllPages keeps the range's defaults. For
        // example, pages 2 to 3 chosen in the dialog give kind Pages with fromPage 2 and toPage 3.
        case QPrinter::Selection:
        case QPrinter::CurrentPage:
            range.kind = PrintRangeKind::Selection;
            break;
        case QPrinter::PageRange:
            range.kind = PrintRangeKind::Pages;
            range.fromPage = printer.fromPage();
            range.toPage = printer.toPage();
            break;
        case QPrinter::AllPages:
            break;
    }
    return range;
}

// The panel goes back to its owner when a dialog that showed it closes.
class PanelReturn {
public:
    // The owner is taken when the guard is made, before any dialog reparents the panel, so the
    // destructor can hand the panel back.
    explicit PanelReturn(QWidget* panel)
        : panel_(panel), owner_(panel ? panel->parentWidget() : nullptr) {}
    ~PanelReturn() {
        if (panel_ == nullptr) return;
        panel_->hide();
        panel_->setParent(owner_);
    }

private:
    QWidget* panel_;
    QWidget* owner_;
};

}  // namespace

// ---- TPrnEx ------------------------------------------------------------------------------

TPrnEx::TPrnEx(Settings& settings, QWidget* parent) : QWidget(parent), settings_(settings) {
    setObjectName("TPrnEx");
    setWindowFlags(Qt::FramelessWindowHint);
    setFixedWidth(123);
    setMinimumHeight(256);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    Image1->setAlignment(Qt::AlignCenter);

    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    RadioGroup1 = new QGroupBox(QStringLiteral("Br.Tabli na strani"), Panel2);
    RadioGroup1->setObjectName("RadioGroup1");
    items_ = new QButtonGroup(RadioGroup1);
    auto* columns = new QGridLayout(RadioGroup1);
    for (int i = 0; i < 3; ++i) {
        // Button ids 0 to 2 also index kLayoutsPerPage.
        auto* item = new QRadioButton(QString::number(kLayoutsPerPage[i]), RadioGroup1);
        item->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        items_->addButton(item, i);
        columns->addWidget(item, 0, i);
    }
    // One layout per page holds until the user or SetLayoutsPerPage picks another choice.
    items_->button(0)->setChecked(true);
    auto* panelLayout = new QVBoxLayout(Panel2);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(RadioGroup1);

    GroupBox1 = new QGroupBox(QStringLiteral("Print"), this);
    GroupBox1->setObjectName("GroupBox1");
    chk_print_cover = new QCheckBox(QStringLiteral("Cover"), GroupBox1);
    chk_print_cover->setObjectName("chk_print_cover");
    chk_print_report = new QCheckBox(QStringLiteral("Report"), GroupBox1);
    chk_print_report->setObjectName("chk_print_report");
    // The cut numbers on the diagrams and a cut list page after them.
    chk_print_cuts = new QCheckBox(QStringLiteral("Cut list"), GroupBox1);
    chk_print_cuts->setObjectName("chk_print_cuts");
    auto* switches = new QVBoxLayout(GroupBox1);
    switches->addWidget(chk_print_cover);
    switches->addWidget(chk_print_report);
    switches->addWidget(chk_print_cuts);
    // Connected to clicked, not toggled, so the setChecked calls in FormShow never write the
    // settings back; only a user's click does.
    connect(chk_print_cover, &QCheckBox::clicked, this, [this] { chk_print_coverClick(); });
    connect(chk_print_report, &QCheckBox::clicked, this, [this] { chk_print_reportClick(); });
    connect(chk_print_cuts, &QCheckBox::clicked, this, [this] { chk_print_cutsClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Image1);
    layout->addWidget(Panel2);
    layout->addWidget(GroupBox1);
    layout->addStretch(1);
    // FormShow runs here and again before each dialog, so the switches follow settings changed in
    // between.
    FormShow();
}

void TPrnEx::FormShow() {
    setWindowTitle(RadioGroup1->title());
    chk_print_cover->setChecked(settings_.PrintCover);
    chk_print_report->setChecked(settings_.PrintReport);
    chk_print_cuts->setChecked(settings_.PrintCuts);
}

int TPrnEx::LayoutsPerPage() const {
    const int id = items_->checkedId();
    // checkedId is -1 when no button is checked, and the result then falls back to 1. For example,
    // id 2 gives kLayoutsPerPage[2] = 4.
    return id >= 0 && id < 3 ? kLayoutsPerPage[id] : 1;
}

void TPrnEx::SetLayoutsPerPage(int layouts) {
    // A value other than 1, 2 or 4 checks nothing and keeps the previous choice.
    for (int i = 0; i < 3; ++i)
        if (kLayoutsPerPage[i] == layouts) items_->button(i)->setChecked(true);
}

void TPrnEx::chk_print_coverClick() {
    settings_.PrintCover = chk_print_cover->isChecked();
}

void TPrnEx::chk_print_reportClick() {
    settings_.PrintReport = chk_print_report->isChecked();
}

void TPrnEx::chk_print_cutsClick() {
    settings_.PrintCuts = chk_print_cuts->isChecked();
}

// ---- the Qt dialogs ----------------------------------------------------------------------

bool QtPrintDialogs::ChoosePrinter(QWidget* parent, QPrinter& printer, QWidget* optionsPanel,
                                   const ProposedPages* pages) {
    QPrintDialog dialog(&printer, parent);
    // Range and selection are offered only with proposed pages; PrintRichText passes none, so its
    // dialog prints all pages.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pages != nullptr);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, pages != nullptr);
    if (pages != nullptr) {
        dialog.setMinMax(pages->minPage, pages->maxPage);
        printer.setFromTo(pages->fromPage, pages->toPage);
    }
    // Declared after the dialog so it is destroyed first: the panel leaves the dialog before the
    // dialog deletes its children.
    PanelReturn giveBack(optionsPanel);
    if (optionsPanel != nullptr) dialog.setOptionTabs({optionsPanel});
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintDialogs::Preview(QWidget* parent, const std::vector<QImage>& pages) {
    QDialog dialog(parent);
    dialog.setObjectName("PrintPreview");
    dialog.setWindowTitle(text_ ? text_(kTextPreviewTitle) : QString());
    // Made without a parent; setWidget hands it to the scroll area, which is deleted with the
    // dialog.
    auto* sheet = new QWidget;
    sheet->setObjectName("PreviewPages");
    sheet->setStyleSheet(QStringLiteral("#PreviewPages { background: #8a8a8a; }"));
    auto* column = new QVBoxLayout(sheet);
    column->setSpacing(12);
    for (const QImage& page : pages) {
        auto* shown = new QLabel(sheet);
        shown->setPixmap(QPixmap::fromImage(page));
        shown->setFrameShape(QFrame::Box);
        column->addWidget(shown, 0, Qt::AlignHCenter);
    }
    auto* scroll = new QScrollArea(&dialog);
    scroll->setWidget(sheet);
    scroll->setWidgetResizable(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    dialog.resize(980, 820);
    return dialog.exec() == QDialog::Accepted;
}

void QtPrintDialogs::PrinterSetup(QWidget* parent, QPrinter& printer) {
    QPageSetupDialog dialog(&printer, parent);
    // The result is not used; an accepted page setup dialog applies its choices to the printer
    // itself.
    dialog.exec();
}

bool QtPrintDialogs::ChooseOptions(QWidget* parent, QWidget* optionsPanel) {
    QDialog dialog(parent);
    // The title reuses the save-as-PDF text with every "..." removed.
    dialog.setWindowTitle(text_ ? text_(kTextSaveAsPdf).remove(QStringLiteral("...")) : QString());
    PanelReturn giveBack(optionsPanel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    // Unlike ChoosePrinter, this dereferences optionsPanel, so a null panel must not be passed
    // here.
    optionsPanel->setParent(&dialog);
    layout->addWidget(optionsPanel);
    optionsPanel->show();
    layout->addWidget(buttons);
    return dialog.exec() == QDialog::Accepted;
}

QString QtPrintDialogs::PdfFileName(QWidget* parent, const QString& proposed) {
    return QFileDialog::getSaveFileName(parent, text_ ? text_(kTextSaveAsPdf) : QString(), proposed,
                                        QStringLiteral("PDF (*.pdf)"));
}

PrintDialogs& PrintDialogsInUse() {
    // Built with no text lookup, so the titles of the default dialogs stay empty.
    static QtPrintDialogs qtDialogs;
    return installedDialogs != nullptr ? *installedDialogs : qtDialogs;
}

void SetPrintDialogs(PrintDialogs* dialogs) {
    installedDialogs = dialogs;
}

// ---- the commands ------------------------------------------------------------------------

bool PrintLayouts(QWidget* parent, QPrinter& printer, TPrnEx& options,
                  const LayoutPrintSources& sources) {
    // Without a project, layouts, or at least one layout, the command ends before any dialog
    // opens.
    if (sources.project == nullptr || sources.layouts == nullptr) return false;
    const int32_t count = sources.layouts->LayoutCount();
    if (count <= 0) return false;
    const ProposedPages pages = ProposePages(count, sources.currentLayout);
    // Range and page order are reset each time, so the choices of the last print do not carry into
    // the proposed range.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageOrder(QPrinter::FirstPageFirst);
    // The switches are reloaded from the settings before the panel goes into the dialog.
    options.FormShow();
    PrintDialogs& dialogs = PrintDialogsInUse();
    if (!dialogs.ChoosePrinter(parent, printer, &options, &pages)) return false;

    PrintLayoutsJob job =
        LayoutsJob(ChoicesOf(options), sources,
                   LayoutsToPrint(RangeOf(printer), count, sources.currentLayout));
    // Copies are repeated in the pages, each copy starting on a fresh page, so the driver
    // must not multiply them again.
    job.diagrams.copies = std::max(printer.copyCount(), 1);
    // For example, with 3 copies chosen in the dialog, job.diagrams.copies is 3 and the printer is
    // set to 1, so three copies come out, not nine.
    printer.setCopyCount(1);
    // A range that selects no layouts ends here, after the dialog, with nothing printed.
    if (job.diagrams.span.Empty()) return false;

    // A PDF at the resolution of a fine printer: the hatch spacing is in device pixels.
    if (printer.outputFormat() == QPrinter::PdfFormat) printer.setResolution(kPdfDpi);
    // The preview is rendered from the same job and sources that print; cancelling it prints
    // nothing.
    if (!dialogs.Preview(parent, PreviewPages(printer, job, sources))) return false;

    PrinterTarget target(printer);
    int failed = 0;
    // A printer set to a PDF file writes through PdfFile, complete or not at all; any other
    // printer is painted directly.
    if (const std::unique_ptr<PdfFile> file = PdfFileOfPrinter(printer)) {
        failed = PrintLayoutsPdf(*file, sources, job);
    } else {
        failed = PrintLayouts(target, *sources.project, *sources.layouts, sources.report, job,
                              sources.settings, sources.text);
    }
    // The failure value is a language text number, and that text is shown as the error.
    if (failed != 0) {
        ShowError(parent, sources.text, failed);
        return false;
    }
    return true;
}

bool SaveLayoutsPdf(QWidget* parent, TPrnEx& options, const LayoutPrintSources& sources,
                    const QString& proposedFile) {
    if (sources.project == nullptr || sources.layouts == nullptr) return false;
    const int32_t count = sources.layouts->LayoutCount();
    if (count <= 0) return false;
    PrintDialogs& dialogs = PrintDialogsInUse();
    options.FormShow();
    // Cancelling either the options dialog or the file dialog ends the command without writing.
    if (!dialogs.ChooseOptions(parent, &options)) return false;
    const QString file = dialogs.PdfFileName(parent, proposedFile);
    if (file.isEmpty()) return false;

    LayoutsPdfRequest request;
    request.file = file.toStdString();
    request.choices = ChoicesOf(options);
    // The file is always written at kPdfDpi, whatever the printer is set to.
    request.dpi = kPdfDpi;
    // Any non-zero result is reported with the one not-written text, not with its own number.
    if (WriteLayoutsPdf(request, sources) != 0) {
        ShowError(parent, sources.text, kTextPdfNotWritten);
        return false;
    }
    return true;
}

bool PrintRichText(QWidget* parent, QPrinter& printer, const RichText& lines,
                   const std::string& title, const RichDocumentStyle& style,
                   const TextLookup& text) {
    // Text documents always print in portrait and from all pages.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPrintRange(QPrinter::AllPages);
    if (!PrintDialogsInUse().ChoosePrinter(parent, printer, nullptr, nullptr)) return false;
    int failed = 0;
    if (const std::unique_ptr<PdfFile> file = PdfFileOfPrinter(printer)) {
        failed = PrintRichDocument(file->Target(), lines, title, style);
        // A document that painted well but could not be committed counts as kTextPdfNotWritten.
        if (failed == 0 && !file->Commit()) failed = kTextPdfNotWritten;
    } else {
        PrinterTarget target(printer);
        failed = PrintRichDocument(target, lines, title, style);
    }
    if (failed != 0) {
        ShowError(parent, text, failed);
        return false;
    }
    return true;
}

std::unique_ptr<PdfFile> PdfFileOfPrinter(const QPrinter& printer) {
    // A PDF printer without a file name also gets null, and the caller then paints on the printer.
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return nullptr;
    return std::make_unique<PdfFile>(printer.outputFileName().toStdString(), printer.resolution(),
                                     printer.pageLayout(), printer.docName().toStdString());
}

}  // namespace trimora
