/*
 * Converts path bytes to Qt text and back by one reversible rule. decodeOne accepts only
 * well-formed UTF-8, and pathText turns each byte it rejects into a lone surrogate just above
 * U+DC00; pathBytes maps that surrogate back to the byte. localPathOf reads a file URL's percent
 * escapes as raw bytes.
 */
#include "platform/qt/paths.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace {

// Rejected bytes are always 0x80 or more, since every ASCII byte decodes, so escapes fall in
// U+DC80..U+DCFF.
constexpr char32_t kEscapeBase = 0xDC00;  // + the byte, for bytes 0x80..0xFF
constexpr char32_t kReplacement = 0xFFFD;

// The code point of the well-formed UTF-8 sequence at p (no overlong form, no surrogate,
// nothing above U+10FFFF), and its length in `length`; 0 in `length` when there is none.
char32_t decodeOne(const unsigned char* p, std::size_t left, std::size_t& length) {
    length = 0;
    const unsigned char c = p[0];
    if (c < 0x80) {
        length = 1;
        return c;
    }
    std::size_t n;
    char32_t cp;
    char32_t least;
    if ((c & 0xE0) == 0xC0) {
        n = 2, cp = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, cp = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, cp = c & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off at the end of the string fails, so each of its bytes is escaped alone.
    if (n > left) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms fail here: C0 80 decodes to 0, which is below least (0x80), so both bytes are
    // escaped.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    length = n;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

QString pathText(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t n = 0;
        const char32_t cp = decodeOne(p + i, bytes.size() - i, n);
        // Only the first byte is escaped and decoding resumes at the next one, so a single bad
        // byte never swallows the valid text after it.
        if (n == 0) {
            text += QChar(static_cast<char16_t>(kEscapeBase + p[i]));
            ++i;
            continue;
        }
        // Code points above U+FFFF need a UTF-16 surrogate pair.
        if (cp >= 0x10000) {
            text += QChar(QChar::highSurrogate(cp));
            text += QChar(QChar::lowSurrogate(cp));
        } else {
            text += QChar(static_cast<char16_t>(cp));
        }
        i += n;
    }
    return text;
}

std::string pathBytes(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text.at(i).unicode();
        // Checking i + 1 < size keeps a trailing high surrogate from reading past the end.
        if (QChar::isHighSurrogate(u) && i + 1 < size &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, text.at(i + 1).unicode()));
            ++i;
        } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
            out += static_cast<char>(u - kEscapeBase);
        } else if (QChar::isSurrogate(u)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::string localPathOf(const QUrl& url) {
    if (!url.isLocalFile()) return {};
    // The path as it travels, escapes kept: decoding them as text would lose the bytes that
    // are not UTF-8. A host other than this machine's names a share, as toLocalFile has it.
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    std::string out;
    const QString host = url.host();
    if (!host.isEmpty()) out = "//" + pathBytes(host);
    out.append(path.constData(), static_cast<std::size_t>(path.size()));
    return out;
}
