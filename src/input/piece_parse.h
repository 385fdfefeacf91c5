#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "input/load_log.h"
#include "model/read_scratch.h"
#include "model/read_stop.h"
#include "util/stream_hash.h"

struct PlotObject;
class PointStore;
struct PieceReadResult;

// What the two reads that parse a data file's lines on worker threads share: the read of a
// regular file in pieces (input/piece_read.h) and that of a decompressed text in chunks
// (input/chunk_read.h). A piece is a run of whole lines, each ending in a line feed. A worker
// parses a piece's lines into slots of its own, keeping its messages in a log of its own; the
// calling thread joins the pieces in order, as the reader line by line would have gone on
// from one to the next: points closed up, messages shown with their line numbers, the read
// ended at an `end` line or at the fourth failure overall.

constexpr int kPieceMaxFailures = 4;

// A piece's state just after one of its failures: where the join cuts it when that failure
// is the fourth of the whole read.
struct PieceCut {
    std::int64_t line = 0;
    std::int32_t stored = 0;
    double lastX = 0;  // of the last point kept
    std::int32_t unsortedCount = 0;
    std::int64_t unsortedLine = 0;
    DrawWindow extents;
    bool fractionalY = false;
    std::size_t segments = 0;
    std::size_t messages = 0;
    std::int64_t lastDataLength = -1;
};

struct Piece {
    std::int64_t begin = 0, end = 0;  // bytes, each piece ending just after a line feed
    // From the count.
    std::int64_t lines = 0;
    std::int64_t dataLines = 0;  // lines that reach the columns (the line counter's steps)
    bool tooLong = false;
    bool mayEnd = false;         // its bytes may hold an `end` line (mayHoldEndLine)
    std::int64_t firstLine = 0;  // lines before the piece
    std::int64_t slot = 0;       // its first slot in the object's arrays
    std::int64_t counter = 1;    // the line counter at its first line
    // From the parse.
    bool complete = false;  // read to its end, or to its `end` line or fourth failure
    // The piece's lines were not all read: too many messages, or the file could not be read.
    bool overflow = false;
    std::int64_t bytesDone = 0, linesDone = 0;
    std::int64_t counterAfter = 1;  // the line counter after the lines parsed
    std::int32_t stored = 0;
    std::int32_t failures = 0;
    double firstX = 0;
    std::int64_t firstPointLine = 0;
    bool messageBeforeFirst = false;  // a line that logged or failed before the first point
    std::int32_t firstBlanks = 0;     // blank lines just before the first point
    std::int32_t blanks = 0;          // blank lines since the last point, failure or logged line
    bool anyMessage = false;
    double lastX = -std::numeric_limits<double>::max();
    std::int32_t unsortedCount = 0;
    std::int64_t unsortedLine = 0;
    DrawWindow extents = sentinelDrawWindow();
    bool fractionalY = false;
    std::int64_t firstPointLength = 0;   // length of the data line of the first point
    std::int64_t lastDataLength = -1;    // of the last data line while no point was stored
    std::vector<std::int32_t> segments;  // points (of the piece) after blank lines
    // The piece's messages, made by its own log as the reader line by line makes them, and
    // shown at the join.
    RecordingSink messages;
    std::vector<PieceCut> cuts;
    bool endSeen = false;
    std::int64_t endLine = 0;
};

// The hash of a read in pieces (util/stream_hash.h) made by the workers: each hashes the whole
// blocks of the hash that begin in its piece, as its bytes come, and the bytes after its piece
// up to the end of its last block. The calling thread puts the digests together in order and
// hashes the bytes after the last whole block, so that no thread passes over the bytes for
// the hash alone. Example, blocks of 64 KiB: a piece of bytes [100000, 300000) hashes blocks 2
// to 4 (bytes 131072 to 327679), reading 27680 bytes after its end; bytes 100000 to 131071
// are block 1's, hashed by the piece before. A hash of the file from byte `origin` on (a
// labelled block's) has its blocks counted from there: block k is [origin + k * 64 KiB, ...).
class PieceHasher {
  public:
    // Blocks that end after `hashTo` are left to the calling thread.
    PieceHasher(std::int64_t begin, std::int64_t hashTo, std::uint64_t* digests,
                std::int64_t origin = 0)
        : begin_(begin), hashTo_(hashTo), origin_(origin), digests_(digests) {}

    // The bytes of the file at [at, at + length), given in order from the piece's start.
    void feed(const char* data, std::size_t length, std::int64_t at);
    // After the piece's last byte: the rest of the block under way, read from the file.
    // False when the file could not be read.
    bool finish(std::FILE* file);

  private:
    std::int64_t begin_, hashTo_, origin_;
    std::uint64_t* digests_;
    StreamHash::Xxh64 hash_;
    std::int64_t at_ = 0;
};

// The lines of a piece, each ending in a line feed; like LineReader::next, without the line
// end and zero-terminated in place. They come from bytes [begin, end) of a file, read a block
// at a time (the bytes read go to `hasher` as they come, when one is given), or from a text in
// memory, which the reading cuts up in place (only the lines handed out).
class PieceLines {
  public:
    PieceLines(std::FILE* file, std::int64_t begin, std::int64_t end, std::size_t block,
               const std::atomic<bool>& cancel, PieceHasher* hasher = nullptr);
    // The text [data, data + length); its last byte is a line feed.
    PieceLines(char* data, std::size_t length, const std::atomic<bool>& cancel);

    // False at the end of the piece, when the read was cancelled (cancelled()) or the file
    // could not be read (failed()).
    bool next(char*& line, std::size_t& length);

    // Bytes handed out in lines so far, their line feeds included.
    std::int64_t taken() const { return pos_ - begin_ - static_cast<std::int64_t>(stop_ - start_); }
    bool cancelled() const { return cancelled_; }
    bool failed() const { return failed_; }
    // Bytes read from the file since the last call (for the progress shown).
    std::int64_t takeRead() { return readSoFar_ == 0 ? 0 : takeReadSlow(); }

  private:
    std::int64_t takeReadSlow();

    std::FILE* file_ = nullptr;
    std::int64_t begin_, pos_, end_;
    const std::atomic<bool>& cancel_;
    PieceHasher* hasher_ = nullptr;
    std::vector<char> own_;  // the buffer a file is read into
    char* base_ = nullptr;   // the bytes at hand: own_, or the text in memory
    std::size_t size_ = 0;
    std::size_t start_ = 0, stop_ = 0;
    bool cancelled_ = false;
    bool failed_ = false;
    std::int64_t readSoFar_ = 0;
};

// What every worker of one read knows of it.
struct PieceContext {
    const PlotObject* object = nullptr;
    std::int32_t xStyle = 0;
    std::string fileName;  // named in the messages
    // A piece that logs more messages than this stops there (overflow): the messages of a
    // file of millions of bad lines are not worth holding in memory.
    std::size_t maxMessages = std::size_t{1} << 20;
    // Where the workers add the bytes they read from a file (the progress shown); may be null.
    std::atomic<std::int64_t>* bytesDone = nullptr;
};

// Parses the lines of `piece` (whose firstLine and counter are set) from `lines` into the
// slots xs[0, piece.lines), as the reader line by line would read them; its messages go to
// the piece's own sink. Returns true when the piece's own lines ended the read there (an
// `end` line or its fourth failure); otherwise the piece is complete when read to its end,
// and not when cancelled, cut short by overflow, or the file failed.
bool parsePiece(const PieceContext& context, Piece& piece, PieceLines& lines, double* xs,
                double* ys);

// Counts the lines of a text in memory as the count of a file's piece does: its line feeds,
// whether a line is too long for the reader (`maxLine`), and with `counterX` the lines that
// reach the columns. Adds to `piece`. The text is not changed.
void countLinesIn(const char* data, std::size_t length, bool counterX, std::size_t maxLine,
                  Piece& piece);

// Line feeds counted eight bytes at a time, for a count that need not look at lines one by
// one (the line counter is not x). Only the first line feed of each word is looked at for the
// length of its line (those between two line feeds of one word are shorter than 8, far below
// any reader's bound).
class LineFeedCount {
  public:
    LineFeedCount(std::int64_t start, std::size_t maxLine) : lineStart_(start), maxLine_(maxLine) {}
    // The bytes [at, at + length), given in order from `start`.
    void feed(const char* data, std::size_t length, std::int64_t at);
    std::int64_t lines() const { return lines_; }
    bool tooLong() const { return tooLong_; }
    // Where the line under way began: the end of the bytes fed when they end in a line feed.
    std::int64_t lineStart() const { return lineStart_; }

  private:
    bool tooLongAt(std::int64_t lineFeed, char last) const;

    std::int64_t lineStart_;
    std::size_t maxLine_;
    std::int64_t lines_ = 0;
    bool tooLong_ = false;
    char before_ = '\0';  // the last byte fed
};

// The join of the pieces, in order, as the reader line by line would have gone on. Each
// piece's messages are delivered to `log`; its points are put in place by the caller's
// `place` at the store's next slots.
class PieceJoin {
  public:
    PieceJoin(PointStore& store, LoadLog& log) : store_(store), log_(log) {}

    // Joins `p`; `place(p, to, kept)` puts its first `kept` points at slots [to, to + kept)
    // of the store, returning false when it cannot (memory). Returns false when the read ends
    // with this piece: an `end` line, the fourth failure, a piece not read to its end, or a
    // placing or a segment mark that failed (failed()).
    template <typename Place>
    bool add(const Piece& p, Place place) {
        const Taken t = take(p);
        if (t.kept > 0 && !place(p, stored_, t.kept)) {
            failed_ = true;
            return false;
        }
        return settle(p, t);
    }

    // For pieces that begin after `offset` bytes and `line` lines not theirs (a header line).
    void startAt(std::int64_t offset, std::int64_t line) {
        offset_ = offset;
        lineAt_ = line;
        offsetLine_ = line;
    }

    bool failed() const { return failed_; }
    bool ended() const { return ended_; }
    std::int32_t stored() const { return stored_; }
    // Bytes of the lines joined, counted from the first piece's begin.
    std::int64_t offset() const { return offset_; }
    // The read's line, or that of its `end` line or fourth failure.
    std::int64_t line() const { return lineAt_; }
    // The outcome, the count of lines and the state after the pieces joined (the hash aside).
    void result(PieceReadResult& into) const;

  private:
    struct Taken {
        const PieceCut* cut = nullptr;
        std::int32_t kept = 0;
    };
    // The piece's messages delivered, and how much of it is kept.
    Taken take(const Piece& p);
    // The piece's state merged with the read's once its points are in place.
    bool settle(const Piece& p, const Taken& t);

    PointStore& store_;
    LoadLog& log_;
    ReadProgress progress_;
    std::int32_t stored_ = 0;
    double lastX_ = -std::numeric_limits<double>::max();
    std::int32_t unsortedCount_ = 0;
    std::int64_t unsortedLine_ = 0;
    DrawWindow extents_ = sentinelDrawWindow();
    bool fractionalY_ = false;
    std::int64_t offset_ = 0;
    std::int64_t lineAt_ = 0;
    std::int64_t offsetLine_ = 0;  // the lines before offset_
    bool ended_ = false;
    bool failed_ = false;
};
