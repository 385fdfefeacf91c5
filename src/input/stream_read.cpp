#include "input/stream_read.h"

#include <sys/stat.h>

#include "input/data_reader.h"
#include "input/line_buffer.h"
#include "model/plot_object.h"

bool isStreamFile(std::FILE* file) {
    struct stat info {};
    return fstat(fileno(file), &info) == 0 &&
           (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || S_ISCHR(info.st_mode));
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
    struct stat named {};
    if (stat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode)) return std::nullopt;
    LineReader none([](char*, std::size_t) -> std::size_t { return 0; }, path);
    none.startCountAt(stop.lineCount);
    const std::int32_t n = continueDataFile(object, none);
    noteStream(object, path);
    return n;
}
