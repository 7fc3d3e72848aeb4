#!/usr/bin/env python3
"""Checks every #include of src/ and tests/platform/ against the layers of the game.

    app -> content, render -> game (state gameplay missions vehicles frontend audio ads) -> platform

Arrows point down only. A file's folder tells its layer; an include of a project header names
the layer it reaches, and must be one the including layer may use. Run with no arguments from
anywhere; exits 1 and prints one line per broken rule, naming the file, the include and the rule.

Each layer is also a library of its own (src/CMakeLists.txt: motorcade_platform_base,
motorcade_platform, motorcade_kits, motorcade_game, motorcade_content, motorcade_render) that
links only the layers below it; this check is what makes a wrong include fail, with the rule.

A new folder inside a layer (src/platform/kits/Foo/, src/missions/levels/) needs no edit here:
it takes the layer of the folder above it. A new folder of src/platform/ is in the platform
layer. A new top folder of src/ must be given a layer in LAYERS below, and the checker says so
rather than let it pass unchecked.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# layer -> (the folders of src/ that make it, the layers it may include besides its own)
LAYERS = {
    # The engine's base. core sits above input/ and storage/: the engine composes the scenes'
    # input state and saved preferences (Scene::input(), Scene::prefs()), and those two folders
    # use of core only what every platform folder does (log, time, engine systems).
    "platform base": (["platform/core", "platform/input", "platform/storage"], []),
    # Every other folder of platform/, a new one included.
    "platform": (["platform"], ["platform base"]),
    # Kits are engine-side machinery on top of the rest of the platform; they know no game names.
    "kits": (["platform/kits"], ["platform base", "platform"]),
    "game": (["state", "gameplay", "missions", "vehicles", "frontend", "audio", "ads"],
             ["platform base", "platform", "kits"]),
    "content": (["content"], ["platform base", "platform", "kits", "game"]),
    # The renderer draws what the scene holds and knows nothing of the game.
    "render": (["render"], ["platform base", "platform", "kits"]),
    "app": (["app"], ["platform base", "platform", "kits", "game", "content", "render"]),
    # Made of no folder of src/: what tests/platform/ may use.
    "platform tests": ([], ["platform base", "platform", "kits"]),
}

# Test folders that keep their layer's rule, so that their program links that layer only;
# `tests/common/` files with a layer of their own (the other fixtures may include anything).
TEST_LAYERS = {
    "tests/platform/": "platform tests",
}
TEST_FIXTURE_LAYERS = {
    "common/EngineFixture.h": "platform base",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def folder_layer(path):
    """The layer of a path relative to src/, or None when no layer holds it."""
    best = None
    for layer, (folders, _) in LAYERS.items():
        for folder in folders:
            if (path == folder or path.startswith(folder + "/")) and (best is None or len(folder) > len(best[1])):
                best = (layer, folder)
    return best[0] if best else None


def allowed(layer):
    return {layer, *LAYERS[layer][1]}


def include_layer(include, including_file):
    """The layer an include reaches, or None for a header outside the project's layers."""
    if include in TEST_FIXTURE_LAYERS:
        return TEST_FIXTURE_LAYERS[include]
    if (including_file.parent / include).exists():  # a neighbour, as "StorageTestSupport.h"
        relative = (including_file.parent / include).resolve().relative_to(ROOT).as_posix()
        if relative.startswith("src/"):
            return folder_layer(relative[len("src/"):])
        return None
    top = include.split("/")[0]
    if top == "platform" or any(top == f.split("/")[0] for fs, _ in LAYERS.values() for f in fs):
        return folder_layer(include) or "unknown:" + include
    return None


def rule_text(layer):
    return f"{layer} may include only {', '.join([layer, *LAYERS[layer][1]])}"


def check_file(path, layer, who):
    problems = []
    text = path.read_text(encoding="utf-8", errors="replace")
    for match in INCLUDE.finditer(text):
        include = match.group(1)
        reached = include_layer(include, path)
        if reached is None or reached in allowed(layer):
            continue
        line = text.count("\n", 0, match.start()) + 1
        where = f"{path.relative_to(ROOT).as_posix()}:{line}"
        if reached.startswith("unknown:"):
            problems.append(f'{where}: includes "{include}", which is in no layer '
                            f"(give its folder a layer in tools/check_layers.py)")
        else:
            problems.append(f'{where}: includes "{include}" ({reached}): {who}: {rule_text(layer)} '
                            "(arrows point down: app -> content, render -> game -> platform)")
    return problems


def sources(folder):
    return sorted(p for p in folder.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())


def main():
    problems = []
    src = ROOT / "src"
    for path in sources(src):
        relative = path.relative_to(src).as_posix()
        if "/" not in relative:
            continue  # CMake files at the top of src/
        layer = folder_layer(relative)
        if layer is None:
            problems.append(f"src/{relative}: its folder is in no layer (give it one in tools/check_layers.py)")
            continue
        problems += check_file(path, layer, f"src/{relative.rsplit('/', 1)[0]}/ is {layer}")
    for prefix, layer in TEST_LAYERS.items():
        for path in sources(ROOT / prefix):
            problems += check_file(path, layer, f"{prefix} builds without the game")
    for include, layer in TEST_FIXTURE_LAYERS.items():
        problems += check_file(ROOT / "tests" / include, layer, f"tests/{include} is a fixture of the platform tests")
    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} include(s) break the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
