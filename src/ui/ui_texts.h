// Language text numbers the windows use themselves (the core names its own beside the
// operations that return them).
#pragma once

namespace trimora {

inline constexpr int kTextUnsavedChanges = 11;    // save the changed project before it goes?
inline constexpr int kTextRunProgress = 17;       // caption of the progress window
inline constexpr int kTextStop = 64;              // the Stop buttons of the runs
inline constexpr int kTextOpenDialogTitle = 167;  // title of the open dialogs
inline constexpr int kTextSaveDialogTitle = 168;  // title of the save dialogs
inline constexpr int kTextCannotOpenHelp = 205;   // the help file or the web page did not open
inline constexpr int kTextNewProject = 244;       // confirmation before a new project
inline constexpr int kTextUntitledCaption = 248;  // window caption of a project without a file
inline constexpr int kTextCancelRun = 412;        // the Cancel button of the automatic run
inline constexpr int kTextPartNameHint = 589;     // Edit5: %1 the longest name
inline constexpr int kTextSheetNameHint = 590;    // Edit1: %1 the longest description

}  // namespace trimora
