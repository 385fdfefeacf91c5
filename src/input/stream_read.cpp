#include "input/stream_read.h"

#include "input/data_reader.h"
#include "input/line_buffer.h"
#include "model/plot_object.h"
#include "platform/files.h"

bool isStreamFile(std::FILE* file) {
    const std::optional<FileStatus> info = fileStatusOf(file);
    return info && (info->kind == FileKind::Fifo || info->kind == FileKind::Socket ||
                    info->kind == FileKind::CharacterDevice);
}

namespace {

void noteStream(PlotObject& object, const std::string& path) {
    ReadStop& stop = object.readStop;
    if (!stop.valid) return;
    stop.stream = true;
    stop.path = path;
    stop.device = 0;
    stop.inode = 0;
}

}  // namespace

std::int32_t readStreamData(PlotObject& object, const std::string& path, std::FILE* file) {
    // Read as the bytes come, so that a stop (Escape, a close) is heard while a writer goes on.
    LineReader lines(file, path);
    lines.closeLastLineAtEnd();
    const std::int32_t n = readDataFile(object, lines);
    noteStream(object, path);
    return n;
}

std::optional<std::int32_t> keepStreamData(PlotObject& object, const std::string& path) {
    const ReadStop& stop = object.readStop;
    if (!stop.valid || !stop.stream || stop.path != path || !canContinueRead(object))
        return std::nullopt;
    // A regular file put in the stream's place is read.
    const std::optional<FileStatus> named = fileStatusAt(path);
    if (named && named->kind == FileKind::Regular) return std::nullopt;
    LineReader none([](char*, std::size_t) -> std::size_t { return 0; }, path);
    none.startCountAt(stop.lineCount);
    const std::int32_t n = continueDataFile(object, none);
    noteStream(object, path);
    return n;
}
