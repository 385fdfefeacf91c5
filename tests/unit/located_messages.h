#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/capturing_host.h"
#include "test_log.h"

// A fixture for converters that report through testLog(): the log names a known
// file and line, and every box is captured.
class LocatedMessagesTest : public ::testing::Test {
  protected:
    static constexpr const char* kFile = "values.cmd";
    static constexpr int kLine = 12;

    void SetUp() override {
        testLog().clear();
        testLog().fileName = kFile;
        testLog().currentLine = kLine;
    }

    // What a located box says for a message.
    static std::string located(const std::string& message) {
        return message + "\nFile: '" + kFile + "'  Line " + std::to_string(kLine) + "\n";
    }

    ScopedCapturingHost host;
};
