#pragma once

#include <cstdio>
#include <string>

// Opens a file for reading as bytes, as given (relative to the current directory; no shell, no
// expansion). A folder is not a file that can be read: it gives nullptr like a missing file,
// where fopen alone would succeed on some systems and then read nothing.
//
// A FIFO is opened without waiting for a program to open it for writing (a plain open would
// wait for ever, and the window with it): the call waits at most fifoWaitMilliseconds() for
// one. A writer that comes, even one that has not written yet, makes the open succeed; none
// gives nullptr with `why` (when given) set to a sentence that says so.
std::FILE* openForReading(const std::string& path, std::string* why = nullptr);

// How long openForReading waits for the writer of a FIFO; tests shorten it.
int fifoWaitMilliseconds();
void setFifoWaitMilliseconds(int milliseconds);
