// The value and colour converters on one token: every x type, the number and integer
// scanners, the fixed-width fields, and the colour forms.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "input/color.h"
#include "input/load_diagnostics.h"
#include "input/value_parser.h"
#include "model/plot_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzRun run;
    const std::string text = asText(data, size);
    const char* t = text.c_str();

    double value = 0;
    for (std::int32_t style : {kXTime, kXFloat, kXInt, kXDate})
        parseXValue(t, style, value, loadDiagnostics());
    parseTime(t, value, loadDiagnostics());
    parseDate(t, value, loadDiagnostics());

    const char* end = nullptr;
    parseNumber(t, &end);
    if (end < t || end > t + text.size()) __builtin_trap();  // must stay inside the text
    const char* position = t;
    parseInteger(position);
    if (position < t || position > t + text.size()) __builtin_trap();
    for (int width = 0; width <= static_cast<int>(text.size()) && width <= 8; ++width) {
        parseDigitField(t, width);
        parseFractionField(t, width);
    }

    Color color = 0;
    parseColor(t, color, loadDiagnostics());
    return 0;
}
