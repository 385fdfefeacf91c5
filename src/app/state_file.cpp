#include "app/state_file.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "model/plot_state.h"
#include "util/text.h"

namespace fs = std::filesystem;

namespace {

// Far longer than any line this program writes: four numbers near DBL_MAX in fixed
// notation come to about 1300 characters. A longer line is no line of ours and is skipped
// whole; it is never cut into pieces that could be read as lines of their own.
constexpr std::size_t kMaxLineLength = 4096;

// Reads one line without its '\n'. Returns false at the end of the file. A line longer
// than kMaxLineLength is consumed to its end with `tooLong` set.
bool readLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool any = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < kMaxLineLength)
            line += static_cast<char>(c);
        else
            tooLong = true;
    }
    return any;
}

// One "%lf" at `pos`: white space, an optional sign, then a number that from_chars takes
// (which, unlike strtod, ignores the locale).
bool scanNumber(const std::string& s, std::size_t& pos, double& value) {
    while (pos < s.size() && isAsciiSpace(s[pos]))
        ++pos;
    const char* first = s.data() + pos;
    const char* last = s.data() + s.size();
    bool negate = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negate = *first == '-';
        ++first;
        if (first != last && (*first == '+' || *first == '-')) return false;
    }
    const auto r = std::from_chars(first, last, value);
    if (r.ec != std::errc()) return false;
    if (negate) value = -value;
    pos = static_cast<std::size_t>(r.ptr - s.data());
    return true;
}

bool scanColon(const std::string& s, std::size_t& pos) {
    if (pos >= s.size() || s[pos] != ':') return false;
    ++pos;
    return true;
}

bool sameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;  // tells -0 from 0
}

// `v` so that it reads back exactly: six decimals when they carry it (the file's form of
// old), else the shortest text that reads back as `v`.
void appendExact(std::string& out, double v) {
    char buffer[400];  // -DBL_MAX in fixed notation with six decimals needs 317
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    double back = 0;
    const auto scanned = std::from_chars(buffer, r.ptr, back);
    if (r.ec == std::errc() && scanned.ec == std::errc() && sameDouble(back, v)) {
        out.append(buffer, r.ptr);
        return;
    }
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, shortest.ptr);
}

bool isFinite(const ViewMark& m) {
    return std::isfinite(m.xFrom) && std::isfinite(m.xTo) && std::isfinite(m.yFrom) &&
           std::isfinite(m.yTo);
}

}  // namespace

std::string formatStateLine(char key, const ViewMark& mark) {
    std::string line(1, key);
    for (double v : {mark.xFrom, mark.xTo, mark.yFrom, mark.yTo}) {
        line += ':';
        appendExact(line, v);
    }
    line += '\n';
    return line;
}

bool parseStateLine(const std::string& line, char& key, ViewWindow& rect) {
    if (line.empty()) return false;
    std::size_t pos = 1;
    double v[4];
    for (double& d : v)
        if (!scanColon(line, pos) || !scanNumber(line, pos, d) || !std::isfinite(d)) return false;
    key = line[0];
    rect.xFrom = v[0];
    rect.xTo = v[1];
    rect.yFrom = v[2];
    rect.yTo = v[3];
    return true;
}

bool writeStateFile(const PlotState& state, const std::string& path, std::string* why) {
    if (path.empty()) return false;
    const auto body = [&state](std::ostream& out) {
        for (int k = 0; k < kLoadMark; ++k) {  // '0'..'Z'; '[' belongs to the next load only
            const ViewMark& m = state.marks[static_cast<std::size_t>(k)];
            // A mark that is not finite could not be read back; leave it out.
            if (m.set && isFinite(m)) out << formatStateLine(static_cast<char>('0' + k), m);
        }
        return static_cast<bool>(out);
    };
    return writeFileWhole(fs::path(path), body, why);
}

int readStateFile(PlotState& state, const std::string& path, std::string* note) {
    KeptFileText file = readKeptFile(path);
    if (note) *note = file.note;
    if (!file.read) return 0;
    std::istringstream in(std::move(file.text));
    int taken = 0;
    std::string line;
    bool tooLong = false;
    while (readLine(in, line, tooLong)) {
        char key = 0;
        ViewWindow rect;
        if (tooLong || !parseStateLine(line, key, rect)) continue;
        state.view = rect;
        const int k = static_cast<unsigned char>(key) - '0';
        if (k >= 0 && k < kMarkCount) {
            ViewMark& m = state.marks[static_cast<std::size_t>(k)];
            m.xFrom = rect.xFrom;
            m.xTo = rect.xTo;
            m.yFrom = rect.yFrom;
            m.yTo = rect.yTo;
            m.set = 1;
        }
        ++taken;
    }
    return taken;
}

fs::path configFolderFrom(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome && *xdgConfigHome && fs::path(xdgConfigHome).is_absolute())
        return fs::path(xdgConfigHome) / "vexil";
    if (home && *home) return fs::path(home) / ".config" / "vexil";
    return fs::path();
}

fs::path userConfigFolder() {
#ifdef _WIN32
    const char* appData = std::getenv("APPDATA");
    if (appData && *appData) return fs::path(appData) / "vexil";
    return fs::path();
#else
    return configFolderFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
#endif
}

bool folderIsWritable(const fs::path& folder) {
    std::error_code ec;
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    if (!fs::is_directory(where, ec)) return false;
    const fs::path probe = temporaryBeside(where / "vexil-write-probe");
    bool writable = false;
    {
        std::ofstream out(probe, std::ios::out | std::ios::trunc);
        writable = static_cast<bool>(out);
    }
    if (writable) fs::remove(probe, ec);
    return writable;
}

fs::path chooseStateFilePath(const fs::path& executablePath, bool executableFolderWritable,
                             const fs::path& configFolder) {
    fs::path beside = executablePath;
    if (!beside.has_filename()) beside /= "vexil";
    beside.replace_extension(".ini");
    if (executableFolderWritable || configFolder.empty()) return beside;
    return configFolder / beside.filename();
}

std::string stateFilePath(const std::string& executablePath) {
    const fs::path exe(executablePath);
    return chooseStateFilePath(exe, folderIsWritable(exe.parent_path()), userConfigFolder())
        .string();
}

std::string stateFallbackPath(const std::string& statePath, const fs::path& configFolder) {
    if (statePath.empty() || configFolder.empty()) return std::string();
    const fs::path fallback = configFolder / fs::path(statePath).filename();
    if (fallback.lexically_normal() == fs::path(statePath).lexically_normal()) return std::string();
    return fallback.string();
}

std::string stateFileToRead(const std::string& primary, const std::string& fallback) {
    if (fallback.empty()) return primary;
    std::error_code ec;
    if (!fs::is_regular_file(fallback, ec)) return primary;
    if (!fs::is_regular_file(primary, ec)) return fallback;
    const auto primaryTime = fs::last_write_time(primary, ec);
    if (ec) return fallback;
    const auto fallbackTime = fs::last_write_time(fallback, ec);
    if (ec) return primary;
    return fallbackTime > primaryTime ? fallback : primary;
}
