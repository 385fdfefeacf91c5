/*
 * Fills the menu from layoutObjectMenu's split of the object count: the first directCount objects
 * go directly into the menu, each group becomes a submenu covering indices first through last
 * inclusive, and a separator and the fixed commands follow. Each object's command id comes from
 * objectCommandId of its index.
 */
#include "ui/qt/object_menu.h"

#include "model/plot_state.h"
#include "ui/object_list.h"
#include "ui/qt/user_menu.h"

void fillObjectMenu(CUserMenu& menu, const PlotState& state) {
    const ObjectMenuLayout layout = layoutObjectMenu(state.objectCount);
    for (int i = 0; i < layout.directCount; ++i)
        menu.appendOwnerDrawn(objectCommandId(i), state.object(i));
    for (const ObjectMenuGroup& group : layout.groups) {
        auto* submenu = new CUserMenu(QString::fromStdString(group.label), &menu);
        for (int i = group.first; i <= group.last; ++i)
            submenu->appendOwnerDrawn(objectCommandId(i), state.object(i));
        menu.appendSubmenu(submenu);
    }
    menu.addSeparator();
    for (const ObjectMenuCommand& command : kObjectMenuCommands)
        menu.appendText(command.id, QString::fromLatin1(command.text));
}
