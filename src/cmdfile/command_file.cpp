#include "cmdfile/command_file.h"

#include <cctype>
#include <cmath>
#include <cstring>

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

// fgets room: a line of more than 2998 characters is read as several lines.
constexpr int kLineRoom = 2999;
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
bool convertValue(PlotState& state, const char* token, std::int32_t type, double& value) {
    LoadDiagnostics& diag = loadDiagnostics();
    diag.fileName = state.commandFileName;
    diag.currentLine = state.lineNumber;
    return parseXValue(token, type, value) == 1;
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

int dispatchLine(PlotState& state, std::FILE* file, char* text, long lineOffset) {
    char* p = text;
    char* word = nextToken(p);
    if (!word) return 1;
    // Where the token ended: before the end of the line when a delimiter was cut there (a
    // data section needs the whole line again).
    char* const tokenEnd = word + std::strlen(word);
    const bool tokenEndedEarly = p > tokenEnd;

    if (*word == '#' || *word == ';' || *word == '.') return 1;

    if (equalsIgnoreCase(word, "plot")) {
        return runPlotLine(state, file, std::string(p)) != 0 ? 1 : 0;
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
        writeUsageText(stdout);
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
    if (isDigit(word[0]) || (word[0] == '-' && isDigit(word[1]))) {
        if (state.labelDepth > 0) return 1;  // read by the plot line that names the label
        std::fseek(file, lineOffset, SEEK_SET);
        if (tokenEndedEarly) *tokenEnd = ' ';  // the whole line is seen again
        const std::int32_t n = runDataSection(state, file, word);
        if (tokenEndedEarly) *tokenEnd = '\0';
        if (n != 0) return 1;
    }
    host().warningBox(formatString("parseLine() unknown command ( %s ) file: '%s'  line %d!", word,
                                   state.commandFileName.c_str(), state.lineNumber));
    return 0;
}

int readCommandFile(PlotState& state, const std::string& path, std::int32_t initialXStyle) {
    state.clearObjects();
    state.reset();
    if (initialXStyle != 0) state.setXStyleIfNoObjects(initialXStyle);

    std::FILE* file = openForReading(path);
    if (!file) {
        host().warningBox(formatString("ERROR opening file '%s'.", path.c_str()));
        return 2;
    }
    WaitCursor wait;
    state.labelDepth = 0;
    loadDiagnostics().fileName = path;
    state.commandFileName = path;
    state.lineNumber = 0;

    char line[kLineRoom];
    for (;;) {
        const long offset = std::ftell(file);
        if (!std::fgets(line, kLineRoom, file)) break;
        ++state.lineNumber;
        char* p = line;
        while (std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        std::size_t length = std::strlen(p);
        while (length > 0 && (p[length - 1] == '\n' || p[length - 1] == '\r'))
            p[--length] = '\0';
        if (length > 0 && !dispatchLine(state, file, p, offset)) break;
    }
    std::fclose(file);

    if (state.objectCount > 0) state.fitExtents();
    ProcessValues& pv = processValues();
    if (pv.ySigDigits == kNotGiven) {
        if (pv.yDataDecimals != 0) pv.yLabelDecimals = pv.yDataDecimals;
    } else {
        pv.yLabelDecimals = truncToInt32(pv.ySigDigits);
    }
    state.guardAndFit();
    return 1;
}
