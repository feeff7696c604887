#!/usr/bin/env python3
"""Checks src/ against the library table of src/README.md: every #include "...",
and every library's link line in the CMake files.

A file belongs to the library whose folder is the longest prefix of its path
(the folder column; a row may also name a single file, such as main.cpp). It
may include headers of its own library and of every library its row links,
directly or through the rows those link. Only rows that link Qt may include
<Q...> headers. A row whose folder holds no code must say "no code yet" in its
last column, and a row that says so must hold none, so the table never claims
code that is not there or hides code that is.

The link lines (lindwell_library(NAME DIR LIBS...) and target_link_libraries(
NAME ... LIBS...) in src/**/CMakeLists.txt) must name exactly the libraries of
the row's links column (Qt for Qt6::...). lindwell-tool must not reach a
window library (WINDOW_LIBRARIES, the platform's window part among them) or
a window module of Qt (WINDOW_QT) through its link line, directly or through
the libraries it links.

Prints one line per broken edge and exits 1 when there is any.
    python3 scripts/check-layering.py [SOURCE_ROOT]
"""
import re
import sys
from pathlib import Path

CODE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
NO_CODE_MARK = "no code yet"
# The libraries that make windows of their own: the command-line tool links none.
WINDOW_LIBRARIES = {"lw_platform", "lw_images_ui", "lw_view", "lw_tools", "lw_palette_ui",
                    "lw_print_ui", "lw_autosave"}
# The Qt modules of windows (Print Support links Widgets): the tool links neither.
WINDOW_QT = {"Qt6::Widgets", "Qt6::PrintSupport"}
TOOL = "lindwell-tool"


def cmake_link_lines(src):
    """{target: set of linked names} from the CMake files under src/."""
    lines = {}
    for f in sorted(src.rglob("CMakeLists.txt")):
        text = "\n".join(l.split("#", 1)[0] for l in f.read_text(encoding="utf-8").splitlines())
        for m in re.finditer(r"lindwell_library\(([^)]*)\)", text):
            words = m.group(1).split()
            if len(words) >= 2:
                lines.setdefault(words[0], set()).update(words[2:])
        for m in re.finditer(r"target_link_libraries\(([^)]*)\)", text):
            words = [w for w in m.group(1).split() if w not in ("PUBLIC", "PRIVATE", "INTERFACE")]
            if words:
                lines.setdefault(words[0], set()).update(words[1:])
    return lines


def check_link_lines(src, links, qt, problems):
    """The CMake link lines against the table's links; lindwell-tool against windows."""
    cmake = cmake_link_lines(src)
    for name, deps in sorted(links.items()):
        if name not in cmake:
            problems.append(f"src/README.md: {name} has no link line in the CMake files")
            continue
        linked = {d for d in cmake[name] if not d.startswith("Qt6::")}
        uses_qt = any(d.startswith("Qt6::") for d in cmake[name])
        for extra in sorted(linked - deps):
            problems.append(f"CMake: {name} links {extra}, which its row in src/README.md does not")
        for missing in sorted(deps - linked):
            problems.append(f"CMake: {name} does not link {missing}, which its row in src/README.md names")
        if uses_qt != (name in qt):
            problems.append(f"CMake: {name} {'links' if uses_qt else 'does not link'} Qt, unlike its row")
    seen, todo = set(), [TOOL]
    while todo:
        for dep in cmake.get(todo.pop(), ()):
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    for window in sorted(seen & (WINDOW_LIBRARIES | WINDOW_QT)):
        problems.append(f"CMake: {TOOL} links the window library {window}")


def read_table(readme):
    """Rows of the first markdown table whose header starts with 'library'."""
    rows, in_table = [], False
    for line in readme.read_text(encoding="utf-8").splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if not line.lstrip().startswith("|"):
            if in_table:
                break
            continue
        if cells and cells[0] == "library":
            in_table = True
            continue
        if in_table and not set(line.replace("|", "").strip()) <= set("-: "):
            rows.append(cells)
    return rows


def library_name(text, names):
    """'lw_view', 'view' or 'render' as the table's library name, if it is one."""
    text = text.strip().strip("`")
    for candidate in (text, "lw_" + text):
        if candidate in names:
            return candidate
    return None


def code_files(src, folder, folders):
    """Code files of `folder` (a folder or a single file), not of deeper rows."""
    path = src / folder
    if path.is_file():
        return [path]
    if not path.is_dir():
        return []
    found = []
    for f in sorted(path.rglob("*")):
        if f.suffix not in CODE_SUFFIXES or not f.is_file():
            continue
        rel = f.relative_to(src).as_posix()
        if owner_of(rel, folders) == folder:
            found.append(f)
    return found


def owner_of(rel, folders):
    best = None
    for folder in folders:
        if rel == folder or rel.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    src = root / "src"
    rows = read_table(src / "README.md")
    if not rows:
        print("check-layering: no library table in src/README.md")
        return 1
    names = {r[0] for r in rows}
    folder_of = {r[0]: r[1].strip("`").rstrip("/") for r in rows}
    library_at = {v: k for k, v in folder_of.items()}
    links, qt, problems = {}, set(), []
    for r in rows:
        deps = set()
        for part in re.split(r"[,;]", r[2]):
            part = part.strip()
            if part in ("", "std only", "std"):
                continue
            if part == "Qt":
                qt.add(r[0])
                continue
            name = library_name(part, names)
            if name is None:
                problems.append(f"src/README.md: {r[0]} links '{part}', which is no library of the table")
            else:
                deps.add(name)
        links[r[0]] = deps

    def reachable(name):
        seen, todo = {name}, [name]
        while todo:
            for dep in links[todo.pop()]:
                if dep not in seen:
                    seen.add(dep)
                    todo.append(dep)
        return seen

    allowed = {name: reachable(name) for name in names}
    folders = list(library_at)
    include = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
    for name in sorted(names):
        folder = folder_of[name]
        files = code_files(src, folder, folders)
        marked = NO_CODE_MARK in r_last(rows, name)
        if not files and not marked:
            problems.append(f"src/README.md: {name} ({folder}) has no code; mark it \"{NO_CODE_MARK}\"")
        if files and marked:
            problems.append(f"src/README.md: {name} ({folder}) has code now; drop \"{NO_CODE_MARK}\"")

    for f in sorted(src.rglob("*")):
        if f.suffix not in CODE_SUFFIXES or not f.is_file():
            continue
        rel = f.relative_to(src).as_posix()
        owner_folder = owner_of(rel, folders)
        if owner_folder is None:
            problems.append(f"src/{rel}: in no folder of the library table")
            continue
        owner = library_at[owner_folder]
        for number, line in enumerate(f.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = include.match(line)
            if not m:
                continue
            kind, target = m.groups()
            if kind == "<":
                if re.match(r"Q[A-Za-z]", target) and owner not in qt:
                    problems.append(f"src/{rel}:{number}: {owner} includes the Qt header <{target}>")
                continue
            target_folder = owner_of(target, folders)
            if target_folder is None or not (src / target).is_file():
                problems.append(f"src/{rel}:{number}: \"{target}\" is no header under src/")
                continue
            target_lib = library_at[target_folder]
            if target_lib not in allowed[owner]:
                problems.append(f"src/{rel}:{number}: {owner} includes \"{target}\" of {target_lib}, "
                                f"which it does not link (src/README.md)")
    check_link_lines(src, links, qt, problems)
    for p in problems:
        print(p)
    if problems:
        print(f"check-layering: {len(problems)} problem(s)")
        return 1
    print(f"check-layering: {len(names)} libraries, every include and link line follows the table")
    return 0


def r_last(rows, name):
    for r in rows:
        if r[0] == name:
            return r[-1]
    return ""


if __name__ == "__main__":
    sys.exit(main())
