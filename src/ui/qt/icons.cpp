#include "ui/qt/icons.h"

#include <QString>

QIcon vexilIcon(const char* name) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(name)));
}

QIcon applicationIcon() {
    return vexilIcon("vexil");
}
