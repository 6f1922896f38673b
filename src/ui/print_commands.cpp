// The main window's print commands: the diagrams with cover and report, the PDF file, the
// printer setup, and the report, bill and table lists on their own.
#include <QPrinter>
#include <filesystem>

#include "core/text_numbers.h"
#include "output/date_format.h"
#include "output/printing.h"
#include "output/table_printout.h"
#include "ui/diagram_page.h"
#include "ui/input_page.h"
#include "ui/language_applier.h"
#include "ui/main_form.h"
#include "ui/report_page.h"

namespace trimora {

void TMainForm::CreatePrintOptions(const std::string& language) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // No parent: the panel is no element of the main window when its texts are applied.
    prnEx_ = std::make_unique<TPrnEx>(settings_);
    trimora::LoadLanguage(prnEx_.get(), kFormPrintOptions, programFolder_, language, language_);

    SaveAsPdf1->setEnabled(Print1->isEnabled());
    connect(Print1, &QAction::enabledChanged, SaveAsPdf1, &QAction::setEnabled);
    connect(Print1, &QAction::triggered, this, &TMainForm::Print1Click);
    connect(SaveAsPdf1, &QAction::triggered, this, &TMainForm::SaveAsPdf1Click);
    connect(PrinterSetup1, &QAction::triggered, this, &TMainForm::PrinterSetup1Click);
    connect(pag3, &DiagramPage::printRequested, this, &TMainForm::BitBtn8Click);
    connect(pag4, &ReportPage::printRequested, this, [this](const RichText& text) {
        PrintText(text, ReportStyle(PrintSettingsFrom(settings_)));
    });
    connect(pag1, &InputPage::sheetListPrintRequested, this, &TMainForm::BitBtn1Click);
    connect(pag1, &InputPage::partListPrintRequested, this, &TMainForm::BitBtn2Click);
}

LayoutPrintSources TMainForm::PrintSources(int32_t currentLayout) {
    const Project& project = session_.project();
    LayoutPrintSources sources;
    sources.project = &project;
    // The layouts the preview page shows.
    sources.layouts = &session_.LastRun().layouts;
    // The report as the report page shows it: cleared there, it prints empty.
    sources.report = pag4->Report();
    sources.projectFileName = session_.OwnFileName();
    sources.settings = PrintSettingsFrom(settings_, project);
    sources.text = [this](int n) { return LanguageText(n).toStdString(); };
    sources.currentLayout = currentLayout;
    return sources;
}

void TMainForm::Print1Click() {
    if (!Print1->isEnabled()) return;
    // From the menu the print starts at the first layout, and so does the preview page.
    pag3->ShowLayout(0);
    PrintLayouts(this, *printer_, *prnEx_, PrintSources(0));
}

void TMainForm::BitBtn8Click() {
    PrintLayouts(this, *printer_, *prnEx_, PrintSources(pag3->CurrentLayout()));
}

void TMainForm::PrinterSetup1Click() {
    PrintDialogsInUse().PrinterSetup(this, *printer_);
}

void TMainForm::SaveAsPdf1Click() {
    if (!SaveAsPdf1->isEnabled()) return;
    std::filesystem::path proposed = session_.OwnFileName();
    if (proposed.empty()) proposed = session_.SaveDialogFolder() / "layouts";
    proposed.replace_extension(".pdf");
    SaveLayoutsPdf(this, *prnEx_, PrintSources(pag3->CurrentLayout()),
                   QString::fromStdString(proposed.string()));
}

void TMainForm::BitBtn1Click() {
    PrintText(SheetListPrintout(session_.project(), settings_.JedMere,
                                FormatDateTime(settings_.DateFormat, LocalNow()),
                                [this](int n) { return LanguageText(n).toStdString(); }),
              ListStyle());
}

void TMainForm::BitBtn2Click() {
    PrintText(PartListPrintout(session_.project(), settings_.JedMere,
                               FormatDateTime(settings_.DateFormat, LocalNow()),
                               [this](int n) { return LanguageText(n).toStdString(); }),
              ListStyle());
}

void TMainForm::PrintText(const RichText& text, const RichDocumentStyle& style) {
    PrintRichText(this, *printer_, text, LanguageText(kTextPrintoutTitle).toStdString(), style,
                  [this](int n) { return LanguageText(n).toStdString(); });
}

}  // namespace trimora
