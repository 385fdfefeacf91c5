#pragma once

// A widget-test program that sees no printer, whatever the machine has set up: the print
// system is asked at a server socket that is never made, and no printer is named by the
// environment. The tests of printing without a printer then run on every machine, not only
// where none is set up. Construct it before anything asks for printers (the print system
// keeps the server it first asked), as a member of the test object, say.

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

class NoPrinters {
  public:
    NoPrinters() {
        qputenv("CUPS_SERVER", QFile::encodeName(folder_.filePath(QStringLiteral("no-server"))));
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    }

  private:
    QTemporaryDir folder_;
};
