#pragma once

#include <cstdint>
#include <memory>

#include "model/block_summary.h"
#include "model/color.h"

// One stored data point, as a value. The store below keeps its fields in separate arrays.
struct PlotPoint {
    double x = 0;
    double y = 0;
    double size = 0;           // size column value, 0 when none
    Color color = 0;           // colour column value, 0 when none
    std::int32_t screenX = 0;  // pixel position at the last paint
    std::int32_t screenY = 0;
    std::uint8_t newSegment = 0;  // blank line(s) before this point in the data
};

// The points of one object, stored column-wise so that an object of x and y alone costs
// 16 bytes a point. The size, colour and segment arrays come into being at the first point
// that has a non-zero value for them (earlier points read 0); screen positions are kept
// only for objects that have sizes, the one thing that reads them between paints (the size
// readout). Capacity is exact: resize gives exactly the slots asked for.
class PointStore {
  public:
    PointStore() = default;
    ~PointStore();
    PointStore(const PointStore&) = delete;
    PointStore& operator=(const PointStore&) = delete;
    PointStore(PointStore&& other) noexcept;
    PointStore& operator=(PointStore&& other) noexcept;

    // Resizes to exactly `capacity` slots, keeping the stored values that fit.
    // Returns false when memory is exhausted; the store is then unchanged.
    bool resize(std::int32_t capacity);
    void release();
    std::int32_t capacity() const { return capacity_; }

    double x(std::int32_t i) const { return x_[i]; }
    double y(std::int32_t i) const { return y_[i]; }
    double size(std::int32_t i) const { return size_ ? size_[i] : 0.0; }
    Color color(std::int32_t i) const { return color_ ? color_[i] : 0; }
    bool newSegment(std::int32_t i) const { return segment_ ? segment_[i] != 0 : false; }
    std::int32_t screenX(std::int32_t i) const { return screen_ ? screen_[2 * i] : 0; }
    std::int32_t screenY(std::int32_t i) const { return screen_ ? screen_[2 * i + 1] : 0; }
    PlotPoint operator[](std::int32_t i) const;

    const double* xData() const { return x_; }
    const double* yData() const { return y_; }
    bool hasSizes() const { return size_ != nullptr; }
    bool hasColors() const { return color_ != nullptr; }
    bool hasSegments() const { return segment_ != nullptr; }
    bool keepsScreen() const { return screen_ != nullptr; }

    // Stores one point in slot i (< capacity). Returns false when memory for a field array
    // could not be had.
    bool set(std::int32_t i, double x, double y, double size, Color color, bool newSegment);
    // For a read that fills the x and y slots of many points at once (from several threads,
    // each its own slots): the arrays to write into, and the note that slots from `from` on were
    // written, which set() would have made point by point. Valid until the next resize.
    double* xSlots() { return x_; }
    double* ySlots() { return y_; }
    void noteWritten(std::int32_t from);
    // Sets slot i's new-segment mark (the array comes into being at the first one set).
    // Returns false when memory for the array could not be had.
    bool setNewSegment(std::int32_t i, bool newSegment);
    // Moves `count` points (x, y and segment marks) from slot `from` down to slot `to` (< from),
    // as the pieces of a read are closed up in order.
    void moveDown(std::int32_t from, std::int32_t to, std::int32_t count);
    void setScreen(std::int32_t i, std::int32_t sx, std::int32_t sy) {
        if (screen_) {
            screen_[2 * i] = sx;
            screen_[2 * i + 1] = sy;
        }
    }

    // Bytes held, for measurements.
    std::int64_t bytesHeld() const;

    // A stamp of the stored values: it changes with every set, resize, release and move, and
    // a store that takes the place of another (same address, even the same arrays) does not
    // repeat the other's stamps. What is derived from the points and kept between paints (the
    // drawing's block summaries) is valid while the stamp it was made from still holds. A
    // reload writes new values into the same arrays with the same count, so the arrays and
    // the count alone cannot tell.
    std::uint64_t revision() const { return revision_; }

    // For the same, when the points only grew: mark() starts a watch and returns its id;
    // unchangedBelow(id) is then how many leading slots still hold the x and y they held at
    // the mark: every slot up to the lowest one set or cut off since. It is 0 when the watch
    // is over (another mark since, the arrays released or moved to another store). Example:
    // a log of 1,000,000 points marked, then 1,000 more appended: unchangedBelow is 1,000,000,
    // and a summary of the first 1,000,000 still holds. One watch at a time: the drawing's
    // summaries are the only watcher.
    std::uint64_t mark() const;
    std::int32_t unchangedBelow(std::uint64_t id) const {
        return id != 0 && id == markId_ ? changedFrom_ : 0;
    }

    // The block summary of the points (model/block_summary.h: blockSummaryOf makes and
    // remakes it), kept here so that it lives and goes with the points it summarises: made
    // empty at the first call, dropped by release, taken along by a move. The loading and
    // drawing thread's alone.
    BlockSummary& summary() const;
    bool hasSummary() const { return summary_ != nullptr; }
    void dropSummary() const;

  private:
    std::int32_t capacity_ = 0;
    double* x_ = nullptr;
    double* y_ = nullptr;
    double* size_ = nullptr;
    Color* color_ = nullptr;
    std::uint8_t* segment_ = nullptr;
    std::int32_t* screen_ = nullptr;  // screenX, screenY interleaved
    std::uint64_t revision_ = 0;
    mutable std::uint64_t markId_ = 0;  // the watch in force; 0: none
    mutable std::int32_t changedFrom_ = 0;
    mutable std::unique_ptr<BlockSummary> summary_;
};
