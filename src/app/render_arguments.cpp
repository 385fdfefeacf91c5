/*
 * Turns vexil-render's arguments into a RenderArguments by walking them once: dashed words go to
 * the --summary flag or to the option table, where each option's own parser checks its value, and
 * all other words are gathered as positionals, checked at the end as the command file and an
 * optional output. Parsers write into `out` only on valid text, but the first failure returns
 * false with earlier options already applied.
 */
#include "app/render_arguments.h"

#include <cstdio>

#include "app/command_line.h"

namespace {

constexpr int kMaxSide = 20000;

// "WxH" with both sides in 1..kMaxSide, nothing after them.
bool parseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // Exactly 3 conversions means nothing follows the height: "800x600" gives 3, while "800x600px"
    // also fills `extra`, gives 4 and fails.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
    width = w;
    height = h;
    return true;
}

bool parseStyle(const std::string& text, RenderArguments& out) {
    if (text != "classic" && text != "readable") return false;
    out.readable = text == "readable";
    return true;
}

bool parseLegend(const std::string& text, RenderArguments& out) {
    if (text != "on" && text != "off") return false;
    out.legend = text == "on";
    return true;
}

constexpr int kMaxScale = 8;

bool parseScale(const std::string& text, RenderArguments& out) {
    int n = 0;
    char extra = 0;
    // The same trailing-character check: "3" is taken, "3x" converts twice and fails.
    if (std::sscanf(text.c_str(), "%d%c", &n, &extra) != 1 || n < 1 || n > kMaxScale) return false;
    out.scale = n;
    return true;
}

bool parseSizeOption(const std::string& text, RenderArguments& out) {
    return parseSize(text, out.width, out.height);
}

// The options with a value, each as `--name VALUE` or `--name=VALUE`.
struct ValueOption {
    const char* name;
    bool (*parse)(const std::string&, RenderArguments&);
};

const ValueOption kValueOptions[] = {
    {"--size", parseSizeOption},
    {"--style", parseStyle},
    {"--legend", parseLegend},
    {"--scale", parseScale},
};

}  // namespace

bool parseRenderArguments(const std::vector<std::string>& arguments, RenderArguments& out) {
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // A lone "-" is too short to be an option, so it is positional, as is every word after
        // "--".
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            positional.push_back(a);
            continue;
        }
        if (endsOptions(a)) {
            optionsEnded = true;
            continue;
        }
        if (a == "--summary") {
            out.summary = true;
            continue;
        }
        bool known = false;
        for (const ValueOption& option : kValueOptions) {
            const std::string name = option.name;
            if (a == name) {
                // The value is the whole next argument, whatever it looks like.
                if (++i == arguments.size() || !option.parse(arguments[i], out)) return false;
            } else if (a.compare(0, name.size() + 1, name + "=") == 0) {
                if (!option.parse(a.substr(name.size() + 1), out)) return false;
            } else {
                continue;
            }
            known = true;
            break;
        }
        // This also rejects "--summary=on", which matches no table entry.
        if (!known) return false;
    }
    if (positional.empty() || positional.size() > 2 || positional[0].empty()) return false;
    out.commandFile = positional[0];
    if (positional.size() > 1) out.output = positional[1];
    return true;
}
