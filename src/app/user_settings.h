#pragma once

#include <filesystem>
#include <string>

// The View choices kept from one run to the next, in a small file of their own beside
// "recent-files" in the user's configuration folder: one "key=value" a line.
//
//   readable-axes=0     View > Readable Axes (off by default: the program's own look)
//   legend=1            View > Legend, read only with Readable Axes (on by default)
//   statistics=0        View > Statistics, the panel beside the plot (off by default)
//   position-on-hover=0 View > Position on Hover (off by default)
//
// Reading is forgiving: unknown keys, lines without '=', values other than 0 and 1, and a
// '\r' before the line end are passed over, and what is not said keeps its default.
struct UserSettings {
    bool readableAxes = false;
    bool legend = true;
    bool statistics = false;
    bool positionOnHover = false;
    bool operator==(const UserSettings& o) const {
        return readableAxes == o.readableAxes && legend == o.legend && statistics == o.statistics &&
               positionOnHover == o.positionOnHover;
    }
};

std::string formatUserSettings(const UserSettings& settings);
UserSettings parseUserSettings(const std::string& text);

// Reads the settings; the defaults when the file cannot be read. Only a regular file is read,
// and only its first kKeptFileReadLimit bytes (readKeptFile); `note` (when given) receives the
// status-bar text of a file skipped or cut there, or "". Writes them whole or not at all; false
// for an empty path or a failed write.
UserSettings readUserSettings(const std::filesystem::path& file, std::string* note = nullptr);
bool writeUserSettings(const std::filesystem::path& file, const UserSettings& settings);

// Where they are kept: "settings" in the configuration folder; empty when there is none.
std::filesystem::path userSettingsPath(const std::filesystem::path& configFolder);
