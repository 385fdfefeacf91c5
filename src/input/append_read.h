#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

struct PlotObject;

// Taking up the lines a writer has appended to a data file since the object last read it,
// instead of reading the whole file again (the reload that follows a growing log).
//
// A file counts as only grown when it is the same file as before (same device and inode, a
// regular file), it is at least as long as the whole lines read before, and the blocks
// sampled from those bytes are unchanged: the first and the last 64 KiB of them and 16
// blocks of 4 KiB spread evenly between. A file rewritten in place (truncated and written
// again) almost always changes a sampled block; one saved by rename is another inode. What
// the samples cannot see is a change of the same length in the middle of a long file, which
// is why only a reload nobody asked for takes lines up this way: Reload reads every file
// whole.

// After readDataFile read the regular file `file` opened from `path` to its end: completes
// the object's read stop with which file it was. Leaves no stop for any other input.
void noteFileOfRead(PlotObject& object, const std::string& path, std::FILE* file);

// When the object's points hold an earlier read of `path` that can go on (canContinueRead)
// and the file has only grown since, reads just the lines after that read's stop into the
// object, with the result of a read of the whole file; returns what readDataFile returns.
// Returns nothing, having changed nothing, when the file has to be read whole.
std::optional<std::int32_t> readAppendedLines(PlotObject& object, const std::string& path);
