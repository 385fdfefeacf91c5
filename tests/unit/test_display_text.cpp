#include <gtest/gtest.h>

#include <string>

#include "util/display_text.h"

namespace {

// The caption and the summary read the same bytes the same way: valid UTF-8 as it is, any
// other byte as its Latin-1 character. A cut or broken sequence must not swallow the bytes
// after it.
TEST(DisplayText, ValidUtf8PassesAndOtherBytesAreLatin1) {
    const struct {
        const char* name;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"ASCII", "plot.cmd", "plot.cmd"},
        {"empty", "", ""},
        {"UTF-8 two, three and four bytes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x88",
         "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x88"},
        {"Latin-1 byte", "caf\xE9", "caf\xC3\xA9"},
        {"Latin-1 byte before ASCII", "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
        {"sequence cut at the end", "ab\xE2\x82", "ab\xC3\xA2\xC2\x82"},
        {"lead byte followed by ASCII", "\xC3(", "\xC3\x83("},
        {"lone continuation byte", "\x80", "\xC2\x80"},
        {"0xFF", "\xFF", "\xC3\xBF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayText(c.bytes), c.shown) << c.name;
}

}  // namespace
