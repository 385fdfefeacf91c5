/*
 * Builds the program's usage text once from a fixed table of lines and hands it out as a single
 * cached string. The text doubles as a working command file: its second half holds real `title`,
 * `xint` and `plot :label` commands with their label blocks. buildUsageText joins the table's
 * entries with CRLF line ends, and usageText keeps the result in a function-local static, so every
 * caller shares the same string. writeUsageText prints that string to a stream with every '\r'
 * dropped, so each line there ends with a bare '\n'.
 */
#include "cmdfile/usage_text.h"

#include <iterator>

namespace {

// One entry per line, without its line end. The position of a line is part of the text's
// contract (the synopsis is lines 1 to 10, the example command file starts at line 145),
// so a line added in one place needs one taken away nearby. Blank lines that hold two
// blanks, and the blanks at the end of some lines, are kept as they have always been.
const char* const kUsageLines[] = {
    // Synopsis.
    "  ",
    ".  Usage: vexil <cmdOpts> [-?] | <cmd file> | <data file>",
    "  ",
    ".  <cmdOpts>  ",
    ".     -t    <title> ",
    ".     -x    <xtype>    :: xtime xint xfloat ... ",
    ".     -c    <colspec>  :: x:y ex 2:4 use cols 2 and 4",
    ".     -h               :: help ",
    "  ",
    ".  Try:  'vexil -help > vexil.cmd'  then 'vexil vexil.cmd'",
    // The command file.
    "",
    ".  Cmd file:",
    "",
    ".     ';' , '#' and '.'  start  comment line ( ie. ignored )",
    "",
    ".     Commands:",
    "",
    ".     These should be set before any 'plot' cmds.",
    "",
    ".     xtime         - x axis data type (expects HH:MM:SS.123 in data file)",
    ".     xtimemilli    - x axis data type (expects HH:MM:SS.123 in data file)",
    ".     xfloat        - x axis data type (expects 123[.xxxx] in data file )",
    ".     xint          - x axis data type (expects 123 in data file )",
    ".     xdate         - x axis data type (expects mm/dd/yyyy )",
    ".     title  <text> - text put in window title bar.",
    ".     wxsize  <val> - initial window x size.",
    ".     wysize  <val> - initial window y size.",
    "",
    ".     These should be set after any x cmds ( above ).",
    ".     xmax    <val> - set an x axis larger than found in data files.",
    ".     ymax    <val> - set an y axis larger than found in data files.",
    ".     xmin    <val> - set an x axis smaller than found in data files.",
    ".     ymin    <val> - set an y axis smaller than found in data files.",
    ".     ysig    <val> - set y significant digits for display.",
    ".     xborder <val> - set x axis border to value.",
    ".     yborder <val> - set y axis border to value.",
    ".     bgcolor <val> - set background color( see Color Info ).",
    "",
    ".     xgridlines <val> - set number of x axis grid lines.",
    ".     ygridlines <val> - set number of y axis grid lines.",
    "",
    ".     print       - print plot;should be after all 'plot' cmds.",
    ".                      prints to default print device.",
    ".     stop        - stop processing command file.",
    ".     exit        - exit program; use for batch printing.",
    ".     usage       - output usage text to stdout and exit.",
    "",
    // The plot command and its options.
    ".     plot <filename> <options>  - can have one 'plot' command for each object.",
    ".        <options>  in any order :",
    "",
    ".            line lines polygon    ( object type )",
    ".            dots                  ( object type; can have sizecol )",
    ".            hline vline bars      ( object type )",
    ".            hspike vspike         ( object type; need sizecol )",
    ".            fat thick thin square ( modify line )",
    ".            linedot               ( modify line;v|hspike)",
    ".            small medium  large   ( apply to dots )",
    ".            solid dash dotdash    ( apply to line; only thin lines)",
    ".            1-32/xRRGGBB/_HHSSLL  ( for color )",
    ".            title or t <text>     ( title of this plot object.",
    ".            x<mod>:y<mod>         ( col nums for x,y data. 1 based;no spaces) def 1:2",
    ".                                    <mod> can be *i, /i, +i or -i where i is a float.",
    ".                                      allows each x or y item to modified by i.",
    ".                                    If x is set to 0 then internal counter is used",
    ".                                      for x.  Allows only y data in file.",
    ".            sizecol <num>         ( col num in file for size info. )",
    ".            colorcol <num>        ( col num in file for color info. )",
    ".            hide off show         ( object visable/not visable. )",
    // Data sources.
    "",
    ".     Data files: columns are separated by blanks, commas or tabs.",
    ".        Numbers hold no thousands separators: write 12300, not 12,300.",
    ".     plot embeded <options>  - the data lines follow this 'plot' line,",
    ".        up to the end of the file or a line 'end'.",
    ".     plot :<tag> <options>   - the data lines follow the label line ':<tag>',",
    ".        up to the end of the file or a line 'end'.",
    // Colors.
    "",
    "",
    ".   Color Info:",
    ".     1-32    - the 32 palette colors; see them in the menu View, Colors.",
    ".     xRRGGBB - any RGB color ( RR, GG, BB: hex 00 to FF ).",
    // Examples of plot lines.
    "",
    ".  Example:",
    "",
    "",
    ".  xtimemilli",
    ".  plot test2.dat line thin 7  t test2_line dash",
    ".  plot data1 1:4 dots large  title  'bid dots'",
    ".  plot data1 1:5 dots medium  x40A056  t ask_dots",
    ".  plot :limitdata 1:2 line dash 4 t limits",
    // The user interface.
    "",
    "",
    "",
    ".  ======================================================================",
    ".  User interface: ",
    ".",
    ".     Tool bar ( from the left ):",
    ".        reload the command file, print, zoom in, zoom out, full view,",
    ".        move up, move down, move right, move left,",
    ".        change dot size, change line width, change grid lines, toggle size circles,",
    ".        raise the plot top, lower the plot top.",
    ".        With the mouse over a button its meaning is shown on the status line.",
    ".",
    ".     Mouse:",
    ".        left button            - cross-hair: the x,y position is shown on the status line,",
    ".                                 with the distance from where the button went down.",
    ".        left double click      - center the view on the mouse position.",
    ".        ctrl + left button     - draw a rectangle ( left to right ) and zoom to it.",
    ".        alt + left button      - pan: the plot follows the mouse.",
    ".        right button           - object list: show or hide objects.",
    ".        ctrl + right button    - object properties ( type, color, size, line style ).",
    ".        shift + right button   - list of the object titles and their point counts.",
    ".        wheel                  - zoom in or out.",
    ".        ctrl + wheel           - zoom in or out in x only.",
    ".        With 'Toggle Size Circles' on, the size values of the points under",
    ".          the mouse are shown on the status line.",
    ".",
    ".     Keys:",
    ".        Insert                 - zoom in.",
    ".        Delete                 - zoom out.",
    ".        Home                   - full view ( all data ).",
    ".        arrows                 - move.",
    ".        ctrl + left/right      - move far.",
    ".        alt + left/right       - move a little.",
    ".        ctrl + Insert/Delete   - zoom in/out in x only.",
    ".        shift + Insert/Delete  - zoom in/out in y only.",
    ".        Page Up / Page Down    - move far up / down.",
    ".        ctrl + c               - copy the x position under the cursor",
    ".                                 to the clipboard as '/HH:MM:SS'.",
    ".",
    ".     Marks ( saved views ):",
    ".        m <key>                - save the current view under <key>.",
    ".        ' <key>                - go back to the view saved under <key>.",
    ".                                 <key> is a digit 0-9 or a letter A-Z.",
    ".        Loading a command file clears the marks; the marks set when the",
    ".          window is closed are kept for the next start.",
    ".",
    ".  This whole text is a command file: saved to a file and loaded, it plots",
    ".  the example below ( vexil -h > vexil.cmd  then  vexil vexil.cmd ).",
    ".",
    ".  ======================================================================",
    ".",
    // The example command file: real commands from here on, no comments.
    "",
    "",
    "",
    "title example cmd file.",
    "xint  ",
    "",
    "#",
    "#     filename  fields   title     object   color",
    "#                                  type",
    "#plot plot.data   1:2   t hour     line    1",
    "#Plot plot.data   1:3   t zone5    linedot   2 ",
    "#plot plot.data   1:4   t zone3    line  square 3",
    "",
    "plot :diag      1:2   t diagonal     line     fat   4",
    "# local start here ",
    "",
    ":diag ",
    "0   0",
    "50  50",
    "100 100",
    "150 150",
    "200 200",
    "end",
    "",
    "plot :trangle    1:2   title trangle   line  8",
    "",
    ":trangle ",
    "50  50",
    "150 50",
    "100 150",
    "50  50",
    "end",
    "",
    "plot :bar   1:2   t barObj   bars lineDot  fat  10",
    "",
    ":bar  ",
    "20  130",
    "170 120",
    "end",
    "plot :dots  1:2  t dots  dots thin x006400 sizecol 3",
    "",
    ":dots ",
    "40  110  10",
    "50   90  45",
    "150  80  60",
    "end",
    "",
};

// Fails the build when the table's entry count changes, so the fixed positions of the synopsis and
// the example command file cannot move unnoticed; adding a line means taking one away nearby or
// updating both this count and the positions the text's contract names.
static_assert(std::size(kUsageLines) == 188, "the usage text has 188 lines");

// Concatenates the entries in table order, giving each one a line end, so blank entries become
// empty lines and the trailing blanks inside entries are kept exactly.
std::string buildUsageText() {
    std::string text;
    for (const char* line : kUsageLines) {
        text += line;
        // Every entry gets the pair, the last one included, so the text always ends with a line
        // end; writeUsageText splits on these '\r' characters and relies on each being followed by
        // '\n'.
        text += "\r\n";
    }
    return text;
}

}  // namespace

const std::string& usageText() {
    // Built on the first call only; C++11 makes this initialisation thread-safe, and the returned
    // reference stays valid for the rest of the program, so callers may hold it without copying.
    static const std::string text = buildUsageText();
    return text;
}

// Returns true only when every segment was written in full and the final flush succeeded with no
// error flag left on the stream; on the first short write it returns false with part of the text
// already out.
bool writeUsageText(std::FILE* out) {
    const std::string& text = usageText();
    std::size_t start = 0;
    // Writes the text as the runs between '\r' characters. For "  \r\n.  Usage...\r\n", the first
    // pass has start 0 and cr 2 and writes "  "; start becomes 3, at the '\n', so the next run is
    // "\n.  Usage..." up to its '\r'. The '\n' is thus carried at the front of the following run
    // rather than at the end of the current one.
    while (start < text.size()) {
        std::size_t cr = text.find('\r', start);
        // After the last '\r' no further one is found, so the run extends to the end and the
        // text's final '\n' is written as the last segment, one byte long.
        if (cr == std::string::npos) cr = text.size();
        // Empty runs are skipped rather than passed to fwrite as zero-length writes, which could
        // not fail the count check anyway; a written count below the run length is treated as a
        // failure and stops the loop at once.
        if (cr > start && std::fwrite(text.data() + start, 1, cr - start, out) != cr - start)
            return false;
        // Steps past the '\r' only, leaving start on the '\n' that follows it, which is why that
        // '\n' survives into the output while the '\r' never does.
        start = cr + 1;
    }
    // The flush pushes out whatever the stream still buffers, so a failure in that last write is
    // reported here; ferror also catches an error flag set on the stream during the loop even when
    // the byte counts matched.
    return std::fflush(out) == 0 && !std::ferror(out);
}
