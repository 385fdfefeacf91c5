// The one rule by which paths cross between bytes and Qt's text (platform/qt/paths.h).
#include <QUrl>
#include <QtTest>
#include <string>

#include "platform/qt/paths.h"

class TestPaths : public QObject {
    Q_OBJECT

  private slots:
    // Each row pairs a byte string with the text it must read as, or with a null QString when only
    // the round trip is checked.
    void everyByteStringComesBack_data();
    void everyByteStringComesBack();
    void everySingleHighByteComesBack();
    void typedTextKeepsItsCharacters();
    void localFileUrls_data();
    void localFileUrls();
};

void TestPaths::everyByteStringComesBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // A byte that cannot be read as UTF-8 becomes U+DC00 plus the byte, so 0xE9 turns into U+DCE9.
    // everySingleHighByteComesBack checks this for every byte from 0x80 to 0xFF.
    const QChar e9(char16_t(0xDCE9));
    QTest::newRow("ASCII") << QByteArray("/tmp/plot.cmd") << QStringLiteral("/tmp/plot.cmd");
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9.cmd") << QString::fromUtf8("caf\xC3\xA9.cmd");
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xE9.cmd")
                                  << QStringLiteral("caf") + e9 + ".cmd";
    QTest::newRow("four-byte UTF-8")
        << QByteArray("\xF0\x9F\x98\x80") << QString::fromUtf8("\xF0\x9F\x98\x80");
    // A sequence cut short by the end of the string is not dropped: its lead byte is escaped on
    // its own.
    QTest::newRow("lead byte at the end")
        << QByteArray("a\xC3") << QStringLiteral("a") + QChar(char16_t(0xDCC3));
    QTest::newRow("lone continuation")
        << QByteArray("\x80x") << QChar(char16_t(0xDC80)) + QStringLiteral("x");
    // Sequences that UTF-8 forbids are escaped byte by byte rather than read as the character they
    // seem to encode.
    QTest::newRow("overlong slash")
        << QByteArray("\xC0\xAF") << QString(QChar(char16_t(0xDCC0))) + QChar(char16_t(0xDCAF));
    QTest::newRow("encoded surrogate")
        << QByteArray("\xED\xA0\x80")
        << QString(QChar(char16_t(0xDCED))) + QChar(char16_t(0xDCA0)) + QChar(char16_t(0xDC80));
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QString();
    QTest::newRow("escape-like UTF-8 of U+DCE9 is not text")
        << QByteArray("\xED\xB3\xA9") << QString();
}

// Bytes to text and back give the same bytes, and valid UTF-8 reads as its characters.
void TestPaths::everyByteStringComesBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const std::string b = bytes.toStdString();
    if (!text.isNull()) QCOMPARE(pathText(b), text);
    // This runs for every row, including rows whose text is null.
    QCOMPARE(pathBytes(pathText(b)), b);
}

void TestPaths::everySingleHighByteComesBack() {
    for (int c = 0x80; c <= 0xFF; ++c) {
        const std::string b = std::string("x") + char(c) + "y";
        // Index 1 is the high byte, because the leading 'x' takes exactly one UTF-16 unit.
        QCOMPARE(pathText(b).at(1).unicode(), char16_t(0xDC00 + c));
        QCOMPARE(pathBytes(pathText(b)), b);
    }
}

// Text that came from the user (a typed name) holds no lone surrogate of the rule; one that is
// not the rule's becomes U+FFFD rather than a byte nobody wrote.
void TestPaths::typedTextKeepsItsCharacters() {
    // Valid UTF-8 that the user typed goes through unchanged.
    QCOMPARE(pathBytes(QString::fromUtf8("/home/m\xC3\xBCller/\xE2\x82\xAC.dat")),
             std::string("/home/m\xC3\xBCller/\xE2\x82\xAC.dat"));
    // U+D800 lies outside the escape range U+DC80..U+DCFF, so it is written as the UTF-8 form of
    // U+FFFD.
    QCOMPARE(pathBytes(QString(QChar(char16_t(0xD800))) + "a"), std::string("\xEF\xBF\xBD"
                                                                            "a"));
    // U+DC41 would stand for byte 0x41. A byte below 0x80 is never escaped, so this gives U+FFFD
    // and not 'A'.
    QCOMPARE(pathBytes(QString(QChar(char16_t(0xDC41)))), std::string("\xEF\xBF\xBD"));
}

void TestPaths::localFileUrls_data() {
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QByteArray>("path");
    // Percent escapes come out as raw bytes, whatever encoding they happen to form.
    QTest::newRow("Latin-1 byte") << QByteArray("file:///tmp/caf%E9.cmd")
                                  << QByteArray("/tmp/caf\xE9.cmd");
    QTest::newRow("UTF-8") << QByteArray("file:///tmp/caf%C3%A9.cmd")
                           << QByteArray("/tmp/caf\xC3\xA9.cmd");
    QTest::newRow("space, hash, query mark")
        << QByteArray("file:///tmp/a%20b%23c%3F.dat") << QByteArray("/tmp/a b#c?.dat");
    // The host of a file URL is kept as a leading double slash.
    QTest::newRow("a share") << QByteArray("file://server/share/x.cmd")
                             << QByteArray("//server/share/x.cmd");
    // An empty QByteArray becomes an empty std::string, so a URL that is not a local file gives an
    // empty path.
    QTest::newRow("not a local file") << QByteArray("http://example.org/x.cmd") << QByteArray();
}

void TestPaths::localFileUrls() {
    QFETCH(QByteArray, url);
    QFETCH(QByteArray, path);
    QCOMPARE(localPathOf(QUrl::fromEncoded(url)), path.toStdString());
}

QTEST_MAIN(TestPaths)
#include "tst_paths.moc"
