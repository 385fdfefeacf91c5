#pragma once

#include "input/load_log.h"
#include "input/load_sink.h"

// The log of the reads and conversions a test runs outside any load: messages in the boxes of
// the host in force, counted ones on standard output. Tests set its file and line, and clear
// it in their set-up.
inline LoadLog& testLog() {
    static LoadLog log(boxSink());
    return log;
}
