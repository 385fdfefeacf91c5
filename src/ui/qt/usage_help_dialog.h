#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Usage Help": the whole usage text in a read-only, scrollable, fixed-pitch view whose
// text can be selected and copied; Close or Escape ends it.
class UsageHelpDialog : public QDialog {
    Q_OBJECT

  public:
    explicit UsageHelpDialog(QWidget* parent = nullptr);

    QPlainTextEdit* textView() const { return text_; }

  private:
    QPlainTextEdit* text_ = nullptr;
};
