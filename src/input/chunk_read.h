#pragma once

#include <cstdint>

#include "input/piece_read.h"

class LineReader;
class LoadLog;
struct PlotObject;

// The read of a long text that comes as a stream, the text a decompressor makes, in chunks on
// worker threads: the calling thread takes the text a few megabytes at a time, cuts it into
// chunks at line ends and counts each chunk's lines (which gives it its first line number),
// workers parse the chunks into arrays of their own (input/piece_parse.h), and the calling
// thread joins the chunks in order as they are done, appending their points to the object's.
// Everything observable is as the reader line by line leaves it: points, messages and their
// order, the line counter, the stop at an `end` line or at the fourth failure, a header line.
// A chunk that logs too many messages is taken up where it stopped, on the calling thread.
//
// Only an object of x and y (no size or colour column) is read so, from a reader of a Source
// that does not hash and has handed out nothing yet; what the chunks do not take (a last line
// without its line feed, or the text from a line too long for the reader on) is handed back to
// the reader (LineReader::giveBack), to be read line by line after, as is everything when the
// read does not suit (NotTaken: a text shorter than the tuning's minBytes, a first data line
// that is not clearly a header or clearly none). Tuned by pieceReadTuning(): pieceBytes is the
// bytes a chunk when set.
//
// With `header` allowed, a header line (input/data_reader.h, HeaderRule) is looked for as the
// reader line by line looks for it; the result's progress then holds the column names.
PieceReadResult readInChunks(PlotObject& object, std::int32_t xStyle, LineReader& lines,
                             LoadLog& log, bool header);
