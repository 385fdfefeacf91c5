/*
 * Shares helpers among the object dialogs: UTF-8 conversion between std::string and QString, a
 * modal warning that hands focus back to a refused field, and construction of the OK/Cancel row
 * and tab order.
 */
#include "ui/qt/dialog_fields.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

QString toQt(const std::string& text) {
    // Passing the size keeps embedded zero bytes and needs no terminator.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQt(const QString& text) {
    return text.toUtf8().toStdString();
}

void refuseField(QDialog* dialog, QLineEdit* field, const std::string& message) {
    // Parenting the box to the dialog places it over the dialog, and exec() blocks until it is
    // dismissed.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("vexil"), toQt(message), QMessageBox::Ok,
                    dialog);
    // Plain text, so the message is never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    field->setFocus(Qt::OtherFocusReason);
    // Selecting the text lets the next keystrokes replace it.
    field->selectAll();
}

OkCancel addOkCancel(QDialog* dialog, QBoxLayout* layout) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    // Being the default button, OK is pressed by Enter.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    return {ok, cancel};
}

OkCancel layOutWithOkCancel(QDialog* dialog, QLayout* fields, bool fixedSize) {
    // Installs itself as the dialog's layout, so the dialog must not have one yet.
    auto* top = new QVBoxLayout(dialog);
    // Stretch 1 gives the fields any extra height; the buttons keep theirs.
    top->addLayout(fields, 1);
    auto* buttons = new QHBoxLayout;
    const OkCancel okCancel = addOkCancel(dialog, buttons);
    top->addLayout(buttons);
    if (fixedSize) top->setSizeConstraint(QLayout::SetFixedSize);
    return okCancel;
}

void setTabChain(const QList<QWidget*>& widgets) {
    // Each widget follows the one before it; a list of fewer than two changes nothing.
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}
