/*
 * Builds a load's messages and routes them. Each LoadLog call formats its text, adds a location
 * when asked, wraps the text in a LoadMessage and hands it to deliver. deliver is the one place
 * where counted errors are tallied before the sink sees a message. RecordingSink keeps messages in
 * order, so that a later replay through another log both shows and counts them there.
 */
#include "input/load_log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

std::string locatedMessageAt(const std::string& message, const std::string& fileName,
                             std::int64_t line) {
    // Built by concatenation, not by a format: the message and the file name are user text.
    return message + "\nFile: '" + fileName + "'  Line " + std::to_string(line) + "\n";
}

std::string LoadLog::located(const std::string& message) const {
    return locatedMessageAt(message, fileName, currentLine);
}

void LoadLog::deliver(const LoadMessage& message) {
    // Only a written message flagged as counted raises errorCount and replaces lastError; shown
    // messages never count.
    if (message.kind == LoadMessage::Kind::Written && message.counted) {
        lastError = message.text;
        ++errorCount;
    }
    sink_->take(message);
}

void LoadLog::errorText(const std::string& message) {
    // A shown message carries counted=false, so it leaves errorCount as it was.
    deliver({LoadMessage::Kind::Shown, located(message), currentLine, false});
}

void LoadLog::errorTextAt(const std::string& file, std::int64_t line, const std::string& message) {
    deliver({LoadMessage::Kind::Shown, locatedMessageAt(message, file, line), line, false});
}

void LoadLog::plainText(const std::string& message) {
    deliver({LoadMessage::Kind::Shown, message, currentLine, false});
}

void LoadLog::countedText(bool isCounted, std::string message) {
    deliver({LoadMessage::Kind::Written, std::move(message), currentLine, isCounted});
}

void LoadLog::error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = vformatString(format, args);
    va_end(args);
    errorText(message);
}

void LoadLog::errorAt(const std::string& file, std::int64_t line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = vformatString(format, args);
    va_end(args);
    errorTextAt(file, line, message);
}

void LoadLog::plain(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = vformatString(format, args);
    va_end(args);
    plainText(message);
}

void LoadLog::counted(int isCounted, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = vformatString(format, args);
    va_end(args);
    countedText(isCounted != 0, std::move(message));
}

void RecordingSink::show(const std::string& text) {
    messages_.push_back({LoadMessage::Kind::Shown, text, 0, false});
}

void RecordingSink::take(const LoadMessage& message) {
    messages_.push_back(message);
}

void RecordingSink::replayInto(LoadLog& log) {
    // Delivering through the target log, and not through its sink, makes each counted message
    // count in that log.
    for (const LoadMessage& message : messages_)
        log.deliver(message);
    // Cleared so that a second replay does not deliver the same messages twice.
    messages_.clear();
}
