// Every persistent setting of the program with its default, and how the settings are read
// from and written to the key-value store. Fields carry the names of the stored values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/key_value_store.h"
#include "core/program_folder.h"

namespace trimora {

// The range of the best-yield time budget (BestTime), in seconds.
inline constexpr int32_t kBestTimeMin = 1;
inline constexpr int32_t kBestTimeMax = 3600;
// The largest board trim, Tenths (100 mm).
inline constexpr int32_t kMaxBoardTrim = 1000;

struct Settings {
    // ---- main window, in the order the values are read at start ----
    std::string iLang;              // installer hand-over; "Finished" once taken over
    std::string Jezik = "Srpski";   // language file name without extension
    int32_t JedMere = 1;            // LengthUnit 0..5
    int32_t AreaStyle = 1;          // area style 0..5
    bool Zvuk = true;               // sound at the end of the manual search
    std::string SoundPath;          // program folder + "sound.wav"
    std::string DefFont = "Arial";  // diagram and label font
    int32_t StatFontSize = 8;       // report and bill font size
    std::string ProjectPath;        // current file name at the last close
    bool PrintCover = false;
    // The cut numbers on the printed diagrams and a cut list page; kept while the program
    // runs, not in the settings store.
    bool PrintCuts = false;
    bool PrintReport = false;
    bool PrintDuplicate = true;
    bool ManualDuplicate = true;
    uint16_t Testera = 40;    // saw kerf, Tenths
    bool Kantiranje = false;  // edge banding in use
    int32_t Visak = 1000;     // first minimum offcut size, Tenths
    int32_t Visak2 = 1000;    // second minimum offcut size, Tenths
    int32_t NADMERA = 40;     // banding allowance (kept, used nowhere), Tenths
    float CENA1 = 0;          // sheet price per area unit
    float CENA2 = 0;          // price per metre of cut
    float CENA3 = 0;          // third price: only written into the project file
    float CENA4 = 0;          // fourth price: kept, used nowhere
    std::string CompanyName;
    std::string CompanyDetails;
    std::string DateFormat = "dd/mm/yyyy";
    int32_t LayoutSrafura = 30;  // offcut hatching spacing 5..50
    bool LoadSema = true;    // older line-based projects load without their layouts
    bool LoadReport = true;  // ... and without their report and bill
    int32_t DefSheetWidth = 28000;        // default sheet length, Tenths
    int32_t DefSheetHeight = 20700;       // default sheet width, Tenths
    std::string rp1, rp2, rp3, rp4, rp5;  // recent projects, most recent first
    bool XlConvComma = true;  // spreadsheet import turns decimal commas into points
    int32_t XlAutoPref = 1;   // spreadsheet import mode 0..2
    bool XlAppend = true;     // spreadsheet import adds to the tables instead of replacing them
    bool frmpos = true;  // restore the main window placement
    int32_t frmtop = 10;
    int32_t frmleft = 10;
    int32_t frmwidth = 0;
    int32_t frmheight = 0;
    int32_t frmstate = 0;   // 0 normal, 1 minimised, 2 maximised
    int32_t manparam = 2;   // manual search speed/quality 0..2
    int32_t autoparam = 2;  // automatic algorithm speed/quality 0..2
    int32_t BestTime = 10;  // time budget of the best-yield search, whole seconds 1..3600
    // Board trim of full boards, Tenths: the strip taken off each of the two edges that run
    // along the board's length (TrimLength) and off each of its two ends (TrimWidth).
    int32_t TrimLength = 0;
    int32_t TrimWidth = 0;
    int32_t MaxStages = 0;  // most cut stages: 0 any, 2, 3 or 4
    int32_t FirstCut = 0;   // first cuts: 0 either way, 1 along the length, 2 across it

    // ---- spreadsheet import dialog ----
    std::string wbtable = " ";  // workbook of the sheet table
    std::string wstable;        // its worksheet
    std::string tablecol1, tablecol2, tablecol3, tablecol4;  // its ranges per table column
    std::string tablecol5;                                   // and the material's
    std::string wbelem = " ";                                // workbook of the part table
    std::string wselem;                                      // its worksheet
    std::string elemcol1, elemcol2, elemcol3, elemcol4;      // its ranges per table column
    std::string elemcol5;                                    // and the material's

    bool operator==(const Settings&) const = default;
};

// The defaults, with the sound file of the program folder and the projects folder filled in.
Settings DefaultSettings(const ProgramFolders& folders);

struct LoadedSettings {
    Settings settings;
    std::string language;         // name of the language file to load
    std::string currentFileName;  // the remembered project path, or the projects folder
};

// Reads every main-window value in order, creating a missing one with its default first. A
// value of the wrong kind or outside its range is taken as its default (and is replaced in
// the store at the next save). systemLocaleName ("sr_RS.UTF-8", "en-US", ...) chooses the
// language at a first start that no installer prepared.
LoadedSettings LoadSettings(KeyValueStore& store, const ProgramFolders& folders,
                            std::string_view systemLocaleName);

// The language a system locale stands for: "Srpski" for Serbian, Croatian and Bosnian,
// "English" for everything else.
std::string LanguageForLocale(std::string_view systemLocaleName);

struct WindowPlacement {
    int32_t top = 10;
    int32_t left = 10;
    int32_t width = 0;
    int32_t height = 0;
    int32_t state = 0;  // 0 normal, 1 minimised, 2 maximised
};

// A rectangle of the screen in pixels, left/top/width/height.
struct ScreenArea {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The stored main-window bounds (frmleft, frmtop, frmwidth, frmheight) made to fit the
// available screen area: the size at least the window's minimum and at most the area (but
// never below the minimum), the window moved so that it lies on the area. Stored values can
// be anything a damaged or hand-edited store holds, up to the 32-bit extremes.
WindowPlacement FitWindowPlacement(const WindowPlacement& stored, const ScreenArea& available,
                                   int32_t minimumWidth, int32_t minimumHeight);

// Writes the main-window values in their fixed order. Jezik, ProjectPath and the frm* bounds
// and state come from the running program, not from the struct. Refused writes are ignored.
void SaveSettings(KeyValueStore& store, const Settings& settings, std::string_view languageName,
                  std::string_view currentFileName, const WindowPlacement& window);

// The fourteen values of the spreadsheet import dialog, read and written on their own.
void LoadImportSettings(KeyValueStore& store, Settings& settings);
void SaveImportSettings(KeyValueStore& store, const Settings& settings);

}  // namespace trimora
