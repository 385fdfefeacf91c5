#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// File > Recent Files: the last regular files opened or loaded, most recent first, each
// once, kept from one run to the next in a file of their own in the user's configuration
// folder, one absolute path a line.

constexpr std::size_t kRecentFileCount = 8;
// The longest entry kept, in bytes: the usual PATH_MAX. A longer line is not a path of ours.
constexpr std::size_t kMaxRecentEntryLength = 4096;

// Whether `line` can be an entry of the list: an absolute path of at most
// kMaxRecentEntryLength bytes with no control byte (below 0x20, or 0x7F) in it. The lines
// of a damaged list that are not are dropped on reading, and never written.
bool isRecentEntry(const std::string& line);

// `list` with `path` at its front: an entry already there moves up, and the list keeps its
// first kRecentFileCount entries.
std::vector<std::string> withRecentFile(std::vector<std::string> list, const std::string& path);
// `list` without `path`.
std::vector<std::string> withoutRecentFile(std::vector<std::string> list, const std::string& path);

// The file's text for a list, and a list from a file's text: lines in order, repeats and
// the lines that are no entry (isRecentEntry: empty ones too) skipped (a '\r' before the
// '\n' is no part of a path), at most kRecentFileCount taken.
std::string formatRecentFiles(const std::vector<std::string>& list);
std::vector<std::string> parseRecentFiles(const std::string& text);

// Reads the list; empty when the file cannot be read. Only a regular file is read, and only
// its first kKeptFileReadLimit bytes (readKeptFile); `note` (when given) receives the
// status-bar text of a file skipped or cut there, or "". Writes it whole or not at all.
std::vector<std::string> readRecentFiles(const std::filesystem::path& file,
                                         std::string* note = nullptr);
bool writeRecentFiles(const std::filesystem::path& file, const std::vector<std::string>& list);

// Where the list is kept: "recent-files" in the configuration folder; empty when there is none.
std::filesystem::path recentFilesPath(const std::filesystem::path& configFolder);

// The path as the list keeps it: absolute, so that a start in another folder finds it.
// Empty (no entry) unless it names a regular file (a symbolic link to one is followed):
// a pipe, a device or /dev/stdin cannot be opened again for the same content.
std::string recentEntryFor(const std::string& path);

// Whether the file of an entry is there (a missing one is shown greyed).
bool recentFileExists(const std::string& path);

// The text of entry `index` (0-based) in the menu: its number as the mnemonic, then the path
// ("&1 /home/me/plot.cmd"); an '&' of the path is doubled so that it shows.
std::string recentMenuText(std::size_t index, const std::string& path);
