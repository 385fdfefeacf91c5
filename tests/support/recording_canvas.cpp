/*
 * Turns each drawing call into an Op stamped by makeOp with the pen, brush, colours, font height
 * and clip in force at that moment, appended to ops in call order. moveTo and lineTo also move the
 * current position, which lineTo records as its start. opsOf and texts filter the recording
 * afterwards.
 */
#include "support/recording_canvas.h"

RecordingCanvas::Op RecordingCanvas::makeOp(Kind kind) const {
    // `Op{}` value-initialises the fields a kind does not set, such as `from` and `points`.
    Op op{};
    op.kind = kind;
    op.pen = pen_;
    op.brush = brush_;
    op.textColor = textColor_;
    op.backgroundColor = backgroundColor_;
    op.fontHeight = font_.height;
    op.clipped = hasClip_;
    op.clip = clip_;
    return op;
}

void RecordingCanvas::moveTo(int x, int y) {
    Op op = makeOp(Kind::MoveTo);
    op.to = {x, y};
    ops.push_back(std::move(op));
    position_ = {x, y};
}

void RecordingCanvas::lineTo(int x, int y) {
    Op op = makeOp(Kind::LineTo);
    // The start is where the last moveTo or lineTo ended, or the default Point before any.
    op.from = position_;
    op.to = {x, y};
    ops.push_back(std::move(op));
    position_ = {x, y};
}

void RecordingCanvas::rectangle(const Rect& r) {
    Op op = makeOp(Kind::Rectangle);
    op.rect = r;
    ops.push_back(std::move(op));
}

void RecordingCanvas::ellipse(const Rect& bounds) {
    Op op = makeOp(Kind::Ellipse);
    op.rect = bounds;
    ops.push_back(std::move(op));
}

void RecordingCanvas::polygon(const Point* points, int count) {
    Op op = makeOp(Kind::Polygon);
    op.points.assign(points, points + count);
    ops.push_back(std::move(op));
}

void RecordingCanvas::textOut(int x, int y, std::string_view text) {
    Op op = makeOp(Kind::Text);
    op.to = {x, y};
    op.text = std::string(text);
    ops.push_back(std::move(op));
}

Size RecordingCanvas::textExtent(std::string_view text) {
    // A fixed-pitch face whose characters are 0.6 of the height wide.
    return {static_cast<int>(text.size() * font_.height * 6 / 10), font_.height};
}

bool RecordingCanvas::setFont(const FontSpec& font) {
    // On failure the previous font stays in force, so later ops keep its height.
    if (failFonts) return false;
    font_ = font;
    return true;
}

// Copies the matching ops in recorded order.
std::vector<RecordingCanvas::Op> RecordingCanvas::opsOf(Kind kind) const {
    std::vector<Op> out;
    for (const Op& op : ops)
        if (op.kind == kind) out.push_back(op);
    return out;
}

std::vector<std::string> RecordingCanvas::texts() const {
    std::vector<std::string> out;
    for (const Op& op : ops)
        if (op.kind == Kind::Text) out.push_back(op.text);
    return out;
}

void RecordingCanvas::invertRect(const Rect& r) {
    Op op = makeOp(Kind::Invert);
    op.rect = r;
    ops.push_back(op);
}
