#pragma once

#include <string>
#include <vector>

#include "cmdfile/load_outcome.h"

class CommandTarget;

// Files dropped on the window: the first is loaded as Open File loads the file chosen (a data
// file stands in for a command file, the full view is shown); when several were dropped the
// status bar says that only the first was opened. Nothing happens for an empty list.
// Returns what the load returned, NothingLoaded when nothing was loaded.
LoadOutcome openDroppedFiles(CommandTarget& session, const std::vector<std::string>& paths);

// The status-bar text after `count` files were dropped and `first` was opened; "" for one.
std::string droppedFilesMessage(std::size_t count, const std::string& first);
