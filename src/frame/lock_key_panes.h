#pragma once

#include <QObject>

class QLabel;
class QStatusBar;

// The CAPS, NUM and SCRL panes at the right end of the status bar: each shows its text
// while its lock is on and is blank while it is off. They are added only where the platform
// tells the lock states (X11); elsewhere the status bar goes without them. The states are
// read again after every key released and whenever the program becomes active, as a lock
// may have been toggled in another window.
class LockKeyPanes : public QObject {
    Q_OBJECT

  public:
    // Adds the panes to `bar` (when the platform tells the states) and follows the keys.
    explicit LockKeyPanes(QStatusBar* bar);

    // Whether the panes were added.
    bool shown() const { return caps_ != nullptr; }
    // Reads the states and shows them.
    void refresh();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* caps_ = nullptr;
    QLabel* num_ = nullptr;
    QLabel* scroll_ = nullptr;
};
