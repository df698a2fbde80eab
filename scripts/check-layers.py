#!/usr/bin/env python3
"""Checks that includes between the top-level folders only point down.

Each folder of LAYERS may include its own headers and those of the folders
listed before it, never one listed after it. The test, benchmark and fuzz
folders may include anything, and nothing may include them. A top-level
folder that holds sources but has no place in the order is an error too, so a
new folder is placed deliberately.

The system's own code speaks the Windows-shaped layer only: outside
platform/, outside/ and tools/ (and the free folders) it includes no POSIX or
Linux library header and calls none of POSIX_CALLS.

Inside platform/ and table/ the folders have an order of their own
(INNER_ORDERS), checked the same way; the files directly in such a layer
(platform/'s base types and the display driver's interface) lie below every
folder of it and include only each other.

A link runs up as surely as an include: a source may not define a class's
member or a free function that a header of a lower folder declares, whether
the source includes that header directly or through other headers (the lower
folder would then need the higher one to link), and whether the definition is
written bare, inside its namespace or qualified by it (platform::Trace); a
helper in the source's anonymous namespace is its own. The few kept on
purpose are named in KEPT_ABOVE_DECLARATION with their reason.

My seat's table actions leave the program (table/, app/) by one door: only
the network client names the library's client class (CTablehub) and its raw
record and trusted exit (SendMsg, TrustExitGame), and only the client and its
sender name the client's line of records (CActionLine). The client keeps both
as private bases, which the compiler guards against every cast but a C-style
one; this check guards that one too (DOOR_NAMES).

Usage: check-layers.py [--root DIR]   (DIR defaults to the repository root)
Exit status 0 when every include points down, 1 otherwise, 2 on bad usage.
"""

import argparse
import functools
import os
import re
import sys

# Lowest first.
LAYERS = [
    "assets",  # the resource script's ids, which include nothing
    "platform",  # the Windows-shaped layer over Linux
    "outside",  # stand-ins for the outside libraries
    "knbase05",  # random numbers and MD5
    "knclientbase05",  # socket layer, launch record, base services, utilities
    "kngif",  # GIF89 decoding and memory images
    "knclubpub",  # owner-drawn dialog and hover button
    "knclientUI05",  # the UI kit
    "Tablehub",  # the exported client class: top of libTablehub.so
    "game",  # the rule book
    "services",  # the program's log, folder, message boxes and lock
    "sprite",  # the sprite engine and themes
    "table",  # the table window
    "app",  # the application shell: top of Pellor
    "tools",  # the local table host and the asset generator
]
FREE = {"tests", "bench", "fuzz"}

# The folders inside a layer, lowest first, and how a message names the layer.
INNER_ORDERS = {
    "platform": [
        "system",  # the event loop, the clock, threads, files, ini, registry, modules
        "gdi",  # device contexts, surfaces, bitmaps, blits, regions
        "text",  # fonts and text output on device contexts
        "images",  # picture files into bitmaps
        "window",  # the window tree, messages, timers, input, cursors, the clipboard
        "resources",  # the resource script, icons, cursors and dialog templates by id
        "controls",  # dialogs and the standard controls
        "net",  # sockets, notified through the message queue
        "sound",  # wave output, the mixer, MCI
        "display",  # the drivers: headless and SDL, over everything above
    ],
    "table": [
        "common",  # the window's ids, fields, viewpoint and rules every part reads
        "client",  # the network client, the record kinds and the receive gate
        "records",  # the record handling and the view it shows records through
        "cards",  # the card painter, the layouts and the cards as sprites
        "panes",  # the panes, the seat marks, the table's information and tips
        "window",  # the table window that owns and wires the parts
    ],
}
INNER_NAMES = {"platform": "the platform's", "table": "the table's"}
INNER_BASE = ""  # the files directly in the layer

# Where Linux may be spoken: the layer over it, the stand-ins for the outside
# libraries, and the local programs in tools/ (which are Linux programs).
SPEAKS_LINUX = {"platform", "outside", "tools"}
# Headers of POSIX and of the Linux libraries the platform layer wraps.
LINUX_HEADER = re.compile(
    r"^(unistd|strings|pthread|dirent|fcntl|dlfcn|poll|netdb|termios|libgen|fnmatch|glob|"
    r"semaphore|spawn|syslog|execinfo|ft2build|png|jpeglib|gif_lib|zlib|fluidsynth|mpg123|"
    r"SDL[^/]*)\.h$|^(sys|netinet|arpa|SDL2|freetype|X11|curl|litehtml)/")
# POSIX calls that have a Windows-shaped stand-in in platform/.
POSIX_CALLS = [
    "localtime_r", "gmtime_r", "strcasecmp", "strncasecmp", "strtok_r", "strndup",
    "usleep", "nanosleep", "clock_gettime", "gettimeofday", "getpid", "setenv", "unsetenv",
    "realpath", "readlink", "opendir", "readdir", "closedir",
]
# A call by its bare or globally qualified name, not a member or another
# namespace's function of the same name.
POSIX_CALL = re.compile(r"(?<![\w.>:])(?:(?<![\w>])::)?\b(" + "|".join(POSIX_CALLS) + r")\s*\(")
STRING_OR_COMMENT = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|//|/\*')

# The names only the network client's own files may write in the program,
# and those files: any other mention is a way round the door.
DOOR_PROGRAM = {"table", "app"}
DOOR_NAMES = {
    "CTablehub": {"table/client/GameNetClient.h", "table/client/GameNetClient.cpp",
                  "table/client/GameNetClientChat.cpp"},
    "SendMsg": {"table/client/GameNetClient.h"},
    "TrustExitGame": {"table/client/GameNetClient.h"},
    "CActionLine": {"table/client/GameNetClient.h", "table/client/ActionSender.h"},
}
DOOR_NAME = re.compile(r"\b(" + "|".join(DOOR_NAMES) + r")\b")

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".c", ".cc", ".cpp", ".cxx", ".inl", ".ipp")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def is_build_tree(path):
    return os.path.exists(os.path.join(path, "CMakeCache.txt"))


def top_folders(root):
    """The top-level folders worth scanning: not hidden, not a build tree."""
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if os.path.isdir(path) and not name.startswith(".") and not is_build_tree(path):
            yield name


def sources(root, folder):
    for directory, subdirs, files in os.walk(os.path.join(root, folder)):
        subdirs[:] = sorted(d for d in subdirs if not d.startswith("."))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, name)


def included_path(root, source, target, quoted):
    """The folders of the path an include names, or None when it names none of ours."""
    if quoted and target.startswith("."):
        # A relative path: resolve it against the including file.
        resolved = os.path.normpath(os.path.join(os.path.dirname(source), target))
        relative = os.path.relpath(resolved, root)
        if relative.startswith(".."):
            return None
        target = relative
    parts = target.replace("\\", "/").split("/")
    if len(parts) < 2:
        return None  # a file beside the source, or a system header
    return parts


def inner_folder(parts):
    """The folder of a path inside its layer (INNER_BASE for the layer's own files)."""
    return parts[1] if len(parts) > 2 else INNER_BASE


def check_inner_include(shown, number, target, source_parts, parts, folders, problems):
    layer = source_parts[0]
    order = INNER_ORDERS[layer]
    rank = {name: index for index, name in enumerate([INNER_BASE] + order)}
    mine, other = inner_folder(source_parts), inner_folder(parts)
    if other == mine or mine not in rank:
        return
    if other not in rank:
        if other in folders:
            problems.append(f"{shown}:{number}: includes {target} from {layer}/{other}/, "
                            f"which has no place in {INNER_NAMES[layer]} folder order")
        return
    if rank[other] > rank[mine]:
        where = f"{layer}/{mine}/" if mine else f"{layer}/'s own files"
        problems.append(f"{shown}:{number}: includes {target}: {layer}/{other}/ lies above "
                        f"{where} in {INNER_NAMES[layer]} folder order")


def check(root):
    """Gives the list of problems found under root."""
    rank = {name: index for index, name in enumerate(LAYERS)}
    ours = set(top_folders(root))
    known = set(LAYERS) | FREE
    problems = []
    inner = {}
    for layer, order in INNER_ORDERS.items():
        inner[layer] = set(top_folders(os.path.join(root, layer))) if layer in ours else set()
        for name in sorted(inner[layer] - set(order)):
            if any(sources(root, os.path.join(layer, name))):
                problems.append(f"{layer}/{name}/: holds sources but has no place in "
                                f"{INNER_NAMES[layer]} folder order")
    for folder in sorted(ours):
        files = list(sources(root, folder))
        if folder not in known:
            if files:
                problems.append(f"{folder}/: holds sources but has no place in the layer order")
            continue
        for source in files:
            shown = os.path.relpath(source, root)
            with open(source, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1) or match.group(2)
                    parts = included_path(root, source, target, match.group(1) is not None)
                    if parts is None or folder in FREE:
                        continue
                    other = parts[0]
                    if other == folder:
                        if folder in INNER_ORDERS:
                            check_inner_include(shown, number, target, shown.split("/"),
                                                parts, inner[folder], problems)
                        continue
                    if other not in known:
                        if other in ours:
                            problems.append(
                                f"{shown}:{number}: includes {target} from {other}/, "
                                "which has no place in the layer order")
                        continue
                    if other in FREE:
                        problems.append(f"{shown}:{number}: includes {target} from {other}/, "
                                        "which only tests, benchmarks and fuzz targets may use")
                    elif rank[other] > rank[folder]:
                        problems.append(f"{shown}:{number}: includes {target}: {other}/ lies "
                                        f"above {folder}/ in the layer order")
    for folder in sorted(ours & (set(LAYERS) - SPEAKS_LINUX)):
        for source in sources(root, folder):
            check_speaks_windows(root, source, problems)
    for folder in sorted(ours & set(LAYERS)):
        for source in sources(root, folder):
            if source.endswith(".cpp"):
                check_definitions_point_down(root, source, problems)
    for folder in sorted(ours & DOOR_PROGRAM):
        for source in sources(root, folder):
            check_door(root, source, problems)
    return problems


# A name followed by its parameters (a function, or a member as Class::name)
# where a declaration begins, a class or struct named before its body, and a
# namespace opened (named, nested as a::b, or anonymous).
SIGNATURE = re.compile(r"(?!(?:return|else|case|namespace|using|typedef|template|class|struct|enum"
                       r"|if|for|while|switch)\b)(?:[A-Za-z_][\w:<>,\s\*&~]*?\b)??"
                       r"((?:\w+::)*~?\w+)\s*\(")
CLASS_HEAD = re.compile(r"(?:^|;|(?<!enum)\s)(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(?:[A-Z][A-Z0-9_]*_API\s+)?(\w+)"
                        r"\s*(?:final\s*)?(?::[^;]*)?$")
NAMESPACE_HEAD = re.compile(r"(?:^|[;\s])(?:inline\s+)?namespace\b\s*((?:\w+\s*::\s*)*\w+)?\s*$")
EXTERN_HEAD = re.compile(r"(?:^|[;\s])extern\s*$")  # extern "C" {, its string gone
BLOCK_MARK = re.compile(r"[{};\n]")
# Definitions kept above their declaration on purpose: (source, the class
# whose members it defines, or the free function it defines). Each lies in
# one library with its declaration, so its link stays inside.
KEPT_ABOVE_DECLARATION = {
    # The MFC-shaped CDC is one class; its text members are defined with the
    # text engine that draws them, since gdi/ knows no fonts.
    ("platform/text/DcText.cpp", "CDC"),
    # The MFC-shaped CString is one class; LoadString reads the string table,
    # which resources/ holds.
    ("platform/resources/ResourceApi.cpp", "CString"),
    # Cursors are declared with the window's cursor (where a Windows caller
    # finds them); a module's cursor is read from its resources, and a bitmap
    # cursor keeps the icon planes resources/ reads and writes.
    ("platform/resources/ResourceIcons.cpp", "LoadCursor"),
    ("platform/resources/IconObject.cpp", "CreateCursor"),
    # The library's memory image and owner-drawn dialog are declared low,
    # where the GIF decoder and the hover button use them, but load their
    # pictures with the UI kit's picture readers; all of it is one library
    # (libTablehub.so), so the link stays inside.
    ("knclientUI05/KnMemBitmapLoad.cpp", "CKNMemBitmap"),
    ("knclientUI05/KnOwnerFrameDraw.cpp", "CKNOwnerDialog"),
    ("knclientUI05/KnOwnerFrameLoad.cpp", "CKNOwnerDialog"),
}


def rank_of(parts):
    """Where a path's folder lies: its layer, then its folder inside the layer."""
    layer = parts[0]
    if layer not in LAYERS:
        return None
    inner = 0
    if layer in INNER_ORDERS:
        order = [INNER_BASE] + INNER_ORDERS[layer]
        folder = inner_folder(parts)
        if folder not in order:
            return None
        inner = order.index(folder)
    return (LAYERS.index(layer), inner)


def folder_shown(parts):
    folder = inner_folder(parts) if parts[0] in INNER_ORDERS else ""
    return f"{parts[0]}/{folder}/" if folder else f"{parts[0]}/"


def code_only(text):
    """The text without comments and strings, its lines kept."""
    lines, in_comment = [], False
    for line in text.split("\n"):
        code, in_comment = code_of(line, in_comment)
        lines.append(code)
    return "\n".join(lines)


def without_preprocessor(code):
    """The code with its preprocessor lines (and their continuations) blanked,
    its lines kept: a macro's body is no declaration."""
    lines, directive = [], False
    for line in code.split("\n"):
        directive = directive or line.lstrip().startswith("#")
        lines.append("" if directive else line)
        directive = directive and line.rstrip().endswith("\\")
    return "\n".join(lines)


class Scopes:
    """What a source declares where, read by its braces: the places a
    declaration may begin at namespace scope (in no class, function or other
    block, whatever the indentation: the start of each unindented line and
    what follows each brace or semicolon there), the classes declared at
    namespace scope or in another class, and the namespaces named. What an
    anonymous namespace holds is the file's own and is left out."""

    def __init__(self, code):
        self.code = without_preprocessor(code)
        self.starts, self.classes, self.namespaces = [], set(), set()
        stack, head = [], 0  # kinds of the open blocks; where the current head began
        for mark in BLOCK_MARK.finditer(self.code):
            at, char = mark.start(), mark.group()
            at_scope = all(kind in ("namespace", "anonymous") for kind in stack)
            hidden = "anonymous" in stack
            if char == "{":
                text = self.code[head:at]
                named = NAMESPACE_HEAD.search(text) if at_scope else None
                kind = "other"
                if named:
                    kind = "namespace" if named.group(1) else "anonymous"
                    if named.group(1):
                        self.namespaces.update(re.split(r"\s*::\s*", named.group(1)))
                elif at_scope and EXTERN_HEAD.search(text):
                    kind = "namespace"
                elif not hidden and all(k in ("namespace", "class") for k in stack):
                    declared = CLASS_HEAD.search(text)
                    if declared:
                        kind = "class"
                        self.classes.add(declared.group(1))
                stack.append(kind)
            elif char == "}":
                if stack:
                    stack.pop()
            elif char == "\n":
                if at_scope and not hidden and at + 1 < len(self.code) and \
                        not self.code[at + 1].isspace():
                    self.starts.append(at + 1)
                continue
            head = at + 1
            if all(kind == "namespace" for kind in stack):
                self.starts.append(self.skip_space(at + 1))
        if self.code and not self.code[0].isspace():
            self.starts.insert(0, 0)

    def skip_space(self, at):
        while at < len(self.code) and self.code[at].isspace():
            at += 1
        return at

    def signatures(self):
        """Each function named where a declaration begins at namespace scope,
        as a match: once, with its name whole (Class::Class, a return type on
        a line of its own), however many starts reach its parameters."""
        seen = set()
        for start in sorted(set(self.starts)):
            match = SIGNATURE.match(self.code, start)
            if match and match.end() not in seen:
                seen.add(match.end())
                yield match


@functools.lru_cache(maxsize=None)
def declarations(path):
    """The classes, the free functions and the namespaces a header declares at
    namespace scope (read once, however many sources include it)."""
    try:
        with open(path, encoding="utf-8", errors="replace") as text:
            scopes = Scopes(code_only(text.read()))
    except OSError:
        return set(), set(), set()
    functions = {m.group(1) for m in scopes.signatures() if "::" not in m.group(1)}
    return scopes.classes, functions, scopes.namespaces


def definitions(code):
    """(line, name) of every function defined at namespace scope in a source
    (bare, inside its namespace or qualified by it), outside its anonymous
    namespace, a member as Class::name; and the namespaces the source names."""
    scopes = Scopes(code)
    found = []
    for match in scopes.signatures():
        # A definition has its body before any semicolon.
        rest = scopes.code[match.end():]
        body, stop = rest.find("{"), rest.find(";")
        if body < 0 or (0 <= stop < body):
            continue
        found.append((scopes.code.count("\n", 0, match.start(1)) + 1, match.group(1)))
    return found, scopes.namespaces


def quoted_includes(root, source, raw):
    """The paths (as folder parts) of our headers a source includes directly."""
    found = []
    for line in raw.split("\n"):
        match = INCLUDE.match(line)
        if match and match.group(1):
            parts = included_path(root, source, match.group(1), True)
            if parts:
                found.append(tuple(parts))
    return found


@functools.lru_cache(maxsize=None)
def header_includes(root, parts):
    """The headers a header of ours includes directly (read once)."""
    path = os.path.join(root, *parts)
    try:
        with open(path, encoding="utf-8", errors="replace") as text:
            return quoted_includes(root, path, text.read())
    except OSError:
        return []


def reached_headers(root, source, raw):
    """Every header of ours a source reaches, directly or through other headers."""
    reached, waiting = set(), quoted_includes(root, source, raw)
    while waiting:
        parts = waiting.pop()
        if parts not in reached:
            reached.add(parts)
            waiting.extend(header_includes(root, parts))
    return reached


def check_definitions_point_down(root, source, problems):
    """Refuses a definition of what a header of a lower folder declares, the
    header included directly or reached through another header."""
    shown = os.path.relpath(source, root)
    mine = rank_of(shown.split("/"))
    if mine is None:
        return
    with open(source, encoding="utf-8", errors="replace") as text:
        raw = text.read()
    lower = []
    for parts in sorted(reached_headers(root, source, raw)):
        rank = rank_of(parts)
        if rank is not None and rank < mine:
            lower.append(("/".join(parts), parts, *declarations(os.path.join(root, *parts))))
    if not lower:
        return
    found, namespaces = definitions(code_only(raw))
    for _, _, _, _, declared in lower:
        namespaces |= declared
    for number, name in found:
        # A name qualified by its namespaces only (platform::Trace) is a free
        # function; otherwise the last qualifier is its class.
        *qualifiers, member = name.split("::")
        owners = [qualifier for qualifier in qualifiers if qualifier not in namespaces]
        owner = owners[-1] if owners else ""
        if (shown, owner or member) in KEPT_ABOVE_DECLARATION:
            continue
        for header, parts, classes, functions, _ in lower:
            if (owner and owner in classes) or (not owner and member in functions):
                problems.append(f"{shown}:{number}: defines {name}, declared in {header}: "
                                f"{folder_shown(shown.split('/'))} lies above "
                                f"{folder_shown(parts)}, so the link would run up")
                break


def code_of(line, in_comment):
    """The line without its strings and comments, and whether a comment runs on."""
    code, at = [], 0
    while at < len(line):
        if in_comment:
            end = line.find("*/", at)
            if end < 0:
                return "".join(code), True
            at, in_comment = end + 2, False
            continue
        match = STRING_OR_COMMENT.search(line, at)
        if not match:
            code.append(line[at:])
            break
        code.append(line[at:match.start()] + " ")
        at = match.end()
        if match.group(0).startswith("//"):
            break
        if match.group(0).startswith("/*"):
            in_comment = True
            at = match.start() + 2
    return "".join(code), in_comment


def check_speaks_windows(root, source, problems):
    """Refuses a POSIX or Linux header and a POSIX call in the system's own code."""
    shown = os.path.relpath(source, root)
    in_comment = False
    with open(source, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = None if in_comment else INCLUDE.match(line)
            if match and match.group(2) and LINUX_HEADER.search(match.group(2)):
                problems.append(f"{shown}:{number}: includes <{match.group(2)}>: only platform/ "
                                "and outside/ speak Linux")
                continue
            code, in_comment = code_of(line, in_comment)
            for call in POSIX_CALL.finditer(code):
                problems.append(f"{shown}:{number}: calls {call.group(1)}(): only platform/ and "
                                "outside/ speak Linux; use the Windows-shaped call")


def check_door(root, source, problems):
    """Refuses a name of DOOR_NAMES outside the files that may write it."""
    shown = os.path.relpath(source, root).replace(os.sep, "/")
    in_comment = False
    with open(source, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            code, in_comment = code_of(line, in_comment)
            for match in DOOR_NAME.finditer(code):
                name = match.group(1)
                if shown not in DOOR_NAMES[name]:
                    problems.append(f"{shown}:{number}: names {name}: a way round the door of "
                                    "my seat's table actions (CPlayerActions); only "
                                    + ", ".join(sorted(DOOR_NAMES[name])) + " may")


def inner_orders_shown():
    return "".join(f"; inside {layer}/: " + " < ".join(order)
                   for layer, order in INNER_ORDERS.items())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--root", default=default_root, help="the source tree to check")
    arguments = parser.parse_args()
    if not os.path.isdir(arguments.root):
        print(f"check-layers: {arguments.root} is not a folder", file=sys.stderr)
        return 2
    problems = check(arguments.root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problem(s): an include or link points up, Linux is spoken or "
              "the door has a way round; layer order, lowest first: "
              + " < ".join(LAYERS) + inner_orders_shown(), file=sys.stderr)
        return 1
    print("Every include points down, only platform/ and outside/ speak Linux and the door "
          "has no way round: "
          + " < ".join(LAYERS) + inner_orders_shown())
    return 0


if __name__ == "__main__":
    sys.exit(main())
