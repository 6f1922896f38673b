/*
 * Shows the archive page: a folder tree and a name filter on the left, and on the right a
 * four-column grid of the chosen folder's project files with area, price and total, plus a grand
 * total. Choosing a folder in the tree, or pressing Enter or the list key in the filter, lists the
 * folder again through trimora::ListArchive; the hidden refresh button does the same for other
 * pages. Editing the price of a file that was read recomputes that row's total and the grand
 * total. filling_ is set while the code writes cells itself, so those writes are not taken as user
 * edits. Printing hands the shown rows to the printList callback.
 */
#include "ui/archive_page.h"

#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace trimora {

namespace {

// Height in pixels of each grid row, also set as the minimum so that rows cannot shrink below it.
constexpr int kRowHeight = 14;
constexpr QChar kListKey(20);  // the control character that lists like Enter

// A copy of the given font in Verdana at 9 pixels, used for the page's small texts.
QFont Verdana9(const QFont& base) {
    QFont font = base;
    font.setFamily("Verdana");
    font.setPixelSize(9);
    return font;
}

// The cell gets exactly these flags: without ItemIsEditable it cannot be edited, without
// ItemIsSelectable it cannot be selected. The grid owns it once it is set.
QTableWidgetItem* NewCell(const std::string& text, Qt::ItemFlags flags) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(flags);
    return item;
}

}  // namespace

// Builds both panels and wires them: a folder chosen in the tree is listed at once, and a cell
// changed while filling_ is false is handled as a price edit.
ArchivePage::ArchivePage(TextFunction text, QWidget* parent)
    : QWidget(parent), text_(std::move(text)) {
    setObjectName("Arhiva");

    // ---- left: folder, filter, print
    panArchiveBrowse = new QWidget(this);
    panArchiveBrowse->setObjectName("panArchiveBrowse");
    panArchiveBrowse->setFixedWidth(230);
    folderLabel_ = new QLabel(panArchiveBrowse);
    folderLabel_->setObjectName("ArchiveFolder");
    folderLabel_->setWordWrap(true);
    folderLabel_->setFont(Verdana9(font()));
    folderModel_ = new QFileSystemModel(this);
    // Folders and drives only, without files and without the . and .. entries; the empty root path
    // starts the tree at the top level.
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folderModel_->setRootPath(QString());
    DirectoryListBox1 = new QTreeView(panArchiveBrowse);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->setModel(folderModel_);
    DirectoryListBox1->setHeaderHidden(true);
    // Only the name column stays visible; the model's size, type and date columns are hidden.
    for (int c = 1; c < folderModel_->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->setFont(Verdana9(font()));
    Label69 = new QLabel("Filter:", panArchiveBrowse);
    Label69->setObjectName("Label69");
    Edit18 = new QLineEdit(panArchiveBrowse);
    Edit18->setObjectName("Edit18");
    // The filter's key presses go through eventFilter, which lists the folder on Enter or the list
    // key.
    Edit18->installEventFilter(this);
    Label70 = new QLabel("*prazan unos za sve arhive", panArchiveBrowse);
    Label70->setObjectName("Label70");
    Label70->setFont(Verdana9(font()));
    Label70->setWordWrap(true);
    BitBtn18 = new QPushButton("Stampaj", panArchiveBrowse);
    BitBtn18->setObjectName("BitBtn18");
    // The list refresh keeps its button, hidden, as the place other pages click.
    BitBtn17 = new QPushButton(panArchiveBrowse);
    BitBtn17->setObjectName("BitBtn17");
    BitBtn17->hide();

    auto* browse = new QVBoxLayout(panArchiveBrowse);
    browse->setContentsMargins(2, 2, 2, 2);
    browse->addWidget(folderLabel_);
    browse->addWidget(DirectoryListBox1, 1);
    browse->addWidget(Label69);
    browse->addWidget(Edit18);
    browse->addWidget(Label70);
    browse->addWidget(BitBtn18);

    // ---- right: headings, list, total
    panArchiveMain = new QWidget(this);
    panArchiveMain->setObjectName("panArchiveMain");
    // Resizes of the right panel go through eventFilter, which fits the columns and headings to
    // the new width.
    panArchiveMain->installEventFilter(this);
    headings_ = new QWidget(panArchiveMain);
    headings_->setFixedHeight(18);
    Label62 = new QLabel("IME ARHIVE", headings_);
    Label62->setObjectName("Label62");
    Label63 = new QLabel("POVRSINA", headings_);
    Label63->setObjectName("Label63");
    Label64 = new QLabel("CENA", headings_);
    Label64->setObjectName("Label64");
    Label65 = new QLabel("UKUPNO", headings_);
    Label65->setObjectName("Label65");
    // Columns: name, area, price, total. Only the price cells of read files are ever made
    // editable.
    StringGrid3 = new QTableWidget(0, 4, panArchiveMain);
    StringGrid3->setObjectName("StringGrid3");
    StringGrid3->horizontalHeader()->hide();
    StringGrid3->verticalHeader()->hide();
    StringGrid3->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid3->verticalHeader()->setMinimumSectionSize(kRowHeight);
    StringGrid3->setFont(Verdana9(font()));
    // Any trigger may start an edit; FillGrid decides cell by cell which cells accept one.
    StringGrid3->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid3->setSelectionBehavior(QAbstractItemView::SelectItems);
    QPalette white = StringGrid3->palette();
    white.setColor(QPalette::Base, Qt::white);
    StringGrid3->setPalette(white);
    Label16 = new QLabel("Total:", panArchiveMain);
    Label16->setObjectName("Label16");
    Label17 = new QLabel("0", panArchiveMain);
    Label17->setObjectName("Label17");
    Label17->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch(1);
    totalRow->addWidget(Label16);
    totalRow->addWidget(Label17);
    auto* main = new QVBoxLayout(panArchiveMain);
    main->setContentsMargins(2, 2, 2, 2);
    main->setSpacing(2);
    main->addWidget(headings_);
    main->addWidget(StringGrid3, 1);
    main->addLayout(totalRow);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panArchiveBrowse);
    layout->addWidget(panArchiveMain, 1);

    connect(BitBtn17, &QPushButton::clicked, this, &ArchivePage::ListArchive);
    connect(BitBtn18, &QPushButton::clicked, this, &ArchivePage::PrintArchiveList);
    // Lists only when the folder really changes: an empty path or the folder already shown does
    // nothing. folderChanged is emitted before the grid is refilled.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                const QString path = folderModel_->filePath(current);
                if (path.isEmpty() || path == folder_) return;
                folder_ = path;
                folderLabel_->setText(QDir::toNativeSeparators(folder_));
                emit folderChanged(folder_);
                ListArchive();
            });
    // itemChanged also fires for cells that FillGrid and StringGrid3SetEditText write; filling_
    // keeps those writes from being handled as user edits.
    connect(StringGrid3, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_) StringGrid3SetEditText(item->column(), item->row(), item->text());
    });
}

// Sets the folder from outside without listing it; the tree only moves its selection to it.
void ArchivePage::SetFolder(const QString& folder) {
    folder_ = folder;
    folderLabel_->setText(QDir::toNativeSeparators(folder_));
    ShowFolderInTree();
}

void ArchivePage::ShowFolderInTree() {
    const QModelIndex index = folderModel_->index(folder_);
    // A path the model has no valid index for leaves the tree as it was.
    if (!index.isValid()) return;
    // Showing the folder in the tree must not list it a second time.
    const QSignalBlocker block(DirectoryListBox1->selectionModel());
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index);
}

QString ArchivePage::Filter() const {
    return Edit18->text();
}

void ArchivePage::ListArchive() {
    // Columns are arranged first, so the grid has its widths before it is filled.
    ArrangeArchiveColumns();
    const ArchiveList list =
        trimora::ListArchive(std::filesystem::path(folder_.toStdString()), Filter().toStdString(),
                             areaStyle_, [this](int n) { return text_(n).toStdString(); });
    // A folder without project files leaves the list as it was.
    if (list.rows.empty()) return;
    FillGrid(list);
}

void ArchivePage::FillGrid(const ArchiveList& list) {
    // filling_ stays true for the whole fill. rowRead_ gets one flag per row, true for files that
    // were read, and this flag governs editing, the grand total and printing.
    filling_ = true;
    // Rows of an earlier, longer listing are not kept: they are not part of this folder.
    StringGrid3->clearContents();
    StringGrid3->setRowCount(static_cast<int>(list.rows.size()));
    rowRead_.assign(list.rows.size(), false);
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    for (size_t i = 0; i < list.rows.size(); ++i) {
        const ArchiveRow& row = list.rows[i];
        const int r = static_cast<int>(i);
        rowRead_[i] = row.read;
        // Names cannot be selected; only the price of a file that was read can be edited.
        StringGrid3->setItem(r, 0, NewCell(row.name, Qt::ItemIsEnabled));
        StringGrid3->setItem(r, 1, NewCell(row.area, shown));
        StringGrid3->setItem(r, 2,
                             NewCell(row.price, row.read ? shown | Qt::ItemIsEditable : shown));
        StringGrid3->setItem(r, 3, NewCell(row.total, shown));
    }
    Label17->setText(QString::fromStdString(list.grandTotal));
    filling_ = false;
}

bool ArchivePage::Edit18KeyPress(QChar key) {
    // 13 is the carriage return that eventFilter passes for Return and Enter. Any other key
    // returns false, so it goes on to the edit.
    if (key != QChar(13) && key != kListKey) return false;
    ListArchive();
    return true;
}

void ArchivePage::StringGrid3SetEditText(int column, int row, const QString& text) {
    // Only the price column (2) of an existing row is handled, and only when its file was read.
    // The new total comes from that row's area text and the typed price, and then the grand total
    // is summed again.
    if (column != 2 || row < 0 || row >= StringGrid3->rowCount()) return;
    if (static_cast<size_t>(row) >= rowRead_.size() || !rowRead_[static_cast<size_t>(row)]) return;
    const QString area = StringGrid3->item(row, 1) ? StringGrid3->item(row, 1)->text() : QString();
    const std::optional<std::string> total =
        ArchivePriceEdited(area.toStdString(), text.toStdString());
    // A price that is not a plain decimal number leaves the row's amount as it was.
    if (!total) return;
    // Writing the total cell fires itemChanged again; filling_ keeps that write from counting as
    // an edit.
    filling_ = true;
    if (QTableWidgetItem* cell = StringGrid3->item(row, 3))
        cell->setText(QString::fromStdString(*total));
    filling_ = false;
    UpdateGrandTotal();
}

void ArchivePage::UpdateGrandTotal() {
    // Only the total cells of read rows are summed, so rows of unread files never add to the grand
    // total.
    std::vector<std::string> totals;
    for (int r = 0; r < StringGrid3->rowCount(); ++r)
        if (static_cast<size_t>(r) < rowRead_.size() && rowRead_[static_cast<size_t>(r)])
            if (QTableWidgetItem* cell = StringGrid3->item(r, 3))
                totals.push_back(cell->text().toStdString());
    Label17->setText(QString::fromStdString(ArchiveGrandTotal(totals)));
}

// Column widths come from the grid's width and the three headings' text widths. Each heading is
// then moved over its column, and the name heading sits at the grid's inner left edge.
void ArchivePage::ArrangeArchiveColumns() {
    QLabel* const labels[3] = {Label63, Label64, Label65};
    int widths[3];
    for (int i = 0; i < 3; ++i)
        widths[i] = labels[i]->fontMetrics().horizontalAdvance(labels[i]->text());
    const ArchiveColumns columns = trimora::ArrangeArchiveColumns(StringGrid3->width(), widths);
    for (int c = 0; c < 4; ++c) StringGrid3->setColumnWidth(c, columns.widths[c]);
    // The grid and headings_ are both children of panArchiveMain, so their x values compare
    // directly; the grid's frame is added to reach its inner edge.
    const int gridLeft = StringGrid3->x() - headings_->x() + StringGrid3->frameWidth();
    Label62->move(gridLeft, 0);
    for (int i = 0; i < 3; ++i) {
        labels[i]->adjustSize();
        labels[i]->move(gridLeft + columns.headingX[i], 0);
    }
}

// The rows as they stand in the grid, edited prices and totals included. A missing cell reads as
// empty text.
std::vector<ArchiveRow> ArchivePage::ShownRows() const {
    std::vector<ArchiveRow> rows;
    for (int r = 0; r < StringGrid3->rowCount(); ++r) {
        auto cell = [&](int c) {
            const QTableWidgetItem* item = StringGrid3->item(r, c);
            return item ? item->text().toStdString() : std::string();
        };
        const bool read =
            static_cast<size_t>(r) < rowRead_.size() && rowRead_[static_cast<size_t>(r)];
        rows.push_back(ArchiveRow{cell(0), cell(1), cell(2), cell(3), read});
    }
    return rows;
}

QString ArchivePage::GrandTotal() const {
    return Label17->text();
}

void ArchivePage::PrintArchiveList() {
    // Without a printList callback the button does nothing; without a today callback the printed
    // date is empty.
    if (!printList) return;
    const QString date = today ? today() : QString();
    const std::vector<std::string> lines =
        ArchivePrintLines(QDir::toNativeSeparators(folder_).toStdString(), date.toStdString(),
                          ShownRows(), [this](int n) { return text_(n).toStdString(); });
    printList(ArchiveListPrintout(lines));
}

bool ArchivePage::eventFilter(QObject* watched, QEvent* event) {
    // A resize rearranges the columns and still goes on to the base filter. A handled key in the
    // filter returns true so the edit never sees it; other keys pass through.
    if (watched == panArchiveMain && event->type() == QEvent::Resize) {
        ArrangeArchiveColumns();
    } else if (watched == Edit18 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return Edit18KeyPress(QChar(13));
        // A key whose text starts with the list key character is handled like Enter.
        if (!key->text().isEmpty() && key->text().front() == kListKey)
            return Edit18KeyPress(kListKey);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace trimora
