/*
 * Both boxes write their text to standard error, ending it with a newline when it lacks one, then
 * flush.
 */
#include "platform/noninteractive_host.h"

#include <cstdio>

namespace {

void writeBox(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

void NonInteractiveHost::warningBox(const std::string& text) {
    writeBox(text);
}
void NonInteractiveHost::plainBox(const std::string& text) {
    writeBox(text);
}
