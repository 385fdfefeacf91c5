/*
 * Finds label lines in a command file, either by scanning a reader from where it stands
 * (searchLabel) or through LabelIndex, which keeps one reread of the file going and records each
 * label's place as it passes it. Later lookups then open a reader straight at the stored offset
 * through CommandStream::readFrom. Over-long lines that the pass skipped quietly are remembered
 * and reported on each lookup, but only up to the label found, so the messages match those of a
 * search from the first line. A label holding a blank, or one that may have been left out of a
 * full table, is looked for with a fresh search from the first line instead.
 */
#include "cmdfile/label_index.h"

#include <algorithm>
#include <cstring>

#include "input/line_buffer.h"
#include "input/load_diagnostics.h"
#include "util/text.h"

namespace {

// The label a line names: from its ':' to the first blank (a space only) or its end; null
// when the line names none.
const char* labelOfLine(const char* line, const char*& end) {
    line = skipAsciiSpace(line);
    if (*line != ':') return nullptr;
    end = line;
    // The name kept includes its leading ':', as the labels asked for do (":name"); a tab does not
    // end it.
    while (*end != '\0' && *end != ' ')
        ++end;
    return line;
}

// `file`: the command file searched, when it may be a stream whose copy stopped short.
void reportMissing(const std::string& label, const CommandStream* file) {
    if (file && file->copyCutShort()) {
        showLoadError(
            "WARN: plot :%s  ; '%s' tag not found: the command file is a stream too "
            "long to read its labels again (%lld MiB kept from its first label on).\n",
            label.c_str(), label.c_str(), static_cast<long long>(file->copyBound() >> 20));
        return;
    }
    showLoadError("WARN: plot :%s  ; '%s' tag not found.\n", label.c_str(), label.c_str());
}

}  // namespace

void reportCutShortBlock(const std::string& label, const CommandStream& file) {
    showLoadError(
        "WARN: plot :%s  ; '%s' data cut short: the command file is a stream too long "
        "to read its labels again (%lld MiB kept from its first label on).\n",
        label.c_str(), label.c_str(), static_cast<long long>(file.copyBound() >> 20));
}

bool searchLabel(LineReader& lines, const char* label, const CommandStream* file) {
    LoadDiagnostics& diag = loadDiagnostics();
    const std::size_t labelLength = std::strlen(label);
    char* line = nullptr;
    std::size_t length = 0;
    while (lines.next(line, length)) {
        diag.currentLine = lines.lineCount();
        const char* p = skipAsciiSpace(line);
        if (*p != ':') continue;
        // A prefix match that must end at the line's end or a blank: ":a" matches ":a 1" but not
        // ":ab".
        if (std::strncmp(p, label, labelLength) == 0 &&
            (p[labelLength] == '\0' || p[labelLength] == ' '))
            return true;
    }
    reportMissing(label, file);
    return false;
}

bool LabelIndex::scanFor(const std::string& label, Place& place) {
    char* line = nullptr;
    std::size_t length = 0;
    while (!scanEnded_ && scan_->lines->next(line, length)) {
        LineReader& lines = *scan_->lines;
        // Skipped lines are noted, not reported here (the reader is quiet), so readAfter can
        // report them on each lookup.
        if (lines.lastLineSkipped()) {
            skippedLines_.push_back(lines.lineCount());
            continue;
        }
        const char* end = nullptr;
        const char* name = labelOfLine(line, end);
        if (!name) continue;
        // nextLineOffset is already past the label line, so the place is that of the data after
        // it, while lineCount is the label line's own number.
        const Place here{scan_->nextLineOffset(), lines.lineCount()};
        const std::size_t nameLength = static_cast<std::size_t>(end - name);
        const bool wanted =
            nameLength == label.size() && std::memcmp(name, label.data(), nameLength) == 0;
        // The wanted label is stored even past kMaxLabels; emplace leaves an earlier place of a
        // repeated name in place. full_ marks that some name was dropped, so a later miss cannot
        // be trusted.
        if (places_.size() < kMaxLabels || wanted) {
            places_.emplace(std::string(name, nameLength), here);  // the first one stays
        } else if (places_.find(std::string(name, nameLength)) == places_.end()) {
            full_ = true;
        }
        if (wanted) {
            place = here;
            return true;
        }
    }
    // Once ended, scanFor returns false at once and only the table answers.
    scanEnded_ = true;
    return false;
}

std::unique_ptr<CommandStream::Reread> LabelIndex::searchFromStart(const std::string& label,
                                                                   bool& missing) {
    std::unique_ptr<CommandStream::Reread> input = file_.readAgain();
    if (!input) return nullptr;
    if (!searchLabel(*input->lines, label.c_str(), &file_)) {
        missing = true;
        return nullptr;
    }
    return input;
}

std::unique_ptr<CommandStream::Reread> LabelIndex::readAfter(const std::string& label,
                                                             bool& missing) {
    missing = false;
    // A label with a blank in it (given in quotes) is never a whole label of a line, but the
    // search matches it as the start of one.
    if (label.find(' ') != std::string::npos) return searchFromStart(label, missing);
    if (!scan_) {
        scan_ = file_.readAgain();
        if (!scan_) return nullptr;
        // Quiet skips defer the over-long-line messages to the loop below.
        scan_->lines->setQuietSkips(true);
    }
    Place place;
    bool found = false;
    const auto known = places_.find(label);
    if (known != places_.end()) {
        place = known->second;
        found = true;
    } else {
        found = scanFor(label, place);
        if (!found && full_) return searchFromStart(label, missing);
    }
    // The search from the first line showed a message for every over-long line it passed.
    LineReader& lines = *scan_->lines;
    for (const std::int64_t skipped : skippedLines_) {
        if (found && skipped > place.line) break;
        LineReader::reportSkippedLine(loadDiagnostics(), file_.path(), skipped,
                                      lines.maxLineLength());
    }
    LoadDiagnostics& diag = loadDiagnostics();
    if (!found) {
        diag.currentLine = lines.lineCount();
        reportMissing(label, &file_);
        missing = true;
        return nullptr;
    }
    diag.currentLine = place.line;
    // The line count makes the new reader's line numbers those of the file.
    return file_.readFrom(place.offset, place.line);
}
