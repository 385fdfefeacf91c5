#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/color.h"
#include "model/geometry.h"
#include "model/plot_object.h"
#include "model/plot_types.h"
#include "model/read_scratch.h"

// The plot data held by the one plot view for the life of the process: the object table,
// the view, the extents and the settings of the command file. Each load runs: clearObjects, reset,
// read the file, fit.
struct LiveStreams;

struct PlotState {
    std::int32_t labelDepth = 0;  // depth of label blocks while a command file is read
    // Entry k belongs to key '0'+k: '0'..'Z' are the user's; '[' (43) the view before a load.
    std::array<ViewMark, kMarkCount> marks{};
    std::string plotTitle;         // the caption's title
    std::int32_t objectCount = 0;  // live objects: 0..500
    std::int32_t totalPoints = 0;
    std::int32_t printRequests = 0;
    std::int32_t exitRequests = 0;
    std::int32_t xStyle = kXFloat;
    std::int32_t xStyleFixed = 0;  // 0: not named, a data section detects it
    std::int32_t sizeCircles = 0;
    std::array<PlotObject, kMaxObjects> objects;
    std::string commandFileName;
    // The data files the last load's `plot` lines named, in the order first named, each once
    // and as written (relative to the working folder), whether or not they could be opened.
    std::vector<std::string> dataFiles;
    // The sources the last load read as streams (a pipe, a FIFO, /dev/stdin), which cannot be
    // read again: the command file itself and data files, each once.
    std::vector<std::string> streamSources;
    bool wasStream(const std::string& path) const;
    void noteStreamSource(const std::string& path);
    ViewWindow view;
    double dataXMin, dataYMin, dataXMax, dataYMax;  // after a fit: with borders and margins
    double xMaxSetting, yMaxSetting;                // -DBL_MAX: not given
    double xMinSetting, yMinSetting;                // DBL_MAX: not given
    double xBorder = 0, yBorder = 0;
    std::int32_t xGridLines = 6, yGridLines = 5;  // 0..24
    double windowWidth = 0, windowHeight = 0;     // pixels; 0: not given
    std::int64_t lineNumber = 0;                  // command-file line being read
    // What the last load's take-ups took for granted, each once: to be proven off the
    // window's thread (input/append_read.h).
    std::vector<PrefixClaim> takeUpClaims;
    // The data files the last load found missing or empty and kept the last read of.
    struct KeptFile {
        std::string path;
        bool missing = false;  // else empty
    };
    std::vector<KeptFile> keptFiles;
    // The streams of the last load that stay open, read as their bytes come
    // (cmdfile/live_streams.h); null where streams are read to their end (batch use, tests).
    std::shared_ptr<LiveStreams> liveStreams;
    // What the reads of this plot left for the next one: the x type, the untitled numbering
    // and the running extents (the view, once published). A load starts its own scratch from
    // it and leaves its scratch here at the end; so does an Add Object. Initialised with the
    // objects, when there were any (an empty plot's next load goes on from it).
    ReadScratch reading;
    Color axisColor = makeColor(1, 1, 1);
    Color gridColor = makeColor(200, 200, 200);
    Color backgroundColor = makeColor(240, 240, 240);
    Color textColor = makeColor(200, 20, 20);

    // Constructs the 500 objects with their defaults, sets the process-wide lastLoadExtents,
    // yCeiling and yFloor to their initial values, then resets.
    PlotState();
    PlotState(const PlotState&) = delete;
    PlotState& operator=(const PlotState&) = delete;

    // Start of every load, after clearObjects. Marks '0'..'Z' are unset (their rectangles
    // stay); mark '[' and the process-wide values are left alone.
    void reset();
    // Start of every load: initialises the live objects (and, when there were any, what the
    // reads left in `reading` but its decimals), saves the view into mark '[', and sets the
    // view and the data extents to their sentinels.
    void clearObjects();

    // Widens the data extents by the settings, borders and 0.001 margins, in place: every
    // further fit widens again. Worked example: x data 0..100, no border: mx = 0.1, so the
    // result is -0.2 .. 100.1 (the left margin is twice the right one).
    void fitExtents();
    // Turns the infinities that a fit of untouched extents produces into 1 and 0, then fits.
    void guardAndFit();
    // After one object was loaded: the data extents become the reader's running extents.
    void takeLoadExtents(const DrawWindow& running);
    // After an object was added by hand: the data extents grow to include the running extents.
    void mergeLoadExtents(const DrawWindow& running);
    // The view as the next read of an empty plot or an object added by hand starts from it.
    void setDrawWindow(double xFrom, double xTo, double yFrom, double yTo);
    void applyBarBase();
    // Sets xStyle and xStyleFixed only while there are no objects.
    void setXStyleIfNoObjects(std::int32_t code);
    void setXStyle(std::int32_t code);

    PlotObject& object(int i) { return objects[static_cast<std::size_t>(i)]; }
    const PlotObject& object(int i) const { return objects[static_cast<std::size_t>(i)]; }
};
