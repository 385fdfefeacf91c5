#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "cmdfile/command_stream.h"
#include "input/stream_feed.h"
#include "model/plot_types.h"

// The streams of the last load that stay open (a pipe or FIFO whose writer goes on): read as
// their bytes come (input/stream_feed.h) and taken up as a growing file's lines are. Only the
// window program follows them; without this the loads read every stream to its end.
struct LiveStreams {
    // How long a load waits for a stream to end before it shows what has come, in
    // milliseconds: a short pipe (a generator that writes and ends) is read whole as before.
    static constexpr int kFirstLookMs = 1000;
    int firstLookMs = kFirstLookMs;  // tests shorten it

    // Called on a stream's thread when bytes come after a take-up took what there was: the
    // window schedules the next take-up.
    std::function<void()> arrived;

    // The data streams the `plot` lines named, by path as written.
    std::map<std::string, std::shared_ptr<StreamFeed>> data;

    // The command file, read from a stream that has not ended; null otherwise.
    std::unique_ptr<CommandStream> command;
    // The object whose data section the command stream was in when its bytes ran out (-1:
    // none): its next lines go on with that object.
    int openSection = -1;
    // The reader's running extents and decimals where the command stream's reading stopped
    // (of the scratch of the run that read it), as the lines that come next find them.
    DrawWindow extents;
    int yDataDecimals = 0;

    // Whether bytes came to a stream that no take-up took yet.
    bool waiting() const {
        if (command && command->feedWaiting()) return true;
        for (const auto& d : data)
            if (d.second->waiting()) return true;
        return false;
    }
    bool any() const { return command || !data.empty(); }
};
