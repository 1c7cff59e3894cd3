"""What scripts/setup says as it goes, from its own functions: the count of packages installed
from apt's status lines (fixtures/apt-status.txt: four to install, of which apt says
"Installed" more than once, and two more that only had their triggers run), each count with the
percentage that is its own, a line while apt is silent, the line that ends each step, and what
a user who cannot be root is told to do; and, run whole as root in a checkout of another user
against a stand-in for apt, that it leaves nothing there that is root's; and that scripts/run,
run by a user whose build/ holds something of root's, says so plainly and stops."""

import os
import re
import select
import shutil
import stat
import subprocess
import time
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
        counts = [tuple(map(int, found)) for found in re.findall(r"installed: (\d+) of (\d+)",
                                                                 "\n".join(self.progress(4)))]
        self.assertTrue(counts)
        self.assertEqual((4, 4), counts[-1])
        self.assertEqual(sorted(counts), counts)

    def test_each_percentage_is_that_of_the_count_beside_it(self):
        lines = [line for line in self.progress(4) if " of " in line]
        self.assertTrue(lines)
        for line in lines:
            counts = re.findall(r"(\d+) of (\d+) \((\d+)%\)", line)
            self.assertEqual(2, len(counts), line)
            for done, total, percent in counts:
                self.assertEqual(int(done) * 100 // int(total), int(percent), line)

    def test_the_last_line_has_all_to_install_unpacked_and_installed(self):
        self.assertEqual("  packages unpacked: 4 of 4 (100%), installed: 4 of 4 (100%)", self.progress(4)[-1])

    def test_while_apt_is_silent_a_line_still_comes(self):
        # One status line, then nothing while the input stays open: the line is shown again
        # after the period (one second here), without more input. The wait is for the lines,
        # not for a time.
        command = [BASH, "-c", 'source "%s"; declare -A installing=([wine]=1); to_install=2; progress_period=1;'
                   " show_progress" % SETUP]
        process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(process.wait)
        self.addCleanup(process.stdout.close)
        self.addCleanup(process.stdin.close)
        process.stdin.write("pmstatus:wine:10:Unpacking wine\n")
        process.stdin.flush()
        lines = []
        deadline = time.monotonic() + gate.DEADLINE
        while len(lines) < 2 and time.monotonic() < deadline:
            ready, _, _ = select.select([process.stdout], [], [], deadline - time.monotonic())
            if not ready:
                break
            line = process.stdout.readline()
            if not line:
                break
            lines.append(line.rstrip("\n"))
        self.assertEqual(["  packages unpacked: 1 of 2 (50%), installed: 0 of 2 (0%)"] * 2, lines)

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


# A stand-in for apt and dpkg on PATH: nothing is installed, every package can be installed
# (apt-cache policy gives each a candidate), and an install says on descriptor 3 that each package was unpacked and installed.
STAND_INS = {
    "dpkg-query": "#!/bin/sh\nexit 1\n",
    "dpkg": '#!/bin/sh\ncase "$1" in --print-architecture) echo amd64 ;; --print-foreign-architectures) echo i386 ;; esac\n',
    "apt-cache": '#!/bin/sh\nshift\nfor name in "$@"; do printf "%s:\\n  Candidate: 1.0\\n" "$name"; done\n',
    "apt-get": """#!/bin/bash
simulate=no; names=()
for argument in "$@"; do
  case $argument in -s) simulate=yes ;; -*|*=*|install|update) ;; *) names+=("$argument") ;; esac
done
echo "apt-get $*"
if [ $simulate = yes ]; then
  for name in "${names[@]}"; do echo "Inst $name (1.0 Debian:12 [amd64])"; done
  exit 0
fi
echo "dlstatus:1:100:Retrieving file 1 of 1" >&3
for name in "${names[@]}"; do
  echo "pmstatus:$name:50:Unpacking $name" >&3
  echo "pmstatus:$name:100:Installed $name" >&3
done
""",
}
# Not root, and not any user of the machine's: what root makes for it shows as root's.
OWNER = 4242


class RootForAUser(unittest.TestCase):
    @unittest.skipUnless(os.geteuid() == 0, "only root can run the set-up as root in another user's checkout")
    def test_leaves_nothing_of_roots_in_the_checkout(self):
        work = gate.temporary_folder(self)
        checkout = os.path.join(work, "checkout")
        fakes = os.path.join(work, "fakes")
        os.makedirs(os.path.join(checkout, "scripts"))
        shutil.copy(SETUP, os.path.join(checkout, "scripts", "setup"))
        for name, text in STAND_INS.items():
            gate.write(os.path.join(fakes, name), text, 0o755)
        for folder, folders, files in os.walk(checkout):
            for name in [folder] + [os.path.join(folder, entry) for entry in folders + files]:
                os.chown(name, OWNER, OWNER)
        env = dict(os.environ, PATH=fakes + os.pathsep + os.environ["PATH"])
        status, output, errors = gate.run([BASH, os.path.join(checkout, "scripts", "setup")], work, env)
        self.assertEqual(0, status, output + errors)
        self.assertIn("packages installed", output)
        self.assertTrue(os.path.isfile(os.path.join(checkout, "build", "setup.log")))
        roots = []
        for folder, folders, files in os.walk(checkout):
            for name in [folder] + [os.path.join(folder, entry) for entry in folders + files]:
                if os.lstat(name).st_uid != OWNER:
                    roots.append(os.path.relpath(name, checkout))
        self.assertEqual([], roots)

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which("setpriv"), "needs root, and setpriv to be a user")
    def test_scripts_run_says_when_build_is_not_the_users(self):
        checkout = os.path.join(gate.temporary_folder(self), "checkout")
        os.makedirs(os.path.join(checkout, "scripts"))
        shutil.copy(os.path.join(gate.ROOT, "scripts", "run"), os.path.join(checkout, "scripts", "run"))
        for folder, folders, files in os.walk(checkout):
            for name in [folder] + [os.path.join(folder, entry) for entry in folders + files]:
                os.chown(name, OWNER, OWNER)
        # What the set-up of before left: build/ and its log, root's.
        gate.write(os.path.join(checkout, "build", "setup.log"), "== Updating the package lists\n")
        os.chmod(os.path.join(checkout, "build"), 0o755)
        # The other folders on the way must let the user through.
        os.chmod(os.path.dirname(checkout), 0o755)
        command = ["setpriv", "--reuid=%d" % OWNER, "--regid=%d" % OWNER, "--clear-groups", BASH,
                   os.path.join(checkout, "scripts", "run")]
        status, output, errors = gate.run(command, checkout, dict(os.environ, HOME=checkout))
        self.assertEqual(1, status, output + errors)
        self.assertEqual("", output)
        self.assertIn("build belongs to root, not to you", errors)
        self.assertIn("chown -R", errors)


if __name__ == "__main__":
    unittest.main()
