// The numbers of the language texts the code names: every message, title, caption and part of a
// composed text it takes from the language table, one name per number. The element texts of the
// windows are listed per window in config/language_forms.cpp instead. Every number here must be
// defined in every shipped language file (ctest `texts`), and no other file defines a kText name.
#pragma once

namespace trimora {

// Quick entry, tables and the unit change.
inline constexpr int kTextSizeOrQuantity = 2;             // size missing or quantity not above 0
inline constexpr int kTextRowNotFilled = 13;              // a cell below the filled rows
inline constexpr int kTextDeleteRow = 14;                 // confirmation before deleting a row
inline constexpr int kTextEdgeCount = 18;                 // banded-edge count not 0, 1 or 2
inline constexpr int kTextSizeNotPositive = 33;           // a length or width of 0 or less
inline constexpr int kTextSheetColumnFirst = 102;         // 102..105: sheet table column captions
inline constexpr int kTextPartColumnFirst = 106;          // 106..109: part table column captions
inline constexpr int kTextSheetDescriptionCaption = 120;  // Label1: quick-entry captions
inline constexpr int kTextSheetLengthCaption = 121;       // Label2
inline constexpr int kTextSheetQuantityCaption = 122;     // Label3
inline constexpr int kTextSheetWidthCaption = 123;        // Label6
inline constexpr int kTextPartInitialsCaption = 124;      // Label10
inline constexpr int kTextPartLengthCaption = 125;        // Label11
inline constexpr int kTextPartWidthCaption = 127;         // Label52
inline constexpr int kTextPartQuantityCaption = 129;      // Label12
inline constexpr int kTextSheetTableTitle = 130;          // Label15, the sheet list printout
inline constexpr int kTextPartTableTitle = 131;           // Label21, the part list printout
inline constexpr int kTextEdgeCaptionFirst = 184;         // 184..187: the four band columns
inline constexpr int kTextQuantityNotInteger = 207;       // a quantity is not a whole number
inline constexpr int kTextNotANumber = 272;             // a cell or field does not read as a number
inline constexpr int kTextClearSheets = 289;            // confirmation before clearing sheets
inline constexpr int kTextClearParts = 290;             // confirmation before clearing parts
inline constexpr int kTextSheetCellNotConverted = 293;  // unit change, sheet table
inline constexpr int kTextPartCellNotConverted = 294;   // unit change, part table
inline constexpr int kTextAddWithoutBand =
    535;                                        // edges marked, band type "-": add without banding?
inline constexpr int kTextPartNameHint = 589;   // Edit5: %1 the longest name
inline constexpr int kTextSheetNameHint = 590;  // Edit1: %1 the longest description
// Materials and board prices in the tables and the quick entry.
inline constexpr int kTextPriceNotValid = 902;      // a board price that is no price
inline constexpr int kTextSheetPriceHint = 903;     // %1 area unit, %2 the settings' price
inline constexpr int kTextSheetMaterialHint = 904;  // SheetMaterial: %1 the longest material
inline constexpr int kTextPartMaterialHint = 905;   // PartMaterial: %1 the longest material

// Why a typed length does not read (ParseLength).
inline constexpr int kTextLengthEmpty = 273;
inline constexpr int kTextLengthBadCharacter = 274;
inline constexpr int kTextLengthNumberCount = 275;
inline constexpr int kTextLengthEndsWithSlash = 276;
inline constexpr int kTextLengthThreeNumbers = 277;
inline constexpr int kTextLengthFractionNotLast = 279;
inline constexpr int kTextLengthFractionAlone = 280;
inline constexpr int kTextLengthFeetTwice = 281;
inline constexpr int kTextLengthInchesTwice = 282;
inline constexpr int kTextLengthUnreadable = 283;

// Runs: preparation, progress and the finished result.
inline constexpr int kTextRunProgress = 17;           // caption of the progress window
inline constexpr int kTextNothingToCut = 19;          // the sheet or the part table is empty
inline constexpr int kTextNotAllPlaced = 20;          // a run placed fewer pieces than entered
inline constexpr int kTextRowLabel = 26;              // "Row ", before a row number
inline constexpr int kTextRowPlaced = 28;             // ": placed " (then placed / entered)
inline constexpr int kTextMoreRows = 30;              // rows beyond the list, then their count
inline constexpr int kTextLargerThanEverySheet = 32;  // the row's part fits on no sheet
inline constexpr int kTextStop = 64;                  // the Stop buttons of the runs
inline constexpr int kTextJobTooManyPieces = 409;     // more pieces than a file keeps layouts of
inline constexpr int kTextJobTooManyRows = 410;       // more rows than a file keeps
inline constexpr int kTextManualProgress = 411;       // "%1 of %2 pieces placed"
inline constexpr int kTextCancelRun = 412;            // the Cancel button of the automatic run
inline constexpr int kTextBestSoFarArea = 660;        // progress: "board area %1, %2 sheet(s)"
inline constexpr int kTextMadeBySearch = 661;         // report: the search's own layout
inline constexpr int kTextMadeByAutomatic = 662;      // report: the automatic layout was best

// The manual search.
inline constexpr int kTextNoSheetFits = 3;       // manual start: no sheet holds any part
inline constexpr int kTextGeneration = 4;        // status: generation and list size
inline constexpr int kTextCombinations = 5;      // status: size of the all-list
inline constexpr int kTextSearchStopped = 6;     // end of search: stopped by the user
inline constexpr int kTextSearchFinished = 7;    // end of search: finished
inline constexpr int kTextSoundFailed = 8;       // playing the end sound failed
inline constexpr int kTextOfRemaining = 9;       // preview: between pieces and remaining
inline constexpr int kTextLastSheetUsed = 10;    // the last sheet has been used
inline constexpr int kTextPreviewPieces = 35;    // preview: pieces
inline constexpr int kTextBelowTarget = 180;     // end of search: best layout short of the target
inline constexpr int kTextAcceptLowYield = 533;  // O.K. below the target yield: %1 the yield
inline constexpr int kTextSteering = 534;        // status while steering: %1 search, %2 alpha

// Stock commands and the offcut store.
inline constexpr int kTextRemnant = 21;              // description of an offcut row
inline constexpr int kTextSubtractQuestion = 401;    // the sheets that will be taken
inline constexpr int kTextSubtractNothing = 402;     // no row matches a sheet used
inline constexpr int kTextOffcutsQuestion = 403;     // the rows that will be added
inline constexpr int kTextOffcutsNothing = 404;      // no offcut is good
inline constexpr int kTextRowRemoved = 405;          // after a row that reaches 0
inline constexpr int kTextStockUndoHint = 406;       // Edit > Undo takes the change back
inline constexpr int kTextStoreDamaged = 700;        // unreadable: left as it is
inline constexpr int kTextStoreNotWritten = 701;     // the new content could not be saved
inline constexpr int kTextStoreBusy = 702;           // another program holds the lock too long
inline constexpr int kTextStoreUnknownCode = 703;    // no offcut of this code
inline constexpr int kTextStoreNotInStock = 704;     // taken: reserved or used already
inline constexpr int kTextStoreNotReserved = 705;    // released or used: not reserved
inline constexpr int kTextStoreNoFolder = 706;       // no user data folder is known
inline constexpr int kTextOffcutsAlsoToStore = 707;  // the good-offcuts question's check box
inline constexpr int kTextTakeOffcuts = 708;         // the store dialog's caption
inline constexpr int kTextStoreMaterial = 709;
inline constexpr int kTextStoreMinLength = 710;
inline constexpr int kTextStoreMinWidth = 711;
inline constexpr int kTextStoreColumnCode = 712;  // 712..717: code, length, width, material,
                                                  // from project, date
inline constexpr int kTextStoreNothingMatches = 718;
inline constexpr int kTextStoreOk = 726;
inline constexpr int kTextStoreCancel = 727;

// Report, bill, statistics and the diagram view.
inline constexpr int kTextYield = 34;         // "Yield ": report, preview, diagram caption
inline constexpr int kTextOffcutLength = 36;  // hover line of an offcut
inline constexpr int kTextOffcutWidth = 37;
inline constexpr int kTextArea = 38;
inline constexpr int kTextReportTitle = 39;
inline constexpr int kTextPartListHeading = 41;
inline constexpr int kTextGoodOffcutRemark = 44;
inline constexpr int kTextOffcutListHeading = 45;
inline constexpr int kTextTotalsHeading = 46;
inline constexpr int kTextBillTitle = 48;
inline constexpr int kTextPartsEntered = 50;
inline constexpr int kTextPartsPlaced = 51;
inline constexpr int kTextSheetsUsed = 52;  // also the heading of the sheet list
inline constexpr int kTextPartsArea = 53;
inline constexpr int kTextAverageYield = 54;
inline constexpr int kTextLastYield = 55;
inline constexpr int kTextCuttingLength = 56;  // report line, cut list total
inline constexpr int kTextBandLength = 57;     // also the heading of the banding lines
inline constexpr int kTextSheetCaption = 70;   // "Sheet:" above a diagram
inline constexpr int kTextBandType = 190;
inline constexpr int kTextLayoutHeading = 314;
inline constexpr int kTextAlongLength = 398;  // cut direction
inline constexpr int kTextAcrossLength = 399;
inline constexpr int kTextCutting = 481;  // bill: the cutting line
inline constexpr int kTextBillTotal = 482;
inline constexpr int kTextMaterialYield = 483;
inline constexpr int kTextTurned = 536;         // the hover line of a part that lies turned
inline constexpr int kTextOffcutPicked = 537;   // first click on an offcut: what the second does
inline constexpr int kTextCannotResplit = 538;  // the second offcut does not share an edge

// The report and the bill of a project with materials.
inline constexpr int kTextMaterialHeading = 870;  // "Material: " before a material's name
inline constexpr int kTextWithoutMaterial = 871;  // the name of the empty material
inline constexpr int kTextMaterialTotals = 872;   // "Totals for %1": one material's totals
inline constexpr int kTextWholeJobTotals = 873;   // the whole job's totals beside materials
inline constexpr int kTextCost = 874;             // a material's or the job's amount
inline constexpr int kTextPerBoard = 875;         // bill: a sheet row priced per board

// Printing and the cut list.
inline constexpr int kTextPrintoutTitle = 16;  // document name of every printout
inline constexpr int kTextDateCaption = 24;    // "  Date: " (archive list, cover page)
inline constexpr int kTextPrinterNotOpened = 111;
inline constexpr int kTextPdfNotWritten = 112;
inline constexpr int kTextSaveAsPdf = 115;
inline constexpr int kTextPreviewTitle = 116;
inline constexpr int kTextUnitCaption = 164;  // table printouts
inline constexpr int kTextPrintedCaption = 189;
inline constexpr int kTextCutListTitle = 196;     // title of the list, caption of its options
inline constexpr int kTextCutListHeadings = 233;  // the six column headings, ';' between them
inline constexpr int kTextShowCuts = 241;         // the diagram page's option
inline constexpr int kTextAuthorCaption = 255;    // cover page
inline constexpr int kTextAddressCaption = 259;
inline constexpr int kTextPhoneCaption = 260;
inline constexpr int kTextNoteCaption = 261;
inline constexpr int kTextClientCaption = 264;
inline constexpr int kTextCompanyCaption = 266;
inline constexpr int kTextPage = 484;  // page footer: "page" n "of" m
inline constexpr int kTextPageOf = 485;

// Project files, the archive and the recent list.
inline constexpr int kTextUnsavedChanges = 11;         // save the changed project before it goes?
inline constexpr int kTextArchiveCannotOpen = 22;      // a listed file cannot be opened
inline constexpr int kTextArchiveFolder = 23;          // first printed line: ... folder ...
inline constexpr int kTextArchiveHeading = 25;         // the printed column headings
inline constexpr int kTextFileExists = 27;             // after the path: overwrite the file?
inline constexpr int kTextProjectNotSaved = 29;        // both tables empty, or the file not written
inline constexpr int kTextCannotOpenProject = 31;      // the project file cannot be opened
inline constexpr int kTextDocumentTooLarge = 40;       // the result is more than a file can hold
inline constexpr int kTextSheetLengthUnreadable = 42;  // %1 row, %2 column: not a length
inline constexpr int kTextFileReadOnly = 43;           // the target file is read-only
inline constexpr int kTextPartLengthUnreadable = 47;   // %1 row, %2 column: not a length
inline constexpr int kTextArchiveUnreadable = 160;     // a listed file holds no readable values
inline constexpr int kTextRecentMissing = 206;         // a recent entry whose file is gone
inline constexpr int kTextNewProject = 244;            // confirmation before a new project
inline constexpr int kTextUntitledCaption = 248;       // window caption of a project without a file
inline constexpr int kTextProjectUnreadable = 288;     // the project document is damaged
inline constexpr int kTextLayoutsNotRestored = 388;    // stored layouts do not fit the sheets
inline constexpr int kTextSaveDiskFull = 440;
inline constexpr int kTextSaveNoFolder = 441;
inline constexpr int kTextSaveNoPermission = 442;
inline constexpr int kTextSaveNotWritten = 443;  // any other failure of the system
inline constexpr int kTextNotAFile = 444;        // a folder, a pipe or a device

// Spreadsheet import.
inline constexpr int kTextWorkbookUnreadable = 169;   // damaged, or not xlsx/ods/csv
inline constexpr int kTextWorkbookTooLarge = 170;     // beyond one of the workbook limits
inline constexpr int kTextWorksheetMissing = 171;     // the named worksheet is not there
inline constexpr int kTextImportTooManyRows = 172;    // the table would grow beyond its limit
inline constexpr int kTextRangeInvalid = 173;         // not a cell range such as A2:A40
inline constexpr int kTextWorkbookNotFound = 234;     // followed by "(" path ")"
inline constexpr int kTextLinkFailed = 235;           // no worksheet to link to
inline constexpr int kTextImportNotNumber = 236;      // %1: the cell, such as B4
inline constexpr int kTextImportNotInteger = 237;     // %1: the cell
inline constexpr int kTextTooManyColumns = 962;       // a selection wider than five columns
inline constexpr int kTextSelectionUnreadable = 242;  // nothing (rectangular) selected
inline constexpr int kTextImportCellTooLong = 394;    // %1: the cell
inline constexpr int kTextHeaderWordsFirst = 580;     // 580..583: header words per column
inline constexpr int kTextImportNoColumn = 584;       // %1: the caption of the table column
inline constexpr int kTextImportFormula = 585;        // %1: a formula cell without its value
inline constexpr int kTextSheetsAdded = 586;          // %1 rows, %2 sheets
inline constexpr int kTextPartsAdded = 587;           // %1 rows, %2 parts
inline constexpr int kTextImportAgain = 588;          // the block is already in the table
inline constexpr int kTextImportNameTooLong = 591;    // %1: the cell

// The material column of the spreadsheet import.
inline constexpr int kTextImportMaterialCaption = 960;  // its caption
inline constexpr int kTextImportMaterialWords = 961;    // header words that name it
inline constexpr int kTextImportMaterialTooLong = 963;  // %1: the cell
inline constexpr int kTextImportMaterialRows = 964;     // %1: its range, unlike the lengths'

// Settings, band types and help.
inline constexpr int kTextSettingsCaption = 49;
inline constexpr int kTextCellsKept = 95;        // "Cells that kept their text:"
inline constexpr int kTextCannotOpenHelp = 205;  // the help file or the web page did not open
inline constexpr int kTextSoundFileMissing = 243;
inline constexpr int kTextBandCellNotConverted = 295;  // unit change, band type table
inline constexpr int kTextNotAValidValue = 296;        // a setting that cannot take the text
inline constexpr int kTextDeleteBandType = 305;        // confirmation before deleting a band type
inline constexpr int kTextTooManyBandTypes = 390;      // more than 50 band types
inline constexpr int kTextBandFileUnreadable = 391;    // the band file is missing or damaged
inline constexpr int kTextBandFileNotWritten = 392;    // the band file could not be written
inline constexpr int kTextPricePer = 480;              // band price heading: "price per" unit

// Project details, DXF and labels.
inline constexpr int kTextDxfSettingsUnreadable = 147;   // settings file missing or damaged
inline constexpr int kTextDxfNotWritten = 157;           // the DXF file could not be written
inline constexpr int kTextNoLayouts = 158;               // the project holds no cutting layouts
inline constexpr int kTextDxfUnknownVersion = 159;       // a version the settings do not list
inline constexpr int kTextDeleteLabelStyle = 117;        // confirmation before deleting a style
inline constexpr int kTextMarginsOversized = 118;        // margins inside the printer's edge
inline constexpr int kTextLabelFileDamaged = 119;        // missing or damaged: offer the defaults
inline constexpr int kTextLabelStyleNotPrintable = 140;  // sizes, rows or page fit wrong
inline constexpr int kTextLabelFileNotWritten = 141;     // the file could not be saved
inline constexpr int kTextPartLabels = 385;  // 385..387: content setup titles per label class

// The material of a sheet or part on diagrams, printouts and labels.
inline constexpr int kTextMaterialCaption = 930;  // "Material": before a sheet's material
inline constexpr int kTextNoMaterial = 931;       // part list group of the parts without one
inline constexpr int kTextBoardPrice = 932;       // "price": a sheet row's board price

// Runs by material.
inline constexpr int kTextNoBoardOfMaterial = 850;       // ": no board of material %1"
inline constexpr int kTextNoBoardWithoutMaterial = 851;  // ": no board without a material"
inline constexpr int kTextUnknownMaterial = 852;         // no sheet or part row has that material

}  // namespace trimora
