#!/usr/bin/python3
"""Reads a running program's windows over AT-SPI, the desktop's accessibility bus, as a screen reader does.

    atspi_tree.py tree PID WINDOW          prints, as JSON, every element under the window named WINDOW of the
                                           program with that process id: its name, role, actions and whether it
                                           is showing, depth first
    atspi_tree.py press PID WINDOW BUTTON  runs the "Press" action of the push button named BUTTON there

Exits 0 when done, 2 when the program or its window is not on the bus within a few seconds, 3 when the window
has no such button.
"""

import json
import sys
import time

import pyatspi


def find_window(pid, window):
    # The program registers on the bus shortly after it has made its first window.
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.get_process_id() != pid:
                continue
            for frame in app:
                if frame is not None and frame.name == window:
                    return frame
        time.sleep(0.1)
    return None


def elements(root):
    for child in root:
        if child is None:
            continue
        yield child
        yield from elements(child)


def actions(element):
    try:
        action = element.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def main(arguments):
    if len(arguments) < 3 or arguments[0] not in ("tree", "press"):
        print(__doc__, file=sys.stderr)
        return 64
    command, pid, window = arguments[0], int(arguments[1]), arguments[2]
    frame = find_window(pid, window)
    if frame is None:
        print(f"no window {window!r} of process {pid} on the accessibility bus", file=sys.stderr)
        return 2
    if command == "tree":
        tree = [
            {
                "name": element.name,
                "role": element.getRoleName(),
                "actions": actions(element),
                "showing": element.getState().contains(pyatspi.STATE_SHOWING),
            }
            for element in elements(frame)
        ]
        json.dump(tree, sys.stdout)
        return 0
    button = arguments[3]
    for element in elements(frame):
        if element.getRole() == pyatspi.ROLE_PUSH_BUTTON and element.name == button:
            names = actions(element)
            if "Press" not in names:
                print(f"{button!r} has no Press action: {names}", file=sys.stderr)
                return 3
            element.queryAction().doAction(names.index("Press"))
            return 0
    print(f"no push button {button!r} in {window!r}", file=sys.stderr)
    return 3


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
