#!/usr/bin/env python3
"""Makes the game's package art and sound from art/manifest.txt.

    art/make_art.py [--res DIR] [--force]

Pictures are drawn as SVG by the templates of draw.py and rendered with
rsvg-convert; sprite sheets are laid out as one SVG each and written with a
property list of their frames; particle files, the bitmap font and the font
links are written directly; sounds are synthesized with sox (sounds.py).
Outputs go into the package folder (res/ by default). A stamp of the inputs
makes a second run with nothing changed a no-op."""

import argparse
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, HERE)

import draw  # noqa: E402
import particles  # noqa: E402
import sounds  # noqa: E402

STAMP = ".art-stamp"


class ManifestError(Exception):
    pass


def parse_value(v):
    try:
        return int(v)
    except ValueError:
        return v


def read_manifest(path):
    """Sections of entries: images, sheets (by sheet name), particles, sounds,
    fonts and bitmap fonts. An entry is name, kind, size, label and options."""
    sections = []
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            # "#" starts a comment at the start of a line or after a space
            text = raw.strip()
            text = "" if text.startswith("#") else text.split(" #", 1)[0].strip()
            if not text:
                continue
            where = f"{os.path.basename(path)}:{number}"
            if text.startswith("["):
                head = text.strip("[]").split()
                if head[0] not in ("images", "sheet", "particles", "sounds", "fonts", "bitmapfonts"):
                    raise ManifestError(f"{where}: unknown section [{text}]")
                if head[0] == "sheet" and len(head) != 2:
                    raise ManifestError(f"{where}: a sheet section names its sheet: [sheet spsheet/NAME]")
                current = {"type": head[0], "sheet": head[1] if len(head) > 1 else None, "entries": []}
                sections.append(current)
                continue
            if current is None:
                raise ManifestError(f"{where}: an entry before any [section]")
            words = text.split()
            entry = {"name": words[0], "where": where, "options": {}}
            rest = words[1:]
            if current["type"] in ("images", "sheet"):
                if len(rest) < 2 or "x" not in rest[1]:
                    raise ManifestError(f"{where}: expected 'NAME KIND WxH [LABEL] [key=value...]'")
                entry["kind"] = rest[0]
                if entry["kind"] not in draw.KINDS:
                    raise ManifestError(f"{where}: unknown kind '{entry['kind']}' (kinds: {', '.join(sorted(draw.KINDS))})")
                try:
                    w, h = rest[1].split("x")
                    entry["w"], entry["h"] = max(1, round(float(w))), max(1, round(float(h)))
                except ValueError:
                    raise ManifestError(f"{where}: size '{rest[1]}' is not WIDTHxHEIGHT") from None
                rest = rest[2:]
            else:
                entry["kind"] = rest[0] if rest else ""
                rest = rest[1:]
            labels = [r for r in rest if "=" not in r]
            entry["label"] = "" if not labels or labels[0] == "-" else labels[0]
            for r in rest:
                if "=" in r:
                    k, v = r.split("=", 1)
                    entry["options"][k] = parse_value(v)
            current["entries"].append(entry)
    return sections


def image_path(name):
    """The package file of a picture the code names: "levelui/gezi",
    "img/levelui/gezi.png" and "levelui/gezi.png" are all img/levelui/gezi.png."""
    base = name[:-4] if name.endswith(".png") else name
    for prefix in ("res/img/", "img/"):
        if base.startswith(prefix):
            base = base[len(prefix):]
    return f"img/{base}.png"


def inputs_digest(paths):
    h = hashlib.sha256()
    for p in paths:
        h.update(p.encode())
        with open(p, "rb") as f:
            h.update(f.read())
    return h.hexdigest()


def render(svg_text, out, source_name, tmp):
    fd, svg_path = tempfile.mkstemp(suffix=".svg", dir=tmp)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        f.write(svg_text)
    part = f"{out}.{os.getpid()}.part"  # two builds may run at once
    r = subprocess.run(["rsvg-convert", "-f", "png", "-o", part, svg_path], capture_output=True, text=True)
    os.unlink(svg_path)
    if r.returncode != 0 or not os.path.exists(part):
        raise RuntimeError(f"art: {source_name} did not render: {r.stderr.strip() or 'rsvg-convert failed'}")
    os.replace(part, out)


def pack(entries, pad=2, max_width=2048):
    """Shelf packing, tallest first; gives (width, height) and sets x, y."""
    order = sorted(entries, key=lambda e: (-e["h"], -e["w"], e["name"]))
    widest = max(e["w"] for e in entries) + 2 * pad
    area = sum((e["w"] + pad) * (e["h"] + pad) for e in entries)
    width = min(max_width, max(widest, int(area ** 0.5 * 1.15)))
    x = y = pad
    shelf = 0
    for e in order:
        if x + e["w"] + pad > width:
            x, y = pad, y + shelf + pad
            shelf = 0
        e["x"], e["y"] = x, y
        x += e["w"] + pad
        shelf = max(shelf, e["h"])
    return width, y + shelf + pad


def sheet_plist(entries, image_name, width, height):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "<key>frames</key>", "<dict>"]
    for e in sorted(entries, key=lambda e: e["name"]):
        out += [f"<key>{e['name']}</key>", "<dict>",
                f"<key>frame</key><string>{{{{{e['x']},{e['y']}}},{{{e['w']},{e['h']}}}}}</string>",
                "<key>offset</key><string>{0,0}</string>",
                "<key>rotated</key><false/>",
                f"<key>sourceColorRect</key><string>{{{{0,0}},{{{e['w']},{e['h']}}}}}</string>",
                f"<key>sourceSize</key><string>{{{e['w']},{e['h']}}}</string>",
                "</dict>"]
    out += ["</dict>", "<key>metadata</key>", "<dict>",
            "<key>format</key><integer>2</integer>",
            f"<key>size</key><string>{{{width},{height}}}</string>",
            f"<key>textureFileName</key><string>{image_name}</string>",
            "</dict>", "</dict>", "</plist>", ""]
    return "\n".join(out)


def picture(e, prefix):
    try:
        return draw.draw(e["kind"], e["w"], e["h"], e["label"], prefix, e["options"])
    except Exception as err:  # a template fault names the entry
        raise RuntimeError(f"art: {e['name']} ({e['where']}) could not be drawn: {err}") from err


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    part = f"{path}.{os.getpid()}.part"
    with open(part, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(part, path)


def link_font(res, name, target):
    out = os.path.join(res, name)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    if not os.path.exists(target):
        print(f"art: font {target} for {name} is not installed (scripts/setup installs it); the game falls back",
              file=sys.stderr)
        return None
    part = f"{out}.{os.getpid()}.part"  # two builds may run at once
    if os.path.lexists(part):
        os.unlink(part)
    os.symlink(target, part)
    os.replace(part, out)
    return name


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--res", default=os.path.join(os.path.dirname(HERE), "res"))
    ap.add_argument("--force", action="store_true")
    ap.add_argument("--jobs", type=int, default=2)
    args = ap.parse_args()
    res = os.path.abspath(args.res)
    manifest = os.path.join(HERE, "manifest.txt")

    sources = sorted(os.path.join(HERE, f) for f in os.listdir(HERE) if f.endswith((".py", ".txt")))
    digest = inputs_digest(sources)
    stamp_path = os.path.join(res, STAMP)
    if not args.force and os.path.exists(stamp_path):
        with open(stamp_path, encoding="utf-8") as f:
            stamp = json.load(f)
        if stamp.get("digest") == digest and all(os.path.lexists(os.path.join(res, o)) for o in stamp.get("outputs", [])):
            return 0

    try:
        sections = read_manifest(manifest)
    except ManifestError as err:
        print(f"art: {err}", file=sys.stderr)
        return 1

    outputs = []
    jobs = []  # (svg text, output path, source name)
    seen = {}
    for s in sections:
        for e in s["entries"]:
            key = (s["sheet"] or s["type"], e["name"])
            if key in seen:
                print(f"art: {e['name']} listed twice ({seen[key]} and {e['where']})", file=sys.stderr)
                return 1
            seen[key] = e["where"]

    for s in sections:
        if s["type"] == "images":
            for n, e in enumerate(s["entries"]):
                rel = image_path(e["name"])
                os.makedirs(os.path.dirname(os.path.join(res, rel)), exist_ok=True)
                jobs.append((draw.svg(e["w"], e["h"], picture(e, f"i{n}")), os.path.join(res, rel), e["name"]))
                outputs.append(rel)
        elif s["type"] == "sheet":
            entries = s["entries"]
            width, height = pack(entries)
            body = []
            for n, e in enumerate(entries):
                body.append(f'<svg x="{e["x"]}" y="{e["y"]}" width="{e["w"]}" height="{e["h"]}" '
                            f'viewBox="0 0 {e["w"]} {e["h"]}" overflow="hidden">{picture(e, f"f{n}")}</svg>')
            sheet = s["sheet"]
            image = os.path.basename(sheet) + ".png"
            os.makedirs(os.path.dirname(os.path.join(res, sheet)), exist_ok=True)
            jobs.append((draw.svg(width, height, "".join(body)), os.path.join(res, sheet + ".png"), sheet))
            write_text(os.path.join(res, sheet + ".plist"), sheet_plist(entries, image, width, height))
            outputs += [sheet + ".png", sheet + ".plist"]
        elif s["type"] == "particles":
            for e in s["entries"]:
                texture, svg_text, plist = particles.make(e["name"], e["kind"], e["options"])
                folder = os.path.dirname(e["name"])
                tex_rel = os.path.join(folder, texture)
                if tex_rel not in outputs:
                    os.makedirs(os.path.join(res, folder), exist_ok=True)
                    jobs.append((svg_text, os.path.join(res, tex_rel), tex_rel))
                    outputs.append(tex_rel)
                write_text(os.path.join(res, e["name"] + ".plist"), plist)
                outputs.append(e["name"] + ".plist")
        elif s["type"] == "fonts":
            for e in s["entries"]:
                if link_font(res, e["name"], e["kind"]):
                    outputs.append(e["name"])
        elif s["type"] == "bitmapfonts":
            for e in s["entries"]:
                fnt, page_name, svg_text = particles.bitmap_font(e["name"], e["kind"], e["options"])
                write_text(os.path.join(res, e["name"]), fnt)
                page = os.path.join(os.path.dirname(e["name"]), page_name)
                jobs.append((svg_text, os.path.join(res, page), e["name"]))
                outputs += [e["name"], page]

    with tempfile.TemporaryDirectory(prefix="palace-art-") as tmp:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futures = [pool.submit(render, *job, tmp) for job in jobs]
            failures = [str(f.exception()) for f in futures if f.exception()]
        for s in sections:
            if s["type"] == "sounds":
                for e in s["entries"]:
                    try:
                        outputs.append(sounds.make(res, e["name"], e["kind"], e["options"], tmp))
                    except RuntimeError as err:
                        failures.append(str(err))
    if failures:
        for f in failures:
            print(f, file=sys.stderr)
        return 1
    write_text(stamp_path, json.dumps({"digest": digest, "outputs": sorted(set(outputs))}, indent=0))
    return 0


if __name__ == "__main__":
    if not shutil.which("rsvg-convert") or not shutil.which("sox"):
        print("art: rsvg-convert (librsvg2-bin) and sox are needed; run scripts/setup", file=sys.stderr)
        sys.exit(1)
    try:
        sys.exit(main())
    except RuntimeError as err:
        print(err, file=sys.stderr)
        sys.exit(1)
