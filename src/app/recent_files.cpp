/*
 * Keeps the recent-files list. An entry is an absolute path of bounded length with no control
 * bytes. withRecentFile puts a path first, drops its older copy and trims the list to
 * kRecentFileCount. The list is written one entry per line and read back the same way, skipping
 * bad lines and duplicates. recentEntryFor turns a path the user opened into an entry, and
 * recentMenuText turns an entry into menu text.
 */
#include "app/recent_files.h"

#include <algorithm>
#include <system_error>

#include "app/kept_file.h"
#include "util/display_text.h"

namespace fs = std::filesystem;

bool isRecentEntry(const std::string& line) {
    if (line.empty() || line.size() > kMaxRecentEntryLength) return false;
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes and DEL are refused, so a newline inside a path can never split one entry
        // into two lines of the file.
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return fs::path(line).is_absolute();
}

std::vector<std::string> withRecentFile(std::vector<std::string> list, const std::string& path) {
    if (path.empty()) return list;
    list = withoutRecentFile(std::move(list), path);
    // For example, the list a, b, c with path b becomes b, a, c: the old copy is removed first, so
    // the list never holds a path twice.
    list.insert(list.begin(), path);
    if (list.size() > kRecentFileCount) list.resize(kRecentFileCount);
    return list;
}

std::vector<std::string> withoutRecentFile(std::vector<std::string> list, const std::string& path) {
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    return list;
}

std::string formatRecentFiles(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& path : list)
        if (isRecentEntry(path)) text += path + "\n";
    return text;
}

std::vector<std::string> parseRecentFiles(const std::string& text) {
    std::vector<std::string> list;
    std::size_t start = 0;
    // Reading stops once kRecentFileCount entries are kept; any later lines are ignored.
    while (start < text.size() && list.size() < kRecentFileCount) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // A trailing carriage return is dropped, so a file with CRLF line ends reads the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (isRecentEntry(line) && std::find(list.begin(), list.end(), line) == list.end())
            list.push_back(line);
        start = end + 1;
    }
    return list;
}

std::vector<std::string> readRecentFiles(const fs::path& file, std::string* note) {
    const KeptFileText kept = readKeptFile(file.string());
    if (note) *note = kept.note;
    return parseRecentFiles(kept.text);
}

bool writeRecentFiles(const fs::path& file, const std::vector<std::string>& list) {
    // An empty path, which recentFilesPath gives when there is no config folder, writes nothing
    // and returns false.
    if (file.empty()) return false;
    const std::string text = formatRecentFiles(list);
    return writeFileWhole(file, [&text](std::ostream& out) {
        out << text;
        return static_cast<bool>(out);
    });
}

fs::path recentFilesPath(const fs::path& configFolder) {
    if (configFolder.empty()) return fs::path();
    return configFolder / "recent-files";
}

std::string recentEntryFor(const std::string& path) {
    std::error_code ec;
    // Only an existing regular file gets an entry; any filesystem error yields the empty string.
    if (path.empty() || !fs::is_regular_file(fs::path(path), ec)) return std::string();
    const fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) return std::string();
    // Lexical normalising removes "." and ".." parts, so the same file reached by different
    // relative paths gives one entry.
    const std::string entry = absolute.lexically_normal().string();
    return isRecentEntry(entry) ? entry : std::string();
}

bool recentFileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

std::string recentMenuText(std::size_t index, const std::string& path) {
    // Numbers count from 1, so index 0 gives "&1 ". A '&' in the path is doubled, so "a&b" shows
    // literally as "&1 a&&b" and is not taken as an accelerator.
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (char c : displayText(path)) {
        if (c == '&') text += '&';
        text += c;
    }
    return text;
}
