#include "cmdfile/command_stream.h"

#include <algorithm>
#include <cstring>

#include "cmdfile/label_index.h"
#include "input/file_lines.h"
#include "input/load_log.h"
#include "input/stream_read.h"
#include "platform/files.h"
#include "util/open_file.h"
#include "util/text.h"

namespace {

constexpr std::size_t kLabelledReadAhead = std::size_t{64} << 10;

bool isRegularFile(std::FILE* file) {
    const std::optional<FileStatus> info = fileStatusOf(file);
    return info && info->kind == FileKind::Regular;
}

// The last line feed in the `n` bytes at `data`, or null.
const char* lastLineFeed(const char* data, std::size_t n) {
    while (n > 0)
        if (data[--n] == '\n') return data + n;
    return nullptr;
}

// Half the space free where the file is, in bytes; the most when that cannot be told.
std::int64_t halfFreeSpace(std::FILE* file) {
    const std::optional<std::int64_t> free = freeSpaceOf(file);
    if (!free) return CommandStream::kMostCopied;
    return std::min(*free / 2, CommandStream::kMostCopied);
}

}  // namespace

std::unique_ptr<CommandStream> CommandStream::open(const std::string& path, LoadLog& log,
                                                   std::string* why) {
    std::FILE* file = openForReading(path, why, log.control());
    if (!file) return nullptr;
    auto stream = std::make_unique<CommandStream>(file, path, log, StreamCopy::FromFirstLabel);
    stream->ownsFile_ = true;
    return stream;
}

CommandStream::CommandStream(std::FILE* file, std::string path, LoadLog& log, StreamCopy scope)
    : file_(file), path_(std::move(path)), log_(&log) {
    stream_ = file_ && !isRegularFile(file_);
    const Compression kind = stream_ ? Compression::None : compressionOfFile(file_);
    compressed_ = kind != Compression::None;
    if (stream_ || compressed_) copy_ = std::tmpfile();
    if (copy_ && compressed_) decompressor_ = decompressorOf(file_, kind);
    if (copy_) {
        copying_ = scope == StreamCopy::Whole;
        bound_ = halfFreeSpace(copy_);
        main_ = std::make_unique<LineReader>(
            [this](char* into, std::size_t room) {
                return readAt(mainPosition_, into, room, true);
            },
            path_, *log_);
        if (decompressor_) {
            watchDecompressedRead(*main_, decompressor_, file_, path_);
            main_->setExpectedSize(textSizeOf(file_, kind));
        }
    } else {
        // A compressed file without its copy is read once: its labels cannot be read again.
        main_ = fileLineReader(file_, path_, *log_);
    }
}

void CommandStream::setLog(LoadLog& log) {
    log_ = &log;
    main_->setLog(log);
}

CommandStream::~CommandStream() {
    labels_.reset();
    main_.reset();
    feed_.reset();
    decompressor_.reset();  // its thread reads file_
    if (copy_) std::fclose(copy_);
    if (ownsFile_ && file_) std::fclose(file_);
}

CommandStream::Reread::~Reread() {
    lines.reset();
    if (file) std::fclose(file);
}

std::int64_t CommandStream::Reread::nextLineOffset() const {
    // A fresh read from a stream may leave part of an over-long line out of the copy, and
    // the copy's position then runs behind the bytes read; but what is buffered after a line
    // end was always kept whole, at the end of the copy.
    const std::int64_t position = copyPosition ? *copyPosition : std::ftell(file);
    return position - static_cast<std::int64_t>(lines->buffered());
}

std::size_t CommandStream::readAt(std::int64_t& position, char* into, std::size_t room, bool main) {
    position = std::max(position, base_);
    const std::int64_t end = base_ + copied_;
    if (position < end) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::int64_t>(end - position, room));
        const std::int64_t got = readFileAt(copy_, into, want, position - base_);
        if (got <= 0) return 0;
        position += got;
        return static_cast<std::size_t>(got);
    }
    if (!main) {
        // The main reader takes from the copy what this one takes from the stream: no more
        // than the copy can still keep.
        if (!copying_) startCopyHere();
        const std::int64_t left = bound_ - copied_;
        if (cutShort_ || left <= 0) {
            cutShort_ = true;
            return 0;
        }
        room = static_cast<std::size_t>(std::min<std::int64_t>(left, room));
    }
    const std::size_t got = takeFromStream(into, room);
    keepCopy(into, got);
    // This reader has taken everything the copy holds, whatever the copy left out.
    position = base_ + copied_;
    return got;
}

bool CommandStream::readLive(std::function<void()> arrived, int firstLookMs) {
    if (!stream_ || !copy_ || feed_) return false;
    std::string first;
    StreamFeed::Read read = pipeRead(file_, first);
    if (!read) return false;
    feed_ = std::make_unique<StreamFeed>(std::move(read), std::move(arrived), std::move(first));
    lookUntil_ = steadyMilliseconds() + firstLookMs;
    main_->holdUnendedLines([this] { return feed_->endedAt(feedPosition_); });
    return true;
}

std::size_t CommandStream::takeFromStream(char* into, std::size_t room) {
    if (decompressor_) return decompressor_->read(into, room);
    if (!feed_) return std::fread(into, 1, room, file_);
    constexpr int kWaitSliceMs = 100;
    for (;;) {
        const std::size_t got = feed_->copyFrom(feedPosition_, into, room);
        if (got > 0) {
            feedPosition_ += static_cast<std::int64_t>(got);
            feed_->release(feedPosition_);  // the copy keeps what the labels may need
            return got;
        }
        const std::int64_t left = lookUntil_ - steadyMilliseconds();
        if (left <= 0 || feed_->endedAt(feedPosition_) || log_->stopRequested()) return 0;
        feed_->waitPast(feedPosition_,
                        static_cast<int>(std::min<std::int64_t>(left, kWaitSliceMs)));
    }
}

void CommandStream::appendToCopy(const char* data, std::size_t n) {
    if (cutShort_) return;
    if (copied_ + static_cast<std::int64_t>(n) > bound_) {
        // The copy stops after the last line feed that fits: what it holds is a start of the
        // stream.
        const auto room = static_cast<std::size_t>(std::max<std::int64_t>(0, bound_ - copied_));
        const char* feed = lastLineFeed(data, room);
        n = feed ? static_cast<std::size_t>(feed - data) + 1 : 0;
        cutShort_ = true;
    }
    std::size_t written = 0;
    while (written < n) {
        const std::int64_t w = writeFileAt(copy_, data + written, n - written, copied_);
        if (w <= 0) {
            cutShort_ = true;  // the temporary folder is full
            return;
        }
        written += static_cast<std::size_t>(w);
        copied_ += w;
    }
}

std::size_t CommandStream::firstLabelLine(const char* data, std::size_t n) {
    std::size_t i = 0;
    std::size_t lineStart = 0;
    bool startedHere = false;  // the line at lineStart began in these bytes
    while (i < n) {
        if (!lineBlank_) {
            const void* feed = std::memchr(data + i, '\n', n - i);
            if (!feed) break;
            i = static_cast<std::size_t>(static_cast<const char*>(feed) - data) + 1;
        } else if (data[i] == ':') {
            if (startedHere) openRun_ = 0;
            return lineStart;
        } else if (data[i] != '\n') {
            lineBlank_ = isAsciiSpace(data[i]);
            ++i;
            continue;
        } else {
            ++i;
        }
        ++linesBefore_;  // a line feed ends the byte before i
        lineBlank_ = true;
        lineStart = i;
        startedHere = true;
    }
    openRun_ = startedHere ? static_cast<std::int64_t>(n - lineStart)
                           : openRun_ + static_cast<std::int64_t>(n);
    return n;
}

void CommandStream::startCopyHere() {
    copying_ = true;
    // The stream stands inside a line whose start was not kept: a '#' in place of that start
    // keeps what follows from reading as a line of its own (a ':' there is no label line).
    if (lineBlank_) return;
    --base_;
    appendToCopy("#", 1);
}

void CommandStream::keepCopy(const char* data, std::size_t n) {
    if (n == 0 || cutShort_) return;
    if (!copying_) {
        // Nothing before the first label line is asked for again.
        const std::size_t from = firstLabelLine(data, n);
        base_ += static_cast<std::int64_t>(from);
        if (from == n) return;
        copying_ = true;
        data += from;
        n -= from;
    }

    // A line is kept up to one byte over the readers' bound, which makes every reader of the
    // copy skip it just as the reader of the stream does, and keeps an endless line (a
    // command file /dev/zero) from filling the disk. Only the run that continues the last
    // line and the run after the last line feed can be that long: a read is never longer
    // than the bound.
    const std::int64_t keptMost = static_cast<std::int64_t>(maxLine_) + 1;
    if (n == 0) return;
    const char* first = static_cast<const char*>(std::memchr(data, '\n', n));
    if (!first) {
        const std::int64_t room = std::max<std::int64_t>(0, keptMost - openRun_);
        appendToCopy(data, static_cast<std::size_t>(std::min<std::int64_t>(room, n)));
        openRun_ = std::min<std::int64_t>(openRun_ + static_cast<std::int64_t>(n), keptMost);
        return;
    }
    const auto lead = static_cast<std::int64_t>(first - data);
    const std::int64_t room = std::max<std::int64_t>(0, keptMost - openRun_);
    appendToCopy(data, static_cast<std::size_t>(std::min(room, lead)));
    const char* last = lastLineFeed(data, n);
    appendToCopy(first, static_cast<std::size_t>(last - first) + 1);
    const std::size_t tail = n - static_cast<std::size_t>(last - data) - 1;
    appendToCopy(last + 1, tail);
    openRun_ = static_cast<std::int64_t>(tail);
}

std::unique_ptr<CommandStream::Reread> CommandStream::readFrom(std::int64_t offset,
                                                               std::int64_t linesBefore) {
    auto again = std::make_unique<Reread>();
    if (copy_) {
        if (!copying_) startCopyHere();
        if (offset < base_) {
            // Nothing before the copy's first line is kept; no label stands there.
            offset = base_;
            linesBefore = linesBefore_;
        }
        auto position = std::make_shared<std::int64_t>(offset);
        again->copyPosition = position;
        again->lines = std::make_unique<LineReader>(
            [this, position](char* into, std::size_t room) {
                return readAt(*position, into, room, false);
            },
            path_, *log_);
        if (decompressor_) watchDecompressedRead(*again->lines, decompressor_, file_, path_);
    } else if (compressed_) {
        return nullptr;
    } else {
        again->file = openForReading(path_, nullptr, log_->control());
        if (!again->file) return nullptr;
        if (offset > 0 && std::fseek(again->file, static_cast<long>(offset), SEEK_SET) != 0)
            return nullptr;
        again->lines = std::make_unique<LineReader>(again->file, path_, *log_);
    }
    again->lines->setMaxLineLength(maxLine_);
    again->lines->startCountAt(linesBefore);
    // A labelled block is often a small part of a long command file.
    if (offset > 0) again->lines->setInitialBuffer(kLabelledReadAhead);
    return again;
}

std::unique_ptr<CommandStream::Reread> CommandStream::readAfterLabel(const std::string& label,
                                                                     bool& missing) {
    if (!labels_) labels_ = std::make_unique<LabelIndex>(*this);
    return labels_->readAfter(label, missing);
}
