#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "app/live_reload.h"

class PlotSession;

// Watches the files of the session's last load and sets off a reload when one changes, at the
// times ReloadSchedule decides. A file that an editor replaces (writes a new file, renames it
// over the old one) leaves the watch when the old one goes; the folders are watched too, so it
// is watched again, and counts as changed, as soon as it is back.
class FileWatch : public QObject {
    Q_OBJECT

  public:
    // busy: whether a reload must wait now; reload: carries one out.
    FileWatch(PlotSession& session, std::function<bool()> busy, std::function<void()> reload,
              QObject* parent = nullptr);

    // Watches the files the session's last load named, when they differ from those watched.
    // Called after every load.
    void rewatch();

    QStringList watchedPaths() const { return paths_; }
    bool reloadPending() const { return schedule_.pending(); }

  private:
    void onFileChanged(const QString& path);
    void onDirectoryChanged();
    void markChanged();
    void onTimer();

    PlotSession& session_;
    std::function<bool()> busy_;
    std::function<void()> reload_;
    QFileSystemWatcher watcher_;
    QTimer timer_;
    QElapsedTimer clock_;
    ReloadSchedule schedule_;
    QStringList paths_;  // absolute, as the watcher is given them
};
