/*
 * Runs the modal DXF export: edits the saved export settings, then writes the layouts to a file
 * the user picks. Every control sits at a fixed position; the layer table lies below the collapsed
 * height and is only visible after the customise button enlarges the window. Each show reloads the
 * settings file into the controls through LoadDxfSettings, and ControlSettings reads the controls
 * back into a DxfSettings, the form that StoreDxfSettings and the export use. An export stores the
 * settings, including the chosen path, only when ExportLayoutsDxf reports no error. The
 * firstFolder, chooseFile and source callbacks are each checked before use, and defaults are taken
 * when they are empty.
 */
#include "ui/export_dxf_dialog.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "core/text_numbers.h"
#include "dxf/dxf_writer.h"

namespace trimora {

namespace {

// The widest row ends at x 420 (180 plus 240), which leaves a 20-pixel right margin.
constexpr int kWidth = 440;

struct ClassControls {
    const char* label;
    const char* caption;
    const char* check;
    const char* combo;
};
// The row index is the class index used in the control arrays and in DxfSettings::classes; row c
// sits at y = 80 + 32c, so the last row (c = 5) starts at 240 and ends at 266, above the buttons
// at 284.
constexpr ClassControls kClassControls[kDxfClassCount] = {
    {"lblPart", "Parts", "chkPart", "cmbPart"},
    {"lblPartName", "Part name", "chkPartName", "cmbPartName"},
    {"lblPartDimension", "Part dimension", "chkPartDimension", "cmbPartDimension"},
    {"lblOffcut", "Offcuts", "chkOffcut", "cmbOffcut"},
    {"lblOffcutDimension", "Offcut dimension", "chkOffcutDimension", "cmbOffcutDimension"},
    {"lblLayoutHeader", "Layout header", "chkLayoutHeader", "cmbLayoutHeader"},
};

// The AutoCAD colour index 1..7 in list order.
struct Swatch {
    const char* name;
    QColor colour;
};
// The position in this table is the colourPosition kept for each layer.
const Swatch kSwatches[kDxfColourCount] = {
    {"Red", QColor(255, 0, 0)},       {"Yellow", QColor(255, 255, 0)},
    {"Green", QColor(0, 255, 0)},     {"Cyan", QColor(0, 255, 255)},
    {"Blue", QColor(0, 0, 255)},      {"Magenta", QColor(255, 0, 255)},
    {"White", QColor(255, 255, 255)},
};

// A dark frame keeps white and yellow visible on a light list.
QIcon SwatchIcon(const QColor& colour) {
    // A 14x14 black square with the inner 12x12 pixels (1 to 12) filled leaves a one-pixel dark
    // border.
    QImage image(14, 14, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 1; y < 13; ++y)
        for (int x = 1; x < 13; ++x) image.setPixelColor(x, y, colour);
    return QIcon(QPixmap::fromImage(image));
}

// Absolute geometry with no layout manager; the window size is fixed, so nothing moves.
void Place(QWidget* widget, int x, int y, int w, int h) {
    widget->setGeometry(x, y, w, h);
}

}  // namespace

TExportDXF::TExportDXF(UserFile settingsFile, TextSource text, QWidget* parent)
    : QDialog(parent), settingsFile_(std::move(settingsFile)), text_(std::move(text)) {
    setObjectName("TExportDXF");
    setWindowTitle("Export DXF");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    // The dialog starts collapsed with the layer table hidden.
    setFixedSize(kWidth, kCollapsedHeight);

    const auto label = [this](const char* name, const char* caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(name);
        return l;
    };
    lblExportVersion = label("lblExportVersion", "Export version");
    Place(lblExportVersion, 16, 16, 150, 24);
    cmbVersions = new QComboBox(this);
    cmbVersions->setObjectName("cmbVersions");
    Place(cmbVersions, 180, 16, 240, 26);

    lblOutput = label("lblOutput", "Output");
    Place(lblOutput, 16, 56, 150, 20);
    lblLayername = label("lblLayername", "Layer name");
    Place(lblLayername, 180, 56, 150, 20);
    for (int c = 0; c < kDxfClassCount; ++c) {
        const ClassControls& names = kClassControls[c];
        const int y = 80 + 32 * c;
        auto* check = new QCheckBox(this);
        check->setObjectName(names.check);
        Place(check, 16, y, 22, 26);
        QLabel* caption = label(names.label, names.caption);
        Place(caption, 40, y, 136, 26);
        caption->setBuddy(check);
        auto* combo = new QComboBox(this);
        combo->setObjectName(names.combo);
        Place(combo, 180, y, 240, 26);
        classSwitches_[static_cast<std::size_t>(c)] = check;
        classLabels_[static_cast<std::size_t>(c)] = caption;
        classLayers_[static_cast<std::size_t>(c)] = combo;
    }

    spdCustomize = new QPushButton("Customize layouts", this);
    spdCustomize->setObjectName("spdCustomize");
    Place(spdCustomize, 16, 284, 160, 30);
    btnExport = new QPushButton("Export", this);
    btnExport->setObjectName("btnExport");
    btnExport->setDefault(true);
    Place(btnExport, 236, 284, 88, 30);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    Place(btnCancel, 332, 284, 88, 30);
    connect(spdCustomize, &QPushButton::clicked, this, &TExportDXF::spdCustomizeClick);
    connect(btnExport, &QPushButton::clicked, this, &TExportDXF::btnExportClick);
    connect(btnCancel, &QPushButton::clicked, this, &TExportDXF::btnCancelClick);

    // The layer table lies below the collapsed window's edge.
    lblLayerName2 = label("lblLayerName2", "Layer name");
    Place(lblLayerName2, 16, 344, 200, 20);
    lblColor = label("lblColor", "Color");
    Place(lblColor, 236, 344, 150, 20);
    // Layer rows sit at y = 368 + 32i, below the header at 344.
    for (int i = 0; i < kDxfLayerCount; ++i) {
        const int y = 368 + 32 * i;
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString("txtLayer%1").arg(i));
        Place(edit, 16, y, 204, 26);
        // Layer 0 cannot be renamed: its edit is disabled and gets no exit handler, and
        // txtLayerExit also rejects index 0.
        if (i == 0) {
            edit->setEnabled(false);
        } else {
            connect(edit, &QLineEdit::editingFinished, this, [this, i] { txtLayerExit(i); });
        }
        auto* colours = new QComboBox(this);
        colours->setObjectName(QString("cmbLayer%1").arg(i));
        for (const Swatch& swatch : kSwatches)
            colours->addItem(SwatchIcon(swatch.colour), swatch.name);
        Place(colours, 236, y, 184, 26);
        layerNames_[static_cast<std::size_t>(i)] = edit;
        layerColours_[static_cast<std::size_t>(i)] = colours;
    }

    // One save dialog is reused, so it keeps its folder between exports; the default suffix adds
    // ".dxf" to a name typed without one.
    SaveDialog1 = new QFileDialog(this, "Export DXF");
    SaveDialog1->setObjectName("SaveDialog1");
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix("dxf");
    SaveDialog1->setNameFilter("AutoCAD DXF (*.dxf)");
}

void TExportDXF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The settings are reloaded on every show, not just the first one.
    FormActivate();
}

void TExportDXF::FormActivate() {
    // Every show collapses the window again.
    setFixedSize(kWidth, kCollapsedHeight);
    // Without the file there are no templates, so no export could write a usable drawing.
    if (LoadDxfSettings() != DxfSettingsStatus::Complete) Show(kTextDxfSettingsUnreadable);
}

DxfSettingsStatus TExportDXF::LoadDxfSettings() {
    // Starting from the controls' current values means fields the file does not supply keep what
    // is on screen.
    DxfSettings settings = ControlSettings();
    const DxfSettingsStatus status = trimora::LoadDxfSettings(settingsFile_.ReadPath(), settings);
    // What was read before a fault is shown; the rest keeps what the controls held.
    lastPath_ = settings.filepath;
    for (std::size_t i = 0; i < kDxfLayerCount; ++i) {
        layerNames_[i]->setText(QString::fromStdString(settings.layers[i].name));
        layerColours_[i]->setCurrentIndex(settings.layers[i].colourPosition);
    }
    for (std::size_t c = 0; c < kDxfClassCount; ++c) {
        QComboBox* combo = classLayers_[c];
        // Each class list is refilled from the same layer names, so a renamed layer appears in all
        // six.
        combo->clear();
        for (const std::string& name : settings.layerChoices)
            combo->addItem(QString::fromStdString(name));
        combo->setCurrentIndex(settings.classes[c].layer);
        classSwitches_[c]->setChecked(settings.classes[c].output);
    }
    cmbVersions->clear();
    for (const std::string& name : settings.versions)
        cmbVersions->addItem(QString::fromStdString(name));
    cmbVersions->setCurrentIndex(settings.active);
    return status;
}

void TExportDXF::StoreDxfSettings() {
    trimora::StoreDxfSettings(settingsFile_, ControlSettings());
}

DxfSettings TExportDXF::ControlSettings() const {
    DxfSettings settings;
    settings.filepath = lastPath_;
    for (std::size_t i = 0; i < kDxfLayerCount; ++i) {
        settings.layers[i].name = layerNames_[i]->text().toStdString();
        settings.layers[i].colourPosition = layerColours_[i]->currentIndex();
    }
    // The choices are read from the first class list only, since LoadDxfSettings fills all six
    // from the same names; both the list length and kDxfLayerCount bound the loop.
    for (int i = 0; i < kDxfLayerCount && i < classLayers_[0]->count(); ++i)
        settings.layerChoices[static_cast<std::size_t>(i)] =
            classLayers_[0]->itemText(i).toStdString();
    for (std::size_t c = 0; c < kDxfClassCount; ++c) {
        settings.classes[c].layer = classLayers_[c]->currentIndex();
        settings.classes[c].output = classSwitches_[c]->isChecked();
    }
    for (int v = 0; v < cmbVersions->count(); ++v)
        settings.versions.push_back(cmbVersions->itemText(v).toStdString());
    settings.active = cmbVersions->currentIndex();
    return settings;
}

void TExportDXF::spdCustomizeClick() {
    // Toggles the height: collapsed goes to expanded, and any other height returns to collapsed.
    setFixedSize(kWidth, height() == kCollapsedHeight ? kExpandedHeight : kCollapsedHeight);
}

void TExportDXF::txtLayerExit(int layer) {
    if (layer < 1 || layer >= kDxfLayerCount) return;
    QLineEdit* edit = layerNames_[static_cast<std::size_t>(layer)];
    // An emptied name is restored to the default, e.g. layer 3 becomes "Layer3", and nothing is
    // written to the file.
    if (edit->text().isEmpty()) {
        edit->setText(QString("Layer%1").arg(layer));
        return;
    }
    // Stored and read back at once, so the new name shows in the six layer lists.
    StoreDxfSettings();
    LoadDxfSettings();
}

void TExportDXF::btnExportClick() {
    // The start folder is the parent of the last exported file; with no previous export the
    // firstFolder callback is asked, and an empty result leaves the dialog in its current folder.
    const QString folder =
        lastPath_.empty()
            ? (firstFolder ? firstFolder() : QString())
            : QString::fromStdString(std::filesystem::path(lastPath_).parent_path().string());
    const QString chosen = chooseFile ? chooseFile(folder) : ChooseWithSaveDialog(folder);
    if (chosen.isEmpty()) return;
    // The path is remembered in memory even if the export then fails, but it is written to the
    // file only after success.
    lastPath_ = chosen.toStdString();

    const DxfExportSource what = source ? source() : DxfExportSource{};
    // The empty project gives the export a valid reference when the source supplies none.
    const Project none;
    const DxfExportOptions options = DxfExportOptionsOf(ControlSettings(), settingsFile_.ReadPath(),
                                                        what.unit, what.areaStyle, what.kerf);
    // A nonzero result is a message number, shown as an error while the dialog stays open.
    if (const int error = ExportLayoutsDxf(options, what.project ? *what.project : none,
                                           what.layouts, std::filesystem::path(lastPath_));
        error != 0) {
        Show(error);
        return;
    }
    StoreDxfSettings();
    accept();
}

void TExportDXF::btnCancelClick() {
    reject();
}

QString TExportDXF::ChooseWithSaveDialog(const QString& folder) {
    if (!folder.isEmpty()) SaveDialog1->setDirectory(folder);
    // Clears the previous file name so every export starts without a preselected file.
    SaveDialog1->selectFile(QString());
    if (SaveDialog1->exec() != QDialog::Accepted) return {};
    const QStringList files = SaveDialog1->selectedFiles();
    // A cancelled dialog or an empty selection gives an empty string, which btnExportClick treats
    // as cancel.
    return files.isEmpty() ? QString() : files.first();
}

void TExportDXF::Show(int number) {
    ShowLanguageMessage(text_, MessageKind::Error, number, std::nullopt, MessageButtons::Ok, this);
}

}  // namespace trimora
