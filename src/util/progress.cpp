/*
 * Keeps the one listener and a chain of open LoadScopes linked through outer_, innermost at its
 * head. A scope joins the chain when made and leaves it when destroyed, so scopes must end in the
 * reverse order of their making.
 */
#include "util/progress.h"

namespace {

ProgressListener currentListener = nullptr;
LoadScope* innermostLoad = nullptr;  // the open scopes, innermost first

}  // namespace

ProgressListener setProgressListener(ProgressListener listener) {
    const ProgressListener previous = currentListener;
    currentListener = listener;
    return previous;
}

bool reportProgress(long long bytesDone, long long bytesTotal) {
    if (currentListener) currentListener(bytesDone, bytesTotal);
    // The listener runs first, so a stop it asks for ends this same read.
    return !loadStopRequested();
}

LoadScope::LoadScope() : outer_(innermostLoad) {
    innermostLoad = this;
}

LoadScope::~LoadScope() {
    innermostLoad = outer_;
}

void requestLoadStop() {
    for (LoadScope* scope = innermostLoad; scope; scope = scope->outer_)
        scope->stopped_ = true;
}

bool loadRunning() {
    return innermostLoad != nullptr;
}

bool loadStopRequested() {
    return innermostLoad && innermostLoad->stopped();
}
