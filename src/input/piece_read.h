#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "model/read_stop.h"
#include "util/stream_hash.h"

class LoadLog;
struct PlotObject;

// The read of a large regular data file in pieces on worker threads: the bytes are split at
// line ends, each piece's lines are counted (which gives every piece its first line number
// and its slots in the object's arrays), then parsed into those slots, each worker hashing
// the whole blocks of the read's hash that begin in its piece as it parses (StreamHash), and
// the pieces are joined in order: points closed up, messages shown in order with their line
// numbers, the read ended at an `end` line or at the fourth failure overall as a read line by
// line ends. The workers touch nothing shared but their own slots, digests and logs; every
// message is shown by the calling thread at the join. The count looks at line feeds only,
// eight bytes at a time, unless the line counter is x (then each line's kind counts).
//
// Only a file whose whole lines are read to its end (or to an `end` line) by an object of x
// and y (no size or colour column) is read so; the caller reads anything else, and the last
// line of a file that has no line feed, line by line. The pieces begin where the caller says:
// at the file's start, after a header line the caller judged, or at the first line of a data
// section of a command file.

// When the read goes in pieces. Tests set smaller bounds to cut small files into many pieces.
struct PieceReadTuning {
    // On: measured on two cores at rest, a 10-million-line file (168 MB) is read in 0.34 s
    // against 0.57 s line by line, 100 million lines in 3.5 to 4.1 s against 8 s. The tests
    // and the fuzz target read each of their files both ways and require equal results.
    bool enabled = true;
    // Files smaller than this are read by one thread: starting the workers costs more than
    // it saves.
    std::int64_t minBytes = std::int64_t{4} << 20;
    // Bytes a piece: 0 chooses from the size and the threads (a few pieces a thread, so a
    // thread held up by the machine's other work holds up little), at most 8 MiB: a data
    // section of a command file is spread over the threads too, and little is read past its
    // `end` line.
    std::int64_t pieceBytes = 0;
    // Worker threads: 0 takes the machine's processors, at most kMaxThreads.
    int threads = 0;
    // Bytes a worker reads at a time (at least 8).
    std::size_t blockBytes = std::size_t{1} << 20;
    // A piece that logs more messages than this gives the rest of the file to the reader line
    // by line.
    std::size_t maxMessagesAPiece = std::size_t{1} << 20;
    // Reads that went in pieces so far, and the bytes their counts and their parses looked
    // at, for tests and measurements.
    std::int64_t taken = 0;
    std::int64_t countedBytes = 0;
    std::int64_t parsedBytes = 0;
};
PieceReadTuning& pieceReadTuning();
// The worker threads of a read: the tuning's, or the machine's processors, at most four.
int pieceReadThreads();

// Whether readInPieces may take a read of `file` from byte `startOffset`, as far as cheap
// checks tell: the pieces on, more than one thread, a regular file with tuning.minBytes after
// the offset, and no `end` line in them. A caller checks it before it makes what the read needs.
bool piecesMayRead(std::FILE* file, std::int64_t startOffset);

// The read after its part in pieces, as a read line by line would stand at the same line.
struct PieceReadResult {
    enum class Outcome {
        NotTaken,  // nothing read, nothing shown: read the file line by line
        Ended,     // an `end` line or the fourth failure ended the read
        GoOn,      // the lines up to `offset` are read; go on line by line from there
    };
    Outcome outcome = Outcome::NotTaken;
    std::int64_t offset = 0;     // bytes of the lines read
    std::int64_t lineCount = 0;  // lines read (the line the read stood at)
    // The lines before `offset`. Ended: `offset` is where the piece of the ending line
    // begins, and lineCount - offsetLine lines from there end with the ending line.
    std::int64_t offsetLine = 0;
    StreamHash hash;  // of the bytes before `offset`, from the hash's origin on
    ReadProgress progress;
    std::int32_t pointCount = 0;
    double lastX = 0;
    std::int32_t unsortedCount = 0;
    std::int64_t unsortedLine = 0;
    DrawWindow extents;  // the object's own
    bool fractionalY = false;
    // A read in pieces: the bytes from its start to the end of its last piece (the file's
    // last whole line, or the first piece that may hold an `end` line).
    std::int64_t extent = 0;
};

// Reads `file` (a regular file, read where its bytes lie: its position does not matter) into the
// object, whose count and order state are those of a read just begun, with the x type `xStyle`.
// Lines longer than `maxLine` leave the file to the reader line by line, which reports them. Each
// piece reports into a log of its own over a RecordingSink (input/load_log.h), named as
// `log` is; the join delivers their messages to `log`, in order, up to where the read ends.
// The pieces begin at byte `startOffset`, after `startLine` lines that are no data (a header
// line and the comments before it, or the command file's lines before a data section);
// The read's hash (PieceReadResult::hash) is of the file's bytes from `hashOrigin` on (0, or
// where a labelled block's reader began); `before`, when given, is its hash of the bytes
// before the pieces, which are read for it otherwise.
// A read that may end (an `end` line) within its first tuning.minBytes is not taken, and the
// pieces after the first that may hold an `end` line are left to the reader line by line.
PieceReadResult readInPieces(PlotObject& object, std::int32_t xStyle, std::FILE* file,
                             std::size_t maxLine, LoadLog& log, std::int64_t startOffset = 0,
                             std::int64_t startLine = 0, const StreamHash* before = nullptr,
                             std::int64_t hashOrigin = 0);
