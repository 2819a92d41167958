#!/usr/bin/python3
"""Reads and drives a running Kalko through AT-SPI, the interface screen
readers use on Linux, and types with xdotool like a person at a keyboard.
Exits non-zero, saying why, when what a screen reader would get is wrong."""
import re
import subprocess
import sys
import time

import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

names_changed = []


def on_name_change(event):
    names_changed.append(event.source.get_name() if event.source else "")


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def find_app():
    desktop = Atspi.get_desktop(0)
    for _ in range(100):
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "Kalko":
                return app
        time.sleep(0.1)
    sys.exit("Kalko did not appear on the accessibility bus")


def walk(node, out):
    if node is None:
        return
    try:
        states = node.get_state_set()
        showing = states.contains(Atspi.StateType.SHOWING)
        out.append((node.get_role_name(), node.get_name() or "", showing, node))
        for i in range(node.get_child_count()):
            walk(node.get_child_at_index(i), out)
    except GLib.Error:
        pass


def nodes(app):
    out = []
    walk(app, out)
    return out


def labels_after(items, caption, count):
    texts = [name for role, name, showing, _ in items if role == "label" and showing]
    for i, text in enumerate(texts):
        if text == caption:
            return texts[i + 1:i + 1 + count]
    sys.exit("no label %r among %r" % (caption, texts))


def key(*keys):
    subprocess.run(["xdotool", "key", *keys], check=True)
    pump(0.4)


def type_text(text):
    subprocess.run(["xdotool", "type", text], check=True)
    pump(0.3)


def problem(items):
    for role, name, showing, _ in items:
        if role == "label" and showing and re.fullmatch(r"-?\d+ \+ -?\d+ = \?", name):
            a, b = re.findall(r"-?\d+", name)
            return name, int(a) + int(b)
    sys.exit("no problem is shown: %r" % [n for r, n, s, _ in items if s])


def wait_for(condition, what, seconds=15):
    """Pumps the events until `condition` holds; a slow (sanitized) build needs time."""
    end = time.time() + seconds
    while not condition():
        if time.time() > end:
            sys.exit("gave up waiting: %s" % what)
        pump(0.05)


def shown_labels(items):
    return [name for role, name, showing, _ in items if role == "label" and showing]


def expect(what, got, wanted):
    if got != wanted:
        sys.exit("%s: got %r, wanted %r" % (what, got, wanted))
    print("ok:", what, "=", got)


def settle(app, ready, seconds=15):
    """The tree once `ready` holds for it; a slow (sanitized) build needs time."""
    end = time.time() + seconds
    while True:
        items = nodes(app)
        texts = [n for r, n, s, _ in items if s]
        if ready(texts) or time.time() > end:
            return items
        pump(0.2)


def shows_problem(texts):
    return any(re.fullmatch(r"-?\d+ \+ -?\d+ = \?", t) for t in texts)


def main():
    app = find_app()
    listener = Atspi.EventListener.new(on_name_change)
    listener.register("object:property-change:accessible-name")
    frame = app.get_child_at_index(0)
    expect("window", frame.get_name(), "Kalko")
    edits = [(n, s) for r, n, s, _ in nodes(app) if r in ("text", "entry")]
    if ("Odpověď", True) not in [(n, True) for n, s in edits]:
        sys.exit("the answer box has no Czech name: %r" % edits)

    key("ctrl+n")
    items = settle(app, shows_problem)
    shown, answer = problem(items)
    print("problem:", shown)
    names_changed.clear()
    type_text(str(answer))
    key("Return")
    items = settle(app, lambda t: "Minulý příklad byl zodpovězen správně." in t)
    expect("verdict shown", "Minulý příklad byl zodpovězen správně." in shown_labels(items), True)
    status = labels_after(items, "Právě řešíš příklad číslo ", 10)
    expect("answered so far", status[0], "1")
    expect("still to go", status[4], "9")
    expect("right so far", status[6], "1")
    wait_for(lambda: shows_problem(names_changed),
             "a name change of the problem to be announced: %r" % names_changed)
    wait_for(lambda: "Minulý příklad byl zodpovězen správně." in names_changed,
             "the verdict to be announced: %r" % names_changed)

    shown, answer = problem(items)
    type_text(str(answer + 1))
    key("Return")
    items = settle(app, lambda t: "Minulý příklad byl zodpovězen chybně." in t)
    texts = [n for r, n, s, _ in items if r == "label" and s]
    if "Minulý příklad byl zodpovězen chybně." not in texts:
        sys.exit("the wrong answer was not told: %r" % texts)

    key("ctrl+u")
    items = settle(app, lambda t: "Vyhodnocení" in t)
    values = labels_after(items, "Procento úspěšnosti:", 5)
    expect("evaluation figures", values, ["10", "2", "1", "1", "50"])
    grade = labels_after(items, "Známka:", 1)
    expect("grade", grade, ["5"])
    lines = [n for r, n, s, _ in items if r == "list item" and n.startswith("Příklad č.")]
    wanted = ("Příklad č. 2:   %s   vaše odpověď byla:   %d   ale správně to mělo být:   %d"
              % (shown, answer + 1, answer))
    expect("wrong-answer line", lines, [wanted])

    # The end a user chooses: Ctrl+K, and Enter takes the default "Yes". The
    # caller checks that the program then ends by itself, and how.
    key("ctrl+k")
    items = settle(app, lambda t: "Opravdu si přeješ skončit?" in t)
    if "Opravdu si přeješ skončit?" not in [n for r, n, s, _ in items if s]:
        sys.exit("no confirmation was asked")
    key("Return")
    print("AT-SPI path: all checks passed")


if __name__ == "__main__":
    main()
