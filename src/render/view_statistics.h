#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/color.h"

struct PlotObject;
struct PlotState;

// Statistics of the y of the points in the view: the points whose x lies in the view's x
// range, ends included, whatever their y. The x range alone is what a user means by "the
// points shown" when zooming into a stretch of a series: a y range too would make the
// minimum and maximum no more than the view's own edges, and a zoom into y would change them.
// Points the drawing passes over are left out as it leaves them out: a y above the y ceiling
// or below the y floor, and a y that is not a number.
//
// A series sorted by x (and without NaN x) is read from its block summaries
// (model/block_summary.h): the points in view are found by bisection, the whole pairs of
// blocks between the two ends are taken from their sums, lows and highs, and only the pieces
// a pair boundary cuts are read point by point (and a pair that the ceiling or floor cuts, or
// that holds a NaN y). The cost follows the count of blocks, not of points. A series not
// sorted by x is read point by point.
struct YStatistics {
    std::int64_t count = 0;  // points counted
    double min = 0;          // min, max and sum mean nothing while count is 0
    double max = 0;
    double sum = 0;
    double mean() const { return count > 0 ? sum / static_cast<double>(count) : 0.0; }
};

// Of the object's first pointCount points, those with xFrom <= x <= xTo and
// floor <= y <= ceiling.
YStatistics yStatisticsInRange(const PlotObject& object, double xFrom, double xTo, double floor,
                               double ceiling);

// One shown object's row: its slot in the object table, its title and colour, and the
// statistics of its points in the state's view (with the process-wide y ceiling and floor),
// and the texts the panel shows: the count as a whole number, the minimum, maximum and mean in
// the cross-hair readout's form for y (the y labels' decimals); empty where no point is in the
// view.
struct StatisticsRow {
    int object = 0;
    std::string title;
    Color color = 0;
    YStatistics y;
    std::string count, min, max, mean;
};

// One row per shown object (visible, with points or not), in the order of the object table.
std::vector<StatisticsRow> viewStatistics(const PlotState& state);

// A y value as the statistics show it.
std::string statisticsValueText(double y);
