#include "util/open_file.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "util/format.h"
#include "util/load_control.h"

namespace {

int fifoWait = 5000;

// Waits for a program to open the FIFO for writing. Opened without blocking, a read tells:
// a byte (kept, and given back to the stream), "would block" (a writer that has not written
// yet) or the end (no writer, or one that came and went without a byte, which the wait tells
// as a hang-up). Returns the blocking stream, or null when none came in time.
std::FILE* awaitWriter(NoWaitFile& fifo, std::string* why, LoadControl* control) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(fifoWait);
    for (;;) {
        char first = 0;
        const NoWaitFile::FirstRead got = fifo.readByteNow(first);
        if (got == NoWaitFile::FirstRead::Byte ||
            got == NoWaitFile::FirstRead::WriterWithoutBytes) {
            std::FILE* file = fifo.intoStream();
            if (file && got == NoWaitFile::FirstRead::Byte)
                std::ungetc(static_cast<unsigned char>(first), file);
            return file;
        }
        if (got == NoWaitFile::FirstRead::Failed) break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        if (fifo.waitForWriter(static_cast<int>(left < 50 ? left : 50)) == NoWaitFile::Wait::HungUp)
            return fifo.intoStream();  // a writer came and went: an empty input
        // The wait counts as reading nothing yet: the window stays painted, and a load told
        // to stop meanwhile gets an empty input (its reader reads nothing), not an error.
        if (control && !control->report(0, -1)) return fifo.intoStream();
    }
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

std::FILE* openForReading(const std::string& path, std::string* why, LoadControl* control) {
    if (path == kStandardInputName) {
        // Its own handle, so that closing the file leaves standard input as it was. A
        // file redirected to it is read from its start at every load, as any file is.
        return openStandardInputAgain();
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return nullptr;
    NoWaitFile opened(path);
    if (!opened.isOpen()) return nullptr;
    const std::optional<FileStatus> info = opened.status();
    if (info && info->kind == FileKind::Fifo && !opened.isUnnamedPipe())
        return awaitWriter(opened, why, control);
    return opened.intoStream();
}

std::FILE* openRegularFile(const std::string& path, RegularOpen* outcome) {
    RegularOpen found = RegularOpen::Unreadable;
    std::FILE* file = nullptr;
    FileFailure failure = FileFailure::Other;
    const std::optional<FileStatus> named = fileStatusAt(path, &failure);
    if (!named) {
        found = failure == FileFailure::Missing ? RegularOpen::Missing : RegularOpen::Unreadable;
    } else if (named->kind != FileKind::Regular) {
        found = RegularOpen::NotRegular;
    } else {
        NoWaitFile opened(path, &failure);
        std::optional<FileStatus> info;
        if (!opened.isOpen()) {
            found =
                failure == FileFailure::Missing ? RegularOpen::Missing : RegularOpen::Unreadable;
        } else if (!(info = opened.status()) || info->kind != FileKind::Regular) {
            // something else took the file's place since the first look (closed with `opened`)
            found = RegularOpen::NotRegular;
        } else {
            file = opened.intoStream();
            found = file ? RegularOpen::Opened : RegularOpen::Unreadable;
        }
    }
    if (outcome) *outcome = found;
    return file;
}
