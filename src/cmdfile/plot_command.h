#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CommandStream;
class LoadLog;
struct LoadRun;
struct ReadScratch;
struct PlotState;
struct PlotObject;

// The message of an object without a source (a bare `plot`, or nothing before a comma).
extern const char kMissingSourceMessage[];

// Runs the text after the word `plot`: one or more objects separated by commas, each a source
// (`embeded`, `:label` or a data file path) and options. Objects fill the next free slots.
// Returns the point count reported for the last object handled; 0 is a failure that ends the
// reading of the command file. `commandFile` (null: none) serves `embeded` data, which are
// read on from its reader, and labels, which are looked for from its first line; without it a
// label is looked for in the file named by the state's commandFileName. The run's request says
// whether data files are taken up, kept through gaps, or kept as streams; its sink hears
// the boxes of the objects.
std::int32_t runPlotLine(PlotState& state, LoadRun& run, CommandStream* commandFile,
                         const std::string& text);

// A data section met by the command-file reader outside any label block: `line` is the data
// line the reader has just handed out, and the section reads on from the reader after it. One
// object with the defaults of its slot; the x-axis data type is detected from the line unless
// it was named. The state's lineNumber follows the lines read.
std::int32_t runDataSection(PlotState& state, LoadRun& run, CommandStream& commandFile,
                            const char* line);

// A data file given as the command file, whose first line (`line`, just handed out by the
// reader) is no command and has no token that converts: read as a data section whose first
// line is a header when the next line is data (its first token begins with a digit, or a sign
// and a digit) and has a token that converts (the x-axis data type
// detected from that line unless it was named). Otherwise 0, with nothing shown and no object
// kept, for the caller to report the line as an unknown command.
std::int32_t runHeaderSection(PlotState& state, LoadRun& run, CommandStream& commandFile,
                              const char* line);
// Goes on with the data section of a command stream still open, `object`, with the lines that
// came since (continueDataFile). A header section whose header came alone (the stream had
// given no line after it yet) is judged by its next data line as the whole read judges it:
// the x-axis data type detected from that line unless it was named, the title from the y
// column's name.
void continueOpenSection(PlotState& state, LoadRun& run, CommandStream& commandFile,
                         PlotObject& object);

// Sets the object's type when `word` is one of the object-type words; returns 1 then, else 0.
int applyObjectTypeWord(PlotObject& object, const char* word);

// Applies a column specification such as "2*1000:3/2"; returns 1 when valid, else 0 (with a
// message through the log for an invalid column pair or modifier, none when the token has no
// ':').
int applyColumnSpec(PlotObject& object, const char* token, LoadLog& log);

// The starting values of the first object of a load (the -s and -c options): what is given
// goes into slot 0 once the load has cleared the objects, so the first object starts from it
// whether it comes from a `plot` line or from a data file read in place of a command file.
// What is not given stays as the slot has it.
struct FirstObjectStart {
    struct Columns {
        std::int32_t x, y;
        char xModOp, yModOp;
        double xModValue, yModValue;
    };
    std::optional<std::int32_t> type;  // an ObjectType code
    std::optional<Columns> columns;

    // The type and the columns of a fresh slot.
    static FirstObjectStart defaults();
    bool empty() const { return !type && !columns; }
    void applyTo(PlotObject& object) const;
};

// Settles a start once from an object-type word (an unknown word gives no type, without a
// message) and a column specification (as applyColumnSpec: a text without ':' gives no
// columns; the messages of an invalid one are shown here, and only here: in boxes, as outside
// any load, located at no file and line 0).
FirstObjectStart firstObjectStart(const std::optional<std::string>& typeWord,
                                  const std::optional<std::string>& columnSpec);

// The x-axis data type that a data line's first token suggests (and, for a single column,
// makes the object plot against its line counter). Sets the scratch's x type and the state's
// style.
void detectXStyle(PlotState& state, ReadScratch& scratch, PlotObject& object, const char* line);

// When the object was read from a command stream still open (the reader may go on) up to the
// end of what came so far, marks it as the one the stream's next lines go on with
// (cmdfile/live_streams.h).
void noteOpenSection(PlotState& state, const PlotObject& o, CommandStream& commandFile);
