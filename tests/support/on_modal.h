#pragma once

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <functional>

// Runs `act` once on the modal dialog as soon as it is up (polled every 10 ms): start it
// before the call that opens the dialog and waits for it.
inline void onModal(std::function<void(QDialog*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

// Runs `act` once on the popup menu as soon as it is up (polled every 10 ms): start it before
// the call that opens the menu.
inline void onPopup(std::function<void(QMenu*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(menu);
    });
    timer->start();
}
