#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cmdfile/command_stream.h"

class LineReader;

// Looks for the label line (`:name` exactly, after any leading white space, then the end of
// the line or a blank) from where the reader stands; the reader is then at the line after it.
// Shows "tag not found" through the reader's log when the input ends first, saying why when
// `file` (the command file read) is a stream whose copy stopped short
// (CommandStream::copyCutShort). The log's current line follows the reader.
bool searchLabel(LineReader& lines, const char* label, const CommandStream* file = nullptr);

// Says, through the file's log, that the data under `label` ran into the end of the copy of a
// stream that stopped short (CommandStream::copyCutShort), so that only its start was read.
void reportCutShortBlock(const std::string& label, const CommandStream& file);

// Where the labels of a command file are, found in one pass over it, which goes on only as far
// as the labels asked for need: a file that keeps 500 data sets under labels is read once, not
// once for each `plot :label`. Every line counts, the lines of data sections and embedded data
// too, and the first line that names a label wins: the places and the messages are those of
// searchLabel from the first line.
class LabelIndex {
  public:
    explicit LabelIndex(CommandStream& file) : file_(file) {}

    // See CommandStream::readAfterLabel.
    std::unique_ptr<CommandStream::Reread> readAfter(const std::string& label, bool& missing);

    // More distinct labels than this are not kept; a label not among them is searched for
    // from the first line, as if there were no index.
    static constexpr std::size_t kMaxLabels = 100000;

  private:
    struct Place {
        std::int64_t offset = 0;  // of the line after the label line
        std::int64_t line = 0;    // the label line
    };
    // Reads on until `label` is met or the file ends; true when it was met.
    bool scanFor(const std::string& label, Place& place);
    std::unique_ptr<CommandStream::Reread> searchFromStart(const std::string& label, bool& missing);

    CommandStream& file_;
    std::unique_ptr<CommandStream::Reread> scan_;  // the one pass, where it stopped
    bool scanEnded_ = false;
    bool full_ = false;  // a label was left out of the table
    std::unordered_map<std::string, Place> places_;
    std::vector<std::int64_t> skippedLines_;  // over-long lines the pass met, in order
};
