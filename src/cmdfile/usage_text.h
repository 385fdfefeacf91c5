#pragma once

#include <cstdio>
#include <string>

// The program's own manual: the command line, the command-file language, the colours and
// the user interface, ending with a complete example command file. Every line before the
// example is blank or starts with '.', a comment of the command language, so the text
// written to standard output can be loaded back as a command file and plots the example.
//
// Lines end with CR LF (the Usage Help dialog's multi-line edit needs them). The text
// ends with the line "end", an empty line and a final line end. Built once, read-only.
const std::string& usageText();

// Writes the usage text to `out` with every carriage return dropped, so that a stream in
// text mode gives the platform's own line ends. Returns false when the stream reported an
// error.
bool writeUsageText(std::FILE* out);
