"""What scripts/run says as it ends without a display: the screenshot's path last whenever the
capture tool saved a picture, of the window or of the message box of a refused table, and the
tool's exit code as its own. It runs from a copy, with stand-ins for scripts/setup, CMake and
scripts/wine-run, whose capture saves what its case says."""

import os
import unittest

import gate

# A stand-in for scripts/wine-run: ready at once; a capture ends as CAPTURE_CASE says, saving
# its picture (the PNG signature is enough) when there is one.
WINE_RUN = """#!/bin/bash
case $1 in
  --is-ready | --prepare) exit 0 ;;
esac
for argument in "$@"; do
  case $argument in
    --screenshot=*) picture=${argument#--screenshot=} ;;
  esac
done
case $CAPTURE_CASE in
  window) printf '\\x89PNG\\r\\n\\x1a\\n' >"$picture"; exit 0 ;;
  box) echo "Error: El archivo no es una tabla valida"; printf '\\x89PNG\\r\\n\\x1a\\n' >"$picture"; exit 1 ;;
  failed) echo "no window and no box" >&2; exit 3 ;;
esac
"""


class Run(unittest.TestCase):
    def setUp(self):
        self.root, self.environment = gate.copy_of_scripts(self, ["run"], {"cmake": "#!/bin/bash\n"})
        scripts = os.path.join(self.root, "scripts")
        gate.write(os.path.join(scripts, "setup"), "#!/bin/bash\n", 0o755)
        gate.write(os.path.join(scripts, "wine-run"), WINE_RUN, 0o755)
        self.table = os.path.join(self.root, "tabla.dbf")
        gate.write(self.table, "not read by the stand-ins")
        # Where the configured build would be.
        os.makedirs(os.path.join(self.root, "build"))
        self.environment.pop("DISPLAY", None)

    CASES = [
        # name, the capture's case, scripts/run's status, whether the path is printed last
        ("a table shown", "window", 0, True),
        ("a table refused with a box", "box", 1, True),
        ("no picture at all", "failed", 3, False),
    ]

    def test_prints_the_screenshot_whenever_one_was_saved(self):
        screenshot = os.path.join(self.root, "build", "zavrik.png")
        for name, case, expected_status, printed in self.CASES:
            with self.subTest(name):
                environment = dict(self.environment, CAPTURE_CASE=case)
                status, output, errors = gate.run([os.path.join(self.root, "scripts", "run"), self.table],
                                                  self.root, environment)
                self.assertEqual(expected_status, status, errors)
                lines = output.splitlines()
                if printed:
                    self.assertEqual("Screenshot: " + screenshot, lines[-1], output)
                    self.assertTrue(os.path.isfile(screenshot))
                else:
                    self.assertFalse(any(line.startswith("Screenshot:") for line in lines), output)
                    self.assertIn("No screenshot was saved (exit code 3)", errors)
                if case == "box":
                    self.assertIn("Error: El archivo no es una tabla valida", output)


if __name__ == "__main__":
    unittest.main()
