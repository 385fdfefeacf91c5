#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/color.h"

struct PlotState;
struct PlotObject;
struct ReadScratch;
class Dialogs;
class LoadLog;

// The values the object dialogs show and return. A dialog only moves them between its widgets
// and the form; everything they mean is worked out here.

// Longest object name (and Add Object row) the dialogs accept, in characters.
constexpr int kMaxObjectNameChars = 20;

// The properties dialog. The radio indices are the codes of ObjectType, of the dot size or
// line width, and of the line style, in that order; -1 selects no radio.
struct ObjectPropsForm {
    std::int32_t lineStyleIndex = -1;
    std::int32_t sizeIndex = -1;
    std::int32_t typeIndex = -1;
    int squareOn = 0;
    int lineDotOn = 0;
    Color colorValue = 0;
    std::string objectName;
};

// The Add Object dialog: entries[0..3] are the point rows ("x y"), entries[4] the name.
struct DataPointsForm {
    static constexpr int kRows = 4;
    static constexpr int kName = 4;
    std::array<std::string, 5> entries;
};

// The Max Ceil / Floor dialog, as integers.
struct CeilingFloorForm {
    std::int32_t ceiling = 0;
    std::int32_t floor = 0;
};

// The Object Selection dialog: one title and one check per live object.
struct ObjectSelectionForm {
    std::vector<std::string> titles;
    std::vector<int> checked;  // 1 checked, 0 not
};

// The form preset from an object. The size radios show the dot size of a dots object and
// the line width of any other type.
ObjectPropsForm presetObjectProps(const PlotObject& object);
// Stores a confirmed form into the object. The size goes into both the dot size and the
// line width, whatever the type: a line set to Large is fat and, switched to dots later,
// shows large dots.
void applyObjectProps(const ObjectPropsForm& form, PlotObject& object);

// Runs the properties dialog on the object. Returns 1 when it was closed with OK (the object
// has been changed), 0 otherwise. Does not repaint: the callers do.
int editObjectProperties(PlotObject& object, Dialogs& dialogs);

// Characters in a UTF-8 text (code points; a stray byte counts as one).
int characterCount(const std::string& text);
// "" when the text has at most maxChars characters, else the message that refuses it.
std::string checkMaxChars(const std::string& text, int maxChars);

// Reads a whole text as a signed 32-bit integer: optional blanks, an optional sign, digits,
// optional blanks. Returns false (value untouched) for anything else, out of range included.
bool parseDialogInteger(const std::string& text, std::int32_t& value);
// What the dialogs show when a field that takes an integer holds something else.
extern const char* const kEnterIntegerMessage;

// Stores one typed row "x y" (blanks, commas or tabs between; y 0 when missing) as a point of
// the object. line is the row's number among the accepted rows, used in value messages, which
// carry the file name "Add Object". A row that gives no point is written to standard output,
// counted, as "Invalid data entered. '<row>'". Returns 1 when a point was stored, else 0.
// The x is parsed by the scratch's x type; the point widens its extents. Messages go through
// `log` (Add Object makes one over boxSink(): no load runs).
int addPointRow(PlotObject& object, ReadScratch& scratch, const std::string& row, int line,
                LoadLog& log);

// The Add Object command: a new object from up to four typed points in the next free slot,
// then its properties. Does nothing with 500 objects. The first object into an empty plot
// fits the extents and shows the full view; later ones widen the extents and keep the view.
// Cancelled at either dialog, or with no valid row, it leaves the slot and the x-axis type as
// they were, so the next Add Object starts empty.
void addObject(PlotState& state, Dialogs& dialogs);
