#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "input/load_diagnostics.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "render/render_plot.h"
#include "support/capturing_host.h"
#include "support/recording_canvas.h"
#include "support/scripted_dialogs.h"
#include "temp_files.h"
#include "ui/commands.h"
#include "ui/export_view.h"
#include "ui/file_drop.h"

namespace {

TEST(ExportView, ProposedNameAndFormatByExtension) {
    struct Name {
        const char* commandFile;
        const char* proposed;
    };
    const Name names[] = {
        {"", "vexil.png"},
        {"plot.cmd", "plot.png"},
        {"/runs/day 1/plot.CMD", "/runs/day 1/plot.png"},
        {"/runs/data", "/runs/data.png"},
        {"/runs.v2/data", "/runs.v2/data.png"},  // a dot in a folder is no extension
        {"/runs/.hidden", "/runs/.hidden.png"},  // nor one that begins the name
        {"a.tar.gz", "a.tar.png"},
    };
    for (const Name& n : names)
        EXPECT_EQ(proposedExportPath(n.commandFile), n.proposed) << n.commandFile;
    EXPECT_EQ(proposedOutputPath("/runs/day 1/plot.CMD", ".pdf"), "/runs/day 1/plot.pdf");
    EXPECT_EQ(proposedOutputPath("", ".pdf"), "vexil.pdf");

    struct Format {
        const char* path;
        std::optional<PictureFormat> format;
    };
    const Format formats[] = {
        {"v.png", PictureFormat::Png},
        {"v.SVG", PictureFormat::Svg},
        {"/a.b/v.Pdf", PictureFormat::Pdf},
        {"v.jpg", std::nullopt},
        {"v", std::nullopt},
        {"/x.png/v", std::nullopt},
    };
    for (const Format& f : formats)
        EXPECT_EQ(pictureFormatOf(f.path), f.format) << f.path;
}

class ExportViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        processValues() = ProcessValues{};
        loadDiagnostics().clear();
        cmd = dir.write("plot.cmd", "plot embeded large x00FF00\n0 0\n10 10\nend\n");
        session.load(cmd, ViewAfterLoad::Full);
    }
    void exportAs(std::optional<std::string> answer) {
        dialogs.exportFiles.push_back(std::move(answer));
        ASSERT_TRUE(runCommand(session, dialogs, kCmdExportView));
    }
    TempDir dir;
    ScopedCapturingHost host;
    ScriptedDialogs dialogs;
    PlotSession session;
    std::string cmd;
};

// The width of the object's pen when the screen is drawn now, in a layout of its own: what
// an earlier drawing left behind shows here. -1: the object was not drawn.
int screenPenWidth(PlotState& state) {
    RecordingCanvas screen;
    FrameLayout layout;
    renderPlot(state, layout, screen, {0, 0, 800, 436}, Surface::Screen);
    for (const RecordingCanvas::Op& op : screen.ops)
        if (op.kind == RecordingCanvas::Kind::LineTo && op.pen.color == 0x00FF00)
            return op.pen.width;
    return -1;
}

TEST_F(ExportViewTest, WritesTheViewAtTheViewsSizeByTheChosenFormat) {
    const int screenPen = screenPenWidth(session.state());
    ASSERT_GT(screenPen, 0);
    RecordingCanvas canvas;
    host.printCanvas = &canvas;
    host.view = Size{812, 433};
    exportAs(dir.path().string() + "/out.svg");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0], "chooseExportFile " + dir.path().string() + "/plot.png");
    ASSERT_EQ(host.pictures.size(), 1u);
    EXPECT_EQ(host.pictures[0].format, PictureFormat::Svg);
    EXPECT_EQ(host.pictures[0].width, 812);
    EXPECT_EQ(host.pictures[0].height, 433);
    EXPECT_FALSE(canvas.ops.empty());  // the plot was drawn on the picture
    EXPECT_TRUE(host.boxes.empty()) << host.boxTexts();
    EXPECT_NE(host.panes[kPaneMessage].find("out.svg"), std::string::npos);
    EXPECT_TRUE(host.prints.empty());  // a PDF or picture is no print job

    exportAs("page.pdf");
    ASSERT_EQ(host.pictures.size(), 2u);
    EXPECT_EQ(host.pictures[1].format, PictureFormat::Pdf);
    EXPECT_EQ(screenPenWidth(session.state()), screenPen);  // the screen draws unscaled again

    exportAs("noext");  // a name without an extension is a PNG
    ASSERT_EQ(host.pictures.size(), 3u);
    EXPECT_EQ(host.pictures[2].path, "noext.png");
    EXPECT_EQ(host.pictures[2].format, PictureFormat::Png);
}

// Regression: an exported picture or page wrote its grid steps into the screen's step panes,
// which show what the view shows.
TEST_F(ExportViewTest, ExportLeavesTheScreensStepPanesAlone) {
    RecordingCanvas canvas;
    host.printCanvas = &canvas;
    for (const char* name : {"view.png", "view.svg", "page.pdf"}) {
        SCOPED_TRACE(name);
        canvas.ops.clear();
        host.panes[kPaneXStep] = "screen x";
        host.panes[kPaneYStep] = "screen y";
        exportAs(dir.path().string() + "/" + name);
        EXPECT_FALSE(canvas.opsOf(RecordingCanvas::Kind::Text).empty());  // labels were drawn
        EXPECT_EQ(host.panes[kPaneXStep], "screen x");
        EXPECT_EQ(host.panes[kPaneYStep], "screen y");
    }
}

TEST_F(ExportViewTest, CancelWrongNameAndFailureAreReported) {
    exportAs(std::nullopt);
    EXPECT_TRUE(host.pictures.empty());
    EXPECT_TRUE(host.boxes.empty());

    exportAs("view.jpg");
    EXPECT_TRUE(host.pictures.empty());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find(".png, .svg or .pdf"), std::string::npos);

    // Regression guard: a file that could not be written must not read as exported.
    host.pictureResult = false;
    host.panes.clear();
    exportAs("/no/such/folder/v.png");
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_NE(host.boxes[1].text.find("/no/such/folder/v.png"), std::string::npos);
    EXPECT_EQ(host.panes[kPaneMessage].find("exported"), std::string::npos);
}

// Regression: Print to File proposed "vexil  Version 1.pdf" (the job's caption cut at its
// version's dot). The print dialog is given the command file's name with ".pdf", by the rule
// of Export View; before any load, "vexil.pdf". A direct print asks nothing and proposes none.
TEST_F(ExportViewTest, PrintToFileProposesTheCommandFileNameAsAPdf) {
    session.print(false);
    ASSERT_EQ(host.prints.size(), 1u);
    EXPECT_EQ(host.prints[0].fileProposal, dir.path().string() + "/plot.pdf");
    EXPECT_EQ(host.prints[0].docName, printDocumentName(session.caption()));

    PlotSession unloaded;
    unloaded.state().objectCount = 1;  // an object added by hand, from no file
    unloaded.print(false);
    ASSERT_EQ(host.prints.size(), 2u);
    EXPECT_EQ(host.prints[1].fileProposal, "vexil.pdf");

    const std::string batch = dir.write("batch.cmd", "plot embeded\n0 0\nend\nprint\n");
    session.load(batch, ViewAfterLoad::Full);
    ASSERT_EQ(host.prints.size(), 3u);
    EXPECT_TRUE(host.prints[2].direct);
    EXPECT_EQ(host.prints[2].fileProposal, "");
}

TEST(FileDrop, TheFirstFileOpensAndSeveralAreSaid) {
    TempDir dir;
    ScopedCapturingHost host;
    processValues() = ProcessValues{};
    loadDiagnostics().clear();
    const std::string a = dir.write("a.cmd", "title A\nplot embeded\n1 1\nend\n");
    const std::string b = dir.write("b.dat", "1 1\n2 2\n3 3\n");
    PlotSession session;

    EXPECT_EQ(openDroppedFiles(session, {}), LoadOutcome::NothingLoaded);
    EXPECT_TRUE(host.captions.empty());

    EXPECT_EQ(openDroppedFiles(session, {a}), LoadOutcome::Loaded);
    EXPECT_EQ(session.state().plotTitle, "A");
    EXPECT_EQ(host.panes.count(kPaneMessage), 0u);

    // A data file stands in for a command file, as with Open File.
    EXPECT_EQ(openDroppedFiles(session, {b, a}), LoadOutcome::Loaded);
    EXPECT_EQ(session.state().totalPoints, 3);
    EXPECT_EQ(host.panes[kPaneMessage], droppedFilesMessage(2, b));
    EXPECT_NE(droppedFilesMessage(3, "/x/b.dat").find("3 files"), std::string::npos);
    EXPECT_EQ(droppedFilesMessage(1, "/x/b.dat"), "");
    EXPECT_EQ(session.recentFiles().front(), b);
}

}  // namespace
