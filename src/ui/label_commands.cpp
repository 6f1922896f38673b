// The main window's side of label printing: the label dialogs, created once, and the
// command that shows them.
#include <QAction>

#include "config/language.h"
#include "labels/label_file.h"
#include "ui/label_dialogs.h"
#include "ui/language_applier.h"
#include "ui/main_form.h"

namespace trimora {

void TMainForm::CreateLabelDialogs() {
    const std::string language = languageName_.toStdString();
    labelPrintDialog_ = new TfrmLabelPrint(
        LabelSettingsPath(programFolder_), [this](int n) { return LanguageText(n); }, this);
    const std::pair<QWidget*, int> forms[] = {
        {labelPrintDialog_, kFormLabelPrint},
        {labelPrintDialog_->Designer(), kFormLabelDesigner},
        {labelPrintDialog_->ContentSetup(), kFormLabelContent},
        {labelPrintDialog_->Designer()->NameDialog(), kFormLabelNew}};
    for (const auto& [dialog, form] : forms)
        trimora::LoadLanguage(dialog, form, programFolder_, language, language_);
    // Labels print from the tables even before a run; the print button needs a result.
    labelPrintDialog_->printEnabled = [this] { return Print1->isEnabled(); };
    connect(Printlabels1, &QAction::triggered, this, &TMainForm::Printlabels1Click);
}

void TMainForm::Printlabels1Click() {
    labelPrintDialog_->exec();
}

}  // namespace trimora
