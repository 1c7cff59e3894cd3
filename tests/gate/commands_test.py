"""No test installs packages: no test command of any build runs scripts/setup, nor a script that
runs it (scripts/package only with --no-setup), read from ctest --show-only=json-v1 of each
preset's build configured afresh, and of a fixture whose commands do each of those things."""

import json
import os
import re
import unittest

import gate

SCRIPTS = os.path.join(gate.ROOT, "scripts")
# The scripts that run scripts/setup, each with the argument that leaves it out, if any.
INSTALLERS = {"setup": None, "run": None, "test": None, "package": "--no-setup"}
PRESETS = ("native", "windows", "windows32")


def installing_commands(build):
    """The names of the tests of BUILD (a configured tree) whose command would install packages."""
    status, output, errors = gate.run(["ctest", "--test-dir", build, "--show-only=json-v1"], build)
    if status != 0:
        raise AssertionError("ctest --show-only failed in %s:\n%s" % (build, errors))
    found = []
    for test in json.loads(output)["tests"]:
        command = test.get("command") or []
        # A script named on its own or as the value of an option (-DSCRIPT=...).
        for argument in command:
            path = os.path.realpath(argument.split("=", 1)[-1])
            if os.path.dirname(path) != SCRIPTS or os.path.basename(path) not in INSTALLERS:
                continue
            leave_out = INSTALLERS[os.path.basename(path)]
            if leave_out is None or leave_out not in command:
                found.append(test["name"])
                break
    return sorted(found)


class TestCommands(unittest.TestCase):
    def test_the_check_finds_each_way_a_command_installs(self):
        work = gate.temporary_folder(self)
        build = os.path.join(work, "build")
        status, _, errors = gate.run(["cmake", "-S", os.path.join(gate.FIXTURES, "installs"), "-B", build,
                                      "-DZAVRIK_ROOT=" + gate.ROOT], work)
        self.assertEqual(0, status, errors)
        self.assertEqual(["Installs.PackageWithSetup", "Installs.Run", "Installs.ScriptAsAValue", "Installs.Setup",
                          "Installs.SetupThroughBash", "Installs.TheWholeGate"], installing_commands(build))

    def test_every_script_that_runs_setup_is_known(self):
        for name in sorted(os.listdir(SCRIPTS)):
            with open(os.path.join(SCRIPTS, name), errors="replace") as f:
                calls = [line for line in f if re.search(r"scripts/setup\b", line.split("#", 1)[0])]
            if calls:
                self.assertIn(name, INSTALLERS, "scripts/%s runs scripts/setup: %s" % (name, calls[0].strip()))

    def test_no_test_of_any_build_installs(self):
        # Trees of the gate's own, configured from the presets, so that the suites' builds running
        # at the same time are left alone.
        trees = os.path.join(gate.ROOT, "build", "gate")
        for preset in PRESETS:
            with self.subTest(preset):
                build = os.path.join(trees, preset)
                status, _, errors = gate.run(["cmake", "--preset", preset, "-B", build], gate.ROOT)
                self.assertEqual(0, status, errors)
                self.assertEqual([], installing_commands(build))


if __name__ == "__main__":
    unittest.main()
