#!/usr/bin/env python3
"""Checks skin files against the drawing rules of README.md and writes an HTML page that shows them.

    python3 preview.py [-o skin-preview.html] [file.svg ...]

Without files it takes the window skins and the program icon next to this script. Each window file is shown
as the program composes it (background, then the unlit pictures of the buttons that are up), in the states
worth looking at, at 1x and 3x, with every element picture on its own; the icon is shown at 16, 32 and 256 px.
Only the Python standard library is used; any browser renders the page.
"""
import argparse
import base64
import copy
import html
import os
import sys
import xml.etree.ElementTree as ET

SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)
TWIPS_PER_PX = 15.0

# Element places in twips (left, top, width, height), per window file. A file listed here must hold exactly
# these groups besides `background`, each with its first rect at that place.
ELEMENTS = {
    "player.svg": {
        "imgplay": (225, 1300, 270, 255),
        "imgpause": (510, 1300, 270, 255),
        "imgPauseP": (510, 1300, 270, 255),
        "imgstop": (810, 1300, 270, 255),
        "imgseek2": (1080, 1300, 270, 255),
        "imgSeek1": (1365, 1300, 270, 255),
        "imgLoad": (1650, 1300, 345, 255),
        "imgVolumeDown": (2040, 1300, 285, 255),
        "imgVolumeUp": (2340, 1300, 285, 255),
        "Playlist": (2790, 1300, 330, 255),
        "Shuffle1": (3130, 1300, 345, 255),
        "Shuffle2": (3130, 1300, 345, 255),
        "Tools": (3480, 1300, 345, 255),
        "ShadeMode": (3435, 75, 135, 150),
        "Minimize": (3630, 90, 135, 120),
        "imgClose": (3825, 90, 120, 120),
        "Image1": (100, 720, 75, 105),
        "Image2": (105, 870, 75, 105),
        "Image3": (100, 1020, 75, 75),
        "Image4": (105, 1125, 75, 75),
        "Picture11": (250, 1670, 435, 135),
    },
    "decoder.svg": {
        "picMp3": (1020, 3060, 1020, 300),
        "picWav": (2160, 3060, 1005, 300),
        "picDecode2": (3480, 3060, 840, 300),
        "picDecode": (3480, 3060, 840, 300),
        "encode2": (3480, 3060, 840, 300),
        "encode1": (3480, 3060, 840, 300),
        "Image1": (5100, 120, 180, 180),
        "imgClose": (5385, 120, 180, 180),
    },
    "shade.svg": {
        "PlayS": (1140, 40, 105, 90),
        "PauseS": (1300, 40, 60, 90),
        "PauseS2": (1300, 40, 60, 90),
        "StopS": (1430, 40, 90, 90),
        "PreviousS": (1580, 40, 105, 90),
        "NextS": (1740, 40, 105, 90),
        "LoadS": (1890, 40, 120, 90),
        "shadeshade": (2220, 40, 120, 90),
        "shadeClose": (2410, 40, 120, 90),
    },
}

# States worth seeing, per window file: a title and the groups that are hidden in it. Groups not named in
# any state of a file are shown in all of them.
STATES = {
    "player.svg": [
        ("At rest: playing in order, random level mode", {"imgPauseP", "Shuffle2", "Image1"}),
        ("Paused, shuffled, envelope level mode", {"imgpause", "Shuffle1", "Image2"}),
        ("Every button held down (the background alone)", None),
    ],
    "decoder.svg": [
        ("No mode chosen", {"picDecode2"}),
        ("Encode mode: the MP3 button hidden", {"picMp3", "picDecode", "picDecode2"}),
        ("Encoding: the busy look", {"picMp3", "picDecode", "picDecode2", "encode1"}),
        ("Decode mode: the WAV button hidden", {"picWav", "encode1", "encode2"}),
        ("Decoding: the busy look", {"picWav", "encode1", "encode2", "picDecode"}),
        ("Every button held down (the background alone)", None),
    ],
    "shade.svg": [
        ("Playing", {"PlayS", "PauseS2"}),
        ("Paused", {"PlayS", "PauseS"}),
        ("Stopped", {"StopS", "PauseS2"}),
        ("Every button held down (the background alone)", None),
    ],
}

FORBIDDEN_TAGS = {"text", "tspan", "filter", "mask", "clipPath", "style", "pattern", "foreignObject", "script"}
FORBIDDEN_ATTRS = {"class", "style", "filter", "mask", "clip-path"}


def local(tag):
    return tag.split("}", 1)[-1]


def num(value):
    return float(value) if value is not None else 0.0


def close(a, b):
    return abs(a - b) < 1e-3


def first_rect(group):
    children = list(group)
    if not children or local(children[0].tag) != "rect":
        return None
    r = children[0]
    return num(r.get("x")), num(r.get("y")), num(r.get("width")), num(r.get("height")), r


def check_window(name, root):
    problems = []
    width, height = num(root.get("width")), num(root.get("height"))
    if root.get("viewBox") is None or [float(v) for v in root.get("viewBox").split()] != [0, 0, width, height]:
        problems.append("viewBox must be 0 0 %g %g" % (width, height))
    for element in root.iter():
        tag = local(element.tag)
        if tag in FORBIDDEN_TAGS:
            problems.append("element <%s> is not drawn reliably" % tag)
        for attr in element.attrib:
            if local(attr) in FORBIDDEN_ATTRS:
                problems.append("attribute %s on <%s>" % (local(attr), tag))
    groups = {g.get("id"): g for g in root if local(g.tag) == "g" and g.get("id")}
    if "background" not in groups:
        problems.append("no `background` group")
    for gid, group in groups.items():
        fr = first_rect(group)
        if fr is None:
            problems.append("%s: first child is not a rect" % gid)
            continue
        x, y, w, h, rect = fr
        if rect.get("stroke") not in (None, "none"):
            problems.append("%s: first rect has a stroke (it would widen the bounds)" % gid)
        if gid == "background" and not (close(x, 0) and close(y, 0) and close(w, width) and close(h, height)):
            problems.append("background: first rect must cover the whole window")
    table = ELEMENTS.get(name)
    if table:
        for gid, (l, t, w, h) in table.items():
            group = groups.get(gid)
            if group is None:
                problems.append("%s: missing" % gid)
                continue
            fr = first_rect(group)
            if fr is None:
                continue
            want = (l / TWIPS_PER_PX, t / TWIPS_PER_PX, w / TWIPS_PER_PX, h / TWIPS_PER_PX)
            if not all(close(a, b) for a, b in zip(fr[:4], want)):
                problems.append("%s: first rect %s, element place %s" % (
                    gid, tuple(round(v, 4) for v in fr[:4]), tuple(round(v, 4) for v in want)))
        for gid in groups:
            if gid != "background" and gid not in table:
                problems.append("%s: not an element of this window" % gid)
    return problems


def data_uri(root):
    text = ET.tostring(root, encoding="unicode")
    return "data:image/svg+xml;base64," + base64.b64encode(text.encode("utf-8")).decode("ascii")


def variant(root, hidden):
    """A copy of the file with the named groups removed (None: only the background kept)."""
    out = copy.deepcopy(root)
    for group in list(out):
        gid = group.get("id") if local(group.tag) == "g" else None
        if gid is None or gid == "background":
            continue
        if hidden is None or gid in hidden:
            out.remove(group)
    return out


def element_alone(root, gid):
    """A copy of the file that shows one group, its view cut to that group's first rect."""
    out = copy.deepcopy(root)
    for group in list(out):
        if local(group.tag) == "g" and group.get("id") != gid:
            out.remove(group)
    group = next(g for g in out if local(g.tag) == "g" and g.get("id") == gid)
    x, y, w, h, _ = first_rect(group)
    out.set("viewBox", "%g %g %g %g" % (x, y, w, h))
    out.set("width", "%g" % w)
    out.set("height", "%g" % h)
    return out, w, h


def img(uri, width, height, title=""):
    return '<img src="%s" width="%g" height="%g" title="%s" alt="%s">' % (
        uri, width, height, html.escape(title), html.escape(title))


def window_section(name, root):
    width, height = num(root.get("width")), num(root.get("height"))
    parts = ["<h2>%s</h2>" % html.escape(name)]
    for title, hidden in STATES.get(name, [("As composed", set())]):
        uri = data_uri(variant(root, hidden))
        parts.append("<h3>%s</h3>" % html.escape(title))
        parts.append('<div class="row">%s %s</div>' % (img(uri, width, height, "1x"),
                                                       img(uri, width * 3, height * 3, "3x")))
    parts.append("<h3>Element pictures (4x)</h3><div class=\"row\">")
    for group in root:
        gid = group.get("id") if local(group.tag) == "g" else None
        if gid is None or gid == "background" or first_rect(group) is None:
            continue
        alone, w, h = element_alone(root, gid)
        parts.append('<figure>%s<figcaption>%s</figcaption></figure>' % (
            img(data_uri(alone), w * 4, h * 4, gid), html.escape(gid)))
    parts.append("</div>")
    return parts


def icon_section(name, root):
    uri = data_uri(root)
    return ["<h2>%s</h2>" % html.escape(name),
            '<div class="row">%s</div>' % " ".join(img(uri, s, s, "%d px" % s) for s in (16, 32, 48, 256))]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="*")
    parser.add_argument("-o", "--output", default="skin-preview.html")
    args = parser.parse_args()
    files = args.files or [os.path.join(here, n) for n in sorted(os.listdir(here)) if n.endswith(".svg")]

    body, failed = [], False
    for path in files:
        name = os.path.basename(path)
        root = ET.parse(path).getroot()
        is_icon = num(root.get("width")) == num(root.get("height")) and not any(
            local(g.tag) == "g" and g.get("id") == "background" for g in root)
        if is_icon:
            body += icon_section(name, root)
            continue
        problems = check_window(name, root)
        for p in problems:
            print("%s: %s" % (name, p), file=sys.stderr)
        failed = failed or bool(problems)
        body += window_section(name, root)

    page = ["<!DOCTYPE html>", "<html><head><meta charset=\"utf-8\"><title>Velloro skin preview</title>",
            "<style>body{background:#5a5f66;color:#eee;font:14px sans-serif;margin:24px}"
            "img{image-rendering:auto;margin:6px;vertical-align:top;background:#C0C0C0}"
            "figure{display:inline-block;margin:6px;text-align:center}"
            "figcaption{font-size:11px;color:#ddd}.row{margin-bottom:12px}</style></head><body>"]
    page += body
    page.append("</body></html>")
    with open(args.output, "w", encoding="utf-8") as out:
        out.write("\n".join(page) + "\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
