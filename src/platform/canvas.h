#pragma once

#include <string>
#include <string_view>

#include "model/color.h"
#include "model/geometry.h"

// Pen styles carry the codes of the classic device-context styles, so that the numbers
// stored in PlotObject::penStyle keep their meaning.
enum class PenStyle : int { Solid = 0, Dash = 1, DashDot = 3, Null = 5 };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;  // device pixels; 0 draws as 1
    Color color = 0;
    bool operator==(const Pen& o) const {
        return style == o.style && width == o.width && color == o.color;
    }
};

struct Brush {
    bool hollow = false;
    Color color = 0xFFFFFF;
    bool operator==(const Brush& o) const { return hollow == o.hollow && color == o.color; }
};

// What a label font is asked for. Height in device pixels.
struct FontSpec {
    int height = 0;
    int averageWidth = 0;
    int weight = 400;  // 100 thin .. 900 black
    bool fixedPitch = false;
    std::string face;
};

// A drawing surface in integer device pixels with the rules of a classic device context:
// - lineTo draws from the current position to the end point and leaves the end pixel
//   undrawn (for every pen width); the end point becomes the current position;
// - pens wider than one pixel have round ends, so a line of length one is a round dot;
//   a vertical line is exactly the union of the dots on the pixels it paints, so vertical
//   lines that meet or overlap in a column paint what one line over all their rows does;
//   dashed styles show only on one-pixel pens, wider ones draw solid;
// - rectangle, ellipse and polygon are outlined with the pen and filled with the brush;
//   the ellipse lies inside its bounding rectangle; polygons fill with the winding rule;
// - textOut fills the text cell with the background colour (opaque) and places the text
//   by the top-left corner of that cell;
// - invertRect inverts pixels and leaves the current position alone.
// Selection is by value: setPen/setBrush/setFont replace the current one. Use the scope
// classes below so that whatever a drawing selects is restored when it returns.
class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
    virtual Point currentPosition() const = 0;

    virtual void rectangle(const Rect& r) = 0;
    virtual void ellipse(const Rect& bounds) = 0;
    virtual void polygon(const Point* points, int count) = 0;
    // Inverts the colour of every pixel of `r` (inside the clip), whatever pen and brush are
    // selected: inverting the same rectangle again restores the pixels exactly. Drawn this
    // way the cross-hair lines and the zoom band come and go without painting the plot again.
    // A surface that keeps no pixels (a page, a vector file) draws nothing.
    virtual void invertRect(const Rect& r) = 0;

    virtual void textOut(int x, int y, std::string_view text) = 0;
    virtual Size textExtent(std::string_view text) = 0;
    virtual void setTextColor(Color c) = 0;
    virtual void setBackgroundColor(Color c) = 0;

    virtual Pen pen() const = 0;
    virtual void setPen(const Pen& pen) = 0;
    virtual Brush brush() const = 0;
    virtual void setBrush(const Brush& brush) = 0;

    // Returns false when no such font can be had; the current font then stays.
    virtual bool setFont(const FontSpec& font) = 0;
    virtual FontSpec font() const = 0;

    // The clip rectangle; an empty optional-like flag: hasClip() false means no clipping.
    virtual bool hasClip() const = 0;
    virtual Rect clipRect() const = 0;
    virtual void setClipRect(const Rect& r) = 0;
    virtual void clearClip() = 0;

    // Smooth (antialiased) drawing of lines, shapes and dots, for the readable style; off by
    // default, and a surface that cannot smooth ignores it. The pixel rules above hold only
    // while it is off.
    virtual void setSmooth(bool) {}
    virtual bool smooth() const { return false; }
};

// Selects a pen for the life of the scope and restores the previous one.
class PenScope {
  public:
    PenScope(Canvas& canvas, const Pen& pen) : canvas_(canvas), previous_(canvas.pen()) {
        canvas_.setPen(pen);
    }
    ~PenScope() { canvas_.setPen(previous_); }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

  private:
    Canvas& canvas_;
    Pen previous_;
};

class BrushScope {
  public:
    BrushScope(Canvas& canvas, const Brush& brush) : canvas_(canvas), previous_(canvas.brush()) {
        canvas_.setBrush(brush);
    }
    ~BrushScope() { canvas_.setBrush(previous_); }
    BrushScope(const BrushScope&) = delete;
    BrushScope& operator=(const BrushScope&) = delete;

  private:
    Canvas& canvas_;
    Brush previous_;
};

// Selects a font for the life of the scope; `ok()` says whether the font was had.
class FontScope {
  public:
    FontScope(Canvas& canvas, const FontSpec& font) : canvas_(canvas), previous_(canvas.font()) {
        ok_ = canvas_.setFont(font);
    }
    ~FontScope() {
        if (ok_) canvas_.setFont(previous_);
    }
    bool ok() const { return ok_; }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

  private:
    Canvas& canvas_;
    FontSpec previous_;
    bool ok_ = false;
};

// Smooth drawing on or off for the life of the scope, as it was before afterwards.
class SmoothScope {
  public:
    SmoothScope(Canvas& canvas, bool on) : canvas_(canvas), previous_(canvas.smooth()) {
        canvas_.setSmooth(on);
    }
    ~SmoothScope() { canvas_.setSmooth(previous_); }
    SmoothScope(const SmoothScope&) = delete;
    SmoothScope& operator=(const SmoothScope&) = delete;

  private:
    Canvas& canvas_;
    bool previous_;
};

// Sets a clip rectangle for the life of the scope and restores the previous clip.
class ClipScope {
  public:
    ClipScope(Canvas& canvas, const Rect& clip)
        : canvas_(canvas), hadClip_(canvas.hasClip()), previous_(canvas.clipRect()) {
        canvas_.setClipRect(clip);
    }
    ~ClipScope() {
        if (hadClip_)
            canvas_.setClipRect(previous_);
        else
            canvas_.clearClip();
    }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

  private:
    Canvas& canvas_;
    bool hadClip_;
    Rect previous_;
};
