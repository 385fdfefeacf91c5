/*
 * Tests the object properties form, the dialog field checks and Add Object. presetObjectProps
 * fills an ObjectPropsForm from a PlotObject, and editObjectProperties writes the form back only
 * when the scripted dialog returns true. addObject runs the data points dialog, then the
 * properties dialog, then adds the object to the PlotState. ScriptedDialogs replaces each dialog
 * with a callback and records the form it was shown and how often it opened. ScopedCapturingHost
 * collects message boxes and counts repaints. The Add Object fixture resets processValues() and
 * loadDiagnostics() in SetUp because both are process-wide and outlive a single test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/load_diagnostics.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "support/scripted_dialogs.h"
#include "ui/object_forms.h"

namespace {

// --- the properties form -----------------------------------------------------------------

struct PresetCase {
    // One row per case: the name becomes the test name's suffix, the next five fields go into the
    // object, and the last three are the form values the test expects.
    const char* name;
    std::int32_t type, dotSize, lineWidth, square, lineDot;
    std::int32_t expectedSize;
    int expectedSquare, expectedLineDot;
};

class PresetTest : public ::testing::TestWithParam<PresetCase> {};

// The size radio is taken from dotSize for dots and from lineWidth for lines and bars, so each
// case gives the two fields different values to show which one was read.
TEST_P(PresetTest, SizeRadiosFollowTheType) {
    const PresetCase& c = GetParam();
    auto state = std::make_unique<PlotState>();
    PlotObject& o = state->object(0);
    o.type = c.type;
    o.dotSize = c.dotSize;
    o.lineWidth = c.lineWidth;
    o.square = c.square;
    o.lineDot = c.lineDot;
    // The style, colour and title are set to values other than the defaults, so that the checks on
    // them below prove they were copied.
    o.lineStyle = kStyleDotDash;
    o.color = makeColor(10, 20, 30);
    o.title = "Temp";
    const ObjectPropsForm f = presetObjectProps(o);
    EXPECT_EQ(f.typeIndex, c.type);
    EXPECT_EQ(f.sizeIndex, c.expectedSize);
    EXPECT_EQ(f.squareOn, c.expectedSquare);
    EXPECT_EQ(f.lineDotOn, c.expectedLineDot);
    EXPECT_EQ(f.lineStyleIndex, kStyleDotDash);
    EXPECT_EQ(f.colorValue, makeColor(10, 20, 30));
    EXPECT_EQ(f.objectName, "Temp");
}

// For example, the LineShowsLineWidth case has dotSize 2 and lineWidth 1 and expects size 1, so
// the line width was used; the BarsShowLineWidth case has dotSize 0 and lineWidth 2 and expects 2.
INSTANTIATE_TEST_SUITE_P(
    Objects, PresetTest,
    ::testing::Values(PresetCase{"DotsShowDotSize", kDots, 2, 0, 0, 0, 2, 0, 0},
                      PresetCase{"LineShowsLineWidth", kLine, 2, 1, 0, 0, 1, 0, 0},
                      PresetCase{"BarsShowLineWidth", kBars, 0, 2, 0, 0, 2, 0, 0},
                      // `square` and `linedot` count their words; the check boxes are 0/1.
                      PresetCase{"CountedWordsBecomeChecks", kDots, 0, 0, 3, 2, 0, 1, 1}),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return std::string(info.param.name); });

TEST(ObjectProps, OkSetsBothSizesAndEverythingElse) {
    auto state = std::make_unique<PlotState>();
    PlotObject& o = state->object(0);
    o.type = kLine;
    ScriptedDialogs dialogs;
    // The callback edits the form as a user would, and returning true stands for OK.
    dialogs.props = [](ObjectPropsForm& f) {
        f.sizeIndex = kDotLarge;
        f.lineStyleIndex = kStyleDash;
        f.squareOn = 1;
        f.lineDotOn = 1;
        f.colorValue = makeColor(255, 0, 0);
        f.objectName = "renamed";
        return true;
    };
    // A return of 1 means the form was accepted and written back.
    EXPECT_EQ(editObjectProperties(o, dialogs), 1);
    // A line set to Large is fat, and switched to dots later it shows large dots.
    EXPECT_EQ(o.lineWidth, kWidthFat);
    EXPECT_EQ(o.dotSize, kDotLarge);
    EXPECT_EQ(o.type, kLine);
    EXPECT_EQ(o.lineStyle, kStyleDash);
    EXPECT_EQ(o.square, 1);
    EXPECT_EQ(o.lineDot, 1);
    EXPECT_EQ(o.color, makeColor(255, 0, 0));
    EXPECT_EQ(o.title, "renamed");
}

TEST(ObjectProps, CancelChangesNothing) {
    auto state = std::make_unique<PlotState>();
    PlotObject& o = state->object(0);
    o.title = "kept";
    ScriptedDialogs dialogs;
    // The callback changes the form but returns false, so the object must keep its earlier values.
    dialogs.props = [](ObjectPropsForm& f) {
        f.typeIndex = kBars;
        f.objectName = "changed";
        return false;
    };
    EXPECT_EQ(editObjectProperties(o, dialogs), 0);
    // kDots is the type this object has before the cancelled edit, so it shows that the form's
    // kBars was not applied.
    EXPECT_EQ(o.type, kDots);
    EXPECT_EQ(o.title, "kept");
}

// --- field checks --------------------------------------------------------------------------

TEST(DialogFields, MaxCharsCountsCharactersNotBytes) {
    const std::string twenty(20, 'a');
    // An empty result means the text passes; otherwise the result is the message to show.
    EXPECT_EQ(checkMaxChars("", 20), "");
    EXPECT_EQ(checkMaxChars(twenty, 20), "");
    EXPECT_EQ(checkMaxChars(twenty + "b", 20), "Enter no more than 20 characters.");
    std::string umlauts;  // 20 characters of two bytes each
    for (int i = 0; i < 20; ++i)
        umlauts += "\xC3\xA4";
    // The text is 40 bytes but 20 characters, so it passes; one more character gives 21 characters
    // and fails.
    EXPECT_EQ(checkMaxChars(umlauts, 20), "");
    EXPECT_NE(checkMaxChars(umlauts + "\xC3\xA4", 20), "");
}

TEST(DialogFields, IntegersOnly) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    // The parser accepts spaces around the number and a leading sign. It rejects empty or blank
    // text, a lone sign, fractions, trailing letters, inner spaces, hex and anything outside the
    // int32 range.
    const Case cases[] = {
        {"100", true, 100},
        {"  -5 ", true, -5},
        {"+7", true, 7},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},  // out of range is not silently wrapped
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"1.5", false, 0},
        {"12a", false, 0},
        {"1 2", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        // A failed parse must leave this starting value untouched, and the next line checks that.
        std::int32_t v = 4242;
        EXPECT_EQ(parseDialogInteger(c.text, v), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(v, c.ok ? c.value : 4242) << "'" << c.text << "'";
    }
}

// --- Add Object ------------------------------------------------------------------------------

class AddObjectTest : public ::testing::Test {
  protected:
    // SetUp is called again by tests that loop over cases, so it rebuilds the state and resets the
    // process-wide values each time. The properties callback accepts by default so that Add Object
    // runs to the end.
    void SetUp() override {
        processValues() = ProcessValues{};
        loadDiagnostics().clear();
        state = std::make_unique<PlotState>();
        dialogs.props = [](ObjectPropsForm&) { return true; };
    }

    // Runs Add Object with the typed rows (and name, when given); returns standard output.
    std::string add(std::vector<std::string> rows, const char* name = nullptr) {
        // The rows are copied into the callback because it stays stored in dialogs.points after
        // add returns.
        dialogs.points = [rows, name](DataPointsForm& f) {
            for (std::size_t r = 0; r < rows.size(); ++r)
                f.entries[r] = rows[r];
            // Without a name the proposed title stays in the name entry, which the NoName test
            // below relies on.
            if (name) f.entries[DataPointsForm::kName] = name;
            return true;
        };
        ::testing::internal::CaptureStdout();
        addObject(*state, dialogs);
        return ::testing::internal::GetCapturedStdout();
    }
    const PlotObject& obj(int i) const { return state->object(i); }
    // Only the first pointCount points are live, so the loop stops there.
    std::vector<double> xs(int i) const {
        std::vector<double> v;
        for (int k = 0; k < obj(i).pointCount; ++k)
            v.push_back(obj(i).points.x(k));
        return v;
    }

    ScopedCapturingHost host;
    ScriptedDialogs dialogs;
    std::unique_ptr<PlotState> state;
};

TEST_F(AddObjectTest, RowsWithAnyDelimiterAndAMissingY) {
    // The rows use a space, a comma and tabs as delimiters, and the row "13" has no y, which
    // becomes 0.
    const std::string out = add({"10 20", "11,21", "\t12\t22", "13"}, "typed");
    ASSERT_EQ(state->objectCount, 1);
    ASSERT_EQ(obj(0).pointCount, 4);
    EXPECT_EQ(xs(0), (std::vector<double>{10, 11, 12, 13}));
    EXPECT_EQ(obj(0).points.y(1), 21);
    EXPECT_EQ(obj(0).points.y(3), 0);
    EXPECT_EQ(obj(0).title, "typed");
    EXPECT_EQ(out, "");
    EXPECT_EQ(state->xStyle, kXInt);  // detected from the first row
}

TEST_F(AddObjectTest, BadRowsAreCountedOnStandardOutputAndSkipped) {
    // The blank row "   " is reported as an error, while the empty row is skipped silently, so
    // exactly one error is counted.
    const std::string out = add({"1 10", "   ", "", "3 30"});
    ASSERT_EQ(state->objectCount, 1);
    EXPECT_EQ(xs(0), (std::vector<double>{1, 3}));
    EXPECT_EQ(out, "Invalid data entered. '   '\n");
    EXPECT_EQ(loadDiagnostics().errorCount, 1);
    EXPECT_EQ(loadDiagnostics().lastError, "Invalid data entered. '   '\n");
}

TEST_F(AddObjectTest, ValueMessagesNameAddObjectAndTheAcceptedRowCount) {
    // Fixing the x style to float makes "2 oops" fail on its value, not on the style detection, so
    // a message box is raised as well as the standard output line.
    state->xStyle = state->xStyleFixed = kXFloat;
    state->reading.xStyle = kXFloat;
    const std::string out = add({"1 10", "2 oops"});
    EXPECT_EQ(out, "Invalid data entered. '2 oops'\n");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("File: 'Add Object'  Line 2"), std::string::npos)
        << host.boxes[0].text;
}

// The data extents enclose the points with a small margin. For x from 1 to 3, xFrom is below 1 and
// xTo lies between 3 and 3.1; for y from 10 to 30, yTo lies between 30 and 30.2.
TEST_F(AddObjectTest, FirstObjectIntoAnEmptyPlotShowsItsFullView) {
    add({"1 10", "2 20", "3 30"});
    ASSERT_EQ(state->objectCount, 1);
    const ViewWindow& v = state->view;
    EXPECT_EQ(v.xFrom, state->dataXMin);
    EXPECT_EQ(v.xTo, state->dataXMax);
    EXPECT_EQ(v.yFrom, state->dataYMin);
    EXPECT_EQ(v.yTo, state->dataYMax);
    EXPECT_LT(v.xFrom, 1);
    EXPECT_GT(v.xTo, 3);
    EXPECT_LT(v.xTo, 3.1);  // fitted to the points, not to some leftover sentinel
    EXPECT_LT(v.yFrom, 10);
    EXPECT_GT(v.yTo, 30);
    EXPECT_LT(v.yTo, 30.2);
    EXPECT_EQ(state->reading.extents.xFrom, v.xFrom);  // published
    EXPECT_GT(host.repaints, 0);
}

// The second object's point (100, 1000) raises dataXMax and dataYMax, but the view's right and top
// edges stay where the first object put them.
TEST_F(AddObjectTest, LaterObjectsWidenTheExtentsAndKeepTheView) {
    add({"1 10", "3 30"});
    const ViewWindow before = state->view;
    add({"100 1000"});
    ASSERT_EQ(state->objectCount, 2);
    EXPECT_EQ(state->view.xTo, before.xTo);
    EXPECT_EQ(state->view.yTo, before.yTo);
    EXPECT_GE(state->dataXMax, 100);
    EXPECT_GE(state->dataYMax, 1000);
    EXPECT_LE(state->dataXMin, before.xFrom);  // the view stays inside the extents
}

TEST_F(AddObjectTest, ProposesNumberedTitlesAndACancelUsesANumber) {
    // With no callback the points dialog counts as cancelled, yet the form it was shown still
    // proposed NoName_1.
    dialogs.points = nullptr;  // cancel
    addObject(*state, dialogs);
    EXPECT_EQ(dialogs.pointsShown.entries[DataPointsForm::kName], "NoName_1");
    // The cancelled dialog used up NoName_1, so the next one proposes NoName_2, and the object
    // keeps that title because add passes no name.
    add({"1 1"});
    EXPECT_EQ(dialogs.pointsShown.entries[DataPointsForm::kName], "NoName_2");
    EXPECT_EQ(obj(0).title, "NoName_2");
}

// A fraction typed into an object added by hand outlives the Add Object: the next load's
// labels get their decimals from it (the y data decimals are the process's, not a load's);
// a cancelled one leaves nothing behind.
TEST_F(AddObjectTest, AFractionTypedInGivesTheNextLoadsLabelsDecimals) {
    // The second add is cancelled in the properties dialog, so its fraction leaves yDataDecimals
    // at 0. Only the accepted third add sets it, and yLabelDecimals follows only once
    // settleYLabelDecimals runs.
    add({"1 1"});
    ASSERT_EQ(state->objectCount, 1);
    dialogs.props = [](ObjectPropsForm&) { return false; };
    add({"2 2.5"});
    EXPECT_EQ(state->objectCount, 1);
    EXPECT_EQ(processValues().yDataDecimals, 0);
    dialogs.props = [](ObjectPropsForm&) { return true; };
    add({"3 3.5"});
    EXPECT_EQ(state->objectCount, 2);
    EXPECT_EQ(processValues().yDataDecimals, 3);
    EXPECT_EQ(processValues().yLabelDecimals, 0);  // settled at the next load's end
    processValues().settleYLabelDecimals();
    EXPECT_EQ(processValues().yLabelDecimals, 3);
}

// Regression: points typed into a cancelled Add Object stayed in the free slot and turned up
// inside the next object added.
TEST_F(AddObjectTest, ACancelledAddObjectLeavesNothingBehind) {
    struct Case {
        const char* name;
        bool pointsOk, propsOk;
    };
    // One case cancels in the points dialog and the other in the properties dialog; both must
    // leave the state as empty as it was before.
    const Case cases[] = {{"PointsCancelled", false, true}, {"PropertiesCancelled", true, false}};
    for (const Case& c : cases) {
        // Calling SetUp again gives each case a fresh state and reset globals; the host is not
        // reset between cases.
        SetUp();
        dialogs.points = [&](DataPointsForm& f) {
            f.entries[0] = "7";  // single column: detection would plot it against the counter
            f.entries[1] = "8 80";
            return c.pointsOk;
        };
        dialogs.props = [&](ObjectPropsForm&) { return c.propsOk; };
        ::testing::internal::CaptureStdout();
        addObject(*state, dialogs);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(state->objectCount, 0) << c.name;
        EXPECT_EQ(obj(0).pointCount, 0) << c.name;
        // If the cancelled rows had fixed the x style or changed xColumn, the float rows added
        // next would not be detected afresh, and the checks after them would fail.
        EXPECT_EQ(state->xStyleFixed, 0) << c.name;  // the next rows are detected afresh
        EXPECT_EQ(obj(0).xColumn, 1) << c.name;

        dialogs.props = [](ObjectPropsForm&) { return true; };
        add({"1.5 10", "2.5 20"});
        ASSERT_EQ(state->objectCount, 1) << c.name;
        EXPECT_EQ(xs(0), (std::vector<double>{1.5, 2.5})) << c.name;
        EXPECT_EQ(state->xStyle, kXFloat) << c.name;
    }
}

TEST_F(AddObjectTest, NoValidRowAddsNoObjectAndSkipsTheProperties) {
    // With no valid row the properties dialog is never opened and no object is counted.
    add({"", "  "});
    EXPECT_EQ(state->objectCount, 0);
    EXPECT_EQ(dialogs.propsOpened, 0);
    EXPECT_EQ(obj(0).pointCount, 0);
}

TEST_F(AddObjectTest, NamedXTypeReadsTypedValuesByIt) {
    // setXStyle(kXDate) is called before any object exists, so the typed date is read as a date,
    // not detected from the row.
    state->setXStyle(kXDate);  // a command file said `xdate` but plotted nothing
    add({"01/02/2020 5"});
    ASSERT_EQ(state->objectCount, 1);
    EXPECT_EQ(state->xStyle, kXDate);
    EXPECT_GT(obj(0).points.x(0), 1.5e9);  // seconds since 1970
}

TEST_F(AddObjectTest, FullTableDoesNothing) {
    // With the table full, the points dialog is never opened and nothing is repainted.
    state->objectCount = kMaxObjects;
    add({"1 1"});
    EXPECT_EQ(dialogs.pointsOpened, 0);
    EXPECT_EQ(state->objectCount, kMaxObjects);
    EXPECT_EQ(host.repaints, 0);
}

}  // namespace
