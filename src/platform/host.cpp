/*
 * Resolves host() to the installed Host, or else to one lazily built NonInteractiveHost.
 */
#include "platform/host.h"

#include "platform/noninteractive_host.h"

namespace {

NonInteractiveHost& defaultHost() {
    static NonInteractiveHost instance;
    return instance;
}

Host* currentHost = nullptr;

}  // namespace

Host& host() {
    return currentHost ? *currentHost : defaultHost();
}

void setHost(Host* h) {
    currentHost = h;
}
