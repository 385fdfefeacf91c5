#pragma once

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
