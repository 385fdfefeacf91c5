#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "model/read_stop.h"

class LoadLog;
struct PlotObject;
struct ReadScratch;

// Taking up the lines a writer has appended to a data file since the object last read it,
// instead of reading the whole file again (the reload that follows a growing log).
//
// A file is taken up when it is the same file as before (same device and inode, a regular
// file), it grew (or, when it has the same size, was not changed since: same time of last
// change), and the blocks sampled from the bytes read before are unchanged: the first and the
// last 64 KiB of them and 16 blocks of 4 KiB spread evenly between. That first look is quick
// and catches a file rewritten in place almost always; the proof comes after. Every read
// hashes all the bytes it reads (the take-up goes on with the hash of the reads before it),
// and the take-up leaves a PrefixClaim: the file's first bytes, up to where the last read
// stopped, hash as those read. prefixUnchanged checks it, off the window's thread, and a file
// changed where the samples did not look is then read whole. Reload reads every file whole.

// After readDataFile read the regular file `file` opened from `path` to its end (with a reader
// of the stream, which hashes what it reads): completes the object's read stop with which file it
// was. Leaves no stop for any other input.
void noteFileOfRead(PlotObject& object, const std::string& path, std::FILE* file);

// When the object's points hold an earlier read of `path` that can go on (canContinueRead)
// and the file has only grown since, reads just the lines after that read's stop into the
// object, with the result of a read of the whole file; returns what readDataFile returns, and
// what it took for granted in `claim` (when given). Returns nothing, having changed nothing,
// when the file has to be read whole.
std::optional<std::int32_t> readAppendedLines(PlotObject& object, ReadScratch& scratch,
                                              LoadLog& log, const std::string& path,
                                              PrefixClaim* claim = nullptr);

// Whether the object's points hold an earlier read of `path` that can go on, with at least
// one line: what keepLastRead can keep.
bool hasLastRead(const PlotObject& object, const ReadScratch& scratch, const std::string& path);

// For a data file caught missing or empty (an editor saving, a generator rewriting): the
// object ends as its last read of `path` left it at its stop (hasLastRead is true; a last
// line still without its line feed, which is after the stop, is not kept), without reading
// a byte, ready to be taken up again. Returns what readDataFile returns.
std::int32_t keepLastRead(PlotObject& object, ReadScratch& scratch, LoadLog& log,
                          const std::string& path);

// Whether the first claim.length bytes of the file at claim.path, still the file the claim
// names, hash to claim.digest. False when they do not, or cannot be read (the file is gone,
// shorter, another file). Reads in blocks and gives up, with nothing, once `cancel` is set.
std::optional<bool> prefixUnchanged(const PrefixClaim& claim, const std::atomic<bool>& cancel);
