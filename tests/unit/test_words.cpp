#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/plot_types.h"
#include "model/words.h"

namespace {

const struct {
    const char* name;
    const Vocabulary& words;
} kVocabularies[] = {{"object types", kObjectTypeWords},
                     {"dot sizes", kDotSizeWords},
                     {"line widths", kLineWidthWords},
                     {"line styles", kLineStyleWords},
                     {"x styles", kXStyleWords}};

// What the summary writes for a code must read back as that code, in any letter case; a
// word added to one place and not the other would break this.
TEST(Words, EveryCodesWordReadsBackAsTheCode) {
    for (const auto& v : kVocabularies) {
        for (const WordRow& row : v.words) {
            const char* word = v.words.wordOf(row.code);
            ASSERT_NE(word, nullptr) << v.name;
            EXPECT_EQ(v.words.codeOf(word), row.code) << v.name << ": " << word;
            std::string upper = word;
            for (char& c : upper)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            EXPECT_EQ(v.words.codeOf(upper.c_str()), row.code) << v.name << ": " << upper;
        }
        EXPECT_EQ(v.words.codeOf(""), std::nullopt) << v.name;
    }
}

TEST(Words, SecondWordsAndThePolygonPrefix) {
    const struct {
        const Vocabulary& words;
        const char* word;
        std::optional<std::int32_t> code;
    } cases[] = {
        {kObjectTypeWords, "lines", kLine},          {kObjectTypeWords, "poly", kPolygon},
        {kObjectTypeWords, "PolyLine", kPolygon},    {kObjectTypeWords, "pol", std::nullopt},
        {kObjectTypeWords, "dot", std::nullopt},     {kObjectTypeWords, "line2", std::nullopt},
        {kXStyleWords, "XTIMEMILLI", kXTime},        {kXStyleWords, "xtimem", std::nullopt},
        {kLineStyleWords, "dotdash", kStyleDotDash}, {kDotSizeWords, "thin", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.words.codeOf(c.word), c.code) << c.word;
    // A code's first row names it: the summary writes "line", "polygon", "xtime".
    EXPECT_STREQ(kObjectTypeWords.wordOf(kLine), "line");
    EXPECT_STREQ(kObjectTypeWords.wordOf(kPolygon), "polygon");
    EXPECT_STREQ(kXStyleWords.wordOf(kXTime), "xtime");
    EXPECT_EQ(kObjectTypeWords.wordOf(8), nullptr);
    EXPECT_EQ(kDotSizeWords.wordOf(-1), nullptr);
}

// The properties dialog gives each radio the code of its row as its id, and its form takes
// the checked id as the code: the labels must be one per code, in code order from 0.
TEST(Words, DialogLabelsAreOnePerCodeInCodeOrder) {
    const struct {
        const Vocabulary& words;
        std::vector<std::string> labels;
    } cases[] = {
        {kObjectTypeWords,
         {"Line", "VLine", "HLine", "VSpike", "HSpike", "Dots", "Bars", "Polygon"}},
        {kDotSizeWords, {"Small", "Medium", "Large"}},
        {kLineStyleWords, {"Solid", "Dash", "DotDash"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> labels;
        for (const WordRow& row : c.words) {
            if (!row.label) continue;
            EXPECT_EQ(row.code, static_cast<std::int32_t>(labels.size())) << row.label;
            labels.push_back(row.label);
        }
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(Words, NextCodeCyclesInRowOrderAndLeavesOtherCodes) {
    EXPECT_EQ(kDotSizeWords.nextCode(kDotSmall), kDotMedium);
    EXPECT_EQ(kDotSizeWords.nextCode(kDotLarge), kDotSmall);
    EXPECT_EQ(kLineWidthWords.nextCode(kWidthThick), kWidthFat);
    EXPECT_EQ(kObjectTypeWords.nextCode(kLine), kVLine);  // past the second word `lines`
    EXPECT_EQ(kXStyleWords.nextCode(kXTime), kXFloat);
    EXPECT_EQ(kDotSizeWords.nextCode(7), 7);
    EXPECT_EQ(kDotSizeWords.nextCode(-1), -1);
}

}  // namespace
