#include "frame/file_watch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/followed_files.h"
#include "app/session.h"
#include "model/plot_state.h"
#include "platform/qt/paths.h"

namespace {

// How often a reload that waits for the program to be free asks again.
constexpr int kBusyRetryMs = 100;

// How many looks a check takes at most: one more whenever what the paths name, or which of
// their folders exist, changed while the watches were being set (a folder made, a file
// written meanwhile), so that the watches kept are those of what is there.
constexpr int kMostLooks = 4;

std::string localPath(const QString& path) {
    return pathBytes(path);
}

}  // namespace

FileWatch::FileWatch(PlotSession& session, std::function<bool()> busy, std::function<void()> reload,
                     QObject* parent)
    : QObject(parent), session_(session), busy_(std::move(busy)), reload_(std::move(reload)) {
    clock_.start();
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &FileWatch::onTimer);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileWatch::onFileChanged);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileWatch::checkFiles);
    identityTimer_.setInterval(kIdentityCheckMs);
    connect(&identityTimer_, &QTimer::timeout, this, &FileWatch::checkFiles);
    identityTimer_.start();
    changeListener_ = session_.onChanged([this] {
        if (!reloading_) rewatch();
    });
}

FileWatch::~FileWatch() {
    session_.removeChangeListener(changeListener_);
}

void FileWatch::rewatch() {
    QStringList paths;
    for (const std::string& f : watchedFiles(session_.state()))
        paths << QDir::cleanPath(QDir::current().absoluteFilePath(pathText(f)));  // text only
    paths.removeDuplicates();
    if (paths != paths_) {
        paths_ = paths;
        if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
        if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
        watchedAs_.clear();
        seen_ = identities();  // as the load just read them
    }
    checkFiles();  // also sees a file that changed, or came back, while the load read it
}

std::vector<FileIdentity> FileWatch::identities() const {
    std::vector<FileIdentity> ids;
    ids.reserve(static_cast<std::size_t>(paths_.size()));
    for (const QString& p : paths_)
        ids.push_back(fileIdentity(localPath(p)));
    return ids;
}

QStringList FileWatch::foldersFor(const std::vector<FileIdentity>& now) const {
    QStringList folders;
    for (qsizetype i = 0; i < paths_.size(); ++i)
        for (const std::string& f :
             foldersToWatch(localPath(paths_[i]), now[static_cast<std::size_t>(i)]))
            folders << pathText(f);
    folders.removeDuplicates();
    return folders;
}

void FileWatch::watchAsNow(const std::vector<FileIdentity>& now, const QStringList& folders) {
    // A file's watch follows the file, not its name: a path that names another file now (a
    // link re-pointed, a file renamed over) is watched anew.
    const QStringList files = watcher_.files();
    for (qsizetype i = 0; i < paths_.size(); ++i) {
        const QString& p = paths_[i];
        const FileIdentity& id = now[static_cast<std::size_t>(i)];
        const bool wanted = id.exists() && id.kind != FileIdentity::Kind::Directory;
        const FileKey key{id.device, id.inode};
        const bool watched = files.contains(p);
        if (watched && wanted && watchedAs_.value(p) == key) continue;
        if (watched) watcher_.removePath(p);
        watchedAs_.remove(p);
        if (wanted && watcher_.addPath(p)) watchedAs_.insert(p, key);
    }
    const QStringList current = watcher_.directories();
    for (const QString& f : current)
        if (!folders.contains(f)) watcher_.removePath(f);
    for (const QString& f : folders)
        if (!current.contains(f)) watcher_.addPath(f);
}

void FileWatch::checkFiles() {
    if (session_.streamsWaiting()) markChanged();
    if (paths_.isEmpty()) return;
    std::vector<FileIdentity> now = identities();
    QStringList folders = foldersFor(now);
    for (int look = 1;; ++look) {
        watchAsNow(now, folders);
        if (look == kMostLooks) break;
        std::vector<FileIdentity> again = identities();
        QStringList foldersAgain = foldersFor(again);
        if (again == now && foldersAgain == folders) break;
        now = std::move(again);
        folders = std::move(foldersAgain);
    }
    const bool changed = now != seen_;
    seen_ = std::move(now);
    if (changed) markChanged();
}

void FileWatch::onFileChanged(const QString&) {
    markChanged();  // written, even when its size and time stayed the same
    checkFiles();   // replaced or removed: the watch went with the old file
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
        reloading_ = true;
        reload_();
        reloading_ = false;
        schedule_.reloaded(clock_.elapsed());
        rewatch();
    }
    if (schedule_.pending())
        timer_.start(busy ? kBusyRetryMs : static_cast<int>(schedule_.dueIn(clock_.elapsed())));
}
