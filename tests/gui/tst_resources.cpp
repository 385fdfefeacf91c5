// The compiled resources are there in a program that links the GUI library and calls
// nothing that names them.
//
// Regression: compiled into the static GUI library, the resources were left out by the
// linker unless the program happened to call into a file that referred to them, and
// ":/icons/..." then found nothing. This program must stay free of such calls.

#include <QFile>
#include <QtTest>

class TestResources : public QObject {
    Q_OBJECT

  private slots:
    void iconsArePresentWithoutAnyCall() {
        QVERIFY(QFile::exists(QStringLiteral(":/icons/reload.svg")));
        QVERIFY(QFile::exists(QStringLiteral(":/icons/vexil.svg")));
    }
};

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
