#include "util/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

FileIdentity::Kind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileIdentity::Kind::Regular;
    if (S_ISDIR(mode)) return FileIdentity::Kind::Directory;
    if (S_ISFIFO(mode)) return FileIdentity::Kind::Fifo;
    return FileIdentity::Kind::Other;
}

std::string linkText(const std::string& path, std::int64_t sizeHint) {
    std::vector<char> text(static_cast<std::size_t>(sizeHint > 0 ? sizeHint : 255) + 1);
    for (;;) {
        const ssize_t got = readlink(path.c_str(), text.data(), text.size());
        if (got < 0) return {};
        if (static_cast<std::size_t>(got) < text.size())
            return std::string(text.data(), static_cast<std::size_t>(got));
        text.resize(text.size() * 2);  // re-pointed to a longer text meanwhile
    }
}

}  // namespace

bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.kind == b.kind && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedNs == b.modifiedNs && a.link == b.link && a.linkText == b.linkText;
}

FileIdentity fileIdentity(const std::string& path) {
    FileIdentity id;
    struct stat own {};
    if (lstat(path.c_str(), &own) != 0) return id;
    if (S_ISLNK(own.st_mode)) {
        id.link = true;
        id.linkText = linkText(path, static_cast<std::int64_t>(own.st_size));
    }
    struct stat named = own;
    if (id.link && stat(path.c_str(), &named) != 0) return id;  // dangling: names nothing
    id.kind = kindOf(named.st_mode);
    id.device = static_cast<std::uint64_t>(named.st_dev);
    id.inode = static_cast<std::uint64_t>(named.st_ino);
    id.size = static_cast<std::int64_t>(named.st_size);
    id.modifiedNs = static_cast<std::int64_t>(named.st_mtim.tv_sec) * 1000000000 +
                    static_cast<std::int64_t>(named.st_mtim.tv_nsec);
    return id;
}
