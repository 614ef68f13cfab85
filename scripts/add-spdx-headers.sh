#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Gives every tracked source, script and documentation file that lacks them
# the two REUSE lines, its copyright and its licence, in the file's own
# comment style, at its top (after a #! line, an XML declaration, an HTML
# doctype or a man page's preprocessor line, which must stay first), then a
# blank line where the file's own text follows (in a man page, none).
# Files that have a licence line already are left alone, so running it
# again changes nothing.  Images, fuzz inputs and debian/ (whose files
# cannot all hold a comment) are covered by .reuse/dep5 instead.  A tracked file of a kind it does not
# know makes it fail, naming the file: give that kind its comment style
# below, or a paragraph in .reuse/dep5.
#   add-spdx-headers.sh [FILE...]   (default: every tracked file)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
  mapfile -t files < <(git ls-files)
else
  files=("$@")
fi
command -v python3 >/dev/null || { echo "add-spdx-headers: python3 missing"; exit 1; }
# REUSE-IgnoreStart
python3 - "${files[@]}" <<'PYTHON'
import fnmatch, os, re, sys

HOLDER = "2026-2027 Pemrick developers <pemrick@example.org>"
LICENCE = "GPL-3.0-or-later"
# Files with a licence of their own: AppStream data is free to aggregate.
OWN_LICENCE = {"packaging/org.example.pemrick.metainfo.xml": "FSFAP"}
# Covered by .reuse/dep5 (keep the two lists alike).
BY_DEP5 = ["*.png", "*.svg", "fuzz/corpus/*", "fuzz/regressions/*", "debian/*",
           "LICENSES/*", "COPYING", ".reuse/*"]

def style(path, first_line):
    """(line prefix, line suffix) of a one-line comment, or None."""
    name = os.path.basename(path)
    ext = os.path.splitext(name)[1]
    if ext in (".cc", ".h", ".c", ".cpp", ".hpp"):
        return ("// ", "")
    if (ext in (".cmake", ".sh", ".supp", ".in", ".py") or name == "CMakeLists.txt"
            or name in (".gitignore", ".clang-format") or first_line.startswith("#!")):
        return ("# ", "")
    if ext in (".md", ".html", ".xml", ".qrc"):
        return ("<!-- ", " -->")
    if re.fullmatch(r"\.[1-9]", ext):
        return ('.\\" ', "")
    return None

def stays_first(line):
    return (line.startswith("#!") or line.startswith("<?xml") or line.startswith("'\\\"")
            or re.match(r"<!doctype", line, re.I) is not None)

unknown = []
changed = 0
for path in sys.argv[1:]:
    if not os.path.isfile(path) or os.path.islink(path):
        continue
    if any(fnmatch.fnmatch(path, p) for p in BY_DEP5):
        continue
    with open(path, "rb") as f:
        data = f.read()
    if b"SPDX-License-Identifier:" in data[:2000]:
        continue
    text = data.decode("utf-8")
    lines = text.splitlines(keepends=True)
    kind = style(path, lines[0] if lines else "")
    if kind is None:
        unknown.append(path)
        continue
    prefix, suffix = kind
    header = ["%sSPDX-FileCopyrightText: %s%s\n" % (prefix, HOLDER, suffix),
              "%sSPDX-License-Identifier: %s%s\n" % (prefix, OWN_LICENCE.get(path, LICENCE), suffix)]
    head = []
    if lines and stays_first(lines[0]):
        head = [lines.pop(0)]
        if not head[0].endswith("\n"):
            head[0] += "\n"
    rest = lines
    if rest and rest[0].strip():
        # A comment of the file's own goes on after ours as one block in
        # shell-like files ("#" lines), else after a blank line.
        # A man page's blank line would be a blank line on the page.
        if prefix == "# " and rest[0].startswith("#") and not rest[0].startswith("#!"):
            header.append("#\n")
        elif prefix != '.\\" ':
            header.append("\n")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("".join(head + header + rest))
    changed += 1

print("add-spdx-headers: %d files given the copyright and licence lines" % changed)
if unknown:
    print("add-spdx-headers: no comment style known for: " + " ".join(unknown))
    sys.exit(1)
PYTHON
# REUSE-IgnoreEnd
