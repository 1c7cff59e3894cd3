#!/usr/bin/env python3
"""Picks the few fuzzing inputs that reach all that a whole corpus reaches in table/ and view/.

    fuzz/pick_regressions.py pick OUT INPUT...    writes the picked inputs to OUT, named by hash
    fuzz/pick_regressions.py check KEPT INPUT...  exit 1 unless the .dbf files in KEPT reach all
                                                  that INPUT reaches

INPUT and KEPT are files or folders of them (e.g. build/fuzz/corpus, build/fuzz/seeds,
tests/corpus, tests/regressions). Only the program's own code counts: every source in table/
and view/ but those of the Windows build alone (*_windows.cpp) is compiled with clang's source-based coverage, the stand-in in platform/ and the
test support without it, and linked with libFuzzer's driver so each input runs exactly as the
fuzzer runs it, one process per input. A line counts when it ran, a branch direction when it
was taken. The build lands in build/pick; nothing is written into the source tree unless OUT
is there.

Only plain tables are picked and measured: an input with a script (fuzz/fuzz_input.h, after
its marker) is left out, since the Regression test runs each kept file as a table alone. What
scripts reach beyond that (the reading cycle, code pages chosen by the script) is the fuzzer's
own to keep reaching.

The pick is greedy: first every input that alone reaches something, then the one that adds
most for its size (plus a fixed cost per file), and at the end any picked input the others
make redundant is dropped, largest first. Each picked input is then cut down, chunks removed
while it still reaches all it reached, and written. For each one the script prints what only
it reaches: what to name the kept file after when it goes into tests/regressions (by hand,
with a line for it in tests/regressions/README.md). Pick from the fuzzer's own inputs
(build/fuzz/corpus, build/fuzz/seeds), then check against those and tests/corpus too.
"""
import concurrent.futures
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "pick")
MEASURED = ("table", "view")
SCRIPT_MARKER = b"\x1a#ZAVRIK#"
PLAIN_SOURCES = ["platform/native_files.cpp", "platform/native_ui.cpp", "platform/native_text.cpp",
                 "fuzz/fuzz_table.cpp", "fuzz/fuzz_input.cpp", "tests/support/exercise.cpp",
                 "tests/support/canvas_native.cpp", "tests/support/message_boxes_native.cpp"]
COVERAGE_FLAGS = ["-fprofile-instr-generate", "-fcoverage-mapping"]
CXX = ["clang++", "-std=c++17", "-O0", "-g", "-I", ROOT]
INPUT_TIMEOUT = 60  # seconds for one input, far above what any takes
# What one more file costs against its bytes when picking: small enough that a few small
# files, each named after one thing, win over one larger file reaching all they reach.
FILE_COST = 64  # bytes
# Picked inputs up to this size are cut down to the fewest bytes that still reach all they
# reached; a larger one (a table at the field count limit) keeps its bytes.
REDUCE_LIMIT = 65536  # bytes


def measured_sources():
    found = []
    for folder in MEASURED:
        for name in sorted(os.listdir(os.path.join(ROOT, folder))):
            # The Windows build's own sources cannot run here.
            if name.endswith(".cpp") and not name.endswith("_windows.cpp"):
                found.append(os.path.join(folder, name))
    return found


def build():
    """Compiles the runner; returns its path."""
    objects = os.path.join(BUILD, "obj")
    os.makedirs(objects, exist_ok=True)
    jobs = []
    for source in measured_sources() + PLAIN_SOURCES:
        flags = COVERAGE_FLAGS if source.startswith(MEASURED) else []
        out = os.path.join(objects, source.replace("/", "_") + ".o")
        jobs.append((out, CXX + flags + ["-c", os.path.join(ROOT, source), "-o", out]))
    with concurrent.futures.ThreadPoolExecutor() as pool:
        for (out, command), result in zip(jobs, pool.map(lambda j: subprocess.run(j[1]), jobs)):
            if result.returncode != 0:
                sys.exit("compiling %s failed" % out)
    runner = os.path.join(BUILD, "runner")
    subprocess.run(CXX + COVERAGE_FLAGS + ["-fsanitize=fuzzer"] + [o for o, _ in jobs] +
                   ["-o", runner], check=True)
    return runner


def is_plain(path):
    with open(path, "rb") as data:
        return SCRIPT_MARKER not in data.read()


def inputs(paths):
    found = []
    for path in paths:
        if os.path.isdir(path):
            found += [os.path.join(path, n) for n in sorted(os.listdir(path))
                      if os.path.isfile(os.path.join(path, n))]
        else:
            found.append(path)
    return [path for path in found if is_plain(path)]


def profile(runner, path, folder):
    """Runs one input; returns its raw profile's path. An input that fails is a finding: it is
    saved under build/pick/findings and the script stops."""
    raw = os.path.join(folder, hashlib.sha1(os.path.abspath(path).encode()).hexdigest() + ".profraw")
    env = dict(os.environ, LLVM_PROFILE_FILE=raw, TMPDIR=folder)
    result = subprocess.run([runner, "-close_fd_mask=3", path], env=env, timeout=INPUT_TIMEOUT,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if result.returncode != 0 or not os.path.exists(raw):
        findings = os.path.join(BUILD, "findings")
        os.makedirs(findings, exist_ok=True)
        saved = os.path.join(findings, os.path.basename(path))
        shutil.copyfile(path, saved)
        sys.exit("%s: the runner ended with %d; the input is saved as %s"
                 % (path, result.returncode, saved))
    return raw


def measure(runner, raws, folder):
    """What the profiles reach in table/ and view/, as a set of lines and branch directions,
    and how many lines and branch directions there are to reach."""
    data = os.path.join(folder, hashlib.sha1("".join(raws).encode()).hexdigest() + ".profdata")
    subprocess.run(["llvm-profdata", "merge", "-sparse", "-o", data] + raws, check=True)
    lcov = subprocess.run(["llvm-cov", "export", "-format=lcov", "-instr-profile=" + data, runner],
                          check=True, capture_output=True, text=True).stdout
    found = set()
    lines = branches = 0
    source = None
    for line in lcov.splitlines():
        if line.startswith("SF:"):
            relative = os.path.relpath(line[3:], ROOT)
            source = relative if relative.startswith(tuple(m + "/" for m in MEASURED)) else None
        elif source is None:
            continue
        elif line.startswith("DA:"):
            lines += 1
            number, count = line[3:].split(",")[:2]
            if int(count) > 0:
                found.add((source, "line", int(number)))
        elif line.startswith("BRDA:"):
            branches += 1
            number, block, branch, count = line[5:].split(",")
            if count not in ("-", "0"):
                found.add((source, "branch", int(number), block, branch))
    return found, lines, branches


def reached(runner, raws, folder):
    return measure(runner, raws, folder)[0]


def per_input(runner, paths, folder):
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        raws = list(pool.map(lambda p: profile(runner, p, folder), paths))
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        reach = list(pool.map(lambda r: reached(runner, [r], folder), raws))
    return raws, reach


def reduce(runner, data, goal, folder):
    """The shortest input found by cutting chunks out of `data` that still reaches `goal`."""
    trial = os.path.join(folder, hashlib.sha1(data).hexdigest() + ".trial")
    chunk = len(data) // 2
    while chunk >= 1:
        start = 0
        while start < len(data):
            candidate = data[:start] + data[start + chunk:]
            with open(trial, "wb") as out:
                out.write(candidate)
            if reached(runner, [profile(runner, trial, folder)], folder) >= goal:
                data = candidate
            else:
                start += chunk
        chunk //= 2
    return data


def summary(found):
    lines = sum(1 for f in found if f[1] == "line")
    return "%d lines, %d branch directions" % (lines, len(found) - lines)


def pick(reach, sizes):
    """Indices of a small set of inputs whose union is the union of all."""
    total = set().union(*reach)
    chosen = []
    covered = set()
    for element in sorted(total):
        owners = [i for i, r in enumerate(reach) if element in r]
        if len(owners) == 1 and owners[0] not in chosen:
            chosen.append(owners[0])
            covered |= reach[owners[0]]
    while covered != total:
        best = max(range(len(reach)), key=lambda i: (len(reach[i] - covered) / (sizes[i] + FILE_COST),
                                                     -sizes[i]))
        chosen.append(best)
        covered |= reach[best]
    for i in sorted(chosen, key=lambda i: -sizes[i]):
        others = set().union(*[reach[j] for j in chosen if j != i])
        if others >= total:
            chosen.remove(i)
    return sorted(chosen, key=lambda i: sizes[i])


def source_line(source, number):
    with open(os.path.join(ROOT, source), encoding="utf-8", errors="replace") as text:
        lines = text.read().splitlines()
    return lines[number - 1].strip() if number <= len(lines) else ""


def describe(found):
    for element in sorted(found):
        kind = "line" if element[1] == "line" else "branch %s/%s" % element[3:]
        print("      %s:%d %s: %s" % (element[0], element[2], kind, source_line(element[0], element[2])))


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ("pick", "check"):
        sys.exit(__doc__)
    mode, target, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    runner = build()
    paths = inputs(sources)
    with tempfile.TemporaryDirectory(dir=BUILD) as folder:
        raws, reach = per_input(runner, paths, folder)
        total = set().union(*reach)
        _, lines, branches = measure(runner, raws, folder)
        print("%d inputs reach %s of %d lines, %d branch directions in %s"
              % (len(paths), summary(total), lines, branches, " and ".join(m + "/" for m in MEASURED)))
        if mode == "check":
            kept = [p for p in inputs([target]) if p.endswith(".dbf")]  # as the test takes them
            _, kept_reach = per_input(runner, kept, folder)
            kept_total = set().union(*kept_reach)
            print("%d kept files reach %s" % (len(kept), summary(kept_total)))
            missing = total - kept_total
            if missing:
                print("    reached only outside the kept files:")
                describe(missing)
                return 1
            return 0
        sizes = [os.path.getsize(p) for p in paths]
        chosen = pick(reach, sizes)
        originals = [open(paths[i], "rb").read() for i in chosen]

        def cut(k):
            if len(originals[k]) > REDUCE_LIMIT:
                return originals[k]
            return reduce(runner, originals[k], reach[chosen[k]], folder)

        with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
            cuts = list(pool.map(cut, range(len(chosen))))
        os.makedirs(target, exist_ok=True)
        print("%d picked, %d bytes in all after cutting (%d before):"
              % (len(chosen), sum(len(c) for c in cuts), sum(sizes[i] for i in chosen)))
        for k, i in enumerate(chosen):
            digest = hashlib.sha1(cuts[k]).hexdigest()
            with open(os.path.join(target, digest + ".dbf"), "wb") as out:
                out.write(cuts[k])
            print("  %s.dbf  %d bytes, cut from %d  (%s)" % (digest, len(cuts[k]), sizes[i], paths[i]))
            describe(reach[i] - set().union(*[reach[j] for j in chosen if j != i]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
