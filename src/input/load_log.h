#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/load_sink.h"
#include "util/format.h"
#include "util/load_control.h"

// The messages of one load and what they counted, with the load's control (its progress out,
// its stop in). Every parser and reader a load runs is handed the load's log; nothing of it is
// shared between loads, so two reads (two threads, two pieces of one file) each report through
// their own.
//
// The located messages name fileName and currentLine as they stand when the message is made:
// the reader of the file keeps them up to date.
class LoadLog {
  public:
    // `control` (when given) is the load's: its reads report their progress to it and end
    // when it asks them to stop. Without one nobody listens and nothing stops the reads.
    explicit LoadLog(LoadSink& sink, LoadControl* control = nullptr)
        : sink_(&sink), control_(control) {}
    LoadLog(const LoadLog&) = delete;
    LoadLog& operator=(const LoadLog&) = delete;

    std::string fileName;          // named in located messages
    std::int64_t currentLine = 0;  // line named in located messages (1 = the first)
    std::int32_t errorCount = 0;   // counted errors since the last reset
    std::string lastError;         // text of the last counted error

    // Where the messages go.
    LoadSink& sink() const { return *sink_; }
    // The load's control, or nullptr (see the constructor).
    LoadControl* control() const { return control_; }

    // How far a read has got (LoadControl::report); false once the load was told to stop.
    bool reportProgress(long long bytesDone, long long bytesTotal) const {
        return !control_ || control_->report(bytesDone, bytesTotal);
    }
    bool stopRequested() const { return control_ && control_->stopRequested(); }

    // The data reader clears the count at the start of every read.
    void resetCount() {
        errorCount = 0;
        lastError.clear();
    }
    // No file, line 0, nothing counted.
    void clear() {
        fileName.clear();
        currentLine = 0;
        resetCount();
    }

    // Shows the message with its location ("%s\nFile: '%s'  Line %d\n").
    void error(const char* format, ...) VEXIL_PRINTF(2, 3);
    // The same for a location given here rather than the log's own.
    void errorAt(const std::string& file, std::int64_t line, const char* format, ...)
        VEXIL_PRINTF(4, 5);
    // Shows the message without a location.
    void plain(const char* format, ...) VEXIL_PRINTF(2, 3);
    // Writes the message to the counted output as it stands (never used as a format again);
    // when `isCounted` is non-zero it also becomes lastError and errorCount goes up by one.
    void counted(int isCounted, const char* format, ...) VEXIL_PRINTF(3, 4);

    // The same for texts already made.
    void errorText(const std::string& message);
    void errorTextAt(const std::string& file, std::int64_t line, const std::string& message);
    void plainText(const std::string& message);
    void countedText(bool isCounted, std::string message);

    // The text error() shows for a message: the message and the log's location.
    std::string located(const std::string& message) const;

    // Hands one finished message on to the sink; a counted one is counted here first.
    void deliver(const LoadMessage& message);

  private:
    LoadSink* sink_;
    LoadControl* control_;
};

// The message and its location as a located box shows them.
std::string locatedMessageAt(const std::string& message, const std::string& fileName,
                             std::int64_t line);

// A sink that keeps what it is given, in order, for a log whose messages are to be heard
// later: a read that runs beside others (a worker's piece of a file) reports into its own
// log over one of these, and the one who joins the pieces replays each piece's messages, in
// the order of the pieces, through the load's real log. Not shared between threads.
class RecordingSink : public LoadSink {
  public:
    void show(const std::string& text) override;
    void take(const LoadMessage& message) override;
    // Nothing a read reports is written here directly (counted messages come through take);
    // what a caller writes all the same goes to standard output.
    std::FILE* countedOutput() const override { return stdout; }
    std::FILE* manualOutput() const override { return stdout; }

    const std::vector<LoadMessage>& messages() const { return messages_; }
    // Delivers every message kept, in order, through `log` (its sink shows them, its count
    // takes the counted ones) and forgets them.
    void replayInto(LoadLog& log);

  private:
    std::vector<LoadMessage> messages_;
};
