#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The words of the object settings and of the x-axis data type, in one place: the words a
// command file may write (matched without regard to ASCII letter case), the word the program
// writes back for a code (the load summary), and the text a dialog shows for it.

struct WordRow {
    const char* word;  // as a command file writes it; the first row of a code names the code
    std::int32_t code;
    const char* label = nullptr;  // the dialogs' text for the code; null on a second word
    // When set, any word that begins with it matches: the row
    // {"polygon", kPolygon, "Polygon", "poly"} takes "poly", "Polygon" and "polyline".
    const char* prefix = nullptr;
};

// The words of one setting. Rows name distinct codes in their order, a code's second words
// (`lines`, `xtimemilli`) right after its first.
class Vocabulary {
  public:
    template <std::size_t N>
    constexpr explicit Vocabulary(const WordRow (&rows)[N]) : rows_(rows), count_(N) {}

    const WordRow* begin() const { return rows_; }
    const WordRow* end() const { return rows_ + count_; }

    // The code of a written word, or none.
    std::optional<std::int32_t> codeOf(const char* word) const;
    // The word that names a code, or null for a code without one.
    const char* wordOf(std::int32_t code) const;
    // The code after `code` in the order of the rows, the last followed by the first; a code
    // without a word stays as it is.
    std::int32_t nextCode(std::int32_t code) const;

  private:
    const WordRow* rows_;
    std::size_t count_;
};

// line, lines, vline, hline, vspike, hspike, dots, bars, poly...: the ObjectType codes.
extern const Vocabulary kObjectTypeWords;
// small, medium, large: the DotSize codes.
extern const Vocabulary kDotSizeWords;
// thin, thick, fat: the LineWidth codes.
extern const Vocabulary kLineWidthWords;
// solid, dash, dotdash: the LineStyle codes.
extern const Vocabulary kLineStyleWords;
// xtime, xtimemilli, xfloat, xint, xdate: the XStyle codes.
extern const Vocabulary kXStyleWords;
