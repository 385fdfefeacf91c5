#pragma once

#include <QIcon>

// The program's pictures, scalable SVG compiled into the program: `name` is one of reload,
// print, zoom_in, zoom_out, full_view, move_up, move_down, move_right, move_left, dot_size,
// line_width, grid_lines, size_circles, raise_plot_top, lower_plot_top, or vexil for the
// application icon. They are also at ":/icons/<name>.svg" once this has been called (or
// ensureIconResources), since the resources live in a static library that nothing else
// would pull in. Drawing them needs Qt's SVG icon engine plugin.
QIcon vexilIcon(const char* name);

// The application icon, for every top-level window.
QIcon applicationIcon();

// Registers the compiled resources; cheap to call again.
void ensureIconResources();
