// The contract of platform/files.h, which every system's implementation keeps: the core's
// file code rests on these answers (a stream is read once, a FIFO is never waited on, a
// re-read of a prefix leaves the reader's place alone).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "temp_files.h"

namespace {

struct KindCase {
    const char* name;
    std::optional<FileKind> throughLinks;  // fileStatusAt; nothing: no file
    std::optional<FileKind> itself;        // linkStatusAt
};

std::optional<FileKind> kindOf(const std::optional<FileStatus>& status) {
    if (!status) return std::nullopt;
    return status->kind;
}

TEST(PlatformFiles, WhatAPathNamesThroughLinksAndItself) {
    TempDir dir;
    dir.write("plain.dat", "1 2\n");
    std::filesystem::create_directory("folder");
    ASSERT_EQ(mkfifo("pipe.fifo", 0600), 0);
    std::filesystem::create_symlink("plain.dat", "link");
    std::filesystem::create_symlink("nowhere", "dangling");
    const KindCase cases[] = {
        {"plain.dat", FileKind::Regular, FileKind::Regular},
        {"folder", FileKind::Directory, FileKind::Directory},
        {"pipe.fifo", FileKind::Fifo, FileKind::Fifo},
        {"link", FileKind::Regular, FileKind::SymbolicLink},
        {"dangling", std::nullopt, FileKind::SymbolicLink},
        {"/dev/null", FileKind::CharacterDevice, FileKind::CharacterDevice},
        {"absent", std::nullopt, std::nullopt},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kindOf(fileStatusAt(c.name)), c.throughLinks);
        EXPECT_EQ(kindOf(linkStatusAt(c.name)), c.itself);
    }
    EXPECT_EQ(linkTextAt("link", 0), std::optional<std::string>("plain.dat"));
    EXPECT_EQ(linkTextAt("plain.dat", 0), std::nullopt);
    EXPECT_EQ(fileStatusAt("link")->inode, fileStatusAt("plain.dat")->inode);
    EXPECT_EQ(fileStatusAt("plain.dat")->size, 4);
}

// openRegularFile tells a missing file (nothing to take up) from one it may not read.
TEST(PlatformFiles, AFailedLookSaysWhetherTheFileIsMissing) {
    TempDir dir;
    dir.write("plain.dat", "x");
    for (const char* path : {"absent", "plain.dat/below", "absent/below"}) {
        SCOPED_TRACE(path);
        FileFailure failure = FileFailure::Other;
        EXPECT_FALSE(fileStatusAt(path, &failure));
        EXPECT_EQ(failure, FileFailure::Missing);
        failure = FileFailure::Other;
        EXPECT_FALSE(NoWaitFile(path, &failure).isOpen());
        EXPECT_EQ(failure, FileFailure::Missing);
    }
}

// The take-up of appended lines hashes the prefix while its reader stands past it.
TEST(PlatformFiles, AReadAtAnOffsetLeavesTheStreamsPlace) {
    TempDir dir;
    const std::string path = dir.write("data.dat", "0123456789");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char first[4] = {};
    ASSERT_EQ(std::fread(first, 1, 3, file), 3u);
    char again[8] = {};
    EXPECT_EQ(readFileAt(file, again, 4, 6), 4);
    EXPECT_EQ(std::string(again, 4), "6789");
    EXPECT_EQ(readFileAt(file, again, 4, 10), 0);  // at the end
    EXPECT_EQ(std::fgetc(file), '3');
    EXPECT_TRUE(seekFileTo(file, 8));
    EXPECT_EQ(std::fgetc(file), '8');
    EXPECT_EQ(fileStatusOf(file)->kind, FileKind::Regular);
    EXPECT_GT(freeSpaceOf(file).value_or(0), 0);
    std::fclose(file);

    std::FILE* copy = std::tmpfile();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(writeFileAt(copy, "abc", 3, 2), 3);
    EXPECT_EQ(writeFileAt(copy, "xy", 2, 0), 2);
    char back[5] = {};
    EXPECT_EQ(readFileAt(copy, back, 5, 0), 5);
    EXPECT_EQ(std::string(back, 5), "xyabc");
    std::fclose(copy);
}

// A pipe's reader waits in slices and takes only what the pipe holds.
TEST(PlatformFiles, APipeSaysWhenItHasBytesAndHowMany) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::FILE* reader = fdopen(ends[0], "rb");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(fileStatusOf(reader)->kind, FileKind::Fifo);
    EXPECT_FALSE(waitForInput(reader, 0));
    EXPECT_EQ(bytesWaitingIn(reader), 0u);
    ASSERT_EQ(write(ends[1], "abc", 3), 3);
    EXPECT_TRUE(waitForInput(reader, 1000));
    EXPECT_EQ(bytesWaitingIn(reader), 3u);
    close(ends[1]);
    std::fclose(reader);
}

// The open that never waits: a FIFO opens with no writer, tells that there
// is none, then that one came, then hands over a stream that reads what it writes.
TEST(PlatformFiles, AFifoOpensWithoutAWriterAndTellsWhenOneComes) {
    TempDir dir;
    ASSERT_EQ(mkfifo("data.fifo", 0600), 0);
    NoWaitFile fifo("data.fifo");
    ASSERT_TRUE(fifo.isOpen());
    EXPECT_EQ(fifo.status()->kind, FileKind::Fifo);
    EXPECT_FALSE(fifo.isUnnamedPipe());
    char byte = 0;
    EXPECT_EQ(fifo.readByteNow(byte), NoWaitFile::FirstRead::NoWriter);
    const int writer = open("data.fifo", O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(fifo.readByteNow(byte), NoWaitFile::FirstRead::WriterWithoutBytes);
    ASSERT_EQ(write(writer, "xy\n", 3), 3);
    EXPECT_EQ(fifo.waitForWriter(1000), NoWaitFile::Wait::Readable);
    EXPECT_EQ(fifo.readByteNow(byte), NoWaitFile::FirstRead::Byte);
    EXPECT_EQ(byte, 'x');
    close(writer);
    std::FILE* stream = fifo.intoStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(fifo.isOpen());
    EXPECT_EQ(std::fgetc(stream), 'y');
    EXPECT_EQ(std::fgetc(stream), '\n');
    EXPECT_EQ(std::fgetc(stream), EOF);
    std::fclose(stream);
}

}  // namespace
