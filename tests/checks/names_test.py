#!/usr/bin/env python3
"""The borrowed-names check on a scratch copy of the tree: the copy as it is passes; each kind of
miss planted in it fails the check; what the allow-list keeps and look-alikes of our own pass.

Usage: tests/checks/names_test.py   (ctest runs it; it never writes to the checkout)
"""
import importlib.machinery
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import types

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = "scripts/checks/names"
ALLOWED = "scripts/checks/foreign-names-allowed.txt"


def w(*pieces):
    """A listed name spelled in pieces, so that this file itself stays clean."""
    return "".join(pieces)


def git(cwd, *args):
    return subprocess.run(["git", "-C", cwd, *args], capture_output=True, text=True, check=True)


def glb(nodes):
    """A binary glTF file whose JSON names the given nodes (no buffer)."""
    doc = json.dumps({"asset": {"version": "2.0"}, "nodes": [{"name": n} for n in nodes]})
    chunk = doc.encode()
    chunk += b" " * ((4 - len(chunk) % 4) % 4)
    body = struct.pack("<II", len(chunk), 0x4E4F534A) + chunk
    return b"glTF" + struct.pack("<II", 2, 12 + len(body)) + body


def tree_files():
    """The checkout's own files, as the check itself lists them."""
    loader = importlib.machinery.SourceFileLoader("names_check", os.path.join(ROOT, CHECK))
    module = types.ModuleType(loader.name)
    module.__file__ = loader.path
    loader.exec_module(module)
    return module.tracked_files()


class Scratch:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="names-check-")
        for path in filter(None, tree_files()):
            src = os.path.join(ROOT, path)
            if not os.path.isfile(src):
                continue  # deleted in the work tree
            dst = os.path.join(self.dir, path)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copy2(src, dst)
        git(self.dir, "init", "-q")
        git(self.dir, "config", "user.email", "check@example.invalid")
        git(self.dir, "config", "user.name", "check")
        git(self.dir, "add", "-A")
        git(self.dir, "commit", "-q", "-m", "A scratch copy of the tree")

    def run(self):
        p = subprocess.run([os.path.join(self.dir, CHECK)], capture_output=True, text=True)
        return p.returncode, p.stdout + p.stderr

    def write(self, path, data, append=True):
        full = os.path.join(self.dir, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        mode = ("ab" if append else "wb") if isinstance(data, bytes) else ("a" if append else "w")
        with open(full, mode) as f:
            f.write(data)
        if git(self.dir, "ls-files", path).stdout == "":
            git(self.dir, "add", path)

    def restore(self):
        git(self.dir, "reset", "-q", "--hard")
        git(self.dir, "clean", "-qfd")


failures = []


def expect(scratch, ok, what, where=None):
    code, out = scratch.run()
    if ok and code != 0:
        failures.append(f"{what}: the check failed on it\n{out}")
    elif not ok and code == 0:
        failures.append(f"{what}: the check passed it")
    elif not ok and where and where not in out:
        failures.append(f"{what}: the check failed without naming {where}\n{out}")
    scratch.restore()


def main():
    s = Scratch()
    try:
        expect(s, True, "the tree as it is")

        # Every kind of miss at once, in files of their own and a commit's message: one run must
        # name each of them.
        git(s.dir, "commit", "-q", "--allow-empty", "-m", "Moves the " + w("Player", "Prefs") + " rows")
        sha = git(s.dir, "rev-parse", "HEAD").stdout.strip()
        misses = [
            ("another case", "src/merge/PlantedCase.cpp", "int " + w("RECT", "TRANSFORM") + ";"),
            ("snake case", "src/merge/PlantedSnake.cpp", "int " + w("player", "_prefs") + "_key;"),
            ("inside a longer identifier", "src/ui/PlantedLonger.h",
             "int my" + w("Player", "Prefs") + "Key = 0;"),
            ("a plural", "tests/merge/PlantedPlural.cpp", "// all " + w("Game", "Objects")),
            ("the README", "README.md", "Built like a " + w("Uni", "ty") + " game."),
            ("CMakeLists.txt", "CMakeLists.txt", "# " + w("Fire", "base") + " here"),
            ("cmake/", "cmake/WebGame.cmake", "# " + w("Set", "Active")),
            ("bench/", "bench/Planted.cpp", "void " + w("Late", "Update") + "();"),
            ("fuzz/", "fuzz/Planted.cpp", "auto t = " + w("delta", "Time") + ";"),
            ("web/", "web/planted.js", "const " + w("rect", "Transform") + " = 1;"),
            ("kebab case", "web/planted.css", "." + w("player", "-prefs") + "-row { }"),
            ("a scene file", "assets/scenes/Planted.json",
             '{"objects": [{"name": "' + w("Main", " ", "Camera") + '"}]}'),
            ("a timed call by name with a blank", "src/fight/PlantedCall.cpp",
             w("Inv", "oke") + ' ("Spawn", 2.0f);'),
            ("a tween's start-from call", "src/fight/PlantedTween.cpp",
             "tween." + w("Fr", "om") + "();"),
        ]
        for _, path, text in misses:
            s.write(path, "\n" + text + "\n")
        misses.append(("a model's JSON chunk", "assets/models/Planted.glb (JSON chunk)", ""))
        s.write("assets/models/Planted.glb", glb(["Body", w("Game", "Object")]), append=False)
        misses.append(("a commit message", "commit " + sha[:12], ""))
        code, out = s.run()
        if code == 0:
            failures.append("the planted misses: the check passed them")
        for what, where, text in misses:
            if not any(line.startswith(where + ":") and text.strip() in line
                       for line in out.splitlines()):
                failures.append(f"{what}: the check did not name {where}\n{out}")

        # The commit is history now: on the allow-list by its hash, it passes.
        s.restore()
        s.write(ALLOWED, f"commit {sha} history: the message cannot be rewritten\n")
        git(s.dir, "commit", "-q", "-am", "Allows the commit above")
        expect(s, True, "a commit message on the allow-list")

        passes = [
            ("a name the allow-list keeps", "src/fight/Planted.cpp",
             "void DoScaleUpAnimation();\n"),
            ("our own words that hold a listed one only as letters", "src/merge/Planted.cpp",
             "int community = 0; int fromCell = 1; auto x = Array.from(list);\n"),
            ("a notification's call", "src/merge/Planted.cpp", "changed." + w("Inv", "oke") + "();\n"),
        ]
        for _, path, text in passes:
            s.write(path, text)
        expect(s, True, "; ".join(what for what, _, _ in passes))

        # A shallow clone lacks the commit that brought the check: it checks what it holds.
        shallow = os.path.join(s.dir, "shallow")
        subprocess.run(["git", "clone", "-q", "--depth", "1", "file://" + s.dir, shallow],
                       check=True, capture_output=True)
        code, out = subprocess.run([os.path.join(shallow, CHECK)], capture_output=True,
                                   text=True).returncode, ""
        if code != 0:
            failures.append("a shallow clone: the check failed on it")
        shutil.rmtree(shallow)

        # A copy with no git at all is checked file by file.
        shutil.rmtree(os.path.join(s.dir, ".git"))
        expect_plain = subprocess.run([os.path.join(s.dir, CHECK)], capture_output=True)
        if expect_plain.returncode != 0:
            failures.append("a copy without git: the check failed on it")
        with open(os.path.join(s.dir, "docs", "Planted.md"), "w") as f:
            f.write("Like " + w("Player", "Prefs") + ".\n")
        if subprocess.run([os.path.join(s.dir, CHECK)], capture_output=True).returncode == 0:
            failures.append("a copy without git: the check passed a planted miss")
    finally:
        shutil.rmtree(s.dir, ignore_errors=True)

    for f in failures:
        print("FAIL:", f)
    print(f"names check test: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
