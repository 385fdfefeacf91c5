#include "platform/qt/picture_files.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "platform/qt/qt_canvas.h"

namespace {

constexpr int kPdfResolution = 600;

void drawOn(QPaintDevice& device, int width, int height, const PageDrawer& draw) {
    QPainter painter(&device);
    QtCanvas canvas(painter);
    draw(canvas, width, height);
}

}  // namespace

bool writePngPicture(const QString& path, int width, int height, const PageDrawer& draw) {
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return false;
    image.fill(Qt::white);
    drawOn(image, width, height, draw);
    return image.save(path, "PNG");
}

bool writeSvgPicture(const QString& path, int width, int height, const PageDrawer& draw) {
    {
        // The generator says nothing of a file it could not open: try it first.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) return false;
    }
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setTitle(QStringLiteral("vexil"));
    drawOn(svg, width, height, draw);
    return true;
}

bool writePdfPage(const QString& path, const PageDrawer& draw) {
    QPdfWriter writer(path);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    QtCanvas canvas(painter);
    draw(canvas, writer.width(), writer.height());
    return painter.end();
}

bool writePictureFile(const QString& path, PictureFormat format, int width, int height,
                      const PageDrawer& draw) {
    switch (format) {
        case PictureFormat::Png:
            return writePngPicture(path, width, height, draw);
        case PictureFormat::Svg:
            return writeSvgPicture(path, width, height, draw);
        case PictureFormat::Pdf:
            return writePdfPage(path, draw);
    }
    return false;
}
