#!/usr/bin/python3
"""Prints the text of every label of the running Kalko that is on screen,
one a line, as a screen reader reads them through AT-SPI."""
import sys
import time

import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def walk(node, out):
    if node is None:
        return
    try:
        if (node.get_role_name() == "label"
                and node.get_state_set().contains(Atspi.StateType.SHOWING)):
            out.append(node.get_name() or "")
        for i in range(node.get_child_count()):
            walk(node.get_child_at_index(i), out)
    except GLib.Error:
        pass


desktop = Atspi.get_desktop(0)
for _ in range(100):
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "Kalko":
            labels = []
            walk(app, labels)
            print("\n".join(labels))
            sys.exit(0)
    time.sleep(0.1)
sys.exit("Kalko did not appear on the accessibility bus")
