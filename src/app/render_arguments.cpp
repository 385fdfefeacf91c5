#include "app/render_arguments.h"

#include <cstdio>

#include "app/command_line.h"

namespace {

constexpr int kMaxSide = 20000;

// "WxH" with both sides in 1..kMaxSide, nothing after them.
bool parseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

bool parseRenderArguments(const std::vector<std::string>& arguments, RenderArguments& out) {
    const std::string sizeOption = "--size";
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            positional.push_back(a);
        } else if (endsOptions(a)) {
            optionsEnded = true;
        } else if (a == "--summary") {
            out.summary = true;
        } else if (a == sizeOption) {
            // The value is the whole next argument, whatever it looks like.
            if (++i == arguments.size() || !parseSize(arguments[i], out.width, out.height))
                return false;
        } else if (a.compare(0, sizeOption.size() + 1, sizeOption + "=") == 0) {
            if (!parseSize(a.substr(sizeOption.size() + 1), out.width, out.height)) return false;
        } else {
            return false;
        }
    }
    if (positional.empty() || positional.size() > 2 || positional[0].empty()) return false;
    out.commandFile = positional[0];
    if (positional.size() > 1) out.output = positional[1];
    return true;
}
