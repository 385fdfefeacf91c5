// The owner-drawn menus: the entry size, the pixels of palette entries, the selection
// frame, the Shift variant of object entries, and menus that leave nothing behind.

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <string>

#include "frame/colors_menu.h"
#include "input/color.h"
#include "model/plot_object.h"
#include "ui/qt/user_menu.h"

namespace {

// Gives a palette colour as an opaque QRgb, the form `pixel()` returns from a Format_RGB32 image,
// so grabbed pixels can be compared with `==`.
QRgb rgbOf(Color c) {
    return qRgb(colorRed(c), colorGreen(c), colorBlue(c));
}

// The two text colours a palette entry can use; each case below expects one of them and none of
// the other.
constexpr QRgb kLightGrey = qRgb(220, 220, 220);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// Shows `menu` and waits until it can be grabbed.
bool showMenu(QMenu& menu) {
    // Returns false when the menu is not exposed within QtTest's default timeout, so callers wrap
    // it in QVERIFY.
    menu.popup(QPoint(20, 20));
    return QTest::qWaitForWindowExposed(&menu);
}

// Pending events are handled first, so a change such as a new active entry is settled before the
// menu is rendered; the conversion makes every pixel directly comparable with qRgb values.
QImage grabbed(QMenu& menu) {
    QCoreApplication::processEvents();
    return menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Both edges are inclusive, as QRect's right() and bottom() are left+width-1 and top+height-1: a
// 4-by-20 rect visits exactly 80 pixels.
int countPixels(const QImage& image, const QRect& area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour) ++n;
    return n;
}

// True when every pixel on the one-pixel border of `area` has `colour`.
bool framedIn(const QImage& image, const QRect& area, QRgb colour) {
    // Top and bottom rows are checked across the full width, then the left and right columns; the
    // first mismatch returns false.
    for (int x = area.left(); x <= area.right(); ++x)
        if (image.pixel(x, area.top()) != colour || image.pixel(x, area.bottom()) != colour)
            return false;
    for (int y = area.top(); y <= area.bottom(); ++y)
        if (image.pixel(area.left(), y) != colour || image.pixel(area.right(), y) != colour)
            return false;
    return true;
}

// Palette entries sit in menu order starting at 1, so entry number n is the action at index n-1.
QAction* paletteAction(QMenu& menu, int number) {
    return menu.actions().at(number - 1);
}

}  // namespace

// Each slot builds its own menu, shows it through showMenu where pixels or geometry matter, and
// closes it before returning.
class TestUserMenu : public QObject {
    Q_OBJECT

  private slots:
    // Entry n carries id 32821+n (entry 19 is 32840) and the colour paletteColors[n], so the
    // palette is indexed from 1 here.
    void colorsMenuHasThePaletteInOrder() {
        CUserMenu* menu = createColorsMenu(nullptr);
        QScopedPointer<CUserMenu> owner(menu);
        QCOMPARE(menu->title(), QStringLiteral("Colors (1-32)"));
        QCOMPARE(menu->actions().size(), 32);
        for (int number = 1; number <= 32; ++number) {
            QAction* action = paletteAction(*menu, number);
            QCOMPARE(CUserMenu::entryId(action), 32821 + number);
            QCOMPARE(menu->lookOf(action).color, paletteColors[number]);
        }
        // The entry number is not padded: "1" and "19" both follow two spaces and precede three.
        QCOMPARE(menu->lookOf(paletteAction(*menu, 1)).text, std::string("  1   x010101"));
        QCOMPARE(menu->lookOf(paletteAction(*menu, 19)).text, std::string("  19   x32FAFA"));
    }

    // A 200-character title, a one-letter title and a palette entry all get the same 140-by-20
    // box, so the size does not follow the text.
    void everyEntryIs140By20WithALongTitle() {
        PlotObject longTitle;
        longTitle.title = std::string(200, 'W');
        PlotObject shortTitle;
        shortTitle.title = "a";
        CUserMenu menu;
        menu.appendOwnerDrawn(32401, longTitle);
        menu.appendOwnerDrawn(32402, shortTitle);
        menu.appendOwnerDrawn(32822, paletteColors[1]);
        QVERIFY(showMenu(menu));
        for (QAction* action : menu.actions())
            QCOMPARE(menu.actionGeometry(action).size(), QSize(140, 20));
        menu.close();
    }

    // Entries 1 and 16 must draw light grey text, 3 and 19 black; the other colour must not appear
    // anywhere in the entry.
    void paletteEntriesShowTheirColourAndTextColour() {
        QScopedPointer<CUserMenu> menu(createColorsMenu(nullptr));
        QVERIFY(showMenu(*menu));
        const QImage image = grabbed(*menu);
        const struct {
            int number;
            QRgb text;
            QRgb otherText;
        } cases[] = {{1, kLightGrey, kBlack},
                     {3, kBlack, kLightGrey},
                     {16, kLightGrey, kBlack},
                     {19, kBlack, kLightGrey}};
        for (const auto& c : cases) {
            const QRect r = menu->actionGeometry(paletteAction(*menu, c.number));
            const QRgb fill = rgbOf(paletteColors[c.number]);
            // Right of the text the entry is the plain colour, to its edges.
            QCOMPARE(image.pixel(r.right(), r.center().y()), fill);
            QCOMPARE(image.pixel(r.right() - 5, r.top()), fill);
            QCOMPARE(image.pixel(r.left(), r.bottom()), fill);
            // More than 10 pixels of text colour shows that text was drawn; the message names the
            // failing entry number.
            QVERIFY2(countPixels(image, r, c.text) > 10, qPrintable(QString::number(c.number)));
            QCOMPARE(countPixels(image, r, c.otherText), 0);
            // The text starts 4 pixels in: the first columns are the fill alone.
            QCOMPARE(countPixels(image, QRect(r.left(), r.top(), 4, r.height()), fill), 4 * 20);
        }
        menu->close();
    }

    // The active entry's border is drawn in its inverted colour; an inactive entry's border is in
    // its own colour, so it reads as unframed.
    void selectionFrameFollowsTheActiveEntry() {
        QScopedPointer<CUserMenu> menu(createColorsMenu(nullptr));
        QVERIFY(showMenu(*menu));
        QAction* third = paletteAction(*menu, 3);
        QAction* fourth = paletteAction(*menu, 4);
        const QRect r3 = menu->actionGeometry(third);
        const QRect r4 = menu->actionGeometry(fourth);
        const Color c3 = paletteColors[3];
        const Color c4 = paletteColors[4];

        menu->setActiveAction(third);
        QImage image = grabbed(*menu);
        QVERIFY(framedIn(image, r3, rgbOf(invertedColor(c3))));
        QVERIFY(framedIn(image, r4, rgbOf(c4)));

        // Down moves the active entry from the third to the fourth; the third's border must then
        // be back to its plain colour.
        QTest::keyClick(menu.data(), Qt::Key_Down);
        QCOMPARE(menu->activeAction(), fourth);
        image = grabbed(*menu);
        QVERIFY(framedIn(image, r3, rgbOf(c3)));  // no frame left behind
        QVERIFY(framedIn(image, r4, rgbOf(invertedColor(c4))));
        menu->close();
    }

    // An object entry shows its title, then two spaces and "off" when hidden; with Shift held, the
    // point count in parentheses is added and three spaces come before "off".
    void objectEntriesReadTheObjectAndShiftWhenDrawn() {
        PlotObject temp;
        temp.title = "Temp";
        temp.pointCount = 120;
        temp.visible = 0;
        temp.color = paletteColors[16];
        CUserMenu menu;
        // The entry reads `temp` whenever it is looked at, as the later changes show; `temp` is
        // declared before `menu`, so it outlives it.
        QAction* entry = menu.appendOwnerDrawn(32401, temp);
        QVERIFY(showMenu(menu));

        QCOMPARE(menu.lookOf(entry).text, std::string("Temp  off"));
        QCOMPARE(menu.lookOf(entry).color, paletteColors[16]);
        QTest::keyPress(&menu, Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(menu.lookOf(entry).text, std::string("Temp (120)   off"));
        QTest::keyRelease(&menu, Qt::Key_Shift);
        QCOMPARE(menu.lookOf(entry).text, std::string("Temp  off"));

        // Changes to the object show at the next drawing.
        temp.visible = 1;
        temp.color = paletteColors[3];
        // A visible object shows the title alone, read again from the object with no re-append.
        QCOMPARE(menu.lookOf(entry).text, std::string("Temp"));
        const QImage image = grabbed(menu);
        const QRect r = menu.actionGeometry(entry);
        // The right edge is plain fill, so it shows the object's new colour from the next drawing.
        QCOMPARE(image.pixel(r.right(), r.center().y()), rgbOf(paletteColors[3]));
        menu.close();
    }

    // Return triggers the active owner-drawn entry exactly once and closes the menu; the text
    // entry before it shows it is not simply the first entry being triggered.
    void returnTriggersTheActiveEntry() {
        PlotObject object;
        object.title = "a&b";
        CUserMenu menu;
        menu.appendText(32402, QStringLiteral("&Properties"));
        QAction* entry = menu.appendOwnerDrawn(32401, object);
        QSignalSpy triggered(entry, &QAction::triggered);
        QVERIFY(showMenu(menu));
        menu.setActiveAction(entry);
        QTest::keyClick(&menu, Qt::Key_Return);
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(CUserMenu::entryId(entry), 32401);
        QCOMPARE(entry->text(), QStringLiteral("a&&b"));  // the title's '&' is no mnemonic
        QCOMPARE(menu.isVisible(), false);
    }

    // Text entries are not owner-drawn, so their height comes from the style and is only checked
    // to be non-zero.
    void plainEntriesKeepTheStyleSize() {
        CUserMenu menu;
        QAction* plain = menu.appendText(32402, QStringLiteral("Show all"));
        QVERIFY(!menu.isOwnerDrawn(plain));
        QVERIFY(showMenu(menu));
        QVERIFY(menu.actionGeometry(plain).height() != 0);
        menu.close();
    }

    // Each of 50 rounds builds a menu with a submenu, closes it with Escape and, through
    // WA_DeleteOnClose, runs the deferred deletion at once, so undeleted menus would add to the
    // count.
    void menusShownAndClosedManyTimesLeaveNothingBehind() {
        const auto countMenus = [] {
            int n = 0;
            for (QWidget* w : QApplication::allWidgets())
                if (qobject_cast<QMenu*>(w)) ++n;
            return n;
        };
        const int before = countMenus();
        PlotObject object;
        object.title = "obj";
        QPointer<QMenu> lastSubmenu;
        for (int i = 0; i < 50; ++i) {
            auto* menu = new CUserMenu;
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->appendOwnerDrawn(32401, object);
            auto* submenu = new CUserMenu(QStringLiteral("More"));
            submenu->appendOwnerDrawn(32822, paletteColors[2]);
            menu->appendSubmenu(submenu);
            lastSubmenu = submenu;
            QVERIFY(showMenu(*menu));
            QTest::keyClick(menu, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The QPointer turns null only if the last submenu was deleted together with its parent
        // menu.
        QVERIFY(lastSubmenu.isNull());  // the submenu went with its menu
        QCOMPARE(countMenus(), before);
    }
};

QTEST_MAIN(TestUserMenu)
#include "tst_user_menu.moc"
