/*
 * Routes a message by its kind, and gives two ways of showing it: a host warning box, or the
 * status bar's message pane.
 */
#include "input/load_sink.h"

#include <algorithm>
#include <cstdio>

#include "platform/host.h"

void LoadSink::take(const LoadMessage& message) {
    if (message.kind == LoadMessage::Kind::Shown) {
        show(message.text);
        return;
    }
    std::fwrite(message.text.data(), 1, message.text.size(), countedOutput());
}

void BoxSink::show(const std::string& text) {
    host().warningBox(text);
}

void StatusBarSink::show(const std::string& text) {
    std::string line = text;
    // Line feeds become spaces so the message fits the pane's single line.
    std::replace(line.begin(), line.end(), '\n', ' ');
    host().setPaneText(kPaneMessage, line);
}

LoadSink& boxSink() {
    static BoxSink instance;
    return instance;
}
