#pragma once

#include <cstdint>
#include <string>

// What a path names at one moment, as far as a change of the file goes: where the file is on
// its disk (device and inode), its size and its modification time; for a symbolic link, those
// of the file it names, and the link's own text. Two looks at a path that give equal
// identities saw the same unchanged file (a write that keeps the size within one tick of the
// file system's clock aside). Reading one is an lstat and a stat (a readlink more for a link),
// cheap enough to look at every followed file about once a second.
struct FileIdentity {
    enum class Kind { Missing, Regular, Directory, Fifo, Other };

    Kind kind = Kind::Missing;  // of the file named, through a link; Missing for none
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // nanoseconds since the epoch
    bool link = false;            // the path itself is a symbolic link (maybe dangling)
    std::string linkText;         // what the link says, as written in it

    bool exists() const { return kind != Kind::Missing; }
};

bool operator==(const FileIdentity& a, const FileIdentity& b);
inline bool operator!=(const FileIdentity& a, const FileIdentity& b) {
    return !(a == b);
}

FileIdentity fileIdentity(const std::string& path);
