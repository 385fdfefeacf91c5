#pragma once

#include <cstdio>
#include <string>

class LoadControl;

// Opens a file for reading as bytes, as given (relative to the current directory; no shell, no
// expansion). A folder is not a file that can be read: it gives nullptr like a missing file,
// where fopen alone would succeed on some systems and then read nothing.
//
// A FIFO is opened without waiting for a program to open it for writing (a plain open would
// wait for ever, and the window with it): the call waits at most fifoWaitMilliseconds() for
// one. A writer that comes, even one that has not written yet, makes the open succeed; none
// gives nullptr with `why` (when given) set to a sentence that says so. The wait reports
// progress to `control` (when given: the load's) as a read of nothing so far; a load told to
// stop during it gets the FIFO as an empty input.
//
// The name "-" (kStandardInputName) is the program's standard input.
std::FILE* openForReading(const std::string& path, std::string* why = nullptr,
                          LoadControl* control = nullptr);
inline constexpr char kStandardInputName[] = "-";

// What openRegularFile found at the path.
enum class RegularOpen { Opened, Missing, NotRegular, Unreadable };

// Opens `path` for reading only when it is a regular file (a symbolic link to one is
// followed). Nothing here ever waits: the path is asked what it names before it is opened,
// and the open itself does not wait for a FIFO's writer, so a FIFO or a device put in the
// file's place (between the two looks, too) is refused, never read. Returns nullptr unless
// the outcome is Opened; `outcome` (when given) says which.
std::FILE* openRegularFile(const std::string& path, RegularOpen* outcome = nullptr);

// How long openForReading waits for the writer of a FIFO; tests shorten it.
int fifoWaitMilliseconds();
void setFifoWaitMilliseconds(int milliseconds);
