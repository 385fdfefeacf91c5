#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

struct PlotObject;

// Data read from a stream (a pipe, a FIFO, /dev/stdin), which gives its bytes once: a reload
// keeps the points read from it instead of reading it again, which would find it at its end
// and empty the object.

// Whether the open file is a stream: a pipe, a FIFO, a socket or a character device.
bool isStreamFile(std::FILE* file);

// Reads the stream `file` (named `path`) to its end into the object, as readDataFile does.
// The stream has ended then, so a last line without its line feed is as final as any; when the
// read went to the end, the object's read stop notes the stream and the reader's state there.
std::int32_t readStreamData(PlotObject& object, const std::string& path, std::FILE* file);

// When the object's points hold a read of the stream `path` to its end (readStreamData) that
// can go on (canContinueRead), and `path` names no regular file now, takes that read up with
// no more lines: the points stay as they were read, the result that of the read. Returns
// nothing, having changed nothing, otherwise.
std::optional<std::int32_t> keepStreamData(PlotObject& object, const std::string& path);
