#include "util/open_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "util/format.h"
#include "util/progress.h"

namespace {

int fifoWait = 5000;

// A pipe made by a shell (`prog | vexil /dev/stdin`) rather than a FIFO in a folder: opening it
// never waits, and when its writer is gone it simply ends.
bool isAnonymousPipe(int fd) {
    constexpr long kPipeFsMagic = 0x50495045;
    struct statfs fs {};
    return fstatfs(fd, &fs) == 0 && static_cast<long>(fs.f_type) == kPipeFsMagic;
}

std::FILE* blockingStream(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

// Waits for a program to open the FIFO for writing. Opened without blocking, a read tells:
// a byte (kept, and given back to the stream), "would block" (a writer that has not written
// yet) or the end (no writer, or one that came and went without a byte, which poll marks as a
// hang-up). Returns the blocking stream, or null when none came in time.
std::FILE* awaitWriter(int fd, std::string* why) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(fifoWait);
    for (;;) {
        char first = 0;
        const ssize_t got = read(fd, &first, 1);
        if (got == 1 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) {
            std::FILE* file = blockingStream(fd);
            if (file && got == 1) std::ungetc(static_cast<unsigned char>(first), file);
            return file;
        }
        if (got < 0 && errno != EINTR) break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left < 50 ? left : 50));
        if (ready > 0 && (p.revents & POLLHUP) && !(p.revents & POLLIN))
            return blockingStream(fd);  // a writer came and went: an empty input
        // The wait counts as reading nothing yet: the window stays painted, and a load told
        // to stop meanwhile gets an empty input (its reader reads nothing), not an error.
        if (!reportProgress(0, -1)) return blockingStream(fd);
    }
    close(fd);
    if (why)
        *why =
            formatString("No program opened it for writing within %g seconds.", fifoWait / 1000.0);
    return nullptr;
}

}  // namespace

int fifoWaitMilliseconds() {
    return fifoWait;
}

void setFifoWaitMilliseconds(int milliseconds) {
    fifoWait = milliseconds;
}

std::FILE* openForReading(const std::string& path, std::string* why) {
    if (path == kStandardInputName) {
        // Its own descriptor, so that closing the file leaves standard input as it was. A
        // file redirected to it is read from its start at every load, as any file is.
        const int fd = fcntl(0, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) return nullptr;
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) lseek(fd, 0, SEEK_SET);
        return blockingStream(fd);
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return nullptr;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) && !isAnonymousPipe(fd))
        return awaitWriter(fd, why);
    return blockingStream(fd);
}

std::FILE* openRegularFile(const std::string& path, RegularOpen* outcome) {
    RegularOpen found = RegularOpen::Unreadable;
    std::FILE* file = nullptr;
    struct stat named {};
    if (stat(path.c_str(), &named) != 0) {
        found =
            errno == ENOENT || errno == ENOTDIR ? RegularOpen::Missing : RegularOpen::Unreadable;
    } else if (!S_ISREG(named.st_mode)) {
        found = RegularOpen::NotRegular;
    } else {
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat opened {};
        if (fd < 0) {
            found = errno == ENOENT ? RegularOpen::Missing : RegularOpen::Unreadable;
        } else if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            close(fd);  // something else took the file's place since the first look
            found = RegularOpen::NotRegular;
        } else {
            file = blockingStream(fd);
            found = file ? RegularOpen::Opened : RegularOpen::Unreadable;
        }
    }
    if (outcome) *outcome = found;
    return file;
}
