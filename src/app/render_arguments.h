#pragma once

#include <string>
#include <vector>

// The command line of vexil-render:
//
//   vexil-render [--size WxH] [--style classic|readable] [--legend on|off] [--scale N]
//                [--summary] [--] CMDFILE [OUT]
//
// Options and arguments in any order; `--size=WxH` is the same as `--size WxH`, and so for
// every option with a value; "--" ends the
// options as it does for vexil (endsOptions, app/command_line.h), so a file whose name
// starts with '-' can be named; a lone "-" is an argument. Arguments are bytes, taken as
// they stand.
struct RenderArguments {
    int width = 1000;
    int height = 700;
    bool summary = false;
    std::string commandFile;
    std::string output;     // "" when not given
    bool readable = false;  // --style readable; "classic", the default, is the program's own look
    bool legend = true;     // --legend off: the readable style without its legend
    int scale = 1;          // --scale N: a PNG of N times the pixels each way, pens and fonts too
};

// Parses the arguments after the program name. False for an unknown option, a --size without
// a value or with one that is not WxH (each side 1 to 20000), a --style other than classic or
// readable, a --legend other than on or off, a --scale other than a whole 1 to 8, a value given
// to --summary, no command file, or more than two arguments.
bool parseRenderArguments(const std::vector<std::string>& arguments, RenderArguments& out);
