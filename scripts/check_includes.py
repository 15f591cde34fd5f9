#!/usr/bin/env python3
"""Checks every #include of engine/, game/, content/ and app/ against scripts/include_graph.txt.

usage: check_includes.py [--root DIR] [--rules FILE]

Fails (exit 1, one line per fault) on an include that points up a layer, into a room its room
may not reach, at a window/GL/audio header outside the backends, at a path that names no
layer, at a repository header in angle brackets, from a folder that is no declared room; on a
cycle in the rules themselves; and on a "pending" line whose include is gone. Exit 2 on a
malformed rules file.
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".hpp", ".h", ".inl")
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s*<([^>]+)>")


class RulesError(Exception):
    pass


class Rules:
    def __init__(self):
        self.layers = []
        self.rooms = {}  # room -> rooms it includes directly
        self.platform_prefixes = []
        self.platform_rooms = {}  # room -> allowed header prefixes
        self.pending = set()  # (file, included path)
        self.files = {}  # file -> room, for files kept in another room's folder

    def layer_of(self, room):
        return room.split("/", 1)[0]

    def room_of(self, path):
        """The declared room of a repository path, or None."""
        if path in self.files:
            return self.files[path]
        parts = path.split("/")
        if len(parts) >= 3 and parts[0] + "/" + parts[1] in self.rooms:
            return parts[0] + "/" + parts[1]
        if parts[0] in self.rooms:
            return parts[0]
        return None


def parse_rules(path):
    rules = Rules()
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            where = f"{path}:{number}"
            if line.startswith("pending "):
                match = re.fullmatch(r"pending\s+(\S+)\s*->\s*(\S+)", line)
                if not match:
                    raise RulesError(f"{where}: expected 'pending <file> -> <include>'")
                rules.pending.add((match.group(1), match.group(2)))
                continue
            key, sep, value = line.partition(":")
            if not sep:
                raise RulesError(f"{where}: expected '<key>: <values>'")
            words = key.split()
            values = value.split()
            if words == ["layers"]:
                rules.layers = values
            elif len(words) == 2 and words[0] == "room":
                if words[1] in rules.rooms:
                    raise RulesError(f"{where}: room {words[1]} declared twice")
                rules.rooms[words[1]] = values
            elif len(words) == 2 and words[0] == "files":
                for file in values:
                    if file in rules.files:
                        raise RulesError(f"{where}: file {file} given to two rooms")
                    rules.files[file] = words[1]
            elif words == ["platform-headers"]:
                rules.platform_prefixes = values
            elif len(words) == 2 and words[0] == "platform-room":
                rules.platform_rooms[words[1]] = values
            else:
                raise RulesError(f"{where}: unknown key '{key.strip()}'")
    if not rules.layers:
        raise RulesError(f"{path}: no 'layers' line")
    for room, deps in rules.rooms.items():
        if rules.layer_of(room) not in rules.layers:
            raise RulesError(f"{path}: room {room} is in no layer")
        for dep in deps:
            if dep not in rules.rooms:
                raise RulesError(f"{path}: room {room} includes undeclared room {dep}")
            if rules.layer_of(dep) != rules.layer_of(room):
                raise RulesError(f"{path}: room {room} lists {dep} of another layer (layers order those)")
    for file, room in rules.files.items():
        if room not in rules.rooms:
            raise RulesError(f"{path}: file {file} is given to undeclared room {room}")
    cycle = find_cycle(rules.rooms)
    if cycle:
        raise RulesError(f"{path}: the room lines form a cycle: {' -> '.join(cycle)}")
    return rules


def find_cycle(graph):
    """A cycle of `graph` as a list of nodes (first repeated at the end), or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for dep in graph.get(node, []):
            if state.get(dep) == "open":
                return stack[stack.index(dep):] + [dep]
            if dep not in state:
                found = visit(dep)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def reachable(rules):
    """room -> every room of its layer it may include (itself included)."""
    closure = {}
    for room in rules.rooms:
        seen = {room}
        todo = [room]
        while todo:
            for dep in rules.rooms[todo.pop()]:
                if dep not in seen:
                    seen.add(dep)
                    todo.append(dep)
        closure[room] = seen
    return closure


def source_files(root, layers):
    for layer in layers:
        for folder, dirs, files in os.walk(os.path.join(root, layer)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(folder, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/")


def check(root, rules):
    faults = []
    closure = reachable(rules)
    rank = {layer: i for i, layer in enumerate(rules.layers)}
    pending_seen = set()
    for path in source_files(root, rules.layers):
        room = rules.room_of(path)
        if room is None:
            faults.append(f"{path}: its folder is no room of {os.path.basename(RULES_NAME)}")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as handle:
            lines = handle.readlines()
        for number, line in enumerate(lines, 1):
            where = f"{path}:{number}"
            match = QUOTED.match(line)
            if match:
                target = match.group(1)
                fault = include_fault(rules, closure, rank, path, room, target)
                if fault and (path, target) in rules.pending:
                    pending_seen.add((path, target))
                elif fault:
                    faults.append(f"{where}: includes \"{target}\": {fault}")
                continue
            match = ANGLED.match(line)
            if match:
                header = match.group(1)
                if header.split("/", 1)[0] in rank:
                    faults.append(f"{where}: includes <{header}>: the repository's own headers are "
                                  "included with quotes, so that their rooms are checked")
                elif any(header.startswith(p) for p in rules.platform_prefixes):
                    allowed = rules.platform_rooms.get(room, [])
                    if not path.endswith(".cpp") or not any(header.startswith(p) for p in allowed):
                        faults.append(f"{where}: includes <{header}>: window, GL and audio headers "
                                      "belong to the backends' .cpp files only")
    for path, target in sorted(rules.pending - pending_seen):
        faults.append(f"pending {path} -> {target}: no longer found; remove its line from the rules")
    return faults


def include_fault(rules, closure, rank, path, room, target):
    layer = rules.layer_of(room)
    target_layer = target.split("/", 1)[0]
    if target_layer not in rank:
        return "a quoted include starts with its layer (engine/, game/, content/, app/)"
    if rank[target_layer] > rank[layer]:
        return f"layer {layer} may not include the higher layer {target_layer}"
    if target_layer != layer:
        return None
    target_room = rules.room_of(target)
    if target_room is None:
        return "names no declared room"
    if target_room not in closure[room]:
        return f"room {room} may not include room {target_room}"
    return None


RULES_NAME = "scripts/include_graph.txt"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        help="repository root (default: the checkout holding this script)")
    parser.add_argument("--rules", help="rules file (default: <root>/" + RULES_NAME + ")")
    args = parser.parse_args()
    rules_path = args.rules or os.path.join(args.root, RULES_NAME)
    try:
        rules = parse_rules(rules_path)
    except (OSError, RulesError) as error:
        print(f"check_includes: {error}", file=sys.stderr)
        return 2
    faults = check(args.root, rules)
    for fault in faults:
        print(fault)
    count = sum(1 for _ in source_files(args.root, rules.layers))
    print(f"check_includes: {count} files, {len(rules.pending)} pending edges, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
