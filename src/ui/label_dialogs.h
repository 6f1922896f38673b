// The label windows: the print dialog TfrmLabelPrint with its class switches and style
// choice, the content setup TfrmLabelItemSetup of one class, the style designer TcstLabel
// and its name dialog TLabelNew. Each reads and writes the label settings file at once
// through the core; nothing is kept between uses.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>

#include "labels/label_designer.h"
#include "labels/label_file.h"
#include "ui/form_messages.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace trimora {

// Opens the label settings file. A missing or damaged file is reported, and the user may
// have the shipped file put in its place; nullopt when the file stays unusable.
std::optional<LabelSettingsFile> OpenLabelSettings(const UserFile& file, const TextSource& text,
                                                   QWidget* parent);

// Saves the file; a failure is reported. False when it was not saved.
bool SaveLabelSettings(const LabelSettingsFile& file, const TextSource& text, QWidget* parent);

class TLabelNew : public QDialog {
    Q_OBJECT
public:
    explicit TLabelNew(QWidget* parent = nullptr);
    QString Name() const;
    QLineEdit* txtNewLabelName = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

// The page preview of the designer, one pixel per millimetre.
class LabelSampleView : public QWidget {
    Q_OBJECT
public:
    explicit LabelSampleView(QWidget* parent = nullptr);
    void SetStyle(const LabelStyle& style);
    QSize sizeHint() const override { return {260, 320}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LabelStyle style_;
};

class TcstLabel : public QDialog {
    Q_OBJECT
public:
    TcstLabel(UserFile file, TextSource text, QWidget* parent = nullptr);

    // The style the print dialog has selected; the designer starts with it.
    int requestedStyle = -1;
    // The default printer's unprintable edges in millimetres; the desktop program asks the
    // printer system.
    std::function<PrinterEdges()> printerEdges;

    void FormActivate();
    void cmbLabelStyleChange(int index);
    void BitBtn1Click();  // a new label style, named in the new style dialog
    void BitBtn2Click();  // deletes the chosen label style
    void cmbSizeUnitChange(int index);
    void cmbMarginUnitChange(int index);
    void cmbGutterUnitChange(int index);
    void Button1Click();  // O.K.: stores the style
    void Button2Click();  // Cancel
    void CSpinButton1UpClick() { StepEdit(0, true); }
    void CSpinButton2UpClick() { StepEdit(1, true); }
    void CSpinButton3UpClick() { StepEdit(2, true); }
    void CSpinButton4UpClick() { StepEdit(3, true); }
    void CSpinButton5UpClick() { StepEdit(4, true); }
    void CSpinButton6UpClick() { StepEdit(5, true); }
    void CSpinButton7UpClick() { StepEdit(6, true); }
    void CSpinButton8UpClick() { StepEdit(7, true); }
    void CSpinButton1DownClick() { StepEdit(0, false); }
    void CSpinButton2DownClick() { StepEdit(1, false); }
    void CSpinButton3DownClick() { StepEdit(2, false); }
    void CSpinButton4DownClick() { StepEdit(3, false); }
    void CSpinButton5DownClick() { StepEdit(4, false); }
    void CSpinButton6DownClick() { StepEdit(5, false); }
    void CSpinButton7DownClick() { StepEdit(6, false); }
    void CSpinButton8DownClick() { StepEdit(7, false); }

    // File to designer (-1: the active style) and designer to file.
    bool LoadLabelStyle(int index);
    bool StoreLabelStyle(int index);
    void AddLabelStyle(const std::string& name);
    void DeleteLabelStyle(int index);

    int CurrentStyle() const { return current_; }
    // The style as the edits show it.
    LabelStyle EditedStyle() const;
    TLabelNew* NameDialog() const { return labelNew_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StepEdit(int edit, bool up);
    void ChangeGroupUnit(LabelGroup group, int index);
    void ShowStyle(const LabelStyle& style);
    void ShowUnitLabels();
    void RedrawPreview();

    UserFile file_;
    TextSource text_;
    int current_ = 0;
    std::array<int, 3> groupUnits_{};  // size, margins, gutters
    QString remembered_;
    bool filling_ = false;
    TLabelNew* labelNew_ = nullptr;

    QComboBox* cmbLabelStyle = nullptr;
    QToolButton* BitBtn1 = nullptr;
    QToolButton* BitBtn2 = nullptr;
    // txtSizeWidth, txtSizeLength, txtMarginLeft, txtMarginRight, txtMarginTop,
    // txtMarginBottom, txtGutterHorizontal, txtGutterVertical
    std::array<QLineEdit*, 8> edits_{};
    QComboBox* cmbSizeUnit = nullptr;
    QComboBox* cmbMarginUnit = nullptr;
    QComboBox* cmbGutterUnit = nullptr;
    QSpinBox* spnLayoutRows = nullptr;
    QSpinBox* spnLayoutColumns = nullptr;
    QLabel* lblSizeLengthUnit = nullptr;
    QLabel* lblMarginRightUnit = nullptr;
    QLabel* lblMarginTopUnit = nullptr;
    QLabel* lblMarginBottomUnit = nullptr;
    QLabel* lblGutterVerticalUnit = nullptr;
    LabelSampleView* LayoutSample = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

class TfrmLabelItemSetup : public QDialog {
    Q_OBJECT
public:
    TfrmLabelItemSetup(UserFile file, TextSource text, QWidget* parent = nullptr);

    // 1 parts, 2 used sheets, 3 offcuts: set by the print dialog before it shows this one.
    int classNumber = 1;

    void FormActivate();
    void btnOKClick();
    void btnCancelClick();
    bool LoadLabelContent(int c);
    bool StoreLabelContent(int c);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        QCheckBox* output = nullptr;
        QSpinBox* size = nullptr;
        QCheckBox* bold = nullptr;
        QLineEdit* text = nullptr;
    };
    UserFile file_;
    TextSource text_;
    std::array<Row, kLabelItemCount> rows_{};
    QCheckBox* chkBorder = nullptr;
    // The class's QR code: on or off, its size in millimetres and its corner.
    QCheckBox* chkQr = nullptr;
    QSpinBox* spnQrSize = nullptr;
    QComboBox* cmbQrPlace = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

class TfrmLabelPrint : public QDialog {
    Q_OBJECT
public:
    TfrmLabelPrint(UserFile file, TextSource text, QWidget* parent = nullptr);

    // Whether the project holds a result (the main window's print command is enabled).
    std::function<bool()> printEnabled;
    // Prints the selected classes with the style at this position; the main window chooses
    // the printer.
    std::function<void(std::array<bool, kLabelClassCount> classes, int style)> printLabels;
    // Writes the labels as a PDF file; not offered when empty.
    std::function<void(std::array<bool, kLabelClassCount> classes, int style)> saveLabelsPdf;

    void FormActivate();
    void btnPartSettingsClick() { OpenContentSetup(1); }
    void btnUsedTableSettingsClick() { OpenContentSetup(2); }
    void btnOffcutSettingsClick() { OpenContentSetup(3); }
    void btnCustomizeLabelClick();
    void btnPrintClick();
    void btnPdfClick();
    void btnOKClick();
    void btnCancelClick();
    bool LoadLabelPrintSettings();
    bool StoreLabelPrintSettings();

    TcstLabel* Designer() const { return designer_; }
    TfrmLabelItemSetup* ContentSetup() const { return itemSetup_; }
    std::array<bool, kLabelClassCount> Classes() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OpenContentSetup(int classNumber);

    UserFile file_;
    TextSource text_;
    TcstLabel* designer_ = nullptr;
    TfrmLabelItemSetup* itemSetup_ = nullptr;

    QComboBox* cmbLabelStyle = nullptr;
    QCheckBox* chkPart = nullptr;
    QCheckBox* chkUsedTable = nullptr;
    QCheckBox* chkOffcut = nullptr;
    QPushButton* btnPartSettings = nullptr;
    QPushButton* btnUsedTableSettings = nullptr;
    QPushButton* btnOffcutSettings = nullptr;
    QPushButton* btnCustomizeLabel = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnPdf = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

}  // namespace trimora
