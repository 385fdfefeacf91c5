#include "app/startup.h"

#include "app/caption.h"
#include "app/load.h"
#include "cmdfile/command_file.h"
#include "cmdfile/plot_command.h"
#include "model/plot_state.h"

std::string commandFileArgument(const CommandLineResult& commandLine) {
    return commandLine.arguments.size() > 1 ? commandLine.arguments[1] : std::string();
}

LoadRequest commandLineLoad(const CommandLineResult& commandLine) {
    const CommandLineOptions& o = commandLine.options;
    LoadRequest load;
    load.path = commandFileArgument(commandLine);
    load.view = ViewAfterLoad::Full;
    load.initialXStyle = o.xTypeOption ? xStyleOfWord(o.xTypeOption->c_str()) : 0;
    load.titleOverride = o.titleOption;
    // -c counts only with a file to load: without one, its message would be about nothing.
    load.firstObject =
        firstObjectStart(o.dotTypeOption, load.path.empty() ? std::nullopt : o.colSpecOption);
    return load;
}

bool applyOptionsAndLoad(PlotState& state, const CommandLineResult& commandLine, LoadSink& sink) {
    return applyOptionsAndLoad(state, commandLineLoad(commandLine), sink);
}

bool applyOptionsAndLoad(PlotState& state, const LoadRequest& load, LoadSink& sink,
                         LoadControl* control) {
    if (load.titleOverride) updateCaption(load.titleOverride, "", 0);
    // Slot 0 takes -s also when no file is named: the first object added by hand then starts
    // from it.
    load.firstObject.applyTo(state.object(0));
    if (load.path.empty()) return true;
    // The marks read from the saved-views file belong to the user, not to an earlier load:
    // without keeping them the first close would write an empty file over the saved views.
    return loadKeepingMarks(state, load, sink, control) != LoadOutcome::EndRequested;
}
