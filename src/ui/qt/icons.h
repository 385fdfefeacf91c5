#pragma once

#include <QIcon>

// The program's pictures, scalable SVG compiled into every program as ":/icons/<name>.svg":
// `name` is one of reload, print, zoom_in, zoom_out, full_view, move_up, move_down,
// move_right, move_left, dot_size, line_width, grid_lines, size_circles, raise_plot_top,
// lower_plot_top, or vexil for the application icon. Drawing them needs Qt's SVG icon engine
// plugin.
QIcon vexilIcon(const char* name);

// The application icon, for every top-level window.
QIcon applicationIcon();
