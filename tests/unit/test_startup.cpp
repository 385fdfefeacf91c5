/*
 * Tests the start-up path, in which parseArguments turns an argument list into a CommandLineResult
 * and applyOptionsAndLoad applies it to a PlotState and loads the file it names. A capturing host
 * records the window caption and any message boxes so that each case can check them. The fixture
 * resets the process-wide values and diagnostics, makes a fresh state and writes four small input
 * files that the command lines name by bare file name. A last test checks the JSON made by
 * loadSummaryJson from makeLoadSummary.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>

#include "app/startup.h"
#include "app/summary.h"
#include "input/load_diagnostics.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "temp_files.h"

namespace {

class StartupTest : public ::testing::Test {
  protected:
    // Tests call this again between cases, because gtest runs it only once per test. Process
    // values and load diagnostics are reached through global accessors, so they must be reset by
    // hand or one case would see what the last one left.
    void SetUp() override {
        processValues() = ProcessValues{};
        loadDiagnostics().clear();
        state = std::make_unique<PlotState>();
        dir.write("three.dat", "1 10 100\n2 20 200\n");
        dir.write("one.dat", "5\n6\n7\n");
        dir.write("times.dat", "09:30:00 1\n09:30:01 2\n");
        dir.write("exit.cmd", "plot embeded\n1 1\nend\nexit\n");
    }
    // Returns what applyOptionsAndLoad returns; TitleOptionAndExit shows that this is false when
    // the command file ends with `exit`.
    bool start(const std::vector<std::string>& args) {
        const CommandLineResult cl = parseArguments(args);
        return applyOptionsAndLoad(*state, cl);
    }

    TempDir dir;
    ScopedCapturingHost host;
    std::unique_ptr<PlotState> state;
};

TEST_F(StartupTest, OptionsShapeTheFirstObjectOfADataFile) {
    const struct {
        std::vector<std::string> args;
        std::int32_t type, xColumn, yColumn;
        double firstY;
    } cases[] = {
        {{"vexil", "-c", "1:3", "three.dat"}, kDots, 1, 3, 100},
        {{"vexil", "-s", "line", "-c", "1:3", "three.dat"}, kLine, 1, 3, 100},
        {{"vexil", "-s", "nonsense", "three.dat"}, kDots, 1, 2, 10},
        {{"vexil", "-c", "13", "three.dat"}, kDots, 1, 2, 10},  // no ':' is ignored
        // One column is plotted against its line counter whatever -c says.
        {{"vexil", "-c", "1:3", "one.dat"}, kDots, 0, 1, 5},
    };
    // SetUp() is called for every case so that the object loaded by the case before does not add
    // to objectCount.
    for (const auto& c : cases) {
        SetUp();
        EXPECT_TRUE(start(c.args));
        ASSERT_EQ(state->objectCount, 1) << c.args.size();
        const PlotObject& o = state->object(0);
        EXPECT_EQ(o.type, c.type);
        EXPECT_EQ(o.xColumn, c.xColumn);
        EXPECT_EQ(o.yColumn, c.yColumn);
        // For three.dat the first row is "1 10 100", so -c 1:3 gives y 100 and the default columns
        // give 10; one.dat has a single column, so its first y is 5.
        EXPECT_EQ(o.points.y(0), c.firstY);
        EXPECT_TRUE(host.boxes.empty()) << host.boxTexts();
    }
}

// The -x word is the x-axis data type in force when the load starts.
TEST_F(StartupTest, XOptionSetsTheTypeOfTheLoad) {
    EXPECT_TRUE(start({"vexil", "-x", "xtime", "times.dat"}));
    EXPECT_EQ(state->xStyle, kXTime);
    // The second row holds 09:30:01, which is 34201 seconds after midnight; the expected x is that
    // count times 1e6.
    EXPECT_EQ(state->object(0).points.x(1), 34201e6);
    SetUp();
    // An unknown -x word changes nothing, and the time style still comes from the data.
    EXPECT_TRUE(start({"vexil", "-x", "nonsense", "times.dat"}));  // ignored: detected
    EXPECT_EQ(state->xStyle, kXTime);
}

TEST_F(StartupTest, TitleOptionAndExit) {
    EXPECT_FALSE(start({"vexil", "-t", "My plot", "exit.cmd"}));  // `exit` ends start-up
    // The caption is already set, with the one point of the file, before `exit` ends the start.
    EXPECT_EQ(host.caption, "vexil  Version 1.21  My plot  ( 1 total points )");
    SetUp();
    EXPECT_TRUE(start({"vexil", "-tMyTitle", "exit.cmd"}));  // exit.cmd is the title; no file
    EXPECT_EQ(state->objectCount, 0);
    EXPECT_EQ(host.caption, "vexil  Version 1.21  exit.cmd  ");
}

TEST(LoadSummary, EscapesTextAndWritesNullForNonFiniteValues) {
    processValues() = ProcessValues{};
    auto state = std::make_unique<PlotState>();
    state->plotTitle = "a \"quoted\" \\ title\twith tab";
    const std::string json = loadSummaryJson(makeLoadSummary(*state, "cap"));
    EXPECT_NE(json.find("\"plotTitle\": \"a \\\"quoted\\\" \\\\ title\\u0009with tab\""),
              std::string::npos)
        << json;
    // -DBL_MAX * 2 overflows to minus infinity, and JSON has no literal for it, so the value is
    // written as null.
    state->dataXMax = -DBL_MAX * 2;  // -infinity, as a fit of no data leaves it
    EXPECT_NE(loadSummaryJson(makeLoadSummary(*state, "cap")).find("\"xTo\": null"),
              std::string::npos);
    // A state with no objects gives an empty array rather than leaving the key out.
    EXPECT_NE(json.find("\"objects\": []"), std::string::npos);

    // 8-bit titles of another encoding still give valid JSON: stray bytes as Latin-1.
    state->plotTitle = "caf\xe9 \xc3\xa9t\xc3";
    EXPECT_NE(loadSummaryJson(makeLoadSummary(*state, ""))
                  .find("\"plotTitle\": \"caf\\u00e9 \xc3\xa9t\\u00c3\""),
              std::string::npos)
        << loadSummaryJson(makeLoadSummary(*state, ""));
}

}  // namespace
