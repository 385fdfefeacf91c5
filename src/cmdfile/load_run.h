#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "cmdfile/load_outcome.h"
#include "cmdfile/plot_command.h"
#include "input/load_log.h"
#include "model/read_scratch.h"

// What to load and how.
struct LoadRequest {
    std::string path;
    ViewAfterLoad view = ViewAfterLoad::Full;
    // The x-axis data type in force from the start of the file (0: none).
    std::int32_t initialXStyle = 0;
    // A title that the caption shows in place of the file's (-t on the command line).
    std::optional<std::string> titleOverride;
    // The starting values of the first object (-s and -c on the command line).
    FirstObjectStart firstObject = {};
    // Whether a `print` line prints and a `usage` line writes the manual: only on the loads
    // the user asked for (start-up, Open, Reload), never on a reload that a change of the
    // files set off. `usage` still counts as a request to end the program either way.
    bool printAllowed = true;
    // Whether a data file that has only grown since the last load is read from where that
    // load stopped instead of whole: only on a reload that a change of the files set off
    // (Reload, which the user asks for, reads every file whole).
    bool takeUpAppends = false;
    // Whether an object whose data file is missing or empty now, where its last read found
    // lines, keeps the points of that read (a file caught in the middle of being saved): only
    // on a reload that a change of the files set off.
    bool keepThroughGaps = false;
    // Whether an object whose data came from a stream keeps the points read from it: on the
    // reloads (Reload and those a change set off), not when a file is opened.
    bool keepStreams = false;
    // Whether the load's messages go to the status bar instead of boxes: on a reload that a
    // change of the files set off.
    bool quiet = false;
};

// One load of a command file: what was asked, where its messages go (its log, over its sink),
// who hears its progress and may stop it (its control, carried by the log), and what the
// reading keeps between lines. Made by whoever starts the load, on its stack, and
// handed down the readers; nothing of it outlives the load but what the load leaves in the state
// (the scratch's end, PlotState::reading) and in the process values (the data's decimals).
struct LoadRun {
    // `control` (when given) outlives the run; without one the load runs to its end unheard.
    LoadRun(LoadRequest asked, LoadSink& messages, LoadControl* control = nullptr)
        : request(std::move(asked)), sink(messages), log(messages, control) {}
    LoadRun(const LoadRun&) = delete;
    LoadRun& operator=(const LoadRun&) = delete;

    const LoadRequest request;
    LoadSink& sink;
    // Every message of the load goes through it, and every read reports its progress to it and
    // asks it whether to stop: the readers and parsers are handed it.
    LoadLog log;
    // The data reader's scratch: started from the state's when the reading starts
    // (readCommandFile, continueCommandStream), left there when it ends.
    ReadScratch scratch;
};
