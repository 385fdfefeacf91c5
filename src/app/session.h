#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/command_target.h"
#include "ui/interaction.h"

struct PlotState;
class TakeUpCheck;

// What one run of the program works on: the plot state, the run's options that outlive the
// start-up (the -t title shown in place of the file's), where the saved views are kept, and
// the state of the keys and pointer tools between two events. Created by main before the
// window, borrowed by the window for its whole life.
class PlotSession : public CommandTarget {
  public:
    // statePath: the saved-views file; empty keeps nothing (tests, batch use).
    explicit PlotSession(std::string statePath = {},
                         std::optional<std::string> titleOverride = std::nullopt);
    ~PlotSession() override;
    PlotSession(const PlotSession&) = delete;
    PlotSession& operator=(const PlotSession&) = delete;

    PlotState& state() override { return *state_; }
    const PlotState& state() const override { return *state_; }
    InteractionState& interaction() override { return interaction_; }

    const std::string& statePath() const { return statePath_; }
    const std::optional<std::string>& titleOverride() const { return titleOverride_; }
    void setTitleOverride(std::optional<std::string> title) { titleOverride_ = std::move(title); }

    // Reads the saved views. Returns the number of lines taken (0 without a state path).
    int readSavedViews();

    // Loads a command (or data) file: full view for fullView 1, the view from before the
    // load as far as the new data allow for 0. A file that opened goes to the top of the
    // recent files. initialXStyle: the x-axis data type in force
    // from the start of the file (0: none). Returns 2 when the file cannot be opened, 0 when
    // it asked to end the program (`exit` or `usage`), 1 otherwise.
    int load(const std::string& path, int fullView, std::int32_t initialXStyle = 0) override;

    // Loads the last command file again, keeping the view where the new data allow.
    // Does nothing, and returns -1, when no file was loaded yet. `exit` and `usage` in the
    // file do not end anything here: the result only reports them.
    int reload() override;

    // Whether a change of the command file or its data files reloads (View > Follow File
    // Changes), and the reload it then runs (app/live_reload.h).
    bool followChanges() const override { return followChanges_; }
    void setFollowChanges(bool on) override { followChanges_ = on; }
    // Takes up appended lines, then has the take-ups proven (takeUpCheck); once a proof
    // failed (takeUpCheck().stale()) it reads every file whole instead.
    int reloadAfterChange();
    // The proof of the last live reload's take-ups; a load that reads every file whole
    // forgets it.
    TakeUpCheck& takeUpCheck() { return *takeUpCheck_; }

    // File > Recent Files, kept in `file` (empty: kept nowhere, for tests and batch use).
    // Setting the file reads the list from it.
    void setRecentFilesFile(const std::string& file);
    const std::vector<std::string>& recentFiles() const { return recentFiles_; }
    // Puts a file just opened or loaded at the top of the list and keeps the list.
    void noteRecentFile(const std::string& path);
    // Loads entry `index` as Open File loads a file. When the file is gone it is taken off
    // the list, the status bar says so, and -1 is returned; -1 also for an index past the
    // list. Otherwise what load returned.
    int openRecentFile(std::size_t index) override;

    // The caption as it reads now: the -t title, or the file's, and the point total.
    std::string caption() const;

    // Prints the current view: through the print dialog, or straight to the default
    // printer with direct. The job is named after the caption.
    void print(bool direct) override;

    // The window goes: writes the saved views. Returns false when they could not be kept.
    // A second call writes again (each way of closing may call it).
    bool close();

  private:
    std::unique_ptr<PlotState> state_;
    std::string statePath_;
    std::optional<std::string> titleOverride_;
    InteractionState interaction_;
    bool followChanges_ = true;
    std::unique_ptr<TakeUpCheck> takeUpCheck_;
    std::string recentFilesFile_;
    std::vector<std::string> recentFiles_;
};
