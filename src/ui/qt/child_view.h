#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <memory>

#include "render/frame_layout.h"

class CommandTarget;
class ViewInput;
struct PlotState;

// The plot view. It shows the plot state of the session it is given, which it sees only as
// the CommandTarget of ui's commands and input (ui/command_target.h), and paints it
// without flicker: the whole plot is drawn into an off-screen buffer, which is then copied
// to the window in one go, and the window background is never erased first. Its input goes,
// translated, to the ViewInput it is given.
class CChildView : public QWidget {
    Q_OBJECT

  public:
    CChildView(CommandTarget& session, ViewInput& input, QWidget* parent = nullptr);
    ~CChildView() override;

    PlotState& state() { return state_; }
    // The layout of the last paint: where the plot rectangle lies in the view.
    const FrameLayout& layout() const { return layout_; }

    // While frozen, paints show the last picture of the plot without drawing it again (the
    // plot is being loaded).
    void setFrozen(bool on) { frozen_ = on; }

    // Makes sure the back buffer exists and is at least as large as the client rectangle.
    // It grows when the client area outgrows it and is never shrunk. Returns false, and
    // leaves the buffer alone, when the client rectangle is empty.
    bool ensureBackBuffer(const QRect& client);

    // Size of the back buffer; -1 until the first paint.
    int bufferWidth() const { return bufferWidth_; }
    int bufferHeight() const { return bufferHeight_; }
    // How many times a buffer was allocated.
    int bufferAllocations() const { return bufferAllocations_; }
    const QImage& backBuffer() const { return backBuffer_; }

    // True from a change of the plot until the paint that draws it.
    bool plotRepaintPending() const { return plotRepaintPending_; }
    // How many times the plot was drawn into the back buffer.
    int plotRenders() const { return plotRenders_; }

  signals:
    // The plot was drawn again into the back buffer: the view, the data or what is shown may
    // have changed (a paint that only shows the cross-hair or band does not count).
    void plotDrawn();

  public slots:
    // The plot changed: it is drawn again at the next paint. The host calls this.
    void invalidatePlot();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    class Shown;

    CommandTarget& session_;
    PlotState& state_;
    FrameLayout layout_;
    ViewInput& input_;
    bool frozen_ = false;
    std::unique_ptr<Shown> shown_;  // the pointer tools draw over the buffer through it
    bool plotRepaintPending_ = true;
    int plotRenders_ = 0;
    QRegion overlayDirty_;  // shown pixels inverted since the last paint
    QImage backBuffer_;
    int bufferWidth_ = -1;
    int bufferHeight_ = -1;
    int bufferAllocations_ = 0;
    int bufferRatio_ = 1;  // buffer pixels per view pixel each way: the screen's, when readable
};
