// The main window's side of the settings dialog and the project details dialog: showing
// them, and carrying a changed setting to the pages it reaches beyond the dialog.
#include <QAction>

#include "config/language.h"
#include "ui/about_box.h"
#include "ui/bands_dialog.h"
#include "ui/details_dialog.h"
#include "ui/diagram_page.h"
#include "ui/export_dxf_dialog.h"
#include "ui/import_excel_dialog.h"
#include "ui/input_page.h"
#include "ui/label_dialogs.h"
#include "ui/language_applier.h"
#include "ui/main_form.h"
#include "ui/report_page.h"
#include "ui/settings_dialog.h"

namespace trimora {

void TMainForm::CreateSettingsDialogs() {
    const std::string language = languageName_.toStdString();
    settingsDialog_ = new TFSettings(
        settings_, session_, folders_, [this](int n) { return LanguageText(n); }, this);
    trimora::LoadLanguage(settingsDialog_, kFormSettings, programFolder_, language, language_);
    settingsDialog_->currentLanguage = [this] { return languageName_; };
    settingsDialog_->onUnitChanged = [this](const UnitChangeOutcome& outcome) {
        pag1->SetLengthUnit(settings_.JedMere);
        pag1->SetDefaultSheetSize(QString::fromStdString(outcome.lengthTexts[3]),
                                  QString::fromStdString(outcome.lengthTexts[4]));
        pag1->RefreshTables();
        // The band file was rewritten in the new unit; any problem with it was reported
        // when it was read at start.
        bandTable_ = trimora::LoadBandTypes(folders_.File(BandTypesFile).ReadPath()).table;
        ExpressBandTable(bandTable_, settings_.JedMere, settings_.JedMere);
        pag1->RefreshBandLists();
        bandsDialog_->SetLengthUnit(settings_.JedMere);
        RebuildReportIfAny();
    };
    settingsDialog_->onAreaStyleChanged = [this] { RebuildReportIfAny(); };
    settingsDialog_->onDefaultSheetSizeChanged = [this] {
        pag1->SetDefaultSheetSize(
            QString::fromStdString(FormatLength(settings_.DefSheetWidth, settings_.JedMere)),
            QString::fromStdString(FormatLength(settings_.DefSheetHeight, settings_.JedMere)));
    };
    settingsDialog_->onBandingChanged = [this](bool on) { pag1->SetBanding(on); };
    settingsDialog_->onFontChanged = [this] {
        pag4->SetFontSize(settings_.StatFontSize);
        pag3->Refresh();
        RebuildReportIfAny();
    };
    settingsDialog_->onLanguageChosen = [this](const QString& name) { ChangeLanguage(name); };

    detailsDialog_ = new TPrProp(session_.project().details, this);
    trimora::LoadLanguage(detailsDialog_, kFormProjectDetails, programFolder_, language, language_);
    connect(Settings1, &QAction::triggered, this, &TMainForm::Settings1Click);
    connect(Detalji1, &QAction::triggered, this, &TMainForm::Detalji1Click);
}

void TMainForm::Settings1Click() {
    settingsDialog_->exec();
    session_.RegroupLayouts();
    // An empty board price stands for the sheet price as it is now.
    pag1->SetSheetPrice(settings_.CENA1, settings_.AreaStyle);
    // The diagrams draw with the unit, area style, font and hatch spacing as they are now.
    pag3->Refresh();
    // A unit change rewrote the tables.
    UpdateModified();
}

void TMainForm::Detalji1Click() {
    detailsDialog_->exec();
    UpdateModified();
}

void TMainForm::RebuildReportIfAny() {
    // Only a report of more than one line stands for a result worth rebuilding; the pages
    // stay as they are.
    if (session_.Texts().report.find('\n') == std::string::npos) return;
    RebuildResults();
}

void TMainForm::ChangeLanguage(const QString& name) {
    const std::string language = name.toStdString();
    trimora::LoadLanguage(this, kFormMain, programFolder_, language, language_,
                          LanguageProblemReport::Always);
    // Captions composed of a text and a value.
    pag1->ApplyTexts();
    pag3->ApplyTexts();
    // The results speak the new language too: the report and the bill of a result, and the
    // statistics captions (the last run's panel was composed in the old language).
    RebuildReportIfAny();
    if (session_.LastRun().panel) ShowDocumentStatistics();
    SetCaption();
    const std::pair<QWidget*, int> dialogs[] = {
        {settingsDialog_, kFormSettings},
        {aboutBox_, kFormAbout},
        {detailsDialog_, kFormProjectDetails},
        {bandsDialog_, kFormBands},
        {importDialog_, kFormImportExcel},
        {exportDxfDialog_, kFormExportDxf},
        {prnEx_.get(), kFormPrintOptions},
        {labelPrintDialog_, kFormLabelPrint},
        {labelPrintDialog_->Designer(), kFormLabelDesigner},
        {labelPrintDialog_->ContentSetup(), kFormLabelContent},
        {labelPrintDialog_->Designer()->NameDialog(), kFormLabelNew}};
    for (const auto& [dialog, form] : dialogs)
        trimora::LoadLanguage(dialog, form, programFolder_, language, language_,
                              LanguageProblemReport::Never);
    // The band grid's price heading names its unit in words of the language.
    bandsDialog_->FillGrid();
    languageName_ = name;
}

}  // namespace trimora
