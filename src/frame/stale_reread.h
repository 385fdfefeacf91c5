#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class PlotSession;

// The whole re-read that a failed proof of a take-up asks for (app/take_up_check.h): told on
// the checking thread, carried out on the window's, as soon as the program is free (no
// dialog, menu or drag open, no load under way).
class StaleReread : public QObject {
    Q_OBJECT

  public:
    // busy: whether a reload must wait now; reread: carries one out (the session's
    // reloadAfterChange, which reads whole once the proof failed).
    StaleReread(PlotSession& session, std::function<bool()> busy, std::function<void()> reread,
                QObject* parent = nullptr);
    // The session outlives the window: it is told to call nobody any more.
    ~StaleReread() override;

  private:
    void onStale();

    PlotSession& session_;
    std::function<bool()> busy_;
    std::function<void()> reread_;
    QTimer retry_;
};
