/*
 * Keeps one advisor in a file-scope pointer and hands it only non-null blocks of at least
 * kLargeBlockBytes.
 */
#include "util/large_blocks.h"

namespace {

LargeBlockAdvisor currentAdvisor = nullptr;

}  // namespace

void setLargeBlockAdvisor(LargeBlockAdvisor advisor) {
    currentAdvisor = advisor;
}

void adviseLargeBlock(void* block, std::size_t bytes) {
    if (currentAdvisor && block && bytes >= kLargeBlockBytes) currentAdvisor(block, bytes);
}
