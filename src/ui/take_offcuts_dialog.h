// "Take offcuts from the store": the offcuts in stock, filtered by material and minimum size,
// from which the user picks those the current project is to cut.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "core/length_units.h"
#include "files/offcut_store.h"
#include "ui/form_messages.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace trimora {

class TTakeOffcuts : public QDialog {
    Q_OBJECT
public:
    TTakeOffcuts(const OffcutStoreData& store, LengthUnit unit, const TextSource& text,
                 QWidget* parent = nullptr);

    // The codes of the offcuts chosen in the list, in list order.
    std::vector<std::string> ChosenCodes() const;
    // Fills the list anew from the filter fields (called when one of them changes).
    void ApplyFilter();

private:
    OffcutStoreData store_;
    LengthUnit unit_;
    std::vector<std::string> shownCodes_;

    QLineEdit* txtMaterial = nullptr;
    QLineEdit* txtMinLength = nullptr;
    QLineEdit* txtMinWidth = nullptr;
    QTableWidget* grdOffcuts = nullptr;
    QLabel* lblNothing = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

}  // namespace trimora
