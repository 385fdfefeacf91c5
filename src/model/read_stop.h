#pragma once

#include <cstdint>
#include <string>

#include "model/plot_types.h"
#include "util/stream_hash.h"

// What a read of data lines into an object depends on besides the bytes of the file: the
// columns, the modifiers, the object's type (which extents a point widens) and the x type
// the lines are parsed with.
struct ReadSettings {
    std::int32_t xColumn = 0, yColumn = 0, sizeColumn = 0, colorColumn = 0;
    char xModOp = 0, yModOp = 0;
    double xModValue = 0, yModValue = 0;
    std::int32_t type = 0;
    std::int32_t readerXStyle = 0;

    bool operator==(const ReadSettings& o) const {
        return xColumn == o.xColumn && yColumn == o.yColumn && sizeColumn == o.sizeColumn &&
               colorColumn == o.colorColumn && xModOp == o.xModOp && yModOp == o.yModOp &&
               xModValue == o.xModValue && yModValue == o.yModValue && type == o.type &&
               readerXStyle == o.readerXStyle;
    }
    bool operator!=(const ReadSettings& o) const { return !(*this == o); }
};

// The reader of one object's data lines between two lines.
struct ReadProgress {
    std::int64_t counter = 1;   // the next value of the line counter (x of column 0)
    std::int32_t stored = 0;    // points stored
    std::int32_t failures = 0;  // lines whose point was rejected
    // Blank lines since the last point (those before the first point do not count): the next
    // point starts a new segment.
    std::int32_t blankLines = 0;
    // Length of the data line that gave the first point (of the last one tried while none
    // was stored): with the file's size, it sizes the growth step.
    std::int64_t firstLineLength = 0;

    // The header line (input/header_line.h), looked for at the first data line of a data
    // file read from its start. headerOpen: the next data line is that first line, or tells
    // whether the first one, held in pendingHeader (line pendingHeaderLine) since none of its
    // tokens converts, was a header. The names are those of the object's x and y columns.
    bool headerOpen = false;
    std::string pendingHeader;
    std::int64_t pendingHeaderLine = 0;
    std::string xColumnName, yColumnName;
};

// Where the last read of a data file into an object's points stopped, and the reader's state
// there: enough to read only the lines a writer has added since, with the same result as a
// read of the whole file (input/append_read.h). It describes the points kept in the object's
// memory, and like them outlives the object's re-initialisation at the start of a load.
struct ReadStop {
    bool valid = false;   // the read went to the end of a regular file, or of a stream
    bool stream = false;  // a stream (input/stream_read.h): only kept, never read again

    // The file, as the plot line named it, and which file it was: its identity, and its size
    // and time of last change just after the read (nanoseconds since the epoch).
    std::string path;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t fileSize = 0;
    std::int64_t modified = 0;
    // Bytes of the whole lines read. A last line without its line feed, which a writer may
    // still be writing, is not among them: the next read takes it again from its start.
    std::int64_t offset = 0;
    std::int64_t lineCount = 0;    // lines in those bytes
    std::uint64_t sampleHash = 0;  // of blocks sampled from those bytes (the first, the last)
    // The hash of every one of those bytes as the reads took them (the whole read, then each
    // take-up going on from it); hashed is false when the reader did not hash.
    StreamHash prefixHash;
    bool hashed = false;

    ReadSettings settings;
    ReadProgress progress;  // the reader after those lines

    // The object after those lines.
    std::int32_t pointCount = 0;
    double lastX = 0;
    std::int32_t unsortedCount = 0;
    std::int64_t unsortedLine = 0;
    DrawWindow extents;          // the extents of the points stored, as the object widens them
    bool fractionalY = false;    // a stored y had a fractional part
    std::uint64_t revision = 0;  // the point store's stamp after the read
};

// What a take-up of appended lines took for granted: that the first `length` bytes of the file
// (the device and inode named) are still those the object's points were read from, whose hash
// is `digest`. The take-up is shown at once; the claim is checked afterwards, off the window's
// thread (prefixUnchanged in input/append_read.h), and a false one is undone by a whole read.
struct PrefixClaim {
    std::string path;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t length = 0;
    std::uint64_t digest = 0;

    bool operator==(const PrefixClaim& o) const {
        return path == o.path && device == o.device && inode == o.inode && length == o.length &&
               digest == o.digest;
    }
};
