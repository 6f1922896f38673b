// The project document: one XML document (root `trmx_root`) that is both the project file
// (.trp) and the XML exchange file (.xml). The writer fills a copy of the template and only
// replaces the target once the new file is complete; the reader works on a copy of the
// project and hands it over only when the whole document was valid.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "core/length_units.h"
#include "core/project.h"
#include "core/refusal.h"
#include "core/text_numbers.h"

namespace trimora {

// The fixed short text in `trmx_root/type`; readers never depend on it.
inline constexpr char kProjectDocumentType[] = "TRMX";
inline constexpr char kProjectDocumentVersion[] = "1.3";

// What a document may ask for. The tables and results grow as needed, so these only keep a
// damaged or hostile file from asking for absurd amounts; a document asking for more is
// refused as a whole. The writer refuses to write what the reader would refuse, so anything
// that was saved loads back.
inline constexpr int32_t kMaxDocumentTableRows = 100000;  // per table, after an added read too
inline constexpr int32_t kMaxDocumentPlacedParts = 1000000;
inline constexpr int32_t kMaxDocumentOffcuts = 1000000;
inline constexpr int32_t kMaxDocumentSheetInstances = 1000000;
// The kerf a result keeps: the range of the kerf setting.
inline constexpr int32_t kMaxDocumentKerf = 65535;
// A project document of full capacity stays far below this; larger files are not opened.
inline constexpr std::uintmax_t kMaxProjectDocumentBytes = 64u << 20;

struct DocumentLimits {
    int32_t tableRows = kMaxDocumentTableRows;
    int32_t placedParts = kMaxDocumentPlacedParts;
    int32_t offcuts = kMaxDocumentOffcuts;
    int32_t sheetInstances = kMaxDocumentSheetInstances;
    std::uintmax_t bytes = kMaxProjectDocumentBytes;
    int32_t kerf = kMaxDocumentKerf;
};

// How large a job a project document can keep the result of: the reader's row count, and
// for the pieces the reader's count and the file size over the smallest record a placed part
// takes. A job beyond either can be laid out but never saved, so a run of it is refused.
struct DocumentCapacity {
    int64_t pieces = 0;
    int32_t tableRows = 0;
};
DocumentCapacity DocumentCapacityOf(const DocumentLimits& limits);

// What a text reads back as once written into the document: characters that XML 1.0 does
// not allow are dropped (control characters other than tab, line feed and carriage return,
// U+FFFE, U+FFFF), bytes that are not UTF-8 become U+FFFD, and in element texts a carriage
// return (alone or before a line feed) becomes a line feed, as every XML reader reads it.
// The writer stores exactly these texts, so a saved file always reads back as written.
std::string DocumentText(std::string_view text);
std::string DocumentAttributeText(std::string_view text);

// The settings the document needs, handed in as plain values.
struct ProjectDocumentSettings {
    LengthUnit unit = 0;  // JedMere: the unit of the table texts
    AreaStyle areaStyle = 0;
    // Testera: the kerf of a stored result that does not keep its own, for the prepared part
    // sizes rebuilt after a read
    int32_t kerf = 0;
    std::string companyName;  // CompanyName
    float price1 = 0.0f;      // CENA1
    float price2 = 0.0f;      // CENA2
    float price3 = 0.0f;      // CENA3
    // LoadSema: when true older line-based projects load no layouts (and so reopen no
    // results view). A project document always comes back with its layouts.
    bool loadSema = true;
    // LoadReport: when true older line-based projects load no report or bill
    bool loadReport = true;
    // Written into `date_time`; when empty the local clock is used.
    std::string dateTime;
    // What the reader accepts and the writer therefore never exceeds.
    DocumentLimits limits;
};

// The document values of the program settings.
ProjectDocumentSettings DocumentSettingsOf(const Settings& settings);

// ---- writing ---------------------------------------------------------------------------

std::filesystem::path ProjectTemplatePath(const std::filesystem::path& programFolder);

// The folder the save and open dialogs start in: the projects folder for an unnamed project,
// else the folder of the current file.
std::filesystem::path ProjectDialogFolder(const Project& project,
                                          const std::filesystem::path& projectsFolder);

// Whether the save dialog must be shown: save as, export, or a project without a name.
bool SaveNeedsDialog(const Project& project, bool saveAs, bool asXml);

// The name a save writes: the extension becomes .xml (export) or .trp, so a project read
// from plan.bdx is saved as plan.trp beside it. A name ending in the right extension in
// another letter case (plan.XML) is kept as it is.
std::string SaveTargetName(const std::string& fileName, bool asXml);

// What a name given for a written project (trimora-cli --out) stands for: a project file or
// an XML export by its extension (.trp, .xml, in any letter case), or a name that cannot be
// written as given.
enum class ProjectOutputName {
    Project,
    Xml,
    NotAFile,        // empty, ending in a separator, or an existing folder
    WrongExtension,  // any other extension (notes.txt), or none
};
ProjectOutputName ClassifyProjectOutputName(const std::string& name);

// Writes the document from the template to `target`, through a temporary file in the same
// folder that replaces the target only when complete (a link is written through, the file
// keeps its permissions). Returns 0, kTextProjectNotSaved (no template to start from),
// kTextDocumentTooLarge (a document the reader would refuse; nothing written), or why the
// file could not be written: kTextFileReadOnly, kTextSaveDiskFull, kTextSaveNoFolder,
// kTextSaveNoPermission or kTextSaveNotWritten (the target is then unchanged).
int WriteProjectDocument(const std::filesystem::path& target, const std::filesystem::path& templ,
                         const Project& project, const ProjectDocumentSettings& settings,
                         const ProjectTexts& texts);

struct SaveOptions {
    bool saveAs = false;  // SacuvajKao1Click
    bool asXml = false;   // toXMLClick: an export
    // The path chosen in the save dialog; empty when no dialog was shown or it was
    // cancelled. The caller asks before overwriting SaveTargetName(chosenPath, asXml).
    std::string chosenPath;
    std::filesystem::path templatePath;
};

struct SaveOutcome {
    // Not refused when written or cancelled, else kTextProjectNotSaved,
    // kTextDocumentTooLarge or why the file could not be written (see WriteProjectDocument);
    // never a cell.
    Refusal refusal;
    int detailText = 0;  // a language text shown after the message, or 0
    // The file that could not be written, shown after the message; empty when the save
    // failed before writing.
    std::string failedPath;
    bool cancelled = false;  // the dialog was needed and no path was chosen
    std::string writtenPath;
    // The current file name changed: the caption shows it. Never for an export.
    bool fileNameChanged = false;
    // Save and save as of a written file go to the recent list; an export never does.
    bool addToRecent = false;
};

// Save, save as and XML export. The current file name changes only when a save (not an
// export) was written.
SaveOutcome SaveProject(Project& project, const ProjectDocumentSettings& settings,
                        const ProjectTexts& texts, const SaveOptions& options);

// ---- reading ---------------------------------------------------------------------------

struct DocumentReadResult {
    LengthUnit unit = -1;  // the document's unit, -1 when the read failed
    // The layouts referred to sheets or part rows that do not exist (or the read added rows
    // to the current tables): no result was stored.
    bool layoutsDropped = false;
};

// Reads a project document into `project` and `texts`. On failure nothing is changed.
// With add the rows are appended to the current tables.
DocumentReadResult ReadProjectDocument(const std::filesystem::path& path, bool add,
                                       Project& project, ProjectTexts& texts,
                                       const ProjectDocumentSettings& settings);

// Where a load takes its file from; decides the recent list and the results view.
enum class LoadSource {
    OpenDialog,   // Ucitaj1Click (add false) or Dodaj1Click (add true)
    CommandLine,  // the first program argument at start-up
    RecentEntry,  // one of the recent-projects commands
    XmlDialog,    // fromXMLClick: an XML import
};

enum class ProjectFileFormat {
    ProjectDocument,  // .trp holding the XML document, or .xml
    TextProject,      // the older line-based .trp ("TRIMORA 1.5")
    Bodrix,           // .bdx
    Unknown,          // any other extension
};

// Chooses the reader by the extension (any letter case) and, for .trp, the first byte.
ProjectFileFormat DetectProjectFileFormat(const std::filesystem::path& path);

enum class LoadStatus {
    Loaded,
    Cancelled,    // blank name: nothing changed
    OpenFailed,   // the file cannot be opened: language text 31
    ReadFailed,   // the document is damaged: language text 288
    UnknownType,  // an extension no reader takes
};

struct LoadOptions {
    std::string path;
    bool add = false;
    LoadSource source = LoadSource::OpenDialog;
};

struct LoadOutcome {
    LoadStatus status = LoadStatus::Cancelled;
    // The language text of the error box; not refused when loaded or cancelled. Its cell is
    // a length cell of the document that does not read in the document's own unit, so it
    // cannot be carried into the current unit (kTextProjectUnreadable); its row is the row
    // in the document.
    Refusal refusal;
    LengthUnit fileUnit = -1;
    bool layoutsDropped = false;
    // Shown after a successful load: kTextLayoutsNotRestored when the document held layouts
    // that could not be put back on their sheets (the tables loaded, the result did not).
    // Adding rows to a project never takes the added file's layouts and says nothing.
    int noticeText = 0;
    // The current file name changed: the caption shows it.
    bool fileNameChanged = false;
    // Reopen the results view (diagram page, FinishRun): a load that brought layouts.
    bool showResults = false;
    // Only a project really loaded with the load command goes to the recent list.
    bool addToRecent = false;
};

// For a length that could not be read in the document's unit: the text naming its row and
// column. Empty for any other outcome.
std::string LoadFailureDetail(const LoadOutcome& outcome,
                              const std::function<std::string(int)>& languageText);

// The text of the load's error box: the message text, and the failure detail (if any) as a
// second paragraph.
std::string LoadMessageText(const LoadOutcome& outcome,
                            const std::function<std::string(int)>& languageText);

// Loads a project file. Nothing in `project` or `texts` changes unless the load succeeds.
// An XML file is never appended, whatever `add` says. After the read the lengths of the rows
// read are re-expressed in the current unit and the quantity totals recomputed.
LoadOutcome LoadProject(Project& project, ProjectTexts& texts,
                        const ProjectDocumentSettings& settings, const LoadOptions& options);

}  // namespace trimora
