#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One entry of an option table.
struct OptionSpec {
    char letter;
    // "%s": the next token is the value, as it stands; "b": a flag that the letter alone
    // sets; "%d" or "%lf": the next token, which must convert to one number of that kind.
    const char* type;
    const char* description;  // shown by the usage box after "-<letter> "
};

// The program's options, in the order the usage box lists them.
const std::vector<OptionSpec>& standardOptionTable();

// What the matcher found, for any option table.
struct OptionMatch {
    int count = 0;  // non-option arguments, the program name included; 0 after an error
    std::vector<std::string> arguments;  // the non-option arguments, program name first
    std::map<char, std::string> values;  // valued options by letter; a later one wins
    std::set<char> flags;                // the "b" letters given
};

// The values of the program's options. Absent (or false) until given on the command line.
struct CommandLineOptions {
    std::optional<std::string> titleOption;    // -t <title>
    std::optional<std::string> xTypeOption;    // -x <xtype>
    std::optional<std::string> dotTypeOption;  // -s <dottype>
    std::optional<std::string> colSpecOption;  // -c <colspec>
    bool helpRequested = false;                // -h
};

struct CommandLineResult {
    // Number of non-option arguments, the program name included, or 0 after an error (the
    // usage box has then been shown). The options matched before an error keep their value,
    // so -h followed by an unknown letter still asks for help.
    int count = 0;
    std::vector<std::string> arguments;  // program name first, then the arguments in order
    CommandLineOptions options;
};

// Splits a command line into tokens at white space. A token that starts with ' or " runs
// to the next same quote (or to the end of the text) and may hold white space; whatever
// follows the closing quote up to the next white space belongs to no token, so
// `"ab"cd ef` gives the tokens ab and ef. An empty quoted token ("") is a token.
// Every token is kept, however many there are and however long the text.
std::vector<std::string> splitCommandLine(const std::string& text);

// Whether the token ends the options: "--", in both programs. Every token after it is an
// argument, even one that starts with '-' (`vexil -- -x.cmd`). Taken as an option's value
// (`-t --`) it is only that value and ends nothing.
bool endsOptions(const std::string& token);

// Matches options against `table`. The first token is the program name. A token starting
// with '-' is read letter by letter: a "b" letter sets its flag and reading goes on; any
// other letter takes the next token as its value and the rest of its own token is ignored
// (-tMyTitle plot.cmd gives -t the value plot.cmd). An unknown letter, a lone '-', a value
// that does not convert, or a letter still waiting for its value at the end shows the usage
// box and gives the count 0. Any other token is a non-option argument, and so is every
// token after the end of the options (endsOptions).
OptionMatch matchOptions(const std::vector<std::string>& tokens,
                         const std::vector<OptionSpec>& table);

// The whole command line ("vexil -t title plot.cmd") against the program's options.
CommandLineResult parseCommandLine(const std::string& text);

// The same for arguments already split (program name first, as the shell split them).
CommandLineResult parseArguments(const std::vector<std::string>& tokens);

// The text of the usage box. `unknownLetter` adds the line that names it first.
std::string usageBoxText(const std::string& programName, std::optional<char> unknownLetter,
                         const std::vector<OptionSpec>& table = standardOptionTable());
// Shows the usage box as a plain box.
void showUsageBox(const std::string& programName, std::optional<char> unknownLetter,
                  const std::vector<OptionSpec>& table = standardOptionTable());
