#pragma once

#include <string>

#include "platform/host.h"

// Picture files drawn through a QtCanvas, shared by the window's Export View and vexil-render,
// so the two write the same file for the same plot and size. Paths are bytes: the file is
// opened by them, so a name that is not UTF-8 is written under that very name.

// A width x height PNG on white. False when the image cannot be made or saved. With a `scale`
// above 1 the image has `scale` times the pixels each way and is drawn at that device-pixel
// ratio: the drawing still lays out width x height, with pens and fonts `scale` times as large.
bool writePngPicture(const std::string& path, int width, int height, const PageDrawer& draw,
                     int scale = 1);
// A width x height SVG drawing with a view box of the same size.
bool writeSvgPicture(const std::string& path, int width, int height, const PageDrawer& draw);
// One page as printing lays it out: A4 landscape at 600 dots an inch, no margins of its own
// (the drawing keeps its own). False when the file cannot be written.
bool writePdfPage(const std::string& path, const PageDrawer& draw);

// Any of the three, by format.
bool writePictureFile(const std::string& path, PictureFormat format, int width, int height,
                      const PageDrawer& draw);
