/*
 * Parses a command line in three stages: splitCommandLine breaks text into tokens, matchOptions
 * reads them against an option table, and parseArguments copies the matched values into named
 * fields for the standard table. convertsToOneValue checks typed option values the way sscanf
 * would accept them, using from_chars. Every error shows the usage box through the host and
 * returns a match whose count stays 0.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstring>

#include "platform/host.h"
#include "util/format.h"
#include "util/text.h"

namespace {

std::size_t skipBlanks(const std::string& s, std::size_t i) {
    while (i < s.size() && isAsciiSpace(s[i]))
        ++i;
    return i;
}

// Whether `token` converts to one value of the scanf-style `type`, as sscanf would read it
// (leading white space skipped, anything after the number ignored). Only the number types
// an option could sensibly have are known; any other type never converts.
bool convertsToOneValue(const std::string& token, const char* type) {
    // An all-blank token leaves first equal to last, so from_chars fails and nothing converts.
    std::size_t i = skipBlanks(token, 0);
    const char* first = token.data() + i;
    const char* last = token.data() + token.size();
    // "+12" for %d skips the '+' and reads 12; "12abc" also converts, since only the leading
    // number has to parse.
    if (first != last && *first == '+') ++first;  // from_chars takes '-' only
    if (std::strcmp(type, "%d") == 0 || std::strcmp(type, "%i") == 0 ||
        std::strcmp(type, "%ld") == 0) {
        long long v = 0;
        // A value too large for long long gives result_out_of_range and is rejected, while one
        // past int but within long long converts.
        const auto r = std::from_chars(first, last, v);
        return r.ec == std::errc();
    }
    if (std::strcmp(type, "%f") == 0 || std::strcmp(type, "%lf") == 0 ||
        std::strcmp(type, "%g") == 0 || std::strcmp(type, "%lg") == 0 ||
        std::strcmp(type, "%e") == 0 || std::strcmp(type, "%le") == 0) {
        double v = 0;
        const auto r = std::from_chars(first, last, v);
        // Out of range still converts for sscanf (to HUGE_VAL or 0).
        return r.ec == std::errc() || r.ec == std::errc::result_out_of_range;
    }
    // Any one character is enough, so even a token of a single blank passes.
    if (std::strcmp(type, "%c") == 0) return !token.empty();
    return false;
}

const OptionSpec* findOption(const std::vector<OptionSpec>& table, char letter) {
    // With a repeated letter, the first entry in the table wins.
    for (const OptionSpec& o : table)
        if (o.letter == letter) return &o;
    return nullptr;
}

bool isFlag(const OptionSpec& o) {
    return std::strcmp(o.type, "b") == 0;
}

}  // namespace

const std::vector<OptionSpec>& standardOptionTable() {
    // The descriptions line up in the usage box; their trailing blanks are part of them.
    static const std::vector<OptionSpec> table = {
        {'t', "%s", "<title>    "},
        {'x', "%s", "<xtype>    :: xtime xint xfloat ..."},
        {'s', "%s", "<dottype>  :: dots line bars ..."},
        {'c', "%s", "<colspec>  :: x:y ex: 2:4 use columns 2 & 4 "},
        {'h', "b", "help       :: cmd_file info sent to stdout."},
    };
    return table;
}

bool endsOptions(const std::string& token) {
    return token == "--";
}

std::vector<std::string> splitCommandLine(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // skipBlanks returns n when only blanks remain, so trailing blanks add no empty token.
    while ((i = skipBlanks(text, i)) < n) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            const std::size_t start = i + 1;
            std::size_t close = text.find(c, start);
            // A quote that is never closed runs the token to the end of the text.
            if (close == std::string::npos) close = n;
            tokens.push_back(text.substr(start, close - start));
            // Reading resumes past the closing quote, or at n when there was none.
            i = close < n ? close + 1 : n;
            while (i < n && !isAsciiSpace(text[i]))
                ++i;  // after the quote: part of no token
        } else {
            const std::size_t start = i;
            while (i < n && !isAsciiSpace(text[i]))
                ++i;
            tokens.push_back(text.substr(start, i - start));
        }
    }
    return tokens;
}

std::string usageBoxText(const std::string& programName, std::optional<char> unknownLetter,
                         const std::vector<OptionSpec>& table) {
    std::string text;
    if (unknownLetter)
        text += formatString("ERR - unknown cmd line param given '%c'.\n", *unknownLetter);
    text += "usage: " + programName + " [ options ]  cmd_file \n";
    text += "Options:\n";
    for (const OptionSpec& o : table) {
        text += "  -";
        text += o.letter;
        text += ' ';
        text += o.description;
        text += '\n';
    }
    // The closing lines end in \r\n, while the option lines end in \n.
    text += "\r\n\r\nTry:  'vexil -help > plot.cmd'  then 'vexil plot.cmd'.\r\n";
    return text;
}

void showUsageBox(const std::string& programName, std::optional<char> unknownLetter,
                  const std::vector<OptionSpec>& table) {
    host().plainBox(usageBoxText(programName, unknownLetter, table));
}

OptionMatch matchOptions(const std::vector<std::string>& tokens,
                         const std::vector<OptionSpec>& table) {
    OptionMatch match;
    // No tokens at all gives an empty match with count 0 and shows no usage box.
    if (tokens.empty()) return match;
    const std::string& programName = tokens.front();
    match.arguments.push_back(programName);

    const OptionSpec* pending = nullptr;
    for (std::size_t t = 1; t < tokens.size(); ++t) {
        const std::string& token = tokens[t];
        // pending was set by a valued letter in the previous token.
        if (pending) {
            // A value always takes the whole next token, even one that starts with '-'.
            if (std::strcmp(pending->type, "%s") != 0 &&
                !convertsToOneValue(token, pending->type)) {
                host().plainBox(formatString("Bad param ('%s') for -%c; expected type '%s'.\n",
                                             token.c_str(), pending->letter, pending->type));
                showUsageBox(programName, std::nullopt, table);
                return match;
            }
            match.values[pending->letter] = token;
            pending = nullptr;
            continue;
        }
        if (endsOptions(token)) {
            // Every token after "--" becomes an argument unchanged; "--" itself is not kept.
            match.arguments.insert(match.arguments.end(), tokens.begin() + t + 1, tokens.end());
            break;
        }
        // An empty token, such as one from "", counts as an argument.
        if (token.empty() || token[0] != '-') {
            match.arguments.push_back(token);
            continue;
        }
        if (token.size() == 1) {  // a lone '-' names no letter
            showUsageBox(programName, std::nullopt, table);
            return match;
        }
        // With a table holding flag h and valued x, "-hx foo" sets h, then x takes foo as its
        // value.
        for (std::size_t k = 1; k < token.size(); ++k) {
            const OptionSpec* option = findOption(table, token[k]);
            if (!option) {
                showUsageBox(programName, token[k], table);
                return match;
            }
            if (isFlag(*option)) {
                match.flags.insert(option->letter);
                continue;
            }
            pending = option;  // takes the next token; the rest of this one is ignored
            break;
        }
    }
    // A letter left without a value is named in the box like an unknown letter.
    if (pending) {
        showUsageBox(programName, pending->letter, table);
        return match;
    }
    // count is only set here, so every error return leaves it 0 while keeping the values and flags
    // matched so far.
    match.count = static_cast<int>(match.arguments.size());
    return match;
}

CommandLineResult parseCommandLine(const std::string& text) {
    return parseArguments(splitCommandLine(text));
}

CommandLineResult parseArguments(const std::vector<std::string>& tokens) {
    const OptionMatch match = matchOptions(tokens, standardOptionTable());
    CommandLineResult result;
    result.count = match.count;
    result.arguments = match.arguments;
    const auto take = [&match](char letter) -> std::optional<std::string> {
        const auto it = match.values.find(letter);
        if (it == match.values.end()) return std::nullopt;
        return it->second;
    };
    result.options.titleOption = take('t');
    result.options.xTypeOption = take('x');
    result.options.dotTypeOption = take('s');
    result.options.colSpecOption = take('c');
    result.options.helpRequested = match.flags.count('h') != 0;
    return result;
}
