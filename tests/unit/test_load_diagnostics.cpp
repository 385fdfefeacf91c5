/*
 * Checks the process-wide load diagnostics. showLoadError puts up a warning box with the message
 * followed by a line naming the file and line. showPlainError shows its text alone. logLoadError
 * writes to standard output: when its first argument is 1 it also adds to errorCount and keeps the
 * text as lastError, and when it is 0 it does neither. The fixture clears the shared diagnostics
 * before each test and captures the host's boxes, which lets each test inspect exactly what it
 * produced.
 */
#include <gtest/gtest.h>

#include <string>

#include "input/load_diagnostics.h"
#include "support/capturing_host.h"

namespace {

class LoadDiagnosticsTest : public ::testing::Test {
  protected:
    // loadDiagnostics() is one object for the whole process, so without this clear a file name,
    // count or lastError left by an earlier test would show up in the next one.
    void SetUp() override { loadDiagnostics().clear(); }
    ScopedCapturingHost host;
};

TEST_F(LoadDiagnosticsTest, LocatedMessageNamesFileAndLine) {
    loadDiagnostics().fileName = "plot.cmd";
    loadDiagnostics().currentLine = 7;
    // The trailing space of the format stays in the text, right before the newline that starts the
    // location line.
    showLoadError("Invalid time entry:  %s ", "12");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(host.boxes[0].warning);
    EXPECT_EQ(host.boxes[0].text, "Invalid time entry:  12 \nFile: 'plot.cmd'  Line 7\n");
    EXPECT_EQ(loadDiagnostics().errorCount, 0);  // nothing is counted
}

TEST_F(LoadDiagnosticsTest, PlainMessageHasNoLocation) {
    loadDiagnostics().fileName = "plot.cmd";
    showPlainError(" malloc failure!  morePoints()");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, " malloc failure!  morePoints()");
}

TEST_F(LoadDiagnosticsTest, CountedMessagesGoToStandardOutput) {
    ::testing::internal::CaptureStdout();
    for (int line = 1; line <= 3; ++line)
        logLoadError(1, "Col %d missing in data file. Skipping. Line %d\n", 2, line);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "Col 2 missing in data file. Skipping. Line 1\n"
              "Col 2 missing in data file. Skipping. Line 2\n"
              "Col 2 missing in data file. Skipping. Line 3\n");
    EXPECT_EQ(loadDiagnostics().errorCount, 3);
    EXPECT_EQ(loadDiagnostics().lastError, "Col 2 missing in data file. Skipping. Line 3\n");
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(LoadDiagnosticsTest, UncountedMessageLeavesTheCount) {
    ::testing::internal::CaptureStdout();
    // With 0 the text is still written, but it is neither counted nor kept as lastError.
    logLoadError(0, "note %d\n", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "note 1\n");
    EXPECT_EQ(loadDiagnostics().errorCount, 0);
    EXPECT_TRUE(loadDiagnostics().lastError.empty());
}

// Regression: user text with a percent sign must be written as typed, never used as a format.
TEST_F(LoadDiagnosticsTest, PercentInUserTextIsWrittenAsTyped) {
    ::testing::internal::CaptureStdout();
    // The user text comes in as the %s argument, so its own %, %s and %n are copied literally
    // rather than expanded.
    logLoadError(1, "Invalid data entered. '%s'\n", "50% %s %n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Invalid data entered. '50% %s %n'\n");

    // The file name is copied as typed into the location line too. The line shows 0 because no
    // line was set after the clear.
    loadDiagnostics().fileName = "100%d.cmd";
    showLoadError("Can not convert ( %s ) as float!", "5%x");
    EXPECT_EQ(host.boxes.back().text,
              "Can not convert ( 5%x ) as float!\nFile: '100%d.cmd'  Line 0\n");
}

// Regression: long texts are never cut (the old fixed buffers held some 500 characters).
TEST_F(LoadDiagnosticsTest, LongMessagesAreNeverCut) {
    const std::string token(1998, 'z');
    const std::string path(3000, 'p');
    loadDiagnostics().fileName = path;
    showLoadError("parseLine() unknown option ( %s )!", token.c_str());
    const std::string want =
        "parseLine() unknown option ( " + token + " )!\nFile: '" + path + "'  Line 0\n";
    EXPECT_EQ(host.boxes.back().text, want);

    ::testing::internal::CaptureStdout();
    logLoadError(1, "Invalid data entered. '%s'\n", token.c_str());
    ::testing::internal::GetCapturedStdout();
    // 25 is the length of the fixed parts, "Invalid data entered. '" (23) plus "'\n" (2). So 1998
    // + 25 = 2023 bytes must survive whole.
    EXPECT_EQ(loadDiagnostics().lastError.size(), token.size() + 25);
}

}  // namespace
