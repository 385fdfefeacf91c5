#include "input/line_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "input/load_diagnostics.h"

namespace {

// A large buffer: data files run to hundreds of megabytes, and one memchr over a long run
// costs far less than many small reads.
constexpr std::size_t kInitialBuffer = 1 << 20;

}  // namespace

LineReader::LineReader(std::FILE* stream, std::string name)
    : stream_(stream), name_(std::move(name)) {}

LineReader::LineReader(Source source, std::string name)
    : source_(std::move(source)), name_(std::move(name)) {}

std::size_t LineReader::fill(char* into, std::size_t room) {
    if (source_) return source_(into, room);
    return stream_ ? std::fread(into, 1, room, stream_) : 0;
}

void LineReader::skipRestOfLine() {
    // Everything buffered belongs to the line; read on in whole buffers until its line feed.
    start_ = search_ = end_ = 0;
    for (;;) {
        const std::size_t got = fill(data_.data(), data_.size() - 1);
        if (got == 0) return;
        const void* lf = std::memchr(data_.data(), '\n', got);
        if (lf) {
            start_ = search_ =
                static_cast<std::size_t>(static_cast<const char*>(lf) - data_.data()) + 1;
            end_ = got;
            return;
        }
    }
}

bool LineReader::next(char*& line, std::size_t& length) {
    skipped_ = false;
    if (data_.empty()) data_.resize(std::min(kInitialBuffer, maxLine_ + 2));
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
                showLoadErrorAt(name_, lineCount_, "Line longer than %zu bytes skipped.", maxLine_);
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
            showLoadErrorAt(name_, lineCount_, "Line longer than %zu bytes skipped.", maxLine_);
            skipRestOfLine();
            skipped_ = true;
            line = empty_;
            length = 0;
            return true;
        }
        if (kept > 0 && start_ > 0) std::memmove(base, base + start_, kept);
        start_ = 0;
        search_ = kept;
        end_ = kept;
        if (kept + 1 >= data_.size()) {  // a long line: grow up to the bound, never split
            data_.resize(std::min(data_.size() * 2, maxLine_ + 2));
            base = data_.data();
        }
        const std::size_t got = fill(base + kept, data_.size() - kept - 1);
        if (got == 0) {
            if (kept == 0) return false;
            line = base;
            length = kept;
            base[kept] = '\0';
            start_ = search_ = end_;  // the next call finds nothing
            ++lineCount_;
            return true;
        }
        end_ = kept + got;
    }
}
