// platform/files.h on POSIX systems (Linux, macOS, the BSDs).
#include "platform/files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <memory>
#include <vector>

namespace {

// The tests run in this order, and a mode none of them matches (a block device, for one) is Other;
// a SymbolicLink can only come from lstat, since stat and fstat follow links.
FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Directory;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    if (S_ISCHR(mode)) return FileKind::CharacterDevice;
    if (S_ISLNK(mode)) return FileKind::SymbolicLink;
    return FileKind::Other;
}

// The modification time becomes seconds times 10^9 plus nanoseconds: 2 s and 500 ns give
// 2000000500. macOS names the timespec field st_mtimespec, other systems st_mtim.
FileStatus statusOf(const struct stat& st) {
    FileStatus status;
    status.kind = kindOf(st.st_mode);
    status.device = static_cast<std::uint64_t>(st.st_dev);
    status.inode = static_cast<std::uint64_t>(st.st_ino);
    status.size = static_cast<std::int64_t>(st.st_size);
#if defined(__APPLE__)
    const struct timespec& modified = st.st_mtimespec;
#else
    const struct timespec& modified = st.st_mtim;
#endif
    status.modifiedNs = static_cast<std::int64_t>(modified.tv_sec) * 1000000000 +
                        static_cast<std::int64_t>(modified.tv_nsec);
    return status;
}

// ENOTDIR counts as missing: in a/b where a is a regular file, no file by that name can exist.
FileFailure failureOf(int error) {
    return error == ENOENT || error == ENOTDIR ? FileFailure::Missing : FileFailure::Other;
}

// A null stream yields -1, so the system call that follows fails with EBADF and null is never
// dereferenced.
int descriptorOf(std::FILE* file) {
    return file ? fileno(file) : -1;
}

// The open file `fd` as a stream whose reads wait; null (and `fd` closed) when that fails.
std::FILE* blockingStream(int fd) {
    // Clears O_NONBLOCK so that reads through the stream wait; on failure the descriptor is closed
    // here, because the caller has already given it away.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    // On success fdopen takes the descriptor, and closing the stream closes it.
    std::FILE* file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

}  // namespace

std::optional<FileStatus> fileStatusAt(const std::string& path, FileFailure* failure) {
    struct stat st {};
    // errno is classified at once, before another call can change it; a null `failure` just gets
    // nullopt.
    if (stat(path.c_str(), &st) != 0) {
        if (failure) *failure = failureOf(errno);
        return std::nullopt;
    }
    return statusOf(st);
}

std::optional<FileStatus> linkStatusAt(const std::string& path) {
    struct stat st {};
    // lstat describes the link itself, so `size` is the length of its text.
    if (lstat(path.c_str(), &st) != 0) return std::nullopt;
    return statusOf(st);
}

std::optional<std::string> linkTextAt(const std::string& path, std::int64_t sizeHint) {
    // The buffer is the hint plus one byte, or 256 without a hint. readlink writes no terminator,
    // and a result that fills the buffer may be cut short, so only a shorter one is kept. With a
    // hint of 10: 11 bytes, 10 read is complete, 11 read doubles the buffer to 22.
    std::vector<char> text(static_cast<std::size_t>(sizeHint > 0 ? sizeHint : 255) + 1);
    for (;;) {
        const ssize_t got = readlink(path.c_str(), text.data(), text.size());
        if (got < 0) return std::nullopt;
        if (static_cast<std::size_t>(got) < text.size())
            return std::string(text.data(), static_cast<std::size_t>(got));
        text.resize(text.size() * 2);  // re-pointed to a longer text meanwhile
    }
}

std::optional<FileStatus> fileStatusOf(std::FILE* file) {
    struct stat st {};
    if (fstat(descriptorOf(file), &st) != 0) return std::nullopt;
    return statusOf(st);
}

std::optional<std::int64_t> freeSpaceOf(std::FILE* file) {
    struct statvfs info {};
    if (fstatvfs(descriptorOf(file), &info) != 0) return std::nullopt;
    // Available blocks times fragment size, computed in long double so that a product past the
    // int64 range clamps to INT64_MAX instead of wrapping.
    const long double free =
        static_cast<long double>(info.f_bavail) * static_cast<long double>(info.f_frsize);
    constexpr long double kMost = static_cast<long double>(INT64_MAX);
    return free >= kMost ? INT64_MAX : static_cast<std::int64_t>(free);
}

std::int64_t readFileAt(std::FILE* file, void* into, std::size_t bytes, std::int64_t offset) {
    for (;;) {
        // pread bypasses the stream's buffer and leaves the descriptor's offset alone. An EINTR
        // retries the call; a short count is returned as it is.
        const ssize_t got = pread(descriptorOf(file), into, bytes, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        return static_cast<std::int64_t>(got);
    }
}

std::int64_t writeFileAt(std::FILE* file, const void* data, std::size_t bytes,
                         std::int64_t offset) {
    for (;;) {
        // Same loop as readFileAt: EINTR retries, and a short count (a full disk) goes back to the
        // caller unchanged.
        const ssize_t put = pwrite(descriptorOf(file), data, bytes, static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) continue;
        return static_cast<std::int64_t>(put);
    }
}

bool seekFileTo(std::FILE* file, std::int64_t offset) {
    // fseeko takes an off_t where fseek takes a long.
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool waitForInput(std::FILE* file, int milliseconds) {
    pollfd p{descriptorOf(file), POLLIN, 0};
    // poll returns 0 only when the time runs out; readable bytes, a hang-up, an error, or a failed
    // poll (-1) all give true.
    return poll(&p, 1, milliseconds) != 0;
}

std::size_t bytesWaitingIn(std::FILE* file) {
    int waiting = 0;
    // FIONREAD reports the count in an int; a failed call or a count that is not positive gives 0.
    if (ioctl(descriptorOf(file), FIONREAD, &waiting) != 0 || waiting <= 0) return 0;
    return static_cast<std::size_t>(waiting);
}

std::FILE* openStandardInputAgain() {
    // A new descriptor on the same open file as descriptor 0, marked close-on-exec; closing its
    // stream leaves descriptor 0 open.
    const int fd = fcntl(0, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    struct stat info {};
    // The duplicate shares its offset with descriptor 0, so rewinding a regular file moves
    // standard input's offset too. A pipe or terminal is left where it is.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) lseek(fd, 0, SEEK_SET);
    // O_NONBLOCK belongs to the shared open file, so clearing it here makes standard input itself
    // blocking as well.
    return blockingStream(fd);
}

PipeRead pipeReaderOf(std::FILE* file, std::string& taken) {
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)))
        return {};
    // The stream may hold bytes already (the first byte of a FIFO, read to see that a writer
    // came, is given back to it): they are taken here, without waiting, before the reader
    // reads the descriptor itself.
    const int flags = fcntl(fileno(file), F_GETFL);
    // Non-blocking only for the drain: fgetc then returns EOF once the buffered and already
    // available bytes run out, instead of waiting.
    if (flags < 0 || fcntl(fileno(file), F_SETFL, flags | O_NONBLOCK) != 0) return {};
    for (int c; (c = std::fgetc(file)) != EOF;)
        taken.push_back(static_cast<char>(c));
    // That EOF may only mean EAGAIN. Clearing the stream's flags and restoring the descriptor's
    // old flags leave both as they were before the drain.
    std::clearerr(file);
    fcntl(fileno(file), F_SETFL, flags);
    // The duplicate outlives fclose of the original stream, so the returned reader stays valid
    // after the caller closes it.
    const int fd = dup(fileno(file));
    if (fd < 0) return {};
    // The descriptor goes with the last copy of the function.
    auto owned = std::shared_ptr<int>(new int(fd), [](int* d) {
        close(*d);
        delete d;
    });
    return [owned](char* into, std::size_t room, int waitMs) -> long {
        pollfd p{*owned, POLLIN, 0};
        const int ready = poll(&p, 1, waitMs);
        // A timeout or an interrupted poll means nothing came yet (-1); any other poll failure is
        // reported as the end (0).
        if (ready == 0 || (ready < 0 && errno == EINTR)) return -1;
        if (ready < 0) return 0;
        // After POLLIN or POLLHUP, read gives the bytes, or 0 once the writer is gone; EINTR or
        // EAGAIN still count as nothing yet.
        const ssize_t got = read(*owned, into, room);
        if (got < 0) return errno == EINTR || errno == EAGAIN ? -1 : 0;
        return static_cast<long>(got);
    };
}

NoWaitFile::NoWaitFile(const std::string& path, FileFailure* failure) {
    // O_NONBLOCK lets a FIFO without a writer open at once, O_NOCTTY keeps a terminal from
    // becoming the controlling one, and O_CLOEXEC keeps the descriptor out of started programs. A
    // failed open stores -1.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && failure) *failure = failureOf(errno);
    handle_ = fd;
}

NoWaitFile::~NoWaitFile() {
    close();
}

void NoWaitFile::close() {
    // The :: selects the system call over this member. Resetting to -1 makes a second call do
    // nothing.
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = -1;
}

std::optional<FileStatus> NoWaitFile::status() const {
    struct stat st {};
    // On a closed object fstat(-1) fails, giving nullopt.
    if (fstat(static_cast<int>(handle_), &st) != 0) return std::nullopt;
    return statusOf(st);
}

bool NoWaitFile::isUnnamedPipe() const {
#if defined(__linux__)
    // Linux puts the pipes made by pipe(2) on a file system of their own.
    constexpr long kPipeFsMagic = 0x50495045;
    struct statfs fs {};
    return fstatfs(static_cast<int>(handle_), &fs) == 0 &&
           static_cast<long>(fs.f_type) == kPipeFsMagic;
#else
    // Elsewhere it cannot be told from a FIFO; waiting for its writer, which is there already
    // (or gone: a hang-up), costs no time.
    return false;
#endif
}

NoWaitFile::FirstRead NoWaitFile::readByteNow(char& byte) {
    // With O_NONBLOCK on a FIFO, EAGAIN means a writer holds it open but has written nothing, and
    // a 0 return means no writer is attached.
    const ssize_t got = read(static_cast<int>(handle_), &byte, 1);
    if (got == 1) return FirstRead::Byte;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return FirstRead::WriterWithoutBytes;
    if (got < 0 && errno != EINTR) return FirstRead::Failed;
    return FirstRead::NoWriter;  // the end so far, or interrupted: nothing known yet
}

NoWaitFile::Wait NoWaitFile::waitForWriter(int milliseconds) {
    pollfd p{static_cast<int>(handle_), POLLIN, 0};
    const int ready = poll(&p, 1, milliseconds);
    // A hang-up without readable data is a writer that came and left without writing; a hang-up
    // that still has bytes counts as Readable, so those bytes are read first.
    if (ready > 0 && (p.revents & POLLHUP) && !(p.revents & POLLIN)) return Wait::HungUp;
    // A failed poll (-1) is reported as TimedOut.
    return ready > 0 ? Wait::Readable : Wait::TimedOut;
}

std::FILE* NoWaitFile::intoStream() {
    const int fd = static_cast<int>(handle_);
    handle_ = -1;  // the stream holds it now, or it is closed
    // An object whose open failed gives null without a system call.
    return fd < 0 ? nullptr : blockingStream(fd);
}
