#include "platform/qt/large_pages.h"

#include <QtGlobal>

#include <cstdint>

#include "util/large_blocks.h"

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Asks for huge pages over the whole pages that the block covers. Only advice: the kernel
// may ignore it, uses huge pages only where they fit whole, and nothing changes in what the
// memory holds.
//
// The advice covers the block's mapping whole on purpose. A large block is a mapping of its
// own, and advice over only part of it (say its 2 MiB-aligned middle) splits the mapping in
// three; a mapping in pieces cannot be moved or grown by the kernel (mremap), so every later
// realloc of the block copied it: with 10 million points, 160 MB at each append of a thousand
// lines to a followed log, and a growth in steps (a pipe, whose size is not known) copied the
// whole array again at each step.
void adviseHugePages(void* block, std::size_t bytes) {
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = start & ~(page - 1);
    const std::uintptr_t last = (start + bytes + page - 1) & ~(page - 1);
    madvise(reinterpret_cast<void*>(first), static_cast<std::size_t>(last - first), MADV_HUGEPAGE);
}

}  // namespace

void installLargePageAdvice() {
    setLargeBlockAdvisor(&adviseHugePages);
}

#else

void installLargePageAdvice() {}

#endif
