#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// One message of a load as it leaves the load's log (input/load_log.h).
struct LoadMessage {
    enum class Kind {
        Shown,    // for the user to see now (show)
        Written,  // one line for the counted output, as it stands
    };
    Kind kind = Kind::Shown;
    std::string text;       // as shown or written, its location included
    std::int64_t line = 0;  // the line the message names or the log stood at
    bool counted = false;   // a written message that counts as an error
};

// Where the messages of one load go. The command-file reader, the data reader and the parsers
// say what went wrong; the sink decides who hears it: a warning box by default, the status
// bar on a reload that a change of the files set off, standard error for vexil-render.
class LoadSink {
  public:
    virtual ~LoadSink() = default;

    // A message the user is to see now (a box where there is someone to click it).
    virtual void show(const std::string& text) = 0;
    // Where counted messages (one line each, as they stand) are written.
    virtual std::FILE* countedOutput() const = 0;
    // Where `usage` writes the manual.
    virtual std::FILE* manualOutput() const = 0;

    // A message of the load's log: a shown one goes to show(), a written one to
    // countedOutput().
    virtual void take(const LoadMessage& message);
};

// Every message in a warning box of the host in force; counted messages and the manual to
// the streams given (null: standard output, as it stands when written).
class BoxSink : public LoadSink {
  public:
    explicit BoxSink(std::FILE* counted = nullptr, std::FILE* manual = nullptr)
        : counted_(counted), manual_(manual) {}

    void show(const std::string& text) override;
    std::FILE* countedOutput() const override { return counted_ ? counted_ : stdout; }
    std::FILE* manualOutput() const override { return manual_ ? manual_ : stdout; }

  private:
    std::FILE* counted_;
    std::FILE* manual_;
};

// Every message on the status bar's message pane of the host in force, its lines joined: a
// reload that runs unasked, maybe several times a second, raises no box (a file caught half
// written would otherwise raise one at every change).
class StatusBarSink : public BoxSink {
  public:
    void show(const std::string& text) override;
};

// The sink of a load that is given none: boxes, standard output. It holds no state.
LoadSink& boxSink();
