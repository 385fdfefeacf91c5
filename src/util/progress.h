#pragma once

// How far a long read has got, for a window that wants to show it and stay painted. The
// reader reports after each block it reads; whoever listens decides what to do with it
// (nothing, by default). The listener runs on the reading thread, inside the read.

// bytesDone: the position reached in the file; bytesTotal: its size, or -1 when unknown
// (a pipe, a device).
using ProgressListener = void (*)(long long bytesDone, long long bytesTotal);

// Installs the listener (nullptr: none) and returns the previous one.
ProgressListener setProgressListener(ProgressListener listener);

// Tells the listener; returns false when the load the read belongs to was told to stop
// (the reader then ends as if its input ended at this block).
bool reportProgress(long long bytesDone, long long bytesTotal);

// One load (a command file and every file it reads) that can be stopped. The stop flag is
// the scope's own, on the stack of whoever runs the load: a stop asked for while it is open
// ends each of its reads at the next block, and the next load starts afresh. Scopes nest; a
// stop reaches every open one (the whole load being run).
class LoadScope {
  public:
    LoadScope();
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

    bool stopped() const { return stopped_; }

  private:
    friend void requestLoadStop();
    LoadScope* outer_;
    bool stopped_ = false;
};

// Asks the open load to stop (the listener calls it, e.g. for Escape). Does nothing when no
// load is open. Returns through the reads: never interrupts one in the middle of a block.
void requestLoadStop();
// Whether a load is open / the open load was told to stop.
bool loadRunning();
bool loadStopRequested();
