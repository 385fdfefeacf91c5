#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "input/decompressor.h"
#include "input/line_buffer.h"
#include "input/stream_feed.h"

class LabelIndex;
class LoadLog;

// The open command file of one load: the reader of the main pass (shared with the embedded
// data and the data sections it meets) and a way to read the file again from any line, for
// the labelled blocks that `plot :label` names (found through one index of the labels).
//
// A regular file is read again by opening its path once more. A stream (a pipe, a FIFO,
// /dev/stdin) can be read only once, so the bytes taken from it are also written to an
// unnamed temporary file, and any reader replays that copy before it takes further bytes from
// the stream (which it copies too, for the others). Both kinds thus give the same lines.
//
// A compressed command file (input/decompressor.h) is read as its text, decompressed once: its
// text is copied as a stream's bytes are, and read again from the copy.
//
// The copy of a command file (StreamCopy::FromFirstLabel) serves the labels only: it starts
// at the first label line (a ':' after any leading white space), as no lookup can end before
// it, and a reader that asks for an earlier line starts there. Bytes that another reader took
// from the stream for the main one are always kept, though. The copy holds at most
// copyBound() bytes; past that it stops, and the readers other than the main one end where it
// ends (copyCutShort()).
enum class StreamCopy { Whole, FromFirstLabel };

class CommandStream {
  public:
    // Opens the command file; null when it cannot be opened, with `why` set when there is
    // more to say than that (see openForReading). Its readers report through `log`.
    static std::unique_ptr<CommandStream> open(const std::string& path, LoadLog& log,
                                               std::string* why = nullptr);
    // Reads an already open file (not closed here); for tests.
    CommandStream(std::FILE* file, std::string path, LoadLog& log,
                  StreamCopy scope = StreamCopy::Whole);
    ~CommandStream();
    CommandStream(const CommandStream&) = delete;
    CommandStream& operator=(const CommandStream&) = delete;

    LineReader& lines() { return *main_; }

    // Whether the line being dispatched is the first that is neither blank nor a comment (a
    // data file's header line may stand there); the dispatcher notes each such line.
    bool beforeFirstCommand() const { return !commandSeen_; }
    void noteCommand() { commandSeen_ = true; }
    const std::string& path() const { return path_; }

    // The log the readers of the file report through: that of the load reading it. A stream
    // kept open past its load is handed the log of each load that goes on with it.
    LoadLog& log() const { return *log_; }
    void setLog(LoadLog& log);

    // A new reader of the file, or null (the file is gone). The stream in `file` is closed
    // with the reader's owner, here through the deleter.
    struct Reread {
        std::unique_ptr<LineReader> lines;
        std::FILE* file = nullptr;                   // opened for the reader; closed by ~Reread
        std::shared_ptr<std::int64_t> copyPosition;  // the reader's place in a stream's copy
        ~Reread();
        // The byte offset of the line that `lines` hands out next.
        std::int64_t nextLineOffset() const;
    };
    // From the first line.
    std::unique_ptr<Reread> readAgain() { return readFrom(0, 0); }
    // From the line that starts at byte `offset`, which is line `linesBefore` + 1.
    std::unique_ptr<Reread> readFrom(std::int64_t offset, std::int64_t linesBefore);

    // A reader at the line after the first line that names `label` (":name"), its line
    // numbers those of the file; null when the label is not in the file (the message shown,
    // `missing` set) or the file cannot be read again (`missing` cleared).
    std::unique_ptr<Reread> readAfterLabel(const std::string& label, bool& missing);

    // Whether the file is a stream (anything but a regular file).
    bool isStream() const { return stream_; }
    // Whether the file is compressed (read through a decompressor and a copy of its text).
    bool isCompressed() const { return compressed_; }
    // Bytes kept in the copy of a stream (0 for a regular file).
    std::int64_t copiedBytes() const { return copied_; }
    // The most bytes the copy keeps: the smaller of kMostCopied and half the space free in
    // the temporary folder when the copy was made (which may be memory).
    std::int64_t copyBound() const { return bound_; }
    static constexpr std::int64_t kMostCopied = std::int64_t{1} << 30;
    // Whether the copy reached its bound (or the temporary folder filled up) and stopped.
    bool copyCutShort() const { return cutShort_; }
    // For tests: a smaller bound.
    void setCopyBound(std::int64_t bytes) { bound_ = bytes; }

    // A stream that may stay open: its bytes are taken through a feed (input/stream_feed.h)
    // from now on, the main reader holds a line still without its line feed, and reading
    // waits for bytes at most firstLookMs from now, then takes only what has come (the main
    // reader's next() is false while nothing more has; mayGoOn() tells that from the end).
    // `arrived` is the feed's. False, changing nothing, for a file or when the stream cannot
    // be read so (no copy kept).
    bool readLive(std::function<void()> arrived, int firstLookMs);
    // Reading waits no more: only what has come is taken.
    void endFirstLook() { lookUntil_ = 0; }
    // Whether bytes came that no read took yet.
    bool feedWaiting() const { return feed_ && feed_->waiting(); }

    // For tests: a smaller line bound than LineReader::kMaxLineLength, for every reader.
    void setMaxLineLength(std::size_t bytes) {
        maxLine_ = bytes;
        main_->setMaxLineLength(bytes);
    }

  private:
    bool commandSeen_ = false;
    // `main`: the reader of the main pass, the only one that takes bytes the copy cannot keep.
    std::size_t readAt(std::int64_t& position, char* into, std::size_t room, bool main);
    void keepCopy(const char* data, std::size_t n);
    std::size_t firstLabelLine(const char* data, std::size_t n);
    void startCopyHere();
    void appendToCopy(const char* data, std::size_t n);
    // Takes bytes from the stream: from the feed when reading live, from the decompressor
    // for a compressed file, else straight.
    std::size_t takeFromStream(char* into, std::size_t room);

    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    bool stream_ = false;
    std::string path_;
    LoadLog* log_;
    // The bytes kept of a stream; null for a file. Positions in the copy count from base_,
    // the bytes taken from the stream before the copy started (in linesBefore_ lines).
    std::FILE* copy_ = nullptr;
    std::int64_t copied_ = 0;
    std::int64_t base_ = 0;
    std::int64_t linesBefore_ = 0;
    bool copying_ = true;    // false until the first label line (StreamCopy::FromFirstLabel)
    bool lineBlank_ = true;  // before the copy: the line taken so far is white space
    std::int64_t bound_ = kMostCopied;
    bool cutShort_ = false;
    std::int64_t openRun_ = 0;  // bytes since the last line feed taken from the stream
    std::size_t maxLine_ = LineReader::kMaxLineLength;
    std::int64_t mainPosition_ = 0;
    std::unique_ptr<LineReader> main_;
    std::unique_ptr<LabelIndex> labels_;  // made at the first label asked for
    std::unique_ptr<StreamFeed> feed_;    // reading live (readLive)
    bool compressed_ = false;
    std::shared_ptr<Decompressor> decompressor_;  // a compressed file's, when its copy is kept
    std::int64_t feedPosition_ = 0;               // bytes taken from the feed
    std::int64_t lookUntil_ = 0;  // steady-clock milliseconds; waits for bytes until then
};
