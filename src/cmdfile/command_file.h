#pragma once

#include <cstdint>
#include <string>

#include "cmdfile/load_outcome.h"

class CommandStream;
struct LoadRun;
struct PlotState;

// Reads the command file of the run's request into the state: clears and resets it,
// dispatches every line, then fits the extents and settles the y-label decimals. The
// request's initialXStyle, when not 0, is the x-axis data type in force from the start, as if
// the file began with that word (the -x option); its `firstObject` goes into slot 0 once the
// objects are cleared (the -s and -c options). Every message goes to the run's sink.
// Returns CannotOpen when the file cannot be opened (message shown), Loaded when it was read,
// whatever its lines contained.
LoadOutcome readCommandFile(PlotState& state, LoadRun& run);

// Goes on reading the command file of the last load where it was read from a stream that
// stays open (cmdfile/live_streams.h): the lines that came since, as the whole read would have
// read them (a data section the stream was in goes on with its object), then the extents
// fitted again. False, doing nothing, when there is no such stream. Lets the stream go once
// it ended or a line asked to stop. `run` says where the messages go.
bool continueCommandStream(PlotState& state, LoadRun& run);

// Carries out one line of a command file: `text` has no leading white space and no line end,
// and is not empty; it may be changed in place. `wholeLine` is the same line uncut and
// unchanged, as the data section that may start on it reads it; `file` is the command file,
// read on by embedded data and data sections. Returns 1 to go on reading, 0 to stop.
int dispatchLine(PlotState& state, LoadRun& run, CommandStream& file, char* text,
                 const char* wholeLine);

// The x-axis data type of one of the words xtime, xtimemilli, xfloat, xint, xdate (any
// letter case), or 0 for any other word.
std::int32_t xStyleOfWord(const char* word);

// Sets the x style from a word when there are no objects yet. Returns 1 when the word is one
// of the x-axis data type words (whether or not it took effect), 0 otherwise.
int setXStyleFromWord(PlotState& state, const char* word);
