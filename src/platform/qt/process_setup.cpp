/*
 * On Unix, sets TZ to the system zone file when it is unset, then installs large-page advice.
 */
#include "platform/qt/process_setup.h"

#include <QFile>
#include <QtGlobal>

#include "platform/qt/large_pages.h"

void prepareProcess() {
#if defined(Q_OS_UNIX)
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
#endif
    installLargePageAdvice();
}
