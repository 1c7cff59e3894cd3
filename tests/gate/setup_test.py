"""What scripts/setup says as it goes, from its own functions: the count of packages installed
from apt's status lines (fixtures/apt-status.txt: four to install, of which apt says
"Installed" more than once, and two more that only had their triggers run), the line that ends
each step, and what a user who cannot be root is told to do."""

import os
import re
import shutil
import unittest

import gate

SETUP = os.path.join(gate.ROOT, "scripts", "setup")
# Found before a test takes PATH away.
BASH = shutil.which("bash")


def setup_functions(script, cwd, env=None):
    return gate.run([BASH, "-c", 'source "%s"; %s' % (SETUP, script)], cwd, env)


class Progress(unittest.TestCase):
    def progress(self, to_install):
        status, output, errors = setup_functions(
            "declare -A installing=([libc6]=1 [wine]=1 [wine32]=1 [xauth]=1); to_install=%s;"
            ' show_progress <"%s"' % (to_install, os.path.join(gate.FIXTURES, "apt-status.txt")), gate.ROOT)
        self.assertEqual(0, status, errors)
        return output.splitlines()

    def test_counts_each_package_to_install_once_and_never_beyond_them(self):
        counts = [tuple(map(int, found)) for found in re.findall(r"packages installed: (\d+) of (\d+)",
                                                                 "\n".join(self.progress(4)))]
        self.assertTrue(counts)
        self.assertEqual((4, 4), counts[-1])
        self.assertEqual(sorted(counts), counts)

    def test_while_the_lists_update_no_count_of_files_is_shown(self):
        downloads = [line for line in self.progress('""') if "downloading" in line]
        self.assertTrue(downloads)
        for line in downloads:
            self.assertRegex(line, r"^  downloading \(\d+%\)$")


class Steps(unittest.TestCase):
    def test_a_step_that_ends_well_says_it_is_done(self):
        log = os.path.join(gate.temporary_folder(self), "setup.log")
        status, output, errors = setup_functions(
            'log="%s"; step "Doing it" true; step_done="4 packages installed"; step "Installing" true' % log,
            gate.ROOT)
        self.assertEqual(0, status, errors)
        self.assertEqual(["Doing it", "  done", "Installing", "  done: 4 packages installed"], output.splitlines())

    def test_a_user_who_cannot_be_root_is_told_what_to_do(self):
        # A PATH with no sudo on it, and an id that says the user is not root.
        fakes = gate.temporary_folder(self)
        gate.write(os.path.join(fakes, "id"), '#!/bin/sh\ncase "$1" in -u) echo 1000 ;; *) echo ana ;; esac\n', 0o755)
        for tool in ("dirname", "sh"):
            os.symlink(shutil.which(tool), os.path.join(fakes, tool))
        env = dict(os.environ, PATH=fakes)
        status, output, errors = setup_functions("can_be_root; echo could", gate.ROOT, env)
        self.assertEqual(1, status)
        self.assertEqual("", output)
        self.assertIn("Run it as root", errors)
        self.assertIn("install sudo", errors)
        self.assertNotIn("command not found", errors)


if __name__ == "__main__":
    unittest.main()
