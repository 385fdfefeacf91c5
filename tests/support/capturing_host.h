#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/host.h"

// A host for tests: remembers everything asked of it and never waits.
class CapturingHost : public Host {
  public:
    struct Box {
        bool warning;  // exclamation icon (true) or plain box
        std::string text;
    };

    void warningBox(const std::string& text) override { boxes.push_back({true, text}); }
    void plainBox(const std::string& text) override { boxes.push_back({false, text}); }
    void setCaption(const std::string& c) override {
        caption = c;
        captions.push_back(c);
    }
    void setPaneText(int paneId, const std::string& text) override { panes[paneId] = text; }
    void beginWaitCursor() override { ++waitDepth; }
    void endWaitCursor() override { --waitDepth; }
    void repaintView() override { ++repaints; }
    bool shiftDown() const override { return shift; }
    bool controlDown() const override { return control; }
    bool altDown() const override { return alt; }
    void setClipboardText(const std::string& text) override { clipboard = text; }
    PrintStatus printPage(bool direct, const std::string& docName, const std::string& fileProposal,
                          const PageDrawer& drawPage) override;
    void resizeMainWindow(int width, int height) override { resizes.push_back({width, height}); }
    Size viewSize() const override { return view; }
    bool writePicture(const std::string& path, PictureFormat format, int width, int height,
                      const PageDrawer& draw) override;

    std::vector<Box> boxes;
    std::string caption;
    std::vector<std::string> captions;
    std::map<int, std::string> panes;
    int waitDepth = 0;
    int repaints = 0;
    bool shift = false, control = false, alt = false;
    std::string clipboard;
    struct Resize {
        int width, height;
    };
    std::vector<Resize> resizes;

    // Printing: what the test wants to happen, and what was asked.
    PrintStatus printResult = PrintStatus::Printed;
    int pageWidth = 10000, pageHeight = 6600;
    struct PrintCall {
        bool direct;
        std::string docName;
        std::string fileProposal;
    };
    std::vector<PrintCall> prints;
    Canvas* printCanvas = nullptr;  // when set, pages are drawn on it

    // Picture files: the view's size to report, what writePicture answers, what was asked
    // (drawn on printCanvas when set, at the size asked, or the page's for PDF).
    Size view{640, 480};
    bool pictureResult = true;
    struct PictureCall {
        std::string path;
        PictureFormat format;
        int width, height;
    };
    std::vector<PictureCall> pictures;

    std::string boxTexts() const;
};

// Installs a CapturingHost for the life of the scope.
class ScopedCapturingHost : public CapturingHost {
  public:
    ScopedCapturingHost() { setHost(this); }
    ~ScopedCapturingHost() override { setHost(nullptr); }
};
