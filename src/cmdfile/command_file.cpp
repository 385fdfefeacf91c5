#include "cmdfile/command_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "cmdfile/command_stream.h"
#include "cmdfile/live_streams.h"
#include "cmdfile/load_run.h"
#include "cmdfile/plot_command.h"
#include "cmdfile/usage_text.h"
#include "input/color.h"
#include "input/data_reader.h"
#include "input/header_line.h"
#include "input/load_log.h"
#include "input/load_sink.h"
#include "input/stream_read.h"
#include "input/value_parser.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "model/words.h"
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

// Truncated; a count below 0 or above the most is taken as the most.
std::int32_t clampGridLines(double value) {
    const std::int32_t count = truncToInt32(value);
    return count < 0 || count > kMaxGridLines ? kMaxGridLines : count;
}

// Converted with the x-axis data type in force rather than a fixed one.
constexpr std::int32_t kCurrentXStyle = 0;

// A command that sets one value from the token after it.
struct ValueCommand {
    const char* word;
    std::int32_t type;  // the XStyle code the token is converted with, or kCurrentXStyle
    void (*store)(PlotState& state, double value);
};

const ValueCommand kValueCommands[] = {
    {"xmax", kCurrentXStyle, [](PlotState& s, double v) { s.xMaxSetting = v; }},
    {"ymax", kXFloat, [](PlotState& s, double v) { s.yMaxSetting = v; }},
    {"xmin", kCurrentXStyle, [](PlotState& s, double v) { s.xMinSetting = v; }},
    {"ymin", kXFloat, [](PlotState& s, double v) { s.yMinSetting = v; }},
    {"ysig", kXInt, [](PlotState&, double v) { processValues().ySigDigits = v; }},
    {"xbarbase", kXInt, [](PlotState&, double v) { processValues().xBarBase = v; }},
    {"wxsize", kXInt, [](PlotState& s, double v) { s.windowWidth = v; }},
    {"wysize", kXInt, [](PlotState& s, double v) { s.windowHeight = v; }},
    {"xborder", kCurrentXStyle, [](PlotState& s, double v) { s.xBorder = v; }},
    {"yborder", kXFloat, [](PlotState& s, double v) { s.yBorder = v; }},
    {"xgridlines", kXInt, [](PlotState& s, double v) { s.xGridLines = clampGridLines(v); }},
    {"ygridlines", kXInt, [](PlotState& s, double v) { s.yGridLines = clampGridLines(v); }},
};

// The value token of a value command: `xmax 5`, `xmax =5` and `xmax = 5` are alike.
const char* valueToken(char*& p) {
    char* token = nextToken(p);
    if (token && *token == '=') {
        ++token;
        if (*token == '\0') token = nextToken(p);
    }
    return token;
}

// Messages from here on name the command file and the line being dispatched.
void locateAtCommandLine(const PlotState& state, LoadLog& diag) {
    diag.fileName = state.commandFileName;
    diag.currentLine = state.lineNumber;
}

// Converts the value with the command-file location for messages. Fails (no text) when the
// command has nothing after it.
bool convertValue(PlotState& state, LoadLog& log, const char* token, std::int32_t type,
                  double& value) {
    locateAtCommandLine(state, log);
    return parseXValue(token, type, value, log) == 1;
}

bool isBlank(const char* p) {
    return *skipAsciiSpace(p) == '\0';
}

int runPlot(PlotState& state, LoadRun& run, CommandStream& file, char* rest) {
    if (isBlank(rest)) {
        // Nothing to plot: said once, and the lines after it are still read.
        locateAtCommandLine(state, run.log);
        run.log.error("%s", kMissingSourceMessage);
        return 1;
    }
    return runPlotLine(state, run, &file, std::string(rest)) != 0 ? 1 : 0;
}

// The rest of the line as it stands; a leading double quote takes the text up to the next one.
int runTitle(PlotState& state, LoadRun&, CommandStream&, char* rest) {
    if (*rest == '\0') return 1;
    if (*rest == '"') {
        const char* start = rest + 1;
        const char* close = std::strchr(start, '"');
        state.plotTitle = close ? std::string(start, close) : std::string(start);
    } else {
        state.plotTitle = rest;
    }
    return 1;
}

// The manual is written only where printing is allowed (a load the user asked for).
int runUsage(PlotState& state, LoadRun& run, CommandStream&, char*) {
    ++state.exitRequests;
    if (run.request.printAllowed) writeUsageText(run.sink.manualOutput());
    return 0;
}

// A command word and what it does with the rest of its line (after the word's delimiter).
// Returns 1 to go on reading, 0 to stop.
struct WordCommand {
    const char* word;
    int (*run)(PlotState& state, LoadRun& run, CommandStream& file, char* rest);
};

const WordCommand kWordCommands[] = {
    {"plot", runPlot},
    {"title", runTitle},
    {"bgcolor",
     [](PlotState& s, LoadRun& run, CommandStream&, char* rest) {
         locateAtCommandLine(s, run.log);
         parseColor(rest, s.backgroundColor, run.log);
         return 1;
     }},
    {"stop", [](PlotState&, LoadRun&, CommandStream&, char*) { return 0; }},
    {"print",
     [](PlotState& s, LoadRun&, CommandStream&, char*) {
         ++s.printRequests;
         return 1;
     }},
    {"exit",
     [](PlotState& s, LoadRun&, CommandStream&, char*) {
         ++s.exitRequests;
         return 1;
     }},
    {"usage", runUsage},
    // Closes a label block; one outside any block is ignored.
    {"end",
     [](PlotState& s, LoadRun&, CommandStream&, char*) {
         if (--s.labelDepth < 0) s.labelDepth = 0;
         return 1;
     }},
};

}  // namespace

std::int32_t xStyleOfWord(const char* word) {
    return kXStyleWords.codeOf(word).value_or(0);
}

int setXStyleFromWord(PlotState& state, const char* word) {
    const std::int32_t style = xStyleOfWord(word);
    if (style == 0) return 0;
    state.setXStyleIfNoObjects(style);
    return 1;
}

int dispatchLine(PlotState& state, LoadRun& run, CommandStream& file, char* text,
                 const char* wholeLine) {
    char* p = text;
    char* word = nextToken(p);
    if (!word) return 1;

    if (*word == '#' || *word == ';' || *word == '.') return 1;
    const bool firstCommand = file.beforeFirstCommand();
    file.noteCommand();

    if (const WordCommand* c = findWordRow(kWordCommands, word)) return c->run(state, run, file, p);
    if (setXStyleFromWord(state, word)) return 1;
    if (const ValueCommand* c = findWordRow(kValueCommands, word)) {
        const char* token = valueToken(p);
        double value = 0;
        const std::int32_t type = c->type == kCurrentXStyle ? state.xStyle : c->type;
        if (convertValue(state, run.log, token, type, value)) c->store(state, value);
        return 1;
    }
    if (word[0] == ':' && isAsciiLetter(word[1])) {
        ++state.labelDepth;
        return 1;
    }
    // The line the word stands on: a failed data section below has read on past it.
    const std::int64_t wordLine = state.lineNumber;
    // A signed number starts data as a digit does: the data reader takes `+5` and `-5` alike.
    if (isAsciiDigit(word[0]) || ((word[0] == '-' || word[0] == '+') && isAsciiDigit(word[1]))) {
        if (state.labelDepth > 0) return 1;  // read by the plot line that names the label
        if (runDataSection(state, run, file, skipAsciiSpace(wholeLine)) != 0) return 1;
    }
    // A data file's header line: the file's first line, whose tokens all are names.
    if (firstCommand && state.labelDepth == 0 && !hasValueToken(wholeLine) &&
        runHeaderSection(state, run, file, skipAsciiSpace(wholeLine)) != 0)
        return 1;
    run.sink.show(formatString("parseLine() unknown command ( %s ) file: '%s'  line %lld!", word,
                               state.commandFileName.c_str(), static_cast<long long>(wordLine)));
    return 0;
}

namespace {

// Whether the first word dispatchLine would find in the line starts as data does (a digit, or
// a sign and a digit): after white space, then blanks and commas, within the room a command
// line is cut to, before any NUL byte. Inside a labelled block such a line is left to the
// plot line that names the label, so the dispatcher passes over it without cutting it into
// words: a block of ten million lines is then passed over at the speed of its line feeds.
bool startsAsData(const char* line, std::size_t length) {
    const std::size_t room = std::min(length, kCommandLineRoom);
    std::size_t i = 0;
    while (i < room && isAsciiSpace(line[i]))
        ++i;
    while (i < room && isCommandDelimiter(line[i]))
        ++i;
    if (i < room && (line[i] == '-' || line[i] == '+')) ++i;
    return i < room && isAsciiDigit(line[i]);
}

// Dispatches the lines of the command file from where its reader stands to the end of its
// input (for a stream still open: of what came so far). Returns false when a line asked to
// stop reading.
bool dispatchLines(PlotState& state, LoadRun& run, CommandStream& file) {
    LineReader& lines = file.lines();
    std::string text;  // the line as dispatched: cut, and split in place
    char* line = nullptr;
    std::size_t length = 0;
    while (lines.next(line, length)) {
        state.lineNumber = lines.lineCount();  // embedded data and data sections count too
        if (state.labelDepth > 0 && startsAsData(line, length)) continue;
        text.assign(line, std::min(length, kCommandLineRoom));
        text.resize(std::strlen(text.c_str()));  // a NUL byte ends the line, as it always did
        std::size_t first = 0;
        while (first < text.size() && isAsciiSpace(text[first]))
            ++first;
        std::size_t last = text.size();
        while (last > first && (text[last - 1] == '\n' || text[last - 1] == '\r'))
            --last;
        if (last == first) continue;
        text.resize(last);
        if (!dispatchLine(state, run, file, &text[first], line)) return false;
    }
    return true;
}

// The end of every read of the command file: the extents fitted, the decimals settled, the
// run's scratch left for the next read.
void settleAfterRead(PlotState& state, const LoadRun& run) {
    state.reading = run.scratch;
    if (state.objectCount > 0) state.fitExtents();
    ProcessValues& pv = processValues();
    pv.noteDataDecimals(run.scratch.yDataDecimals);
    pv.settleYLabelDecimals();
    state.guardAndFit();
}

}  // namespace

LoadOutcome readCommandFile(PlotState& state, LoadRun& run) {
    const LoadRequest& request = run.request;
    const std::string& path = request.path;
    LiveStreams* live = state.liveStreams.get();
    if (live) {
        // A new read of the command file: the stream it was read from before, if one, is let
        // go; so are the data streams, unless this load keeps what came from them.
        live->command.reset();
        live->openSection = -1;
        if (!request.keepStreams) live->data.clear();
    }
    state.clearObjects();
    state.reset();
    run.scratch = state.reading;
    run.scratch.sectionsLineByLine = false;
    if (request.initialXStyle != 0) state.setXStyleIfNoObjects(request.initialXStyle);
    request.firstObject.applyTo(state.object(0));

    std::string why;
    std::unique_ptr<CommandStream> file = CommandStream::open(path, run.log, &why);
    if (!file) {
        run.sink.show(formatString("ERROR opening file '%s'.", path.c_str()) +
                      (why.empty() ? "" : " " + why));
        return LoadOutcome::CannotOpen;
    }
    WaitCursor wait;
    state.labelDepth = 0;
    run.log.fileName = path;
    state.commandFileName = path;
    state.lineNumber = 0;
    if (file->isStream()) state.noteStreamSource(path);
    const bool readLive =
        live && file->isStream() && file->readLive(live->arrived, live->firstLookMs);

    const bool goOn = dispatchLines(state, run, *file);
    if (readLive && goOn && file->lines().mayGoOn()) {
        // The stream stays open: its next lines are taken up as they come (continueCommandStream).
        file->endFirstLook();
        live->command = std::move(file);
        live->extents = run.scratch.extents;
        live->yDataDecimals = run.scratch.yDataDecimals;
    } else if (live) {
        live->openSection = -1;
    }
    file.reset();
    settleAfterRead(state, run);
    return LoadOutcome::Loaded;
}

namespace {

// The data streams that the command stream's `plot` lines named and that are still open go on
// with what came: the command stream is not read again, so no reload takes them up.
void takeUpDataStreams(PlotState& state, LiveStreams& live, ReadScratch& scratch, LoadLog& log) {
    for (auto d = live.data.begin(); d != live.data.end();) {
        PlotObject* object = nullptr;
        for (std::int32_t i = 0; i < state.objectCount && !object; ++i)
            if (state.object(i).readStop.stream && state.object(i).readStop.path == d->first)
                object = &state.object(i);
        std::optional<std::int32_t> taken;
        if (object) {
            const std::int32_t before = object->pointCount;
            log.fileName = d->first;
            taken = takeUpOpenStream(*object, scratch, log, d->first, *d->second);
            if (taken) state.totalPoints += object->pointCount - before;
        }
        if (!taken || !object->readStop.valid || d->second->endedAt(object->readStop.offset))
            d = live.data.erase(d);  // gone, ended, or no longer that read
        else
            ++d;
    }
}

}  // namespace

bool continueCommandStream(PlotState& state, LoadRun& run) {
    LiveStreams* live = state.liveStreams.get();
    if (!live || !live->command) return false;
    CommandStream& file = *live->command;
    file.setLog(run.log);  // the stream outlived the load that opened it
    // The reader goes on as the whole read would have: with the running extents and decimals
    // where it stopped.
    run.scratch = state.reading;
    run.scratch.extents = live->extents;
    run.scratch.yDataDecimals = live->yDataDecimals;
    run.log.fileName = state.commandFileName;
    const std::int32_t objectsBefore = state.objectCount;
    bool goOn = true;
    if (live->openSection >= 0) {
        PlotObject& object = state.object(live->openSection);
        if (canContinueRead(object, run.scratch)) {
            const std::int32_t before = object.pointCount;
            continueOpenSection(state, run, file, object);
            state.lineNumber = run.log.currentLine;
            state.totalPoints += object.pointCount - before;
        }
        // Still open while the stream gave no line that ends the data.
        if (!object.readStop.valid || !file.lines().mayGoOn()) live->openSection = -1;
    }
    takeUpDataStreams(state, *live, run.scratch, run.log);
    run.log.fileName = state.commandFileName;
    if (live->openSection < 0) goOn = dispatchLines(state, run, file);
    live->extents = run.scratch.extents;
    live->yDataDecimals = run.scratch.yDataDecimals;
    if (state.objectCount == objectsBefore && state.objectCount > 0) {
        // As the end of the last object's read fits the extents; a new object did so itself.
        state.takeLoadExtents(run.scratch.extents);
        state.fitExtents();
    }
    if (!goOn || !file.lines().mayGoOn()) {
        live->command.reset();  // ended, or a line (`exit`) ended the reading
        live->openSection = -1;
    }
    settleAfterRead(state, run);
    return true;
}
