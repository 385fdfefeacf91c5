#pragma once

#include <cstddef>

// Large blocks (the point arrays of files of millions of lines) are filled once, front to
// back. Where the platform can back such a block with large pages, that saves most of the
// cost of first touching its memory (measured: a 10-million-point load in half the time).
// The core only says which blocks are large; the platform layer installs what to do.

using LargeBlockAdvisor = void (*)(void* block, std::size_t bytes);

// Blocks of at least this many bytes are handed to the advisor.
constexpr std::size_t kLargeBlockBytes = std::size_t{8} << 20;

// Installs the advisor (nullptr: none, the default).
void setLargeBlockAdvisor(LargeBlockAdvisor advisor);

// Hands a block to the advisor when it is large and one is installed.
void adviseLargeBlock(void* block, std::size_t bytes);
