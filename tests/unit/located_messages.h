#pragma once

#include <gtest/gtest.h>

#include <string>

#include "input/load_diagnostics.h"
#include "support/capturing_host.h"

// A fixture for converters that report through showLoadError: the diagnostics name a known
// file and line, and every box is captured.
class LocatedMessagesTest : public ::testing::Test {
  protected:
    static constexpr const char* kFile = "values.cmd";
    static constexpr int kLine = 12;

    void SetUp() override {
        loadDiagnostics().clear();
        loadDiagnostics().fileName = kFile;
        loadDiagnostics().currentLine = kLine;
    }

    // What a located box says for a message.
    static std::string located(const std::string& message) {
        return message + "\nFile: '" + kFile + "'  Line " + std::to_string(kLine) + "\n";
    }

    ScopedCapturingHost host;
};
