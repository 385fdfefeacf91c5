#include "input/load_diagnostics.h"

#include <cstdarg>
#include <cstdio>

#include "input/load_sink.h"

LoadDiagnostics& loadDiagnostics() {
    static LoadDiagnostics instance;
    return instance;
}

LoadSinkScope::LoadSinkScope(LoadSink& sink) : outer_(loadDiagnostics().sink) {
    loadDiagnostics().sink = &sink;
}

LoadSinkScope::~LoadSinkScope() {
    loadDiagnostics().sink = outer_;
}

LoadSink& currentLoadSink() {
    LoadSink* sink = loadDiagnostics().sink;
    return sink ? *sink : boxSink();
}

std::string locatedMessageAt(const std::string& message, const std::string& fileName,
                             std::int64_t line) {
    // Built by concatenation, not by a format: the message and the file name are user text.
    return message + "\nFile: '" + fileName + "'  Line " + std::to_string(line) + "\n";
}

std::string locatedMessage(const std::string& message) {
    const LoadDiagnostics& d = loadDiagnostics();
    return locatedMessageAt(message, d.fileName, d.currentLine);
}

void showLoadError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = vformatString(format, args);
    va_end(args);
    currentLoadSink().show(locatedMessage(message));
}

void showLoadErrorAt(const std::string& fileName, std::int64_t line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = vformatString(format, args);
    va_end(args);
    currentLoadSink().show(locatedMessageAt(message, fileName, line));
}

void showPlainError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = vformatString(format, args);
    va_end(args);
    currentLoadSink().show(message);
}

void logLoadError(int counted, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = vformatString(format, args);
    va_end(args);
    LoadDiagnostics& d = loadDiagnostics();
    std::fwrite(message.data(), 1, message.size(), currentLoadSink().countedOutput());
    if (counted) {
        d.lastError = std::move(message);
        ++d.errorCount;
    }
}
