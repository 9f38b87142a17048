#!/usr/bin/env python3
"""Composes the quest illustrations of the gauntlet's mission choice.

    compose_illustrations.py [ASSETS_SVG_DIR [OUT_DIR]]

Each illustration is a landscape of 720 x 240 (the size the mission choice shows it at on a 1920 x
1080 canvas) with the buildings and props of the map placed in it, taken from their own sources
under buildings/ and props/, so a quest shows the same longhouses, boats and sheep the player builds.
The result is written to gauntlet/illustration_<name>.svg beside them: shapes only, like every
other source, and rendered by the build from the manifest (OUT_DIR instead, for the test that they
are current). Run again after changing a building.

Only the Python standard library: the same bytes on every run.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)
W, H = 720, 240
HORIZON = 150
OUTLINE = 'stroke="#38130e" stroke-opacity=".6" stroke-width="2" stroke-linejoin="round"'


def tag(name):
    return "{%s}%s" % (SVG_NS, name)


class Scene:
    def __init__(self, src_dir):
        self.src_dir = src_dir
        self.defs = []
        self.body = []
        self.borrowed = {}

    def borrow(self, source):
        """The props group of a map picture, with its ids made unique to this source."""
        if source in self.borrowed:
            return self.borrowed[source]
        prefix = re.sub(r"[^a-z0-9]", "-", os.path.splitext(os.path.basename(source))[0]) + "-"
        root = ET.parse(os.path.join(self.src_dir, source)).getroot()
        defs, props = [], None
        for child in root:
            if child.tag == tag("defs"):
                defs.extend(child)
            elif child.tag == tag("g") and child.get("id") == "props":
                props = child
        if props is None:
            sys.exit("compose_illustrations: %s has no props group" % source)
        text = "".join(ET.tostring(d, encoding="unicode") for d in defs)
        text += '<g id="props">%s</g>' % "".join(ET.tostring(c, encoding="unicode") for c in props)
        text = text.replace(' xmlns="%s"' % SVG_NS, "")
        text = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (prefix, m.group(1)), text)
        text = re.sub(r'href="#([^"]+)"', lambda m: 'href="#%s%s"' % (prefix, m.group(1)), text)
        text = re.sub(r"url\(#([^)]+)\)", lambda m: "url(#%s%s)" % (prefix, m.group(1)), text)
        self.defs.append(text)
        self.borrowed[source] = prefix + "props"
        return self.borrowed[source]

    def place(self, source, x, y, scale):
        """A map picture whose building spot (128, 130) stands at (x, y)."""
        ref = self.borrow(source)
        # The props reach about 32 px below the spot; they stay inside the picture.
        y = min(y, H - 8 - 32 * scale)
        self.body.append('<use href="#%s" transform="translate(%g %g) scale(%g)"/>'
                         % (ref, x - 128 * scale, y - 130 * scale, scale))

    def add(self, text):
        self.body.append(text)

    def document(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                "  <defs>\n%s\n%s\n  </defs>\n%s\n</svg>\n"
                % (W, H, W, H, COMMON_DEFS, "\n".join(self.defs), "\n".join("  " + b for b in self.body)))


COMMON_DEFS = """    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#c9d6d6"/>
      <stop offset="1" stop-color="#efe8d6"/>
    </linearGradient>
    <linearGradient id="night" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#2c3a45"/>
      <stop offset="1" stop-color="#5d6e74"/>
    </linearGradient>
    <linearGradient id="aurora" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#9fd8b4" stop-opacity="0"/>
      <stop offset=".6" stop-color="#9fd8b4" stop-opacity=".75"/>
      <stop offset="1" stop-color="#c8ecd2" stop-opacity=".1"/>
    </linearGradient>
    <path id="fir" d="M0 -64L11 -44L6 -44L16 -26L10 -26L19 -9L3 -9L3 0L-3 0L-3 -9L-19 -9L-10 -26L-16 -26L-6 -44L-11 -44Z"/>
    <path id="fir-shade" d="M0 -64L11 -44L6 -44L16 -26L10 -26L19 -9L0 -9Z"/>
    <g id="conifer">
      <ellipse cx="9" cy="-1" rx="17" ry="5" fill="#38130e" opacity=".18"/>
      <rect x="-3" y="-10" width="6" height="10" fill="#6a4f39"/>
      <use href="#fir" fill="#7d9068"/>
      <use href="#fir-shade" fill="#5f7150"/>
      <path d="M0 -64L-11 -44L-7.5 -44ZM-6 -44L-16 -26L-12.5 -26ZM-10 -26L-19 -9L-15 -9Z" fill="#a5b68f"/>
    </g>
    <path id="heart" d="M0 18Q-26 0 -26 -16Q-26 -28 -14 -28Q-4 -28 0 -18Q4 -28 14 -28Q26 -28 26 -16Q26 0 0 18Z"/>
    <g id="heart-token">
      <use href="#heart" fill="#a7423a" """ + OUTLINE + """/>
      <path d="M-18 -20Q-16 -24 -12 -24" fill="none" stroke="#e8a39c" stroke-width="3" stroke-linecap="round"/>
    </g>
    <g id="sheep">
      <ellipse cx="2" cy="0" rx="16" ry="3" fill="#38130e" opacity=".2"/>
      <path d="M-9 -2L-9 -9M7 -2L7 -9" stroke="#4a3222" stroke-width="3" stroke-linecap="round"/>
      <ellipse cx="0" cy="-14" rx="14" ry="9" fill="#ece7dc"/>
      <path d="M0 -5Q12 -6 14 -14Q13 -21 4 -23Q10 -15 0 -5Z" fill="#cfc8b8"/>
      <ellipse cx="-14" cy="-17" rx="5" ry="4" fill="#4a3222"/>
      <ellipse cx="0" cy="-14" rx="14" ry="9" fill="none" """ + OUTLINE + """/>
    </g>
    <g id="stone">
      <ellipse cx="4" cy="0" rx="16" ry="4" fill="#38130e" opacity=".2"/>
      <path d="M-11 0L-9 -42Q0 -50 9 -42L11 0Z" fill="#b7afaf"/>
      <path d="M0 -47Q6 -46 9 -42L11 0L2 0Z" fill="#8c8383"/>
      <path d="M-9 -40Q-6 -46 -1 -47L-5 -38Z" fill="#d3cdcd"/>
      <path d="M-11 0L-9 -42Q0 -50 9 -42L11 0Z" fill="none" """ + OUTLINE + """/>
    </g>
    <g id="longship">
      <path d="M-70 -6Q0 14 70 -6L76 -26L66 -14Q0 0 -66 -14L-76 -26Z" fill="#8a6a4c"/>
      <path d="M0 4Q40 0 70 -6L76 -26L66 -14Q30 -6 0 -6Z" fill="#5e4532"/>
      <path d="M-66 -14Q0 0 66 -14" fill="none" stroke="#b08a63" stroke-width="3"/>
      <path d="M-70 -6Q0 14 70 -6L76 -26L66 -14Q0 0 -66 -14L-76 -26Z" fill="none" """ + OUTLINE + """/>
      <rect x="-2" y="-96" width="4" height="86" fill="#4a3222"/>
      <path d="M-36 -88L36 -88L32 -24L-32 -24Z" fill="#e6c189"/>
      <path d="M-12 -88L12 -88L11 -24L-11 -24Z" fill="#a7423a"/>
      <path d="M12 -88L36 -88L32 -24L11 -24Z" fill="#c9a06a" opacity=".6"/>
      <path d="M-36 -88L36 -88L32 -24L-32 -24Z" fill="none" """ + OUTLINE + """/>
      <g fill="#c8b27c" """ + OUTLINE.replace('stroke-width="2"', 'stroke-width="1.5"') + """>
        <circle cx="-44" cy="-12" r="7"/><circle cx="-22" cy="-9" r="7"/><circle cx="0" cy="-8" r="7"/>
        <circle cx="22" cy="-9" r="7"/><circle cx="44" cy="-12" r="7"/>
      </g>
    </g>
    <g id="chest">
      <rect x="-16" y="-20" width="32" height="20" fill="#8a6a4c"/>
      <path d="M4 -20L16 -20L16 0L4 0Z" fill="#5e4532"/>
      <path d="M-16 -20Q0 -30 16 -20Z" fill="#b08a63"/>
      <rect x="-3" y="-16" width="6" height="8" fill="#e6c189"/>
      <path d="M-16 -20Q0 -30 16 -20L16 0L-16 0Z" fill="none" """ + OUTLINE + """/>
    </g>"""


def sky(scene, night=False):
    scene.add('<rect width="%d" height="%d" fill="url(#%s)"/>' % (W, H, "night" if night else "sky"))


def hills(scene, far="#b9c3b8", near="#a8b59a"):
    scene.add('<path d="M0 120Q90 84 190 112Q290 70 400 106Q520 80 620 108Q680 96 720 104L720 %d L0 %dZ" fill="%s"/>'
              % (HORIZON + 10, HORIZON + 10, far))
    scene.add('<path d="M0 140Q120 118 260 136Q380 112 520 134Q640 120 720 130L720 %d L0 %dZ" fill="%s"/>'
              % (HORIZON + 20, HORIZON + 20, near))


def ground(scene, light, mid, shadow):
    scene.add('<path d="M0 %dQ200 %d 360 %dQ540 %d 720 %dL720 240L0 240Z" fill="%s"/>'
              % (HORIZON, HORIZON - 8, HORIZON + 2, HORIZON + 10, HORIZON - 2, mid))
    scene.add('<path d="M0 %dQ160 %d 330 %dQ300 %d 0 %dZ" fill="%s"/>'
              % (HORIZON, HORIZON - 8, HORIZON + 2, HORIZON + 20, HORIZON + 26, light))
    scene.add('<path d="M0 226Q360 212 720 226L720 240L0 240Z" fill="%s"/>' % shadow)


def grassland(scene):
    hills(scene)
    ground(scene, "#e3d69a", "#cfc083", "#ad9f66")


def woodland(scene):
    hills(scene, "#a9b6a4", "#8fa283")
    ground(scene, "#b9c59c", "#a2b283", "#7f8f66")


def bog(scene):
    hills(scene, "#b8bca8", "#a8ad92")
    ground(scene, "#d8b88f", "#c29f76", "#9c7b58")
    for x, y, rx in ((120, 196, 60), (470, 206, 80), (640, 180, 40)):
        scene.add('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="#6f7d6c"/>' % (x, y, rx, rx // 5))
        scene.add('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="#8fa0a0"/>' % (x - 6, y - 2, rx * 2 // 3, rx // 8))


def sea(scene, shore=True):
    hills(scene, "#b3c0c2", "#a5b3a8")
    scene.add('<rect y="%d" width="%d" height="%d" fill="#83acc2"/>' % (HORIZON - 4, W, H - HORIZON + 4))
    scene.add('<rect y="%d" width="%d" height="40" fill="#6b93aa"/>' % (H - 40, W))
    for x, y in ((60, 170), (250, 186), (420, 168), (600, 190), (150, 212), (520, 220)):
        scene.add('<path d="M%d %dq12 -8 24 0q12 8 24 0" fill="none" stroke="#cfe0e8" stroke-width="3" '
                  'stroke-linecap="round"/>' % (x, y))
    if shore:
        scene.add('<path d="M0 %dQ140 %d 300 %dQ240 196 0 210Z" fill="#d6c98f"/>'
                  % (HORIZON + 6, HORIZON - 2, HORIZON + 14))
        scene.add('<path d="M0 196Q150 190 262 180Q220 204 0 214Z" fill="#b9ab72"/>')


def conifers(scene, spots):
    for x, y, s in spots:
        scene.add('<use href="#conifer" transform="translate(%g %g) scale(%g)"/>' % (x, y, s))


def hearts(scene, spots):
    for x, y, s in spots:
        scene.add('<use href="#heart-token" transform="translate(%g %g) scale(%g)"/>' % (x, y, s))


def frame(scene):
    scene.add('<rect x="1.5" y="1.5" width="%g" height="%g" fill="none" %s/>'
              % (W - 3, H - 3, OUTLINE.replace('stroke-width="2"', 'stroke-width="3"')))


def upgrade(s):
    grassland(s)
    # A homestead growing left to right.
    s.place("buildings/house_small_1.svg", 90, 200, 1.2)
    s.place("buildings/house.svg", 215, 202, 1.35)
    s.place("buildings/skali.svg", 375, 206, 1.4)
    s.place("buildings/skali.svg", 575, 212, 1.6)


def houses(s):
    grassland(s)
    spots = ((70, 176, 1.0), (170, 170, 0.95), (280, 176, 1.05), (400, 168, 0.95), (520, 178, 1.0),
             (630, 170, 0.95), (120, 226, 1.2), (250, 230, 1.25), (380, 224, 1.2), (500, 232, 1.3),
             (640, 226, 1.2))
    for i, (x, y, sc) in enumerate(spots):
        s.place("buildings/house_small_%d.svg" % (1 + i % 2), x, y, sc)


def production(s):
    grassland(s)
    s.place("buildings/pasture.svg", 170, 214, 1.5)
    s.place("buildings/peat_farm.svg", 520, 214, 1.5)
    hearts(s, ((300, 96, 1.0), (360, 66, 1.2), (420, 100, 0.9), (360, 126, 0.8)))


def uniques(s):
    sky(s, night=True)
    s.add('<path d="M-20 90Q120 20 260 70Q400 120 540 40Q640 0 740 50L740 110Q620 60 540 96Q400 160 260 110'
          'Q120 70 -20 130Z" fill="url(#aurora)"/>')
    s.add('<path d="M0 60Q160 10 330 56Q480 90 720 20L720 60Q480 120 330 90Q160 50 0 100Z" fill="url(#aurora)" '
          'opacity=".6"/>')
    hills(s, "#56646a", "#4c5a58")
    ground(s, "#8f9a84", "#7b876f", "#5e6a55")
    for x, y, sc in ((200, 214, 1.9), (285, 196, 1.5), (360, 188, 2.1), (435, 196, 1.5), (520, 214, 1.9)):
        s.add('<use href="#stone" transform="translate(%g %g) scale(%g)"/>' % (x, y, sc))


def all_production(s):
    grassland(s)
    s.place("buildings/hunter.svg", 80, 208, 1.15)
    s.place("buildings/woodcutter.svg", 220, 212, 1.15)
    s.place("buildings/pasture.svg", 360, 208, 1.15)
    s.place("buildings/peat_farm.svg", 500, 212, 1.15)
    s.place("buildings/fisherman.svg", 640, 208, 1.15)


def gothi(s):
    grassland(s)
    conifers(s, ((80, 170, 1.2), (120, 176, 1.0), (620, 172, 1.3), (665, 178, 1.0)))
    s.place("buildings/gothi.svg", 360, 222, 2.0)
    for x in (210, 510):
        s.add('<use href="#stone" transform="translate(%g 214) scale(1.1)"/>' % x)


def excess(s):
    sea(s)
    s.add('<use href="#longship" transform="translate(470 200) scale(1.6)"/>')
    for x, y in ((120, 200), (170, 206), (145, 186)):
        s.add('<use href="#chest" transform="translate(%g %g) scale(1.3)"/>' % (x, y))
    hearts(s, ((150, 150, 0.8), (220, 190, 0.7), (80, 180, 0.6)))


def sea_quest(s):
    sea(s, shore=False)
    s.add('<use href="#longship" transform="translate(200 196) scale(1.3)"/>')
    s.add('<use href="#longship" transform="translate(500 210) scale(1.7)"/>')
    s.place("buildings/wharf.svg", 660, 190, 1.0)


def fisherman(s):
    sea(s)
    s.place("buildings/fisherman.svg", 180, 172, 1.6)
    s.place("props/vacant_fisherman.svg", 470, 200, 1.7)


def woodcutter(s):
    woodland(s)
    conifers(s, ((40, 160, 1.1), (90, 166, 1.4), (150, 158, 1.0), (560, 162, 1.2), (610, 168, 1.5),
                 (680, 160, 1.1), (520, 176, 1.0), (200, 178, 1.2)))
    s.place("buildings/woodcutter.svg", 360, 214, 2.2)
    conifers(s, ((60, 232, 1.6), (660, 236, 1.7)))


def hunter(s):
    woodland(s)
    conifers(s, ((60, 162, 1.2), (110, 170, 1.5), (600, 164, 1.3), (660, 172, 1.6), (540, 158, 1.0)))
    s.place("buildings/hunter.svg", 340, 214, 2.2)
    s.place("props/vacant_hunter.svg", 560, 216, 1.4)
    conifers(s, ((40, 232, 1.7),))


def peat_farm(s):
    bog(s)
    s.place("buildings/peat_farm.svg", 300, 214, 2.2)
    s.place("props/vacant_peat_farm.svg", 580, 206, 1.5)


def pasture(s):
    grassland(s)
    s.place("buildings/pasture.svg", 250, 212, 2.1)
    for x, y, sc in ((470, 190, 1.3), (540, 206, 1.5), (620, 188, 1.2), (580, 226, 1.6), (440, 222, 1.4)):
        s.add('<use href="#sheep" transform="translate(%g %g) scale(%g)"/>' % (x, y, sc))


ILLUSTRATIONS = {
    "upgrade": upgrade,
    "houses": houses,
    "production_15": production,
    "uniques": uniques,
    "all_production": all_production,
    "gothi": gothi,
    "trade": excess,
    "sea": sea_quest,
    "production_fisherman": fisherman,
    "production_woodcutter": woodcutter,
    "production_hunter": hunter,
    "production_peat_farm": peat_farm,
    "production_pasture": pasture,
}


def main(argv):
    src_dir = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "svg")
    out_dir = argv[2] if len(argv) > 2 else os.path.join(src_dir, "gauntlet")
    os.makedirs(out_dir, exist_ok=True)
    for name, draw in ILLUSTRATIONS.items():
        scene = Scene(src_dir)
        if draw not in (uniques,):
            sky(scene)
        draw(scene)
        frame(scene)
        with open(os.path.join(out_dir, "illustration_%s.svg" % name), "w") as f:
            f.write(scene.document())


if __name__ == "__main__":
    main(sys.argv)
