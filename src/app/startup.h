#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/load.h"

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
// The load's messages go to `sink`.
bool applyOptionsAndLoad(PlotState& state, const CommandLineResult& commandLine,
                         LoadSink& sink = boxSink());
// The same with the load already settled by commandLineLoad.
// `control` (when given) hears the load's progress and may stop it (app/load.h).
bool applyOptionsAndLoad(PlotState& state, const LoadRequest& load, LoadSink& sink = boxSink(),
                         LoadControl* control = nullptr);

// The load of the file named on the command line, its options settled once: -x as the x-axis
// data type in force from the start (an unknown word gives none), -t as the caption's title,
// -s and -c as the starting values of the first object (an invalid -c shows its message
// here). The path is empty when no file is named; -c is then left out.
LoadRequest commandLineLoad(const CommandLineResult& commandLine);

// The command file named on the command line, or "" when there is none.
std::string commandFileArgument(const CommandLineResult& commandLine);
