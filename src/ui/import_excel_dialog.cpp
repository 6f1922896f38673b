/*
 * Implements the two-half spreadsheet import dialog and the table model that shows a worksheet.
 * Each Half holds one target table's link, loaded workbook, preview and widgets; BuildHalf creates
 * them and wires the buttons to LinkClick, PreviewClick and ImportClick, which the buttons'
 * enabled states keep in that order, since Preview needs a linked workbook and Import a previewed
 * block. FormShow, run when a closed dialog is shown, reloads the settings and re-reads the
 * remembered links; FormClose, run from done(), writes the links back and drops the workbooks.
 * Remember copies a half's link into the shared Settings after each change.
 */
#include "ui/import_excel_dialog.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/text_numbers.h"
#include "files/recent_projects.h"
#include "ui/project_commands.h"

namespace trimora {

namespace {

// The worksheet grid shows a margin of empty cells beyond the used ones, so a block can be
// selected a little past the data, as in a spreadsheet.
constexpr int kGridMarginRows = 20;
constexpr int kGridMarginColumns = 4;
constexpr int kWorkbookLabelWidth = 350;  // at opening
constexpr int kLinkedLabelWidth = 280;    // after a link

QLabel* NewLabel(const char* name, const char* caption, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    return label;
}

QPushButton* NewButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

// ---- worksheet model ----------------------------------------------------------------------

void WorksheetModel::SetWorksheet(const Worksheet* sheet) {
    // The counts change between the begin and end of the reset, so views read rowCount and
    // columnCount only once they are final; a null sheet leaves a 0 by 0 grid.
    beginResetModel();
    sheet_ = sheet;
    rows_ = 0;
    columns_ = 0;
    if (sheet_ != nullptr) {
        // The used size plus the margin, capped at the workbook limits: 30 used rows give 50 grid
        // rows.
        rows_ = std::min(sheet_->UsedRows() + kGridMarginRows, kMaxWorkbookRows);
        columns_ = std::min(sheet_->UsedColumns() + kGridMarginColumns, kMaxWorkbookColumns);
    }
    endResetModel();
}

int WorksheetModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invalid root index has children.
    return parent.isValid() ? 0 : rows_;
}

int WorksheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant WorksheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || sheet_ == nullptr || role != Qt::DisplayRole) return {};
    // Model indexes are zero-based while worksheet cells are one-based and column first, so row 0,
    // column 0 reads Cell(1, 1). Only the display role gets text.
    return QString::fromStdString(sheet_->Cell(index.column() + 1, index.row() + 1));
}

QVariant WorksheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Columns are headed by the one-based column name, rows by the one-based row number.
    if (orientation == Qt::Horizontal) return QString::fromStdString(ColumnName(section + 1));
    return section + 1;
}

// ---- dialog -------------------------------------------------------------------------------

TImportExcel::TImportExcel(ImportExcelHost host, QWidget* parent)
    : QDialog(parent), host_(std::move(host)) {
    setObjectName("TImportExcel");
    setWindowTitle("ImportExcel");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    resize(980, 720);

    auto* layout = new QVBoxLayout(this);
    auto* upper = new QWidget(this);
    upper->setObjectName("panSheets");
    auto* lower = new QWidget(this);
    lower->setObjectName("panParts");
    BuildHalf(sheets_, upper, 1);
    BuildHalf(parts_, lower, 2);
    layout->addWidget(upper, 1);
    layout->addWidget(lower, 1);

    BitBtn8 = NewButton("BitBtn8", "Done", this);
    // Done accepts, which goes through done() and so saves the links.
    connect(BitBtn8, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(BitBtn8);
    layout->addLayout(bottom);

    // A chooser the host gave is kept; otherwise the link buttons open a file dialog with the
    // workbook filter, starting where startFolder says when it is set.
    if (!host_.chooseWorkbook) {
        host_.chooseWorkbook = [this] {
            FileDialogRequest request;
            request.title = windowTitle();
            request.filter = QString::fromUtf8(kWorkbookOpenFilter);
            if (host_.startFolder) request.folder = host_.startFolder();
            return ChooseFileWithDialog(request, this);
        };
    }
}

void TImportExcel::BuildHalf(Half& half, QWidget* panel, int index) {
    // Index 1 builds the sheet-table half and any other value the part-table half; it only picks
    // the object names and the title.
    const bool sheets = index == 1;
    half.title = NewLabel(sheets ? "Label13" : "Label3",
                          sheets ? "Import to table" : "Import to element table", panel);
    QFont bold = half.title->font();
    bold.setBold(true);
    half.title->setFont(bold);
    half.workbookCaption = NewLabel(sheets ? "Label1" : "Label12", "Workbook", panel);
    half.worksheetCaption = NewLabel(sheets ? "Label14" : "Label2", "Worksheet", panel);
    half.WorkB = NewLabel(sheets ? "WorkB" : "WorkBE", "", panel);
    half.WorkS = NewLabel(sheets ? "WorkS" : "WorkSE", "", panel);
    half.sheetList = new QComboBox(panel);
    half.sheetList->setObjectName(sheets ? "SheetList1" : "SheetList2");
    half.sheetList->setEnabled(false);
    half.LinkBtn = NewButton(sheets ? "LinkBtn1" : "LinkBtn2", "Link to active worksheet", panel);
    half.PreviewBtn = NewButton(sheets ? "PreviewBtn1" : "PreviewBtn2", "Preview", panel);
    half.ImportBtn = NewButton(sheets ? "ImportBtn1" : "ImportBtn2", "Import data", panel);
    for (QPushButton* button : {half.LinkBtn, half.PreviewBtn, half.ImportBtn})
        button->setEnabled(false);
    half.added = NewLabel(sheets ? "ImportAdded1" : "ImportAdded2", "", panel);

    half.sheetGrid = new QTableView(panel);
    half.sheetGrid->setObjectName(sheets ? "WorksheetGrid1" : "WorksheetGrid2");
    half.model = new WorksheetModel(half.sheetGrid);
    half.sheetGrid->setModel(half.model);
    half.sheetGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    half.sheetGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    half.sheetGrid->horizontalHeader()->setDefaultSectionSize(72);
    half.sheetGrid->verticalHeader()->setDefaultSectionSize(20);

    // One narrow leading column without data plus one per import column, so data column c sits at
    // table column c.
    half.previewGrid = new QTableWidget(0, kImportColumns + 1, panel);
    half.previewGrid->setObjectName(sheets ? "StringGrid1" : "StringGrid2");
    half.previewGrid->verticalHeader()->setVisible(false);
    half.previewGrid->verticalHeader()->setDefaultSectionSize(20);
    half.previewGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    half.previewGrid->setColumnWidth(0, 12);
    for (int c = 1; c <= kImportColumns; ++c) half.previewGrid->setColumnWidth(c, 90);
    // The user may reorder the five columns; column 0 stays where it is.
    half.previewGrid->horizontalHeader()->setSectionsMovable(true);

    const char* const sheetLabels[] = {"Label4", "Label5", "Label6", "Label7", "Label15"};
    const char* const partLabels[] = {"Label8", "Label9", "Label10", "Label11", "Label16"};
    const char* const captions[] = {"Width", "Height", "Count", "Descr", "Material"};
    auto* labels = new QHBoxLayout;
    labels->addSpacing(14);
    for (int c = 0; c < kImportColumns; ++c) {
        half.columnLabels[static_cast<std::size_t>(c)] =
            NewLabel(sheets ? sheetLabels[c] : partLabels[c], captions[c], panel);
        half.columnLabels[static_cast<std::size_t>(c)]->setFixedWidth(90);
        labels->addWidget(half.columnLabels[static_cast<std::size_t>(c)]);
    }
    labels->addStretch(1);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(half.title, 0, 0, 1, 4);
    grid->addWidget(half.workbookCaption, 1, 0);
    grid->addWidget(half.WorkB, 1, 1);
    grid->addWidget(half.LinkBtn, 1, 3);
    grid->addWidget(half.worksheetCaption, 2, 0);
    auto* sheetRow = new QHBoxLayout;
    sheetRow->addWidget(half.WorkS);
    sheetRow->addWidget(half.sheetList, 1);
    grid->addLayout(sheetRow, 2, 1);
    grid->addWidget(half.sheetGrid, 3, 0, 3, 2);
    grid->addLayout(labels, 3, 2, 1, 2);
    grid->addWidget(half.previewGrid, 4, 2, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(half.added, 1);
    buttons->addWidget(half.PreviewBtn);
    buttons->addWidget(half.ImportBtn);
    grid->addLayout(buttons, 5, 2, 1, 2);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    grid->setRowStretch(4, 1);

    // The lambdas hold a pointer to the half, which is a member of this dialog and so outlives the
    // connections made on its child widgets.
    Half* h = &half;
    connect(half.LinkBtn, &QPushButton::clicked, this, [this, h] { LinkClick(*h); });
    connect(half.PreviewBtn, &QPushButton::clicked, this, [this, h] { PreviewClick(*h); });
    connect(half.ImportBtn, &QPushButton::clicked, this, [this, h] { ImportClick(*h); });
    // Picking a worksheet in the list shows it by name and remembers it in the link.
    connect(half.sheetList, &QComboBox::activated, this,
            [this, h](int) { ShowWorksheet(*h, h->sheetList->currentText().toStdString()); });
    // Dragging a preview header reorders the preview data itself; see PreviewColumnMoved.
    connect(half.previewGrid->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this, h](int, int, int) { PreviewColumnMoved(*h); });
}

QTableView* TImportExcel::WorksheetGrid(InputTable table) const {
    return table == InputTable::Sheets ? sheets_.sheetGrid : parts_.sheetGrid;
}

const ImportPreview& TImportExcel::Preview(InputTable table) const {
    return table == InputTable::Sheets ? sheets_.preview : parts_.preview;
}

QString TImportExcel::AddedText(InputTable table) const {
    return (table == InputTable::Sheets ? sheets_.added : parts_.added)->text();
}

MessageAnswer TImportExcel::Show(MessageKind kind, int number, const std::string& detail,
                                 MessageButtons buttons) {
    MessageRequest request;
    request.kind = kind;
    request.textNumber = number;
    // MessageWithDetail appends the detail to the language text; when that text is empty, the
    // numbered fallback replaces the whole text.
    const QString text = host_.text ? host_.text(number) : QString();
    request.text = QString::fromStdString(MessageWithDetail(text.toStdString(), detail));
    if (text.isEmpty()) request.text = QStringLiteral("Trimora message %1").arg(number);
    request.buttons = buttons;
    request.parent = this;
    return Messages().Show(request);
}

void TImportExcel::Remember(const Half& half) {
    // Copies the half's current link into the host's Settings under its table; the store itself is
    // written by SaveImportSettings in FormClose.
    StoreImportLink(*host_.settings, half.table, half.link);
}

// ---- opening and closing ------------------------------------------------------------------

void TImportExcel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a dialog marked closed reloads, so a show event while it is already open keeps the
    // current state.
    if (closed_) FormShow();
}

void TImportExcel::done(int result) {
    // done() runs for Done, Escape and closing the window alike, so the links are saved however
    // the dialog ends, before the base class hides it.
    FormClose();
    QDialog::done(result);
}

void TImportExcel::FormShow() {
    // Settings are reloaded from the store first, so each half's link is what was last saved.
    closed_ = false;
    LoadImportSettings(*host_.store, *host_.settings);
    for (Half* half : {&sheets_, &parts_}) {
        half->link = ImportLinkOf(*host_.settings, half->table);
        half->workbook = Workbook{};
        half->model->SetWorksheet(nullptr);
        half->preview = ImportPreview{};
        half->sheetList->clear();
        half->sheetList->setEnabled(false);
        half->WorkB->clear();
        half->WorkS->clear();
        half->added->clear();
        for (QPushButton* button : {half->LinkBtn, half->PreviewBtn, half->ImportBtn})
            button->setEnabled(false);
        // Unless XlAutoPref is 2, the remembered ranges appear as the preview headers in row 0
        // even before anything is re-read.
        if (host_.settings->XlAutoPref != 2) {
            for (int c = 1; c <= kImportColumns; ++c)
                half->preview.grid.SetCell(c, 0,
                                           half->link.ranges[static_cast<std::size_t>(c - 1)]);
        }
        ShowPreview(*half);
    }
    // With XlAutoPref 2, or with neither half linked, nothing is re-read and the user starts by
    // linking.
    if (host_.settings->XlAutoPref == 2 ||
        (!sheets_.link.HasWorkbook() && !parts_.link.HasWorkbook())) {
        sheets_.LinkBtn->setEnabled(true);
        parts_.LinkBtn->setEnabled(true);
        return;
    }
    Reopen(sheets_);
    Reopen(parts_);
}

void TImportExcel::Reopen(Half& half) {
    half.LinkBtn->setEnabled(true);
    // A half without a remembered workbook has nothing to re-read and nothing to report.
    if (!half.link.HasWorkbook()) return;
    ImportReopen reopen = ReopenImportLink(half.link, host_.settings->XlConvComma);
    // Remembered ranges were stored without their header row; one still there is mapped,
    // and the ranges are remembered without it from now on.
    if (reopen.error == 0 && MapHeaderRow(HeaderWords(half.table), reopen.preview)) {
        for (int c = 1; c <= kImportColumns; ++c)
            half.link.ranges[static_cast<std::size_t>(c - 1)] = reopen.preview.grid.Cell(c, 0);
    }
    // A missing workbook file, or one without sheets, leaves the half showing nothing loaded, with
    // only its link button enabled.
    if (reopen.error == kTextWorkbookNotFound || reopen.workbook.sheets.empty()) {
        Show(MessageKind::Error, reopen.error, reopen.detail);
        return;
    }
    // The workbook is kept even when the ranges fail below, so the grid shows the worksheet again.
    half.workbook = std::move(reopen.workbook);
    ShowWorkbookName(half, kWorkbookLabelWidth);
    ShowWorksheet(half, half.link.worksheet);
    if (reopen.error != 0) {
        // The ranges could not be read again; the link stays, the user previews anew.
        Show(MessageKind::Error, reopen.error, reopen.detail);
        half.PreviewBtn->setEnabled(true);
        return;
    }
    half.preview = std::move(reopen.preview);
    ShowPreview(half);
    // Import is offered only when the re-read preview has data rows; Preview stays off until a new
    // link enables it.
    half.ImportBtn->setEnabled(half.preview.rows > 0);
    half.PreviewBtn->setEnabled(false);
}

void TImportExcel::FormClose() {
    // closed_ keeps the settings from being saved twice, e.g. by done() after a direct FormClose
    // call.
    if (closed_) return;
    closed_ = true;
    Remember(sheets_);
    Remember(parts_);
    SaveImportSettings(*host_.store, *host_.settings);
    // The workbooks are not kept while the dialog is closed.
    for (Half* half : {&sheets_, &parts_}) {
        // The model is cleared before the workbook is reset because it points into that workbook's
        // sheets.
        half->model->SetWorksheet(nullptr);
        half->workbook = Workbook{};
    }
}

// ---- the halves ---------------------------------------------------------------------------

void TImportExcel::ShowWorkbookName(Half& half, int width) {
    const QFontMetrics metrics(half.WorkB->font());
    // ShortenPath gets a measuring function so the path fits the width in pixels in the label's
    // own font; the tooltip keeps the full path.
    const std::string shortened = ShortenPath(half.link.workbook, width, [&](std::string_view s) {
        return metrics.horizontalAdvance(QString::fromUtf8(s.data(), static_cast<int>(s.size())));
    });
    half.WorkB->setText(QString::fromStdString(shortened));
    half.WorkB->setToolTip(QString::fromStdString(half.link.workbook));
}

void TImportExcel::ShowWorksheet(Half& half, const std::string& name) {
    // The sheet is found before the list is rebuilt; an unknown name clears the grid and the
    // worksheet label, still lists the workbook's sheets and leaves the link unchanged.
    const Worksheet* sheet = half.workbook.Find(name);
    half.sheetList->clear();
    for (const std::string& sheetName : half.workbook.SheetNames())
        half.sheetList->addItem(QString::fromStdString(sheetName));
    half.sheetList->setEnabled(!half.workbook.sheets.empty());
    if (sheet == nullptr) {
        half.model->SetWorksheet(nullptr);
        half.WorkS->clear();
        return;
    }
    half.link.worksheet = name;
    half.sheetList->setCurrentText(QString::fromStdString(name));
    half.WorkS->setText(QString::fromStdString(name));
    // Only a found sheet becomes the link's worksheet and is remembered at once.
    half.model->SetWorksheet(sheet);
    Remember(half);
}

void TImportExcel::LinkClick(Half& half) {
    // An empty path, from a cancelled chooser or from no chooser at all, leaves the half
    // untouched.
    const QString path = host_.chooseWorkbook ? host_.chooseWorkbook() : QString();
    if (path.isEmpty()) return;
    WorkbookRead read = ReadWorkbookFile(path.toStdString());
    if (read.error != 0) {
        // A read error names the chosen path as the message detail.
        Show(MessageKind::Error, read.error, "(" + path.toStdString() + ")");
        return;
    }
    if (read.workbook.sheets.empty()) {
        Show(MessageKind::Error, kTextLinkFailed);
        return;
    }
    // Compared before the link is overwritten below.
    const bool sameBook = half.link.workbook == path.toStdString();
    half.workbook = std::move(read.workbook);
    half.link.workbook = path.toStdString();
    ShowWorkbookName(half, kLinkedLabelWidth);
    // Linking the same workbook again keeps its worksheet; another one starts on its first.
    const std::string sheet = sameBook && half.workbook.Find(half.link.worksheet) != nullptr
                                  ? half.link.worksheet
                                  : half.workbook.sheets.front().name;
    ShowWorksheet(half, sheet);
    // A new link makes the old preview stale: Import waits for a fresh Preview.
    half.PreviewBtn->setEnabled(true);
    half.ImportBtn->setEnabled(false);
}

void TImportExcel::PreviewClick(Half& half) {
    const Worksheet* sheet = half.workbook.Find(half.link.worksheet);
    const QItemSelection selection = half.sheetGrid->selectionModel()
                                         ? half.sheetGrid->selectionModel()->selection()
                                         : QItemSelection();
    // Preview needs exactly one non-empty contiguous block on a found worksheet; no block or
    // several give the unreadable-selection message.
    if (sheet == nullptr || selection.size() != 1 || selection.front().isEmpty()) {
        Show(MessageKind::Error, kTextSelectionUnreadable);
        return;
    }
    const QItemSelectionRange& block = selection.front();
    // Selection edges are zero-based, the range one-based as left, top, right, bottom: a block
    // from B2 to F10 (columns 1..5, rows 1..9) gives {2, 2, 6, 10}.
    const CellRange range{block.left() + 1, block.top() + 1, block.right() + 1, block.bottom() + 1};
    const ImportHeaderWords& words = HeaderWords(half.table);
    const int error = PreviewSelection(*sheet, range, host_.settings->XlConvComma, half.preview,
                                       half.link.ranges, &words);
    // Too many columns is shown as information rather than an error; in both cases the link is not
    // remembered and Import is not enabled.
    if (error == kTextTooManyColumns) {
        Show(MessageKind::Information, error);
        return;
    }
    if (error != 0) {
        Show(MessageKind::Error, error);
        return;
    }
    // The ranges PreviewSelection filled in are remembered only after a preview without error.
    Remember(half);
    ShowPreview(half);
    half.ImportBtn->setEnabled(half.preview.rows > 0);
}

void TImportExcel::ShowPreview(Half& half) {
    QTableWidget* grid = half.previewGrid;
    // Put the columns back in their places: a move has already been applied to the preview.
    QHeaderView* header = grid->horizontalHeader();
    // The header's signals are blocked so that putting the sections back does not call
    // PreviewColumnMoved again.
    const QSignalBlocker blocker(header);
    // Moving each logical section to its own index in rising order restores the identity order:
    // after step i, positions 0..i hold sections 0..i.
    for (int logical = 0; logical <= kImportColumns; ++logical)
        header->moveSection(header->visualIndex(logical), logical);
    grid->clearContents();
    grid->setRowCount(half.preview.rows);
    // Column 0 gets an empty header; preview row 0 holds the headers of columns 1 to 5 and rows
    // from 1 hold the data, so data row r lands in table row r - 1.
    QStringList headers{QString()};
    for (int c = 1; c <= kImportColumns; ++c)
        headers << QString::fromStdString(half.preview.grid.Cell(c, 0));
    grid->setHorizontalHeaderLabels(headers);
    for (int32_t r = 1; r <= half.preview.rows; ++r)
        for (int c = 1; c <= kImportColumns; ++c)
            grid->setItem(
                r - 1, c,
                new QTableWidgetItem(QString::fromStdString(half.preview.grid.Cell(c, r))));
}

void TImportExcel::PreviewColumnMoved(Half& half) {
    QHeaderView* header = half.previewGrid->horizontalHeader();
    // Column 0 holds no data and stays first; the others take the order they are shown in.
    std::vector<int> order;
    // With columns shown as 0, 2, 1, 3, 4, 5 the order is {2, 1, 3, 4, 5}, so new column 1 takes
    // old column 2's cells; column 0 is skipped wherever it was dragged.
    for (int visual = 0; visual <= kImportColumns; ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical != 0) order.push_back(logical);
    }
    ImportPreview moved;
    moved.rows = half.preview.rows;
    std::array<std::string, kImportColumns> ranges;
    for (int c = 1; c <= kImportColumns; ++c) {
        const int from = order[static_cast<std::size_t>(c - 1)];
        // Row 0 is copied too, so each header range moves with its data and becomes the link's
        // range for its new position.
        for (int32_t r = 0; r <= moved.rows; ++r)
            moved.grid.SetCell(c, r, half.preview.grid.Cell(from, r));
        ranges[static_cast<std::size_t>(c - 1)] = moved.grid.Cell(c, 0);
    }
    half.preview = std::move(moved);
    half.link.ranges = ranges;
    Remember(half);
    // ShowPreview then puts the header sections back in place, since the data now carries the new
    // order.
    ShowPreview(half);
}

void TImportExcel::ImportClick(Half& half) {
    Project& project = *host_.project;
    const bool append = host_.settings->XlAppend;
    // The check comes before any question, so a preview that cannot go into the table is refused
    // without touching the project.
    const ImportCheck check = CheckImport(project, half.table, half.preview, append);
    if (!check.Ok()) {
        MessageRequest request;
        request.kind = MessageKind::Error;
        request.textNumber = check.error;
        request.text = QString::fromStdString(ImportCheckMessage(check, half.table, [this](int n) {
            // Without a text source the composed message is built from empty texts.
            return host_.text ? host_.text(n).toStdString() : std::string();
        }));
        request.parent = this;
        Messages().Show(request);
        return;
    }
    if (append) {
        // The same block twice is most often a second click on Import.
        if (ImportAlreadyInTable(project, half.table, half.preview) &&
            Show(MessageKind::Confirmation, kTextImportAgain, {}, MessageButtons::YesNo) !=
                MessageAnswer::Yes)
            return;
    } else {
        // Replacing asks first; anything but Yes leaves the table as it is.
        const Notice question = ClearTableQuestion(half.table);
        if (Show(MessageKind::Confirmation, question.text, {}, MessageButtons::YesNoCancel) !=
            MessageAnswer::Yes)
            return;
        // The table is cleared only after Yes, and before the new rows are added.
        ClearTable(project, half.table);
    }
    // Counts are taken from the preview before the rows are appended.
    const ImportAdded added = ImportedCounts(half.preview);
    AppendImportedRows(project, half.table, half.preview, *host_.bands);
    const int said = half.table == InputTable::Sheets ? kTextSheetsAdded : kTextPartsAdded;
    // %1 and %2 in the language text become the row and piece counts; without a text source the
    // label is left empty.
    half.added->setText((host_.text ? host_.text(said) : QString())
                            .replace(QStringLiteral("%1"), QString::number(added.rows))
                            .replace(QStringLiteral("%2"), QString::number(added.pieces)));
    // Lets the main window refresh the table that changed.
    if (host_.tablesChanged) host_.tablesChanged(half.table);
}

const ImportHeaderWords& TImportExcel::HeaderWords(InputTable table) {
    std::optional<ImportHeaderWords>& words =
        table == InputTable::Sheets ? sheetWords_ : partWords_;
    // Read on the first use for each table and kept for the dialog's lifetime.
    if (!words) words = ImportHeaderWordsOf(host_.programFolder, table);
    return *words;
}

}  // namespace trimora
