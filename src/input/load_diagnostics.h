#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "util/format.h"

class LoadSink;

// Where reading stands and what the data reader counted. One instance for the process.
struct LoadDiagnostics {
    std::string fileName;          // named in located messages
    std::int64_t currentLine = 0;  // line named in located messages (1 = the first)
    std::int32_t errorCount = 0;   // counted errors since the last reset
    std::string lastError;         // text of the last counted error
    // The sink of the load that runs (LoadSinkScope); null: boxSink(), boxes and standard
    // output, as for messages outside any load (an object added by hand).
    LoadSink* sink = nullptr;

    // The data reader clears the count at the start of every read.
    void resetCount() {
        errorCount = 0;
        lastError.clear();
    }
};

LoadDiagnostics& loadDiagnostics();

// The messages of the parsers and readers go to the load's sink for the life of the scope:
// they are called too deep to be handed the load (cmdfile/load_run.h) itself.
class LoadSinkScope {
  public:
    explicit LoadSinkScope(LoadSink& sink);
    ~LoadSinkScope();
    LoadSinkScope(const LoadSinkScope&) = delete;
    LoadSinkScope& operator=(const LoadSinkScope&) = delete;

  private:
    LoadSink* outer_;
};

// The sink messages go to now: the running load's, else boxSink().
LoadSink& currentLoadSink();

// Shows the message with its location ("%s\nFile: '%s'  Line %d\n") through the sink (a
// warning box unless the load says otherwise).
void showLoadError(const char* format, ...) VEXIL_PRINTF(1, 2);
// The same for a location given here rather than the one in loadDiagnostics().
void showLoadErrorAt(const std::string& fileName, std::int64_t line, const char* format, ...)
    VEXIL_PRINTF(3, 4);
// Shows the message, without a location, through the sink.
void showPlainError(const char* format, ...) VEXIL_PRINTF(1, 2);
// Writes the message to the sink's counted output (standard output unless the load says
// otherwise) as it stands (never used as a format again);
// when `counted` is non-zero it also becomes lastError and errorCount goes up by one.
void logLoadError(int counted, const char* format, ...) VEXIL_PRINTF(2, 3);

// The text showLoadError shows for a message: the message and its location.
std::string locatedMessage(const std::string& message);
std::string locatedMessageAt(const std::string& message, const std::string& fileName,
                             std::int64_t line);
