#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "util/format.h"

// Where reading stands and what the data reader counted. One instance for the process.
struct LoadDiagnostics {
    std::string fileName;                // named in located messages
    std::int32_t currentLine = 0;        // line named in located messages
    std::int32_t errorCount = 0;         // counted errors since the last reset
    std::string lastError;               // text of the last counted error
    std::FILE* countedOutput = nullptr;  // where counted messages go; null: standard output

    // The data reader clears the count at the start of every read.
    void resetCount() {
        errorCount = 0;
        lastError.clear();
    }
};

LoadDiagnostics& loadDiagnostics();

// Shows the message with its location ("%s\nFile: '%s'  Line %d\n") in a warning box.
void showLoadError(const char* format, ...) VEXIL_PRINTF(1, 2);
// Shows the message, without a location, in a warning box.
void showPlainError(const char* format, ...) VEXIL_PRINTF(1, 2);
// Writes the message to standard output as it stands (never used as a format again);
// when `counted` is non-zero it also becomes lastError and errorCount goes up by one.
void logLoadError(int counted, const char* format, ...) VEXIL_PRINTF(2, 3);

// The text showLoadError shows for a message: the message and its location.
std::string locatedMessage(const std::string& message);
