#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/session.h"
#include "app/user_settings.h"
#include "support/capturing_host.h"
#include "support/scripted_dialogs.h"
#include "temp_files.h"
#include "ui/command_ids.h"
#include "ui/commands.h"

namespace {

TEST(UserSettings, TextRoundTripsAndForeignLinesAreForgiven) {
    const struct {
        const char* text;
        bool readable, legend, statistics = false, hover = false;
    } cases[] = {
        {"", false, true},  // nothing said: the defaults
        {"readable-axes=1\nlegend=0\n", true, false},
        {"readable-axes=1\r\nlegend=1\r\n", true, true},  // written on another system
        {"legend=0", false, false},                       // no final line end
        {"readable-axes=yes\nlegend=2\n", false, true},   // values that are no flags
        {"colour=red\n\nreadable-axes\n=1\nreadable-axes=1\n", true, true},
        {"readable-axes=1\nreadable-axes=0\n", false, true},  // the last word counts
        {" readable-axes=1\n", false, true},                  // keys are exact
        {"statistics=1\nposition-on-hover=1\n", false, true, true, true},
        {"statistics=0\nposition-on-hover=on\n", false, true, false, false},
        {"position-on-hover=1", false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const UserSettings s = parseUserSettings(c.text);
        EXPECT_EQ(s.readableAxes, c.readable);
        EXPECT_EQ(s.legend, c.legend);
        EXPECT_EQ(s.statistics, c.statistics);
        EXPECT_EQ(s.positionOnHover, c.hover);
        EXPECT_EQ(parseUserSettings(formatUserSettings(s)), s);
    }
    EXPECT_EQ(formatUserSettings(UserSettings{}),
              "readable-axes=0\nlegend=1\nstatistics=0\nposition-on-hover=0\n");
    EXPECT_EQ(userSettingsPath("/home/me/.config/vexil"),
              std::filesystem::path("/home/me/.config/vexil/settings"));
    EXPECT_TRUE(userSettingsPath("").empty());
}

// View > Readable Axes and View > Legend change the session's style, and the next session
// (the next run) starts with them, as with View > Statistics and View > Position on Hover; a
// session without a settings file writes nothing.
TEST(UserSettings, TheViewChoicesAreKeptAcrossARestart) {
    TempDir dir;
    ScopedCapturingHost host;
    ScriptedDialogs dialogs;
    const std::string file = (dir.path() / "config" / "settings").string();
    {
        PlotSession session;
        session.setSettingsFile(file);
        EXPECT_FALSE(session.plotStyle().readable);
        EXPECT_TRUE(session.plotStyle().legend);
        EXPECT_FALSE(isChecked(session, kCmdViewReadableAxes));
        const int repaints = host.repaints;
        ASSERT_TRUE(runCommand(session, dialogs, kCmdViewReadableAxes));
        ASSERT_TRUE(runCommand(session, dialogs, kCmdViewLegend));
        EXPECT_TRUE(isChecked(session, kCmdViewReadableAxes));
        EXPECT_FALSE(isChecked(session, kCmdViewLegend));
        EXPECT_GT(host.repaints, repaints);
    }
    PlotSession next;
    next.setSettingsFile(file);
    EXPECT_TRUE(next.plotStyle().readable);
    EXPECT_FALSE(next.plotStyle().legend);
    // View > Statistics and View > Position on Hover, off at the first run, are kept too.
    EXPECT_FALSE(isChecked(next, kCmdViewStatistics));
    EXPECT_FALSE(isChecked(next, kCmdPositionOnHover));
    ASSERT_TRUE(runCommand(next, dialogs, kCmdViewStatistics));
    ASSERT_TRUE(runCommand(next, dialogs, kCmdPositionOnHover));
    {
        PlotSession third;
        third.setSettingsFile(file);
        EXPECT_TRUE(third.showStatistics());
        EXPECT_TRUE(third.interaction().pointer.positionOnHover);
        EXPECT_TRUE(third.plotStyle().readable);
        ASSERT_TRUE(runCommand(third, dialogs, kCmdPositionOnHover));
        third.setShowStatistics(false);  // the panel closed by its own button
    }
    const UserSettings kept = readUserSettings(file);
    EXPECT_FALSE(kept.statistics);
    EXPECT_FALSE(kept.positionOnHover);
    EXPECT_TRUE(kept.readableAxes);

    PlotSession batch;
    runCommand(batch, dialogs, kCmdViewReadableAxes);
    EXPECT_TRUE(batch.plotStyle().readable);
    EXPECT_EQ(readUserSettings(file).readableAxes, true);  // untouched by the batch session
}

}  // namespace
