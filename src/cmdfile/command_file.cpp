#include "cmdfile/command_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "cmdfile/command_stream.h"
#include "cmdfile/plot_command.h"
#include "cmdfile/usage_text.h"
#include "input/color.h"
#include "input/load_diagnostics.h"
#include "input/value_parser.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "platform/host.h"
#include "util/format.h"
#include "util/numeric.h"
#include "util/open_file.h"
#include "util/text.h"

namespace {

// A command line is cut after this many characters (leading blanks included); the rest of the
// line is dropped. Data lines are read whole.
constexpr std::size_t kCommandLineRoom = 2998;
constexpr std::int32_t kMaxGridLines = 24;

inline bool isCommandDelimiter(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

// Splits the next token off at p (space, tab and comma; leading ones skipped), ending it in
// place. Returns nullptr when there is none; p moves past the token and its delimiter.
char* nextToken(char*& p) {
    while (*p && isCommandDelimiter(*p))
        ++p;
    if (*p == '\0') return nullptr;
    char* token = p;
    while (*p && !isCommandDelimiter(*p))
        ++p;
    if (*p) *p++ = '\0';
    return token;
}

enum class Target { XMax, YMax, XMin, YMin, YSig, XBarBase, WXSize, WYSize, XBorder, YBorder };

struct ValueCommand {
    const char* word;
    Target target;
    bool xType;         // converted with the current x style
    std::int32_t type;  // otherwise with this one
};

const ValueCommand kValueCommands[] = {
    {"xmax", Target::XMax, true, 0},          {"ymax", Target::YMax, false, kXFloat},
    {"xmin", Target::XMin, true, 0},          {"ymin", Target::YMin, false, kXFloat},
    {"ysig", Target::YSig, false, kXInt},     {"xbarbase", Target::XBarBase, false, kXInt},
    {"wxsize", Target::WXSize, false, kXInt}, {"wysize", Target::WYSize, false, kXInt},
    {"xborder", Target::XBorder, true, 0},    {"yborder", Target::YBorder, false, kXFloat},
};

void store(PlotState& state, Target target, double value) {
    ProcessValues& pv = processValues();
    switch (target) {
        case Target::XMax:
            state.xMaxSetting = value;
            break;
        case Target::YMax:
            state.yMaxSetting = value;
            break;
        case Target::XMin:
            state.xMinSetting = value;
            break;
        case Target::YMin:
            state.yMinSetting = value;
            break;
        case Target::YSig:
            pv.ySigDigits = value;
            break;
        case Target::XBarBase:
            pv.xBarBase = value;
            break;
        case Target::WXSize:
            state.windowWidth = value;
            break;
        case Target::WYSize:
            state.windowHeight = value;
            break;
        case Target::XBorder:
            state.xBorder = value;
            break;
        case Target::YBorder:
            state.yBorder = value;
            break;
    }
}

// The value token of a value command: `xmax 5`, `xmax =5` and `xmax = 5` are alike.
const char* valueToken(char*& p) {
    char* token = nextToken(p);
    if (token && *token == '=') {
        ++token;
        if (*token == '\0') token = nextToken(p);
    }
    return token;
}

// Converts the value with the command-file location for messages. Fails (no text) when the
// command has nothing after it.
// Messages from here on name the command file and the line being dispatched.
void locateAtCommandLine(const PlotState& state) {
    LoadDiagnostics& diag = loadDiagnostics();
    diag.fileName = state.commandFileName;
    diag.currentLine = state.lineNumber;
}

bool convertValue(PlotState& state, const char* token, std::int32_t type, double& value) {
    locateAtCommandLine(state);
    return parseXValue(token, type, value) == 1;
}

bool isBlank(const char* p) {
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return *p == '\0';
}

std::int32_t clampGridLines(double value) {
    const double truncated = std::trunc(value);
    if (truncated < 0 || truncated > kMaxGridLines) return kMaxGridLines;
    return static_cast<std::int32_t>(truncated);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::int32_t xStyleOfWord(const char* word) {
    if (equalsIgnoreCase(word, "xtime") || equalsIgnoreCase(word, "xtimemilli")) return kXTime;
    if (equalsIgnoreCase(word, "xfloat")) return kXFloat;
    if (equalsIgnoreCase(word, "xint")) return kXInt;
    if (equalsIgnoreCase(word, "xdate")) return kXDate;
    return 0;
}

int setXStyleFromWord(PlotState& state, const char* word) {
    const std::int32_t style = xStyleOfWord(word);
    if (style == 0) return 0;
    state.setXStyleIfNoObjects(style);
    return 1;
}

int dispatchLine(PlotState& state, CommandStream& file, char* text, const char* wholeLine) {
    char* p = text;
    char* word = nextToken(p);
    if (!word) return 1;

    if (*word == '#' || *word == ';' || *word == '.') return 1;

    if (equalsIgnoreCase(word, "plot")) {
        if (isBlank(p)) {
            // Nothing to plot: said once, and the lines after it are still read.
            locateAtCommandLine(state);
            showLoadError("%s", kMissingSourceMessage);
            return 1;
        }
        return runPlotLine(state, &file, std::string(p)) != 0 ? 1 : 0;
    }
    if (setXStyleFromWord(state, word)) return 1;
    if (equalsIgnoreCase(word, "title")) {
        // The rest of the line as it stands; a leading double quote takes the text up to the
        // next one.
        if (*p == '\0') return 1;
        if (*p == '"') {
            const char* start = p + 1;
            const char* close = std::strchr(start, '"');
            state.plotTitle = close ? std::string(start, close) : std::string(start);
        } else {
            state.plotTitle = p;
        }
        return 1;
    }
    for (const ValueCommand& c : kValueCommands) {
        if (equalsIgnoreCase(word, c.word)) {
            const char* token = valueToken(p);
            double value = 0;
            if (convertValue(state, token, c.xType ? state.xStyle : c.type, value))
                store(state, c.target, value);
            return 1;
        }
    }
    if (equalsIgnoreCase(word, "bgcolor")) {
        locateAtCommandLine(state);
        parseColor(p, state.backgroundColor);
        return 1;
    }
    if (equalsIgnoreCase(word, "stop")) return 0;
    if (equalsIgnoreCase(word, "print")) {
        ++state.printRequests;
        return 1;
    }
    if (equalsIgnoreCase(word, "exit")) {
        ++state.exitRequests;
        return 1;
    }
    if (equalsIgnoreCase(word, "usage")) {
        ++state.exitRequests;
        const LoadDiagnostics& diag = loadDiagnostics();
        writeUsageText(diag.usageOutput ? diag.usageOutput : stdout);
        return 0;
    }
    const bool xGrid = equalsIgnoreCase(word, "xgridlines");
    if (xGrid || equalsIgnoreCase(word, "ygridlines")) {
        const char* token = valueToken(p);
        double value = 0;
        if (convertValue(state, token, kXInt, value))
            (xGrid ? state.xGridLines : state.yGridLines) = clampGridLines(value);
        return 1;
    }
    if (word[0] == ':' && std::isalpha(static_cast<unsigned char>(word[1]))) {
        ++state.labelDepth;
        return 1;
    }
    if (equalsIgnoreCase(word, "end")) {
        if (--state.labelDepth < 0) state.labelDepth = 0;
        return 1;
    }
    // A signed number starts data as a digit does: the data reader takes `+5` and `-5` alike.
    if (isDigit(word[0]) || ((word[0] == '-' || word[0] == '+') && isDigit(word[1]))) {
        if (state.labelDepth > 0) return 1;  // read by the plot line that names the label
        while (std::isspace(static_cast<unsigned char>(*wholeLine)))
            ++wholeLine;
        if (runDataSection(state, file, wholeLine) != 0) return 1;
    }
    host().warningBox(formatString("parseLine() unknown command ( %s ) file: '%s'  line %lld!",
                                   word, state.commandFileName.c_str(),
                                   static_cast<long long>(state.lineNumber)));
    return 0;
}

int readCommandFile(PlotState& state, const std::string& path, std::int32_t initialXStyle) {
    state.clearObjects();
    state.reset();
    if (initialXStyle != 0) state.setXStyleIfNoObjects(initialXStyle);

    std::string why;
    std::unique_ptr<CommandStream> file = CommandStream::open(path, &why);
    if (!file) {
        host().warningBox(formatString("ERROR opening file '%s'.", path.c_str()) +
                          (why.empty() ? "" : " " + why));
        return 2;
    }
    WaitCursor wait;
    state.labelDepth = 0;
    loadDiagnostics().fileName = path;
    state.commandFileName = path;
    state.lineNumber = 0;

    LineReader& lines = file->lines();
    std::string text;  // the line as dispatched: cut, and split in place
    char* line = nullptr;
    std::size_t length = 0;
    while (lines.next(line, length)) {
        state.lineNumber = lines.lineCount();  // embedded data and data sections count too
        text.assign(line, std::min(length, kCommandLineRoom));
        text.resize(std::strlen(text.c_str()));  // a NUL byte ends the line, as it always did
        std::size_t first = 0;
        while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first])))
            ++first;
        std::size_t last = text.size();
        while (last > first && (text[last - 1] == '\n' || text[last - 1] == '\r'))
            --last;
        if (last == first) continue;
        text.resize(last);
        if (!dispatchLine(state, *file, &text[first], line)) break;
    }
    file.reset();

    if (state.objectCount > 0) state.fitExtents();
    processValues().settleYLabelDecimals();
    state.guardAndFit();
    return 1;
}
