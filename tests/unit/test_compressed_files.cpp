#include <gtest/gtest.h>
#include <zstd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/load.h"
#include "input/decompressor.h"
#include "input/file_lines.h"
#include "input/line_buffer.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "packed_text.h"
#include "support/capturing_host.h"
#include "temp_files.h"
#include "test_log.h"
#include "util/load_control.h"

// Compressed data and command files read as the text they hold: the same plot and the same
// messages as the text itself, and a damaged file read up to its damage with one message.

namespace {

// Lines "x y" with y = 10 x, x from 1 to n.
std::string numbered(int n, int from = 1) {
    std::string text;
    for (int i = from; i < from + n; ++i)
        text += std::to_string(i) + " " + std::to_string(i * 10) + "\n";
    return text;
}

enum class Packing { Zstd, Gzip, ZstdFrames, GzipMembers };

// The text compressed; the two-piece packings cut it at its middle line.
std::string packed(const std::string& text, Packing how) {
    std::size_t half = text.find('\n', text.size() / 2);
    half = half == std::string::npos ? text.size() : half + 1;
    const std::string first = text.substr(0, half), second = text.substr(half);
    switch (how) {
        case Packing::Zstd:
            return zstdOf(text);
        case Packing::Gzip:
            return gzipOf(text);
        case Packing::ZstdFrames:
            return zstdOf(first) + zstdOf(second);
        case Packing::GzipMembers:
            return gzipOf(first) + gzipOf(second);
    }
    return text;
}

struct Loaded {
    LoadOutcome outcome = LoadOutcome::Loaded;
    std::vector<std::string> titles;
    std::vector<std::vector<std::pair<double, double>>> points;
    std::vector<std::string> boxes;
};

class CompressedFilesTest : public ::testing::Test {
  protected:
    Loaded load(const std::string& path, bool takeUp = false) {
        processValues() = ProcessValues{};
        host.boxes.clear();
        LoadRequest request{path, ViewAfterLoad::Full, 0, std::nullopt};
        request.takeUpAppends = takeUp;
        request.keepThroughGaps = takeUp;
        ::testing::internal::CaptureStdout();
        Loaded r;
        r.outcome = loadCommandFile(state, request);
        ::testing::internal::GetCapturedStdout();
        for (std::int32_t i = 0; i < state.objectCount; ++i) {
            const PlotObject& o = state.object(i);
            r.titles.push_back(o.title);
            r.points.emplace_back();
            for (std::int32_t p = 0; p < o.pointCount; ++p)
                r.points.back().emplace_back(o.point(p).x, o.point(p).y);
        }
        for (const auto& box : host.boxes)
            r.boxes.push_back(box.text);
        return r;
    }

    TempDir dir;
    ScopedCapturingHost host;
    PlotState state;
};

const std::string kLabelledCommands =
    "title labelled\n"
    "plot :one line, :two dots\n"
    "plot embeded line t inline\n"
    "5 50\n"
    "6 60\n"
    "end\n"
    "plot missing.dat\n"
    ":one\n" +
    numbered(3) +
    "end\n"
    ":two\n" +
    numbered(2, 7) + "end\n";

// One compressed file per row, read against its text under the same name: the plot and the
// messages must be the same.
struct SameAsTextCase {
    const char* name;
    Packing packing;
    bool commandFile;  // the command file is compressed (else the data file it plots)
    std::string text;
    std::size_t points;  // the points of all objects, as a check on the text itself
};

TEST_F(CompressedFilesTest, ReadsAsTheTextItHolds) {
    const SameAsTextCase cases[] = {
        {"zstd data file", Packing::Zstd, false, numbered(5), 5},
        {"gzip data file", Packing::Gzip, false, numbered(5), 5},
        {"zstd frames read on", Packing::ZstdFrames, false, numbered(3000), 3000},
        {"gzip members read on", Packing::GzipMembers, false, numbered(3000), 3000},
        {"empty zstd data", Packing::Zstd, false, "", 0},
        {"empty gzip data", Packing::Gzip, false, "", 0},
        {"last line without its line feed", Packing::Gzip, false, "1 10\n2 20", 2},
        // Larger than the decompressor's blocks, so lines straddle them.
        {"many blocks", Packing::Zstd, false, numbered(400000), 400000},
        {"zstd command file with labels and embedded data", Packing::Zstd, true, kLabelledCommands,
         7},
        {"gzip command file with labels and embedded data", Packing::GzipMembers, true,
         kLabelledCommands, 7},
        {"data file opened directly", Packing::Gzip, true, numbered(4), 4},
    };
    for (const SameAsTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cmd = "plot.cmd", data = "data.z";
        if (!c.commandFile) dir.write(cmd, "plot " + data + " line\n");
        const std::string& target = c.commandFile ? cmd : data;

        dir.write(target, c.text);
        const Loaded asText = load(cmd);
        std::size_t count = 0;
        for (const auto& object : asText.points)
            count += object.size();
        EXPECT_EQ(count, c.points);

        dir.write(target, packed(c.text, c.packing));
        const Loaded compressed = load(cmd);
        EXPECT_EQ(compressed.outcome, asText.outcome);
        EXPECT_EQ(compressed.titles, asText.titles);
        EXPECT_EQ(compressed.points, asText.points);
        EXPECT_EQ(compressed.boxes, asText.boxes);
    }
}

// Known by its first bytes, not its name: text named .gz or .zst is text, and bytes that only
// begin like a compressed file's are damaged data, not text.
TEST_F(CompressedFilesTest, KnownByItsFirstBytes) {
    const std::string text = numbered(3);
    for (const char* name : {"log.gz", "log.zst", "log.csv.gz"}) {
        SCOPED_TRACE(name);
        dir.write(name, text);
        dir.write("plot.cmd", std::string("plot ") + name + "\n");
        const Loaded r = load("plot.cmd");
        ASSERT_EQ(r.points.size(), 1u);
        EXPECT_EQ(r.points[0].size(), 3u);
        EXPECT_TRUE(r.boxes.empty());
    }
    EXPECT_EQ(compressionOf(reinterpret_cast<const unsigned char*>("\x28\xB5\x2F\xFD"), 4),
              Compression::Zstd);
    EXPECT_EQ(compressionOf(reinterpret_cast<const unsigned char*>("\x28\xB5\x2F"), 3),
              Compression::None);  // too short to be a frame
    EXPECT_EQ(compressionOf(reinterpret_cast<const unsigned char*>("\x1F\x8B"), 2),
              Compression::Gzip);
    EXPECT_EQ(compressionOf(reinterpret_cast<const unsigned char*>("\x1F\x8C"), 2),
              Compression::None);
}

enum class Damage { CutAtHalf, ByteChanged, JunkAfter };

struct DamageCase {
    const char* name;
    std::function<std::string(const std::string&)> pack;
    Damage damage;
    const char* box;   // the start of the one message
    bool prefixExact;  // the points kept are exactly the first lines of the text
};

std::string damaged(std::string bytes, Damage damage) {
    switch (damage) {
        case Damage::CutAtHalf:
            bytes.resize(bytes.size() / 2);
            break;
        case Damage::ByteChanged:
            for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 8; ++i)
                bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
            break;
        case Damage::JunkAfter:
            bytes += "this is no frame\n";
            break;
    }
    return bytes;
}

TEST_F(CompressedFilesTest, DamagedDataKeepTheLinesBeforeWithOneMessage) {
    const int kLines = 200000;
    const std::string text = numbered(kLines);
    const DamageCase cases[] = {
        {"zstd cut short", [](const std::string& t) { return zstdOf(t); }, Damage::CutAtHalf,
         "Compressed file cut short: its text ends after this line", true},
        {"gzip cut short", gzipOf, Damage::CutAtHalf,
         "Compressed file cut short: its text ends after this line", true},
        {"gzip changed", gzipOf, Damage::ByteChanged, "Compressed data damaged (", false},
        {"zstd changed", [](const std::string& t) { return zstdOf(t, true); }, Damage::ByteChanged,
         "Compressed data damaged (", false},
        {"zstd with junk after its frame", [](const std::string& t) { return zstdOf(t); },
         Damage::JunkAfter, "Compressed data damaged (", true},
        {"gzip with junk after its member", gzipOf, Damage::JunkAfter, "Compressed data damaged (",
         true},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("plot.cmd", "plot data.z\n");
        dir.write("data.z", damaged(c.pack(text), c.damage));
        const Loaded r = load("plot.cmd");
        // The line the damage cut in two may be told as a text file's cut line would be.
        std::vector<std::string> told;
        for (const std::string& box : r.boxes)
            if (box.rfind("Compressed ", 0) == 0) told.push_back(box);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].rfind(c.box, 0), 0u) << told[0];
        EXPECT_NE(told[0].find("File: 'data.z'"), std::string::npos) << told[0];
        ASSERT_EQ(r.points.size(), 1u);
        const auto& points = r.points[0];
        EXPECT_GT(points.size(), 0u);
        if (!c.prefixExact) continue;
        if (c.damage == Damage::JunkAfter) {
            EXPECT_EQ(points.size(), std::size_t(kLines));
        }
        EXPECT_LE(points.size(), std::size_t(kLines));
        // A line cut in two by the damage is kept as a text file cut there keeps it.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            ASSERT_EQ(points[i].first, double(i + 1));
            ASSERT_EQ(points[i].second, double(10 * (i + 1)));
        }
    }
}

// The message about damage is told once, though both the search for a label and the main pass
// meet it; the label before the damage is read through the copy of the text.
TEST_F(CompressedFilesTest, DamagedCommandFileToldOnce) {
    std::string commands = "plot :one\n:one\n" + numbered(3) + "end\nplot :nowhere\n";
    for (int i = 0; i < 100000; ++i)  // comments, not too alike, so that the cut lands here
        commands += "# " + std::to_string(i) + " " + std::to_string(i * 7919 % 10007) + "\n";
    dir.write("plot.cmd", damaged(zstdOf(commands), Damage::CutAtHalf));
    const Loaded r = load("plot.cmd");
    std::size_t told = 0;
    for (const std::string& box : r.boxes)
        if (box.rfind("Compressed file cut short", 0) == 0) ++told;
    EXPECT_EQ(told, 1u);
    ASSERT_GE(r.points.size(), 1u);
    EXPECT_EQ(r.points[0].size(), 3u);
}

// A followed file is read whole on each change: a compressed file has no offset to go on
// from, and a plain file put in its place as its compressed copy is read as its text.
TEST_F(CompressedFilesTest, FollowedFileReadWhole) {
    struct Step {
        const char* name;
        std::string bytes;
        std::size_t points;
    };
    const Step steps[] = {
        {"plain", numbered(3), 3},
        {"replaced in place by its compressed copy, grown", gzipOf(numbered(5)), 5},
        {"compressed, grown", gzipOf(numbered(8)), 8},
        {"compressed with another packing", zstdOf(numbered(9)), 9},
        {"plain again", numbered(4), 4},
    };
    dir.write("plot.cmd", "plot data.log line\n");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        dir.write("data.log", s.bytes);  // rewritten in place: the same inode
        const Loaded r = load("plot.cmd", true);
        ASSERT_EQ(r.points.size(), 1u);
        ASSERT_EQ(r.points[0].size(), s.points);
        EXPECT_EQ(r.points[0].back().second, 10.0 * s.points);
        EXPECT_TRUE(r.boxes.empty());
    }
}

// A decompression bomb (a few kilobytes that expand to half a gigabyte without a line feed)
// streams through bounded blocks: the line reader skips its one endless line and ends.
TEST(DecompressorTest, BombStreamsThroughBoundedBlocks) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    std::string bomb(ZSTD_compressBound(1 << 20) * 4, '\0');
    const std::string zeros(1 << 20, 'z');
    ZSTD_outBuffer out{bomb.data(), bomb.size(), 0};
    for (int i = 0; i < 512; ++i) {
        ZSTD_inBuffer in{zeros.data(), zeros.size(), 0};
        while (in.pos < in.size)
            ZSTD_compressStream2(context, &out, &in, ZSTD_e_continue);
    }
    ZSTD_inBuffer none{nullptr, 0, 0};
    while (ZSTD_compressStream2(context, &out, &none, ZSTD_e_end) != 0) {
    }
    ZSTD_freeCCtx(context);
    bomb.resize(out.pos);
    ASSERT_LT(bomb.size(), std::size_t{1} << 20);

    TempDir dir;
    ScopedCapturingHost host;
    testLog().clear();
    dir.write("bomb", bomb);
    std::FILE* file = std::fopen("bomb", "rb");
    ASSERT_NE(file, nullptr);
    {
        std::unique_ptr<LineReader> lines = fileLineReader(file, "bomb", testLog());
        lines->setMaxLineLength(std::size_t{1} << 20);
        char* line = nullptr;
        std::size_t length = 0;
        ASSERT_TRUE(lines->next(line, length));
        EXPECT_TRUE(lines->lastLineSkipped());
        EXPECT_FALSE(lines->next(line, length));
    }
    std::fclose(file);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("Line longer than"), std::string::npos);
}

// A stop asked for during the read of a big compressed file ends the read at the next block,
// and the decompressing thread with the reader.
TEST(DecompressorTest, StopEndsTheRead) {
    TempDir dir;
    ScopedCapturingHost host;
    const int kLines = 400000;
    dir.write("big.zst", zstdOf(numbered(kLines)));
    std::FILE* file = std::fopen("big.zst", "rb");
    ASSERT_NE(file, nullptr);
    int reports = 0;
    LoadControl* self = nullptr;
    LoadControl control([&](long long, long long) {
        if (++reports == 2) self->requestStop();
    });
    self = &control;
    LoadLog log(boxSink(), &control);
    std::int64_t read = 0;
    bool stopped = false;
    {
        std::unique_ptr<LineReader> lines = fileLineReader(file, "big.zst", log);
        lines->setInitialBuffer(std::size_t{64} << 10);
        char* line = nullptr;
        std::size_t length = 0;
        while (lines->next(line, length))
            ++read;
        stopped = lines->stopped();
    }
    std::fclose(file);
    EXPECT_TRUE(stopped);
    EXPECT_GT(read, 0);
    EXPECT_LT(read, kLines);
    EXPECT_TRUE(host.boxes.empty());  // a stop is no damage
}

// The text comes in order and whole across many blocks, whatever size the reads ask for.
TEST(DecompressorTest, ReadsInAnySize) {
    const std::string text = numbered(300000);
    for (const Packing packing : {Packing::Zstd, Packing::GzipMembers}) {
        const std::string bytes = packed(text, packing);
        std::size_t at = 0;
        Decompressor d(packing == Packing::Zstd ? Compression::Zstd : Compression::Gzip,
                       [&bytes, &at](char* into, std::size_t room) {
                           const std::size_t n = std::min(room, bytes.size() - at);
                           std::copy(bytes.data() + at, bytes.data() + at + n, into);
                           at += n;
                           return n;
                       });
        std::string out;
        std::vector<char> buffer(12345);
        for (std::size_t n; (n = d.read(buffer.data(), buffer.size() - out.size() % 7)) > 0;)
            out.append(buffer.data(), n);
        EXPECT_EQ(out, text);
        EXPECT_EQ(d.failure(), "");
        EXPECT_EQ(d.inputBytes(), static_cast<long long>(bytes.size()));
    }
}

// The size of the text, as the data announce it, sizes the point arrays as a plain file's
// size does (without it they grew in small steps, at twice the processor time).
TEST(DecompressorTest, TextSizeAnnounced) {
    const std::string text = numbered(20000);
    const long long size = static_cast<long long>(text.size());
    const struct {
        const char* name;
        std::string bytes;
        Compression kind;
        long long expected;
    } cases[] = {
        {"zstd frame with its size", zstdOf(text), Compression::Zstd, size},
        {"gzip", gzipOf(text), Compression::Gzip, size},
        {"gzip members: the last one's", gzipOf(text) + gzipOf("1 2\n"), Compression::Gzip, 4},
        {"not a frame", std::string("\x28\xB5\x2F\xFD", 4), Compression::Zstd, 0},
        // Regression: a size below the file's own counted 4 GiB more, and a few lines of gzip
        // made the reader reserve arrays for a thousand million points.
        {"a text smaller than its gzip", gzipOf("1 2\n3 4\n"), Compression::Gzip, 8},
        {"a frame that tells more than any ratio", zstdOf(std::string(8 << 20, '\n')),
         Compression::Zstd, 0},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("sized", c.bytes);
        std::FILE* file = std::fopen("sized", "rb");
        ASSERT_NE(file, nullptr);
        const long long announced = textSizeOf(file, c.kind);
        std::fclose(file);
        EXPECT_EQ(announced, c.expected);
    }
}

}  // namespace
