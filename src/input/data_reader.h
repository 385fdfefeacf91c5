#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "input/line_buffer.h"
#include "model/color.h"

class LoadLog;
struct PlotObject;
struct ReadScratch;

// Exit status of the process when memory for points runs out (after the message box).
constexpr int kExitOutOfMemory = 3;

// Tells that memory for points ran out ("malloc failure!") and ends the process with
// kExitOutOfMemory: a load cannot go on without its points.
[[noreturn]] void outOfPointMemory(LoadLog& log);

// Reads data lines into the object's points from `lines` up to a line `end` (the word alone
// or followed by a blank) or the end of the input. Lines come whole whatever their length (up
// to the reader's bound). `firstLine`, when given, is a line already taken from `lines` by
// the caller (the first line of a data section found by the command-file reader): it is read
// first, as if it came from the reader, and is not counted again. Reading the command file's
// reader leaves it right after the last line taken (the `end` line included), so the
// command-file reader goes on from there.
// Returns the number of points stored; when none was stored, 1 when fewer than three data
// lines failed to convert and 0 otherwise. Messages go to `log`: the caller sets its
// fileName; its currentLine follows lines.lineCount(), so messages name the line of the file,
// and its count is cleared at the start of the read.
//
// Every read notes in object.readStop where it stopped and the reader's state there (valid
// when it went to the end of its input, short of a last line still without its line feed);
// the file's part of the stop is the caller's (input/append_read.h).
//
// `scratch` is the reader's between the objects of one load: its x type parses the x
// values, its running extents and decimals take in the object's points, its counter numbers
// an untitled object.
//
// With `header` allowed, the read's first data line is a header line (input/header_line.h)
// when none of its tokens converts and the next data line has one that does: it is neither a
// point nor a failure, and gives the object's xColumnName and yColumnName (the names of its
// x and y columns; none for the line counter). Otherwise it is read as any data line, when
// the next data line (or an `end` line) shows it was none; at the end of the input it waits
// for the line after it, with no message, as a stop that a take-up goes on from. Every read
// leaves the object's names as its header gave them, empty without one.
struct HeaderRule {
    bool allowed = false;
    // A data file given as the command file whose first line no command knows: it is data
    // only when it is a header, and the line after it a data line as the command-file reader
    // knows one (its first token begins with a digit, or a sign and a digit). Otherwise the
    // read stores nothing, shows nothing and returns 0, for the caller to report the line as
    // the command it stood for.
    bool required = false;
    // Called with the data line after a header, before it is read.
    std::function<void(const char* line)> beforeFirstData;
};
// The rule of a data file's own lines read from its start (`plot FILE`).
inline HeaderRule dataFileHeader() {
    HeaderRule rule;
    rule.allowed = true;
    return rule;
}
std::int32_t readDataFile(PlotObject& object, ReadScratch& scratch, LineReader& lines, LoadLog& log,
                          const char* firstLine = nullptr, const HeaderRule& header = {});

// The same for a data file opened for this read (`lines` at its start, nothing read yet), a
// header allowed: a large regular file is read in pieces on worker threads
// (input/piece_read.h), with the same result, messages included, unless its first data line
// may be a header; the long text of a compressed file in chunks on worker threads
// (input/chunk_read.h); anything else as readDataFile reads it.
std::int32_t readDataFileInPieces(PlotObject& object, ReadScratch& scratch, LineReader& lines,
                                  LoadLog& log);

// Whether the object's points and settings are still those of the read its stop describes:
// the points untouched since, the columns, modifiers, type and x type in force (the scratch's) the
// same.
bool canContinueRead(const PlotObject& object, const ReadScratch& scratch);

// Goes on with the read that object.readStop describes (canContinueRead is true), `lines`
// reading the same file from the stop's offset with its line count started at the stop's.
// The object ends as a readDataFile of the whole file would leave it; messages are those of
// the new lines only. `header` matters only for a header line held in the stop (its
// beforeFirstData is called when the next data line makes it a header).
std::int32_t continueDataFile(PlotObject& object, ReadScratch& scratch, LineReader& lines,
                              LoadLog& log, const HeaderRule& header = HeaderRule());

// Converts and stores one point. xText and yText may be null; sizeText and colorText are null
// when the object has no such column. Returns 1 when stored, 0 when rejected (message shown
// through the log, at its current line).
int addDataPoint(PlotObject& object, ReadScratch& scratch, const char* xText, const char* yText,
                 const char* sizeText, const char* colorText, int newSegment, LoadLog& log);

// Appends one point, growing the array by the scratch's growth step, and widens the scratch's
// running extents by the object's type. On exhausted memory: a message through the log, then
// the process ends with kExitOutOfMemory.
void morePoints(PlotObject& object, ReadScratch& scratch, double x, double y, double size,
                Color color, int newSegment, LoadLog& log);

// value op operand for op in * / + -; any other op leaves the value. IEEE division.
double applyModifier(double value, char op, double operand);
