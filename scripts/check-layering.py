#!/usr/bin/env python3
"""Checks every #include "..." in src/ against the library table of src/README.md.

A file belongs to the library whose folder is the longest prefix of its path
(the folder column; a row may also name a single file, such as main.cpp). It
may include headers of its own library and of every library its row links,
directly or through the rows those link. Only rows that link Qt may include
<Q...> headers. A row whose folder holds no code must say "no code yet" in its
last column, and a row that says so must hold none, so the table never claims
code that is not there or hides code that is.

Prints one line per broken edge and exits 1 when there is any.
    python3 scripts/check-layering.py [SOURCE_ROOT]
"""
import re
import sys
from pathlib import Path

CODE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
NO_CODE_MARK = "no code yet"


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
    for p in problems:
        print(p)
    if problems:
        print(f"check-layering: {len(problems)} problem(s)")
        return 1
    print(f"check-layering: {len(names)} libraries, every include follows the table")
    return 0


def r_last(rows, name):
    for r in rows:
        if r[0] == name:
            return r[-1]
    return ""


if __name__ == "__main__":
    sys.exit(main())
