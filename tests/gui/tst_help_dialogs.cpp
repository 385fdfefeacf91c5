// The About and Usage Help dialogs, opened modal as the Help menu opens them.

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <string>

#include "cmdfile/usage_text.h"
#include "support/on_modal.h"
#include "ui/qt/about_dialog.h"
#include "ui/qt/usage_help_dialog.h"

namespace {

// Tests the About and Usage Help dialogs through their titles, their child widgets found by object
// name, and their buttons, and checks the Usage Help text against usageText.
// usageWithoutCarriageReturns drops every carriage return from usageText and reads the bytes as
// Latin-1. That gives the form the text view holds and the clipboard returns. The modal runs use
// onModal to act on the dialog once exec shows it, by clicking a button or pressing Escape. The
// result code of exec then shows which way the dialog closed.
QString usageWithoutCarriageReturns() {
    std::string text = usageText();
    std::string plain;
    for (char c : text)
        if (c != '\r') plain += c;
    return QString::fromLatin1(plain.data(), qsizetype(plain.size()));
}

}  // namespace

class TestHelpDialogs : public QObject {
    Q_OBJECT

  private slots:
    void aboutShowsIconVersionAndOk() {
        AboutDialog about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About vexil"));
        // The lookups go by object name, so the dialog must name its labels "version",
        // "description" and "icon".
        auto* version = about.findChild<QLabel*>(QStringLiteral("version"));
        QVERIFY(version);
        QCOMPARE(version->text(), QStringLiteral("vexil  Version 1.21"));
        auto* description = about.findChild<QLabel*>(QStringLiteral("description"));
        QVERIFY(description && !description->text().isEmpty());
        auto* icon = about.findChild<QLabel*>(QStringLiteral("icon"));
        QVERIFY(icon && !icon->pixmap().isNull());

        // Clicking Ok must accept. The second run, with Escape, must reject, so the same dialog
        // object can be run twice.
        onModal([](QDialog* d) {
            auto* box = d->findChild<QDialogButtonBox*>();
            QVERIFY(box && box->button(QDialogButtonBox::Ok));
            box->button(QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(about.exec(), int(QDialog::Accepted));

        onModal([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        QCOMPARE(about.exec(), int(QDialog::Rejected));
    }

    void usageHelpShowsTheWholeManualReadOnly() {
        UsageHelpDialog help;
        QCOMPARE(help.windowTitle(), QStringLiteral("Usage Help"));
        QPlainTextEdit* view = help.textView();
        QCOMPARE(view->toPlainText(), usageWithoutCarriageReturns());
        // The prefix keeps the leading spaces and the blank first line, so the text must reach the
        // view untrimmed.
        QVERIFY(view->toPlainText().startsWith(QStringLiteral("  \n.  Usage: vexil")));
        QVERIFY(view->isReadOnly());
        QVERIFY(QFontInfo(view->font()).fixedPitch());
        QCOMPARE(view->lineWrapMode(), QPlainTextEdit::NoWrap);

        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        // The maximum is read only after the window is exposed, when the view has its real height.
        QVERIFY(view->verticalScrollBar()->maximum() > 0);  // scrollable: more than fits
        // Typing changes nothing.
        view->setFocus();
        QTest::keyClicks(view, QStringLiteral("xyz"));
        // Typed characters and Delete must leave the read-only text exactly as before.
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(view->toPlainText(), usageWithoutCarriageReturns());
        help.close();
    }

    void usageTextCanBeSelectedAndCopiedWithTheKeyboard() {
        UsageHelpDialog help;
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QPlainTextEdit* view = help.textView();
        view->setFocus();
        // The clipboard is cleared first, so text left from an earlier copy cannot pass the
        // comparison.
        QApplication::clipboard()->clear();
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        // Copied text carries the line breaks as a text view gives them: one per line.
        QString copied = QApplication::clipboard()->text();
        // Selected text from a text view separates lines with U+2029. Mapping those to newlines
        // lets the copy equal the plain text.
        copied.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
        QCOMPARE(copied, usageWithoutCarriageReturns());
        help.close();
    }

    void usageHelpClosesWithEscapeAndClose() {
        UsageHelpDialog help;
        // Escape sent to the focused child must still reach the dialog and reject it.
        onModal([](QDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); });
        QCOMPARE(help.exec(), int(QDialog::Rejected));

        onModal([](QDialog* d) {
            auto* box = d->findChild<QDialogButtonBox*>();
            QVERIFY(box && box->button(QDialogButtonBox::Close));
            box->button(QDialogButtonBox::Close)->click();
        });
        // The Close button also ends the run as rejected and leaves the dialog hidden.
        QCOMPARE(help.exec(), int(QDialog::Rejected));
        QVERIFY(!help.isVisible());
    }
};

QTEST_MAIN(TestHelpDialogs)
#include "tst_help_dialogs.moc"
