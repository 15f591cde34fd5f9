#!/usr/bin/env python3
"""The include checker: the checkout passes, planted wrong includes fail, the rules stay sound.

usage: check_includes_test.py <repository root>
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = None


def run_checker(root, rules=None):
    command = [sys.executable, os.path.join(ROOT, "scripts", "check_includes.py"), "--root", root]
    if rules:
        command += ["--rules", rules]
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    return done.returncode, done.stdout + done.stderr


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as handle:
        handle.write(text)


class CheckoutTest(unittest.TestCase):
    def test_checkout_passes(self):
        code, output = run_checker(ROOT)
        self.assertEqual(code, 0, output)


class PlantedIncludeTest(unittest.TestCase):
    """Each case copies the real tree, plants one line, and expects the named fault."""

    CASES = [
        ("engine/core/object.hpp", '#include "game/gameplay/gameplay.hpp"', "higher layer game"),
        ("engine/math/vector3.hpp", '#include "engine/core/object.hpp"', "room engine/math may not include room engine/core"),
        ("engine/core/log.hpp", '#include "engine/core/object.hpp"', "room engine/log may not include room engine/core"),
        ("engine/render/camera.hpp", '#include "engine/ui/canvas.hpp"', "room engine/render may not include room engine/ui"),
        ("game/util/math_helper.hpp", '#include "game/gameplay/gameplay.hpp"', "room game/util may not include room game/gameplay"),
        ("game/settings/game_settings.cpp", '#include "game/vehicle/car.hpp"', "room game/settings may not include room game/vehicle"),
        ("game/vehicle/hud.cpp", '#include "game/ai/vehicle_police_ai.hpp"', "room game/vehicle may not include room game/ai"),
        ("game/vehicle/car.cpp", '#include "game/gameplay/barricade.hpp"', "room game/vehicle may not include room game/gameplay"),
        ("game/ai/spline_helper.cpp", '#include "game/gameplay/gameplay.hpp"', "room game/ai may not include room game/gameplay"),
        ("game/online/photon_view.hpp", '#include "game/race/race_hud.hpp"', "room game/online may not include room game/race"),
        ("game/core/app_manager.cpp", '#include "content/content_registry.hpp"', "higher layer content"),
        ("content/autopilot.cpp", '#include "app/game_host.hpp"', "higher layer app"),
        ("game/ui/fade.cpp", "#include <SDL2/SDL.h>", "backends' .cpp files only"),
        ("engine/platform/sdl_input.hpp", "#include <SDL2/SDL.h>", "backends' .cpp files only"),
        ("engine/core/object.cpp", "#include <epoxy/gl.h>", "backends' .cpp files only"),
        ("game/ui/fade.cpp", '#include "fade.hpp"', "starts with its layer"),
        ("game/settings/game_settings.cpp", "#include <game/vehicle/car.hpp>", "included with quotes"),
    ]

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="check-includes-")
        cls.tree = os.path.join(cls.scratch, "tree")
        for layer in ("engine", "game", "content", "app"):
            shutil.copytree(os.path.join(ROOT, layer), os.path.join(cls.tree, layer),
                            ignore=shutil.ignore_patterns("data"))
        os.makedirs(os.path.join(cls.tree, "scripts"))
        shutil.copy(os.path.join(ROOT, "scripts", "include_graph.txt"), os.path.join(cls.tree, "scripts"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_planted_includes_fail(self):
        for path, line, fault in self.CASES:
            with self.subTest(path=path, line=line):
                full = os.path.join(self.tree, path)
                self.assertTrue(os.path.exists(full), path)
                with open(full, encoding="utf-8") as handle:
                    original = handle.read()
                try:
                    with open(full, "w", encoding="utf-8") as handle:
                        handle.write(line + "\n" + original)
                    code, output = run_checker(self.tree)
                finally:
                    with open(full, "w", encoding="utf-8") as handle:
                        handle.write(original)
                self.assertEqual(code, 1, output)
                self.assertIn(f"{path}:1: ", output)
                self.assertIn(fault, output)

    def test_unplanted_copy_passes(self):
        code, output = run_checker(self.tree)
        self.assertEqual(code, 0, output)

    def test_file_in_undeclared_folder_fails(self):
        write(self.tree, "game/newroom/thing.hpp", "#pragma once\n")
        try:
            code, output = run_checker(self.tree)
        finally:
            shutil.rmtree(os.path.join(self.tree, "game", "newroom"))
        self.assertEqual(code, 1, output)
        self.assertIn("game/newroom/thing.hpp: its folder is no room", output)


class RulesTest(unittest.TestCase):
    """Small trees with their own rules: the pending list and the rules' own soundness."""

    RULES = """layers: engine game
room engine/core:
room game/low:
room game/high: game/low
{extra}
"""

    def run_tree(self, files, extra=""):
        with tempfile.TemporaryDirectory(prefix="check-includes-") as root:
            for path, text in files.items():
                write(root, path, text)
            rules = os.path.join(root, "rules.txt")
            with open(rules, "w", encoding="utf-8") as handle:
                handle.write(self.RULES.format(extra=extra))
            return run_checker(root, rules)

    def test_cases(self):
        low_up = {"game/low/a.hpp": '#include "game/high/b.hpp"\n', "game/high/b.hpp": ""}
        cases = [
            ("down is fine", {"game/high/b.hpp": '#include "game/low/a.hpp"\n#include "engine/core/c.hpp"\n'}, "", 0, None),
            ("up fails", low_up, "", 1, "room game/low may not include room game/high"),
            ("pending up passes", low_up, "pending game/low/a.hpp -> game/high/b.hpp", 0, None),
            ("pending covers only its own file", {**low_up, "game/low/z.hpp": '#include "game/high/b.hpp"\n'},
             "pending game/low/a.hpp -> game/high/b.hpp", 1, "game/low/z.hpp:1: "),
            ("stale pending fails", {"game/low/a.hpp": ""}, "pending game/low/a.hpp -> game/high/b.hpp", 1,
             "no longer found"),
            ("cycle in the rules", {}, "room game/top: game/high\nroom game/loop: game/top game/loop2\n"
             "room game/loop2: game/loop", 2, "cycle"),
            ("undeclared dependency", {}, "room game/top: game/nowhere", 2, "undeclared room"),
            ("cross-layer room line", {}, "room game/top: engine/core", 2, "another layer"),
            ("a file given to a lower room", {"game/low/log.hpp": "", "game/high/b.hpp": "",
             "game/other/c.hpp": '#include "game/low/log.hpp"\n'},
             "room game/base:\nroom game/other: game/base\nfiles game/base: game/low/log.hpp", 0, None),
            ("only the files given", {"game/low/log.hpp": "", "game/low/a.hpp": "",
             "game/other/c.hpp": '#include "game/low/a.hpp"\n'},
             "room game/base:\nroom game/other: game/base\nfiles game/base: game/low/log.hpp", 1,
             "room game/other may not include room game/low"),
            ("file given to an undeclared room", {}, "files game/nowhere: game/low/a.hpp", 2, "undeclared room"),
            ("commented include still counts", {"game/low/a.hpp": '  #  include "game/high/b.hpp"\n'}, "", 1,
             "may not include"),
        ]
        for name, files, extra, expected, fault in cases:
            with self.subTest(name):
                code, output = self.run_tree(files, extra)
                self.assertEqual(code, expected, output)
                if fault:
                    self.assertIn(fault, output)


if __name__ == "__main__":
    ROOT = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=1)
