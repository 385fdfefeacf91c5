"""Where the widgets of a running program lie on the screen, asked over the accessibility bus.

The desktop tests find the plot view, the tool bar and its buttons, the status bar and its
panes this way, by their accessible names, instead of guessing their places from pixel
offsets. Started once per script (importing the bindings costs about half a second), it
answers one request a line on standard input, one answer a line on standard output:

  SERIAL PID NAME     the widget of that accessible name, the first showing one found
                      breadth first: "SERIAL ok X Y W H" (screen pixels)
  SERIAL PID NAME/*   its showing children that are buttons, in their order:
                      "SERIAL ok X Y W H|X Y W H|..."
  SERIAL PID NAME/cells  the texts of a table's cells, row by row, the cells of a row
                      joined by "|" and the rows by ";": "SERIAL ok A|B;C|D"
  SERIAL PID NAME#    its text (a status-bar pane's): "SERIAL ok TEXT"

or "SERIAL none" when no showing widget has the name, "SERIAL gone" when the program with
process id PID is not on the bus (not yet, or no longer). The serial is the asker's, given
back so that an answer left over from an earlier request that was given up is told apart.
"""

import sys
from collections import deque

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402  (needs the version set first)

BUTTON_ROLES = {Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON, Atspi.Role.CHECK_BOX}


def program(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            continue  # an application that went away while being asked
    return None


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def find(app, name):
    """The first showing node named NAME, breadth first: the view, the bars and the panes
    sit a level or two below the main window, so the search ends before the deep parts."""
    queue = deque(children(app))
    while queue:
        node = queue.popleft()
        if not showing(node):
            continue
        if node.get_name() == name:
            return node
        queue.extend(children(node))
    return None


def box(node):
    e = node.get_extents(Atspi.CoordType.SCREEN)
    return f"{e.x} {e.y} {e.width} {e.height}"


def cells(node):
    """A table's cell texts as "A|B;C|D", through its table interface."""
    table = node.get_table_iface()
    if table is None:
        return ""
    rows = []
    for r in range(table.get_n_rows()):
        row = []
        for c in range(table.get_n_columns()):
            cell = table.get_accessible_at(r, c)
            row.append(cell.get_name() if cell is not None else "")
        rows.append("|".join(row))
    return ";".join(rows)


def text_of(node):
    """What a label shows: its text where it offers one, else its description."""
    text = node.get_text_iface()
    if text is not None:
        return Atspi.Text.get_text(text, 0, Atspi.Text.get_character_count(text))
    return node.get_description() or ""


def answer(request):
    serial, pid, name = request.split(" ", 2)
    try:
        app = program(int(pid))
        if app is None:
            return f"{serial} gone"
        if name.endswith("/cells"):
            node = find(app, name[: -len("/cells")])
            return f"{serial} none" if node is None else f"{serial} ok {cells(node)}"
        if name.endswith("#"):
            node = find(app, name[:-1])
            if node is None:
                return f"{serial} none"
            return f"{serial} ok {text_of(node)}"
        listing = name.endswith("/*")
        node = find(app, name[:-2] if listing else name)
        if node is None:
            return f"{serial} none"
        if not listing:
            return f"{serial} ok {box(node)}"
        boxes = [
            box(c) for c in children(node) if c.get_role() in BUTTON_ROLES and showing(c)
        ]
        return f"{serial} ok {'|'.join(boxes)}"
    except GLib.Error:
        # The program or the widget went away while being asked.
        return f"{serial} none"


def main():
    for line in sys.stdin:
        line = line.rstrip("\n")
        if line.count(" ") < 2:
            print(f"{line.split(' ')[0]} bad request", flush=True)
            continue
        print(answer(line), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
