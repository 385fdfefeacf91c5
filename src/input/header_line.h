#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A data file's header line: the first data line of a data file read from its start, when
// none of its tokens converts as a value and a line with one that does follows it. It names
// the columns; it is neither a point nor a failure.

// Whether some token of the line converts as the reader takes a y value (a number, or 0 with
// nothing odd after it; a time or a date converts by its leading digits).
bool hasValueToken(const char* line);

// The column names of a header line, split as data lines are (at blanks, tabs and commas);
// a name in double quotes runs to its closing quote, delimiters included, and loses them.
std::vector<std::string> headerNames(const char* line);

// What the first data line of a text is, as far as a header goes, judged from the text's first
// bytes as the reader line by line judges it: comment and blank lines passed over, a data line
// without a token that converts held until the next data line tells. For the reads that start
// on worker threads after the header (input/piece_read.h, input/chunk_read.h).
struct FirstDataLine {
    enum class Kind {
        NoHeader,   // the first data line has a value, or an `end` line comes first
        Header,     // it is a header: the next data line has a value
        Undecided,  // not told by these bytes, or no header but a line that fails after it
    };
    Kind kind = Kind::Undecided;
    bool dataLineSeen = false;  // the bytes' whole lines hold a data or an `end` line
    std::size_t end = 0;        // Header: the bytes up to the header's line end
    std::int64_t lines = 0;     // Header: the lines up to the header, the header included
    std::string text;           // Header: the header, from its first non-blank byte
};
FirstDataLine judgeFirstDataLine(const char* text, std::size_t size);

// The names of the object's x and y columns (1 = the first; 0, the line counter, has none) in
// the header line `header`.
void columnNamesOf(const std::string& header, std::int32_t xColumn, std::int32_t yColumn,
                   std::string& xName, std::string& yName);
