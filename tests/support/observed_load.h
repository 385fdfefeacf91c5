#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "model/plot_state.h"

// What a load of a command file leaves that anyone can see: the objects, their points, names
// and read stops, the title, the x type, the command file's line count and the boxes shown.
inline std::string observedLoad(const PlotState& state, const std::string& boxes) {
    std::string t = "title " + state.plotTitle + "\nxstyle " + std::to_string(state.xStyle) +
                    "\nline " + std::to_string(state.lineNumber) + "\n";
    char text[96];
    for (int i = 0; i < state.objectCount; ++i) {
        const PlotObject& o = state.object(i);
        t += "object " + o.title + " [" + o.xColumnName + "] [" + o.yColumnName + "] columns " +
             std::to_string(o.xColumn) + ":" + std::to_string(o.yColumn) + " points " +
             std::to_string(o.pointCount) + "\n";
        for (std::int32_t k = 0; k < o.pointCount; ++k) {
            std::snprintf(text, sizeof text, "%.17g %.17g%s\n", o.points.x(k), o.points.y(k),
                          o.points.newSegment(k) ? " new" : "");
            t += text;
        }
        const ReadStop& s = o.readStop;
        t += "stop " + std::to_string(s.valid) + " " + std::to_string(s.offset) + " " +
             std::to_string(s.lineCount) + " " + std::to_string(s.hashed) + " " +
             std::to_string(s.prefixHash.digest()) + " " + std::to_string(s.prefixHash.length()) +
             "\n";
    }
    return t + boxes;
}

// Where two such texts part, with some of each around it; empty when they are equal (a
// whole-text comparison of a long load would have a test framework diff every line).
inline std::string whereLoadsPart(const std::string& lineByLine, const std::string& inPieces) {
    if (lineByLine == inPieces) return "";
    const auto parted =
        std::mismatch(lineByLine.begin(), lineByLine.end(), inPieces.begin(), inPieces.end());
    const auto at = static_cast<std::size_t>(parted.first - lineByLine.begin());
    const std::size_t from = at > 300 ? at - 300 : 0;
    return "they part at byte " + std::to_string(at) + "; in pieces:\n" +
           inPieces.substr(from, 600) + "\nline by line:\n" + lineByLine.substr(from, 600);
}
