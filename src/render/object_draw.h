#pragma once

#include <cstdint>

#include "model/geometry.h"

class Canvas;
struct PlotObject;

// Draws one object into the plot rectangle, against the process-wide draw window.
void drawObject(PlotObject& object, Canvas& dc, const Rect& plotRect);
