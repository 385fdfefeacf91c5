/*
 * Reads and writes the files kept across runs. readKeptFile opens through openRegularFile, reads
 * at most one byte past the limit and trims the text to whole lines. writeFileWhole resolves
 * symbolic links with followLinks and checks what stands at the target. It then writes into a
 * temporaryBeside name and renames that over the target only when every step succeeded.
 */
#include "app/kept_file.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "util/display_text.h"
#include "util/open_file.h"

namespace fs = std::filesystem;

namespace {

// Links are followed this far, as the system's own limit on a chain goes.
constexpr int kMaxLinks = 40;

// The file a write to `path` means: the target at the end of a chain of symbolic links
// (which may not exist yet), or `path` itself. Empty when the chain does not end.
fs::path followLinks(fs::path path) {
    std::error_code ec;
    for (int i = 0; i < kMaxLinks; ++i) {
        // symlink_status does not follow the link, so each hop of the chain is checked on its own;
        // a path that is not a link ends the walk.
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) return fs::path();
        // A relative link target is taken from the link's own folder.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    // More than kMaxLinks hops gives an empty path, which the caller reports as a loop.
    return fs::path();
}

void say(std::string* why, const char* text) {
    if (why) *why = text;
}

}  // namespace

fs::path temporaryBeside(const fs::path& path) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    // The name mixes clock ticks, the counter shifted into the top bits and the counter's address;
    // 64 bits in base 16 take at most 16 digits, and the string is built only up to r.ptr.
    const unsigned long long mix =
        ticks ^ (static_cast<unsigned long long>(counter++) << 48) ^
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&counter));
    char hex[17];
    const auto r = std::to_chars(hex, hex + sizeof hex, mix, 16);
    fs::path temp = path;
    temp += "." + std::string(hex, r.ptr) + ".tmp";
    return temp;
}

KeptFileText readKeptFile(const std::string& path, std::size_t limit) {
    KeptFileText result;
    if (path.empty()) return result;
    RegularOpen outcome = RegularOpen::Missing;
    std::FILE* file = openRegularFile(path, &outcome);
    if (!file) {
        if (outcome == RegularOpen::NotRegular)
            result.note = "Skipped " + displayText(path) + ": not a regular file";
        return result;
    }
    // One byte past the limit tells a file of exactly the limit from a longer one.
    result.text.resize(limit + 1);
    const std::size_t got = std::fread(&result.text[0], 1, result.text.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        result.text.clear();
        return result;
    }
    result.text.resize(got);
    result.read = true;
    if (got > limit) {
        // Searching from limit - 1 keeps only lines that end within the limit: with limit 10 and a
        // line end at index 7, the text keeps 8 bytes; with no line end it becomes empty.
        const std::size_t lastEnd = result.text.rfind('\n', limit - 1);
        result.text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
        result.note =
            "Read only the first " + std::to_string(limit >> 20) + " MiB of " + displayText(path);
    }
    return result;
}

bool writeFileWhole(const fs::path& path, const std::function<bool(std::ostream&)>& writeBody,
                    std::string* why) {
    const fs::path target = followLinks(path);
    if (target.empty()) {
        say(why, "a loop of symbolic links");
        return false;
    }
    std::error_code ec;
    // A missing target gives a not-found status that passes both checks, so a new file can be
    // made.
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status)) {
        say(why, "a folder is in its place");
        return false;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        say(why, "not a regular file");
        return false;
    }
    const fs::path folder = target.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder, ec)) {
            say(why, "its folder cannot be made");
            return false;
        }
    }
    // The temporary file sits in the target's own folder, so the rename only swaps names within
    // that folder.
    const fs::path temp = temporaryBeside(target);
    bool ok = false;
    {
        std::ofstream out(temp, std::ios::out | std::ios::trunc);
        if (!out) {
            say(why, "no file can be made in its folder");
            return false;
        }
        ok = writeBody(out);
        out.close();  // flushes: a full disk shows here at the latest
        ok = ok && !out.fail();
        if (!ok) say(why, "the write failed");
    }
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
        if (!ok) say(why, "the new file could not take its place");
    }
    // The temporary file is removed after any failure, including a rename that did not succeed.
    if (!ok) fs::remove(temp, ec);
    return ok;
}
