#pragma once

#include <QList>
#include <QString>
#include <string>

class QBoxLayout;
class QLayout;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

// Small pieces shared by the object dialogs.

// Texts of the plot state are 8-bit; they are shown and edited as UTF-8.
QString toQt(const std::string& text);
std::string fromQt(const QString& text);

// Refuses the field's contents the way the dialogs always have: a warning box with the
// message, then the field gets the focus with its text selected, and the dialog stays open.
void refuseField(QDialog* dialog, QLineEdit* field, const std::string& message);

// The "OK" (default) and "Cancel" buttons, in that order on every platform, added to the
// layout and connected to accept and reject.
struct OkCancel {
    QPushButton* ok;
    QPushButton* cancel;
};
OkCancel addOkCancel(QDialog* dialog, QBoxLayout* layout);

// The dialog's whole layout: the fields above a row of OK and Cancel. A fixed-size dialog is
// exactly as large as its fonts make the contents.
OkCancel layOutWithOkCancel(QDialog* dialog, QLayout* fields, bool fixedSize);

// Tab order along the widgets as listed.
void setTabChain(const QList<QWidget*>& widgets);
