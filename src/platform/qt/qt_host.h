#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/host.h"

// The host of the interactive program: boxes are modal message boxes captioned "vexil", the
// caption and size are those of the main window, repaints go to the plot view.
// The windows are watched, not owned: once one is gone the calls that need it do nothing.
// Apart from the two boxes, no call waits for the user or for the window system.
class QtHost : public Host {
  public:
    using PaneTextHandler = std::function<void(int paneId, const std::string& text)>;

    QtHost(QWidget* mainWindow, QWidget* view);
    ~QtHost() override;

    void warningBox(const std::string& text) override;
    void plainBox(const std::string& text) override;

    void setCaption(const std::string& caption) override;
    // Forwards to the pane-text handler; without one the text goes nowhere.
    void setPaneText(int paneId, const std::string& text) override;
    void setPaneTextHandler(PaneTextHandler handler) { paneTextHandler_ = std::move(handler); }

    void beginWaitCursor() override;
    void endWaitCursor() override;
    int waitCursorDepth() const { return waitDepth_; }

    void repaintView() override;

    bool shiftDown() const override;
    bool controlDown() const override;
    bool altDown() const override;

    void setClipboardText(const std::string& text) override;

    PrintStatus printPage(bool direct, const std::string& docName, const std::string& fileProposal,
                          const PageDrawer& drawPage) override;

    // Sizes the main window so that the plot view's client area is width x height.
    void resizeMainWindow(int width, int height) override;

    // The plot view's client size.
    Size viewSize() const override;
    // Through the picture files vexil-render writes too (platform/qt/picture_files.h).
    bool writePicture(const std::string& path, PictureFormat format, int width, int height,
                      const PageDrawer& draw) override;

    // With no screen to show them on (the offscreen platform, for scripts), boxes go to
    // standard error and return at once instead of waiting for a click that cannot come.
    void setBoxesToStandardError(bool on) { boxesToStandardError_ = on; }

  private:
    void showBox(bool warning, const std::string& text);

    QPointer<QWidget> mainWindow_;
    QPointer<QWidget> view_;
    PaneTextHandler paneTextHandler_;
    int waitDepth_ = 0;
    bool boxesToStandardError_ = false;
};
