#include "app/recent_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/state_file.h"
#include "util/display_text.h"

namespace fs = std::filesystem;

namespace {

// A line longer than this is no path of ours; the file is read no further than this many
// lines' worth, so a file that is not ours costs no memory.
constexpr std::size_t kMaxReadBytes = 64 * 1024;

}  // namespace

std::vector<std::string> withRecentFile(std::vector<std::string> list, const std::string& path) {
    if (path.empty()) return list;
    list = withoutRecentFile(std::move(list), path);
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
        if (!path.empty() && path.find('\n') == std::string::npos) text += path + "\n";
    return text;
}

std::vector<std::string> parseRecentFiles(const std::string& text) {
    std::vector<std::string> list;
    std::size_t start = 0;
    while (start < text.size() && list.size() < kRecentFileCount) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && std::find(list.begin(), list.end(), line) == list.end())
            list.push_back(line);
        start = end + 1;
    }
    return list;
}

std::vector<std::string> readRecentFiles(const fs::path& file) {
    if (file.empty()) return {};
    std::ifstream in(file, std::ios::in | std::ios::binary);
    if (!in) return {};
    std::string text(kMaxReadBytes, '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return parseRecentFiles(text);
}

bool writeRecentFiles(const fs::path& file, const std::vector<std::string>& list) {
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
    if (path.empty()) return path;
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(path), ec);
    return ec ? path : absolute.lexically_normal().string();
}

bool recentFileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

std::string recentMenuText(std::size_t index, const std::string& path) {
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (char c : displayText(path)) {
        if (c == '&') text += '&';
        text += c;
    }
    return text;
}
