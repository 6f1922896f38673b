/*
 * Builds a modal options dialog of four tabs whose controls write straight into the shared
 * Settings as they change, each handler returning while filling_ is set so the dialog's own
 * filling writes nothing back. Each time the dialog is shown, FormActivate fills the controls and
 * takes a snapshot of the settings, the language, the project's sheet and part tables and the band
 * file bytes; reject puts all of that back and repeats the outward callbacks for whatever
 * differed. Length, trim and price fields are checked when left, or as typed for prices, through
 * helpers that return the text to show and the message numbers. checking_ keeps message boxes and
 * programmatic focus changes from starting a second check. Effects beyond the dialog go through
 * optional callbacks such as onUnitChanged and onFontChanged, which the owner sets.
 */
#include "ui/settings_dialog.h"

#include <QFile>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/language.h"
#include "core/atomic_file.h"
#include "core/tables.h"
#include "core/text_numbers.h"
#include "output/hatch_sample.h"
#include "paint/qt_canvas.h"

namespace trimora {

namespace {

// Size of the hatch sample picture; Image1 gets the same fixed size so the picture fills it
// exactly.
constexpr int kHatchWidth = 120;
constexpr int kHatchHeight = 60;

QLabel* NewLabel(const char* name, const char* caption, QWidget* parent) {
    // Captions are taken as UTF-8 bytes, so literal captions may hold non-ASCII characters.
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    return label;
}

QCheckBox* NewCheck(const char* name, const char* caption, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(name);
    return box;
}

QGroupBox* NewGroup(const char* name, const char* caption, QWidget* parent) {
    auto* group = new QGroupBox(QString::fromUtf8(caption), parent);
    group->setObjectName(name);
    return group;
}

QSlider* NewTrackBar(const char* name, QWidget* parent) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(name);
    // Three positions, 0..2, one for each column of captions placed by PlaceTrackBar.
    bar->setRange(0, 2);
    bar->setSingleStep(1);
    // Single and page steps of one, so every key or click moves to a neighbouring position.
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setTickInterval(1);
    return bar;
}

// A track bar with its three captions above and three below, as in the speed/quality groups.
void PlaceTrackBar(QGridLayout* grid, int row, QSlider* bar, QLabel* const (&above)[3],
                   QLabel* const (&below)[3]) {
    for (int k = 0; k < 3; ++k) {
        // Column 0 aligns left, 1 centres, 2 aligns right, so the captions sit over the bar's two
        // ends and its middle.
        const Qt::Alignment align = k == 0   ? Qt::AlignLeft
                                    : k == 1 ? Qt::AlignHCenter
                                             : Qt::AlignRight;
        grid->addWidget(above[k], row, k, align);
        // The lower captions go two rows down, leaving the row between them for the bar.
        grid->addWidget(below[k], row + 2, k, align);
    }
    // The bar spans all three caption columns.
    grid->addWidget(bar, row + 1, 0, 1, 3);
}

}  // namespace

namespace {

// The whole file as bytes; unset when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    // An unopenable file gives no value, which is distinct from a file that is readable but empty.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

TFSettings::TFSettings(Settings& settings, ProjectSession& session, ProgramFolders folders,
                       TextSource text, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      session_(session),
      folders_(std::move(folders)),
      text_(std::move(text)) {
    setObjectName("TFSettings");
    // A starting title only; FormActivate sets the title from the text source each time the dialog
    // is shown.
    setWindowTitle("Opcije");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName("TabSheet1");
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName("TabSheet2");
    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName("TabSheet3");
    TabSheet4 = new QWidget(PageControl1);
    TabSheet4->setObjectName("TabSheet4");
    BuildGeneralTab(TabSheet1);
    BuildLayoutTab(TabSheet2);
    BuildImportTab(TabSheet3);
    BuildViewTab(TabSheet4);
    PageControl1->addTab(TabSheet1, "General");
    PageControl1->addTab(TabSheet2, "Layout details");
    PageControl1->addTab(TabSheet3, "Save/Load/Import");
    PageControl1->addTab(TabSheet4, "View&&report");
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // The hatch sample is drawn again whenever the view tab becomes current.
        if (PageControl1->widget(index) == TabSheet4) DrawHatch();
    });

    Button1 = new QPushButton("O.K.", this);
    Button1->setObjectName("Button1");
    Button1->setAutoDefault(false);
    // O.K. goes through Button1Click, which finishes the field that has the focus before
    // accepting.
    connect(Button1, &QPushButton::clicked, this, &TFSettings::Button1Click);

    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);
    // Cancel reaches the reject override, which restores what the dialog changed since it was
    // shown.
    connect(btnCancel, &QPushButton::clicked, this, &TFSettings::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);

    // Replaceable chooser; Button2Click calls it and treats an empty optional as a cancelled
    // choice.
    fontChooser = [this](const QFont& initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, this);
        // getFont leaves ok false when the user cancels, and that becomes no value.
        if (!ok) return std::nullopt;
        return font;
    };
    soundChooser = [this] {
        // The file dialog starts from the current SoundPath text and offers only .wav files; a
        // cancel returns an empty text.
        return QFileDialog::getOpenFileName(this, QString(), SoundPath->text(),
                                            QStringLiteral("Sound files (*.wav)"));
    };
}

TFSettings::~TFSettings() {
    // Hiding the window on its way out takes the focus from a field, and that exit must not
    // reach a dialog that is half gone.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->disconnect(this);
}

// ---- construction -------------------------------------------------------------------------

QLineEdit* TFSettings::NewLengthField(const char* name, SettingsLengthField field,
                                      QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // The filter records the field's text on focus in, which the exit check receives as the text
    // to compare with.
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::editingFinished, this,
            [this, edit, field] { LengthFieldExit(edit, field); });
    return edit;
}

QLineEdit* TFSettings::NewTrimField(const char* name, bool ends, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->installEventFilter(this);
    // ends is false for the length-edge trim and true for the end trim.
    connect(edit, &QLineEdit::editingFinished, this,
            [this, edit, ends] { TrimFieldExit(edit, ends); });
    return edit;
}

void TFSettings::BuildGeneralTab(QWidget* page) {
    RadioGroup2 = NewGroup("RadioGroup2", "Jedinica mere", page);
    // Button ids 0..5 are the unit values themselves: FormActivate checks
    // button(settings_.JedMere) and RadioGroup2Click receives the id as the new unit.
    unitButtons_ = new QButtonGroup(RadioGroup2);
    auto* units = new QVBoxLayout(RadioGroup2);
    const char* unitNames[6] = {"m", "cm", "m", "dec i", "i", "f & i"};
    for (int k = 0; k < 6; ++k) {
        auto* button = new QRadioButton(unitNames[k], RadioGroup2);
        unitButtons_->addButton(button, k);
        units->addWidget(button);
    }
    // idClicked fires only on a user's click, not on setChecked, so checking a button while
    // filling converts nothing.
    connect(unitButtons_, &QButtonGroup::idClicked, this, &TFSettings::RadioGroup2Click);

    auto* group4 = NewGroup("GroupBox4", "Autosave options", page);
    CheckBox1 = NewCheck("CheckBox1", "Window position", group4);
    (new QVBoxLayout(group4))->addWidget(CheckBox1);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        // Like every handler in the dialog, it writes nothing while FormActivate is setting the
        // controls.
        if (!filling_) settings_.frmpos = on;
    });

    auto* group5 = NewGroup("GroupBox5", "Default table dimensions", page);
    auto* sizes = new QGridLayout(group5);
    defwidth = NewLengthField("defwidth", SettingsLengthField::defwidth, group5);
    defheight = NewLengthField("defheight", SettingsLengthField::defheight, group5);
    sizes->addWidget(NewLabel("Label10", "Length", group5), 0, 0);
    sizes->addWidget(defwidth, 0, 1);
    sizes->addWidget(NewLabel("Label12", "Width", group5), 1, 0);
    sizes->addWidget(defheight, 1, 1);

    auto* group6 = NewGroup("GroupBox6", "Language", page);
    ComboBox1 = new QComboBox(group6);
    ComboBox1->setObjectName("ComboBox1");
    (new QVBoxLayout(group6))->addWidget(ComboBox1);
    // activated fires only on the user's choice, not on setCurrentIndex during filling.
    connect(ComboBox1, &QComboBox::activated, this, &TFSettings::ComboBox1Change);

    auto* group7 = NewGroup("GroupBox7", "Options", page);
    kantiranje = NewCheck("kantiranje", "Kantovanje", group7);
    (new QVBoxLayout(group7))->addWidget(kantiranje);
    connect(kantiranje, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        settings_.Kantiranje = on;
        // A banding change is stored and passed on to the owner at once, not on O.K.
        if (onBandingChanged) onBandingChanged(on);
    });

    auto* group10 = NewGroup("GroupBox10", "Testera", page);
    testera = NewLengthField("testera", SettingsLengthField::testera, group10);
    (new QVBoxLayout(group10))->addWidget(testera);

    auto* areaBox = new QWidget(page);
    auto* area = new QVBoxLayout(areaBox);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(NewLabel("areastyle", "Display area as square", areaBox));
    areastyle_combo = new QComboBox(areaBox);
    areastyle_combo->setObjectName("areastyle_combo");
    areastyle_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Item indexes 0..5 are the stored AreaStyle values; areastyle_comboChange rejects anything
    // else.
    for (const char* item :
         {"Milimeter (mm \xC2\xB2)", "Centimeter (cm \xC2\xB2)", "Meter (m \xC2\xB2)",
          "Inch (in \xC2\xB2)", "Feet (ft \xC2\xB2)", "Yard (yd \xC2\xB2)"})
        areastyle_combo->addItem(QString::fromUtf8(item));
    area->addWidget(areastyle_combo);
    connect(areastyle_combo, &QComboBox::activated, this, &TFSettings::areastyle_comboChange);

    auto* grid = new QGridLayout(page);
    // The unit group spans three rows of the first column, beside the two columns of smaller
    // groups.
    grid->addWidget(RadioGroup2, 0, 0, 3, 1);
    grid->addWidget(group10, 0, 1);
    grid->addWidget(group5, 1, 1);
    grid->addWidget(areaBox, 2, 1);
    grid->addWidget(group6, 0, 2);
    grid->addWidget(group7, 1, 2);
    grid->addWidget(group4, 2, 2);
    // The empty row below the groups takes any extra height.
    grid->setRowStretch(3, 1);
}

void TFSettings::BuildLayoutTab(QWidget* page) {
    auto* group11 = NewGroup("GroupBox11", "", page);
    auto* g11 = new QGridLayout(group11);
    TrackBar1 = NewTrackBar("TrackBar1", group11);
    QLabel* above1[3] = {NewLabel("Label1", "Min. optimisation", group11),
                         NewLabel("Label14", "Medium optimisation", group11),
                         NewLabel("Label15", "Max. optimisation", group11)};
    QLabel* below1[3] = {NewLabel("Label11", "Fastest speed", group11),
                         NewLabel("Label16", "Normal speed", group11),
                         NewLabel("Label17", "Slowest speed", group11)};
    PlaceTrackBar(g11, 0, TrackBar1, above1, below1);
    zvuk = NewCheck("zvuk", "Zvuk", group11);
    SoundPath = new QLineEdit(group11);
    SoundPath->setObjectName("SoundPath");
    BitBtn1 = new QPushButton("...", group11);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setAutoDefault(false);
    chk_manual_duplicate =
        NewCheck("chk_manual_duplicate", "Preview and print duplicated layouts", group11);
    auto* sound = new QHBoxLayout;
    sound->addWidget(zvuk);
    sound->addWidget(SoundPath, 1);
    sound->addWidget(BitBtn1);
    g11->addLayout(sound, 3, 0, 1, 3);
    g11->addWidget(chk_manual_duplicate, 4, 0, 1, 3);
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int v) {
        // TrackBar1 stores into manparam and TrackBar2 into autoparam, as 0, 1 or 2.
        if (!filling_) settings_.manparam = v;
    });
    connect(zvuk, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) settings_.Zvuk = on;
    });
    connect(SoundPath, &QLineEdit::textChanged, this, [this](const QString& path) {
        // The path is stored on every keystroke; SoundPathExit checks it only when the field is
        // left.
        if (!filling_) settings_.SoundPath = path.toStdString();
    });
    connect(SoundPath, &QLineEdit::editingFinished, this, &TFSettings::SoundPathExit);
    connect(BitBtn1, &QPushButton::clicked, this, &TFSettings::BitBtn1Click);
    connect(chk_manual_duplicate, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) settings_.ManualDuplicate = on;
    });

    auto* group12 = NewGroup("GroupBox12", "", page);
    auto* g12 = new QGridLayout(group12);
    TrackBar2 = NewTrackBar("TrackBar2", group12);
    QLabel* above2[3] = {NewLabel("Label18", "Min. optimisation", group12),
                         NewLabel("Label21", "Medium optimisation", group12),
                         NewLabel("Label22", "Max. optimisation", group12)};
    QLabel* below2[3] = {NewLabel("Label19", "Fastest speed", group12),
                         NewLabel("Label20", "Normal speed", group12),
                         NewLabel("Label23", "Slowest speed", group12)};
    PlaceTrackBar(g12, 0, TrackBar2, above2, below2);
    connect(TrackBar2, &QSlider::valueChanged, this, [this](int v) {
        if (!filling_) settings_.autoparam = v;
    });

    // The best-yield search's budget, beside the two searches' speed settings.
    auto* bestBox = new QWidget(page);
    auto* best = new QHBoxLayout(bestBox);
    best->setContentsMargins(0, 0, 0, 0);
    BestTime = new QSpinBox(bestBox);
    BestTime->setObjectName("BestTime");
    // QSpinBox clamps setValue to this range, so a stored value outside it shows as the nearest
    // end.
    BestTime->setRange(kBestTimeMin, kBestTimeMax);
    best->addWidget(NewLabel("lbl_best_time", "Best-yield time (s)", bestBox));
    best->addWidget(BestTime);
    best->addStretch(1);
    connect(BestTime, &QSpinBox::valueChanged, this, [this](int v) {
        // valueChanged fires for each digit typed, so each intermediate value is stored in turn.
        if (!filling_) settings_.BestTime = v;
    });

    // The saw: the trim of full boards, and the stages and first cuts of every layout.
    auto* trimGroup = NewGroup("grp_board_trim", "Board trim of full boards", page);
    auto* trim = new QGridLayout(trimGroup);
    TrimLength = NewTrimField("TrimLength", false, trimGroup);
    TrimWidth = NewTrimField("TrimWidth", true, trimGroup);
    trim->addWidget(NewLabel("lbl_trim_length", "Edges along the length", trimGroup), 0, 0);
    trim->addWidget(TrimLength, 0, 1);
    trim->addWidget(NewLabel("lbl_trim_width", "Ends", trimGroup), 0, 2);
    trim->addWidget(TrimWidth, 0, 3);
    QLabel* trimNote = NewLabel("lbl_trim_note", "", trimGroup);
    trimNote->setWordWrap(true);
    trim->addWidget(trimNote, 1, 0, 1, 4);

    auto* stagesBox = new QWidget(page);
    auto* stages = new QHBoxLayout(stagesBox);
    stages->setContentsMargins(0, 0, 0, 0);
    MaxStages = new QComboBox(stagesBox);
    MaxStages->setObjectName("MaxStages");
    // Item 0 means no limit on the number of stages.
    for (const char* item : {"any", "2", "3", "4"}) MaxStages->addItem(QString::fromUtf8(item));
    FirstCut = new QComboBox(stagesBox);
    FirstCut->setObjectName("FirstCut");
    for (const char* item : {"either way", "along the length", "across the length"})
        FirstCut->addItem(QString::fromUtf8(item));
    stages->addWidget(NewLabel("lbl_max_stages", "Most cut stages", stagesBox));
    stages->addWidget(MaxStages);
    stages->addSpacing(12);
    stages->addWidget(NewLabel("lbl_first_cut", "First cuts", stagesBox));
    stages->addWidget(FirstCut);
    stages->addStretch(1);
    // Item 0 is any number of stages; items 1..3 are 2..4.
    connect(MaxStages, &QComboBox::activated, this, [this](int index) {
        // Index 0 stores 0; index 1 stores 2, index 2 stores 3 and index 3 stores 4.
        if (!filling_ && index >= 0) settings_.MaxStages = index == 0 ? 0 : index + 1;
    });
    connect(FirstCut, &QComboBox::activated, this, [this](int index) {
        // The index is stored as is; only 0..2 are accepted.
        if (!filling_ && index >= 0 && index <= 2) settings_.FirstCut = index;
    });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group11);
    layout->addWidget(group12);
    layout->addWidget(bestBox);
    layout->addWidget(trimGroup);
    layout->addWidget(stagesBox);
    layout->addStretch(1);
}

void TFSettings::BuildImportTab(QWidget* page) {
    auto* group1 = NewGroup("GroupBox1", "Save/Load (extra parameters)", page);
    LoadSema = NewCheck("LoadSema", "Semu rezanja", group1);
    LoadReport = NewCheck("LoadReport", "Izvestaje", group1);
    auto* g1 = new QVBoxLayout(group1);
    g1->addWidget(LoadSema);
    g1->addWidget(LoadReport);
    connect(LoadSema, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) settings_.LoadSema = on;
    });
    connect(LoadReport, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) settings_.LoadReport = on;
    });

    auto* group2 = NewGroup("GroupBox2", "", page);
    CheckBox2 =
        NewCheck("CheckBox2", "Automatically convert commas to dots when loading data", group2);
    RadioGroup1 = NewGroup("RadioGroup1", "", group2);
    // Ids 0..2 are the stored XlAutoPref values, used both to check a button on filling and to
    // store the user's click.
    importButtons_ = new QButtonGroup(RadioGroup1);
    auto* modes = new QVBoxLayout(RadioGroup1);
    const char* modeNames[3] = {"opcija a", "opcija b", "opcija c"};
    for (int k = 0; k < 3; ++k) {
        auto* button = new QRadioButton(modeNames[k], RadioGroup1);
        importButtons_->addButton(button, k);
        modes->addWidget(button);
    }
    CheckBox3 = NewCheck("CheckBox3", "Append imported data from Excel", group2);
    auto* g2 = new QVBoxLayout(group2);
    g2->addWidget(CheckBox2);
    g2->addWidget(RadioGroup1);
    g2->addWidget(CheckBox3);
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) settings_.XlConvComma = on;
    });
    connect(importButtons_, &QButtonGroup::idClicked, this, [this](int id) {
        if (!filling_) settings_.XlAutoPref = id;
    });
    connect(CheckBox3, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) settings_.XlAppend = on;
    });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group1);
    layout->addWidget(group2);
    layout->addStretch(1);
}

void TFSettings::BuildViewTab(QWidget* page) {
    auto* group3 = NewGroup("GroupBox3", "", page);
    auto* g3 = new QGridLayout(group3);
    CompanyName = new QLineEdit(group3);
    CompanyName->setObjectName("CompanyName");
    CompanyDetails = new QLineEdit(group3);
    CompanyDetails->setObjectName("CompanyDetails");
    ComboBox2 = new QComboBox(group3);
    ComboBox2->setObjectName("ComboBox2");
    // Editable: any typed text becomes the date format through currentTextChanged, not only the
    // listed items.
    ComboBox2->setEditable(true);
    ComboBox2->addItems(
        {"dd/mm/yyyy", "ddd/mm/yyyy", "ddd/mmm/yyyy", "mm/dd/yyyy", "mmm/dd/yyyy", "mmm/ddd/yyyy"});
    ScrollBar1 = new QScrollBar(Qt::Horizontal, group3);
    ScrollBar1->setObjectName("ScrollBar1");
    // Hatch spacing range; setValue clamps a stored value outside 5..50 to the nearest end.
    ScrollBar1->setRange(5, 50);
    Label9 = NewLabel("Label9", "", group3);
    Label9->setMinimumWidth(24);
    Image1 = NewLabel("Image1", "", group3);
    Image1->setFixedSize(kHatchWidth, kHatchHeight);
    Button2 = new QPushButton("Font...", group3);
    Button2->setObjectName("Button2");
    Button2->setAutoDefault(false);
    lbl_font = NewLabel("lbl_font", "", group3);
    chk_print_duplicate =
        NewCheck("chk_print_duplicate", "Preview and print duplicated layouts", group3);
    g3->addWidget(NewLabel("Label6", "Company Name", group3), 0, 0);
    g3->addWidget(CompanyName, 0, 1, 1, 3);
    g3->addWidget(NewLabel("Label7", "Company Details", group3), 1, 0);
    g3->addWidget(CompanyDetails, 1, 1, 1, 3);
    g3->addWidget(NewLabel("Label8", "Date format", group3), 2, 0);
    g3->addWidget(ComboBox2, 2, 1, 1, 3);
    g3->addWidget(NewLabel("Label13", "Srafura", group3), 3, 0);
    g3->addWidget(ScrollBar1, 3, 1);
    g3->addWidget(Label9, 3, 2);
    // The sample picture spans two rows beside the spacing bar.
    g3->addWidget(Image1, 3, 3, 2, 1);
    g3->addWidget(Button2, 5, 0);
    g3->addWidget(lbl_font, 5, 1, 1, 3);
    g3->addWidget(chk_print_duplicate, 6, 0, 1, 4);
    g3->setColumnStretch(1, 1);
    connect(CompanyName, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!filling_) settings_.CompanyName = t.toStdString();
    });
    connect(CompanyDetails, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!filling_) settings_.CompanyDetails = t.toStdString();
    });
    connect(ComboBox2, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!filling_) settings_.DateFormat = t.toStdString();
    });
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TFSettings::ScrollBar1Change);
    connect(Button2, &QPushButton::clicked, this, &TFSettings::Button2Click);
    connect(chk_print_duplicate, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) settings_.PrintDuplicate = on;
    });

    auto* group8 = NewGroup("GroupBox8", "", page);
    auto* g8 = new QGridLayout(group8);
    cena1 = new QLineEdit(group8);
    cena1->setObjectName("cena1");
    cena2 = new QLineEdit(group8);
    cena2->setObjectName("cena2");
    g8->addWidget(NewLabel("Label46", "CENE U ODNOSU NA:", group8), 0, 0, 1, 2);
    g8->addWidget(NewLabel("Label50", "M2 TABLE", group8), 1, 0);
    g8->addWidget(cena1, 1, 1);
    g8->addWidget(NewLabel("Label42", "DUZINI REZANJA (M)", group8), 2, 0);
    g8->addWidget(cena2, 2, 1);
    // The banding allowance is kept and written back but not edited here.
    QLabel* label61 = NewLabel("Label61", "NADMERA ZA KANTOVANJE ", group8);
    auto* nadmera = new QLineEdit(group8);
    nadmera->setObjectName("nadmera");
    // Created but hidden, so no control here edits the banding allowance.
    label61->hide();
    nadmera->hide();
    // Prices are checked as they are typed; each lambda passes the Settings member that its field
    // edits.
    connect(cena1, &QLineEdit::textChanged, this, [this] { PriceChanged(cena1, settings_.CENA1); });
    connect(cena2, &QLineEdit::textChanged, this, [this] { PriceChanged(cena2, settings_.CENA2); });

    auto* group9 = NewGroup("GroupBox9", "Visak koji ostaje firmi", page);
    auto* g9 = new QGridLayout(group9);
    minviska = NewLengthField("minviska", SettingsLengthField::minviska, group9);
    // Both fields go through the same exit check as the other length fields.
    minviska2 = NewLengthField("minviska2", SettingsLengthField::minviska2, group9);
    g9->addWidget(NewLabel("Label2", "M2 TABLE", group9), 0, 0);
    g9->addWidget(minviska, 0, 1);
    g9->addWidget(NewLabel("Label3", "M2 TABLE", group9), 1, 0);
    g9->addWidget(minviska2, 1, 1);

    auto* grid = new QGridLayout(page);
    grid->addWidget(group3, 0, 0, 1, 2);
    grid->addWidget(group8, 1, 0);
    grid->addWidget(group9, 1, 1);
    grid->setRowStretch(2, 1);
}

// ---- filling ------------------------------------------------------------------------------

void TFSettings::showEvent(QShowEvent* event) {
    // FormActivate runs before the base class shows the window, so the controls and the snapshot
    // are fresh on every opening.
    FormActivate();
    QDialog::showEvent(event);
}

void TFSettings::FormActivate() {
    // Stays set through the whole fill, so no handler writes a value back while the controls are
    // being set.
    filling_ = true;
    ComboBox1->clear();
    const QString current = currentLanguage ? currentLanguage() : QString();
    // Snapshot for reject: the settings, the language and the project tables as they are at
    // opening.
    opened_.settings = settings_;
    opened_.language = current;
    opened_.sheets = session_.project().sheets;
    opened_.parts = session_.project().parts;
    const UserFile bandFile = folders_.File(BandTypesFile);
    // The shipped table is in use when the read path is not the user's copy; reject then removes
    // any user copy made since.
    opened_.bandFileShipped = bandFile.ReadPath() != bandFile.User();
    // No value when the file cannot be read; reject then leaves the band file alone.
    opened_.bandFile = ReadWholeFile(bandFile.ReadPath());
    for (const std::string& name : LanguageNames(folders_.program))
        ComboBox1->addItem(QString::fromStdString(name));
    // A language not in the list gives findText -1, leaving no item selected.
    ComboBox1->setCurrentIndex(ComboBox1->findText(current));

    setWindowTitle(text_(kTextSettingsCaption));
    // A unit with no button leaves every unit button as it was.
    if (QAbstractButton* unit = unitButtons_->button(settings_.JedMere)) unit->setChecked(true);
    areastyle_combo->setCurrentIndex(settings_.AreaStyle);
    const std::pair<QLineEdit*, SettingsLengthField> lengths[] = {
        {testera, SettingsLengthField::testera},
        {minviska, SettingsLengthField::minviska},
        {minviska2, SettingsLengthField::minviska2},
        {defwidth, SettingsLengthField::defwidth},
        {defheight, SettingsLengthField::defheight}};
    // Each length is shown formatted in the current unit.
    for (const auto& [edit, field] : lengths)
        edit->setText(
            QString::fromStdString(SettingsLengthText(settings_, field, settings_.JedMere)));
    zvuk->setChecked(settings_.Zvuk);
    cena1->setText(QString::fromStdString(PriceFieldText(settings_.CENA1)));
    cena2->setText(QString::fromStdString(PriceFieldText(settings_.CENA2)));

    // The sliders clamp stored values to 0..2.
    TrackBar1->setValue(settings_.manparam);
    TrackBar2->setValue(settings_.autoparam);
    BestTime->setValue(settings_.BestTime);
    FillSawRules();
    kantiranje->setChecked(settings_.Kantiranje);
    LoadSema->setChecked(settings_.LoadSema);
    LoadReport->setChecked(settings_.LoadReport);
    chk_print_duplicate->setChecked(settings_.PrintDuplicate);
    chk_manual_duplicate->setChecked(settings_.ManualDuplicate);
    CheckBox1->setChecked(settings_.frmpos);
    CheckBox2->setChecked(settings_.XlConvComma);
    CheckBox3->setChecked(settings_.XlAppend);
    if (QAbstractButton* mode = importButtons_->button(settings_.XlAutoPref))
        mode->setChecked(true);

    UpdateFontLabel();
    CompanyName->setText(QString::fromStdString(settings_.CompanyName));
    CompanyDetails->setText(QString::fromStdString(settings_.CompanyDetails));
    ComboBox2->setEditText(QString::fromStdString(settings_.DateFormat));
    SoundPath->setText(QString::fromStdString(settings_.SoundPath));
    ScrollBar1->setValue(settings_.LayoutSrafura);
    // Cleared before the label and the picture are set, because setValue emits nothing when the
    // value is unchanged, so ScrollBar1Change may not have run.
    filling_ = false;
    Label9->setNum(ScrollBar1->value());
    DrawHatch();

    // Places the dialog 100 pixels right of and below the owner window's top-left corner.
    if (QWidget* owner = parentWidget())
        move(owner->window()->frameGeometry().topLeft() + QPoint(100, 100));
}

void TFSettings::UpdateFontLabel() {
    // For DefFont "Arial" and StatFontSize 9 the label reads "Arial 9 pt".
    lbl_font->setText(QStringLiteral("%1 %2 pt")
                          .arg(QString::fromStdString(settings_.DefFont))
                          .arg(settings_.StatFontSize));
}

// ---- length and price fields --------------------------------------------------------------

bool TFSettings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Any line edit that gains focus updates remembered_, including ones without an exit
        // check.
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) remembered_ = edit->text();
    }
    // The event goes on to the base class, so the field still receives the focus.
    return QDialog::eventFilter(watched, event);
}

void TFSettings::LengthFieldExit(QLineEdit* edit, SettingsLengthField field) {
    // A message box takes the focus away from the field; that is no second exit.
    if (checking_) return;
    // Set before the check so an editingFinished caused by a message box or by setText returns at
    // once; it is cleared before the sheet-size callback.
    checking_ = true;
    // The stored value before the check, to tell whether the default sheet size really changed.
    const Tenths before = SettingsLengthValue(settings_, field);
    const LengthFieldOutcome outcome = LeaveSettingsLengthField(
        settings_, field, edit->text().toStdString(), remembered_.toStdString(), settings_.JedMere);
    // The field shows the helper's text whether the entry was accepted or not.
    edit->setText(QString::fromStdString(outcome.text));
    if (outcome.error != 0) Show(MessageKind::Error, outcome.error);
    if (outcome.warning != 0) Show(MessageKind::Warning, outcome.warning);
    // The text now shown becomes the one a later exit compares with, as the focus may stay in the
    // field.
    remembered_ = edit->text();
    checking_ = false;
    const bool sheetSize =
        field == SettingsLengthField::defwidth || field == SettingsLengthField::defheight;
    // Fires only for the two default sheet fields and only when the stored value changed: retyping
    // the same size in another form does not call it.
    if (sheetSize && SettingsLengthValue(settings_, field) != before && onDefaultSheetSizeChanged)
        onDefaultSheetSizeChanged();
}

void TFSettings::TrimFieldExit(QLineEdit* edit, bool ends) {
    if (checking_) return;
    // Same guard as the length fields, for the same message box focus changes.
    checking_ = true;
    const LengthFieldOutcome outcome = LeaveTrimField(settings_, ends, edit->text().toStdString(),
                                                      remembered_.toStdString(), settings_.JedMere);
    edit->setText(QString::fromStdString(outcome.text));
    if (outcome.error != 0) Show(MessageKind::Error, outcome.error);
    if (outcome.warning != 0) Show(MessageKind::Warning, outcome.warning);
    remembered_ = edit->text();
    checking_ = false;
}

void TFSettings::FillSawRules() {
    TrimLength->setText(QString::fromStdString(TrimFieldText(settings_, false, settings_.JedMere)));
    TrimWidth->setText(QString::fromStdString(TrimFieldText(settings_, true, settings_.JedMere)));
    // The reverse of the combo's mapping: 3 stages shows item 2, and 0 or any value outside 2..4
    // shows item 0.
    MaxStages->setCurrentIndex(
        settings_.MaxStages >= 2 && settings_.MaxStages <= 4 ? settings_.MaxStages - 1 : 0);
    // A stored value outside 0..2 shows item 0.
    FirstCut->setCurrentIndex(
        settings_.FirstCut >= 0 && settings_.FirstCut <= 2 ? settings_.FirstCut : 0);
}

void TFSettings::PriceChanged(QLineEdit* edit, float& price) {
    // The setText below emits textChanged again; checking_ stops that from checking the field a
    // second time.
    if (filling_ || checking_) return;
    // price refers to the Settings member, so the helper updates the stored price directly.
    const PriceOutcome outcome = ChangePriceField(price, edit->text().toStdString());
    if (outcome.warning == 0) return;
    checking_ = true;
    Show(MessageKind::Warning, outcome.warning);
    // The helper may give a replacement text for the field; without one, the typed text stays.
    if (outcome.text) edit->setText(QString::fromStdString(*outcome.text));
    checking_ = false;
}

// ---- handlers -----------------------------------------------------------------------------

void TFSettings::WarnCellsKept(int tableText, int count) {
    // A count of zero or less shows no message.
    if (count <= 0) return;
    MessageRequest request;
    request.kind = MessageKind::Warning;
    request.textNumber = tableText;
    // The message is composed from the table's name text, the kept-cells text and the count.
    request.text = QString::fromStdString(CellsKeptWarning(
        text_(tableText).toStdString(), text_(kTextCellsKept).toStdString(), count));
    request.parent = this;
    Messages().Show(request);
}

void TFSettings::RadioGroup2Click(int unit) {
    if (filling_) return;
    // The session converts the tables and the band file; when outcome.changed is false, nothing in
    // the dialog is touched.
    const UnitChangeOutcome outcome =
        session_.ChangeLengthUnit(settings_, folders_.File(BandTypesFile), unit);
    if (!outcome.changed) return;
    // Guards every handler reached while the converted texts are written back into the fields.
    filling_ = true;
    // The order matches outcome.lengthTexts, so entries 3 and 4 are the default sheet width and
    // height, as the owner's callback reads them.
    QLineEdit* fields[5] = {testera, minviska, minviska2, defwidth, defheight};
    for (size_t k = 0; k < 5; ++k)
        fields[k]->setText(QString::fromStdString(outcome.lengthTexts[k]));
    FillSawRules();
    // Checks the clicked unit's button again once the fields show the new unit.
    if (QAbstractButton* button = unitButtons_->button(unit)) button->setChecked(true);
    filling_ = false;
    // One warning for each table that kept cells unconverted, each shown only when its count is
    // positive.
    WarnCellsKept(kTextSheetCellNotConverted, outcome.sheetCellsKept);
    WarnCellsKept(kTextPartCellNotConverted, outcome.partCellsKept);
    WarnCellsKept(kTextBandCellNotConverted, outcome.bandCellsKept);
    if (outcome.bandFileError != 0) Show(MessageKind::Error, outcome.bandFileError);
    // The owner is told after the dialog's own fields and warnings are done.
    if (onUnitChanged) onUnitChanged(outcome);
}

void TFSettings::areastyle_comboChange(int style) {
    // Only styles 0..5 are stored; a negative index means nothing is selected.
    if (filling_ || style < 0 || style > 5) return;
    settings_.AreaStyle = style;
    if (onAreaStyleChanged) onAreaStyleChanged();
}

void TFSettings::ComboBox1Change(int index) {
    if (filling_ || index < 0) return;
    const QString name = ComboBox1->itemText(index);
    // Choosing the language already in use does nothing.
    if (currentLanguage && name == currentLanguage()) return;
    // The owner reloads the texts of every window, this dialog included, which replaces the item
    // texts of its combos.
    if (onLanguageChosen) onLanguageChosen(name);
    // The reloaded texts of this dialog replace the item texts, not the choice.
    filling_ = true;
    areastyle_combo->setCurrentIndex(settings_.AreaStyle);
    FillSawRules();
    setWindowTitle(text_(kTextSettingsCaption));
    filling_ = false;
}

void TFSettings::SoundPathExit() {
    if (checking_) return;
    const QString path = SoundPath->text();
    // A path naming an existing file is kept as typed.
    if (QFileInfo(path).isFile()) return;
    checking_ = true;
    Show(MessageKind::Warning, kTextSoundFileMissing);
    // The setText fires textChanged, which stores the replacement path in the settings because
    // filling_ is false.
    SoundPath->setText(QString::fromStdString((folders_.program / "sound.wav").string()));
    checking_ = false;
}

void TFSettings::BitBtn1Click() {
    const QString chosen = soundChooser ? soundChooser() : QString();
    // An empty result, a cancel or no chooser, leaves the path unchanged.
    if (!chosen.isEmpty()) SoundPath->setText(chosen);
}

void TFSettings::Button2Click() {
    QFont initial(QString::fromStdString(settings_.DefFont));
    initial.setPointSize(settings_.StatFontSize);
    const std::optional<QFont> chosen = fontChooser ? fontChooser(initial) : std::nullopt;
    if (!chosen) return;
    settings_.DefFont = chosen->family().toStdString();
    // pointSize is -1 for a font sized in pixels; the old point size is then kept.
    if (chosen->pointSize() > 0) settings_.StatFontSize = chosen->pointSize();
    UpdateFontLabel();
    if (onFontChanged) onFontChanged();
}

void TFSettings::ScrollBar1Change(int value) {
    // The number and the picture follow the bar even while filling; only the stored value waits
    // for filling_ to clear.
    Label9->setNum(value);
    if (!filling_) settings_.LayoutSrafura = value;
    DrawHatch();
}

void TFSettings::DrawHatch() {
    QPixmap picture(kHatchWidth, kHatchHeight);
    picture.fill(Qt::white);
    {
        // The painter lives only in this block, so its painting is finished before the pixmap is
        // handed to Image1.
        QPainter painter(&picture);
        QtCanvas canvas(painter);
        DrawHatchSample(canvas, kHatchWidth, kHatchHeight, ScrollBar1->value());
    }
    Image1->setPixmap(picture);
}

void TFSettings::Button1Click() {
    // The field with the focus is left first, so what was typed there counts.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) emit edit->editingFinished();
    // The exit checks have already written every value into the settings; accept only closes the
    // dialog.
    accept();
}

void TFSettings::reject() {
    // The field being left must not write its text: it loses the focus now, unheard.
    checking_ = true;
    // Clearing the focus ends the field's editing; with checking_ set, that exit returns at once.
    if (QWidget* focus = focusWidget()) focus->clearFocus();
    // The settings as edited, kept to compare with the restored values and call back only what
    // differed.
    const Settings changed = settings_;
    // The language is set back only when the name at opening is known and the one in use differs
    // from it.
    if (currentLanguage && onLanguageChosen && !opened_.language.isEmpty() &&
        currentLanguage() != opened_.language)
        onLanguageChosen(opened_.language);
    // Only a unit change rewrote the tables and the band file, so only it needs them restored.
    const bool unitChanged = changed.JedMere != opened_.settings.JedMere;
    if (unitChanged) {
        // The tables and the band file as they were, not converted back: a round trip
        // through another unit could round a length.
        session_.project().sheets = opened_.sheets;
        session_.project().parts = opened_.parts;
        // A user's copy that the unit change made goes again, so the shipped table counts.
        const UserFile bandFile = folders_.File(BandTypesFile);
        std::error_code error;
        // Counts as restored when there is nothing to restore; with the shipped table, when the
        // user copy is removed or was never there (remove returns false with no error); otherwise
        // when the saved bytes are written back.
        const bool restored = !opened_.bandFile || bandFile.User().empty() ||
                              (opened_.bandFileShipped
                                   ? std::filesystem::remove(bandFile.User(), error) || !error
                                   : WriteFileAtomically(bandFile.WritePath(), *opened_.bandFile) ==
                                         FileWriteStatus::Written);
        if (!restored) Show(MessageKind::Error, kTextBandFileNotWritten);
    }
    // All other settings return to their values at opening in one assignment.
    settings_ = opened_.settings;
    // Cleared before the callbacks, which may show messages or move the focus.
    checking_ = false;
    if (unitChanged && onUnitChanged) {
        // An outcome with the lengths formatted in the restored unit, so the owner refreshes as
        // after a forward change; its kept-cell counts stay at their defaults.
        UnitChangeOutcome back;
        back.changed = true;
        for (size_t k = 0; k < kSettingsLengthFields.size(); ++k)
            back.lengthTexts[k] =
                SettingsLengthText(settings_, kSettingsLengthFields[k], settings_.JedMere);
        onUnitChanged(back);
    }
    // Each remaining callback runs only when its setting differs from the edited one, so the pages
    // redraw with the restored values.
    if (changed.AreaStyle != settings_.AreaStyle && onAreaStyleChanged) onAreaStyleChanged();
    if (changed.Kantiranje != settings_.Kantiranje && onBandingChanged)
        onBandingChanged(settings_.Kantiranje);
    if ((changed.DefFont != settings_.DefFont || changed.StatFontSize != settings_.StatFontSize) &&
        onFontChanged)
        onFontChanged();
    // The base reject closes the dialog with the rejected result.
    QDialog::reject();
}

MessageAnswer TFSettings::Show(MessageKind kind, int number) {
    // Messages take their text from the dialog's text source, show only OK and are parented to the
    // dialog.
    return ShowLanguageMessage(text_, kind, number, std::nullopt, MessageButtons::Ok, this);
}

}  // namespace trimora
