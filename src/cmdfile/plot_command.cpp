#include "cmdfile/plot_command.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "cmdfile/command_stream.h"
#include "cmdfile/label_index.h"
#include "cmdfile/live_streams.h"
#include "cmdfile/load_run.h"
#include "input/append_read.h"
#include "input/color.h"
#include "input/data_reader.h"
#include "input/file_lines.h"
#include "input/line_buffer.h"
#include "input/load_log.h"
#include "input/load_sink.h"
#include "input/stream_read.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "model/words.h"
#include "util/format.h"
#include "util/open_file.h"
#include "util/text.h"

const char kMissingSourceMessage[] = "parseLine() Missing filename ; line is empty!";

namespace {

// Reads the tokens of a plot line in place: quotes group, commas end an object.
class PlotTokenizer {
  public:
    explicit PlotTokenizer(char* text) : p_(text) {}

    // The next token, or "" at the end of the line. A comma that ends an unquoted token is
    // counted in commaCount, which ends the object's options after this token.
    const char* next(std::int32_t& commaCount) {
        while (*p_ && isAsciiSpace(*p_))
            ++p_;
        if (*p_ == '\0') return "";
        char* token;
        if (*p_ == '\'' || *p_ == '"') {
            const char quote = *p_++;
            token = p_;
            while (*p_ && *p_ != quote)
                ++p_;
        } else {
            token = p_;
            while (*p_ && !isAsciiSpace(*p_) && *p_ != ',')
                ++p_;
            if (*p_ == ',') ++commaCount;
        }
        if (*p_) *p_++ = '\0';
        return token;
    }
    char* rest() const { return p_; }

  private:
    char* p_;
};

// Reads the modifier at p ("*2", "/ 1.5", "+X3"): returns true and advances p when one was
// read. A zero operand, the letter 'l' (a colour's lightness suffix) or another character
// consume nothing.
bool readModifier(const char*& p, char& op, double& operand, LoadLog& log) {
    const char c = *p;
    if (c == '*' || c == '/' || c == '+' || c == '-') {
        const char* q = p + 1;
        while (*q == ' ')
            ++q;
        if (isAsciiUpper(*q)) ++q;  // one capital letter is allowed and ignored
        double value = 0;
        while (isAsciiDigit(*q))
            value = value * 10 + (*q++ - '0');
        if (*q == '.') {
            ++q;
            double scale = 0.1;
            for (; isAsciiDigit(*q); ++q, scale *= 0.1)
                value += (*q - '0') * scale;
        }
        if (value == 0) {
            log.error("parseLine() col<mod> cannot be 0.");
            return false;
        }
        op = c;
        operand = value;
        p = q;
        return true;
    }
    if (c != 'l') log.error("parseLine() unknown col<mod>");
    return false;
}

long readColumn(const char*& p) {
    while (*p == ' ')
        ++p;
    long value = 0;
    while (isAsciiDigit(*p)) {
        if (value < 1000000) value = value * 10 + (*p - '0');  // far beyond any column
        ++p;
    }
    return value;
}

// A data file (or, without a command stream, the command file for a label), opened as given,
// relative to the current directory: nothing else is done with the path. A compressed file is
// read as its text.
std::unique_ptr<CommandStream::Reread> openDataFile(const std::string& path, LoadLog& log,
                                                    std::string* why = nullptr) {
    std::FILE* file = openForReading(path, why, log.control());
    if (!file) return nullptr;
    auto input = std::make_unique<CommandStream::Reread>();
    input->file = file;
    input->lines = fileLineReader(file, path, log);
    return input;
}

enum class OptionEnd { More, Stop };

OptionEnd setTitle(PlotObject& o, const char*, const char* token, LoadLog&) {
    o.title = token;
    return OptionEnd::More;
}

// The column after `sizecol` or `colorcol`: 1 to 40, else the options end here.
OptionEnd setColumn(std::int32_t& column, const char* word, const char* token, LoadLog& log) {
    const int value = isAsciiDigit(token[0]) ? std::atoi(token) : 0;
    if (value < 1 || value > 40) {
        log.error("%s expects number between 1-40 ( %s ))!", word, token);
        return OptionEnd::Stop;
    }
    column = value;
    return OptionEnd::More;
}

// An option word: what the word itself sets (null: nothing), and what the token after it sets
// (null: the word takes no value).
struct OptionWord {
    const char* word;
    void (*apply)(PlotObject& o);
    OptionEnd (*applyValue)(PlotObject& o, const char* word, const char* token, LoadLog& log);
};

const OptionWord kOptionWords[] = {
    {"square", [](PlotObject& o) { ++o.square; }, nullptr},
    {"hide", [](PlotObject& o) { o.visible = 0; }, nullptr},
    {"off", [](PlotObject& o) { o.visible = 0; }, nullptr},
    {"show", [](PlotObject& o) { o.visible = 1; }, nullptr},
    {"with", nullptr, nullptr},  // `with` and `using` are accepted and ignored
    {"using", nullptr, nullptr},
    {"t", nullptr, setTitle},
    {"title", nullptr, setTitle},
    {"sizecol", [](PlotObject&) { processValues().drawSizeCircles = 1; },
     [](PlotObject& o, const char* word, const char* token, LoadLog& log) {
         return setColumn(o.sizeColumn, word, token, log);
     }},
    {"colorcol", nullptr,
     [](PlotObject& o, const char* word, const char* token, LoadLog& log) {
         return setColumn(o.colorColumn, word, token, log);
     }},
    {"linedot", [](PlotObject& o) { ++o.lineDot; }, nullptr},
};

// The settings named by a word of their vocabulary.
const struct {
    const Vocabulary& words;
    std::int32_t PlotObject::*field;
} kSettingWords[] = {
    {kObjectTypeWords, &PlotObject::type},
    {kDotSizeWords, &PlotObject::dotSize},
    {kLineWidthWords, &PlotObject::lineWidth},
    {kLineStyleWords, &PlotObject::lineStyle},
};

// One option token of an object; returns Stop when the options end here with a message.
// `previous` is the token before it, whose value this token may be (`t`, `sizecol`, ...).
OptionEnd applyOption(PlotObject& o, const char* token, const char* previous, LoadLog& log) {
    const OptionWord* before = findWordRow(kOptionWords, previous);
    if (before && before->applyValue) return before->applyValue(o, before->word, token, log);

    for (const auto& setting : kSettingWords) {
        if (const std::optional<std::int32_t> code = setting.words.codeOf(token)) {
            o.*setting.field = *code;
            return OptionEnd::More;
        }
    }
    if (const OptionWord* option = findWordRow(kOptionWords, token)) {
        if (option->apply) option->apply(o);
    } else if (token[0] == 'x' || token[0] == '_') {
        parseColor(token, o.color, log);
    } else if (isAsciiDigit(token[0])) {
        if (!applyColumnSpec(o, token, log)) parseColor(token, o.color, log);
    } else {
        log.error("parseLine() unknown option ( %s )!", token);
        return OptionEnd::Stop;
    }
    return OptionEnd::More;
}

// Remembers a data file that a `plot` line names, once.
void noteDataFile(PlotState& state, const std::string& path) {
    if (std::find(state.dataFiles.begin(), state.dataFiles.end(), path) == state.dataFiles.end())
        state.dataFiles.push_back(path);
}

// Remembers what a take-up took for granted, once.
void noteClaim(PlotState& state, const PrefixClaim& claim) {
    if (std::find(state.takeUpClaims.begin(), state.takeUpClaims.end(), claim) ==
        state.takeUpClaims.end())
        state.takeUpClaims.push_back(claim);
}

// After an object's read: the box that counts its errors, if any. Returns `n`.
std::int32_t reportErrors(LoadRun& run, std::int32_t n) {
    const LoadLog& diag = run.log;
    if (diag.errorCount != 0) {
        run.sink.show(
            formatString("%d Errors loading File: '%s'\nErrors sent to stdout.\nLast Error: %s",
                         diag.errorCount, diag.fileName.c_str(), diag.lastError.c_str()));
        std::fflush(stdout);
    }
    return n;
}

// Keeps the feed of the stream `path` for the take-ups to come while the object's read of it
// can go on and the stream has not ended; forgets it otherwise.
void keepFeedIfOpen(LiveStreams& live, const std::string& path, const PlotObject& o,
                    const std::shared_ptr<StreamFeed>& feed) {
    if (o.readStop.valid && !feed->endedAt(o.readStop.offset))
        live.data[path] = feed;
    else
        live.data.erase(path);
}

// Reads the data stream `path` (open as `file`): live when the window follows streams and it
// is a pipe or FIFO (what comes within the first look now, the rest as it comes), else to
// its end.
std::int32_t readStream(PlotState& state, PlotObject& o, ReadScratch& scratch, LoadLog& log,
                        const std::string& path, std::FILE* file) {
    LiveStreams* live = state.liveStreams.get();
    std::string first;
    StreamFeed::Read read = live ? pipeRead(file, first) : StreamFeed::Read{};
    if (!read) return readStreamData(o, scratch, log, path, file);
    live->data.erase(path);  // one reader of a pipe at a time
    auto feed = std::make_shared<StreamFeed>(std::move(read), live->arrived, std::move(first));
    const std::int32_t n = readOpenStream(o, scratch, log, path, *feed, live->firstLookMs);
    keepFeedIfOpen(*live, path, o, feed);
    return n;
}

// The take-up of the lines that came on the open stream `path` since the object's last read
// of it; nothing when it is not an open stream of this window or the object's points are not
// that read's.
std::optional<std::int32_t> takeUpLiveStream(PlotState& state, PlotObject& o, ReadScratch& scratch,
                                             LoadLog& log, const std::string& path) {
    LiveStreams* live = state.liveStreams.get();
    if (!live) return std::nullopt;
    const auto found = live->data.find(path);
    if (found == live->data.end()) return std::nullopt;
    const std::shared_ptr<StreamFeed> feed = found->second;
    const std::optional<std::int32_t> taken = takeUpOpenStream(o, scratch, log, path, *feed);
    if (taken)
        keepFeedIfOpen(*live, path, o, feed);
    else
        live->data.erase(path);
    return taken;
}

}  // namespace

void noteOpenSection(PlotState& state, const PlotObject& o, CommandStream& commandFile) {
    LiveStreams* live = state.liveStreams.get();
    if (!live || !commandFile.lines().mayGoOn() || !o.readStop.valid) return;
    live->openSection = static_cast<int>(&o - &state.object(0));
}

namespace {

std::int32_t readSource(PlotState& state, LoadRun& run, PlotObject& o, CommandStream* commandFile,
                        const std::string& source, char*& rest);

// An object given no title takes its y column's name from the file's header line, if any.
void titleFromHeader(PlotObject& o, bool untitled) {
    if (untitled && !o.yColumnName.empty()) o.title = o.yColumnName;
}

// Parses one object into `o` and reads its data. Returns the point count; `rest` receives the
// text after the comma that ended the object, or null. `plotLine` is the line of the `plot`
// command, which messages about the object's options name: after `embeded` data earlier on
// the same line the state's line number has moved on past the data.
std::int32_t parseObject(PlotState& state, LoadRun& run, PlotObject& o, CommandStream* commandFile,
                         char* text, char*& rest, std::int64_t plotLine) {
    LoadLog& diag = run.log;
    rest = nullptr;
    o.commaCount = 0;
    diag.fileName = state.commandFileName;
    diag.currentLine = plotLine;

    PlotTokenizer tokens(text);
    const std::string source = tokens.next(o.commaCount);
    if (source.empty()) {
        diag.error("%s", kMissingSourceMessage);
        return 0;
    }
    if (o.commaCount == 0) {
        std::string previous;
        for (;;) {
            const char* token = tokens.next(o.commaCount);
            if (*token == '\0') break;
            if (applyOption(o, token, previous.c_str(), diag) == OptionEnd::Stop) break;
            if (o.commaCount != 0) break;
            previous = token;
        }
    }
    if (o.commaCount != 0) rest = tokens.rest();
    const bool untitled = o.title.empty();
    if (untitled) o.title = formatString("NoName_%d", ++run.scratch.untitledCounter);

    const std::int32_t n = readSource(state, run, o, commandFile, source, rest);
    titleFromHeader(o, untitled);
    return n;
}

// Reads the object's data from its source, as parseObject names it.
std::int32_t readSource(PlotState& state, LoadRun& run, PlotObject& o, CommandStream* commandFile,
                        const std::string& source, char*& rest) {
    LoadLog& diag = run.log;
    std::int32_t n = 0;
    if (source == "embeded") {
        if (!commandFile) return 0;
        n = readDataFile(o, run.scratch, commandFile->lines(), diag);
        state.lineNumber = diag.currentLine;  // the command file's count includes the data
        noteOpenSection(state, o, *commandFile);
    } else {
        const bool isLabel = source[0] == ':';
        const std::string path = isLabel ? state.commandFileName : source;
        diag.fileName = path;
        diag.currentLine = 0;
        if (!isLabel) noteDataFile(state, path);
        if (!isLabel && run.request.keepStreams) {
            // A stream still open gives what came since the last take-up.
            if (const std::optional<std::int32_t> taken =
                    takeUpLiveStream(state, o, run.scratch, diag, path)) {
                state.noteStreamSource(path);
                return reportErrors(run, *taken);
            }
            // A stream that has ended gives nothing again: its points stay as they were read.
            if (const std::optional<std::int32_t> kept =
                    keepStreamData(o, run.scratch, diag, path)) {
                state.noteStreamSource(path);
                return reportErrors(run, *kept);
            }
        }
        if (!isLabel && run.request.takeUpAppends) {
            PrefixClaim claim;
            if (const std::optional<std::int32_t> added =
                    readAppendedLines(o, run.scratch, diag, path, &claim)) {
                noteClaim(state, claim);
                return reportErrors(run, *added);
            }
        }
        if (!isLabel && run.request.keepThroughGaps && hasLastRead(o, run.scratch, path)) {
            std::error_code ec;
            const bool missing = !std::filesystem::exists(path, ec);
            if (missing || (std::filesystem::is_regular_file(path, ec) &&
                            std::filesystem::file_size(path, ec) == 0)) {
                state.keptFiles.push_back(PlotState::KeptFile{path, missing});
                return keepLastRead(o, run.scratch, diag, path);
            }
        }
        // A label is looked for from the first line of the command file, read once more.
        bool missing = false;
        std::string why;
        std::unique_ptr<CommandStream::Reread> input =
            isLabel && commandFile ? commandFile->readAfterLabel(source, missing)
                                   : openDataFile(path, diag, &why);
        if (!input) {
            if (!missing)
                diag.error("parseLine() cannot open file '%s'!%s", path.c_str(),
                           why.empty() ? "" : (" " + why).c_str());
            rest = nullptr;
            return 0;
        }
        if (isLabel && !commandFile && !searchLabel(*input->lines, source.c_str())) {
            rest = nullptr;
            return 0;
        }
        if (!isLabel && isStreamFile(input->file)) {
            n = readStream(state, o, run.scratch, diag, path, input->file);
            state.noteStreamSource(path);
        } else {
            n = isLabel ? readDataFile(o, run.scratch, *input->lines, diag)
                        : readDataFileInPieces(o, run.scratch, *input->lines, diag);
            if (!isLabel) noteFileOfRead(o, path, input->file);
            // A read that ran to the end of a stream's copy cut short missed the rest.
            if (isLabel && commandFile && commandFile->copyCutShort() && o.readStop.valid)
                reportCutShortBlock(source, *commandFile);
        }
    }
    return reportErrors(run, n);
}

// Keeps the object just read. The total counts the points stored: an object whose few data
// lines all failed is kept (the reader reports 1 for it) but adds no point.
void countObject(PlotState& state, const LoadRun& run) {
    state.takeLoadExtents(run.scratch.extents);
    state.totalPoints += state.object(state.objectCount).pointCount;
    ++state.objectCount;
}

void reportObjectLimit(LoadRun& run) {
    run.sink.show(formatString("ERROR: max plot cmds is %d", kMaxObjects));
}

}  // namespace

int applyObjectTypeWord(PlotObject& object, const char* word) {
    const std::optional<std::int32_t> type = kObjectTypeWords.codeOf(word);
    if (!type) return 0;
    object.type = *type;
    return 1;
}

int applyColumnSpec(PlotObject& object, const char* token, LoadLog& log) {
    const char* p = token;
    const long xColumn = readColumn(p);
    char xOp = 0, yOp = 0;
    double xOperand = 0, yOperand = 0;
    bool xMod = false, yMod = false;
    if (*p != '\0' && *p != ':') xMod = readModifier(p, xOp, xOperand, log);
    if (*p != ':') return 0;
    ++p;
    const long yColumn = readColumn(p);
    if (*p != '\0') yMod = readModifier(p, yOp, yOperand, log);
    if (xColumn < 0 || yColumn <= 0) {
        log.error("parseLine() invalid value in x:y");
        return 0;
    }
    object.xColumn = static_cast<std::int32_t>(xColumn);
    object.yColumn = static_cast<std::int32_t>(yColumn);
    if (xMod) {
        object.xModOp = xOp;
        object.xModValue = xOperand;
    }
    if (yMod) {
        object.yModOp = yOp;
        object.yModValue = yOperand;
    }
    return 1;
}

namespace {

FirstObjectStart::Columns columnsOf(const PlotObject& o) {
    return {o.xColumn, o.yColumn, o.xModOp, o.yModOp, o.xModValue, o.yModValue};
}

}  // namespace

FirstObjectStart FirstObjectStart::defaults() {
    const PlotObject fresh;
    FirstObjectStart start;
    start.type = fresh.type;
    start.columns = columnsOf(fresh);
    return start;
}

void FirstObjectStart::applyTo(PlotObject& object) const {
    if (type) object.type = *type;
    if (columns) {
        object.xColumn = columns->x;
        object.yColumn = columns->y;
        object.xModOp = columns->xModOp;
        object.yModOp = columns->yModOp;
        object.xModValue = columns->xModValue;
        object.yModValue = columns->yModValue;
    }
}

FirstObjectStart firstObjectStart(const std::optional<std::string>& typeWord,
                                  const std::optional<std::string>& columnSpec) {
    FirstObjectStart start;
    LoadLog log(boxSink());  // before any load
    PlotObject fresh;        // takes the texts as slot 0 would
    if (typeWord && applyObjectTypeWord(fresh, typeWord->c_str())) start.type = fresh.type;
    if (columnSpec && columnSpec->find(':') != std::string::npos &&
        applyColumnSpec(fresh, columnSpec->c_str(), log))
        start.columns = columnsOf(fresh);
    return start;
}

void detectXStyle(PlotState& state, ReadScratch& scratch, PlotObject& object, const char* line) {
    const char* p = line;
    while (*p == ' ' || *p == '\t' || *p == ',')
        ++p;
    const char* first = p;
    std::size_t length = 0;
    while (first[length] && first[length] != ' ' && first[length] != '\t' && first[length] != ',' &&
           first[length] != '\r')
        ++length;

    std::int32_t t = kXInt;
    if (length > 2 && first[2] == ':') t = (length > 5 && first[5] == ':') ? kXTime : kXInt;

    int separators = 0;  // looks like a date: exactly two of '/' and '-'
    for (std::size_t i = 0; i < length; ++i) {
        const char c = first[i];
        if (c == '/' || c == '-')
            ++separators;
        else if (!isAsciiDigit(c) && c != '+')
            break;
    }
    if (separators == 2) t = kXDate;

    int points = 0;  // looks like a decimal number: exactly one '.' (wins over the date test)
    for (std::size_t i = 0; i < length; ++i) {
        const char c = first[i];
        if (c == '.')
            ++points;
        else if (!isAsciiDigit(c) && c != '-' && c != '+')
            break;
    }
    if (points == 1) t = kXFloat;

    const char* second = first + length;
    while (*second == ' ' || *second == '\t' || *second == ',' || *second == '\r')
        ++second;
    if (*second == '\0') {  // a single column: plotted against the line counter
        object.xColumn = 0;
        object.yColumn = 1;
        t = kXInt;
    }
    scratch.xStyle = t;
    state.setXStyle(t);
}

std::int32_t runPlotLine(PlotState& state, LoadRun& run, CommandStream* commandFile,
                         const std::string& text) {
    if (state.objectCount == 0) run.scratch.xStyle = state.xStyle;
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    char* remaining = buffer.data();
    const std::int64_t plotLine = state.lineNumber;
    std::int32_t n = 0;
    while (remaining && *remaining) {
        if (state.objectCount >= kMaxObjects) {
            reportObjectLimit(run);
            return 0;
        }
        char* rest = nullptr;
        n = parseObject(state, run, state.object(state.objectCount), commandFile, remaining, rest,
                        plotLine);
        if (n != 0) countObject(state, run);
        remaining = rest;
    }
    if (state.objectCount > 0) state.fitExtents();
    return n;
}

namespace {

std::int32_t readSection(PlotState& state, LoadRun& run, CommandStream& commandFile,
                         const char* line, const HeaderRule& header) {
    PlotObject& object = state.object(state.objectCount);
    const bool untitled = object.title.empty();
    LoadLog& diag = run.log;
    diag.fileName = state.commandFileName;
    const std::int32_t n =
        readDataFile(object, run.scratch, commandFile.lines(), diag, line, header);
    titleFromHeader(object, untitled);
    state.lineNumber = diag.currentLine;  // the command file's count includes the data
    if (n != 0) noteOpenSection(state, object, commandFile);
    if (n != 0) countObject(state, run);
    if (state.objectCount > 0) state.fitExtents();
    return n;
}

}  // namespace

std::int32_t runDataSection(PlotState& state, LoadRun& run, CommandStream& commandFile,
                            const char* line) {
    if (state.objectCount == 0) run.scratch.xStyle = state.xStyle;
    if (state.objectCount >= kMaxObjects) {
        reportObjectLimit(run);
        return 0;
    }
    PlotObject& object = state.object(state.objectCount);
    if (state.xStyleFixed == 0) detectXStyle(state, run.scratch, object, line);
    return readSection(state, run, commandFile, line, HeaderRule());
}

void continueOpenSection(PlotState& state, LoadRun& run, CommandStream& commandFile,
                         PlotObject& object) {
    // Only a header section holds a header: data sections and embedded data know none.
    const bool headerHeld =
        object.readStop.progress.headerOpen && !object.readStop.progress.pendingHeader.empty();
    HeaderRule header;
    if (headerHeld) {
        header.beforeFirstData = [&state, &run, &object](const char* data) {
            if (state.xStyleFixed == 0) detectXStyle(state, run.scratch, object, data);
        };
    }
    continueDataFile(object, run.scratch, commandFile.lines(), run.log, header);
    titleFromHeader(object, headerHeld);
}

std::int32_t runHeaderSection(PlotState& state, LoadRun& run, CommandStream& commandFile,
                              const char* line) {
    if (state.objectCount != 0) return 0;
    run.scratch.xStyle = state.xStyle;
    PlotObject& object = state.object(0);
    HeaderRule header;
    header.required = true;
    // The x type is told by the first data line, not by the names.
    header.beforeFirstData = [&state, &run, &object](const char* data) {
        if (state.xStyleFixed == 0) detectXStyle(state, run.scratch, object, data);
    };
    const std::int32_t untitledBefore = run.scratch.untitledCounter;
    const std::int64_t lineBefore = state.lineNumber;
    const std::int32_t n = readSection(state, run, commandFile, line, header);
    if (n == 0) {
        // Not a header: the line stands for the unknown command it is, as if never read.
        run.scratch.untitledCounter = untitledBefore;
        state.lineNumber = lineBefore;
    }
    return n;
}
