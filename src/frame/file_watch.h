#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "app/live_reload.h"
#include "util/file_identity.h"

class PlotSession;

// Watches the files of the session's last load and sets off a reload when one changes, at the
// times ReloadSchedule decides. The system's watch of a file sees it written, and through a
// symbolic link it sees the file the link names; what it does not see is the name given to
// another file: an editor's save by rename, a link re-pointed or removed and made again, a
// file made where there was none. So the folders are watched too (the followed file's own,
// and for a link that of the file it names), or, where a folder is missing, the nearest one
// that exists; at every change of one of them each followed path is looked at again
// (fileIdentity), a path that names another file than before, or a file again, counts as
// changed, and the watches move to what the paths name now, down the folders as they come
// back. About once a second the same look is taken with no notice at all, so that a change the
// system did not report (a network file system, a full watch table) is seen all the same; it
// costs a stat or two per file and reloads nothing while nothing changed.
class FileWatch : public QObject {
    Q_OBJECT

  public:
    static constexpr int kIdentityCheckMs = 1000;

    // busy: whether a reload must wait now; reload: carries one out. The watch follows every
    // change of the session (PlotSession::onChanged) for as long as it lives.
    FileWatch(PlotSession& session, std::function<bool()> busy, std::function<void()> reload,
              QObject* parent = nullptr);
    ~FileWatch() override;

    // Watches the files the session's last load named, when they differ from those watched,
    // and looks at them again. Runs after every change of the session.
    void rewatch();

    // Looks at every followed path, counts a change when one names another file than at the
    // last look, or the same file changed, and moves the watches to what the paths name now.
    void checkFiles();

    // Bytes came on a stream of the session that stays open: a take-up is due as a change of
    // a file sets one off. Also looked at with the identity check, once a second, so that
    // bytes that came while following was off are taken up once it is on again.
    void streamGrew() { markChanged(); }

    QStringList watchedPaths() const { return paths_; }
    QStringList watchedFolders() const { return watcher_.directories(); }
    bool reloadPending() const { return schedule_.pending(); }

    // Whether the system's notices of changes are acted on (they are). A test of what the
    // once-a-second look alone sees turns them off.
    void setNoticesHeard(bool heard) { watcher_.blockSignals(!heard); }

  private:
    // The device and inode of the file a path named when it was watched.
    using FileKey = std::pair<std::uint64_t, std::uint64_t>;

    std::vector<FileIdentity> identities() const;
    QStringList foldersFor(const std::vector<FileIdentity>& now) const;
    void watchAsNow(const std::vector<FileIdentity>& now, const QStringList& folders);
    void onFileChanged(const QString& path);
    void markChanged();
    void onTimer();

    PlotSession& session_;
    std::function<bool()> busy_;
    std::function<void()> reload_;
    QFileSystemWatcher watcher_;
    QTimer timer_;
    QTimer identityTimer_;
    QElapsedTimer clock_;
    ReloadSchedule schedule_;
    QStringList paths_;                  // absolute, as the watcher is given them
    std::vector<FileIdentity> seen_;     // of each of paths_, at the last look
    QHash<QString, FileKey> watchedAs_;  // the file each watched path named when watched
    int changeListener_ = 0;
    bool reloading_ = false;  // the watch's own reload runs: it rewatches once it is counted
};
