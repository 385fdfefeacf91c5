#include "platform/qt/large_pages.h"

#include <QtGlobal>

#include <cstdint>

#include "util/large_blocks.h"

#if defined(Q_OS_LINUX)
#include <sys/mman.h>

namespace {

// Asks for huge pages over the 2 MiB-aligned part of the block. Only advice: the kernel may
// ignore it, and nothing changes in what the memory holds.
void adviseHugePages(void* block, std::size_t bytes) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), static_cast<std::size_t>(last - first),
                MADV_HUGEPAGE);
}

}  // namespace

void installLargePageAdvice() {
    setLargeBlockAdvisor(&adviseHugePages);
}

#else

void installLargePageAdvice() {}

#endif
