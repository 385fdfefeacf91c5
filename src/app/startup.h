#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"

struct PlotState;

// Exit statuses of the programs.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;      // a wrong command line
constexpr int kExitViewsLost = 4;  // the saved views could be written nowhere at close

// The start-up steps after the main window exists and the saved views were read: applies -t,
// -s, -c and -x and loads the command file named on the command line. Returns false when the
// file asked to end the program (`exit` or `usage`), true to show the window.
// -x sets the x-axis data type in force when the load starts, as if the file began with it.
// The marks already set (read from the saved-views file) survive this load.
bool applyOptionsAndLoad(PlotState& state, const CommandLineResult& commandLine);

// The command file named on the command line, or "" when there is none.
std::string commandFileArgument(const CommandLineResult& commandLine);
