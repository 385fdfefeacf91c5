#pragma once

#include <string>

class QString;
class QUrl;

// Paths are bytes (the core opens them as given); Qt holds text. Every path that crosses
// between the two crosses by this one rule, both ways and without loss, whatever the bytes:
// valid UTF-8 reads as its characters; every other byte b (always 0x80 or above) becomes the
// lone low surrogate U+DC00 + b, which no valid text holds, and pathBytes turns it back into b.
// So "caf\xE9.cmd" (Latin-1) is "caf" U+DCE9 ".cmd" in Qt and "caf\xE9.cmd" again on its way
// back. Qt's own QFile::decodeName would give U+FFFD for the byte, and the file would be lost.
//
// Qt's classes that open a path themselves (QFile, QFileSystemWatcher) still see such a name
// as a file that is not there: the program opens, reads and checks paths through their bytes.

// A path's bytes as Qt text, by the rule above.
QString pathText(const std::string& bytes);

// The bytes of a path that Qt holds, by the rule above. A lone surrogate that the rule does not
// make (typed text cannot hold one) becomes the UTF-8 of U+FFFD.
std::string pathBytes(const QString& text);

// The bytes of the local path a file: URL names, its percent escapes taken as bytes:
// "file:///tmp/caf%E9.cmd" gives "/tmp/caf\xE9.cmd" (QUrl::toLocalFile would give U+FFFD).
// Empty for a URL that names no local file.
std::string localPathOf(const QUrl& url);
