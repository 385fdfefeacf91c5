#pragma once

#include <cstddef>
#include <cstdio>

// The buffered reader of data files: one process-wide buffer read in large blocks and
// searched for line feeds with memchr. The tag search of a labelled block and the data read
// that follows it share its positions, which is what lets the data start right after the
// label line.

// The next line, without its line end (a line feed, or a carriage return and line feed),
// zero-terminated in place. A last line without a line feed is returned whole. Lines of any
// length are returned whole (the buffer grows). Returns false at the end of the stream.
// The line stays valid until the next call.
bool readBufferedLine(std::FILE* stream, char*& line, std::size_t& length);

// Empties the buffer: the next read starts from the stream's current position.
void resetLineBuffer();

// Bytes of the stream handed out as lines (line ends included) since the last reset: the
// stream's logical position relative to where the reset found it.
long long consumedSinceReset();
