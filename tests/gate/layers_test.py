"""Each layer includes only the layers below it: table/ nothing of view/ or app/, view/ nothing of
app/, platform/ nothing of the three (docs/engineering.md, "The layers"). Read from the project's
own #include lines, and checked on a fixture tree that breaks the rule once in each layer."""

import os
import re
import unittest

import gate

# The folders a layer's files may include from, besides the C++ library and the system.
ALLOWED = {
    "platform": {"platform"},
    "table": {"platform", "table"},
    "view": {"platform", "table", "view"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def crossings(root):
    """Each include of a layer's file from a folder that layer may not use, as "FILE: HEADER"."""
    found = []
    for layer, allowed in sorted(ALLOWED.items()):
        folder = os.path.join(root, layer)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if not name.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as source:
                text = source.read()
            for header in INCLUDE.findall(text):
                if "/" in header and header.split("/", 1)[0] not in allowed:
                    found.append("%s/%s: %s" % (layer, name, header))
    return found


class TestLayers(unittest.TestCase):
    def test_each_layer_includes_only_those_below_it(self):
        self.assertEqual([], crossings(gate.ROOT))

    def test_the_check_finds_an_include_from_above(self):
        work = gate.temporary_folder(self)
        gate.write(os.path.join(work, "table", "cells.cpp"), '#include "table/a.h"\n#include "view/layout.h"\n')
        gate.write(os.path.join(work, "view", "paint.h"), '#include "table/a.h"\n#include "app/globals.h"\n')
        gate.write(os.path.join(work, "platform", "files.cpp"), '#include <stdio.h>\n#include "table/a.h"\n')
        self.assertEqual(
            ["platform/files.cpp: table/a.h", "table/cells.cpp: view/layout.h", "view/paint.h: app/globals.h"],
            crossings(work),
        )


if __name__ == "__main__":
    unittest.main()
