/*
 * Builds a line reader for an open file, picking between reading its bytes as they are and reading
 * the text a Decompressor makes on its own thread, by what the file's first bytes announce. For
 * compressed data, fileLineReader wraps the decompressor's read() as the reader's source.
 * watchDecompressedRead then hooks progress to compressed bytes and a damage report at input end,
 * and the announced text size is passed on only as a hint. The source lambda shares ownership of
 * the decompressor, while the watch callbacks hold a plain pointer to it.
 */
#include "input/file_lines.h"

#include "input/load_log.h"
#include "platform/files.h"

std::shared_ptr<Decompressor> decompressorOf(std::FILE* file, Compression kind) {
    return std::make_shared<Decompressor>(
        kind, [file](char* into, std::size_t room) { return std::fread(into, 1, room, file); });
}

void watchDecompressedRead(LineReader& lines, const std::shared_ptr<Decompressor>& decompressor,
                           std::FILE* file, const std::string& name) {
    const std::optional<FileStatus> info = fileStatusOf(file);
    Decompressor* d = decompressor.get();
    // Progress is counted in compressed bytes taken against the file's own size; -1 when its
    // status cannot be read, so no total is known.
    lines.reportPositionOf([d] { return d->inputBytes(); }, info ? info->size : -1);
    lines.atInputEnd([d, name](LoadLog& log, std::int64_t lastLine) {
        const std::string failure = d->failure();
        // An empty failure means the data ended whole; claimReport lets only the first reader that
        // meets the damage log it.
        if (!failure.empty() && d->claimReport())
            reportDamagedData(log, name, lastLine, d->cutShort(), failure);
    });
}

void reportDamagedData(LoadLog& log, const std::string& name, std::int64_t lastLine, bool cutShort,
                       const std::string& failure) {
    // A file that stops mid-frame or mid-member gets its own message; other damage quotes the
    // decompressor's words.
    if (cutShort)
        log.errorAt(name, lastLine,
                    "Compressed file cut short: its text ends after this line (the lines "
                    "before are kept).");
    else
        log.errorAt(name, lastLine,
                    "Compressed data damaged (%s): the text ends after this line (the lines "
                    "before are kept).",
                    failure.c_str());
}

std::unique_ptr<LineReader> fileLineReader(std::FILE* file, const std::string& name, LoadLog& log) {
    const Compression kind = compressionOfFile(file);
    // Uncompressed files are read straight from the stream, so the reader keeps its seek and hash
    // features.
    if (kind == Compression::None) return std::make_unique<LineReader>(file, name, log);
    std::shared_ptr<Decompressor> decompressor = decompressorOf(file, kind);
    auto lines = std::make_unique<LineReader>(
        [decompressor](char* into, std::size_t room) { return decompressor->read(into, room); },
        name, log);
    watchDecompressedRead(*lines, decompressor, file, name);
    // textSizeOf gives 0 when the size is unknown or implausible, so this only sizes arrays.
    lines->setExpectedSize(textSizeOf(file, kind));
    return lines;
}
