#include "frame/lock_key_panes.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>

#include "platform/qt/lock_keys.h"

namespace {

QLabel* addPane(QStatusBar* bar, const char* name, const QString& text) {
    auto* pane = new QLabel(bar);
    pane->setObjectName(QString::fromLatin1(name));
    pane->setAccessibleName(text);  // its text, shown only while the lock is on
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    // Sized to its text, so that the bar does not move when a lock goes on or off.
    const QFontMetrics metrics(bar->font());
    pane->setFixedWidth(metrics.horizontalAdvance(text + QStringLiteral("  ")) +
                        2 * pane->frameWidth());
    pane->setProperty("lockText", text);
    bar->addPermanentWidget(pane);
    return pane;
}

void show(QLabel* pane, bool on) {
    pane->setText(on ? pane->property("lockText").toString() : QString());
}

}  // namespace

LockKeyPanes::LockKeyPanes(QStatusBar* bar) : QObject(bar) {
    if (!readLockKeyStates()) return;  // the platform cannot tell: no panes
    caps_ = addPane(bar, "capsPane", QStringLiteral("CAPS"));
    num_ = addPane(bar, "numPane", QStringLiteral("NUM"));
    scroll_ = addPane(bar, "scrollPane", QStringLiteral("SCRL"));
    refresh();
    qApp->installEventFilter(this);
}

void LockKeyPanes::refresh() {
    if (!shown()) return;
    const std::optional<LockKeyStates> states = readLockKeyStates();
    if (!states) return;
    show(caps_, states->caps);
    show(num_, states->num);
    show(scroll_, states->scroll);
}

bool LockKeyPanes::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyRelease:  // a lock key has done its work by its release
        case QEvent::ApplicationActivate:
            refresh();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
