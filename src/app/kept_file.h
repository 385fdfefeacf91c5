#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

// The files vexil keeps from one run to the next (the saved views, the recent files). Their
// places are only names: anything may stand there by the next start. They are read only
// when they are regular files and only so far, so a FIFO or a device in a file's place
// can neither hang the start nor fill the memory, and written whole or not at all.

// Far more than either file ever holds (the saved views come to about 56 KiB at most).
constexpr std::size_t kKeptFileReadLimit = std::size_t{1} << 20;

struct KeptFileText {
    bool read = false;  // false: missing, not readable, or skipped (see `note`)
    // The whole lines read: a file longer than the limit is cut after its last line end
    // before the limit, so no line cut short is ever taken as a line.
    std::string text;
    // For the status bar, naming the file, when it was there and was not read whole (not a
    // regular file, or longer than the limit); empty otherwise. A missing file says nothing.
    std::string note;
};

// Reads `path` (a symbolic link to a regular file is followed) up to `limit` bytes.
KeptFileText readKeptFile(const std::string& path, std::size_t limit = kKeptFileReadLimit);

// Writes `path` whole or not at all: `writeBody` writes into a temporary file in the same
// folder, which replaces the file only when the body returned true and every write and the
// close succeeded. On failure the temporary file is removed, the file is left untouched and
// `why` (when given) says in a few words what stood in the way ("a folder is in its place").
//
// A symbolic link is written through: the temporary file goes beside the link's target
// (after every link of a chain), which it replaces, so the link stays and points at the new
// content. Only a regular file is replaced: a folder, a FIFO or a device in the way fails
// the write. The folder is created when it does not exist.
bool writeFileWhole(const std::filesystem::path& path,
                    const std::function<bool(std::ostream&)>& writeBody,
                    std::string* why = nullptr);

// A name for a temporary file beside `path` that no other writer picks at the same time.
std::filesystem::path temporaryBeside(const std::filesystem::path& path);
