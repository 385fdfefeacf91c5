#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>

#include "platform/canvas.h"

class QPainter;

// 0x00BBGGRR (red in the low byte) to a Qt colour and back; the high byte is ignored.
QColor toQColor(Color c);
Color fromQColor(const QColor& c);

// The drawing surface of the program on a QPainter, whatever device it paints on (the view's
// back buffer, a printer page, an image or an SVG file). It keeps the rules of Canvas in
// integer device pixels with antialiasing off:
// - a one-pixel lineTo draws from the start pixel up to the pixel before the end, as a
//   Bresenham walk would: (0,0)->(10,0) paints x = 0..9; a line of length zero paints
//   nothing. Dashes continue from one lineTo to the next until moveTo or a new pen.
// - a wider pen is centred on the pixel centres and drawn with round caps and joins up to
//   that same pixel before the end, so lines of length zero and one are round dots;
// - rectangle, ellipse and polygon outline the shape through the pixels of its corner
//   points (a one-pixel rectangle (0,0,10,10) covers 0..9) and fill the inside; with the
//   null pen the fill is one pixel short on the right and bottom, as a device context has it.
// The painter is borrowed: it must stay active for the life of the canvas, and the canvas
// changes its pen, brush, font, clip and render hints as it draws.
class QtCanvas : public Canvas {
  public:
    explicit QtCanvas(QPainter& painter);

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    Point currentPosition() const override { return position_; }

    void rectangle(const Rect& r) override;
    void ellipse(const Rect& bounds) override;
    void polygon(const Point* points, int count) override;
    // Raster devices only (images, the screen): pages and SVG files have no pixels to invert.
    void invertRect(const Rect& r) override;

    void textOut(int x, int y, std::string_view text) override;
    Size textExtent(std::string_view text) override;
    void setTextColor(Color c) override { textColor_ = c; }
    void setBackgroundColor(Color c) override { backgroundColor_ = c; }

    Pen pen() const override { return pen_; }
    void setPen(const Pen& pen) override;
    Brush brush() const override { return brush_; }
    void setBrush(const Brush& brush) override;

    bool setFont(const FontSpec& font) override;
    FontSpec font() const override { return font_; }

    bool hasClip() const override { return hasClip_; }
    Rect clipRect() const override { return clip_; }
    void setClipRect(const Rect& r) override;
    void clearClip() override;

    // Antialiased drawing: lines run from pixel centre to pixel centre with round ends, so a
    // one-pixel line stays one pixel across instead of straddling two.
    void setSmooth(bool on) override;
    bool smooth() const override { return smooth_; }

  private:
    int penWidth() const;
    bool dashed() const;
    bool dashOnAt(int phase) const;
    void selectPenAndBrush();
    void outlineOnly();
    void fillOnly();

    QPainter& painter_;
    Point position_;
    Pen pen_{PenStyle::Solid, 1, 0};
    Brush brush_{false, 0xFFFFFF};
    FontSpec font_;
    QPen qpen_;
    QBrush qbrush_;
    Color textColor_ = 0;
    Color backgroundColor_ = 0xFFFFFF;
    bool hasClip_ = false;
    Rect clip_;
    int dashPhase_ = 0;
    bool smooth_ = false;  // pixels of the dash pattern used since the last moveTo or setPen
};
