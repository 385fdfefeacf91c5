/*
 * Tables of the command file's words for object types, dot sizes, line widths, line styles and x
 * types, each wrapped in a Vocabulary that looks up a word's code, a code's first word, or the
 * code after a given one in table order. Matching ignores case, and a row with a prefix takes any
 * word that starts with it.
 */
#include "model/words.h"

#include "model/plot_types.h"
#include "util/text.h"

namespace {

// Words that share a code read back as the first of them: wordOf(kLine) is "line".
constexpr WordRow kObjectTypeRows[] = {
    {"line", kLine, "Line"},
    {"lines", kLine},
    {"vline", kVLine, "VLine"},
    {"hline", kHLine, "HLine"},
    {"vspike", kVSpike, "VSpike"},
    {"hspike", kHSpike, "HSpike"},
    {"dots", kDots, "Dots"},
    {"bars", kBars, "Bars"},
    {"polygon", kPolygon, "Polygon", "poly"},
};
constexpr WordRow kDotSizeRows[] = {
    {"small", kDotSmall, "Small"},
    {"medium", kDotMedium, "Medium"},
    {"large", kDotLarge, "Large"},
};
constexpr WordRow kLineWidthRows[] = {
    {"thin", kWidthThin},
    {"thick", kWidthThick},
    {"fat", kWidthFat},
};
constexpr WordRow kLineStyleRows[] = {
    {"solid", kStyleSolid, "Solid"},
    {"dash", kStyleDash, "Dash"},
    {"dotdash", kStyleDotDash, "DotDash"},
};
constexpr WordRow kXStyleRows[] = {
    {"xtime", kXTime}, {"xtimemilli", kXTime}, {"xfloat", kXFloat},
    {"xint", kXInt},   {"xdate", kXDate},
};

bool matches(const WordRow& row, const char* word) {
    return row.prefix ? startsWithIgnoreCase(word, row.prefix) : equalsIgnoreCase(word, row.word);
}

}  // namespace

std::optional<std::int32_t> Vocabulary::codeOf(const char* word) const {
    for (const WordRow& row : *this)
        if (matches(row, word)) return row.code;
    return std::nullopt;
}

const char* Vocabulary::wordOf(std::int32_t code) const {
    for (const WordRow& row : *this)
        if (row.code == code) return row.word;
    return nullptr;
}

// Steps past every adjacent row with the code and wraps to the first row: kXTime gives kXFloat
// (skipping "xtimemilli"), and kPolygon gives kLine. An unknown code comes back unchanged.
std::int32_t Vocabulary::nextCode(std::int32_t code) const {
    const WordRow* row = begin();
    while (row != end() && row->code != code)
        ++row;
    if (row == end()) return code;
    while (row != end() && row->code == code)
        ++row;
    return row == end() ? begin()->code : row->code;
}

constexpr Vocabulary kObjectTypeWords(kObjectTypeRows);
constexpr Vocabulary kDotSizeWords(kDotSizeRows);
constexpr Vocabulary kLineWidthWords(kLineWidthRows);
constexpr Vocabulary kLineStyleWords(kLineStyleRows);
constexpr Vocabulary kXStyleWords(kXStyleRows);
