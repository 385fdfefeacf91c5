/*
 * Turns the View settings into "key=value" text and back, and keeps them in a file.
 * formatUserSettings writes all four keys in a fixed order, each as 0 or 1. parseUserSettings
 * reads the text line by line, so a repeated key with a valid value overrides the earlier one.
 * readUserSettings and writeUserSettings wrap these around readKeptFile and writeFileWhole.
 */
#include "app/user_settings.h"

#include <ostream>

#include "app/kept_file.h"

namespace fs = std::filesystem;

namespace {

// "0" or "1" into `value`; anything else leaves it alone.
void readFlag(const std::string& text, bool& value) {
    if (text == "0") value = false;
    if (text == "1") value = true;
}

}  // namespace

std::string formatUserSettings(const UserSettings& s) {
    std::string text;
    text += std::string("readable-axes=") + (s.readableAxes ? "1" : "0") + "\n";
    text += std::string("legend=") + (s.legend ? "1" : "0") + "\n";
    text += std::string("statistics=") + (s.statistics ? "1" : "0") + "\n";
    text += std::string("position-on-hover=") + (s.positionOnHover ? "1" : "0") + "\n";
    return text;
}

UserSettings parseUserSettings(const std::string& text) {
    UserSettings s;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without '\n' runs to the end of the text; start then passes the size and
        // ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        // Only the first '=' splits: in "legend==1" the value is "=1", which readFlag passes over.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "readable-axes") readFlag(value, s.readableAxes);
        if (key == "legend") readFlag(value, s.legend);
        if (key == "statistics") readFlag(value, s.statistics);
        if (key == "position-on-hover") readFlag(value, s.positionOnHover);
    }
    return s;
}

UserSettings readUserSettings(const fs::path& file, std::string* note) {
    if (note) note->clear();
    // An empty path reads nothing and leaves note empty.
    if (file.empty()) return UserSettings{};
    const KeptFileText kept = readKeptFile(file.string());
    if (note) *note = kept.note;
    return parseUserSettings(kept.text);
}

bool writeUserSettings(const fs::path& file, const UserSettings& settings) {
    if (file.empty()) return false;
    const std::string text = formatUserSettings(settings);
    // The writer returns the stream's state after the text, which is false when the output failed.
    return writeFileWhole(file, [&text](std::ostream& out) {
        out << text;
        return static_cast<bool>(out);
    });
}

fs::path userSettingsPath(const fs::path& configFolder) {
    if (configFolder.empty()) return fs::path();
    return configFolder / "settings";
}
