#pragma once

// How far a long read has got, for a window that wants to show it and stay painted. The
// reader reports after each block it reads; whoever listens decides what to do with it
// (nothing, by default). The listener runs on the reading thread, inside the read.

// bytesDone: the position reached in the file; bytesTotal: its size, or -1 when unknown
// (a pipe).
using ProgressListener = void (*)(long long bytesDone, long long bytesTotal);

// Installs the listener (nullptr: none) and returns the previous one.
ProgressListener setProgressListener(ProgressListener listener);

void reportProgress(long long bytesDone, long long bytesTotal);
