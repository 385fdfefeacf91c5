#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include "ui/mark_keys.h"
#include "ui/pointer_tools.h"
#include "ui/wheel_zoom.h"

struct PlotState;

// The plot view. It shows the plot state it is given (owned by the frame) and paints it
// without flicker: the whole plot is drawn into an off-screen buffer, which is then copied
// to the window in one go, and the window background is never erased first.
class CChildView : public QWidget {
    Q_OBJECT

  public:
    explicit CChildView(PlotState& state, QWidget* parent = nullptr);

    PlotState& state() { return state_; }

    // The view's commands. Open File asks for a command file and loads it with the full view;
    // Reload loads the last command file again, keeping the view where the new data allow;
    // Print prints the current view through the print dialog.
    void onFileOpen();
    void onReload();
    void onFilePrint();
    // Copy: "^" and the x under the last mouse position, on the clipboard.
    void onCopy();
    // A navigation command by id (zoom, full view, moves).
    void onNavigationCommand(int commandId);

    // True from a change of the plot until the paint that draws it.
    bool plotRepaintPending() const { return plotRepaintPending_; }
    // How many times the plot was drawn into the back buffer.
    int plotRenders() const { return plotRenders_; }
    const PointerState& pointer() const { return pointer_; }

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

  public slots:
    // The plot changed: it is drawn again at the next paint. The host calls this.
    void invalidatePlot();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    class BufferInverter;

    PlotState& state_;
    MarkKeyState markKeys_;
    WheelAccumulator wheel_;
    PointerState pointer_;
    Qt::MouseButton pointerButton_ = Qt::NoButton;  // the button that started the tool
    bool plotRepaintPending_ = true;
    int plotRenders_ = 0;
    QRegion overlayDirty_;  // shown pixels inverted since the last paint
    QImage backBuffer_;
    int bufferWidth_ = -1;
    int bufferHeight_ = -1;
    int bufferAllocations_ = 0;
};
