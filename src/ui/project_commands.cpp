// The project file commands of the main window: load, add, save, save as, XML export and
// import, and the load of a project named on the command line.
#include "ui/project_commands.h"
#include "core/text_numbers.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <filesystem>
#include <system_error>

#include "core/length_units.h"
#include "ui/form_messages.h"
#include "ui/input_page.h"
#include "ui/main_form.h"
#include "ui/manual_page.h"

namespace trimora {

QString ChooseFileWithDialog(const FileDialogRequest& request, QWidget* parent) {
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// ---- the main window's commands -----------------------------------------------------------

void TMainForm::ConnectProjectCommands() {
    connect(Ucitaj1, &QAction::triggered, this, &TMainForm::Ucitaj1Click);
    connect(Dodaj1, &QAction::triggered, this, &TMainForm::Dodaj1Click);
    connect(Sacuvaj1, &QAction::triggered, this, &TMainForm::Sacuvaj1Click);
    connect(SacuvajKao1, &QAction::triggered, this, &TMainForm::SacuvajKao1Click);
    connect(toXML, &QAction::triggered, this, &TMainForm::toXMLClick);
    connect(fromXML, &QAction::triggered, this, &TMainForm::fromXMLClick);
    connect(recent[0], &QAction::triggered, this, &TMainForm::recent0Click);
    connect(recent[1], &QAction::triggered, this, &TMainForm::recent1Click);
    connect(recent[2], &QAction::triggered, this, &TMainForm::recent2Click);
    connect(recent[3], &QAction::triggered, this, &TMainForm::recent3Click);
    connect(recent[4], &QAction::triggered, this, &TMainForm::recent4Click);
}

QString TMainForm::ChooseFile(bool save, bool asXml) {
    FileDialogRequest request;
    request.save = save;
    request.title = (save ? SaveDialog1 : OpenDialog1)->property("dialogTitle").toString();
    request.folder = QDir::cleanPath(QString::fromStdString(
        (save ? session_.SaveDialogFolder() : session_.DialogFolder()).string()));
    if (save) {
        request.filter = asXml ? kXmlSaveFilter : kProjectSaveFilter;
        request.defaultSuffix = asXml ? "xml" : "trp";
    } else {
        request.filter = asXml ? kXmlOpenFilter : kProjectOpenFilter;
        request.defaultSuffix = asXml ? "xml" : "";
    }
    if (fileChooser) return fileChooser(request);
    return ChooseFileWithDialog(request, this);
}

void TMainForm::Ucitaj1Click() {
    if (!MayDiscardProject()) return;
    LoadProjectFile(false, LoadSource::OpenDialog);
}

void TMainForm::Dodaj1Click() {
    LoadProjectFile(true, LoadSource::OpenDialog);
}

void TMainForm::fromXMLClick() {
    if (!MayDiscardProject()) return;
    LoadProjectFile(false, LoadSource::XmlDialog);
}

void TMainForm::Sacuvaj1Click() {
    SaveProjectFile(false, false);
}

void TMainForm::SacuvajKao1Click() {
    SaveProjectFile(true, false);
}

void TMainForm::toXMLClick() {
    SaveProjectFile(true, true);
}

void TMainForm::MessageWithDetail(int number, const QString& detail,
                                  std::optional<QPoint> position) {
    if (detail.isEmpty()) {
        Message(MessageKind::Error, number, position);
        return;
    }
    MessageRequest request;
    request.kind = MessageKind::Error;
    request.textNumber = number;
    request.text = LanguageText(number) + "\n\n" + detail;
    request.position = position;
    request.parent = this;
    Messages().Show(request);
}

bool TMainForm::LoadProjectFile(bool add, LoadSource source, const QString& givenPath) {
    QString path = givenPath;
    if (source == LoadSource::OpenDialog || source == LoadSource::XmlDialog)
        path = ChooseFile(false, source == LoadSource::XmlDialog);
    if (path.trimmed().isEmpty()) return false;

    // A manual run in progress works on the tables a load replaces: it is given up first.
    manualPage_->AbandonRun();

    const SessionLoadOutcome outcome = session_.Load(path.toStdString(), add, source);
    if (const Refusal& refused = outcome.file.refusal; refused.Refused()) {
        // A damaged document is reported where the user is looking: at the mouse.
        std::optional<QPoint> position;
        if (refused.text == kTextProjectUnreadable) position = QCursor::pos();
        const std::string detail = LoadFailureDetail(
            outcome.file, [this](int n) { return LanguageText(n).toStdString(); });
        MessageWithDetail(refused.text, QString::fromStdString(detail), position);
    }
    if (outcome.file.status != LoadStatus::Loaded) return false;
    // The project that went leaves the offcuts it did not use to others; the one that came
    // holds the store offcuts its sheet rows name.
    if (outcome.ownFileNameChanged) ReleaseStoreReservations();
    ReserveStoreRows();
    // Appending rows keeps the project's own name and caption.
    if (outcome.ownFileNameChanged) SetCaption();
    // The tables are new: the last run's views belong to another project now.
    SetPreviewPageVisible(false);
    ShowStockCommands();
    pag1->RefreshTables();
    emit resultsChanged();
    if (outcome.file.noticeText != 0) Message(MessageKind::Information, outcome.file.noticeText);
    if (outcome.reopened) ShowRunOutcome(*outcome.reopened);
    ShowDocumentStatistics();
    if (outcome.file.addToRecent) AddToRecent(session_.project().fileName);
    return true;
}

void TMainForm::ShowDocumentStatistics() {
    // The captions name the current units: the lengths were re-expressed.
    pag1->ShowStatistics(
        StatisticsPanelOf(session_.Texts().statistics, settings_.JedMere, settings_.AreaStyle,
                          [this](int n) { return LanguageText(n).toStdString(); }));
}

bool TMainForm::SaveProjectFile(bool saveAs, bool asXml) {
    const SavePlan plan = session_.PlanSave(saveAs, asXml);
    if (plan.refusal.Refused()) {
        Message(MessageKind::Error, plan.refusal.text);
        return false;
    }
    std::string chosenPath;
    if (plan.needsDialog) {
        const QString chosen = ChooseFile(true, asXml);
        if (chosen.trimmed().isEmpty()) return false;
        chosenPath = chosen.toStdString();
        // Ask about the file that will really be written.
        const QString target = QString::fromStdString(SaveTargetName(chosenPath, asXml));
        if (QFileInfo::exists(target)) {
            MessageRequest request;
            request.kind = MessageKind::Confirmation;
            request.textNumber = kTextFileExists;
            request.text = target + " " + LanguageText(kTextFileExists);
            request.buttons = MessageButtons::YesNo;
            request.parent = this;
            if (Messages().Show(request) != MessageAnswer::Yes) return false;
        }
    }

    const SaveOutcome outcome = session_.Save(saveAs, asXml, chosenPath);
    if (outcome.refusal.Refused()) {
        // Why the file could not be written, then which file it was.
        QString detail = outcome.detailText != 0 ? LanguageText(outcome.detailText) : QString();
        if (!outcome.failedPath.empty())
            detail += (detail.isEmpty() ? "" : "\n") +
                      QDir::toNativeSeparators(QString::fromStdString(outcome.failedPath));
        MessageWithDetail(outcome.refusal.text, detail, std::nullopt);
        return false;
    }
    if (outcome.cancelled) return false;
    SetCaption();
    if (outcome.addToRecent) AddToRecent(session_.project().fileName);
    return true;
}

}  // namespace trimora
