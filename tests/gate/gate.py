"""What the tests of the gate share: where the repository is, its scripts' own functions run
from bash, and commands with a generous deadline."""

import os
import shutil
import subprocess
import tempfile

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
FIXTURES = os.path.join(ROOT, "tests", "gate", "fixtures")
# Long enough for a machine loaded far beyond its cores; the tests wait for an end, not a time.
DEADLINE = 300


def run(command, cwd, env=None):
    """Runs COMMAND (a list) in CWD; returns (status, standard output, standard error)."""
    done = subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True, timeout=DEADLINE)
    return done.returncode, done.stdout, done.stderr


def scripts_test(script, cwd, logs):
    """Runs SCRIPT, bash with scripts/test's functions defined and its logs in LOGS, in CWD."""
    source = 'source "%s"; logs="%s"; %s' % (os.path.join(ROOT, "scripts", "test"), logs, script)
    return run(["bash", "-c", source], cwd)


def temporary_folder(test):
    """A fresh folder that is removed when TEST ends."""
    folder = tempfile.TemporaryDirectory(prefix="zavrik-gate-")
    test.addCleanup(folder.cleanup)
    return folder.name


def write(path, text, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)


def copy_of_scripts(test, names, stand_ins):
    """A fresh folder, removed when TEST ends, holding a copy of scripts/NAME for each of NAMES
    (so that what a script makes beside itself is the test's own) and, in its folder "fakes",
    each program of STAND_INS (name: its text); returns the folder and an environment whose PATH
    finds the stand-ins first."""
    root = temporary_folder(test)
    os.makedirs(os.path.join(root, "scripts"))
    for name in names:
        shutil.copy(os.path.join(ROOT, "scripts", name), os.path.join(root, "scripts"))
    fakes = os.path.join(root, "fakes")
    for name, text in stand_ins.items():
        write(os.path.join(fakes, name), text, 0o755)
    environment = dict(os.environ)
    environment["PATH"] = fakes + os.pathsep + os.environ["PATH"]
    return root, environment
