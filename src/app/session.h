#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/load.h"
#include "app/user_settings.h"
#include "ui/command_target.h"
#include "ui/interaction.h"
#include "util/load_control.h"

struct CommandLineResult;
struct PlotState;
class TakeUpCheck;

// How the window went, for what a close that cannot keep the saved views does: ByUser (its
// close button, File Exit, Alt+F4) tells the user in a warning box; Unattended (a
// termination signal, the end of the desktop session, a close before the window was shown)
// writes to standard error, as no one may be there to click a box.
enum class CloseWay { ByUser, Unattended };

// After the command file's name on the status bar when a reload finds it was read from a
// stream (a pipe, a FIFO, /dev/stdin), which gives its lines only once.
inline constexpr char kStreamNotReloaded[] = " is a stream that was read once: nothing to reload";

// What one run of the program works on: the plot state, the file named on the command line
// with the options that shape its loads, where the saved views are kept, and the state of the
// keys and pointer tools between two events. Created by main before the window, borrowed by
// the window for its whole life.
class PlotSession : public CommandTarget {
  public:
    // statePath: the saved-views file; empty keeps nothing (tests, batch use). titleOverride:
    // a title the caption shows in place of the file's for every load not of the command
    // line's file.
    explicit PlotSession(std::string statePath = {},
                         std::optional<std::string> titleOverride = std::nullopt);
    ~PlotSession() override;
    PlotSession(const PlotSession&) = delete;
    PlotSession& operator=(const PlotSession&) = delete;

    PlotState& state() override { return *state_; }
    const PlotState& state() const override { return *state_; }
    InteractionState& interaction() override { return interaction_; }
    const InteractionState& interaction() const override { return interaction_; }

    const std::string& statePath() const { return statePath_; }
    // Where the saved views go when the state path cannot be written (stateFallbackPath);
    // empty: nowhere else.
    void setStateFallbackPath(std::string path) { stateFallbackPath_ = std::move(path); }
    const std::string& stateFallbackPath() const { return stateFallbackPath_; }
    const std::optional<std::string>& titleOverride() const { return titleOverride_; }
    // Where the messages of the loads the user asks for go (boxSink() until set; not owned).
    // A reload that a change of the files set off speaks on the status bar whatever is set.
    void setLoadSink(LoadSink& sink) { loadSink_ = &sink; }
    void setTitleOverride(std::optional<std::string> title) { titleOverride_ = std::move(title); }

    // The load under way (start, load, reload, a reload after a change; one at a time, on the
    // window's thread): its reads report to `listener` after each block (nobody when empty), and
    // stopLoad ends them at their next block, what was read kept as if the files ended there.
    // stopLoad does nothing when no load runs; the next load starts afresh.
    void setProgressListener(LoadControl::Listener listener) {
        progressListener_ = std::move(listener);
    }
    bool loadRunning() const { return runningLoad_ != nullptr; }
    void stopLoad();
    bool loadStopRequested() const { return runningLoad_ && runningLoad_->stopRequested(); }

    // Reads the saved views from the state path or the fallback, whichever was written last
    // (stateFileToRead). A file skipped there (a FIFO, a device, a folder) or cut is named
    // on the status bar. Returns the number of lines taken (0 without a state path).
    int readSavedViews();

    // Start-up: applies the command line's options and loads the file it names
    // (applyOptionsAndLoad). Every later load of that same file (Reload, a reload after a
    // change, Open File or Recent Files of the same path) takes its options -x, -t, -s and -c
    // again; a load of any other file takes none of them. Returns false when the file asked to
    // end the program (`exit` or `usage`).
    bool start(const CommandLineResult& commandLine);

    // Loads a command (or data) file, leaving the view `view` asks for. A file that opened goes
    // to the top of the recent files. The views to undo and redo are forgotten. initialXStyle: the
    // x-axis data type in force from the start of the file (0: none, or -x for the command line's
    // file). Returns CannotOpen when the file cannot be opened, EndRequested when it asked to end
    // the program (`exit` or `usage`), Loaded otherwise.
    LoadOutcome load(const std::string& path, ViewAfterLoad view,
                     std::int32_t initialXStyle = 0) override;

    // Loads the last command file again, keeping the view where the new data allow; the views
    // to undo and redo are forgotten (a reload after a change keeps them).
    // Does nothing, and returns NothingLoaded, when no file was loaded yet. `exit` and `usage` in
    // the file do not end anything here: the result only reports them. An object whose data came
    // from a stream keeps the points read from it. A command file read from a stream cannot
    // be read again: the plot stays, the status bar says so (kStreamNotReloaded), and
    // NothingLoaded is returned; the same holds for reloadAfterChange.
    LoadOutcome reload() override;

    // Whether a change of the command file or its data files reloads (View > Follow File
    // Changes), and the reload it then runs (app/live_reload.h).
    // Switching it is a change of the session (onChanged): the watch then looks at once at
    // what came while it was off.
    bool followChanges() const override { return followChanges_; }
    void setFollowChanges(bool on) override;
    bool showStatistics() const override { return showStatistics_; }
    void setShowStatistics(bool on) override;
    void setPositionOnHover(bool on) override;
    // Takes up appended lines, then has the take-ups proven (takeUpCheck); once a proof
    // failed (takeUpCheck().stale()) it reads every file whole instead. Kept when the command
    // file was caught missing or empty (app/live_reload.h).
    LoadOutcome reloadAfterChange();
    // Streams that stay open (a pipe or FIFO whose writer goes on) are read as their bytes
    // come and taken up by reload and reloadAfterChange, for as long as the session lives or
    // until stopFollowingStreams; `arrived` is called on a stream's own thread when bytes come
    // that no take-up took yet. Without this every stream is read to its end.
    void followStreams(std::function<void()> arrived);
    void stopFollowingStreams();
    // Whether bytes came on an open stream that no take-up took yet.
    bool streamsWaiting() const;

    // The one "after the session changed" path: `listener` is called once after each load the
    // session ran (start, load, Open Recent, Reload, a reload after a change, whatever their
    // outcome, once every read of it ended; a load inside another announces with the outer
    // one) and after Follow File Changes was switched. The window's file watch follows the
    // files of the new load from it, and the window carries out a close asked for during the
    // load. Listeners are called in the order they were added. Returns the id that
    // removeChangeListener takes; a listener that goes before the session removes itself.
    int onChanged(std::function<void()> listener);
    void removeChangeListener(int id);

    // The proof of the last live reload's take-ups; a load that reads every file whole
    // forgets it.
    TakeUpCheck& takeUpCheck() { return *takeUpCheck_; }

    // File > Recent Files, kept in `file` (empty: kept nowhere, for tests and batch use).
    // Setting the file reads the list from it; a file skipped there (not a regular file) or
    // cut is named on the status bar.
    void setRecentFilesFile(const std::string& file);
    const std::vector<std::string>& recentFiles() const { return recentFiles_; }
    // Puts a file just opened or loaded at the top of the list and keeps the list.
    void noteRecentFile(const std::string& path);
    // Loads entry `index` as Open File loads a file. When the file is gone it is taken off
    // the list, the status bar says so, and NothingLoaded is returned; NothingLoaded also for
    // an index past the list. Otherwise what load returned.
    LoadOutcome openRecentFile(std::size_t index) override;
    // Empties the list and writes its file.
    void clearRecentFiles() override;

    // The load of `path` as this session starts it: with the command line's options when
    // `path` names the command line's file (the same text, or the same absolute path once
    // normalised), else with none of them.
    LoadRequest requestFor(const std::string& path, ViewAfterLoad view,
                           std::int32_t initialXStyle = 0) const;

    // The caption as it reads now: the -t title, or the file's, and the point total.
    std::string caption() const;

    // Prints the current view: through the print dialog, or straight to the default
    // printer with direct. The job is named after the caption; Print to File proposes the
    // command file's name with ".pdf" ("vexil.pdf" before any load).
    void print(bool direct) override;
    const PlotStyle& plotStyle() const override { return style_; }
    void setReadableAxes(bool on) override;
    void setLegend(bool on) override;
    // The View choices kept in `file` (empty: kept nowhere, for tests and batch use), read
    // now; a file skipped or cut is told in the status bar.
    void setSettingsFile(const std::string& file);
    // The desktop's UI font (height in pixels) and its text and window colours, which the
    // readable style draws its labels with.
    void setDesktopLook(const FontSpec& font, Color text, Color window);

    // The window goes: writes the saved views to the state path, or when that fails to the
    // fallback. When neither could be written the views are lost: the user is told (`way`)
    // and false is returned. A second call writes again (each way of closing may call it).
    bool close(CloseWay way = CloseWay::ByUser);
    // Whether the last close lost the saved views (the program then ends with
    // kExitViewsLost).
    bool viewsLost() const { return viewsLost_; }

  private:
    // Writes settings_ to the settings file, when there is one.
    void keepSettings() const;
    friend class ChangeAnnouncement;
    friend class LoadUnderWay;
    bool isCommandLineFile(const std::string& path) const;
    LoadOutcome loadAsRequested(const LoadRequest& request);
    // Takes up the lines that came on the command file's stream while it stays open; false
    // when it is not such a stream.
    bool takeUpCommandStream();
    // Whether the last load read the command file from a stream; says so on the status bar.
    bool commandFileWasStream() const;
    // Adds a note on a kept file to the message pane, after the ones of this start.
    void noteOnStatusBar(const std::string& note);

    std::unique_ptr<PlotState> state_;
    std::string statePath_;
    std::string stateFallbackPath_;
    bool viewsLost_ = false;
    std::string fileNotes_;
    std::optional<std::string> titleOverride_;
    LoadRequest commandLineLoad_;  // its path is empty when the command line named no file
    // Whether the caption shows the command line's -t (the last load was of its file, or
    // nothing was loaded since the start-up) rather than titleOverride_.
    bool captionFromCommandLine_ = false;
    InteractionState interaction_;
    LoadSink* loadSink_ = &boxSink();
    bool followChanges_ = true;
    bool showStatistics_ = false;
    std::unique_ptr<TakeUpCheck> takeUpCheck_;
    std::string recentFilesFile_;
    std::string settingsFile_;
    UserSettings settings_;
    PlotStyle style_;
    std::vector<std::string> recentFiles_;
    std::vector<std::pair<int, std::function<void()>>> changeListeners_;
    int nextListenerId_ = 0;
    int changesOpen_ = 0;  // the operations under way that announce when the outer one ends
    LoadControl::Listener progressListener_;
    LoadControl* runningLoad_ = nullptr;  // the control of the load under way, on its stack
};
