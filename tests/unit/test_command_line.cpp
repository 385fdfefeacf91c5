/*
 * Tests how vexil and vexil-render read their command lines, and the window caption built from a
 * title and a point count. Parameterized cases give parseCommandLine a whole line under a
 * ScopedCapturingHost. They then compare the count, the argument list, each option value and the
 * text of every message box the host caught. Table tests call parseRenderArguments,
 * splitCommandLine, matchOptions and captionText directly. The last test starts PlotSession
 * objects on a temporary command file to see the caption set when a file loads.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/caption.h"
#include "app/command_line.h"
#include "app/render_arguments.h"
#include "app/session.h"
#include "support/capturing_host.h"
#include "temp_files.h"

namespace {

// The options text the parser is expected to show, compared byte for byte, including the two \r\n
// pairs before the "Try" line, so any change to the shown usage text must be made here too.
const char kOptionsPart[] =
    "usage: vexil [ options ]  cmd_file \n"
    "Options:\n"
    "  -t <title>    \n"
    "  -x <xtype>    :: xtime xint xfloat ...\n"
    "  -s <dottype>  :: dots line bars ...\n"
    "  -c <colspec>  :: x:y ex: 2:4 use columns 2 & 4 \n"
    "  -h help       :: cmd_file info sent to stdout.\n"
    "\r\n\r\nTry:  'vexil -help > plot.cmd'  then 'vexil plot.cmd'.\r\n";

// Builds one expected usage box: with a letter, the unknown-parameter line comes first, e.g.
// usageBox('e') gives "ERR - unknown cmd line param given 'e'.\n" followed by kOptionsPart; with
// nullopt, as for a lone "-", only the options text.
std::string usageBox(std::optional<char> letter) {
    std::string text;
    if (letter) text = std::string("ERR - unknown cmd line param given '") + *letter + "'.\n";
    return text + kOptionsPart;
}

using Opt = std::optional<std::string>;
// Stands for an option that was not given; since the fields are optionals, Opt("") from an empty
// quoted value is a different result from none.
const Opt none;

// One row: the line to parse and everything expected back; arguments is only compared when count
// is nonzero, so error rows leave it empty.
struct ParseCase {
    const char* name;
    std::string commandLine;
    int count;
    std::vector<std::string> arguments;
    Opt title, xType, dotType, colSpec;
    bool help;
    std::vector<std::string> boxes;  // plain boxes, in order
};

// gtest prints a parameter with this overload in failure output, so a failing row shows its name
// rather than a dump of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseCommandLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLine, CountArgumentsOptionsAndBoxes) {
    const ParseCase& c = GetParam();
    ScopedCapturingHost h;
    const CommandLineResult r = parseCommandLine(c.commandLine);
    EXPECT_EQ(r.count, c.count);
    // A count of 0 means the line was refused, and the argument list of a refused line is not
    // checked.
    if (c.count != 0) {
        EXPECT_EQ(r.arguments, c.arguments);
    }
    EXPECT_EQ(r.options.titleOption, c.title);
    EXPECT_EQ(r.options.xTypeOption, c.xType);
    EXPECT_EQ(r.options.dotTypeOption, c.dotType);
    EXPECT_EQ(r.options.colSpecOption, c.colSpec);
    EXPECT_EQ(r.options.helpRequested, c.help);
    std::vector<std::string> boxes;
    // Each caught box must be plain, and their texts are gathered in order so one comparison
    // checks how many boxes appeared, their order and their wording.
    for (const CapturingHost::Box& b : h.boxes) {
        EXPECT_FALSE(b.warning) << "usage boxes are plain";
        boxes.push_back(b.text);
    }
    EXPECT_EQ(boxes, c.boxes);
}

// manyArguments(3) gives "vexil a0 a1 a2"; paired with manyArgumentList(3), which gives {"vexil",
// "a0", "a1", "a2"}, so 60 extra tokens give a count of 61.
std::string manyArguments(int n) {
    std::string s = "vexil";
    for (int i = 0; i < n; ++i)
        s += " a" + std::to_string(i);
    return s;
}

std::vector<std::string> manyArgumentList(int n) {
    std::vector<std::string> v{"vexil"};
    for (int i = 0; i < n; ++i)
        v.push_back("a" + std::to_string(i));
    return v;
}

// Counts include the program name, a refused line gives count 0 with exactly one usage box,
// repeated flag letters such as -hh are accepted, and the lambda at the end names each test after
// its case, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLine,
    ::testing::Values(
        // h is a flag, then e is unknown: help stays asked for, the line is wrong.
        ParseCase{"HelpWord", "vexil -help", 0, {}, none, none, none, none, true, {usageBox('e')}},
        ParseCase{"HelpLetter", "vexil -h", 1, {"vexil"}, none, none, none, none, true, {}},
        ParseCase{
            "QuestionMark", "vexil -?", 0, {}, none, none, none, none, false, {usageBox('?')}},
        // The letters after t in its own token are ignored; t takes the next token.
        ParseCase{"TitleGluedToLetterIsIgnored",
                  "vexil -tMyTitle plot.cmd",
                  1,
                  {"vexil"},
                  Opt("plot.cmd"),
                  none,
                  none,
                  none,
                  false,
                  {}},
        ParseCase{"TitleLetterLast",
                  "vexil plot.cmd -t",
                  0,
                  {},
                  none,
                  none,
                  none,
                  none,
                  false,
                  {usageBox('t')}},
        ParseCase{"QuotedTitleAfterFile",
                  "vexil plot.cmd -t \"My plot\"",
                  2,
                  {"vexil", "plot.cmd"},
                  Opt("My plot"),
                  none,
                  none,
                  none,
                  false,
                  {}},
        ParseCase{"QuotedTitleBeforeFile",
                  "vexil -t \"My plot\" plot.cmd",
                  2,
                  {"vexil", "plot.cmd"},
                  Opt("My plot"),
                  none,
                  none,
                  none,
                  false,
                  {}},
        ParseCase{"SingleQuotes",
                  "vexil -t 'My plot' plot.cmd",
                  2,
                  {"vexil", "plot.cmd"},
                  Opt("My plot"),
                  none,
                  none,
                  none,
                  false,
                  {}},
        ParseCase{"FlagAfterValuedLetterIsIgnored",
                  "vexil -th plot.cmd",
                  1,
                  {"vexil"},
                  Opt("plot.cmd"),
                  none,
                  none,
                  none,
                  false,
                  {}},
        ParseCase{
            "LoneDash", "vexil -", 0, {}, none, none, none, none, false, {usageBox(std::nullopt)}},
        ParseCase{
            "DoubleDash", "vexil --t x", 0, {}, none, none, none, none, false, {usageBox('-')}},
        ParseCase{"EveryOption",
                  "vexil -hh -x xtime data.txt -s line -c 1:3 more.txt",
                  3,
                  {"vexil", "data.txt", "more.txt"},
                  none,
                  Opt("xtime"),
                  Opt("line"),
                  Opt("1:3"),
                  true,
                  {}},
        // Letters matched before the error keep their effect.
        ParseCase{"HelpBeforeUnknownLetter",
                  "vexil -x xint -h -q",
                  0,
                  {},
                  none,
                  Opt("xint"),
                  none,
                  none,
                  true,
                  {usageBox('q')}},
        // A value is always the whole next token, even one that looks like an option.
        ParseCase{"ValueLooksLikeOption",
                  "vexil -t -h",
                  1,
                  {"vexil"},
                  Opt("-h"),
                  none,
                  none,
                  none,
                  false,
                  {}},
        ParseCase{"LaterValueWins",
                  "vexil -t first -t second",
                  1,
                  {"vexil"},
                  Opt("second"),
                  none,
                  none,
                  none,
                  false,
                  {}},
        ParseCase{"EmptyQuotedValue",
                  "vexil -t \"\" plot.cmd",
                  2,
                  {"vexil", "plot.cmd"},
                  Opt(""),
                  none,
                  none,
                  none,
                  false,
                  {}},
        // Regression: `vexil -- -x.cmd` was refused; "--" ends the options.
        ParseCase{"EndOfOptions",
                  "vexil -- -x.cmd",
                  2,
                  {"vexil", "-x.cmd"},
                  none,
                  none,
                  none,
                  none,
                  false,
                  {}},
        ParseCase{"OptionsThenEndOfOptions",
                  "vexil -s line -- -x.cmd -h - --",
                  5,
                  {"vexil", "-x.cmd", "-h", "-", "--"},
                  none,
                  none,
                  Opt("line"),
                  none,
                  false,
                  {}},
        ParseCase{"EndOfOptionsAsAValue",
                  "vexil -t -- plot.cmd",
                  2,
                  {"vexil", "plot.cmd"},
                  Opt("--"),
                  none,
                  none,
                  none,
                  false,
                  {}},
        ParseCase{"EndOfOptionsLast",
                  "vexil plot.cmd --",
                  2,
                  {"vexil", "plot.cmd"},
                  none,
                  none,
                  none,
                  none,
                  false,
                  {}},
        ParseCase{"ProgramNameOnly", "vexil", 1, {"vexil"}, none, none, none, none, false, {}},
        ParseCase{"NothingAtAll", "   ", 0, {}, none, none, none, none, false, {}},
        ParseCase{"MoreTokensThanEverFitATable",
                  manyArguments(60),
                  61,
                  manyArgumentList(60),
                  none,
                  none,
                  none,
                  none,
                  false,
                  {}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// vexil-render's arguments, "--" ending its options by the same rule as vexil's.
TEST(RenderArguments, Table) {
    using Args = std::vector<std::string>;
    // Each row lists the arguments after the program name, whether parsing succeeds, and the
    // expected fields, read only on success; the rows show defaults of 1000x700, no summary and an
    // empty output.
    const struct {
        Args args;
        bool ok;
        RenderArguments expected;
    } cases[] = {
        {{"p.cmd"}, true, {1000, 700, false, "p.cmd", ""}},
        {{"--summary", "p.cmd", "out.png"}, true, {1000, 700, true, "p.cmd", "out.png"}},
        {{"p.cmd", "--size", "400x300", "out.svg"}, true, {400, 300, false, "p.cmd", "out.svg"}},
        {{"--size=20000x1", "p.cmd"}, true, {20000, 1, false, "p.cmd", ""}},
        {{"--", "-x.cmd"}, true, {1000, 700, false, "-x.cmd", ""}},
        {{"--summary", "--", "--size", "-o.png"}, true, {1000, 700, true, "--size", "-o.png"}},
        {{"-", "out.pdf"}, true, {1000, 700, false, "-", "out.pdf"}},  // standard input
        {{"-x.cmd"}, false, {}},
        {{"--sum", "p.cmd"}, false, {}},
        {{"--summary=1", "p.cmd"}, false, {}},
        {{"p.cmd", "--size"}, false, {}},
        {{"--size", "0x5", "p.cmd"}, false, {}},
        {{"--size", "20001x5", "p.cmd"}, false, {}},
        {{"--size", "4x5y", "p.cmd"}, false, {}},
        {{"--size=", "p.cmd"}, false, {}},
        {{}, false, {}},
        {{"--"}, false, {}},
        {{""}, false, {}},
        {{"a", "b", "c"}, false, {}},
    };
    // The row's arguments joined in brackets, e.g. {"--size", "400x300"} gives
    // "[--size][400x300]", so a failing row is identifiable and an empty argument still shows as
    // "[]".
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& a : c.args)
            name += "[" + a + "]";
        SCOPED_TRACE(name);
        RenderArguments r;
        // ASSERT ends the test at the first row whose success differs, because the fields of a
        // refused parse carry no expected values.
        ASSERT_EQ(parseRenderArguments(c.args, r), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
        EXPECT_EQ(r.summary, c.expected.summary);
        EXPECT_EQ(r.commandFile, c.expected.commandFile);
        EXPECT_EQ(r.output, c.expected.output);
    }
}

// The style options of vexil-render, each with its value as the next argument or after '='.
TEST(RenderArguments, StyleLegendAndScale) {
    using Args = std::vector<std::string>;
    // Rows for the style options: only "readable" sets readable, "classic" clears it, the legend
    // is on unless "off", and the scale must be a whole number; 2 and 8 pass while 0, 9 and 1.5
    // fail.
    const struct {
        Args args;
        bool ok;
        bool readable, legend;
        int scale;
    } cases[] = {
        {{"p.cmd"}, true, false, true, 1},
        {{"--style", "readable", "p.cmd"}, true, true, true, 1},
        {{"--style=classic", "p.cmd"}, true, false, true, 1},
        {{"--style", "readable", "--legend", "off", "p.cmd"}, true, true, false, 1},
        {{"--legend=on", "--scale", "2", "p.cmd"}, true, false, true, 2},
        {{"--scale=8", "p.cmd"}, true, false, true, 8},
        {{"--style", "fancy", "p.cmd"}, false, false, false, 0},
        {{"--style", "p.cmd"}, false, false, false, 0},
        {{"--legend", "yes", "p.cmd"}, false, false, false, 0},
        {{"--scale", "0", "p.cmd"}, false, false, false, 0},
        {{"--scale", "9", "p.cmd"}, false, false, false, 0},
        {{"--scale", "1.5", "p.cmd"}, false, false, false, 0},
        {{"--scale=", "p.cmd"}, false, false, false, 0},
        {{"--styles", "readable", "p.cmd"}, false, false, false, 0},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& a : c.args)
            name += "[" + a + "]";
        SCOPED_TRACE(name);
        RenderArguments r;
        ASSERT_EQ(parseRenderArguments(c.args, r), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(r.readable, c.readable);
        EXPECT_EQ(r.legend, c.legend);
        EXPECT_EQ(r.scale, c.scale);
        // Every accepted row must still find p.cmd as the command file, which shows an option's
        // value never swallows the file name.
        EXPECT_EQ(r.commandFile, "p.cmd");
    }
}

// splitCommandLine splits on spaces, tabs, CR and LF; either quote kind groups text and keeps the
// other kind inside, an unclosed quote runs to the end, and a quote in mid-token stays part of
// that token.
TEST(SplitCommandLine, QuotesAndWhiteSpace) {
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    };
    // Empty quotes, and a lone quote at the end, each make an empty token, while an empty line
    // makes no tokens.
    const Case cases[] = {
        {"  a\t\tb \r\n c  ", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"'a \"b\" c' d", {"a \"b\" c", "d"}},
        // After a closing quote, the characters up to white space belong to no token.
        {"\"ab\"cd ef", {"ab", "ef"}},
        {"\"ab\"\"cd\" ef", {"ab", "ef"}},
        {"x \"unclosed title", {"x", "unclosed title"}},
        {"x \"\" y", {"x", "", "y"}},
        {"x \"", {"x", ""}},
        {"in\"side\" y", {"in\"side\"", "y"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommandLine(c.text), c.tokens) << c.text;

    // A 701-character path checks that tokens and lines have no fixed length limit.
    const std::string longPath = "/" + std::string(700, 'p');
    EXPECT_EQ(splitCommandLine("vexil " + longPath), (std::vector<std::string>{"vexil", longPath}))
        << "a long command line is never cut";
}

// An option table with a number option reaches the bad-parameter message.
TEST(MatchOptions, ValueThatDoesNotConvert) {
    // An option table for matchOptions: each entry gives the letter, a type ("%d" for a number,
    // "b" for a flag) and the text shown for it in the usage box.
    const std::vector<OptionSpec> table = {{'n', "%d", "<count>"}, {'v', "b", "verbose"}};
    // The usage box is built from the table and the first token, "prog", yet the closing "Try"
    // line still names vexil.
    const std::string usage =
        "usage: prog [ options ]  cmd_file \nOptions:\n  -n <count>\n  -v verbose\n"
        "\r\n\r\nTry:  'vexil -help > plot.cmd'  then 'vexil plot.cmd'.\r\n";
    {
        ScopedCapturingHost h;
        // "-vn" sets flag v, then n takes the next whole token "abc"; it cannot be read as a
        // number, so the count is 0, a bad-parameter box and then the usage box appear, and v
        // stays set.
        const OptionMatch m = matchOptions({"prog", "-vn", "abc", "file"}, table);
        EXPECT_EQ(m.count, 0);
        EXPECT_TRUE(m.flags.count('v'));
        ASSERT_EQ(h.boxes.size(), 2u);
        EXPECT_EQ(h.boxes[0].text, "Bad param ('abc') for -n; expected type '%d'.\n");
        EXPECT_EQ(h.boxes[1].text, usage);
    }
    {
        ScopedCapturingHost h;
        // " -12x" passes because a number can be read from its start; the value is kept as typed,
        // leading space included, and the count of 2 is prog plus file.
        const OptionMatch m = matchOptions({"prog", "-n", " -12x", "file"}, table);
        EXPECT_EQ(m.count, 2);
        EXPECT_EQ(m.values.at('n'), " -12x");
        EXPECT_TRUE(h.boxes.empty());
    }
}

TEST(Caption, Texts) {
    struct Case {
        std::string name;
        int total;
        std::string caption;
    };
    // Only a total of exactly zero drops the points part and leaves two trailing spaces; -1 is
    // still shown, and an empty name leaves four spaces between version and end.
    const Case cases[] = {
        {"plot.cmd", 0, "vexil  Version 1.21  plot.cmd  "},
        {"My plot", 1234, "vexil  Version 1.21  My plot  ( 1234 total points )"},
        {"", 0, "vexil  Version 1.21    "},
        {"neg", -1, "vexil  Version 1.21  neg  ( -1 total points )"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(captionText(c.name, c.total), c.caption) << c.name;
}

TEST(Caption, TitleOptionTakesThePlaceOfTheTitle) {
    ScopedCapturingHost h;
    // The title option stands in for the name even when no file name is given.
    updateCaption(Opt("My plot"), "", 0);
    EXPECT_EQ(h.caption, "vexil  Version 1.21  My plot  ");
    updateCaption(Opt("My plot"), "data/run4.cmd", 7);
    EXPECT_EQ(h.caption, "vexil  Version 1.21  My plot  ( 7 total points )");
    // Without a title option, the file path appears as given, directory included.
    updateCaption(none, "data/run4.cmd", 7);
    EXPECT_EQ(h.caption, "vexil  Version 1.21  data/run4.cmd  ( 7 total points )");
    // The version caption has no name part and no trailing spaces.
    showVersionCaption();
    EXPECT_EQ(h.caption, "vexil  Version 1.21");

    // The options of this run, which its session keeps: -t from the command line shows from
    // then on, for every load of its file.
    TempDir dir;
    // An embedded plot with three data points, so each load below reports 3 total points.
    dir.write("plot.cmd", "plot embeded\n1 1\n2 2\n3 3\nend\n");
    {
        // Scoped so this session ends before the next starts; the second session, started without
        // -t, then shows the file name, so a title is not carried from one session to another.
        PlotSession session;
        ASSERT_TRUE(session.start(parseCommandLine("vexil -t \"My plot\" plot.cmd")));
        EXPECT_EQ(h.caption, "vexil  Version 1.21  My plot  ( 3 total points )");
    }
    PlotSession session;
    ASSERT_TRUE(session.start(parseCommandLine("vexil plot.cmd")));
    EXPECT_EQ(h.caption, "vexil  Version 1.21  plot.cmd  ( 3 total points )");
}

}  // namespace
