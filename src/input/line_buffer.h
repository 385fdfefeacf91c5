#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "util/stream_hash.h"

class LoadLog;

// A buffered line reader: a large buffer filled in large blocks and searched for line feeds
// with memchr. One reader serves one pass over one file; the command file and the embedded
// data in it share one reader, so the data start right after the line that announced them and
// the command lines go on right after the data, with no seek (pipes and FIFOs work).
class LineReader {
  public:
    // Fills `into` with up to `room` bytes; 0 at the end of the input.
    using Source = std::function<std::size_t(char* into, std::size_t room)>;

    // Lines longer than this are not kept: one message names the file and line, and the
    // line is skipped up to its end, so an endless line (/dev/zero) cannot exhaust memory.
    static constexpr std::size_t kMaxLineLength = std::size_t{64} << 20;

    // Reads the stream (not closed here). `name` is the file named in the message about an
    // over-long line, which goes to `log` (it outlives the reader).
    LineReader(std::FILE* stream, std::string name, LoadLog& log);
    LineReader(Source source, std::string name, LoadLog& log);

    // The next line, without its line end (a line feed, or a carriage return and line feed),
    // zero-terminated in place. A last line without a line feed is returned whole. An
    // over-long line is reported and comes back empty, with lastLineSkipped() true. Returns
    // false at the end of the input. The line stays valid until the next call.
    bool next(char*& line, std::size_t& length);

    // Lines handed out so far (the skipped ones included): the number of the last line.
    std::int64_t lineCount() const { return lineCount_; }
    // For a reader that begins in the middle of a file: the lines before its first one, so
    // that its line numbers are those of the whole file.
    void startCountAt(std::int64_t linesBefore) { lineCount_ = linesBefore; }
    // Bytes taken from the input but not yet handed out in lines: the next line begins this
    // many bytes before the input's position.
    std::size_t buffered() const { return end_ - start_; }
    bool lastLineSkipped() const { return skipped_; }
    // Whether the last line handed out ended at the end of the input without a line feed (a
    // line a writer may still be writing).
    bool lastLineUnended() const { return unended_; }
    // Bytes handed out in lines so far, their line ends included: added to where the input
    // stood when the reader began, the byte offset of the next line.
    std::int64_t consumed() const {
        return static_cast<std::int64_t>(bytesRead_) - static_cast<std::int64_t>(buffered());
    }

    // Whether the read was stopped (util/progress.h requestLoadStop): the input then ended at
    // the last block read, and a line it left unfinished was dropped, not handed out cut.
    bool stopped() const { return stopped_; }

    // For a stream that has ended when its input ends (a pipe read to its end): a last line
    // without a line feed is handed out as if it had one, so it counts as a whole line read.
    // A read that was stopped gets no line feed: its unfinished line is dropped.
    void closeLastLineAtEnd() { closeLastLine_ = true; }

    // For a Source that gives 0 both when nothing has come yet and at the real end of its
    // stream (a stream that stays open): `ended` tells which. Until the end, a last line
    // without its line feed is not handed out but kept, and next() goes on with it once more
    // bytes have come; at the end it is closed as closeLastLineAtEnd closes it.
    void holdUnendedLines(std::function<bool()> ended) {
        inputEnded_ = std::move(ended);
        closeLastLine_ = true;
    }
    // Whether the reader holds its unended lines (holdUnendedLines) and the input has not
    // ended: next() returning false then means only "nothing more yet".
    // (A line held when the input ended just after counts: the next call hands it out.)
    bool mayGoOn() const { return inputEnded_ && !stopped_ && (buffered() > 0 || !inputEnded_()); }

    // For a Source whose bytes stand for another file's (a decompressor's text): the progress
    // reported after each block is `position()` of `size` bytes, not the bytes read.
    void reportPositionOf(std::function<long long()> position, long long size) {
        position_ = std::move(position);
        size_ = size;
    }
    // For a Source: the bytes it is expected to give, 0 when unknown (a hint for sizing).
    void setExpectedSize(long long bytes) { expectedSize_ = bytes; }
    long long expectedSize() const { return expectedSize_; }
    // Called once, with the reader's log and the number of the last line, when next() finds the
    // end of the input (not after a stop, nor while unended lines are held for more).
    void atInputEnd(std::function<void(LoadLog& log, std::int64_t lastLine)> notice) {
        endNotice_ = std::move(notice);
    }
    // For a reader of a stream whose first `offset` bytes (`lineCount` whole lines, hashing to
    // `hash`) were read by other means: the reader goes on from there, as if it had handed out
    // those lines itself (its line count and hash go on from theirs; consumed() counts from
    // `offset`). The reader must not have read anything yet. False when the stream cannot be
    // moved there.
    bool resumeAt(std::int64_t offset, std::int64_t lineCount, const StreamHash& hash);

    // For a reader of a Source that does not hash and has handed out nothing yet: the input's
    // bytes taken as they come, not in lines, by a read that cuts them into lines itself
    // (input/chunk_read.h). Up to `room` bytes, the progress reported and a stop seen as for a
    // block read by next(); 0 at the end of the input or once stopped.
    std::size_t takeRaw(char* into, std::size_t room) { return fill(into, room); }
    // Hands back the last `n` bytes taken by takeRaw, which that read did not cut into lines
    // (they begin a line), `lineCount` lines having been read from the bytes before them:
    // next() goes on with them as if it had handed out those lines itself.
    void giveBack(const char* bytes, std::size_t n, std::int64_t lineCount);

    // The stream behind the reader, or null when it reads from a Source.
    std::FILE* stream() const { return stream_; }
    // For a reader of a stream that can tell its position (not a pipe): the offset in the
    // stream that consumed() counts from (where the stream stood when the reader began, or
    // where resumeAt moved it), and where the last line handed out and the next one begin.
    // -1 when not known.
    std::int64_t origin() const { return origin_; }
    std::int64_t lastLineAt() const { return origin_ < 0 ? -1 : origin_ + lastLineStart_; }
    std::int64_t nextLineAt() const { return origin_ < 0 ? -1 : origin_ + consumed(); }
    // Where in the stream the reader's hash begins: 0 for a reader begun at the stream's
    // start, or moved on by resumeAt or startHash with the hash of all the bytes before; the
    // offset it began at for one begun further on (a labelled block read again). -1 when not
    // known or when the reader does not hash.
    std::int64_t hashOrigin() const { return hash_ ? hashOrigin_ : -1; }
    // The hash of the stream's bytes from hashOrigin() up to `offset`, a line start among the
    // lines handed out lately (the hash as it stood before one of the last few blocks taken,
    // with the bytes after it read again). False when the origin is not known, `offset` lies
    // further back, or the bytes cannot be read again.
    bool hashBefore(std::int64_t offset, StreamHash& into) const;

    // For tests: a smaller bound than kMaxLineLength.
    void setMaxLineLength(std::size_t bytes) { maxLine_ = bytes; }
    std::size_t maxLineLength() const { return maxLine_; }

    // The size of the buffer before a long line grows it, and of each read: a reader of a
    // short block in a long file reads less ahead than the default of one megabyte.
    void setInitialBuffer(std::size_t bytes) { initialBuffer_ = bytes; }

    // A reader of a stream hashes the bytes it takes from it (one of a Source does not):
    // every byte up to the last line feed read so far, so at the end of the input the hash
    // covers exactly the whole lines, as a read stop counts them. Each block is hashed as it
    // arrives, before lines are cut in place. startHash starts the hash anew, going on from
    // `before` (the hash of the bytes before the reader's start).
    void startHash(const StreamHash& before = StreamHash());
    // The hash so far; null when the reader does not hash.
    const StreamHash* hash() const { return hash_ ? &*hash_ : nullptr; }

    // The log the message about an over-long line goes to; a reader that outlives one load
    // (the command stream a later take-up goes on with) is given the log of each.
    LoadLog& log() const { return *log_; }
    void setLog(LoadLog& log) { log_ = &log; }

    // Over-long lines are skipped without their message (for a pass that shows it later).
    void setQuietSkips(bool quiet) { quietSkips_ = quiet; }
    // The message about an over-long line.
    static void reportSkippedLine(LoadLog& log, const std::string& name, std::int64_t line,
                                  std::size_t maxLine);

  private:
    static constexpr long long kSizeNotAsked = -2;

    // Reads the next block and reports how far the read has got (util/progress.h); 0 once
    // the load was told to stop, as at the end of the input. The stop is looked at once a
    // block, never once a line.
    std::size_t fill(char* into, std::size_t room);
    // A pipe's block: waits for its writer in short slices, reporting between them (so the
    // window stays painted and a stop is seen while nothing comes), then takes what is there.
    std::size_t readPipe(char* into, std::size_t room);
    // The size of the input in bytes, -1 when unknown (a pipe, a Source).
    long long inputSize();
    void skipRestOfLine();
    // Hashes the buffered bytes from unhashed_ up to the last line feed before `end` (the
    // bytes from `newFrom` on just arrived; those before hold none not hashed yet), or all of
    // them with `all` (the part of an over-long line, which no read stop lies within).
    void hashTo(std::size_t end, std::size_t newFrom, bool all);

    std::FILE* stream_ = nullptr;
    Source source_;
    std::string name_;
    LoadLog* log_;
    std::vector<char> data_;
    std::size_t start_ = 0;     // start of the next line
    std::size_t search_ = 0;    // where the next search for a line feed begins
    std::size_t end_ = 0;       // end of the valid data
    std::size_t unhashed_ = 0;  // the buffered bytes from here on are not hashed yet
    std::optional<StreamHash> hash_;
    std::int64_t hashOrigin_ = -1;  // see hashOrigin()
    // The hash as it stood before each of the last blocks hashed, for hashBefore.
    std::array<std::optional<StreamHash>, 4> hashMarks_;
    std::size_t nextMark_ = 0;
    std::int64_t origin_ = -1;        // see origin()
    std::int64_t lastLineStart_ = 0;  // consumed() before the last line handed out
    std::size_t maxLine_ = kMaxLineLength;
    std::int64_t lineCount_ = 0;
    bool skipped_ = false;
    bool unended_ = false;
    bool quietSkips_ = false;
    bool stopped_ = false;
    bool closeLastLine_ = false;
    std::function<bool()> inputEnded_;                       // see holdUnendedLines
    std::function<long long()> position_;                    // see reportPositionOf
    std::function<void(LoadLog&, std::int64_t)> endNotice_;  // see atInputEnd
    bool lineOpen_ = false;  // the bytes read so far end inside a line
    bool pipe_ = false;      // a FIFO or socket: read as it comes, never waiting for a whole block
    // A large buffer: data files run to hundreds of megabytes, and one memchr over a long run
    // costs far less than many small reads.
    std::size_t initialBuffer_ = std::size_t{1} << 20;
    long long bytesRead_ = 0;
    long long size_ = kSizeNotAsked;
    long long expectedSize_ = 0;
    char empty_[1] = {'\0'};
};
