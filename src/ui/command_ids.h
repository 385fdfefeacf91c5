#pragma once

#include "model/plot_types.h"

// Every command id of the program, in one place so that no two commands, and no command and
// a range, share a number: what the menus, the tool bar, the accelerators and the context
// menus send, and what the rows of ui/commands serve. The numbers are the ones the program
// has always used; the status-bar panes reuse three of them as their own ids
// (platform/host.h), and the palette popup's entries, which carry no command, number from
// kFirstPaletteEntryId (render/menu_entry.h), clear of them all.

// Names nothing; in the tool bar's layout, a separator.
constexpr int kCmdNone = 0;

// The object list's commands, after the separator of the plot's context menu.
constexpr int kShowAllObjects = 32761;
constexpr int kHideAllObjects = 32762;
constexpr int kAddObject = 32765;
constexpr int kFullSelectList = 32766;

// Navigation: the full view and the zooms.
constexpr int kCmdFullView = 32775;     // Home
constexpr int kCmdZoomIn = 32776;       // Insert
constexpr int kCmdZoomOut = 32777;      // Delete
constexpr int kCmdZoomXIn = 32778;      // Ctrl+Insert
constexpr int kCmdZoomXOut = 32779;     // Ctrl+Delete
constexpr int kCmdZoomYTopIn = 32780;   // Shift+Insert
constexpr int kCmdZoomYTopOut = 32781;  // Shift+Delete
constexpr int kCmdZoomInButton = 32785;
constexpr int kCmdZoomOutButton = 32786;

constexpr int kCmdReload = 32787;  // F5

// The tool bar's display toggles and cycles.
constexpr int kCmdDotSize = 32788;
constexpr int kCmdLineWidth = 32789;
constexpr int kCmdGridLines = 32791;
constexpr int kCmdColorsMenu = 32799;  // the View menu's entry the palette popup replaces
constexpr int kCmdSizeCircles = 32800;
constexpr int kCmdToggleMenuBar = 32808;  // Ctrl+Shift+M
constexpr int kCmdShowMenuBar = 32809;

// Navigation: four move groups of three, the plain step (the key alone), the little step
// (with Alt) and the big step (with Ctrl).
constexpr int kCmdMoveLeft = 32930;
constexpr int kCmdMoveLeftLittle = 32931;
constexpr int kCmdMoveLeftBig = 32932;
constexpr int kCmdMoveRight = 32933;
constexpr int kCmdMoveRightLittle = 32934;
constexpr int kCmdMoveRightBig = 32935;
constexpr int kCmdMoveUp = 32936;
constexpr int kCmdMoveUpLittle = 32937;
constexpr int kCmdMoveUpBig = 32938;  // also Page Up
constexpr int kCmdMoveDown = 32940;
constexpr int kCmdMoveDownLittle = 32941;
constexpr int kCmdMoveDownBig = 32942;  // also Page Down

constexpr int kCmdUsageHelp = 32945;
constexpr int kCmdOldReloadKey = 33000;  // F5 of the old key table: no key, does nothing
constexpr int kCmdRaisePlotTop = 33002;
constexpr int kCmdLowerPlotTop = 33005;
constexpr int kCmdCeilingFloor = 33006;
constexpr int kCmdFollowChanges = 33100;
constexpr int kCmdExportView = 33101;
constexpr int kCmdStopLoading = 33102;  // the window's: enabled only while a load runs
// View > Position on Hover: the position under the pointer in the status bar, no button held.
constexpr int kCmdPositionOnHover = 33125;

// File > Recent Files: entry i is kCmdRecentFileFirst + i.
constexpr int kCmdRecentFileFirst = 33110;
constexpr int kCmdRecentFileLast = 33117;
constexpr int kCmdClearRecentFiles = 33118;  // the list's last entry, "Clear List"

// View > Statistics: the panel of the count, minimum, maximum and mean of y of each shown
// object's points in the view.
constexpr int kCmdViewStatistics = 33140;

// View > Readable Axes and View > Legend: the readable style and its legend, remembered
// between runs in the settings file.
constexpr int kCmdViewReadableAxes = 33150;
constexpr int kCmdViewLegend = 33151;

// The object entries of the context menu, one per slot of the object table: entry i is
// kObjectCommandFirst + 1 + i (ui/object_list.h); kObjectCommandFirst itself names no object.
constexpr int kObjectCommandFirst = 34000;
constexpr int kObjectCommandLast = kObjectCommandFirst + kMaxObjects;

// File, edit, application and bars. Cut, paste and the pane keys keep their keys and do
// nothing.
constexpr int kCmdFileOpen = 57601;   // Ctrl+O
constexpr int kCmdFilePrint = 57607;  // Ctrl+P
constexpr int kCmdEditCopy = 57634;   // Ctrl+C
constexpr int kCmdEditCut = 57635;    // Ctrl+X
constexpr int kCmdEditPaste = 57637;  // Ctrl+V
constexpr int kCmdEditUndo = 57643;   // Alt+Backspace, Ctrl+Z: undoes a change of the view
constexpr int kCmdEditRedo = 57644;   // Ctrl+Shift+Z, Ctrl+Y
constexpr int kCmdAppAbout = 57664;
constexpr int kCmdAppExit = 57665;
constexpr int kCmdNextPane = 57680;      // F6
constexpr int kCmdPreviousPane = 57681;  // Shift+F6
constexpr int kCmdViewToolBar = 59392;
constexpr int kCmdViewStatusBar = 59393;
