#!/usr/bin/env python3
"""Renders one entry of assets/svg/manifest.txt into the build's asset tree.

    render_art.py SRC_DIR OUT_ROOT RSVG ART_TOOL OUTPUT SOURCE [OPTIONS...] [--stamp FILE]

OUTPUT is the name the game loads. Names that start with "assets/" are files under OUT_ROOT; any
other name (tiles/compositions/..., tiles/prefab_buildings/...) is a layered picture: a folder
OUT_ROOT/assets/NAME/ holding one PNG per layer the source has (ground, sea, tree, props, snow),
drawn in that order, each also at twice its size as LAYER@2x.png. The tinted layers (ground, tree, sea) must be separate images because the
region tint multiplies each of them by its own colour.

Options: "layers" (a layered picture), "size=N" (square image N px wide), "layer=NAME" (one layer
of a layered source as a single image), "fill=#RRGGBB" (every filled shape in that colour, for an
icon that must read on grounds its own paint does not), "copy" (the SVG itself, for images the
engine loads as SVG).
A name ending in .jpeg is rendered to PNG first and converted by ART_TOOL.

Only the Python standard library and rsvg-convert: the same bytes on every run.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SVG_NS = "http://www.w3.org/2000/svg"
LAYERS = ["ground", "sea", "tree", "props", "snow"]
ET.register_namespace("", SVG_NS)
ET.register_namespace("xlink", "http://www.w3.org/1999/xlink")


def fail(message):
    sys.stderr.write("render_art: " + message + "\n")
    sys.exit(1)


def split_layers(source):
    """The source's layer groups, each as a whole SVG document of its own (defs kept in each)."""
    tree = ET.parse(source)
    root = tree.getroot()
    defs = [c for c in root if c.tag in ("{%s}defs" % SVG_NS, "{%s}style" % SVG_NS)]
    groups = {}
    for child in root:
        if child in defs:
            continue
        layer = child.get("id")
        if child.tag != "{%s}g" % SVG_NS or layer not in LAYERS:
            fail("%s: every top-level shape must sit in a group %s" % (source, "/".join(LAYERS)))
        if layer in groups:
            fail("%s: group %s appears twice" % (source, layer))
        groups[layer] = child
    documents = {}
    for layer in LAYERS:
        if layer not in groups:
            continue
        doc = ET.Element(root.tag, dict(root.attrib))
        for d in defs:
            doc.append(d)
        # The other layers stay referenceable but unpainted, so a snow mask can cut out the props.
        others = ET.SubElement(doc, "{%s}defs" % SVG_NS)
        for other in LAYERS:
            if other != layer and other in groups:
                others.append(groups[other])
        doc.append(groups[layer])
        documents[layer] = ET.tostring(doc, encoding="unicode")
    return documents


def write_snow_layout(source, folder):
    """The snow layer's start of transition and target opacity (data-start, data-opacity on its group)."""
    for child in ET.parse(source).getroot():
        if child.get("id") != "snow":
            continue
        start = child.get("data-start")
        opacity = child.get("data-opacity")
        if start is None and opacity is None:
            return
        for name, value in (("start", start), ("opacity", opacity)):
            if value is not None and not 0 <= float(value) <= 1:
                fail("%s: snow %s %s is outside 0..1" % (source, name, value))
        with open(os.path.join(folder, "snow.txt"), "w") as f:
            if start is not None:
                f.write("start %s\n" % start)
            if opacity is not None:
                f.write("opacity %s\n" % opacity)


def rsvg(rsvg_path, svg, png, size=None, zoom=None):
    """Renders `svg`, a file path or (when it starts with "<") a whole document, to `png`."""
    args = [rsvg_path, "--format=png", "--output", png]
    if size:
        args += ["--width=%d" % size, "--height=%d" % size]
    if zoom:
        args += ["--zoom=%g" % zoom]
    if svg.startswith("<"):
        subprocess.run(args, input=svg.encode("utf-8"), check=True)
    else:
        subprocess.run(args + [svg], check=True)


def render(src_dir, out_root, rsvg_path, art_tool, output, source, options):
    source_path = os.path.join(src_dir, source)
    if not os.path.isfile(source_path):
        fail("missing source " + source)
    opts = dict(o.split("=", 1) if "=" in o else (o, "") for o in options)
    if not output.startswith("assets/"):
        folder = os.path.join(out_root, "assets", output)
        if os.path.isdir(folder):
            shutil.rmtree(folder)  # a layer removed from the source must not linger
        os.makedirs(folder)
        for layer, text in split_layers(source_path).items():
            rsvg(rsvg_path, text, os.path.join(folder, layer + ".png"))
            # Twice the size for the closest zooms, where the tile is drawn larger than its art.
            rsvg(rsvg_path, text, os.path.join(folder, layer + "@2x.png"), zoom=2)
        write_snow_layout(source_path, folder)
        return
    target = os.path.join(out_root, output)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if "copy" in opts:
        shutil.copyfile(source_path, target)
        return
    size = int(opts["size"]) if "size" in opts else None
    svg = source_path
    if "layer" in opts:
        documents = split_layers(source_path)
        if opts["layer"] not in documents:
            fail("%s has no layer %s" % (source, opts["layer"]))
        svg = documents[opts["layer"]]
    if "fill" in opts:
        # One icon painted for other grounds: every filled shape takes the given colour.
        if not svg.startswith("<"):
            with open(svg, encoding="utf-8") as f:
                svg = f.read()
        svg = re.sub(r'fill="(?!none)[^"]*"', 'fill="%s"' % opts["fill"], svg)
    if output.endswith(".png"):
        rsvg(rsvg_path, svg, target, size)
    elif output.endswith(".jpeg") or output.endswith(".jpg"):
        with tempfile.TemporaryDirectory() as tmp:
            png = os.path.join(tmp, "image.png")
            rsvg(rsvg_path, svg, png, size)
            subprocess.run([art_tool, "jpeg", png, target], check=True)
    else:
        fail("unknown output kind " + output)


def main(argv):
    if len(argv) < 7:
        fail(__doc__)
    stamp = None
    if "--stamp" in argv:
        i = argv.index("--stamp")
        stamp = argv[i + 1]
        argv = argv[:i] + argv[i + 2:]
    src_dir, out_root, rsvg_path, art_tool, output, source = argv[1:7]
    render(src_dir, out_root, rsvg_path, art_tool, output, source, argv[7:])
    if stamp:
        os.makedirs(os.path.dirname(stamp), exist_ok=True)
        with open(stamp, "w") as f:
            f.write(output + "\n")


if __name__ == "__main__":
    main(sys.argv)
