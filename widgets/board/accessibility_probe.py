#!/usr/bin/python3
"""The board as a screen reader sees it, for the window tests: reads the accessibility tree
of the running board over AT-SPI (pyatspi, on the session bus of the environment) and acts
on it.

  accessibility_probe.py tree [--wait-for NAME]   the widgets and their buttons, one a line
  accessibility_probe.py click NAME               runs the "click" action of the button NAME
  accessibility_probe.py focused                  the name of the button holding the focus
  accessibility_probe.py menu                     the items of the open menu (every page), one a line
  accessibility_probe.py choose NAME              runs the item NAME of the open menu

`tree` prints each labelled group ("widget LABEL") and each button below it, indented by two
spaces ("button NAME", with " | DESCRIPTION" when it has one). Every command waits up to 10
seconds for the board's window (and `--wait-for` for a button of that name); it prints one
line on standard error and ends with status 1 when what it looks for is not there.
"""

import sys
import time

import pyatspi

WAIT_SECONDS = 10.0
APPLICATION = "tavlin-widget-host"
WINDOW = "Tavlin Widgets"


def fail(message):
    sys.stderr.write("accessibility_probe: " + message + "\n")
    sys.exit(1)


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def board_window():
    desktop = pyatspi.Registry.getDesktop(0)
    for application in children(desktop):
        if application.name != APPLICATION:
            continue
        for window in children(application):
            if window.name == WINDOW:
                return window
    return None


def walk(node, depth=0):
    yield node, depth
    for child in children(node):
        yield from walk(child, depth + 1)


MENU_ITEMS = (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM)


def is_button(node):
    return node.getRole() == pyatspi.ROLE_PUSH_BUTTON


def is_widget(node):
    return node.getRole() == pyatspi.ROLE_PANEL and node.name


def tree_lines(window):
    lines = []
    for node, _ in walk(window):
        if is_widget(node):
            lines.append("widget " + node.name)
        elif is_button(node):
            line = "  button " + node.name
            if node.description:
                line += " | " + node.description
            lines.append(line)
    return lines


def wait_for(find, what):
    end = time.monotonic() + WAIT_SECONDS
    while True:
        try:
            found = find()
        except Exception:  # the tree changed under us: look again
            found = None
        if found:
            return found
        if time.monotonic() > end:
            fail(what + " did not show in the accessibility tree")
        time.sleep(0.05)


def button_named(window, name):
    for node, _ in walk(window):
        if is_button(node) and node.name == name:
            return node
    return None


def main(argv):
    if len(argv) < 2:
        fail("usage: tree [--wait-for NAME] | click NAME | focused | menu")
    command = argv[1]
    window = wait_for(board_window, "the board's window")
    if command == "tree":
        if len(argv) == 4 and argv[2] == "--wait-for":
            wait_for(lambda: button_named(window, argv[3]), "the button " + repr(argv[3]))
        # Read again when the tree changed under the walk (a widget reloading).
        print("\n".join(wait_for(lambda: tree_lines(window), "a readable tree")))
    elif command == "click" and len(argv) == 3:
        button = wait_for(lambda: button_named(window, argv[2]), "the button " + repr(argv[2]))
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "click" not in names:
            fail("the button " + repr(argv[2]) + " has no click action: " + repr(names))
        if not action.doAction(names.index("click")):
            fail("the click action of " + repr(argv[2]) + " was refused")
        print("clicked")
    elif command == "focused":
        def focused():
            for node, _ in walk(window):
                if is_button(node) and node.getState().contains(pyatspi.STATE_FOCUSED):
                    return node
            return None
        print(wait_for(focused, "a focused button").name)
    elif command in ("menu", "choose"):
        def items():
            # GTK keeps a closed menu in the tree, not visible; items of every page of an open
            # one are visible.
            found = []
            for top in children(window.parent):
                for menu, _ in walk(top):
                    if (menu.getRole() != pyatspi.ROLE_MENU
                            or not menu.getState().contains(pyatspi.STATE_VISIBLE)):
                        continue
                    for node, _ in walk(menu):
                        if (node.getRole() in MENU_ITEMS and node.name
                                and node.getState().contains(pyatspi.STATE_VISIBLE)):
                            found.append(node)
            return found
        found = wait_for(items, "an open menu")
        if command == "menu":
            print("\n".join(node.name for node in found))
        else:
            chosen = [node for node in found if node.name == argv[2]] if len(argv) == 3 else []
            if not chosen:
                fail("the open menu has no item " + " ".join(argv[2:]))
            action = chosen[0].queryAction()
            if action.nActions < 1 or not action.doAction(0):
                fail("the item " + repr(argv[2]) + " could not be chosen")
            print("chosen")
    else:
        fail("unknown command " + " ".join(argv[1:]))


if __name__ == "__main__":
    main(sys.argv)
