#pragma once

#include <QMenu>
#include <QString>
#include <functional>

#include "model/color.h"
#include "render/menu_entry.h"

struct PlotObject;
class QKeyEvent;
class QStyleOptionMenuItem;

// A popup menu whose entries may be owner-drawn: each such entry is 140 x 20 pixels,
// filled with its colour and labelled in light grey or black (render/menu_entry), framed
// in the inverted colour while it is the active entry. The entries are ordinary QActions,
// so keyboard navigation, mnemonics of plain entries and QAction::triggered work as in any
// QMenu; a QProxyStyle set on the menu measures and paints the owner-drawn ones.
//
// Object entries read their object (title, colour, point count, visibility) each time they
// are drawn, and whether Shift is down at that moment: while it is, the entries show the
// point counts. Submenus appended with appendSubmenu belong to this menu.
class CUserMenu : public QMenu {
    Q_OBJECT

  public:
    using ObjectSource = std::function<MenuObjectInfo()>;

    explicit CUserMenu(QWidget* parent = nullptr);
    CUserMenu(const QString& title, QWidget* parent = nullptr);
    ~CUserMenu() override;

    // An object entry. `source` is asked for the object every time the entry is drawn.
    QAction* appendOwnerDrawn(int id, ObjectSource source);
    // An object entry for `object`, which must outlive the menu.
    QAction* appendOwnerDrawn(int id, const PlotObject& object);
    // A palette entry of `color`; ids from kFirstPaletteEntryId number the palette from 1.
    QAction* appendOwnerDrawn(int id, Color color);
    // A plain entry drawn as the style draws menus; `text` may hold an &mnemonic.
    QAction* appendText(int id, const QString& text);
    // Appends `submenu` as a cascading entry; this menu takes it over and deletes it.
    QAction* appendSubmenu(QMenu* submenu);

    // The command id given when the entry was appended; -1 for an action not appended here.
    static int entryId(const QAction* action);

    // What an owner-drawn entry shows right now, for drawing and for tests.
    struct EntryLook {
        Color color = 0;
        std::string text;
    };
    bool isOwnerDrawn(const QAction* action) const;
    EntryLook lookOf(const QAction* action) const;

  protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    QAction* addEntry(int id, const QString& text, ObjectSource object, Color color);
};
