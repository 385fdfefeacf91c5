#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

// A canvas for tests: records every drawing operation with the pen, brush and clip in force,
// and measures text as a fixed-pitch face (width = 0.6 x height per character, height as
// asked), so layouts can be checked without a display.
class RecordingCanvas : public Canvas {
  public:
    enum class Kind { MoveTo, LineTo, Rectangle, Ellipse, Polygon, Text, Invert };

    struct Op {
        Kind kind;
        Point from;                 // LineTo: start; others: unused
        Point to;                   // MoveTo/LineTo: end; Text: top-left
        Rect rect;                  // Rectangle/Ellipse/Invert: bounds
        std::vector<Point> points;  // Polygon
        std::string text;           // Text
        Pen pen;
        Brush brush;
        Color textColor = 0;
        Color backgroundColor = 0;
        int fontHeight = 0;
        bool clipped = false;
        Rect clip;
    };

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    Point currentPosition() const override { return position_; }
    void rectangle(const Rect& r) override;
    void ellipse(const Rect& bounds) override;
    void polygon(const Point* points, int count) override;
    void invertRect(const Rect& r) override;
    void textOut(int x, int y, std::string_view text) override;
    Size textExtent(std::string_view text) override;
    void setTextColor(Color c) override { textColor_ = c; }
    void setBackgroundColor(Color c) override { backgroundColor_ = c; }
    Pen pen() const override { return pen_; }
    void setPen(const Pen& pen) override {
        pen_ = pen;
        ++penChanges;
    }
    Brush brush() const override { return brush_; }
    void setBrush(const Brush& brush) override { brush_ = brush; }
    bool setFont(const FontSpec& font) override;
    FontSpec font() const override { return font_; }
    bool hasClip() const override { return hasClip_; }
    Rect clipRect() const override { return clip_; }
    void setClipRect(const Rect& r) override {
        clip_ = r;
        hasClip_ = true;
    }
    void clearClip() override { hasClip_ = false; }

    std::vector<Op> ops;
    int penChanges = 0;
    bool failFonts = false;  // when set, setFont fails, as with no font installed

    std::vector<Op> opsOf(Kind kind) const;
    std::vector<std::string> texts() const;

  private:
    Op makeOp(Kind kind) const;

    Point position_;
    Pen pen_{PenStyle::Solid, 1, 0};
    Brush brush_{false, 0xFFFFFF};
    FontSpec font_{16, 0, 400, true, "default"};
    Color textColor_ = 0;
    Color backgroundColor_ = 0xFFFFFF;
    bool hasClip_ = false;
    Rect clip_;
};
