#include "platform/qt/picture_files.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cstdio>

#include "platform/qt/qt_canvas.h"

namespace {

constexpr int kPdfResolution = 600;

// A file opened for writing by its path's bytes, for Qt's writers to write into: given the
// name as text, Qt would open a name that is not UTF-8 under another name.
class ByteNamedFile {
  public:
    explicit ByteNamedFile(const std::string& path) : fp_(std::fopen(path.c_str(), "wb")) {
        if (fp_ && !file_.open(fp_, QIODevice::WriteOnly)) {
            std::fclose(fp_);
            fp_ = nullptr;
        }
    }
    ~ByteNamedFile() { finish(); }
    ByteNamedFile(const ByteNamedFile&) = delete;
    ByteNamedFile& operator=(const ByteNamedFile&) = delete;

    bool isOpen() const { return fp_ != nullptr; }
    QIODevice* device() { return &file_; }
    // Closes the file; true when everything written reached it.
    bool finish() {
        if (!fp_) return false;
        file_.close();  // hands its buffer over to the stream
        const bool ok = std::ferror(fp_) == 0;
        const bool closed = std::fclose(fp_) == 0;
        fp_ = nullptr;
        return ok && closed;
    }

  private:
    std::FILE* fp_;
    QFile file_;
};

void drawOn(QPaintDevice& device, int width, int height, const PageDrawer& draw) {
    QPainter painter(&device);
    QtCanvas canvas(painter);
    draw(canvas, width, height);
}

}  // namespace

bool writePngPicture(const std::string& path, int width, int height, const PageDrawer& draw,
                     int scale) {
    scale = std::max(1, scale);
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    if (image.isNull()) return false;
    // The drawing keeps its width x height; the painter makes every pen and font `scale`
    // times as large.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    drawOn(image, width, height, draw);
    ByteNamedFile file(path);
    if (!file.isOpen()) return false;
    const bool saved = image.save(file.device(), "PNG");
    return file.finish() && saved;
}

bool writeSvgPicture(const std::string& path, int width, int height, const PageDrawer& draw) {
    // The generator says nothing of a file it could not open: the file is opened first.
    ByteNamedFile file(path);
    if (!file.isOpen()) return false;
    {
        QSvgGenerator svg;
        svg.setOutputDevice(file.device());
        svg.setSize(QSize(width, height));
        svg.setViewBox(QRect(0, 0, width, height));
        svg.setTitle(QStringLiteral("vexil"));
        drawOn(svg, width, height, draw);
    }
    return file.finish();
}

bool writePdfPage(const std::string& path, const PageDrawer& draw) {
    ByteNamedFile file(path);
    if (!file.isOpen()) return false;
    bool ended;
    {
        QPdfWriter writer(file.device());
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) return false;
        QtCanvas canvas(painter);
        draw(canvas, writer.width(), writer.height());
        ended = painter.end();
    }
    return file.finish() && ended;
}

bool writePictureFile(const std::string& path, PictureFormat format, int width, int height,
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
