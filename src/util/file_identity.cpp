/*
 * Builds a FileIdentity from platform file status. It looks at the path itself first; for a
 * symbolic link it reads the link's text and then the status of the file the link names.
 * operator== compares every field, so any difference counts as a change.
 */
#include "util/file_identity.h"

#include <optional>

#include "platform/files.h"

namespace {

FileIdentity::Kind kindOf(FileKind kind) {
    switch (kind) {
        case FileKind::Regular:
            return FileIdentity::Kind::Regular;
        case FileKind::Directory:
            return FileIdentity::Kind::Directory;
        case FileKind::Fifo:
            return FileIdentity::Kind::Fifo;
        default:
            return FileIdentity::Kind::Other;
    }
}

}  // namespace

bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.kind == b.kind && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedNs == b.modifiedNs && a.link == b.link && a.linkText == b.linkText;
}

FileIdentity fileIdentity(const std::string& path) {
    FileIdentity id;
    const std::optional<FileStatus> own = linkStatusAt(path);
    // A path that cannot be looked at keeps the default identity: kind Missing, not a link.
    if (!own) return id;
    std::optional<FileStatus> named = own;
    if (own->kind == FileKind::SymbolicLink) {
        id.link = true;
        // A link whose text cannot be read still counts as a link, with empty text.
        id.linkText = linkTextAt(path, own->size).value_or(std::string());
        named = fileStatusAt(path);
        // A dangling link keeps kind Missing but has link set, so it differs both from a missing
        // path and from a link that names a file.
        if (!named) return id;  // dangling: names nothing
    }
    id.kind = kindOf(named->kind);
    id.device = named->device;
    id.inode = named->inode;
    id.size = named->size;
    id.modifiedNs = named->modifiedNs;
    return id;
}
