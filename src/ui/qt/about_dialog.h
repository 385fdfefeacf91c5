#pragma once

#include <QDialog>

// "About vexil": the application icon, the version line, one line on what the program is,
// and OK. Escape closes it as well.
class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
