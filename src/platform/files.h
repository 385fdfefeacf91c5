#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

// What the core asks of the operating system about files, beyond what the C++ standard library
// offers: what a path or an open file is (a stream cannot be read twice, a FIFO may have no
// writer yet), where a file lies on its disk, reads and writes at an offset that leave a
// stream's position alone, and a pipe's reader waiting in slices short enough to hear a stop.
//
// Standard library only, and no project header: util, the lowest layer, opens files through
// it. One implementation per operating system, in a folder of its own (platform/posix/); the
// rest of the core includes no header of the system.

enum class FileKind { Regular, Directory, Fifo, Socket, CharacterDevice, SymbolicLink, Other };

// One look at a file.
struct FileStatus {
    FileKind kind = FileKind::Other;
    std::uint64_t device = 0;  // device and inode: where the file lies on its disk
    std::uint64_t inode = 0;
    std::int64_t size = 0;        // bytes; for a symbolic link, the length of its text
    std::int64_t modifiedNs = 0;  // nanoseconds since the epoch
};

// Why a look or an open failed: no file by that name (or a folder on the way is none), or
// anything else (no permission, an I/O error).
enum class FileFailure { Missing, Other };

// The file `path` names, through symbolic links; nothing when it cannot be looked at (a
// dangling link names nothing).
std::optional<FileStatus> fileStatusAt(const std::string& path, FileFailure* failure = nullptr);
// The path itself: a symbolic link is looked at, not followed.
std::optional<FileStatus> linkStatusAt(const std::string& path);
// What the symbolic link `path` says, as written in it; nothing when it is no link.
// `sizeHint`: the length its status gave (the text is read again when it grew meanwhile).
std::optional<std::string> linkTextAt(const std::string& path, std::int64_t sizeHint);
// The open file.
std::optional<FileStatus> fileStatusOf(std::FILE* file);

// Bytes that an unprivileged writer may still write on the file system of the open file.
std::optional<std::int64_t> freeSpaceOf(std::FILE* file);

// Reads up to `bytes` bytes of the open file from byte `offset` on, neither from nor into the
// stream's buffer, and leaves the stream's position where it was. Returns the count read
// (fewer at the end, 0 past it), -1 on an error.
std::int64_t readFileAt(std::FILE* file, void* into, std::size_t bytes, std::int64_t offset);
// Writes `bytes` bytes at byte `offset` of the open file, as readFileAt reads. Returns the count
// written (maybe fewer: the disk is full), -1 on an error.
std::int64_t writeFileAt(std::FILE* file, const void* data, std::size_t bytes, std::int64_t offset);
// Moves the stream to byte `offset`, which may lie beyond what a long can count.
bool seekFileTo(std::FILE* file, std::int64_t offset);

// For a pipe: waits at most `milliseconds` for bytes to read, its end or an error (true), or
// for the time to run out (false).
bool waitForInput(std::FILE* file, int milliseconds);
// For a pipe: the bytes it holds now, which a read takes without waiting; 0 when there are
// none or that cannot be told.
std::size_t bytesWaitingIn(std::FILE* file);

// Standard input on a handle of its own, so that closing the stream leaves standard input as
// it was, as a stream whose reads wait for their bytes; a regular file redirected to it is
// read from its start. Null when that fails.
std::FILE* openStandardInputAgain();

// A read of a pipe's bytes as they come: up to `room` bytes into `into`, waiting at most
// `waitMs` for some. Returns the count read, 0 at the end (or on an error), -1 when nothing
// came in that time.
using PipeRead = std::function<long(char* into, std::size_t room, int waitMs)>;
// For a pipe or a socket: first the bytes its stream holds already, taken without waiting and
// appended to `taken`, then a PipeRead of what follows, on a handle of its own that goes with
// the last copy of the function (the stream may be closed before). Empty for any other file,
// or when that cannot be done.
PipeRead pipeReaderOf(std::FILE* file, std::string& taken);

// A file opened for reading without waiting for anything: a FIFO opens at once, whether a
// program has it open for writing or not, and a terminal does not become the program's. Closed
// with the object unless handed over as a stream (intoStream).
class NoWaitFile {
  public:
    explicit NoWaitFile(const std::string& path, FileFailure* failure = nullptr);
    ~NoWaitFile();
    NoWaitFile(const NoWaitFile&) = delete;
    NoWaitFile& operator=(const NoWaitFile&) = delete;

    bool isOpen() const { return handle_ >= 0; }
    std::optional<FileStatus> status() const;
    // A pipe without a name in any folder (`prog | vexil /dev/stdin`), not a FIFO: opening it
    // never waits, and when its writer is gone it simply ends.
    bool isUnnamedPipe() const;

    // A read of one byte that does not wait: a byte (in `byte`); a writer that has written
    // nothing yet; no writer (none came yet, or one came and went: the end so far); a failure.
    enum class FirstRead { Byte, WriterWithoutBytes, NoWriter, Failed };
    FirstRead readByteNow(char& byte);
    // Waits at most `milliseconds` for something to happen to a FIFO: bytes to read, or the
    // hang-up of a writer that came and went without writing.
    enum class Wait { Readable, HungUp, TimedOut };
    Wait waitForWriter(int milliseconds);

    // The file as a stream whose reads wait for their bytes; null when that failed. Either way
    // the object no longer holds the file.
    std::FILE* intoStream();

  private:
    void close();

    std::intptr_t handle_ = -1;  // the system's handle of the open file; -1 for none
};
