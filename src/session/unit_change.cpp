/*
 * Carries the open project over to another length unit: the five length setting texts, the sheet
 * and part cells and the band file are converted together, and the settings take the new unit
 * last.
 */
#include "session/unit_change.h"

#include "config/settings_edits.h"
#include "core/tables.h"
#include "session/project_session.h"

namespace trimora {

UnitChangeOutcome ProjectSession::ChangeLengthUnit(Settings& settings, const UserFile& bandFile,
                                                   LengthUnit to) {
    UnitChangeOutcome outcome;
    const LengthUnit from = settings.JedMere;
    // Same unit, or one outside 0..5: changed stays false and nothing (tables, band file,
    // settings) is touched.
    if (to == from || to < 0 || to > 5) return outcome;
    outcome.changed = true;
    for (size_t k = 0; k < kSettingsLengthFields.size(); ++k)
        outcome.lengthTexts[k] = SettingsLengthText(settings, kSettingsLengthFields[k], to);
    outcome.sheetCellsKept = ConvertLengthCells(project_, InputTable::Sheets, from, to);
    outcome.partCellsKept = ConvertLengthCells(project_, InputTable::Parts, from, to);

    BandLoadResult bands = LoadBandTypes(bandFile.ReadPath());
    // A band file that failed to load is neither converted nor rewritten, so bandCellsKept and
    // bandFileError stay 0.
    if (bands.error == 0) {
        outcome.bandCellsKept = ExpressBandTable(bands.table, to, from);
        outcome.bandFileError = SaveBandTypes(bandFile.WritePath(), bands.table);
    }
    settings.JedMere = to;
    return outcome;
}

}  // namespace trimora
