/*
 * Supports the shared fuzz harness. Each FuzzRun first touches a process-wide scratch folder,
 * which is made once and set as the current directory, then resets the process-wide values to a
 * default ProcessValues. writeFile puts an input's bytes into a named file in that folder. asText
 * and namesADevice only look at the raw input bytes and never touch the folder.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/process_values.h"

namespace {

// One private folder per process, made the current directory on first use and removed
// with its contents when the process ends normally.
struct ScratchFolder {
    ScratchFolder() {
        std::string templ = (std::filesystem::temp_directory_path() / "vexil-fuzz-XXXXXX").string();
        // mkdtemp fills in the six X's in place, so templ must be a writable string; without the
        // folder no input can run, so failure aborts.
        if (!mkdtemp(templ.data())) std::abort();
        path = templ;
        std::filesystem::current_path(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The current directory moves out of the folder before it is removed, and errors go into
        // ec so nothing throws during exit.
        std::filesystem::current_path(path.parent_path(), ec);
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

const std::filesystem::path& scratchFolder() {
    // A function-local static is made on the first call and destroyed when the process ends
    // normally.
    static const ScratchFolder folder;
    return folder.path;
}

}  // namespace

FuzzRun::FuzzRun() {
    scratchFolder();
    processValues() = ProcessValues{};
}

FuzzRun::~FuzzRun() = default;

std::string FuzzRun::writeFile(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string path = (scratchFolder() / name).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    // A size of 0 leaves an empty file; a short write aborts rather than fuzzing a cut-off file.
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

std::string asText(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // "ab\0cd" gives "ab"; with no NUL, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

bool namesADevice(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    return text.find("/dev") != std::string_view::npos ||
           text.find("/proc") != std::string_view::npos ||
           text.find("/sys") != std::string_view::npos;
}
