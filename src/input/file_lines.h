#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "input/decompressor.h"
#include "input/line_buffer.h"

class LoadLog;

// A line reader of the open file `file` (not closed here; it outlives the reader), named
// `name` in messages: of its text when its first bytes say it is compressed (input/
// decompressor.h), decompressed on a thread of its own, else of its bytes as they are. A
// reader of compressed text hashes nothing, so no read of it is ever taken up by its offset:
// a compressed file is read whole every time.
// `log` is the reader's (input/load_log.h).
std::unique_ptr<LineReader> fileLineReader(std::FILE* file, const std::string& name, LoadLog& log);

// A decompressor of the open regular file `file` (read from its start; not closed here).
std::shared_ptr<Decompressor> decompressorOf(std::FILE* file, Compression kind);

// Has `lines`, a reader of the text of `decompressor`, report its progress in compressed bytes
// of `file` and, when the data turn out damaged, tell so (once for the decompressor, whichever
// of its readers meets the damage) once it has handed out the lines made before it.
void watchDecompressedRead(LineReader& lines, const std::shared_ptr<Decompressor>& decompressor,
                           std::FILE* file, const std::string& name);

// The message about damaged compressed data, located after `lastLine` of `name`.
void reportDamagedData(LoadLog& log, const std::string& name, std::int64_t lastLine, bool cutShort,
                       const std::string& failure);
