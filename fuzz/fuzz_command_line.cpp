// The command line: splitting a whole line into tokens and matching the options, both
// from the text and from tokens as a shell would hand them over (split at NUL bytes).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzRun run;
    parseCommandLine(asText(data, size));

    std::vector<std::string> tokens{"vexil"};
    std::string token;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            tokens.push_back(token);
            token.clear();
        } else {
            token += static_cast<char>(data[i]);
        }
    }
    tokens.push_back(token);
    const CommandLineResult result = parseArguments(tokens);
    if (result.count != 0 && result.arguments.size() != static_cast<std::size_t>(result.count))
        __builtin_trap();  // the count names the arguments kept
    return 0;
}
