/*
 * Tests the object menu and the object list. layoutObjectMenu splits the objects into entries
 * placed directly on the menu and submenu groups. objectCommandId and objectIndexOfCommand map an
 * object index to a command id and back. toggleOrEditObject either toggles one object's visibility
 * or, with control held, opens its properties. The selection form is built by makeObjectSelection
 * and applied by applyObjectList, or through openObjectList with a scripted dialog. ObjectListTest
 * starts each test with three objects titled obj0 to obj2, and the host counts repaints.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/plot_state.h"
#include "support/capturing_host.h"
#include "support/scripted_dialogs.h"
#include "ui/object_list.h"

namespace {

// In every case the direct entries plus the groups come to at most 35. For example, 70 objects
// give 33 direct entries plus 2 groups; 500 objects give 21 direct entries plus 14 groups, the
// last holding 476 to 499.
TEST(ObjectMenuLayout, GroupsOfThirtyFiveKeepTheTopLevelShort) {
    struct Case {
        int objects;
        int direct;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {0, 0, {}},
        {20, 20, {}},
        {34, 34, {}},
        {35, 34, {"34 -> 34"}},
        {40, 34, {"34 -> 39"}},
        {69, 34, {"34 -> 68"}},
        {70, 33, {"33 -> 67", "68 -> 69"}},
        {500,
         21,
         {"21 -> 55", "56 -> 90", "91 -> 125", "126 -> 160", "161 -> 195", "196 -> 230",
          "231 -> 265", "266 -> 300", "301 -> 335", "336 -> 370", "371 -> 405", "406 -> 440",
          "441 -> 475", "476 -> 499"}},
    };
    for (const Case& c : cases) {
        const ObjectMenuLayout layout = layoutObjectMenu(c.objects);
        EXPECT_EQ(layout.directCount, c.direct) << c.objects;
        std::vector<std::string> labels;
        // The groups must follow on from the direct entries without gaps and end at the last
        // object, and the check after the loop confirms the end.
        int next = layout.directCount;  // every object exactly once, in order
        for (const ObjectMenuGroup& g : layout.groups) {
            labels.push_back(g.label);
            EXPECT_EQ(g.first, next) << c.objects;
            next = g.last + 1;
        }
        EXPECT_EQ(next, c.objects);
        EXPECT_EQ(labels, c.labels) << c.objects;
    }
}

TEST(ObjectMenuCommands, InMenuOrder) {
    std::vector<std::pair<int, std::string>> got;
    // kObjectMenuCommands must list these ids and texts in this order.
    for (const ObjectMenuCommand& c : kObjectMenuCommands)
        got.emplace_back(c.id, c.text);
    const std::vector<std::pair<int, std::string>> expected = {{32762, "Hide All Objects"},
                                                               {32761, "Show All Objects"},
                                                               {32766, "Full Select List..."},
                                                               {32765, "Add Object..."}};
    EXPECT_EQ(got, expected);
}

// Regression: entries numbered from 32401 ran out of object ids at object 360 and from there
// ran Show All, Hide All, Add Object and the navigation commands.
TEST(ObjectCommandIds, EveryObjectHasItsOwnIdAndNoOtherCommandsId) {
    // The set only reaches kMaxObjects entries if all ids are distinct.
    std::set<int> ids;
    for (int i = 0; i < kMaxObjects; ++i) {
        const int id = objectCommandId(i);
        ids.insert(id);
        EXPECT_EQ(objectIndexOfCommand(id), i);
        for (const ObjectMenuCommand& c : kObjectMenuCommands)
            EXPECT_NE(id, c.id);
        // The program's other commands live at 32400..33999 and 57600..59999.
        EXPECT_TRUE(id < 32400 || id > 33999) << id;
        EXPECT_LT(id, 57600);
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kMaxObjects));
    // None of these ids maps to an object, including kObjectCommandFirst itself, one past
    // kObjectCommandLast, and the menu commands' own ids.
    for (int other : {kObjectCommandFirst, kObjectCommandLast + 1, 0, 32401, 32761, 32766})
        EXPECT_EQ(objectIndexOfCommand(other), -1) << other;
}

class ObjectListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state = std::make_unique<PlotState>();
        state->objectCount = 3;
        for (int i = 0; i < 3; ++i)
            state->object(i).title = "obj" + std::to_string(i);
    }
    // Only the first objectCount objects are read, so slots beyond them do not affect the result.
    std::vector<int> visible() const {
        std::vector<int> v;
        for (int i = 0; i < state->objectCount; ++i)
            v.push_back(state->object(i).visible);
        return v;
    }

    ScopedCapturingHost host;
    ScriptedDialogs dialogs;
    std::unique_ptr<PlotState> state;
};

TEST_F(ObjectListTest, ChoosingAnEntryTogglesOnlyThatObject) {
    // Each toggle repaints once; without control the properties dialog is never opened.
    toggleOrEditObject(*state, dialogs, objectCommandId(1), false);
    EXPECT_EQ(visible(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(host.repaints, 1);
    toggleOrEditObject(*state, dialogs, objectCommandId(1), false);
    EXPECT_EQ(visible(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(dialogs.propsOpened, 0);
}

TEST_F(ObjectListTest, TheLastOfFiveHundredToggles) {
    state->objectCount = kMaxObjects;
    toggleOrEditObject(*state, dialogs, objectCommandId(499), false);
    EXPECT_EQ(state->object(499).visible, 0);
    int hidden = 0;
    for (int i = 0; i < kMaxObjects; ++i)
        hidden += state->object(i).visible == 0;
    EXPECT_EQ(hidden, 1);
}

TEST_F(ObjectListTest, IdsOfNoLiveObjectDoNothing) {
    // The ids are kObjectCommandFirst, objects 3 and 499 (past the three live ones) and the Show
    // All id; none of them toggles anything or repaints.
    for (int id : {kObjectCommandFirst, objectCommandId(3), objectCommandId(499), 32761})
        toggleOrEditObject(*state, dialogs, id, false);
    EXPECT_EQ(visible(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(host.repaints, 0);
}

TEST_F(ObjectListTest, ControlOpensThePropertiesAndRepaintsOnlyOnOk) {
    // The properties form opens with the object's title, and a cancel leaves the object unchanged
    // and does not repaint.
    toggleOrEditObject(*state, dialogs, objectCommandId(2), true);  // cancelled
    EXPECT_EQ(dialogs.propsOpened, 1);
    EXPECT_EQ(dialogs.propsShown.objectName, "obj2");
    EXPECT_EQ(host.repaints, 0);
    EXPECT_EQ(visible(), (std::vector<int>{1, 1, 1}));

    dialogs.props = [](ObjectPropsForm& f) {
        f.typeIndex = kBars;
        return true;
    };
    // On OK the new type is applied and there is one repaint; visibility is not toggled while
    // control is held.
    toggleOrEditObject(*state, dialogs, objectCommandId(2), true);
    EXPECT_EQ(state->object(2).type, kBars);
    EXPECT_EQ(host.repaints, 1);
    EXPECT_EQ(visible(), (std::vector<int>{1, 1, 1}));
}

TEST_F(ObjectListTest, ShowAllAndHideAll) {
    state->object(3).visible = 1;  // beyond the live objects: untouched
    hideAllObjects(*state);
    EXPECT_EQ(visible(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(state->object(3).visible, 1);
    // A visible value of 7 is set back to 1 by showAllObjects; each call repaints once, which
    // gives two repaints.
    state->object(1).visible = 7;
    showAllObjects(*state);
    EXPECT_EQ(visible(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(host.repaints, 2);
}

TEST_F(ObjectListTest, SelectionShowsTitlesAndVisibility) {
    // Object 0 is hidden first, so the form shows checks of 0, 1, 1.
    toggleOrEditObject(*state, dialogs, objectCommandId(0), false);
    openObjectList(*state, dialogs);
    EXPECT_EQ(dialogs.selectionShown.titles, (std::vector<std::string>{"obj0", "obj1", "obj2"}));
    EXPECT_EQ(dialogs.selectionShown.checked, (std::vector<int>{0, 1, 1}));
}

TEST_F(ObjectListTest, SelectionAppliedOnOkOnly) {
    struct Case {
        const char* name;
        int setAll;  // -1: leave the checks as shown
        bool ok;
        std::vector<int> visibleAfter;
        int repaints;
    };
    const Case cases[] = {
        {"ClearAllCancel", 0, false, {1, 0, 1}, 0},
        {"ClearAllOk", 0, true, {0, 0, 0}, 1},
        {"SetAllOk", 1, true, {1, 1, 1}, 1},
        {"UnchangedOk", -1, true, {1, 0, 1}, 0},  // nothing changed: no repaint
    };
    for (const Case& c : cases) {
        // Each case starts from a new state with object 1 hidden and the repaint count at zero.
        SetUp();
        state->object(1).visible = 0;
        host.repaints = 0;
        dialogs.selection = [&](ObjectSelectionForm& f) {
            if (c.setAll >= 0) setAllChecks(f, c.setAll);
            return c.ok;
        };
        openObjectList(*state, dialogs);
        EXPECT_EQ(visible(), c.visibleAfter) << c.name;
        EXPECT_EQ(host.repaints, c.repaints) << c.name;
    }
}

TEST_F(ObjectListTest, ApplyCountsChanges) {
    ObjectSelectionForm f = makeObjectSelection(*state);
    // Going from all visible to {0, 1, 0} changes two objects; applying the same form again
    // changes none.
    f.checked = {0, 1, 0};
    EXPECT_EQ(applyObjectList(*state, f), 2);
    EXPECT_EQ(applyObjectList(*state, f), 0);
    // The one-element form changes object 0 back to visible and leaves objects 1 and 2 as they
    // are.
    f.checked = {1};  // a shorter form than the object count changes only what it holds
    EXPECT_EQ(applyObjectList(*state, f), 1);
    EXPECT_EQ(visible(), (std::vector<int>{1, 1, 0}));
}

TEST(ContextMenuPosition, KeyboardRequestsOpenOverTheView) {
    struct Case {
        const char* name;
        bool keyboard;
        Point clicked, pointer, expected;
    };
    // The pointer counts as inside only for x in [0, 400) and y in [0, 300), so (399, 299) is
    // inside while (400, 10) and (120, 300) fall back to (0, 0). A mouse click always uses the
    // clicked point.
    const Size view{400, 300};
    const Case cases[] = {
        {"RightClickAtTheClick", false, {10, 20}, {-50, -50}, {10, 20}},
        {"KeyWithPointerInside", true, {-1, -1}, {120, 80}, {120, 80}},
        {"KeyWithPointerLeft", true, {-1, -1}, {-5, 80}, {0, 0}},
        {"KeyWithPointerBelow", true, {-1, -1}, {120, 300}, {0, 0}},
        {"KeyWithPointerRight", true, {-1, -1}, {400, 10}, {0, 0}},
        {"KeyWithPointerAtTheLastPixel", true, {-1, -1}, {399, 299}, {399, 299}},
    };
    for (const Case& c : cases) {
        const Point p = contextMenuPosition(c.keyboard, c.clicked, c.pointer, view);
        EXPECT_EQ(p.x, c.expected.x) << c.name;
        EXPECT_EQ(p.y, c.expected.y) << c.name;
    }
}

}  // namespace
