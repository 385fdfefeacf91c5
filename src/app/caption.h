#pragma once

#include <optional>
#include <string>

#include "util/version.h"

// The window caption: the version string, two blanks, the name, two blanks and the points
// text "( N total points )", which is empty for a total of 0, so such a caption ends with
// the name and two blanks: "vexil  Version 1.21  plot.cmd  ".
std::string captionText(const std::string& name, int totalPoints);

// Sets the caption for `title` and `totalPoints`. A -t title given on the command line
// (`titleOption`) is shown in place of `title` whenever it is present.
void updateCaption(const std::optional<std::string>& titleOption, const std::string& title,
                   int totalPoints);

// The caption before anything is loaded: the version string alone.
void showVersionCaption();
