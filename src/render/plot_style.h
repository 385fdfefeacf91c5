#pragma once

#include "model/color.h"
#include "platform/canvas.h"

// How a plot is drawn. The default is the program's own look, the one every command file was
// written for; the readable style puts the ticks at round values, titles the axes, adds a
// legend and draws smoothly. Everything below `readable` is read only by the readable style.
struct PlotStyle {
    bool readable = false;
    bool legend = true;  // the shown objects' titles and colours in a box over the plot
    // The labels', titles' and legend's font: the desktop's UI font in the window, a face that
    // ships with the fonts package in vexil-render. Height in pixels on the screen; a page
    // scales it with its resolution.
    FontSpec labelFont{12, 0, 400, false, "DejaVu Sans"};
    Color labelColor = makeColor(0, 0, 0);         // the desktop's text colour
    Color marginColor = makeColor(240, 240, 240);  // around the plot: the desktop's window colour
};
