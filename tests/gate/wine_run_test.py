"""When scripts/wine-run runs a program a second time, and that it passes Wine's messages on as
they come. Wine here is a stand-in on PATH that runs the program, a shell script that ends
each run as its case says; the script runs from a copy of the repository's scripts, so its
prefixes are made in a folder of the test's own."""

import os
import select
import subprocess
import time
import unittest

import gate

# How GoogleTest ends a run under Wine, its lines ending in CR LF.
PASSED = "[==========] 2 tests from 1 test suite ran. (5 ms total)\r\n[  PASSED  ] 2 tests.\r\n"
PASSED_WITH_DISABLED = PASSED + "\r\n  YOU HAVE 1 DISABLED TEST\r\n\r\n"
FAILED = (
    "[==========] 2 tests from 1 test suite ran. (5 ms total)\r\n[  PASSED  ] 1 test.\r\n"
    "[  FAILED  ] 1 test, listed below:\r\n[  FAILED  ] Cell.Reads\r\n\r\n 1 FAILED TEST\r\n"
)
UNFINISHED = "[==========] Running 2 tests from 1 test suite.\r\n[ RUN      ] Cell.Reads\r\n"
# What Wine's launcher writes when the program's process could not be made.
NOT_STARTED = (
    "Application could not be started, or no application associated with the specified file.\r\n"
    "ShellExecuteEx failed: Internal error.\r\n\r\n"
)
# What the end-to-end driver says when Wine could not make zavrik.exe's process.
NOT_CREATED = (
    UNFINISHED + "zavrik_run.cpp:125: Failure\r\nValue of: Start()\r\n  Actual: false (cannot start "
    "Z:\\build\\zavrik.exe (error 1359))\r\nExpected: true\r\n[  FAILED  ] Cell.Reads (40 ms)\r\n"
    "[==========] 1 test from 1 test suite ran. (40 ms total)\r\n[  PASSED  ] 0 tests.\r\n"
    "[  FAILED  ] 1 test, listed below:\r\n[  FAILED  ] Cell.Reads\r\n"
)
CRASH_NOTE = "wine-run: Wine itself crashed"
START_NOTE = "wine-run: Wine itself could not start"

FAKE_WINE = """#!/bin/bash
case $1 in
  --version) echo wine-8.0 stand-in ;;
  cmd | reg) ;;
  *) exec "$@" ;;
esac
"""
FAKE_WINEBOOT = """#!/bin/bash
mkdir -p "$WINEPREFIX/drive_c/windows/system32"
"""
FAKE_WINESERVER = "#!/bin/bash\n"

# The program of a case: its Nth run prints out.N and err.N and ends with status.N (the last
# ones given for every later run); runs counts its runs.
PROGRAM = """#!/bin/bash
folder=$(dirname "$0")
run=$(($(cat "$folder/runs" 2>/dev/null || echo 0) + 1))
echo $run >"$folder/runs"
while [ ! -f "$folder/status.$run" ]; do run=$((run - 1)); done
cat "$folder/out.$run"
cat "$folder/err.$run" >&2
exit "$(cat "$folder/status.$run")"
"""

# Says something on standard error, then waits for the test to let it end.
WAITING_PROGRAM = """#!/bin/bash
folder=$(dirname "$0")
echo "fixme:a message of Wine's" >&2
echo "[ RUN      ] Live.Table"
for _ in $(seq 3000); do
  [ -f "$folder/go" ] && break
  sleep 0.1
done
printf '%s' "$1"
"""

# A session's keeper that Wine cannot start the first time; the next time it says it is ready
# once the test lets it, and stays until its standard input ends.
KEEPER = """#!/bin/bash
folder=$(dirname "$0")
try=$(($(cat "$folder/tries" 2>/dev/null || echo 0) + 1))
echo $try >"$folder/tries"
if [ $try -eq 1 ]; then
  echo "ShellExecuteEx failed: Internal error."
  exit 1
fi
for _ in $(seq 3000); do
  [ -f "$folder/go" ] && break
  sleep 0.1
done
echo ready
cat >/dev/null
"""


class WineRun(unittest.TestCase):
    def setUp(self):
        self.root, self.environment = gate.copy_of_scripts(
            self, ["wine-run"], {"wine": FAKE_WINE, "wineboot": FAKE_WINEBOOT, "wineserver": FAKE_WINESERVER})
        self.wine_run = os.path.join(self.root, "scripts", "wine-run")
        self.environment.update(
            WINEPREFIX=os.path.join(self.root, "build", "wine-prefix-gate"),
            # A display of the caller's: no virtual display is started.
            DISPLAY=":gate",
        )
        self.environment.pop("ZAVRIK_WINE_REGISTRY", None)

    def program(self, name, runs):
        """A program whose runs end as RUNS says: (standard output, standard error, status)."""
        folder = os.path.join(self.root, name)
        for at, (out, err, status) in enumerate(runs, 1):
            gate.write(os.path.join(folder, "out.%d" % at), out)
            gate.write(os.path.join(folder, "err.%d" % at), err)
            gate.write(os.path.join(folder, "status.%d" % at), "%d\n" % status)
        gate.write(os.path.join(folder, "program.exe"), PROGRAM, 0o755)
        return folder

    CASES = [
        # name, the program's runs, how many runs wine-run makes, its status, its note
        ("passes", [(PASSED, "", 0)], 1, 0, None),
        ("fails", [(FAILED, "", 1), (PASSED, "", 0)], 1, 1, None),
        ("Wine crashes after the whole passing run", [(PASSED, "", 139), (PASSED, "", 0)], 2, 0, CRASH_NOTE),
        ("the same, after the note on disabled tests", [(PASSED_WITH_DISABLED, "", 139), (PASSED, "", 0)], 2, 0,
         CRASH_NOTE),
        ("Wine crashes on both runs", [(PASSED, "", 139)], 2, 139, CRASH_NOTE),
        ("Wine crashes before the run has passed", [(UNFINISHED, "", 139), (PASSED, "", 0)], 1, 139, None),
        ("Wine crashes after a failed test", [(FAILED, "", 139), (PASSED, "", 0)], 1, 139, None),
        ("Wine crashes with no output at all", [("", "", 139), (PASSED, "", 0)], 1, 139, None),
        ("the program itself crashes after passing", [(PASSED, "wine: Unhandled page fault\n", 5), (PASSED, "", 0)],
         1, 5, None),
        ("the program itself crashes before", [(UNFINISHED, "wine: Unhandled page fault\n", 5), (PASSED, "", 0)], 1,
         5, None),
        ("Wine's launcher cannot start it", [(NOT_STARTED, "", 1), (PASSED, "", 0)], 2, 0, START_NOTE),
        ("the same message on standard error", [("", NOT_STARTED, 1), (PASSED, "", 0)], 2, 0, START_NOTE),
        ("the same message after the program ran", [(UNFINISHED + NOT_STARTED, "", 1), (PASSED, "", 0)], 1, 1, None),
        ("a process of the program's could not be made", [(NOT_CREATED, "", 1), (PASSED, "", 0)], 2, 0, START_NOTE),
        ("the same for another error", [(NOT_CREATED.replace("1359", "2"), "", 1), (PASSED, "", 0)], 1, 1, None),
        ("the same in a run that passed", [(NOT_CREATED + PASSED, "", 0)], 1, 0, None),
    ]

    def test_runs_a_program_again_only_after_wines_own_failure(self):
        for name, runs, expected_runs, expected_status, note in self.CASES:
            with self.subTest(name):
                folder = self.program(name.replace(" ", "-").replace("'", ""), runs)
                status, output, errors = gate.run([self.wine_run, os.path.join(folder, "program.exe")], folder,
                                                  self.environment)
                with open(os.path.join(folder, "runs")) as f:
                    self.assertEqual(expected_runs, int(f.read()), errors)
                self.assertEqual(expected_status, status, errors)
                # Every run's output is passed on, the last one's last (read as text: CR LF is LF).
                last = runs[min(expected_runs, len(runs)) - 1][0]
                self.assertTrue(output.endswith(last.replace("\r\n", "\n")), output)
                for err in set(run[1] for run in runs[:expected_runs]):
                    self.assertIn(err.replace("\r\n", "\n"), errors)
                notes = [line for line in errors.splitlines() if line.startswith("wine-run: Wine itself")]
                if note:
                    self.assertEqual(1, len(notes), errors)
                    self.assertTrue(notes[0].startswith(note), notes[0])
                else:
                    self.assertEqual([], notes)

    def test_passes_wines_messages_on_while_the_program_runs(self):
        folder = os.path.join(self.root, "waiting")
        gate.write(os.path.join(folder, "program.exe"), WAITING_PROGRAM, 0o755)
        run = subprocess.Popen([self.wine_run, os.path.join(folder, "program.exe"), PASSED], cwd=folder,
                               env=self.environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            self.assertEqual(b"fixme:a message of Wine's\n", first_line(run.stderr))
            self.assertEqual(b"[ RUN      ] Live.Table\n", first_line(run.stdout))
            # Both came while the program still waits.
            self.assertIsNone(run.poll())
            gate.write(os.path.join(folder, "go"), "")
            output, _ = run.communicate(timeout=gate.DEADLINE)
            self.assertEqual(0, run.returncode)
            self.assertEqual(PASSED.encode(), output)
        finally:
            if run.poll() is None:
                run.kill()
                run.wait()

    def test_a_session_is_open_only_once_its_keeper_is_up(self):
        folder = os.path.join(self.root, "keeper")
        keeper = os.path.join(folder, "keeper.exe")
        gate.write(keeper, KEEPER, 0o755)
        hold = subprocess.Popen([self.wine_run, "--hold", keeper], cwd=folder, env=self.environment,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            wait_for(lambda: read(os.path.join(folder, "tries")) == "2\n")
            # Its second try is waiting for the test: the session is not yet open.
            self.assertIsNone(hold.poll())
            gate.write(os.path.join(folder, "go"), "")
            output, errors = hold.communicate(timeout=gate.DEADLINE)
            self.assertEqual(0, hold.returncode, errors)
            self.assertTrue(output.startswith("Wine session open on "), output)
            with open(self.environment["WINEPREFIX"] + ".holder.log") as f:
                self.assertIn("the session's keeper ended before its window was up (try 1 of 3)", f.read())
        finally:
            if hold.poll() is None:
                hold.kill()
                hold.wait()
            gate.write(os.path.join(folder, "go"), "")
            status, _, errors = gate.run([self.wine_run, "--release"], folder, self.environment)
        self.assertEqual(0, status, errors)


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except FileNotFoundError:
        return None


def wait_for(condition):
    """Waits until CONDITION holds, within the deadline."""
    deadline = time.monotonic() + gate.DEADLINE
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("not so within %d s" % gate.DEADLINE)
        time.sleep(0.1)


def first_line(stream):
    """The first line that comes out of STREAM, read as it comes, within the deadline."""
    line = b""
    deadline = time.monotonic() + gate.DEADLINE
    while not line.endswith(b"\n"):
        ready, _, _ = select.select([stream], [], [], max(0, deadline - time.monotonic()))
        if not ready:
            raise AssertionError("nothing came within %d s; so far %r" % (gate.DEADLINE, line))
        byte = os.read(stream.fileno(), 1)
        if not byte:
            raise AssertionError("the stream ended after %r" % line)
        line += byte
    return line


if __name__ == "__main__":
    unittest.main()
