#include "cmdfile/command_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "cmdfile/label_index.h"
#include "util/open_file.h"

namespace {

constexpr std::size_t kLabelledReadAhead = std::size_t{64} << 10;

bool isRegularFile(std::FILE* file) {
    struct stat info {};
    return fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::unique_ptr<CommandStream> CommandStream::open(const std::string& path, std::string* why) {
    std::FILE* file = openForReading(path, why);
    if (!file) return nullptr;
    auto stream = std::make_unique<CommandStream>(file, path);
    stream->ownsFile_ = true;
    return stream;
}

CommandStream::CommandStream(std::FILE* file, std::string path)
    : file_(file), path_(std::move(path)) {
    if (file_ && !isRegularFile(file_)) copy_ = std::tmpfile();
    if (copy_) {
        main_ = std::make_unique<LineReader>(
            [this](char* into, std::size_t room) { return readAt(mainPosition_, into, room); },
            path_);
    } else {
        main_ = std::make_unique<LineReader>(file_, path_);
    }
}

CommandStream::~CommandStream() {
    labels_.reset();
    main_.reset();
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

std::size_t CommandStream::readAt(std::int64_t& position, char* into, std::size_t room) {
    if (position < copied_) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::int64_t>(copied_ - position, room));
        const ssize_t got = pread(fileno(copy_), into, want, position);
        if (got <= 0) return 0;
        position += got;
        return static_cast<std::size_t>(got);
    }
    const std::size_t got = std::fread(into, 1, room, file_);
    keepCopy(into, got);
    // This reader has taken everything the copy holds, whatever the copy left out.
    position = copied_;
    return got;
}

void CommandStream::appendToCopy(const char* data, std::size_t n) {
    std::size_t written = 0;
    while (written < n) {
        const ssize_t w = pwrite(fileno(copy_), data + written, n - written, copied_);
        if (w <= 0) return;  // the copy is full: the other readers see less, this one all
        written += static_cast<std::size_t>(w);
        copied_ += w;
    }
}

void CommandStream::keepCopy(const char* data, std::size_t n) {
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
    const char* last = static_cast<const char*>(memrchr(data, '\n', n));
    appendToCopy(first, static_cast<std::size_t>(last - first) + 1);
    const std::size_t tail = n - static_cast<std::size_t>(last - data) - 1;
    appendToCopy(last + 1, tail);
    openRun_ = static_cast<std::int64_t>(tail);
}

std::unique_ptr<CommandStream::Reread> CommandStream::readFrom(std::int64_t offset,
                                                               std::int64_t linesBefore) {
    auto again = std::make_unique<Reread>();
    if (copy_) {
        auto position = std::make_shared<std::int64_t>(offset);
        again->copyPosition = position;
        again->lines = std::make_unique<LineReader>(
            [this, position](char* into, std::size_t room) {
                return readAt(*position, into, room);
            },
            path_);
    } else {
        again->file = openForReading(path_);
        if (!again->file) return nullptr;
        if (offset > 0 && std::fseek(again->file, static_cast<long>(offset), SEEK_SET) != 0)
            return nullptr;
        again->lines = std::make_unique<LineReader>(again->file, path_);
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
