// The project details dialog: cover title, author and the client's data. O.K. copies the
// fields back into the project; closing the window any other way discards the edits.
#pragma once

#include <QDialog>

#include "core/project.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace trimora {

class TPrProp : public QDialog {
    Q_OBJECT
public:
    explicit TPrProp(ProjectDetails& details, QWidget* parent = nullptr);

    // Fills the fields from the details and centres the dialog on its owner (on every show).
    void FormActivate();
    void Button1Click();  // O.K.: the fields go into the details
    // Keeps the address to three lines: Enter at the end of the third moves to the phone.
    void cl_addressChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ProjectDetails& details_;
    bool trimming_ = false;

    QTabWidget* PageControl1 = nullptr;
    QWidget* Summary = nullptr;
    QLineEdit* cover_title = nullptr;
    QLineEdit* author = nullptr;
    QLineEdit* cl_name = nullptr;
    QLineEdit* cl_surname = nullptr;
    QPlainTextEdit* cl_address = nullptr;
    QLineEdit* cl_phone = nullptr;
    QLineEdit* cl_note = nullptr;
    QPushButton* Button1 = nullptr;
};

}  // namespace trimora
