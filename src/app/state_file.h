#pragma once

#include <filesystem>
#include <string>

#include "app/kept_file.h"
#include "model/plot_types.h"

struct PlotState;

// The saved views ("marks") kept from one run to the next. One line per set mark, in key
// order, "<key>:<xFrom>:<xTo>:<yFrom>:<yTo>" with '.' as the decimal point whatever the
// locale. Each number is written so that it reads back exactly: in fixed notation with six
// decimals when those carry it exactly (most views of whole or short numbers, and the form
// the file always had), otherwise in the shortest form that reads back as the same double
// (std::to_chars without a precision: "1e-07", "0.3333333333333333"). For example
//     3:0.000000:100.000000:-5.000000:5.000000
//     4:0.000000:1e-07:-0.3333333333333333:5.000000
// The reader takes either form (any number from_chars takes), so files written with six
// decimals throughout by earlier versions read as before. The keys '0'..'Z' are written.
// Mark '[' (the view saved by a load) is read but never written.

// Writes the set marks '0'..'Z' to `path`, replacing the file whole (writeFileWhole: a crash
// or a full disk leaves either the old file or the new one, never a cut one; a symbolic link
// is written through). The folder is created when it does not exist. Returns false (and
// leaves any old file as it was, `why` saying what stood in the way) when anything failed.
bool writeStateFile(const PlotState& state, const std::string& path, std::string* why = nullptr);

// Reads `path` into `state`. Every well-formed line makes its rectangle the current
// `view`, whatever its key; a key '0'..'[' also sets that mark. A later line for the same
// key wins. Malformed lines are skipped one by one; a file that cannot be opened changes
// nothing. Only a regular file is read, and only its first kKeptFileReadLimit bytes
// (readKeptFile); `note` (when given) receives the status-bar text of a file skipped or cut
// there, or "". Returns the number of lines taken.
int readStateFile(PlotState& state, const std::string& path, std::string* note = nullptr);

// Where the views go when `statePath` cannot be written: the same file name in the
// configuration folder `configFolder` (userConfigFolder()). Empty when there is no such
// folder or when that is `statePath` itself (the executable's folder was not writable).
std::string stateFallbackPath(const std::string& statePath,
                              const std::filesystem::path& configFolder);

// Which of the two places the next start reads: the one written last, as the views of the
// last close are there. A place that holds no regular file (missing, a folder, a FIFO) is
// passed over for the other; when both hold one, the later modification time wins and a
// tie goes to `primary`. `primary` when neither holds a regular file (its read then says
// what stands there).
std::string stateFileToRead(const std::string& primary, const std::string& fallback);

// One line of the file, with its line end.
std::string formatStateLine(char key, const ViewMark& mark);
// Scans one line (with or without its line end) the way "%c:%lf:%lf:%lf:%lf" would:
// the key is the first character, ':' must follow it and each number, white space may
// come before a number, and anything after the fifth number is ignored. Numbers that are
// not finite make the line malformed: such a view could not be drawn.
bool parseStateLine(const std::string& line, char& key, ViewWindow& rect);

// Where the state file lives for the executable at `executablePath`: beside it, with the
// extension replaced by ".ini" ("/opt/vexil/bin/vexil" gives "/opt/vexil/bin/vexil.ini").
// When that folder is not writable (an installed program) the same file name in the
// user's configuration folder (userConfigFolder()) is used instead. Start-up computes it
// once; stateFallbackPath names the place the views go when this one cannot be written.
std::string stateFilePath(const std::string& executablePath);

// The decision of stateFilePath with its facts given: `configFolder` is used only when
// the executable's folder is not writable and a configuration folder is known.
std::filesystem::path chooseStateFilePath(const std::filesystem::path& executablePath,
                                          bool executableFolderWritable,
                                          const std::filesystem::path& configFolder);

// The program's configuration folder from the values of XDG_CONFIG_HOME and HOME (either
// may be null): $XDG_CONFIG_HOME/vexil when that is an absolute path, else
// $HOME/.config/vexil; empty when neither is known.
std::filesystem::path configFolderFrom(const char* xdgConfigHome, const char* home);
// The same from the environment (on Windows: %APPDATA%\vexil).
std::filesystem::path userConfigFolder();

// Whether a file can be created in `folder`, found by creating and removing one.
bool folderIsWritable(const std::filesystem::path& folder);
