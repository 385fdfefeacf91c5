#include "app/qt/file_watch.h"

#include <QFileInfo>
#include <QSet>

#include "app/session.h"
#include "model/plot_state.h"

namespace {

// How often a reload that waits for the program to be free asks again.
constexpr int kBusyRetryMs = 100;

}  // namespace

FileWatch::FileWatch(PlotSession& session, std::function<bool()> busy, std::function<void()> reload,
                     QObject* parent)
    : QObject(parent), session_(session), busy_(std::move(busy)), reload_(std::move(reload)) {
    clock_.start();
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &FileWatch::onTimer);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileWatch::onFileChanged);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileWatch::onDirectoryChanged);
}

void FileWatch::rewatch() {
    QStringList paths;
    for (const std::string& f : watchedFiles(session_.state()))
        paths << QFileInfo(QString::fromLocal8Bit(f.c_str())).absoluteFilePath();
    paths.removeDuplicates();
    if (paths == paths_) {
        onDirectoryChanged();  // a file that came back while a load read it
        return;
    }
    paths_ = paths;
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    QSet<QString> folders;
    for (const QString& p : paths_) {
        folders.insert(QFileInfo(p).absolutePath());
        if (QFileInfo::exists(p)) watcher_.addPath(p);
    }
    for (const QString& folder : folders)
        if (QFileInfo::exists(folder)) watcher_.addPath(folder);
}

void FileWatch::onFileChanged(const QString& path) {
    // Replaced or removed: the watcher has let it go; the folder's change brings it back.
    if (QFileInfo::exists(path) && !watcher_.files().contains(path)) watcher_.addPath(path);
    markChanged();
}

void FileWatch::onDirectoryChanged() {
    // Only the watched files that are back count; other files of the folder do not.
    const QStringList watched = watcher_.files();
    bool back = false;
    for (const QString& p : paths_) {
        if (!watched.contains(p) && QFileInfo::exists(p) && watcher_.addPath(p)) back = true;
    }
    if (back) markChanged();
}

void FileWatch::markChanged() {
    if (!session_.followChanges()) return;
    schedule_.changed(clock_.elapsed());
    if (!timer_.isActive()) timer_.start(static_cast<int>(schedule_.dueIn(clock_.elapsed())));
}

void FileWatch::onTimer() {
    if (!session_.followChanges()) {
        schedule_.cancel();
        return;
    }
    const bool busy = busy_();
    if (schedule_.takeDue(clock_.elapsed(), busy)) {
        reload_();
        schedule_.reloaded(clock_.elapsed());
        rewatch();
    }
    if (schedule_.pending())
        timer_.start(busy ? kBusyRetryMs : static_cast<int>(schedule_.dueIn(clock_.elapsed())));
}
