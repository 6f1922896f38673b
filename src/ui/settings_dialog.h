// The settings dialog: four tabs of controls, each writing its setting into the program's
// state as soon as it changes or is left. The settings store is written only when the main
// window closes. Changing the length unit converts every length the user has entered.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "config/settings.h"
#include "config/settings_edits.h"
#include "session/project_session.h"
#include "ui/form_messages.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace trimora {

class TFSettings : public QDialog {
    Q_OBJECT
public:
    // The dialog edits `settings` and has `session` convert the tables and the band file on a
    // unit change; both belong to the main window and outlive the dialog.
    TFSettings(Settings& settings, ProjectSession& session, ProgramFolders folders, TextSource text,
               QWidget* parent = nullptr);
    ~TFSettings() override;

    // ---- what the main window does when a setting reaches beyond the dialog ----
    // After a unit change: tables, entry fields, band lists and (if there is one) the report.
    std::function<void(const UnitChangeOutcome&)> onUnitChanged;
    std::function<void()> onAreaStyleChanged;
    // The default sheet size changed: the sheet entry fields take it at once.
    std::function<void()> onDefaultSheetSizeChanged;
    std::function<void(bool)> onBandingChanged;
    std::function<void()> onFontChanged;
    // Loads the named language into every window and makes it the current one.
    std::function<void(const QString&)> onLanguageChosen;
    std::function<QString()> currentLanguage;
    // The font chooser and the sound file chooser; real dialogs unless replaced (tests).
    std::function<std::optional<QFont>(const QFont&)> fontChooser;
    std::function<QString()> soundChooser;

    // Fills every control from the settings and places the dialog (also when it is shown).
    void FormActivate();

    void RadioGroup2Click(int unit);
    void areastyle_comboChange(int style);
    void ComboBox1Change(int index);
    void Button2Click();
    void BitBtn1Click();
    void ScrollBar1Change(int value);
    void Button1Click();
    // Cancel (and Escape, and closing the window): every setting goes back to what it was
    // when the dialog opened; a unit change is undone in the tables and the band file.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGeneralTab(QWidget* page);
    void BuildLayoutTab(QWidget* page);
    void BuildImportTab(QWidget* page);
    void BuildViewTab(QWidget* page);
    QLineEdit* NewLengthField(const char* name, SettingsLengthField field, QWidget* parent);
    void LengthFieldExit(QLineEdit* edit, SettingsLengthField field);
    QLineEdit* NewTrimField(const char* name, bool ends, QWidget* parent);
    void TrimFieldExit(QLineEdit* edit, bool ends);
    void FillSawRules();
    void PriceChanged(QLineEdit* edit, float& price);
    void SoundPathExit();
    void DrawHatch();
    void UpdateFontLabel();
    void WarnCellsKept(int tableText, int count);
    MessageAnswer Show(MessageKind kind, int number);

    Settings& settings_;
    ProjectSession& session_;
    ProgramFolders folders_;
    TextSource text_;
    bool filling_ = false;
    bool checking_ = false;
    QString remembered_;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;

    QGroupBox* RadioGroup2 = nullptr;
    QButtonGroup* unitButtons_ = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* defwidth = nullptr;
    QLineEdit* defheight = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* kantiranje = nullptr;
    QLineEdit* testera = nullptr;
    QComboBox* areastyle_combo = nullptr;

    QSlider* TrackBar1 = nullptr;
    QSlider* TrackBar2 = nullptr;
    QSpinBox* BestTime = nullptr;
    QLineEdit* TrimLength = nullptr;
    QLineEdit* TrimWidth = nullptr;
    QComboBox* MaxStages = nullptr;
    QComboBox* FirstCut = nullptr;
    QCheckBox* zvuk = nullptr;
    QLineEdit* SoundPath = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QCheckBox* chk_manual_duplicate = nullptr;

    QCheckBox* LoadSema = nullptr;
    QCheckBox* LoadReport = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* importButtons_ = nullptr;
    QCheckBox* CheckBox3 = nullptr;

    QLineEdit* CompanyName = nullptr;
    QLineEdit* CompanyDetails = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* lbl_font = nullptr;
    QCheckBox* chk_print_duplicate = nullptr;
    QLineEdit* cena1 = nullptr;
    QLineEdit* cena2 = nullptr;
    QLineEdit* minviska = nullptr;
    QLineEdit* minviska2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* btnCancel = nullptr;

    // What Cancel returns to, taken when the dialog opens.
    struct Opened {
        Settings settings;
        QString language;
        SheetTable sheets;
        PartTable parts;
        std::optional<std::string> bandFile;  // its bytes; unset when it could not be read
        bool bandFileShipped = false;         // read from the shipped file: no user's copy yet
    };
    Opened opened_;
};

}  // namespace trimora
