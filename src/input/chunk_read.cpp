#include "input/chunk_read.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "input/data_line.h"
#include "input/data_reader.h"
#include "input/header_line.h"
#include "input/line_buffer.h"
#include "input/load_log.h"
#include "input/piece_parse.h"
#include "model/plot_object.h"
#include "util/text.h"

namespace {

// Bytes a chunk: a few chunks a thread are under way at a time, so this bounds the text the
// read holds besides the object's own arrays, into which the workers parse.
constexpr std::size_t kChunkBytes = std::size_t{4} << 20;

struct Chunk {
    std::vector<char> text;  // text[0, size): whole lines (the bytes beyond are room)
    std::size_t size = 0;
    Piece piece;          // its slots: one a line from piece.slot on, in the object's arrays
    bool parsed = false;  // under the read's mutex
};

class ChunkRead {
  public:
    ChunkRead(PlotObject& object, std::int32_t xStyle, LineReader& lines, LoadLog& log)
        : object_(object), lines_(lines), log_(log), join_(object.points, log) {
        context_.object = &object;
        context_.xStyle = xStyle;
        context_.fileName = log.fileName;
        context_.maxMessages = pieceReadTuning().maxMessagesAPiece;
        const std::int64_t asked = pieceReadTuning().pieceBytes;
        chunkBytes_ = asked > 0 ? static_cast<std::size_t>(asked) : kChunkBytes;
        maxLine_ = lines.maxLineLength();
    }

    ~ChunkRead() { stopWorkers(); }
    ChunkRead(const ChunkRead&) = delete;
    ChunkRead& operator=(const ChunkRead&) = delete;

    PieceReadResult run(bool header) {
        PieceReadResult result;
        // The first chunk holds at least the bytes of a text worth the threads, or all of it.
        const auto minBytes =
            static_cast<std::size_t>(std::max<std::int64_t>(0, pieceReadTuning().minBytes));
        std::unique_ptr<Chunk> first = freshChunk();
        fillText(*first, std::max(chunkBytes_, minBytes));
        if (inputDone_ && first->size < minBytes) {
            lines_.giveBack(first->text.data(), first->size, 0);
            return result;
        }
        FirstDataLine found;
        found.kind = FirstDataLine::Kind::NoHeader;
        if (header) {
            found = judgeFirstDataLine(first->text.data(), first->size);
            if (found.kind == FirstDataLine::Kind::Undecided) {
                lines_.giveBack(first->text.data(), first->size, 0);
                return result;
            }
        }
        if (found.kind == FirstDataLine::Kind::Header) {
            // The header is neither a point nor a message: the chunks begin after it.
            first->size -= found.end;
            std::memmove(first->text.data(), first->text.data() + found.end, first->size);
            textAt_ = static_cast<std::int64_t>(found.end);
            linesAt_ = found.lines;
            firstSlotLine_ = linesAt_;
            join_.startAt(textAt_, linesAt_);
        }
        startWorkers();
        cutAndCount(std::move(first));
        bool goOn = true;
        while (goOn) {
            if (Chunk* done = frontParsed()) {
                goOn = joinChunk(*done);
                recycle();
                continue;
            }
            if (!inputDone_ && !stopChunks_ && inOrder() < maxInFlight_) {
                std::unique_ptr<Chunk> chunk = freshChunk();
                fillText(*chunk, chunkBytes_);
                cutAndCount(std::move(chunk));
                continue;
            }
            if (inOrder() == 0) break;
            waitForFront();
        }
        stopWorkers();
        object_.points.noteWritten(0);
        object_.pointCount = join_.stored();
        ++pieceReadTuning().taken;
        join_.result(result);
        if (!join_.ended()) {
            // The rest goes back to the reader: the lines from a chunk that could not be read
            // so, or the last line, without its line feed.
            const std::vector<char>& rest = stopChunks_ ? back_ : carry_;
            lines_.giveBack(rest.data(), rest.size(), join_.line());
        }
        if (found.kind == FirstDataLine::Kind::Header)
            columnNamesOf(found.text, object_.xColumn, object_.yColumn, result.progress.xColumnName,
                          result.progress.yColumnName);
        result.progress.headerOpen = false;
        return result;
    }

  private:
    std::unique_ptr<Chunk> freshChunk() {
        std::unique_ptr<Chunk> chunk;
        if (spare_.empty()) {
            chunk = std::make_unique<Chunk>();
        } else {
            chunk = std::move(spare_.back());
            spare_.pop_back();
        }
        chunk->size = 0;
        chunk->piece = Piece();
        chunk->parsed = false;
        return chunk;
    }

    // The text after the last chunk's: the unfinished line it left, then what the input gives,
    // up to the chunk's size and on to a line feed (a line longer than a chunk makes it
    // longer), or to the input's end, or past the longest line the reader takes.
    void fillText(Chunk& chunk, std::size_t bytes) {
        chunk.size = carry_.size();
        std::size_t want = bytes + chunk.size;
        // Room for a longer unfinished line next time, so that a chunk's text is rarely made anew.
        if (chunk.text.size() < want + 1) chunk.text.resize(want + 1 + want / 16);
        if (!carry_.empty()) std::memcpy(chunk.text.data(), carry_.data(), carry_.size());
        carry_.clear();
        for (;;) {
            const std::size_t from = chunk.size;
            while (chunk.size < want && !inputDone_) {
                const std::size_t got =
                    lines_.takeRaw(chunk.text.data() + chunk.size, want - chunk.size);
                if (got == 0) inputDone_ = true;
                chunk.size += got;
            }
            if (inputDone_ || chunk.size > maxLine_ + 2) return;
            if (std::memchr(chunk.text.data() + from, '\n', chunk.size - from)) return;
            want = chunk.size + std::max(chunkBytes_, chunk.size);
            if (chunk.text.size() < want + 1) chunk.text.resize(want + 1);
        }
    }

    // The chunk cut after its last line feed (the rest waits for the next chunk), its lines
    // counted, and handed to the workers; or, when a line of it is too long for the reader, the
    // chunks end: its text goes back to the reader.
    void cutAndCount(std::unique_ptr<Chunk> chunk) {
        const char* text = chunk->text.data();
        std::size_t cut = chunk->size;
        while (cut > 0 && text[cut - 1] != '\n')
            --cut;
        if (cut == 0 && !inputDone_) {  // a line too long for the reader
            endChunks(*chunk);
            return;
        }
        carry_.assign(text + cut, text + chunk->size);
        chunk->size = cut;
        if (cut == 0) {
            spare_.push_back(std::move(chunk));
            return;
        }
        Piece& piece = chunk->piece;
        countLinesIn(text, cut, object_.xColumn == 0, maxLine_, piece);
        if (piece.tooLong) {
            chunk->text.resize(std::max(chunk->text.size(), cut + carry_.size()));
            if (!carry_.empty())
                std::memcpy(chunk->text.data() + cut, carry_.data(), carry_.size());
            chunk->size = cut + carry_.size();
            carry_.clear();
            endChunks(*chunk);
            return;
        }
        piece.begin = textAt_;
        piece.end = textAt_ + static_cast<std::int64_t>(cut);
        piece.firstLine = linesAt_;
        piece.slot = linesAt_ - firstSlotLine_;
        piece.counter = counterAt_;
        if (!makeRoom(piece.slot + piece.lines + 1, *chunk)) {
            endChunks(*chunk);
            return;
        }
        textAt_ = piece.end;
        linesAt_ += piece.lines;
        counterAt_ += piece.dataLines;
        std::lock_guard<std::mutex> lock(mutex_);
        todo_.push_back(chunk.get());
        inOrder_.push_back(std::move(chunk));
        changed_.notify_all();
    }

    // No more chunks: the text of `chunk` on (and what follows it) is the reader's.
    void endChunks(Chunk& chunk) {
        stopChunks_ = true;
        back_.assign(chunk.text.data(), chunk.text.data() + chunk.size);
    }

    std::size_t inOrder() {
        std::lock_guard<std::mutex> lock(mutex_);
        return inOrder_.size();
    }

    Chunk* frontParsed() {
        std::lock_guard<std::mutex> lock(mutex_);
        return !inOrder_.empty() && inOrder_.front()->parsed ? inOrder_.front().get() : nullptr;
    }

    void waitForFront() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return inOrder_.front()->parsed; });
    }

    // The chunk at the front, joined, is kept for a later chunk.
    void recycle() {
        std::lock_guard<std::mutex> lock(mutex_);
        spare_.push_back(std::move(inOrder_.front()));
        inOrder_.pop_front();
    }

    // Joins the chunk; a part of it cut short by its many messages is parsed on from there,
    // here, until the chunk is done. False when the read ends with it.
    bool joinChunk(Chunk& chunk) {
        PointStore& store = object_.points;
        Piece* piece = &chunk.piece;
        Piece rest;
        for (;;) {
            const bool more =
                join_.add(*piece, [&store](const Piece& p, std::int32_t to, std::int32_t kept) {
                    store.moveDown(static_cast<std::int32_t>(p.slot), to, kept);
                    return true;
                });
            if (join_.failed()) outOfPointMemory(log_);
            if (join_.ended() || !piece->overflow) return more;
            Piece next;
            next.begin = piece->begin + piece->bytesDone;
            next.end = piece->end;
            next.lines = piece->lines - piece->linesDone;
            next.firstLine = piece->firstLine + piece->linesDone;
            next.slot = piece->slot + piece->stored;
            next.counter = piece->counterAfter;
            char* text = chunk.text.data() + (next.begin - chunk.piece.begin);
            PieceLines lines(text, static_cast<std::size_t>(next.end - next.begin), cancel_);
            parsePiece(context_, next, lines, store.xSlots() + next.slot,
                       store.ySlots() + next.slot);
            rest = std::move(next);
            piece = &rest;
        }
    }

    // The object's arrays hold at least `slots` points, for the chunk about to be parsed into
    // them: grown to the first chunk's guess of the whole text (from the size the compressed
    // data announce), or by half as much again. Workers write into the arrays, so they grow
    // only once every chunk handed out is parsed. False when they cannot hold so many.
    bool makeRoom(std::int64_t slots, const Chunk& chunk) {
        if (slots <= object_.pointCapacity) return true;
        constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max() - 1;
        if (slots > kMost) return false;
        if (estimate_ == 0 && lines_.expectedSize() > 0 && chunk.size > 0) {
            // A little to spare: the arrays grow only when the guess was short.
            const double linesAByte =
                static_cast<double>(chunk.piece.lines) / static_cast<double>(chunk.size);
            estimate_ = static_cast<std::int64_t>(static_cast<double>(lines_.expectedSize()) *
                                                  linesAByte * 1.02) +
                        1024;
        }
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return todo_.empty() && busy_ == 0; });
        }
        const std::int64_t grown = std::max<std::int64_t>(
            {slots, object_.pointCapacity + object_.pointCapacity / 2, estimate_});
        if (!object_.resizePoints(static_cast<std::int32_t>(std::min(grown, kMost))))
            outOfPointMemory(log_);
        std::lock_guard<std::mutex> lock(mutex_);
        xs_ = object_.points.xSlots();
        ys_ = object_.points.ySlots();
        return true;
    }

    void startWorkers() {
        object_.points.release();
        object_.pointCapacity = 0;
        object_.pointCount = 0;
        const int threads = std::max(1, pieceReadThreads());
        maxInFlight_ = static_cast<std::size_t>(2 * threads + 2);
        for (int t = 0; t < threads; ++t)
            workers_.emplace_back([this] { work(); });
    }

    void stopWorkers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : workers_)
            t.join();
        workers_.clear();
    }

    void work() {
        for (;;) {
            Chunk* chunk = nullptr;
            double* xs = nullptr;
            double* ys = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return closing_ || !todo_.empty(); });
                if (closing_) return;
                chunk = todo_.front();
                todo_.pop_front();
                ++busy_;
                xs = xs_ + chunk->piece.slot;
                ys = ys_ + chunk->piece.slot;
            }
            PieceLines text(chunk->text.data(), chunk->size, cancel_);
            parsePiece(context_, chunk->piece, text, xs, ys);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                chunk->parsed = true;
                --busy_;
            }
            changed_.notify_all();
        }
    }

    PlotObject& object_;
    LineReader& lines_;
    LoadLog& log_;
    PieceJoin join_;
    PieceContext context_;
    std::size_t chunkBytes_ = kChunkBytes;
    std::size_t maxLine_ = 0;
    std::size_t maxInFlight_ = 4;
    std::int64_t estimate_ = 0;  // slots for the whole text, guessed from the first chunk

    // The calling thread's: where the next chunk begins.
    std::int64_t textAt_ = 0, linesAt_ = 0, counterAt_ = 1;
    std::int64_t firstSlotLine_ = 0;  // the lines before the first chunk (a header)
    std::vector<char> carry_;         // the unfinished line after the last chunk
    bool inputDone_ = false;
    bool stopChunks_ = false;
    std::vector<char> back_;  // the text for the reader when the chunks ended early
    std::vector<std::unique_ptr<Chunk>> spare_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Chunk>> inOrder_;  // the chunks under way, in order
    std::deque<Chunk*> todo_;                     // those no worker has taken yet
    bool closing_ = false;
    int busy_ = 0;  // chunks being parsed
    // The object's arrays, as the workers write into them (they move only while none does).
    double* xs_ = nullptr;
    double* ys_ = nullptr;
    std::atomic<bool> cancel_{false};  // never set: a chunk in memory is parsed whole
    std::vector<std::thread> workers_;
};

}  // namespace

PieceReadResult readInChunks(PlotObject& object, std::int32_t xStyle, LineReader& lines,
                             LoadLog& log, bool header) {
    const PieceReadTuning& tuning = pieceReadTuning();
    if (!tuning.enabled || object.sizeColumn >= 1 || object.colorColumn >= 1 || lines.stream() ||
        lines.hash() || lines.consumed() != 0 || lines.buffered() != 0 || lines.lineCount() != 0)
        return PieceReadResult();
    if (pieceReadThreads() < 2 && tuning.pieceBytes == 0) return PieceReadResult();
    return ChunkRead(object, xStyle, lines, log).run(header);
}
