#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "input/load_log.h"
#include "util/format.h"

class LoadSink;

// The log of the load that runs, for the layers that are not yet handed one: one instance
// for the process, whose messages go to the sink of the LoadSinkScope in force.
using LoadDiagnostics = LoadLog;

LoadLog& loadDiagnostics();

// The messages of loadDiagnostics() go to the load's sink for the life of the scope.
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

// loadDiagnostics().error and its kin, as free functions.
void showLoadError(const char* format, ...) VEXIL_PRINTF(1, 2);
void showLoadErrorAt(const std::string& fileName, std::int64_t line, const char* format, ...)
    VEXIL_PRINTF(3, 4);
void showPlainError(const char* format, ...) VEXIL_PRINTF(1, 2);
void logLoadError(int counted, const char* format, ...) VEXIL_PRINTF(2, 3);

// The text showLoadError shows for a message: the message and its location.
std::string locatedMessage(const std::string& message);
