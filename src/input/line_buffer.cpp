#include "input/line_buffer.h"

#include <cstring>
#include <vector>

#include "util/progress.h"

namespace {

// A large buffer: data files run to hundreds of megabytes, and one memchr over a long run
// costs far less than many small reads.
constexpr std::size_t kInitialBuffer = 1 << 20;

struct LineBuffer {
    std::vector<char> data;
    std::size_t start = 0;             // start of the next line
    std::size_t search = 0;            // where the next search for a line feed begins
    std::size_t end = 0;               // end of the valid data
    long long consumed = 0;            // bytes handed out since the last reset
    std::FILE* sizedStream = nullptr;  // the stream whose size is in streamSize
    long long streamSize = -1;
};

LineBuffer& lineBuffer() {
    static LineBuffer instance;
    return instance;
}

// The size of the stream, found once per stream by a seek to its end and back; -1 when it
// cannot seek (a pipe).
long long sizeOf(LineBuffer& b, std::FILE* stream) {
    if (b.sizedStream == stream) return b.streamSize;
    b.sizedStream = stream;
    b.streamSize = -1;
    const long here = std::ftell(stream);
    if (here >= 0 && std::fseek(stream, 0, SEEK_END) == 0) {
        b.streamSize = std::ftell(stream);
        if (std::fseek(stream, here, SEEK_SET) != 0) b.streamSize = -1;
    }
    return b.streamSize;
}

}  // namespace

void resetLineBuffer() {
    LineBuffer& b = lineBuffer();
    b.start = b.search = b.end = 0;
    b.consumed = 0;
    b.sizedStream = nullptr;  // the next stream may come at the same address
}

long long consumedSinceReset() {
    return lineBuffer().consumed;
}

bool readBufferedLine(std::FILE* stream, char*& line, std::size_t& length) {
    LineBuffer& b = lineBuffer();
    if (b.data.empty()) b.data.resize(kInitialBuffer);
    for (;;) {
        char* base = b.data.data();
        void* found =
            b.end > b.search ? std::memchr(base + b.search, '\n', b.end - b.search) : nullptr;
        if (found) {
            char* lf = static_cast<char*>(found);
            line = base + b.start;
            length = static_cast<std::size_t>(lf - line);
            *lf = '\0';
            b.consumed += static_cast<long long>(length) + 1;
            if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
            b.start = b.search = static_cast<std::size_t>(lf - base) + 1;
            return true;
        }
        // No line feed: keep the unfinished line at the front and read more after it.
        const std::size_t kept = b.end - b.start;
        if (kept > 0 && b.start > 0) std::memmove(base, base + b.start, kept);
        b.start = 0;
        b.search = kept;
        b.end = kept;
        if (kept + 1 >= b.data.size()) {  // a line longer than the buffer: grow, never split
            b.data.resize(b.data.size() * 2);
            base = b.data.data();
        }
        const std::size_t got = std::fread(base + kept, 1, b.data.size() - kept - 1, stream);
        if (got == 0) {
            if (kept == 0) return false;
            line = base;
            length = kept;
            base[kept] = '\0';
            b.consumed += static_cast<long long>(kept);
            b.start = b.search = b.end;  // the next call finds nothing
            return true;
        }
        b.end = kept + got;
        reportProgress(std::ftell(stream), sizeOf(b, stream));
    }
}
