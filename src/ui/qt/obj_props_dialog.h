#pragma once

#include <QDialog>

#include "ui/object_forms.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Object properties": type, size, line type, the Square and LineDot modifiers, the colour and
// the name of one object. It shows a form and, on OK, gives back what the user set; a name
// longer than 20 characters is refused with the dialog kept open.
class CDlgObjProps : public QDialog {
    Q_OBJECT

  public:
    explicit CDlgObjProps(const ObjectPropsForm& form, QWidget* parent = nullptr);

    // What the widgets hold now (the colour as last chosen).
    ObjectPropsForm form() const;

    QLineEdit* nameEdit() const { return name_; }
    QPushButton* colorButton() const { return colorButton_; }

    void accept() override;

  public slots:
    // The "Color" button: the system colour dialog, starting from the current colour.
    void chooseColor();

  private:
    void showColor();

    Color colorValue_;
    QLineEdit* name_;
    QButtonGroup* types_;
    QButtonGroup* sizes_;
    QButtonGroup* lineTypes_;
    QCheckBox* square_;
    QCheckBox* lineDot_;
    QPushButton* colorButton_;
};
