#include <gtest/gtest.h>

#include <string>

#include "support/capturing_host.h"
#include "test_log.h"

namespace {

class LoadDiagnosticsTest : public ::testing::Test {
  protected:
    void SetUp() override { testLog().clear(); }
    ScopedCapturingHost host;
};

TEST_F(LoadDiagnosticsTest, LocatedMessageNamesFileAndLine) {
    testLog().fileName = "plot.cmd";
    testLog().currentLine = 7;
    testLog().error("Invalid time entry:  %s ", "12");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(host.boxes[0].warning);
    EXPECT_EQ(host.boxes[0].text, "Invalid time entry:  12 \nFile: 'plot.cmd'  Line 7\n");
    EXPECT_EQ(testLog().errorCount, 0);  // nothing is counted
}

TEST_F(LoadDiagnosticsTest, PlainMessageHasNoLocation) {
    testLog().fileName = "plot.cmd";
    testLog().plain(" malloc failure!  morePoints()");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, " malloc failure!  morePoints()");
}

TEST_F(LoadDiagnosticsTest, CountedMessagesGoToStandardOutput) {
    ::testing::internal::CaptureStdout();
    for (int line = 1; line <= 3; ++line)
        testLog().counted(1, "Col %d missing in data file. Skipping. Line %d\n", 2, line);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "Col 2 missing in data file. Skipping. Line 1\n"
              "Col 2 missing in data file. Skipping. Line 2\n"
              "Col 2 missing in data file. Skipping. Line 3\n");
    EXPECT_EQ(testLog().errorCount, 3);
    EXPECT_EQ(testLog().lastError, "Col 2 missing in data file. Skipping. Line 3\n");
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(LoadDiagnosticsTest, UncountedMessageLeavesTheCount) {
    ::testing::internal::CaptureStdout();
    testLog().counted(0, "note %d\n", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "note 1\n");
    EXPECT_EQ(testLog().errorCount, 0);
    EXPECT_TRUE(testLog().lastError.empty());
}

// Regression: user text with a percent sign must be written as typed, never used as a format.
TEST_F(LoadDiagnosticsTest, PercentInUserTextIsWrittenAsTyped) {
    ::testing::internal::CaptureStdout();
    testLog().counted(1, "Invalid data entered. '%s'\n", "50% %s %n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Invalid data entered. '50% %s %n'\n");

    testLog().fileName = "100%d.cmd";
    testLog().error("Can not convert ( %s ) as float!", "5%x");
    EXPECT_EQ(host.boxes.back().text,
              "Can not convert ( 5%x ) as float!\nFile: '100%d.cmd'  Line 0\n");
}

// Regression: long texts are never cut (the old fixed buffers held some 500 characters).
TEST_F(LoadDiagnosticsTest, LongMessagesAreNeverCut) {
    const std::string token(1998, 'z');
    const std::string path(3000, 'p');
    testLog().fileName = path;
    testLog().error("parseLine() unknown option ( %s )!", token.c_str());
    const std::string want =
        "parseLine() unknown option ( " + token + " )!\nFile: '" + path + "'  Line 0\n";
    EXPECT_EQ(host.boxes.back().text, want);

    ::testing::internal::CaptureStdout();
    testLog().counted(1, "Invalid data entered. '%s'\n", token.c_str());
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(testLog().lastError.size(), token.size() + 25);
}

}  // namespace
