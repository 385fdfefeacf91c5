#include "input/line_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "input/load_log.h"
#include "platform/files.h"

LineReader::LineReader(std::FILE* stream, std::string name, LoadLog& log)
    : stream_(stream), name_(std::move(name)), log_(&log), hash_(StreamHash()) {
    const long at = stream ? std::ftell(stream) : -1;
    origin_ = at;
    hashOrigin_ = at;
}

LineReader::LineReader(Source source, std::string name, LoadLog& log)
    : source_(std::move(source)), name_(std::move(name)), log_(&log) {}

std::size_t LineReader::fill(char* into, std::size_t room) {
    if (stopped_ || log_->stopRequested()) {
        stopped_ = true;
        return 0;
    }
    const long long size = inputSize();
    std::size_t got = source_   ? source_(into, room)
                      : pipe_   ? readPipe(into, room)
                      : stream_ ? std::fread(into, 1, room, stream_)
                                : 0;
    if (got > 0) {
        lineOpen_ = into[got - 1] != '\n';
    } else if (closeLastLine_ && lineOpen_ && !stopped_ && room > 0 &&
               (!inputEnded_ || inputEnded_())) {
        lineOpen_ = false;
        into[0] = '\n';
        got = 1;
    }
    bytesRead_ += static_cast<long long>(got);
    if (stopped_) return got;  // stopped while a pipe was waited for: told already
    // Against a known size the position counts, whatever was read before this reader began.
    // The block just read is kept even when the answer is to stop: the next fill ends.
    const long long done = position_   ? position_()
                           : size >= 0 ? static_cast<long long>(std::ftell(stream_))
                                       : bytesRead_;
    if (!log_->reportProgress(done, size)) stopped_ = true;
    return got;
}

std::size_t LineReader::readPipe(char* into, std::size_t room) {
    constexpr int kWaitSliceMilliseconds = 100;
    for (;;) {
        if (waitForInput(stream_, kWaitSliceMilliseconds)) break;  // bytes, the end or an error
        if (!log_->reportProgress(bytesRead_, -1)) {
            stopped_ = true;
            return 0;
        }
    }
    // Only what the pipe holds: asking for more would wait for the writer to write it. (A byte
    // left in the stream's own buffer waits for the writer's next bytes or its end.)
    const std::size_t waiting = std::max<std::size_t>(bytesWaitingIn(stream_), 1);
    return std::fread(into, 1, std::min(room, waiting), stream_);
}

bool LineReader::resumeAt(std::int64_t offset, std::int64_t lineCount, const StreamHash& hash) {
    if (!stream_ || !seekFileTo(stream_, offset)) return false;
    start_ = search_ = end_ = unhashed_ = 0;
    bytesRead_ = 0;
    lineCount_ = lineCount;
    lineOpen_ = false;
    skipped_ = unended_ = false;
    origin_ = offset;
    lastLineStart_ = 0;
    if (hash_) hash_ = hash;
    const std::int64_t hashed = static_cast<std::int64_t>(hash.length());
    hashOrigin_ = hashed <= offset ? offset - hashed : -1;
    hashMarks_ = {};
    return true;
}

bool LineReader::hashBefore(std::int64_t offset, StreamHash& into) const {
    const std::int64_t origin = hashOrigin();
    if (!stream_ || origin < 0 || offset < origin) return false;
    const StreamHash* best = nullptr;
    const auto wanted = static_cast<std::uint64_t>(offset - origin);
    for (const std::optional<StreamHash>& mark : hashMarks_) {
        if (mark && mark->length() <= wanted && (!best || mark->length() > best->length()))
            best = &*mark;
    }
    if (hash_->length() <= wanted && (!best || hash_->length() > best->length())) best = &*hash_;
    if (!best) return false;
    into = *best;
    return hashFileUpTo(stream_, offset, into, origin);
}

void LineReader::giveBack(const char* bytes, std::size_t n, std::int64_t lineCount) {
    const std::size_t size = std::min(std::max<std::size_t>(initialBuffer_, 2), maxLine_ + 2);
    data_.resize(std::max(size, n + 1));
    if (n > 0) std::memcpy(data_.data(), bytes, n);
    start_ = search_ = unhashed_ = 0;
    end_ = n;
    lineCount_ = lineCount;
}

void LineReader::startHash(const StreamHash& before) {
    hash_ = before;
    unhashed_ = end_;
    const std::int64_t at = origin_ >= 0 ? origin_ + bytesRead_ : -1;
    const auto hashed = static_cast<std::int64_t>(before.length());
    hashOrigin_ = at >= hashed ? at - hashed : -1;
    hashMarks_ = {};
}

void LineReader::hashTo(std::size_t end, std::size_t newFrom, bool all) {
    if (!hash_ || end <= unhashed_) return;
    hashMarks_[nextMark_] = *hash_;
    nextMark_ = (nextMark_ + 1) % hashMarks_.size();
    const char* base = data_.data();
    std::size_t upTo = end;
    if (!all) {
        // Only the new bytes can hold a line feed not hashed yet.
        const std::size_t floor = std::max(unhashed_, newFrom);
        while (upTo > floor && base[upTo - 1] != '\n')
            --upTo;
        if (upTo == floor) return;
    }
    hash_->update(base + unhashed_, upTo - unhashed_);
    unhashed_ = upTo;
}

void LineReader::reportSkippedLine(LoadLog& log, const std::string& name, std::int64_t line,
                                   std::size_t maxLine) {
    log.errorAt(name, line, "Line longer than %zu bytes skipped.", maxLine);
}

long long LineReader::inputSize() {
    if (size_ != kSizeNotAsked) return size_;
    size_ = -1;
    // Only a regular file has a size: a device (/dev/zero) says 0 and a pipe cannot seek,
    // and both are read for as long as they give bytes. A regular file is sought to its end
    // and back, once.
    const std::optional<FileStatus> info = stream_ ? fileStatusOf(stream_) : std::nullopt;
    if (!info) return size_;
    pipe_ = info->kind == FileKind::Fifo || info->kind == FileKind::Socket;
    if (info->kind != FileKind::Regular) return size_;
    const long here = std::ftell(stream_);
    if (here >= 0 && std::fseek(stream_, 0, SEEK_END) == 0) {
        size_ = std::ftell(stream_);
        if (std::fseek(stream_, here, SEEK_SET) != 0) size_ = -1;
    }
    return size_;
}

void LineReader::skipRestOfLine() {
    // Everything buffered belongs to the line; read on in whole buffers until its line feed.
    hashTo(end_, 0, true);
    start_ = search_ = end_ = unhashed_ = 0;
    for (;;) {
        const std::size_t got = fill(data_.data(), data_.size() - 1);
        if (got == 0) {
            unended_ = true;
            return;
        }
        const void* lf = std::memchr(data_.data(), '\n', got);
        if (lf) {
            start_ = search_ =
                static_cast<std::size_t>(static_cast<const char*>(lf) - data_.data()) + 1;
            end_ = got;
            hashTo(end_, 0, false);
            return;
        }
        hashTo(got, 0, true);
        unhashed_ = 0;
    }
}

bool LineReader::next(char*& line, std::size_t& length) {
    lastLineStart_ = consumed();
    skipped_ = false;
    unended_ = false;
    if (data_.empty())
        data_.resize(std::min(std::max<std::size_t>(initialBuffer_, 2), maxLine_ + 2));
    for (;;) {
        char* base = data_.data();
        void* found = end_ > search_ ? std::memchr(base + search_, '\n', end_ - search_) : nullptr;
        if (found) {
            char* lf = static_cast<char*>(found);
            line = base + start_;
            length = static_cast<std::size_t>(lf - line);
            *lf = '\0';
            if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
            start_ = search_ = static_cast<std::size_t>(lf - base) + 1;
            ++lineCount_;
            if (length > maxLine_) {  // a line feed found in the same fill as the bound passed
                if (!quietSkips_) reportSkippedLine(*log_, name_, lineCount_, maxLine_);
                skipped_ = true;
                line = empty_;
                length = 0;
            }
            return true;
        }
        // No line feed: keep the unfinished line at the front and read more after it.
        const std::size_t kept = end_ - start_;
        if (kept > maxLine_) {
            ++lineCount_;
            if (!quietSkips_) reportSkippedLine(*log_, name_, lineCount_, maxLine_);
            skipRestOfLine();
            skipped_ = true;
            line = empty_;
            length = 0;
            return true;
        }
        if (kept > 0 && start_ > 0) std::memmove(base, base + start_, kept);
        unhashed_ -= start_;  // everything before start_ was hashed with its line
        start_ = 0;
        search_ = kept;
        end_ = kept;
        if (kept + 1 >= data_.size()) {  // a long line: grow up to the bound, never split
            data_.resize(std::min(data_.size() * 2, maxLine_ + 2));
            base = data_.data();
        }
        const std::size_t got = fill(base + kept, data_.size() - kept - 1);
        if (got == 0) {
            if (stopped_) return false;  // a stop cuts no line in two
            if (inputEnded_) {
                if (!inputEnded_()) return false;  // held until its line feed or the end comes
                if (kept > 0) continue;  // it ended meanwhile: the next fill closes the line
            }
            if (kept == 0) {
                if (endNotice_) std::exchange(endNotice_, nullptr)(*log_, lineCount_);
                return false;
            }
            line = base;
            length = kept;
            base[kept] = '\0';
            start_ = search_ = end_;  // the next call finds nothing
            ++lineCount_;
            unended_ = true;
            return true;
        }
        end_ = kept + got;
        hashTo(end_, kept, false);
    }
}
