#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "util/format.h"

// Where reading stands and what the data reader counted. One instance for the process.
struct LoadDiagnostics {
    std::string fileName;                // named in located messages
    std::int64_t currentLine = 0;        // line named in located messages (1 = the first)
    std::int32_t errorCount = 0;         // counted errors since the last reset
    std::string lastError;               // text of the last counted error
    std::FILE* countedOutput = nullptr;  // where counted messages go; null: standard output
    std::FILE* usageOutput = nullptr;    // where `usage` writes the manual; null: standard output
    bool usageMuted = false;             // `usage` writes nothing (a load nobody asked for)

    // The data reader clears the count at the start of every read.
    void resetCount() {
        errorCount = 0;
        lastError.clear();
    }
};

LoadDiagnostics& loadDiagnostics();

// Shows the message with its location ("%s\nFile: '%s'  Line %d\n") in a warning box.
void showLoadError(const char* format, ...) VEXIL_PRINTF(1, 2);
// The same for a location given here rather than the one in loadDiagnostics().
void showLoadErrorAt(const std::string& fileName, std::int64_t line, const char* format, ...)
    VEXIL_PRINTF(3, 4);
// Shows the message, without a location, in a warning box.
void showPlainError(const char* format, ...) VEXIL_PRINTF(1, 2);
// Writes the message to standard output as it stands (never used as a format again);
// when `counted` is non-zero it also becomes lastError and errorCount goes up by one.
void logLoadError(int counted, const char* format, ...) VEXIL_PRINTF(2, 3);

// The text showLoadError shows for a message: the message and its location.
std::string locatedMessage(const std::string& message);
std::string locatedMessageAt(const std::string& message, const std::string& fileName,
                             std::int64_t line);
