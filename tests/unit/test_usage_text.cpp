#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "cmdfile/usage_text.h"

namespace {

// The text split at its CR LF line ends. A CR or LF anywhere else shows up as a line that
// still holds one.
std::vector<std::string> usageLines() {
    const std::string& text = usageText();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // find searches from start only, so each line ends at the first CR LF after it; a lone CR
        // or LF does not end a line.
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));  // no final line end: caught below
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // Skips both bytes of the line end. A text ending in CR LF stops the loop with start equal
        // to its size, so no extra empty line is added: 'end\r\n\r\n' gives 'end' and then one
        // empty line.
        start = end + 2;
    }
    return lines;
}

bool onlyBlanks(const std::string& s) {
    // True for an empty string as well, since it then has no byte that is not a blank.
    return s.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

TEST(UsageText, HasItsLinesWithCrLfEndsAndAFinalLineEnd) {
    const std::string& text = usageText();
    // Guards the substr below, which throws when the text is shorter than its start offset.
    ASSERT_GE(text.size(), 7u);
    // The example file must close with its 'end' line and then one empty line, both ended by CR
    // LF.
    EXPECT_EQ(text.substr(text.size() - 7), "end\r\n\r\n");
    const std::vector<std::string> lines = usageLines();
    // Stops the test if the count differs, because every line number checked in these tests
    // depends on it.
    ASSERT_EQ(lines.size(), 188u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A CR or LF that is not part of a CR LF pair stays inside some line and fails here.
        EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos) << "line " << i + 1;
    }
    // usageText returns the same object on each call.
    EXPECT_EQ(&usageText(), &text) << "one process-wide text";
}

// Lines whose text is fixed, by line number, blanks included.
TEST(UsageText, FixedLinesByNumber) {
    struct Line {
        int number;
        const char* text;
    };
    // Numbers are 1-based, so lines[number - 1] is read; trailing blanks in these strings are part
    // of the expected text.
    const Line fixed[] = {
        {2, ".  Usage: vexil <cmdOpts> [-?] | <cmd file> | <data file>"},
        {4, ".  <cmdOpts>  "},
        {5, ".     -t    <title> "},
        {6, ".     -x    <xtype>    :: xtime xint xfloat ... "},
        {7, ".     -c    <colspec>  :: x:y ex 2:4 use cols 2 and 4"},
        {8, ".     -h               :: help "},
        {10, ".  Try:  'vexil -help > vexil.cmd'  then 'vexil vexil.cmd'"},
        {12, ".  Cmd file:"},
        {14, ".     ';' , '#' and '.'  start  comment line ( ie. ignored )"},
        {16, ".     Commands:"},
        {18, ".     These should be set before any 'plot' cmds."},
        {20, ".     xtime         - x axis data type (expects HH:MM:SS.123 in data file)"},
        {21, ".     xtimemilli    - x axis data type (expects HH:MM:SS.123 in data file)"},
        {22, ".     xfloat        - x axis data type (expects 123[.xxxx] in data file )"},
        {23, ".     xint          - x axis data type (expects 123 in data file )"},
        {24, ".     xdate         - x axis data type (expects mm/dd/yyyy )"},
        {25, ".     title  <text> - text put in window title bar."},
        {26, ".     wxsize  <val> - initial window x size."},
        {27, ".     wysize  <val> - initial window y size."},
        {29, ".     These should be set after any x cmds ( above )."},
        {30, ".     xmax    <val> - set an x axis larger than found in data files."},
        {31, ".     ymax    <val> - set an y axis larger than found in data files."},
        {32, ".     xmin    <val> - set an x axis smaller than found in data files."},
        {33, ".     ymin    <val> - set an y axis smaller than found in data files."},
        {34, ".     ysig    <val> - set y significant digits for display."},
        {35, ".     xborder <val> - set x axis border to value."},
        {36, ".     yborder <val> - set y axis border to value."},
        {37, ".     bgcolor <val> - set background color( see Color Info )."},
        {39, ".     xgridlines <val> - set number of x axis grid lines."},
        {40, ".     ygridlines <val> - set number of y axis grid lines."},
        {42, ".     print       - print plot;should be after all 'plot' cmds."},
        {43, ".                      prints to default print device."},
        {44, ".     stop        - stop processing command file."},
        {45, ".     exit        - exit program; use for batch printing."},
        {46, ".     usage       - output usage text to stdout and exit."},
        {48, ".     plot <filename> <options>  - can have one 'plot' command for each object."},
        {49, ".        <options>  in any order :"},
        {51, ".            line lines polygon    ( object type )"},
        {52, ".            dots                  ( object type; can have sizecol )"},
        {53, ".            hline vline bars      ( object type )"},
        {54, ".            hspike vspike         ( object type; need sizecol )"},
        {55, ".            fat thick thin square ( modify line )"},
        {56, ".            linedot               ( modify line;v|hspike)"},
        {57, ".            small medium  large   ( apply to dots )"},
        {58, ".            solid dash dotdash    ( apply to line; only thin lines)"},
        {59, ".            1-32/xRRGGBB/_HHSSLL  ( for color )"},
        {60, ".            title or t <text>     ( title of this plot object."},
        {61,
         ".            x<mod>:y<mod>         ( col nums for x,y data. 1 based;no spaces) def 1:2"},
        {62,
         ".                                    <mod> can be *i, /i, +i or -i where i is a float."},
        {63, ".                                      allows each x or y item to modified by i."},
        {64, ".                                    If x is set to 0 then internal counter is used"},
        {65, ".                                      for x.  Allows only y data in file."},
        {66, ".            sizecol <num>         ( col num in file for size info. )"},
        {67, ".            colorcol <num>        ( col num in file for color info. )"},
        {68, ".            hide off show         ( object visable/not visable. )"},
        {78, ".   Color Info:"},
        {82, ".  Example:"},
        {85, ".  xtimemilli"},
        {86, ".  plot test2.dat line thin 7  t test2_line dash"},
        {87, ".  plot data1 1:4 dots large  title  'bid dots'"},
        {88, ".  plot data1 1:5 dots medium  x40A056  t ask_dots"},
        {89, ".  plot :limitdata 1:2 line dash 4 t limits"},
        {93, ".  ======================================================================"},
        {94, ".  User interface: "},
        {145, "title example cmd file."},
        {146, "xint  "},
        {147, ""},
        {148, "#"},
        {149, "#     filename  fields   title     object   color"},
        {150, "#                                  type"},
        {151, "#plot plot.data   1:2   t hour     line    1"},
        {152, "#Plot plot.data   1:3   t zone5    linedot   2 "},
        {153, "#plot plot.data   1:4   t zone3    line  square 3"},
        {154, ""},
        {155, "plot :diag      1:2   t diagonal     line     fat   4"},
        {156, "# local start here "},
        {157, ""},
        {158, ":diag "},
        {159, "0   0"},
        {160, "50  50"},
        {161, "100 100"},
        {162, "150 150"},
        {163, "200 200"},
        {164, "end"},
        {165, ""},
        {166, "plot :trangle    1:2   title trangle   line  8"},
        {167, ""},
        {168, ":trangle "},
        {169, "50  50"},
        {170, "150 50"},
        {171, "100 150"},
        {172, "50  50"},
        {173, "end"},
        {174, ""},
        {175, "plot :bar   1:2   t barObj   bars lineDot  fat  10"},
        {176, ""},
        {177, ":bar  "},
        {178, "20  130"},
        {179, "170 120"},
        {180, "end"},
        {181, "plot :dots  1:2  t dots  dots thin x006400 sizecol 3"},
        {182, ""},
        {183, ":dots "},
        {184, "40  110  10"},
        {185, "50   90  45"},
        {186, "150  80  60"},
        {187, "end"},
        {188, ""},
    };
    const std::vector<std::string> lines = usageLines();
    // Checked before indexing, so a shorter text stops the test instead of indexing past the end
    // of the vector.
    ASSERT_EQ(lines.size(), 188u);
    for (const Line& l : fixed) {
        EXPECT_EQ(lines[static_cast<std::size_t>(l.number - 1)], l.text) << "line " << l.number;
    }
    for (int n : {1, 3, 9})
        EXPECT_EQ(lines[static_cast<std::size_t>(n - 1)], "  ") << n;
}

// Loaded as a command file, every line before the example must be a comment or blank: a
// line starting with a digit would be read as data, any other word as an unknown command.
TEST(UsageText, DocumentationLinesAreCommentsOrBlank) {
    const std::vector<std::string> lines = usageLines();
    ASSERT_EQ(lines.size(), 188u);
    for (std::size_t i = 0; i < 144; ++i) {
        const std::string& s = lines[i];
        // A comment is a '.' alone or a '.' followed by a blank, so '.x' fails; an empty string
        // fails this test but passes onlyBlanks.
        const bool comment = !s.empty() && s[0] == '.' && (s.size() == 1 || s[1] == ' ');
        EXPECT_TRUE(comment || onlyBlanks(s)) << "line " << i + 1 << ": '" << s << "'";
    }
    // The unlisted lines of the fixed sections hold nothing but blanks.
    const std::set<int> blank = {11, 13, 15, 17, 19, 28, 38, 41, 47,  50,  69,
                                 76, 77, 81, 83, 84, 90, 91, 92, 142, 143, 144};
    // onlyBlanks accepts an empty line too, so these lines may be empty or hold blanks only.
    for (int n : blank)
        EXPECT_TRUE(onlyBlanks(lines[static_cast<std::size_t>(n - 1)])) << n;
    // The described sections are prose, not blank.
    for (int n = 70; n <= 75; ++n)
        EXPECT_EQ(lines[static_cast<std::size_t>(n - 1)][0], '.') << n;
    for (int n = 79; n <= 80; ++n)
        EXPECT_EQ(lines[static_cast<std::size_t>(n - 1)][0], '.') << n;
    for (int n = 95; n <= 141; ++n)
        EXPECT_EQ(lines[static_cast<std::size_t>(n - 1)][0], '.') << n;
}

TEST(UsageText, WrittenWithoutCarriageReturns) {
    // tmpfile opens in binary update mode, so the bytes read back are the bytes written, with no
    // line-end translation; any missing CR comes from writeUsageText itself.
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(writeUsageText(f));
    // The write leaves the position at the end of the file, so it must go back to the start before
    // reading.
    std::rewind(f);
    std::string written;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
        written += static_cast<char>(c);
    std::fclose(f);

    // The expected output is the text with every CR removed, so each CR LF becomes LF and nothing
    // else changes.
    std::string expected;
    for (char c : usageText())
        if (c != '\r') expected += c;
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.find('\r'), std::string::npos);
    // The text's 'end\r\n\r\n' ending comes out as 'end' followed by two LFs.
    EXPECT_EQ(written.substr(written.size() - 6), "\nend\n\n");
}
