#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cmdfile/command_stream.h"
#include "cmdfile/label_index.h"
#include "cmdfile/load_run.h"
#include "cmdfile/plot_command.h"
#include "input/line_buffer.h"
#include "input/load_diagnostics.h"
#include "input/load_sink.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "temp_files.h"

namespace {

// What one lookup gave: found or not, the line messages name, the messages, and the next
// lines with their numbers.
std::string lookupDigest(std::unique_ptr<CommandStream::Reread> input, CapturingHost& host) {
    std::string d = input ? "found" : "missing";
    d += " at " + std::to_string(loadDiagnostics().currentLine) + "\n";
    for (const auto& box : host.boxes)
        d += "box: " + box.text + "\n";
    host.boxes.clear();
    if (!input) return d;
    char* line = nullptr;
    std::size_t length = 0;
    for (int i = 0; i < 3 && input->lines->next(line, length); ++i)
        d += std::to_string(input->lines->lineCount()) + ": " + std::string(line, length) + "\n";
    return d;
}

// The lookups of `labels` in `content`, each by the search from the first line (`indexed`
// false) or through the index, with the file read from disk or through a pipe.
std::string lookups(const std::string& content, const std::vector<std::string>& labels,
                    std::size_t maxLine, bool indexed, bool pipe, const TempDir& dir,
                    CapturingHost& host) {
    std::FILE* f = nullptr;
    std::thread writer;
    if (pipe) {
        int fds[2];
        if (::pipe(fds) != 0) return "no pipe";
        f = fdopen(fds[0], "rb");
        writer = std::thread([&content, fd = fds[1]] { writeAllAndClose(fd, content); });
    } else {
        f = std::fopen(dir.write("labels.cmd", content).c_str(), "rb");
    }
    std::string d;
    {
        CommandStream stream(f, "labels.cmd");
        stream.setMaxLineLength(maxLine);
        for (const std::string& label : labels) {
            d += label + ": ";
            if (indexed) {
                bool missing = false;
                d += lookupDigest(stream.readAfterLabel(label, missing), host);
            } else {
                std::unique_ptr<CommandStream::Reread> input = stream.readAgain();
                if (!searchLabel(*input->lines, label.c_str())) input.reset();
                d += lookupDigest(std::move(input), host);
            }
        }
        // The pipe is read to its end, so that the writer finishes.
        char* line = nullptr;
        std::size_t length = 0;
        while (stream.lines().next(line, length)) {
        }
        host.boxes.clear();
    }
    if (writer.joinable()) writer.join();
    std::fclose(f);
    return d;
}

// Every lookup through the index gives what the search from the first line gave: the same
// line, the same line numbers after it, the same messages (over-long lines included) in the
// same order, from a file and from a pipe.
TEST(LabelIndex, FindsWhatTheSearchFromTheFirstLineFinds) {
    std::string many;
    for (int i = 0; i < static_cast<int>(LabelIndex::kMaxLabels) + 50; ++i)
        many += ":l" + std::to_string(i) + "\n" + std::to_string(i) + " 1\n";
    const struct {
        const char* name;
        std::string content;
        std::vector<std::string> labels;
        std::size_t maxLine;
    } cases[] = {
        {"duplicates: the first wins", ":a\n1 1\nend\n  :a\n2 2\n", {":a", ":a", ":b"}, 100},
        {"missing, then found later", "x\n:a more\n1 1\n", {":zz", ":a", ":zz"}, 100},
        {"label before and after use", ":b\n1\n:c\n2\n:a\n3\n", {":a", ":b", ":c", ":a"}, 100},
        {"over-long lines are reported as the search did",
         "xxxxxxxxxxxxxxxxxxxx\n:a\n1 1\nyyyyyyyyyyyyyyyyyyyy\n:b\n2 2\nzzzzzzzzzzzzzzzzzz\n",
         {":b", ":a", ":c", ":b"},
         8},
        {"an over-long label line names nothing",
         ":aaaaaaaaaaaaaaaaaaa\n:a\n1\n",
         {":aaaaaaaaaaaaaaaaaaa", ":a"},
         8},
        {"exact names only: prefix, tab, leading blanks",
         "\t :ab c\n:a\tz\n:a\n5 5\n",
         {":a", ":ab", ":a\tz", ":"},
         100},
        {"a label with a blank is matched as the search did",
         ":a b c\n1\n:a b\n2\n",
         {":a b", ":a"},
         100},
        {"carriage returns and a last line without a line feed",
         ":a\r\n1 1\r\n:b",
         {":b", ":a"},
         100},
        {"a NUL byte ends the name", std::string(":a\0x\n1\n:b\n", 10), {":a", ":b"}, 100},
        {"labels inside data",
         "1 2\n:in\n3 4\nend\nplot embeded\n:em\n5\nend\n",
         {":em", ":in"},
         100},
        {"more labels than the table keeps", many, {":l100040", ":l5", ":l100049", ":none"}, 100},
    };
    for (const auto& c : cases) {
        for (const bool pipe : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (pipe ? " (pipe)" : " (file)"));
            TempDir dir;
            ScopedCapturingHost host;
            loadDiagnostics().clear();
            const std::string searched =
                lookups(c.content, c.labels, c.maxLine, false, pipe, dir, host);
            loadDiagnostics().clear();
            const std::string indexed =
                lookups(c.content, c.labels, c.maxLine, true, pipe, dir, host);
            EXPECT_EQ(indexed, searched);
        }
    }
}

// A pipe that a thread fills with `content` and then closes; the thread is joined at the end.
class FilledPipe {
  public:
    explicit FilledPipe(const std::string& content) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        file_ = fdopen(fds[0], "rb");
        writer_ = std::thread([content, fd = fds[1]] { writeAllAndClose(fd, content); });
    }
    ~FilledPipe() {
        if (writer_.joinable()) writer_.join();
        if (file_) std::fclose(file_);
    }
    std::FILE* file() const { return file_; }

  private:
    std::FILE* file_ = nullptr;
    std::thread writer_;
};

std::string lookupAll(CommandStream& stream, const std::vector<std::string>& labels,
                      CapturingHost& host) {
    std::string d;
    for (const std::string& label : labels) {
        bool missing = false;
        d += label + ": " + lookupDigest(stream.readAfterLabel(label, missing), host);
    }
    return d;
}

// The lines the main reader gives from where it stands to the end.
std::int64_t drain(CommandStream& stream) {
    char* line = nullptr;
    std::size_t length = 0;
    std::int64_t n = 0;
    while (stream.lines().next(line, length))
        ++n;
    return n;
}

std::int64_t lineCount(const std::string& text) {
    const auto feeds = std::count(text.begin(), text.end(), '\n');
    return feeds + (text.empty() || text.back() == '\n' ? 0 : 1);
}

// Fault: a piped command file was copied whole to the temporary folder (3 GB of comments
// piped in made a 3 GB copy). Only what a label lookup can read is kept: from the first label
// line on. The lookups find what they find in a file, whether asked for after the main reader
// passed the labels or before it came to them, and the main reader still gets every line.
TEST(LabelIndex, APipedCommandFileIsCopiedFromItsFirstLabelOn) {
    std::string comments;
    for (int i = 0; i < 50000; ++i)
        comments += "# comment line " + std::to_string(i) + ", never read again\n";
    const struct {
        const char* name;
        std::string beforeLabels;
        std::string fromFirstLabel;
        std::vector<std::string> labels;
    } cases[] = {
        {"comment lines, then labels", comments, ":a\n1 1\nend\n:b\n2 2\n", {":b", ":a", ":c"}},
        {"a label line after blanks; a ':' inside a line is none",
         comments + "x :a\n",
         " \t:a\n3 3\n",
         {":a", ":x"}},
        {"no label at all", comments, "", {":a"}},
        {"a label on the first line", "", ":a\n1\n:b\n2\n", {":b", ":a"}},
        {"a label with a blank, found by the search from the first line",
         comments,
         ":a b\n1\n:a\n2\n",
         {":a b", ":a"}},
    };
    for (const auto& c : cases) {
        const std::string content = c.beforeLabels + c.fromFirstLabel;
        TempDir dir;
        ScopedCapturingHost host;
        loadDiagnostics().clear();
        std::string expected;
        {
            std::FILE* f = std::fopen(dir.write("labels.cmd", content).c_str(), "rb");
            ASSERT_NE(f, nullptr);
            CommandStream stream(f, "labels.cmd");
            expected = lookupAll(stream, c.labels, host);
            std::fclose(f);
        }
        for (const bool mainReadFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (mainReadFirst ? " (after)" : " (before)"));
            loadDiagnostics().clear();
            FilledPipe pipe(content);
            ASSERT_NE(pipe.file(), nullptr);
            CommandStream stream(pipe.file(), "labels.cmd", StreamCopy::FromFirstLabel);
            EXPECT_TRUE(stream.isStream());
            std::int64_t lines = 0;
            if (mainReadFirst) {
                lines = drain(stream);
                EXPECT_EQ(stream.copiedBytes(), static_cast<std::int64_t>(c.fromFirstLabel.size()));
            } else {
                char* line = nullptr;
                std::size_t length = 0;
                if (stream.lines().next(line, length)) ++lines;
            }
            EXPECT_EQ(lookupAll(stream, c.labels, host), expected);
            lines += drain(stream);
            EXPECT_EQ(lines, lineCount(content));
            EXPECT_FALSE(stream.copyCutShort());
        }
    }
}

// Fault: the copy had no bound. Past it the copy stops: a label that lies beyond is reported
// as such, an earlier one is still found, and the main reader loses no line whichever reader
// came to the bound.
TEST(LabelIndex, APipeLongerThanTheCopysBoundSaysSoForALaterLabel) {
    std::string content = ":a\n1 1\n";
    for (int i = 0; i < 2000; ++i)
        content += "2 2\n";
    content += ":b\n3 3\n";
    for (const bool mainReadFirst : {true, false}) {
        SCOPED_TRACE(mainReadFirst ? "the main reader first" : "the lookup first");
        ScopedCapturingHost host;
        loadDiagnostics().clear();
        FilledPipe pipe(content);
        ASSERT_NE(pipe.file(), nullptr);
        CommandStream stream(pipe.file(), "labels.cmd", StreamCopy::FromFirstLabel);
        stream.setCopyBound(1024);
        std::int64_t lines = mainReadFirst ? drain(stream) : 0;
        bool missing = false;
        EXPECT_EQ(stream.readAfterLabel(":b", missing), nullptr);
        EXPECT_TRUE(missing);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_NE(host.boxes[0].text.find("':b' tag not found: the command file is a stream too "
                                          "long to read its labels again"),
                  std::string::npos)
            << host.boxes[0].text;
        EXPECT_NE(stream.readAfterLabel(":a", missing), nullptr);
        lines += drain(stream);
        EXPECT_EQ(lines, lineCount(content));
        EXPECT_TRUE(stream.copyCutShort());
        EXPECT_LE(stream.copiedBytes(), 1024);
    }
}

// A labelled block that runs past the end of a copy cut short is read as far as the copy goes,
// and the message says the rest was missed.
TEST(LabelIndex, ABlockPastTheCopysBoundIsSaidToBeCutShort) {
    std::string content = ":a\n";
    for (int i = 0; i < 2000; ++i)
        content += std::to_string(i) + " 1\n";
    content += "end\n";
    ScopedCapturingHost host;
    loadDiagnostics().clear();
    processValues() = ProcessValues{};
    FilledPipe pipe(content);
    ASSERT_NE(pipe.file(), nullptr);
    CommandStream stream(pipe.file(), "labels.cmd", StreamCopy::FromFirstLabel);
    stream.setCopyBound(1024);
    EXPECT_EQ(drain(stream), lineCount(content));
    PlotState state;
    state.commandFileName = "labels.cmd";
    LoadRun run{LoadRequest{}, boxSink()};
    runPlotLine(state, run, &stream, ":a");
    ASSERT_EQ(state.objectCount, 1);
    EXPECT_GT(state.object(0).pointCount, 0);
    EXPECT_LT(state.object(0).pointCount, 2000);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("':a' data cut short: the command file is a stream too "
                                      "long to read its labels again"),
              std::string::npos)
        << host.boxes[0].text;
}

}  // namespace
