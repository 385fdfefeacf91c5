#pragma once

// How a load ended.
enum class LoadOutcome {
    // The file was read (and, for a whole load, did not ask to end the program).
    Loaded,
    // The file asked to end the program (`exit` or `usage`); the load itself went through.
    EndRequested,
    // The file could not be opened (its message was shown); the plot was emptied.
    CannotOpen,
    // Nothing was loaded and nothing changed: no file was loaded yet, the command file was read
    // from a stream once, or an entry of Recent Files is past the list or gone.
    NothingLoaded,
    // A reload set off by a change found the command file caught missing or empty (an editor
    // saving it): the plot and the view shown stay.
    Kept,
};

// The view a load leaves.
enum class ViewAfterLoad {
    // The data extents of the new plot.
    Full,
    // The view from before the load, as far as the new data allow (the reloads).
    KeepAsFarAsDataAllow,
};
