#!/usr/bin/python3
# Reads the running program's accessibility tree from the accessibility bus, as a screen reader
# does, and checks what the Week window's tabs and its Items table are called there.
#   atspi-names.py PID
import sys
import time

import pyatspi

pid = int(sys.argv[1])
failures = []


def application():
    for _ in range(200):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.1)
    sys.exit("FAIL: the program is not on the accessibility bus")


def descendants(node, role, depth=0):
    """The nodes of the role below node; a table's cells are looked into only when they are asked for."""
    found = []
    if node is None or depth > 14:
        return found
    try:
        own = node.getRoleName()
        if own == role:
            found.append(node)
        if own == "table" and role != "table cell":
            return found
        for i in range(node.childCount):
            found += descendants(node.getChildAtIndex(i), role, depth + 1)
    except Exception:
        pass
    return found


def week_window(app):
    for _ in range(100):
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and window.getRoleName() == "frame" and window.name == "Week":
                return window
        time.sleep(0.1)
    sys.exit("FAIL: no Week window")


window = week_window(application())
tabs = [tab.name for tab in descendants(window, "page tab")]
expected = ["Healthy Food", "Indulgences", "Exercises", "Progress", "Items", "Year"]
if tabs != expected:
    failures.append("the tabs are called %r, expected %r" % (tabs, expected))

# The Items tab, brought forward as a reader's action does: its cells say their column.
items = [tab for tab in descendants(window, "page tab") if tab.name == "Items"]
if items:
    actions = items[0].queryAction()
    actions.doAction(0)
cells = []
for _ in range(100):
    tables = [t for t in descendants(window, "table") if t.name == "Items over the weeks"]
    cells = [c.name for c in descendants(tables[0], "table cell")] if tables else []
    if cells:
        break
    time.sleep(0.1)
numbers = [name for name in cells if name.strip().lstrip("-").isdigit()]
if not cells:
    failures.append("the Items table has no cells")
if numbers:
    failures.append("Items cells read as bare numbers: %r" % numbers[:5])
if not any(name.startswith("Days marked in the last 4 weeks: ") for name in cells):
    failures.append("no Items cell says its column: %r" % cells[:8])


for failure in failures:
    print("FAIL: " + failure)
sys.exit(1 if failures else 0)
