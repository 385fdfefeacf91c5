#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include "render/frame_layout.h"

struct PlotState;

// The plot view. It shows the plot state it is given (owned by the frame) and paints it
// without flicker: the whole plot is drawn into an off-screen buffer, which is then copied
// to the window in one go, and the window background is never erased first.
class CChildView : public QWidget {
    Q_OBJECT

  public:
    explicit CChildView(PlotState& state, QWidget* parent = nullptr);

    PlotState& state() { return state_; }
    // The layout of the last paint: where the plot rectangle lies in the view.
    const FrameLayout& layout() const { return layout_; }

    // The view's commands. Open File asks for a command file and loads it with the full view;
    // Reload loads the last command file again, keeping the view where the new data allow;
    // Print prints the current view through the print dialog.
    void onFileOpen();
    void onReload();
    void onFilePrint();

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

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PlotState& state_;
    FrameLayout layout_;
    QImage backBuffer_;
    int bufferWidth_ = -1;
    int bufferHeight_ = -1;
    int bufferAllocations_ = 0;
};
