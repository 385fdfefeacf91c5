#include "render/object_draw.h"

// Placeholder until the object drawers land.
void drawObject(PlotObject&, Canvas&, const Rect&) {}
