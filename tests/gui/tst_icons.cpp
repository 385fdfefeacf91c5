// Every picture of the tool bar and the application icon loads from the compiled
// resources and draws something at 16 pixels and at twice that for dense screens.

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QtTest>

#include "ui/qt/icons.h"

namespace {

// Checks each tool bar picture and the application icon. Every name below must exist as an SVG
// under the ":/icons" resource prefix, load through vexilIcon, and render at 16 pixels at device
// ratios 1 and 2. paintedPixels counts the pixels with any alpha. A picture passes when more than
// a tenth, but not all, of its pixels are painted.
const char* const kIconNames[] = {
    "reload",       "print",          "zoom_in",        "zoom_out", "full_view",  "move_up",
    "move_down",    "move_right",     "move_left",      "dot_size", "line_width", "grid_lines",
    "size_circles", "raise_plot_top", "lower_plot_top", "vexil",
};

int paintedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++n;
    return n;
}

}  // namespace

class TestIcons : public QObject {
    Q_OBJECT

  private slots:
    void everyIconLoadsAndDraws_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : kIconNames)
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyIconLoadsAndDraws() {
        QFETCH(QString, name);
        const QIcon icon = vexilIcon(name.toLatin1().constData());
        QVERIFY(QFile::exists(QStringLiteral(":/icons/%1.svg").arg(name)));
        QVERIFY(!icon.isNull());
        for (const qreal ratio : {1.0, 2.0}) {
            const QPixmap pixmap = icon.pixmap(QSize(16, 16), ratio);
            // A null pixmap here means the SVG could not be rendered, although the resource file
            // exists.
            QVERIFY2(!pixmap.isNull(), "no SVG icon engine?");
            const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(image.size(), QSize(16, 16) * ratio);  // drawn anew, not scaled up
            const int painted = paintedPixels(image);
            // Something, and not a filled square.
            QVERIFY2(painted > image.width() * image.height() / 10, qPrintable(name));
            QVERIFY2(painted < image.width() * image.height(), qPrintable(name));
        }
    }

    void applicationIconIsTheVexilPicture() {
        QVERIFY(!applicationIcon().isNull());
        // The application icon must equal the last entry of kIconNames pixel for pixel, compared
        // at 32 x 32.
        QCOMPARE(applicationIcon().pixmap(32, 32).toImage(),
                 vexilIcon("vexil").pixmap(32, 32).toImage());
    }
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
