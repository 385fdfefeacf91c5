#pragma once

#include "platform/host.h"

// For command-line and offscreen use: every box goes to standard error, as its text stands,
// and returns at once, so nothing ever waits for a click that cannot come. Printing is not
// possible and reports CouldNotStart; everything else does nothing.
class NonInteractiveHost : public Host {
  public:
    void warningBox(const std::string& text) override;
    void plainBox(const std::string& text) override;
    void setCaption(const std::string& caption) override { caption_ = caption; }
    void setPaneText(int, const std::string&) override {}
    void beginWaitCursor() override {}
    void endWaitCursor() override {}
    void repaintView() override {}
    bool shiftDown() const override { return false; }
    bool controlDown() const override { return false; }
    bool altDown() const override { return false; }
    void setClipboardText(const std::string&) override {}
    PrintStatus printPage(bool, const std::string&, const std::string&,
                          const PageDrawer&) override {
        return PrintStatus::CouldNotStart;
    }
    void resizeMainWindow(int, int) override {}

    const std::string& caption() const { return caption_; }

  private:
    std::string caption_;
};
