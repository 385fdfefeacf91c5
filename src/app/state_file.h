#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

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

// Writes the set marks '0'..'Z' to `path`, replacing the file whole: the lines go to a
// temporary file beside it that is then renamed over it, so a crash or a full disk leaves
// either the old file or the new one, never a cut one. The folder is created when it does
// not exist. Returns false (and leaves any old file as it was) when anything failed.
bool writeStateFile(const PlotState& state, const std::string& path);

// Reads `path` into `state`. Every well-formed line makes its rectangle the current
// `view`, whatever its key; a key '0'..'[' also sets that mark. A later line for the same
// key wins. Malformed lines are skipped one by one; a file that cannot be opened changes
// nothing. Returns the number of lines taken.
int readStateFile(PlotState& state, const std::string& path);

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
// user's configuration folder (userConfigFolder()) is used instead. Reading and writing
// use the same path, so start-up computes it once.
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

// Writes `path` whole or not at all: `writeBody` writes into a temporary file in the same
// folder, which replaces `path` only when the body returned true and every write and the
// close succeeded. On failure the temporary file is removed and `path` is left untouched.
bool writeFileWhole(const std::filesystem::path& path,
                    const std::function<bool(std::ostream&)>& writeBody);
