// The DXF export dialog: the version, which output classes are drawn on which layer, and the
// layer table (names and colours) shown on demand. Export asks for the file name, writes the
// drawing and stores the settings file.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/length_units.h"
#include "core/project.h"
#include "dxf/dxf_settings.h"
#include "output/layout_list.h"
#include "ui/form_messages.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace trimora {

// What one export draws, as the main window holds it when Export is pressed.
struct DxfExportSource {
    const Project* project = nullptr;
    LayoutList layouts;
    LengthUnit unit = 0;
    AreaStyle areaStyle = 2;
    uint16_t kerf = 0;
};

class TExportDXF : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCollapsedHeight = 336;
    static constexpr int kExpandedHeight = 568;

    TExportDXF(UserFile settingsFile, TextSource text, QWidget* parent = nullptr);

    // Read when Export is pressed.
    std::function<DxfExportSource()> source;
    // Asks for the output file, starting in `folder`; empty when cancelled. Tests replace it.
    std::function<QString(const QString& folder)> chooseFile;
    // Where the file dialog starts before any export was made.
    std::function<QString()> firstFolder;

    void FormActivate();
    void spdCustomizeClick();
    void txtLayerExit(int layer);  // txtLayer1Exit .. txtLayer5Exit
    void btnExportClick();
    void btnCancelClick();

    // The controls as settings values, and back.
    DxfSettings ControlSettings() const;
    DxfSettingsStatus LoadDxfSettings();
    void StoreDxfSettings();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString ChooseWithSaveDialog(const QString& folder);
    void Show(int number);

    UserFile settingsFile_;
    TextSource text_;
    std::string lastPath_;

    QLabel* lblExportVersion = nullptr;
    QComboBox* cmbVersions = nullptr;
    QLabel* lblOutput = nullptr;
    QLabel* lblLayername = nullptr;
    std::array<QLabel*, kDxfClassCount> classLabels_{};
    std::array<QCheckBox*, kDxfClassCount> classSwitches_{};  // chkPart ...
    std::array<QComboBox*, kDxfClassCount> classLayers_{};    // cmbPart ...
    QLabel* lblLayerName2 = nullptr;
    QLabel* lblColor = nullptr;
    std::array<QLineEdit*, kDxfLayerCount> layerNames_{};    // txtLayer0 ...
    std::array<QComboBox*, kDxfLayerCount> layerColours_{};  // cmbLayer0 ...
    QPushButton* spdCustomize = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnCancel = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
};

}  // namespace trimora
