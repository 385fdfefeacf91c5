#include "ui/object_forms.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "cmdfile/plot_command.h"
#include "input/data_reader.h"
#include "input/load_diagnostics.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "platform/host.h"
#include "ui/dialogs.h"
#include "ui/navigation.h"
#include "util/format.h"
#include "util/text.h"

const char* const kEnterIntegerMessage = "Enter an integer.";

ObjectPropsForm presetObjectProps(const PlotObject& object) {
    ObjectPropsForm form;
    form.typeIndex = object.type;
    form.sizeIndex = object.type == kDots ? object.dotSize : object.lineWidth;
    form.lineStyleIndex = object.lineStyle;
    form.squareOn = object.square != 0 ? 1 : 0;
    form.lineDotOn = object.lineDot != 0 ? 1 : 0;
    form.colorValue = object.color;
    form.objectName = object.title;
    return form;
}

void applyObjectProps(const ObjectPropsForm& form, PlotObject& object) {
    object.type = form.typeIndex;
    object.dotSize = form.sizeIndex;
    object.lineWidth = form.sizeIndex;
    object.lineStyle = form.lineStyleIndex;
    object.square = form.squareOn;
    object.lineDot = form.lineDotOn;
    object.color = form.colorValue;
    object.title = form.objectName;
}

int editObjectProperties(PlotObject& object, Dialogs& dialogs) {
    ObjectPropsForm form = presetObjectProps(object);
    if (!dialogs.editObjectProps(form)) return 0;
    applyObjectProps(form, object);
    return 1;
}

int characterCount(const std::string& text) {
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;  // continuation bytes belong to the character before
    return count;
}

std::string checkMaxChars(const std::string& text, int maxChars) {
    if (characterCount(text) <= maxChars) return {};
    return formatString("Enter no more than %d characters.", maxChars);
}

namespace {

bool isRowDelimiter(char c) {
    return c == ' ' || c == ',' || c == '\t' || c == '\r';
}

// The next token of a row at or after `pos`, skipping leading delimiters; empty at the end.
std::string nextToken(const std::string& row, std::size_t& pos) {
    while (pos < row.size() && isRowDelimiter(row[pos]))
        ++pos;
    const std::size_t start = pos;
    while (pos < row.size() && !isRowDelimiter(row[pos]))
        ++pos;
    return row.substr(start, pos - start);
}

}  // namespace

bool parseDialogInteger(const std::string& text, std::int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && isAsciiSpace(text[i]))
        ++i;
    std::size_t end = text.size();
    while (end > i && isAsciiSpace(text[end - 1]))
        --end;
    std::size_t digits = i;
    if (digits < end && (text[digits] == '+' || text[digits] == '-')) ++digits;
    if (digits == end) return false;
    for (std::size_t k = digits; k < end; ++k)
        if (!isAsciiDigit(text[k])) return false;
    const std::string number = text.substr(i, end - i);
    errno = 0;
    const long long v = std::strtoll(number.c_str(), nullptr, 10);
    if (errno == ERANGE || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

int addPointRow(PlotObject& object, ReadScratch& scratch, const std::string& row, int line) {
    std::size_t pos = 0;
    const std::string xText = nextToken(row, pos);
    std::string yText = nextToken(row, pos);
    if (yText.empty()) yText = "0";

    if (!xText.empty()) {
        LoadDiagnostics& diag = loadDiagnostics();
        diag.fileName = "Add Object";
        diag.currentLine = line;
        if (addDataPoint(object, scratch, xText.c_str(), yText.c_str(), nullptr, nullptr, 0, diag))
            return 1;
    }
    logLoadError(1, "Invalid data entered. '%s'\n", row.c_str());
    return 0;
}

namespace {

// What an Add Object may change before it is confirmed, to be put back when it is not.
struct AddObjectUndo {
    std::string title;
    std::int32_t xColumn, yColumn;
    std::int32_t xStyle, xStyleFixed, readerXStyle, yDataDecimals;

    AddObjectUndo(const PlotState& state, const PlotObject& slot)
        : title(slot.title),
          xColumn(slot.xColumn),
          yColumn(slot.yColumn),
          xStyle(state.xStyle),
          xStyleFixed(state.xStyleFixed),
          readerXStyle(state.reading.xStyle),
          yDataDecimals(state.reading.yDataDecimals) {}

    void restore(PlotState& state, PlotObject& slot) const {
        slot.clearPoints();
        slot.title = title;
        slot.xColumn = xColumn;
        slot.yColumn = yColumn;
        state.xStyle = xStyle;
        state.xStyleFixed = xStyleFixed;
        state.reading.xStyle = readerXStyle;
        state.reading.yDataDecimals = yDataDecimals;
    }
};

// Stores the typed rows into the slot, detecting the x-axis type from the first non-empty
// row when it was never named. Returns the number of points stored.
int storeTypedRows(PlotState& state, PlotObject& slot, const DataPointsForm& form) {
    int accepted = 0;
    for (int r = 0; r < DataPointsForm::kRows; ++r) {
        const std::string& row = form.entries[static_cast<std::size_t>(r)];
        if (row.empty()) continue;
        if (accepted == 0 && state.xStyleFixed == 0)
            detectXStyle(state, state.reading, slot, row.c_str());
        accepted += addPointRow(slot, state.reading, row, accepted + 1);
    }
    return accepted;
}

// The slot becomes a live object: the extents grow by its points (and the view, which the
// draw window held before the points widened it). The first object of an empty plot is
// settled like the end of a load and shown in full.
void takeNewObject(PlotState& state) {
    state.mergeLoadExtents(state.reading.extents);
    processValues().noteDataDecimals(state.reading.yDataDecimals);
    const bool first = state.objectCount == 0;
    ++state.objectCount;
    if (!first) return;
    state.fitExtents();
    processValues().settleYLabelDecimals();
    state.guardAndFit();
    setViewAfterLoad(state, ViewAfterLoad::Full);
    state.applyBarBase();
}

}  // namespace

void addObject(PlotState& state, Dialogs& dialogs) {
    if (state.objectCount >= kMaxObjects) return;
    PlotObject& slot = state.object(state.objectCount);
    const AddObjectUndo undo(state, slot);
    // The typed rows are read with the plot's scratch, as the next object of the last load
    // would be: its x type, its numbering, its extents (the view, once published).
    ReadScratch& scratch = state.reading;

    // Points typed into an earlier, cancelled Add Object (or left by a failed plot line) must
    // not turn up inside this object.
    slot.clearPoints();
    // An empty plot whose x-axis type was named reads the typed x values by that type, as the
    // first object of a load would.
    if (state.objectCount == 0 && state.xStyleFixed != 0) scratch.xStyle = state.xStyle;

    slot.title = formatString("NoName_%d", ++scratch.untitledCounter);
    DataPointsForm form;
    form.entries[DataPointsForm::kName] = slot.title;

    bool added = false;
    if (dialogs.enterDataPoints(form)) {
        const int accepted = storeTypedRows(state, slot, form);
        slot.title = form.entries[DataPointsForm::kName];
        if (accepted > 0 && editObjectProperties(slot, dialogs)) {
            takeNewObject(state);
            added = true;
        }
    }
    if (!added) undo.restore(state, slot);
    publishView(state);
}
