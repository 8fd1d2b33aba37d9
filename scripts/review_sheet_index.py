#!/usr/bin/env python3
"""Writes FOLDER/index.html for the review sheet: every PNG under FOLDER/<language>/, grouped by
the window it shows (the first word of its name), with its name, language and dpi.
    review_sheet_index.py FOLDER"""
import html
import re
import sys
from pathlib import Path

LANGUAGES = {"en": "English", "cn": "Chinese", "any": "no texts"}
WINDOWS = {
    "about": "About window",
    "colour": "Colour picker",
    "keyboard": "Keyboard page",
    "light": "Light modes",
    "lighting": "Lighting page",
    "macro": "Macro page",
    "main": "Main window",
    "message": "Message box",
    "settings": "Settings window",
    "skin": "Skin window",
    "tray": "Tray menu",
}
DPI = re.compile(r"-(\d+)dpi")


def describe(picture: Path):
    """The window, the picture's name without its dpi, and the dpi ("" when the name has none)."""
    match = DPI.search(picture.stem)
    dpi = match.group(1) if match else ""
    name = DPI.sub("", picture.stem)
    first = name.split("-")[0]
    return WINDOWS.get(first, first.capitalize()), name, dpi


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = Path(sys.argv[1])
    groups: dict[str, list] = {}
    for language in LANGUAGES:
        for picture in sorted((folder / language).glob("*.png")):
            window, name, dpi = describe(picture)
            groups.setdefault(window, []).append((name, language, dpi, picture.relative_to(folder)))
    if not groups:
        print(f"no pictures under {folder}", file=sys.stderr)
        return 1
    parts = [
        "<!DOCTYPE html>",
        '<html><head><meta charset="utf-8"><title>Review sheet</title><style>',
        "body{font-family:sans-serif;background:#f4f4f4;margin:16px}",
        "figure{display:inline-block;vertical-align:top;margin:8px;padding:8px;background:#fff;border:1px solid #ccc}",
        "figure img{max-width:960px;display:block}",
        "figcaption{font-size:13px;margin-top:4px}",
        "nav a{margin-right:12px}",
        "</style></head><body><h1>Review sheet</h1><nav>",
    ]
    parts += [f'<a href="#{html.escape(w)}">{html.escape(w)}</a>' for w in sorted(groups)]
    parts.append("</nav>")
    total = 0
    for window in sorted(groups):
        parts.append(f'<h2 id="{html.escape(window)}">{html.escape(window)}</h2>')
        for name, language, dpi, path in sorted(groups[window], key=lambda p: (p[0], p[1], int(p[2] or 0))):
            caption = f"{name} · {LANGUAGES[language]}" + (f" · {dpi} dpi" if dpi else "")
            link = html.escape(path.as_posix(), quote=True)
            parts.append(f'<figure><a href="{link}"><img src="{link}" alt="{html.escape(caption)}" loading="lazy"></a>'
                         f"<figcaption>{html.escape(caption)}</figcaption></figure>")
            total += 1
    parts.append("</body></html>")
    (folder / "index.html").write_text("\n".join(parts) + "\n", encoding="utf-8")
    print(f"index of {total} pictures: {folder / 'index.html'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
