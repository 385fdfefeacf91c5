#include "input/load_sink.h"

#include <algorithm>

#include "platform/host.h"

void BoxSink::show(const std::string& text) {
    host().warningBox(text);
}

void StatusBarSink::show(const std::string& text) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    host().setPaneText(kPaneMessage, line);
}

LoadSink& boxSink() {
    static BoxSink instance;
    return instance;
}
