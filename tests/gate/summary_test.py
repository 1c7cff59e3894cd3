"""The lines scripts/test prints for its suites, from the functions it runs them with: a suite of
real ctest runs whose tests pass, fail, are skipped and are run again, and the formatting suite
on files as they should be and as they should not."""

import os
import re
import shutil
import unittest

import gate

LINE = re.compile(r"^(?P<name>\S+(?: smoke)?)\s+(?P<verdict>passed|FAILED)\s+(?P<done>.*?)\s+\d+m\d\ds$")


def suite_line(output, name):
    """The suite's own line in what scripts/test printed."""
    for line in output.splitlines():
        found = LINE.match(line)
        if found and found.group("name") == name:
            return found
    raise AssertionError("no line for suite %s in:\n%s" % (name, output))


class CtestSuiteCounts(unittest.TestCase):
    """The fixture's six tests: three pass (one run again), one fails, two are skipped."""

    def setUp(self):
        self.project = os.path.join(gate.temporary_folder(self), "counts")
        shutil.copytree(os.path.join(gate.FIXTURES, "counts"), self.project)
        self.logs = os.path.join(self.project, "logs")
        os.makedirs(self.logs)
        status, self.output, errors = gate.scripts_test("suite native", self.project, self.logs)
        self.assertEqual(0, status, errors)
        with open(os.path.join(self.logs, "native.log")) as f:
            self.log = f.read()

    def test_passed_failed_and_skipped_add_up_to_ctests_total(self):
        total = int(re.search(r"tests? failed out of (\d+)", self.log).group(1))
        done = suite_line(self.output, "native").group("done")
        counts = dict((kind, int(number)) for number, kind in re.findall(r"(\d+) (passed|failed|skipped)", done))
        self.assertEqual(total, sum(counts.values()), done)
        self.assertEqual({"passed": 3, "failed": 1, "skipped": 2}, counts)

    def test_the_line_says_it_failed_and_counts_the_test_run_again(self):
        line = suite_line(self.output, "native")
        self.assertEqual("FAILED", line.group("verdict"))
        self.assertEqual("3 passed, 1 failed, 2 skipped, 1 run again", line.group("done"))
        self.assertTrue(os.path.exists(os.path.join(self.logs, "native.log.failed")))

    def test_the_log_says_why_each_skipped_test_was_skipped(self):
        for name in ("Skips.First", "Skips.Second"):
            self.assertIn("Skipped: %s: needs what this machine lacks" % name, self.log)
        self.assertIn("Run again: Passes.OnItsSecondRun: wine-run: Wine itself crashed", self.log)


class GateSuiteCounts(unittest.TestCase):
    """A log of unittest's (fixtures/gate.log): of 4 tests, one passed, one failed two cases of
    its table, one ended in an error and one was skipped."""

    def test_each_test_is_counted_once_and_they_add_up_to_what_ran(self):
        logs = gate.temporary_folder(self)
        shutil.copy(os.path.join(gate.FIXTURES, "gate.log"), logs)
        status, output, errors = gate.scripts_test("tally gate", logs, logs)
        self.assertEqual(0, status, errors)
        self.assertEqual("1 passed, 2 failed, 1 skipped\n", output)


FORMATTED = "int Sum(int a, int b)\n{\n    return a + b;\n}\n"
MISFORMATTED = "int Sum(int a,int b){return a+b;}\n"


class FormattingSuite(unittest.TestCase):
    CASES = [
        # name, files, verdict, what the line says (clang-format's complaints, one a change)
        ("formatted", {"sum.cpp": FORMATTED, "sum.h": FORMATTED}, "passed", r"2 files as formatted"),
        ("one misformatted", {"sum.cpp": FORMATTED, "bad.cpp": MISFORMATTED}, "FAILED", r"[1-9]\d* differences"),
        ("a misformatted header", {"bad.h": MISFORMATTED}, "FAILED", r"[1-9]\d* differences"),
    ]

    def test_fails_on_a_misformatted_file_and_passes_on_formatted_ones(self):
        for name, files, verdict, done in self.CASES:
            with self.subTest(name):
                repository = gate.temporary_folder(self)
                shutil.copy(os.path.join(gate.ROOT, ".clang-format"), repository)
                for file, text in files.items():
                    gate.write(os.path.join(repository, file), text)
                gate.run(["git", "init", "-q"], repository)
                logs = os.path.join(repository, "logs")
                os.makedirs(logs)
                status, output, errors = gate.scripts_test("suite formatting", repository, logs)
                self.assertEqual(0, status, errors)
                line = suite_line(output, "formatting")
                self.assertEqual(verdict, line.group("verdict"))
                self.assertRegex(line.group("done"), "^%s$" % done)
                self.assertEqual(verdict == "FAILED", os.path.exists(os.path.join(logs, "formatting.log.failed")))


if __name__ == "__main__":
    unittest.main()
