#include "util/progress.h"

namespace {

ProgressListener currentListener = nullptr;

}  // namespace

ProgressListener setProgressListener(ProgressListener listener) {
    const ProgressListener previous = currentListener;
    currentListener = listener;
    return previous;
}

void reportProgress(long long bytesDone, long long bytesTotal) {
    if (currentListener) currentListener(bytesDone, bytesTotal);
}
