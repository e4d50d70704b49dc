"""The files a GNU ld link took code from, read from its map (-Wl,-Map):
each archive a member was pulled from, and each object file loaded whole."""

import os
import re

# "libz.a(deflate.o)" opens a line of the map's first section for every
# archive member the link pulled in.
_MEMBER = re.compile(r"^(\S+?\.a)\([^)]*\)")
# Loaded input files; archives among them count only through their members.
_LOAD = re.compile(r"^LOAD (\S+)$")
_MEMBERS_END = ("Discarded input sections", "Allocating common symbols", "Memory Configuration")


def linked_inputs(map_text, link_dir):
    """Absolute paths, sorted, of every archive and object that went into the
    program; relative names in the map are taken from link_dir."""
    found = set()
    in_members = True
    for line in map_text.splitlines():
        if line.startswith(_MEMBERS_END):
            in_members = False
        member = _MEMBER.match(line) if in_members else None
        if member:
            found.add(member.group(1))
            continue
        load = _LOAD.match(line)
        if load and not load.group(1).endswith(".a"):
            found.add(load.group(1))
    if not found:
        raise ValueError("the link map names no input file")
    return sorted(os.path.normpath(os.path.join(link_dir, name)) for name in found)
