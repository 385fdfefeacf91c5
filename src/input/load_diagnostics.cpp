/*
 * Gives the process one shared LoadLog whose messages go to whichever sink the innermost
 * LoadSinkScope installed, and to boxSink() when no scope is in force. Scopes nest by saving the
 * previous sink and restoring it when they are destroyed, so they must end in the reverse order of
 * their creation. Each free function formats its arguments once and passes the finished text to
 * that shared log.
 */
#include "input/load_diagnostics.h"

#include <cstdarg>
#include <cstdio>

#include "input/load_sink.h"

namespace {

// The innermost sink installed by a LoadSinkScope; null when no scope is in force.
LoadSink* gScopedSink = nullptr;

// Hands everything on to the sink in force when it is given.
class CurrentSink : public LoadSink {
  public:
    // Each call looks the sink up again, so the static log built once below follows the scopes
    // opened and closed after it was made.
    void show(const std::string& text) override { currentLoadSink().show(text); }
    void take(const LoadMessage& message) override { currentLoadSink().take(message); }
    std::FILE* countedOutput() const override { return currentLoadSink().countedOutput(); }
    std::FILE* manualOutput() const override { return currentLoadSink().manualOutput(); }
};

}  // namespace

LoadLog& loadDiagnostics() {
    static CurrentSink sink;
    static LoadLog instance(sink);
    return instance;
}

// The sink in force is saved here so that the destructor can put it back, which lets an inner
// scope end without losing the outer one.
LoadSinkScope::LoadSinkScope(LoadSink& sink) : outer_(gScopedSink) {
    gScopedSink = &sink;
}

LoadSinkScope::~LoadSinkScope() {
    gScopedSink = outer_;
}

LoadSink& currentLoadSink() {
    return gScopedSink ? *gScopedSink : boxSink();
}

std::string locatedMessage(const std::string& message) {
    return loadDiagnostics().located(message);
}

void showLoadError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Formatted here once; the log is given the finished text and never reads it as a format
    // again.
    const std::string message = vformatString(format, args);
    va_end(args);
    loadDiagnostics().errorText(message);
}

void showLoadErrorAt(const std::string& fileName, std::int64_t line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = vformatString(format, args);
    va_end(args);
    loadDiagnostics().errorTextAt(fileName, line, message);
}

void showPlainError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = vformatString(format, args);
    va_end(args);
    loadDiagnostics().plainText(message);
}

void logLoadError(int counted, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = vformatString(format, args);
    va_end(args);
    loadDiagnostics().countedText(counted != 0, std::move(message));
}
