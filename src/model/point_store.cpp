#include "model/point_store.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "model/block_summary.h"
#include "util/large_blocks.h"

namespace {

// realloc that leaves the block alone on failure; new slots beyond `oldCount` are zeroed
// when `zeroNew` is set. A capacity of 0 frees the block.
template <typename T>
bool regrow(T*& block, std::int32_t oldCount, std::int32_t newCount, bool zeroNew) {
    if (newCount == 0) {
        std::free(block);
        block = nullptr;
        return true;
    }
    void* grown = std::realloc(block, static_cast<std::size_t>(newCount) * sizeof(T));
    if (!grown) return false;
    block = static_cast<T*>(grown);
    adviseLargeBlock(block, static_cast<std::size_t>(newCount) * sizeof(T));
    if (zeroNew && newCount > oldCount)
        std::memset(block + oldCount, 0, static_cast<std::size_t>(newCount - oldCount) * sizeof(T));
    return true;
}

template <typename T>
T* zeroed(std::int32_t count) {
    T* block = static_cast<T*>(std::calloc(static_cast<std::size_t>(count), sizeof(T)));
    adviseLargeBlock(block, static_cast<std::size_t>(count) * sizeof(T));
    return block;
}

// A fresh revision for a store whose arrays were resized, released or moved: the high 32 bits
// count such events process-wide, the low 32 bits then count the stores' sets. Only these
// rare events touch the shared counter, so a set stays a plain increment.
std::uint64_t freshRevision() {
    static std::atomic<std::uint64_t> events{0};
    return (events.fetch_add(1, std::memory_order_relaxed) + 1) << 32;
}

}  // namespace

std::uint64_t PointStore::mark() const {
    static std::atomic<std::uint64_t> marks{0};
    markId_ = marks.fetch_add(1, std::memory_order_relaxed) + 1;
    changedFrom_ = std::numeric_limits<std::int32_t>::max();
    return markId_;
}

PointStore::~PointStore() {
    release();
}

PointStore::PointStore(PointStore&& other) noexcept {
    *this = std::move(other);
}

PointStore& PointStore::operator=(PointStore&& other) noexcept {
    if (this != &other) {
        release();
        capacity_ = std::exchange(other.capacity_, 0);
        x_ = std::exchange(other.x_, nullptr);
        y_ = std::exchange(other.y_, nullptr);
        size_ = std::exchange(other.size_, nullptr);
        color_ = std::exchange(other.color_, nullptr);
        segment_ = std::exchange(other.segment_, nullptr);
        screen_ = std::exchange(other.screen_, nullptr);
        revision_ = std::exchange(other.revision_, freshRevision());
        markId_ = other.markId_ = 0;
        // The summary goes with the arrays it summarises (a state built by a load and then
        // moved into place keeps the summary made during the load).
        summary_ = std::move(other.summary_);
        if (summary_) summary_->store = this;
    }
    return *this;
}

void PointStore::dropSummary() const {
    summary_.reset();
}

BlockSummary& PointStore::summary() const {
    if (!summary_) summary_ = std::make_unique<BlockSummary>();
    return *summary_;
}

void PointStore::release() {
    summary_.reset();
    std::free(x_);
    std::free(y_);
    std::free(size_);
    std::free(color_);
    std::free(segment_);
    std::free(screen_);
    x_ = y_ = size_ = nullptr;
    color_ = nullptr;
    segment_ = nullptr;
    screen_ = nullptr;
    capacity_ = 0;
    revision_ = freshRevision();
    markId_ = 0;
}

bool PointStore::resize(std::int32_t capacity) {
    if (capacity < 0) return false;
    const std::int32_t old = capacity_;
    // Each array is resized on its own; a failure part way leaves the grown ones larger,
    // which is harmless because capacity_ only changes when all succeeded.
    if (!regrow(x_, old, capacity, false) || !regrow(y_, old, capacity, false)) return false;
    if (size_ && !regrow(size_, old, capacity, true)) return false;
    if (color_ && !regrow(color_, old, capacity, true)) return false;
    if (segment_ && !regrow(segment_, old, capacity, true)) return false;
    if (screen_ && !regrow(screen_, 2 * old, 2 * capacity, true)) return false;
    capacity_ = capacity;
    revision_ = freshRevision();
    changedFrom_ = std::min(changedFrom_, capacity);  // what lay beyond is gone
    return true;
}

bool PointStore::set(std::int32_t i, double x, double y, double size, Color color,
                     bool newSegment) {
    ++revision_;
    changedFrom_ = std::min(changedFrom_, i);
    x_[i] = x;
    y_[i] = y;
    if (size != 0.0 && !size_) {
        size_ = zeroed<double>(capacity_);
        screen_ = zeroed<std::int32_t>(2 * capacity_);
        if (!size_ || !screen_) return false;
    }
    if (size_) size_[i] = size;
    if (color != 0 && !color_) {
        color_ = zeroed<Color>(capacity_);
        if (!color_) return false;
    }
    if (color_) color_[i] = color;
    if (newSegment && !segment_) {
        segment_ = zeroed<std::uint8_t>(capacity_);
        if (!segment_) return false;
    }
    if (segment_) segment_[i] = newSegment ? 1 : 0;
    return true;
}

void PointStore::noteWritten(std::int32_t from) {
    ++revision_;
    changedFrom_ = std::min(changedFrom_, from);
}

bool PointStore::setNewSegment(std::int32_t i, bool newSegment) {
    ++revision_;
    changedFrom_ = std::min(changedFrom_, i);
    if (newSegment && !segment_) {
        segment_ = zeroed<std::uint8_t>(capacity_);
        if (!segment_) return false;
    }
    if (segment_) segment_[i] = newSegment ? 1 : 0;
    return true;
}

void PointStore::moveDown(std::int32_t from, std::int32_t to, std::int32_t count) {
    if (count <= 0 || from == to) return;
    ++revision_;
    changedFrom_ = std::min(changedFrom_, to);
    const auto n = static_cast<std::size_t>(count);
    std::memmove(x_ + to, x_ + from, n * sizeof(double));
    std::memmove(y_ + to, y_ + from, n * sizeof(double));
    if (segment_) std::memmove(segment_ + to, segment_ + from, n);
}

PlotPoint PointStore::operator[](std::int32_t i) const {
    PlotPoint p;
    p.x = x_[i];
    p.y = y_[i];
    p.size = size(i);
    p.color = color(i);
    p.screenX = screenX(i);
    p.screenY = screenY(i);
    p.newSegment = newSegment(i) ? 1 : 0;
    return p;
}

std::int64_t PointStore::bytesHeld() const {
    std::int64_t perPoint = 2 * sizeof(double);
    if (size_) perPoint += sizeof(double);
    if (color_) perPoint += sizeof(Color);
    if (segment_) perPoint += 1;
    if (screen_) perPoint += 2 * sizeof(std::int32_t);
    return perPoint * capacity_;
}
