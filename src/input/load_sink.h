#pragma once

#include <cstdio>
#include <string>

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
