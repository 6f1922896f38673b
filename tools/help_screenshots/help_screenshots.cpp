// Takes the pictures of the user guide (data/Help) from the real windows, in both languages:
//     build/bin/help_screenshots OUTDIR [WORKBOOK]
// Run it under a display (xvfb-run) so fonts and styles are those of a desktop. The pictures
// are PNG files named <picture>_<language>.png; WORKBOOK (a cut list with a header row) also
// gives the import dialog's picture.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <cstdio>

#include "config/memory_store.h"
#include "core/tables.h"
#include "ui/import_excel_dialog.h"
#include "ui/input_page.h"
#include "ui/main_form.h"

using namespace trimora;

namespace {

// The guide's kitchen: four base cabinets, three wall cabinets and the plinths, 42 pieces.
struct Part {
    const char* name;
    const char* length;
    const char* width;
    const char* quantity;
    const char* lengthEdges;
    const char* widthEdges;
};
constexpr Part kKitchen[] = {
    {"SIDE", "720", "560", "8", "1", "0"},   {"BOTTOM", "764", "560", "4", "1", "0"},
    {"SHELF", "764", "540", "4", "1", "0"},  {"DOOR", "716", "396", "8", "2", "2"},
    {"WSIDE", "720", "320", "6", "1", "0"},  {"WTOP", "764", "320", "6", "1", "0"},
    {"WSHELF", "764", "300", "3", "1", "0"}, {"PLINTH", "2400", "100", "3", "1", "0"},
};

void Save(QWidget* widget, const QString& path, int width) {
    QApplication::processEvents();
    QImage image = widget->grab().toImage();
    if (image.width() > width) image = image.scaledToWidth(width, Qt::SmoothTransformation);
    // Few colours keep the pictures small; the windows have few.
    image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (!image.save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void Pictures(const QString& folder, const QString& language, const QString& workbook) {
    auto store = std::make_unique<MemoryStore>();
    store->Put("iLang", std::string("Finished"));
    store->Put("Jezik", language.toStdString());
    store->Put("JedMere", int32_t{0});
    store->Put("Kantiranje", int32_t{1});
    // The board of the job is the default sheet (tenths of a millimetre).
    store->Put("DefSheetWidth", int32_t{28000});
    store->Put("DefSheetHeight", int32_t{20700});
    // Areas in square metres, a board price per square metre for the bill.
    store->Put("AreaStyle", int32_t{2});
    store->Put("CENA1", 12.0);
    TMainForm form(QString(), std::move(store));
    form.resize(1100, 740);
    form.show();
    QApplication::processEvents();
    const QString suffix = language == "Srpski" ? "_srp.png" : "_eng.png";

    Project& project = form.project();
    AppendSheet(project, {"2800", "2070", "6", language == "Srpski" ? "bela 18" : "white 18"}, 0);
    for (const Part& p : kKitchen)
        AppendPart(project, {p.name, p.length, p.width, p.quantity, p.lengthEdges, p.widthEdges, 1},
                   form.Bands(), true, 0);
    auto* input = form.findChild<InputPage*>("pag1");
    input->RefreshTables();
    // A part being typed in the entry row.
    const std::pair<const char*, const char*> typing[] = {{"Edit5", "DOOR"}, {"Edit6", "716"},
                                                          {"Edit16", "2"},   {"Edit7", "396"},
                                                          {"Edit17", "2"},   {"Edit8", "8"}};
    for (const auto& [name, text] : typing) form.findChild<QLineEdit*>(name)->setText(text);
    if (auto* bands = form.findChild<QComboBox*>("ComboBox2")) bands->setCurrentIndex(1);
    Save(&form, folder + "/input" + suffix, 880);

    form.findChild<QPushButton*>("Button4")->click();
    auto* pages = form.findChild<QTabWidget*>("PageControl1");
    pages->setCurrentWidget(form.findChild<QWidget*>("pag3"));
    Save(&form, folder + "/diagram" + suffix, 880);
    pages->setCurrentWidget(form.findChild<QWidget*>("pag4"));
    Save(&form, folder + "/report" + suffix, 880);
    pages->setCurrentWidget(form.findChild<QWidget*>("pag1"));
    Save(&form, folder + "/results" + suffix, 880);

    if (workbook.isEmpty()) return;
    TImportExcel* dialog = form.ImportDialog();
    dialog->SetWorkbookChooser([workbook] { return workbook; });
    dialog->show();
    QApplication::processEvents();
    dialog->LinkBtn2Click();
    QTableView* grid = dialog->WorksheetGrid(InputTable::Parts);
    grid->selectionModel()->select(
        QItemSelection(grid->model()->index(0, 0), grid->model()->index(2, 3)),
        QItemSelectionModel::ClearAndSelect);
    dialog->PreviewBtn2Click();
    Save(dialog, folder + "/import" + suffix, 980);
    dialog->ImportBtn2Click();
    Save(dialog, folder + "/imported" + suffix, 980);
    dialog->hide();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: help_screenshots OUTDIR [WORKBOOK]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString workbook = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(folder);
    for (const char* language : {"English", "Srpski"}) Pictures(folder, language, workbook);
    return 0;
}
