#include "ui/take_offcuts_dialog.h"

#include "core/text_numbers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

namespace trimora {

namespace {

constexpr int kColumns = 6;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TTakeOffcuts::TTakeOffcuts(const OffcutStoreData& store, LengthUnit unit, const TextSource& text,
                           QWidget* parent)
    : QDialog(parent), store_(store), unit_(unit) {
    setObjectName("TTakeOffcuts");
    setModal(true);
    setWindowTitle(text(kTextTakeOffcuts));
    txtMaterial = new QLineEdit(this);
    txtMaterial->setObjectName("txtMaterial");
    txtMinLength = new QLineEdit(this);
    txtMinLength->setObjectName("txtMinLength");
    txtMinWidth = new QLineEdit(this);
    txtMinWidth->setObjectName("txtMinWidth");
    auto* filters = new QFormLayout;
    // The unit goes before the caption's colon: "Minimum length (cm):".
    const QString unitText = QStringLiteral(" (%1)").arg(Q(LengthUnitSuffix(unit_, true)));
    auto withUnit = [&unitText](QString caption) {
        const bool colon = caption.endsWith(':');
        if (colon) caption.chop(1);
        return caption + unitText + (colon ? ":" : "");
    };
    filters->addRow(text(kTextStoreMaterial), txtMaterial);
    filters->addRow(withUnit(text(kTextStoreMinLength)), txtMinLength);
    filters->addRow(withUnit(text(kTextStoreMinWidth)), txtMinWidth);

    grdOffcuts = new QTableWidget(0, kColumns, this);
    grdOffcuts->setObjectName("grdOffcuts");
    QStringList headers;
    for (int k = 0; k < kColumns; ++k) headers << text(kTextStoreColumnCode + k);
    grdOffcuts->setHorizontalHeaderLabels(headers);
    grdOffcuts->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdOffcuts->setSelectionMode(QAbstractItemView::MultiSelection);
    grdOffcuts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOffcuts->verticalHeader()->hide();
    grdOffcuts->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdOffcuts->horizontalHeader()->setStretchLastSection(true);
    grdOffcuts->setMinimumSize(620, 240);
    lblNothing = new QLabel(text(kTextStoreNothingMatches), this);
    lblNothing->setObjectName("lblNothing");

    btnOK = new QPushButton(text(kTextStoreOk), this);
    btnOK->setObjectName("btnOK");
    btnCancel = new QPushButton(text(kTextStoreCancel), this);
    btnCancel->setObjectName("btnCancel");
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(grdOffcuts);
    layout->addWidget(lblNothing);
    layout->addLayout(buttons);

    for (QLineEdit* edit : {txtMaterial, txtMinLength, txtMinWidth})
        connect(edit, &QLineEdit::textChanged, this, &TTakeOffcuts::ApplyFilter);
    ApplyFilter();
}

void TTakeOffcuts::ApplyFilter() {
    // A size that is not a length yet (while typing) filters nothing.
    auto minimum = [this](const QLineEdit* edit) {
        const Tenths value = ParseLength(unit_, edit->text().trimmed().toStdString());
        return value > 0 ? value : 0;
    };
    const std::vector<std::string> chosen = ChosenCodes();
    const std::vector<StoredOffcut> shown =
        OffcutsInStock(store_, txtMaterial->text().trimmed().toStdString(), minimum(txtMinLength),
                       minimum(txtMinWidth));
    grdOffcuts->clearSelection();
    grdOffcuts->setRowCount(static_cast<int>(shown.size()));
    shownCodes_.clear();
    for (int row = 0; row < static_cast<int>(shown.size()); ++row) {
        const StoredOffcut& offcut = shown[static_cast<std::size_t>(row)];
        const std::string cells[kColumns] = {offcut.code,
                                             FormatLength(offcut.length, unit_),
                                             FormatLength(offcut.width, unit_),
                                             offcut.material,
                                             offcut.project,
                                             offcut.date};
        for (int column = 0; column < kColumns; ++column)
            grdOffcuts->setItem(row, column, new QTableWidgetItem(Q(cells[column])));
        shownCodes_.push_back(offcut.code);
    }
    // What was chosen stays chosen while it is still listed.
    const std::set<std::string> keep(chosen.begin(), chosen.end());
    for (int row = 0; row < static_cast<int>(shownCodes_.size()); ++row)
        if (keep.contains(shownCodes_[static_cast<std::size_t>(row)])) grdOffcuts->selectRow(row);
    lblNothing->setVisible(shown.empty());
}

std::vector<std::string> TTakeOffcuts::ChosenCodes() const {
    std::vector<std::string> codes;
    for (int row = 0; row < static_cast<int>(shownCodes_.size()); ++row)
        if (grdOffcuts->selectionModel()->isRowSelected(row, QModelIndex()))
            codes.push_back(shownCodes_[static_cast<std::size_t>(row)]);
    return codes;
}

}  // namespace trimora
