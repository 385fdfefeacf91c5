#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "input/stream_feed.h"

class LoadLog;
struct PlotObject;
struct ReadScratch;

// Data read from a stream (a pipe, a FIFO, /dev/stdin), which gives its bytes once: a reload
// keeps the points read from it instead of reading it again, which would find it at its end
// and empty the object.

// Whether the open file is a stream: a pipe, a FIFO, a socket or a character device.
bool isStreamFile(std::FILE* file);

// The readers below report through `log`, as readDataFile does.

// Reads the stream `file` (named `path`) to its end into the object, as readDataFile does.
// The stream has ended then, so a last line without its line feed is as final as any; when the
// read went to the end, the object's read stop notes the stream and the reader's state there.
std::int32_t readStreamData(PlotObject& object, ReadScratch& scratch, LoadLog& log,
                            const std::string& path, std::FILE* file);

// When the object's points hold a read of the stream `path` to its end (readStreamData) that
// can go on (canContinueRead), and `path` names no regular file now, takes that read up with
// no more lines: the points stay as they were read, the result that of the read. Returns
// nothing, having changed nothing, otherwise.
std::optional<std::int32_t> keepStreamData(PlotObject& object, ReadScratch& scratch, LoadLog& log,
                                           const std::string& path);

// Streams that stay open (a writer that goes on, `tail -f log |`): read live through a feed.

// How a feed reads the pipe or FIFO `file` (its own descriptor; the file is left open, with
// nothing more to give); empty for anything else (a device such as /dev/zero is read to its
// end as before). The bytes the file held already, and those there to read without waiting,
// are put in `taken`: the feed gives them first.
StreamFeed::Read pipeRead(std::FILE* file, std::string& taken);

// Reads what the feed gives within firstLookMs into the object, as readStreamData reads a
// stream: to its end when it ends within that time, else up to the last whole line that has
// come, the object's read stop there (so takeUpOpenStream goes on from it). Releases the bytes
// read.
std::int32_t readOpenStream(PlotObject& object, ReadScratch& scratch, LoadLog& log,
                            const std::string& path, StreamFeed& feed, int firstLookMs);

// Goes on with the read of the open stream `path` (readOpenStream) with the lines that came
// since, as continueDataFile goes on with a grown file. Returns nothing, having changed
// nothing, when the object's points are not that read's.
std::optional<std::int32_t> takeUpOpenStream(PlotObject& object, ReadScratch& scratch, LoadLog& log,
                                             const std::string& path, StreamFeed& feed);
