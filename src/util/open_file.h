#pragma once

#include <cstdio>
#include <string>

// Opens a file for reading as bytes, as given (relative to the current directory; no shell, no
// expansion). A folder is not a file that can be read: it gives nullptr like a missing file,
// where fopen alone would succeed on some systems and then read nothing.
std::FILE* openForReading(const std::string& path);
