#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/capturing_host.h"

// What every fuzz target shares: the process-wide values start clean for each input, boxes
// are captured instead of shown, and inputs that must be files are written to one scratch
// file in a private folder that is also the current directory (so a command file naming a
// relative data file can only reach that folder).
class FuzzRun {
  public:
    FuzzRun();
    ~FuzzRun();
    FuzzRun(const FuzzRun&) = delete;
    FuzzRun& operator=(const FuzzRun&) = delete;

    // Writes the bytes to the scratch file `name` and returns its path.
    std::string writeFile(const char* name, const std::uint8_t* data, std::size_t size);

  private:
    ScopedCapturingHost host_;
};

// The input as a NUL-terminated text (any NUL inside ends it early, as it would in C text).
std::string asText(const std::uint8_t* data, std::size_t size);

// Whether the input names a device or a kernel file system. A plot line may name any path, and
// devices are read as files are: /dev/zero is one endless line (skipped within bounded
// memory, but never finished) and /dev/stdin waits for a writer. The end-to-end tests cover
// those; a fuzz target would only stall on them.
bool namesADevice(const std::uint8_t* data, std::size_t size);
