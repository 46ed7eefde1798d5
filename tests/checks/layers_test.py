#!/usr/bin/env python3
"""scripts/checks/layers on scratch copies of src/: the tree as it is passes, and each planted
breach fails with the file, the include and both layers named."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "checks", "layers")


def run(root):
    done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return done.returncode, done.stdout


class LayersCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="layers-check-")
        cls.clean = os.path.join(cls.scratch, "clean")
        shutil.copytree(os.path.join(ROOT, "src"), os.path.join(cls.clean, "src"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def planted(self, name, file, line):
        root = os.path.join(self.scratch, name)
        shutil.copytree(self.clean, root)
        path = os.path.join(root, "src", file)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "a", encoding="utf-8") as f:
            f.write("\n" + line + "\n")
        return run(root)

    def test_the_tree_as_it_is_passes(self):
        status, out = run(self.clean)
        self.assertEqual(status, 0, out)

    def test_each_breach_fails_naming_the_file_the_include_and_the_layers(self):
        cases = [
            # name, file, planted line, what the report must say
            ("upward", "foundation/Utilities.cpp", '#include "merge/GridController.h"',
             ["src/foundation/Utilities.cpp", "merge/GridController.h", "(foundation)",
              "(merge)"]),
            ("guarded", "merge/DustBin.cpp",
             '#if __has_include("tutorial/Gone.h")\n#endif',
             ["src/merge/DustBin.cpp", "tutorial/Gone.h", "(merge)", "(tutorial)"]),
            ("angled", "services/AdController.cpp", "#include <match/LoadRaceTrack.h>",
             ["src/services/AdController.cpp", "match/LoadRaceTrack.h", "(services)",
              "(match)"]),
            ("platform reaches gameplay", "platform/ui/Text.cpp",
             '#include "foundation/Utilities.h"',
             ["src/platform/ui/Text.cpp", "foundation/Utilities.h"]),
            ("gameplay reaches the host", "fight/DieEffect.cpp", '#include "app/Console.h"',
             ["src/fight/DieEffect.cpp", "app/Console.h"]),
        ]
        for name, file, line, said in cases:
            with self.subTest(name):
                status, out = self.planted(name, file, line)
                self.assertNotEqual(status, 0, out)
                self.assertEqual(len(out.splitlines()), 1, out)
                for words in said:
                    self.assertIn(words, out)

    def test_a_folder_of_no_layer_fails(self):
        status, out = self.planted("new folder", "arcade/Arcade.cpp", '#include "merge/DustBin.h"')
        self.assertNotEqual(status, 0, out)
        self.assertIn("src/arcade/", out)

    def test_a_downward_include_passes(self):
        status, out = self.planted("downward", "tutorial/IdleCaption.cpp",
                                   '#include "merge/GridController.h"')
        self.assertEqual(status, 0, out)


if __name__ == "__main__":
    unittest.main()
