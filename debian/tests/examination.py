#!/usr/bin/python3
"""A pupil's examination in the installed Kalko, read and answered through
AT-SPI as a screen reader reads it, typed with xdotool: the settings set to
3 problems, each answered right, the evaluation page reached; then SIGTERM,
as a session's end sends it, ends the program by that signal; at the next
start the examination has the 3 problems the settings were left with."""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
import atspi_read as a  # noqa: E402
from atspi_read import Atspi  # noqa: E402

PROGRAM = "/usr/bin/kalko"
STATUS = "Právě řešíš příklad číslo "
PROBLEMS = 3


def start():
    """The program started, its window active, and its application on the bus."""
    program = subprocess.Popen([PROGRAM])
    found = subprocess.run(["timeout", "30", "xdotool", "search", "--sync", "--onlyvisible",
                            "--pid", str(program.pid), "--name", "^Kalko$"],
                           capture_output=True, text=True)
    if found.returncode != 0 or not found.stdout.split():
        program.kill()
        sys.exit("the window of %s did not appear" % PROGRAM)
    subprocess.run(["xdotool", "windowactivate", "--sync", found.stdout.split()[0]], check=True)
    desktop = Atspi.get_desktop(0)
    for _ in range(150):
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == program.pid:
                return program, app
        time.sleep(0.1)
    program.kill()
    sys.exit("the program did not appear on the accessibility bus")


def status(app):
    """The figures after the status line's caption, once it is shown."""
    items = a.settle(app, lambda texts: STATUS in texts and a.shows_problem(texts))
    return items, a.labels_after(items, STATUS, 10)


def answer_right(app, answered):
    items, figures = status(app)
    a.expect("answered before problem %d" % (answered + 1), figures[0], str(answered))
    shown, answer = a.problem(items)
    print("problem:", shown)
    a.type_text(str(answer))
    a.key("Return")


def terminate(program):
    program.send_signal(signal.SIGTERM)
    try:
        code = program.wait(30)
    except subprocess.TimeoutExpired:
        program.kill()
        sys.exit("the program did not end after SIGTERM")
    # Popen gives a death by a signal as minus its number.
    a.expect("ended by", code, -signal.SIGTERM)


def main():
    program, app = start()
    # The number of problems, in the settings dialog: the twelfth stop of Tab.
    a.key("alt+n")
    subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--onlyvisible",
                    "--name", "^Nastavení$"], check=True, stdout=subprocess.DEVNULL)
    a.pump(0.5)
    for _ in range(12):
        a.key("Tab")
    a.key("ctrl+a")
    a.type_text(str(PROBLEMS))
    a.key("Return")
    a.pump(0.5)

    a.key("ctrl+n")
    for answered in range(PROBLEMS):
        answer_right(app, answered)
    items = a.settle(app, lambda texts: "Vyhodnocení" in texts)
    a.expect("evaluation page", "Vyhodnocení" in a.shown_labels(items), True)
    a.expect("evaluation figures", a.labels_after(items, "Procento úspěšnosti:", 5),
             [str(PROBLEMS), str(PROBLEMS), str(PROBLEMS), "0", "100"])
    a.expect("grade", a.labels_after(items, "Známka:", 1), ["1"])
    terminate(program)

    program, app = start()
    a.key("ctrl+n")
    answer_right(app, 0)
    _, figures = status(app)
    a.expect("still to go after one answer at the next start", figures[4], str(PROBLEMS - 1))
    terminate(program)
    print("examination: answered, evaluated, ended by SIGTERM, settings found at the next start")


if __name__ == "__main__":
    main()
