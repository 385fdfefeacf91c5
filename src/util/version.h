#pragma once

// The program's name and version, as the caption, the window title and the About box show
// them. The number is the project version of CMakeLists.txt, which the build gives every
// file of the program as VEXIL_VERSION, so that the manual page and the program agree.
#ifndef VEXIL_VERSION
#error "VEXIL_VERSION is given by the build: the project version of CMakeLists.txt"
#endif

inline constexpr char kVersionString[] = "vexil  Version " VEXIL_VERSION;
