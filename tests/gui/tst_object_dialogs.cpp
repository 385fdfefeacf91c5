// The object dialogs offscreen: each one shows its form, gives back what the user set on OK,
// refuses what the core refuses with the dialog kept open, and changes nothing on Cancel.

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "model/plot_state.h"
#include "support/capturing_host.h"
#include "ui/object_list.h"
#include "ui/qt/data_points_dialog.h"
#include "ui/qt/max_ceil_floor_dialog.h"
#include "ui/qt/obj_props_dialog.h"
#include "ui/qt/object_selection_dialog.h"
#include "ui/qt/qt_dialogs.h"

namespace {

// Acts once on the next visible modal widget of type T (polling every 10 ms), as a user would
// on a dialog or message box that a modal loop is showing.
template <typename T>
void onModal(std::function<void(T*)> act) {
    // The timer has no parent and is deleted by deleteLater once it acts. It polls because the
    // dialog only becomes the active modal widget after exec() has started its own event loop, and
    // onModal has already returned by then. That is also why act is captured by value.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        // Before exec() shows the dialog, the active modal widget is null or of another type, so
        // the tick does nothing and polling goes on.
        if (!w || !w->isVisible()) return;
        // Stopping before act matters because act often opens a nested modal loop, such as a
        // message box or colour dialog. Inside that loop a running timer would fire again and act
        // a second time on the same widget.
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
}

// Answers the next message box, noting its text; then runs `then` on the dialog underneath.
void answerBoxThen(QString& text, std::function<void()> then) {
    // text is captured by reference, so the caller's QString must outlive the box; the tests keep
    // it on the stack around exec().
    onModal<QMessageBox>([&text, then](QMessageBox* box) {
        text = box->text();
        box->button(QMessageBox::Ok)->click();
        // A zero-delay shot runs `then` only after the box's own loop has returned to the dialog's
        // loop. The dialog's OK handler has finished by then, so `then` sees whether the dialog
        // stayed open.
        QTimer::singleShot(0, then);
    });
}

// Each finder returns the first child whose text matches exactly, or nullptr. The tests
// dereference the result at once, so control texts must match character for character.
QRadioButton* radio(QWidget* dialog, const QString& text) {
    for (QRadioButton* r : dialog->findChildren<QRadioButton*>())
        if (r->text() == text) return r;
    return nullptr;
}

QPushButton* button(QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

QCheckBox* checkBox(QWidget* dialog, const QString& text) {
    for (QCheckBox* c : dialog->findChildren<QCheckBox*>())
        if (c->text() == text) return c;
    return nullptr;
}

// The widgets that Tab visits from `first`, as their texts (line edits by their place).
QStringList tabChain(QWidget* first, int count) {
    QStringList names;
    QWidget* w = first;
    // count limits recorded widgets, not steps taken: the inner loop skips widgets with
    // Qt::NoFocus first. For example, tabChain(ceilingEdit, 4) on the ceiling dialog gives
    // "QLineEdit", "QLineEdit", "OK", "Cancel".
    for (int i = 0; i < count && w; ++i, w = w->nextInFocusChain()) {
        while (w && w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
        // The chain may end early on a null widget, and then the list is shorter than count.
        if (!w) break;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            names << b->text();
        else
            names << w->metaObject()->className();
    }
    return names;
}

// This shared preset drives several tests: kWidthThick is expected to check "Medium", and colour
// (10, 20, 30) is what the colour dialog must be offered. lineDotOn keeps the form's default,
// which the first test expects to show unchecked.
ObjectPropsForm lineForm() {
    ObjectPropsForm f;
    f.typeIndex = kLine;
    f.sizeIndex = kWidthThick;
    f.lineStyleIndex = kStyleDash;
    f.squareOn = 1;
    f.colorValue = makeColor(10, 20, 30);
    f.objectName = "Temp";
    return f;
}

}  // namespace

class TestObjectDialogs : public QObject {
    Q_OBJECT

  private slots:
    void propertiesShowTheFormAndReturnWhatWasSet() {
        CDlgObjProps dialog(lineForm());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Object properties"));
        QVERIFY(radio(&dialog, "Line")->isChecked());
        QVERIFY(radio(&dialog, "Medium")->isChecked());
        QVERIFY(radio(&dialog, "Dash")->isChecked());
        QVERIFY(checkBox(&dialog, "Square")->isChecked());
        QVERIFY(!checkBox(&dialog, "LineDot")->isChecked());
        QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("Temp"));
        QVERIFY(button(&dialog, "OK")->isDefault());

        // The handler is queued before exec() because exec() blocks until the dialog closes; it
        // runs inside exec()'s loop.
        onModal<CDlgObjProps>([](CDlgObjProps* d) {
            radio(d, "Bars")->click();
            radio(d, "Large")->click();
            radio(d, "DotDash")->click();
            checkBox(d, "LineDot")->click();
            d->nameEdit()->setText("Bars now");
            button(d, "OK")->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        const ObjectPropsForm f = dialog.form();
        QCOMPARE(f.typeIndex, int(kBars));
        // Clicking "Large" is expected to give size index 2, the third size radio in tab order
        // after Small and Medium.
        QCOMPARE(f.sizeIndex, 2);
        QCOMPARE(f.lineStyleIndex, int(kStyleDotDash));
        // squareOn stays 1 because nothing clicked the Square box, just as the colour stays the
        // preset.
        QCOMPARE(f.squareOn, 1);
        QCOMPARE(f.lineDotOn, 1);
        QCOMPARE(f.colorValue, makeColor(10, 20, 30));
        QCOMPARE(QString::fromStdString(f.objectName), QStringLiteral("Bars now"));
    }

    void propertiesWithNoPresetCheckNoRadio() {
        // A default form selects nothing: form() reports -1 for each radio group rather than a
        // first choice.
        CDlgObjProps dialog(ObjectPropsForm{});
        const ObjectPropsForm f = dialog.form();
        QCOMPARE(f.typeIndex, -1);
        QCOMPARE(f.sizeIndex, -1);
        QCOMPARE(f.lineStyleIndex, -1);
    }

    void aNameOfTwentyOneCharactersIsRefusedAndTheDialogStays() {
        ObjectPropsForm preset = lineForm();
        // The dialog accepts an over-long preset when shown, and only refuses it when OK is
        // pressed.
        preset.objectName = std::string(21, 'n');  // as a command file may set it
        CDlgObjProps dialog(preset);
        QString boxText;
        bool stillOpen = false;
        // The first OK is refused with a box. answerBoxThen dismisses it, shortens the name to 20
        // characters and presses OK again, which closes the dialog with Accepted.
        onModal<CDlgObjProps>([&](CDlgObjProps* d) {
            answerBoxThen(boxText, [&, d] {
                stillOpen = d->isVisible();
                d->nameEdit()->setText(QString(20, 'n'));
                button(d, "OK")->click();
            });
            // The box handler must be queued before this click, since the click enters the message
            // box's own modal loop.
            button(d, "OK")->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(boxText, QStringLiteral("Enter no more than 20 characters."));
        QVERIFY(stillOpen);
        QCOMPARE(dialog.form().objectName, std::string(20, 'n'));
    }

    void colorComesFromTheColorDialog() {
        CDlgObjProps dialog(lineForm());
        QColor offered;
        onModal<CDlgObjProps>([&](CDlgObjProps* d) {
            // The nested handler for the colour dialog is queued before the colour button opens
            // that dialog's loop.
            onModal<QColorDialog>([&, d](QColorDialog* c) {
                offered = c->currentColor();
                c->setCurrentColor(QColor(200, 100, 50));
                c->accept();
                // OK is pressed on a later pass so that the colour dialog's exec() has returned
                // and its colour is applied to the form first.
                QTimer::singleShot(0, [d] { button(d, "OK")->click(); });
            });
            d->colorButton()->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(offered, QColor(10, 20, 30));
        QCOMPARE(dialog.form().colorValue, makeColor(200, 100, 50));
        QCOMPARE(dialog.form().typeIndex, int(kLine));  // the other controls keep what was set
    }

    void escapeCancelsEveryDialog() {
        // Each dialog is run modally in turn. onModal<QDialog> matches any of them, since
        // qobject_cast accepts subclasses.
        std::unique_ptr<QDialog> dialogs[] = {
            std::make_unique<CDlgObjProps>(lineForm()),
            std::make_unique<DataPoints>(DataPointsForm{}),
            std::make_unique<DlgMaxCeilFloor>(CeilingFloorForm{}),
            std::make_unique<CObjList>(ObjectSelectionForm{{"a"}, {1}}),
        };
        for (auto& dialog : dialogs) {
            onModal<QDialog>([](QDialog* d) {
                // Escape goes to the focused control when there is one, as a real key press would,
                // and otherwise to the dialog itself.
                QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
            });
            QCOMPARE(dialog->exec(), int(QDialog::Rejected));
        }
    }

    void addObjectRowsAndName() {
        DataPointsForm preset;
        preset.entries[DataPointsForm::kName] = "NoName_3";
        DataPoints dialog(preset);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Object  Information"));
        QCOMPARE(dialog.entry(DataPointsForm::kName)->text(), QStringLiteral("NoName_3"));
        onModal<DataPoints>([](DataPoints* d) {
            QTest::keyClicks(d->entry(0), "1 10");
            QTest::keyClicks(d->entry(2), "3,30");
            // Return in a line edit triggers the default button, so this accepts without clicking
            // OK.
            QTest::keyClick(d->entry(2), Qt::Key_Return);  // the default button
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        const DataPointsForm f = dialog.form();
        QCOMPARE(f.entries[0], std::string("1 10"));
        // Rows that were never typed in come back as empty strings.
        QCOMPARE(f.entries[1], std::string(""));
        QCOMPARE(f.entries[2], std::string("3,30"));
        QCOMPARE(f.entries[4], std::string("NoName_3"));
    }

    void addObjectRowLongerThanTwentyIsRefused() {
        DataPoints dialog(DataPointsForm{});
        QString boxText;
        bool stillOpen = false;
        onModal<DataPoints>([&](DataPoints* d) {
            // "123456789 1234567890X" is 9 + 1 + 11 = 21 characters, one over the limit, even
            // though it contains a space.
            d->entry(1)->setText("123456789 1234567890X");
            answerBoxThen(boxText, [&, d] {
                stillOpen = d->isVisible();
                // Rejecting after the refusal shows that the over-long row never closes the dialog
                // with Accepted.
                d->reject();
            });
            button(d, "OK")->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(boxText, QStringLiteral("Enter no more than 20 characters."));
        QVERIFY(stillOpen);
    }

    void ceilingAndFloorIntegersOnly() {
        // The extreme presets of ±999999999 must be shown unchanged as text.
        DlgMaxCeilFloor dialog(CeilingFloorForm{999999999, -999999999});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Max  Ceil / FLoor"));
        QCOMPARE(dialog.ceilingEdit()->text(), QStringLiteral("999999999"));
        QCOMPARE(dialog.floorEdit()->text(), QStringLiteral("-999999999"));
        QString boxText;
        bool stillOpen = false;
        bool floorFocused = false;
        onModal<DlgMaxCeilFloor>([&](DlgMaxCeilFloor* d) {
            d->ceilingEdit()->setText("100");
            // "1.5" is refused as not an integer. The dialog stays open and moves focus to the
            // floor field, while the ceiling's 100 is kept for the retry.
            d->floorEdit()->setText("1.5");
            answerBoxThen(boxText, [&, d] {
                stillOpen = d->isVisible();
                floorFocused = d->focusWidget() == d->floorEdit();
                d->floorEdit()->setText("-3");
                button(d, "OK")->click();
            });
            button(d, "OK")->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(boxText, QStringLiteral("Enter an integer."));
        QVERIFY(stillOpen);
        QVERIFY(floorFocused);
        QCOMPARE(dialog.form().ceiling, 100);
        QCOMPARE(dialog.form().floor, -3);
    }

    void tabOrderFollowsTheControls() {
        DlgMaxCeilFloor ceil(CeilingFloorForm{});
        // Tab order is checked without showing the dialogs, through the focus chain alone.
        QCOMPARE(tabChain(ceil.ceilingEdit(), 4),
                 (QStringList{"QLineEdit", "QLineEdit", "OK", "Cancel"}));
        CObjList list(ObjectSelectionForm{{"a"}, {1}});
        QCOMPARE(tabChain(list.list(), 5),
                 (QStringList{"QTreeWidget", "Clear All", "Set All", "OK", "Cancel"}));
        CDlgObjProps props(lineForm());
        const QStringList chain = tabChain(props.nameEdit(), 20);
        const QStringList expected = {"QLineEdit", "Line",   "VLine",   "HLine",   "VSpike",
                                      "HSpike",    "Dots",   "Bars",    "Polygon", "Color",
                                      "Small",     "Medium", "Large",   "Solid",   "Dash",
                                      "DotDash",   "Square", "LineDot", "OK",      "Cancel"};
        QCOMPARE(chain, expected);
    }

    void selectionListsTitlesWithTheirChecks() {
        CObjList dialog(ObjectSelectionForm{{"first", "second", "third"}, {1, 0, 1}});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Object Selection"));
        QCOMPARE(dialog.list()->headerItem()->text(0), QStringLiteral("Object ID"));
        QCOMPARE(dialog.list()->topLevelItemCount(), 3);
        QCOMPARE(dialog.list()->topLevelItem(1)->text(0), QStringLiteral("second"));
        // form() reflects the items' check states whenever it is read, so Clear All, Set All and a
        // direct setCheckState show up without exec().
        QCOMPARE(dialog.form().checked, (std::vector<int>{1, 0, 1}));
        dialog.clearAllButton()->click();
        QCOMPARE(dialog.form().checked, (std::vector<int>{0, 0, 0}));
        dialog.setAllButton()->click();
        QCOMPARE(dialog.form().checked, (std::vector<int>{1, 1, 1}));
        dialog.list()->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(dialog.form().checked, (std::vector<int>{1, 1, 0}));
        QCOMPARE(dialog.form().titles.size(), std::size_t(3));
    }

    // Clear All then Cancel hides nothing; Clear All then OK hides every object.
    void selectionAppliedThroughTheCore() {
        // The capturing host counts repaints over both passes, and the plot state is built with
        // three objects, all visible at first.
        ScopedCapturingHost host;
        auto state = std::make_unique<PlotState>();
        state->objectCount = 3;
        QtDialogs dialogs(nullptr);
        // First Cancel, then OK. Clear All followed by Cancel must leave all three visible, while
        // OK must hide all three.
        for (const char* last : {"Cancel", "OK"}) {
            onModal<CObjList>([last](CObjList* d) {
                d->clearAllButton()->click();
                button(d, last)->click();
            });
            openObjectList(*state, dialogs);
            const int shown =
                state->object(0).visible + state->object(1).visible + state->object(2).visible;
            // last is compared as a QByteArray so the check is on the text, not on the pointer.
            QCOMPARE(shown, QByteArray(last) == "OK" ? 0 : 3);
        }
        // Exactly one repaint means only the OK pass changed anything. Cancel did not repaint even
        // though Clear All was clicked.
        QCOMPARE(host.repaints, 1);
    }
};

// QTEST_MAIN supplies main(), creates the QApplication the dialogs need and runs every private
// slot as a test.
QTEST_MAIN(TestObjectDialogs)
#include "tst_object_dialogs.moc"
