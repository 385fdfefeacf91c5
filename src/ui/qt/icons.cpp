/*
 * Registers the compiled resources once, then loads icons from their SVG files by name.
 */
#include "ui/qt/icons.h"

#include <QString>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initVexilResources() {
    Q_INIT_RESOURCE(vexil);
}

void ensureIconResources() {
    // A function-local static runs its initializer exactly once, even across threads.
    static const bool done = (initVexilResources(), true);
    (void)done;
}

QIcon vexilIcon(const char* name) {
    ensureIconResources();
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(name)));
}

QIcon applicationIcon() {
    return vexilIcon("vexil");
}
