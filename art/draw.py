"""Drawing templates: one function per kind of picture, each giving the SVG
elements of a picture of the given size in the game's one look (palace red,
gold, jade and ink on paper). Every function takes (w, h, label, p) where p is
a prefix for element ids, so several pictures can share one sheet."""

import math
from xml.sax.saxutils import escape

import creatures
import portraits
import wardrobe

RED, RED_D, RED_L = "#b3261e", "#6e140f", "#d9483a"
GOLD, GOLD_D, GOLD_L = "#d9a53a", "#8a5a12", "#f7dc8e"
JADE, JADE_D, JADE_L = "#3a9a7a", "#1c5444", "#8fd1b4"
INK, PAPER, PAPER_D = "#2b1b14", "#f4e7c9", "#dcc596"
BRUSH = "AR PL UKai CN"
HEI = "WenQuanYi Micro Hei"

# The colour of a tile's plaque climbs with its key: from pale jade through
# blue and purple to red and gold.
LEVELS = ["#7a9e78", "#4f9a7c", "#2f8a78", "#3c8da3", "#3f6fb0", "#5a57ad", "#7f4aa8",
          "#a8408f", "#c2344f", "#c8451e", "#d9822a", "#e3b22e", "#f0cf4a"]


def level_colour(level):
    return LEVELS[max(0, min(len(LEVELS) - 1, level - 1))]


def shade(colour, f):
    """Lighter (f > 0) or darker (f < 0) by a fraction."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    t = 255 if f > 0 else 0
    f = abs(f)
    return "#%02x%02x%02x" % tuple(round(c + (t - c) * f) for c in (r, g, b))


def lgrad(gid, top, bottom, horizontal=False):
    x2, y2 = ("1", "0") if horizontal else ("0", "1")
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


def rgrad(gid, inner, outer, inner_opacity=1, outer_opacity=1):
    return (f'<radialGradient id="{gid}" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="{inner}" stop-opacity="{inner_opacity}"/>'
            f'<stop offset="1" stop-color="{outer}" stop-opacity="{outer_opacity}"/></radialGradient>')


def text(x, y, s, size, fill, font=BRUSH, anchor="middle", stroke=None, sw=0, weight="normal"):
    st = f' stroke="{stroke}" stroke-width="{sw:.1f}" paint-order="stroke"' if stroke else ""
    return (f'<text x="{x:.1f}" y="{y:.1f}" font-family="{font}" font-size="{size:.1f}" font-weight="{weight}" '
            f'text-anchor="{anchor}" fill="{fill}"{st}>{escape(s)}</text>')


def fit_text(w, h, label, fill, font=BRUSH, stroke=None, cy=None, max_size=None, stroke_ratio=0.12):
    """The label on one line (or two when long) filling the box."""
    if not label:
        return ""
    chars = list(label)
    lines = [label] if len(chars) <= 4 or h < w * 0.6 else ["".join(chars[:(len(chars) + 1) // 2]),
                                                            "".join(chars[(len(chars) + 1) // 2:])]
    n = max(len(line) for line in lines)
    size = min(w * 0.84 / max(n, 1), h * 0.7 / len(lines))
    if max_size:
        size = min(size, max_size)
    cy = h / 2 if cy is None else cy
    out = []
    for i, line in enumerate(lines):
        y = cy + size * 0.36 + (i - (len(lines) - 1) / 2) * size * 1.08
        out.append(text(w / 2, y, line, size, fill, font, stroke=stroke, sw=size * stroke_ratio if stroke else 0))
    return "".join(out)


def vertical_text(w, h, label, fill, font=BRUSH, stroke=None):
    chars = [c for c in label if c != "·"]
    if not chars:
        return ""
    size = min(w * 0.78, h * 0.86 / len(chars))
    top = (h - size * len(chars) * 1.02) / 2
    out = []
    for i, c in enumerate(chars):
        y = top + size * (i + 0.86) * 1.02
        out.append(text(w / 2, y, c, size, fill, font, stroke=stroke, sw=size * 0.1 if stroke else 0))
    return "".join(out)


def defs(*items):
    return "<defs>" + "".join(items) + "</defs>"


# --- board ---------------------------------------------------------------------

def frame_tones(level):
    """The plaque's frame climbs with the key: plain wood, then jade, then
    gold, and gold set with red jewels at the top."""
    if level <= 3:
        return "#c89a68", "#6b4426"
    if level <= 6:
        return JADE_L, JADE_D
    return GOLD_L, GOLD_D


def name_band(w, h, label, fill, stroke):
    """The rank's name on the plaque's foot, on one line."""
    return fit_text(w, h, label, fill, stroke=stroke, max_size=min(h * 0.72, w * 0.3), stroke_ratio=0.18)


def title_seal(x, y, title, size):
    """A title that stands before a name ("神魔" of "神魔·甄若棠"), as a small
    red seal with its characters written down it."""
    n = max(1, len(title))
    return (f'<rect x="{x:.1f}" y="{y:.1f}" width="{size * 1.2:.1f}" height="{size * (n + 0.3):.1f}" rx="{size * 0.18:.1f}" '
            f'fill="{RED}" stroke="{GOLD_L}" stroke-width="1"/>'
            + "".join(text(x + size * 0.6, y + size * (k + 1.0), c, size * 0.92, "#fff4d6") for k, c in enumerate(title)))


# The share of a plaque's height down to the foot of its portrait window; the
# rest is the name band, tall enough that the name reads on the smallest boards.
WINDOW = 0.68


def tile(w, h, label, p, level=1, look=None, prop="", flower=None, pet=None, dress=None):
    """A framed plaque: the person of the tile's rank in a window whose wash
    takes the colour of the level, and their rank's name on a lacquer band
    below. The frame, the robe and the ornaments grow with the key; a short
    chain may dress its people above their key (dress)."""
    c = level_colour(level)
    m = w * 0.04
    r = w * 0.1
    light, dark = frame_tones(level)
    out = [defs(lgrad(p + "f", light, dark), lgrad(p + "c", shade(c, 0.72), shade(c, 0.2)),
                rgrad(p + "h", "#fffaf0", "#fffaf0", 0.85, 0), lgrad(p + "n", RED, RED_D),
                f'<clipPath id="{p}w"><rect x="{m + w * 0.06:.1f}" y="{m + w * 0.06:.1f}" width="{w - 2 * (m + w * 0.06):.1f}" '
                f'height="{h * WINDOW - m - w * 0.06:.1f}" rx="{r * 0.6:.1f}"/></clipPath>')]
    out.append(f'<rect x="{m:.1f}" y="{m + 3:.1f}" width="{w - 2 * m:.1f}" height="{h - 2 * m:.1f}" rx="{r:.1f}" fill="{INK}" opacity="0.35"/>')
    out.append(f'<rect x="{m:.1f}" y="{m:.1f}" width="{w - 2 * m:.1f}" height="{h - 2 * m - 3:.1f}" rx="{r:.1f}" fill="url(#{p}f)" stroke="{dark}" stroke-width="1.5"/>')
    i = m + w * 0.06
    ww, wh = w - 2 * i, h * WINDOW - i
    out.append(f'<rect x="{i:.1f}" y="{i:.1f}" width="{ww:.1f}" height="{wh:.1f}" rx="{r * 0.6:.1f}" fill="url(#{p}c)"/>')
    body = [f'<ellipse cx="{w / 2:.1f}" cy="{i + wh * 0.42:.1f}" rx="{ww * 0.46:.1f}" ry="{wh * 0.46:.1f}" fill="url(#{p}h)"/>']
    # a faint lattice behind the sitter, the pattern of a palace window
    for k in range(1, 4):
        x = i + ww * k / 4
        body.append(f'<line x1="{x:.1f}" y1="{i:.1f}" x2="{x:.1f}" y2="{i + wh:.1f}" stroke="{shade(c, -0.2)}" stroke-width="0.8" opacity="0.25"/>')
    s = wh / 106
    tx, ty = w / 2, i + 7 * s
    if pet:
        s = min(ww, wh) / 104
        tx, ty = w / 2, i + (wh - 100 * s) / 2
        art = creatures.creature(pet)
    elif look:
        art = portraits.bust(look, dress or level, prop, flower)
    else:
        art = ""
    body.append(f'<g transform="translate({tx:.1f},{ty:.1f}) scale({s:.3f})">{art}</g>')
    out.append(f'<g clip-path="url(#{p}w)">' + "".join(body) + "</g>")
    out.append(f'<rect x="{i:.1f}" y="{i:.1f}" width="{ww:.1f}" height="{wh:.1f}" rx="{r * 0.6:.1f}" fill="none" stroke="{dark}" stroke-width="1.5"/>')
    # the name band and the rank pips along its top, one a level, at most seven
    by, bh = i + wh + h * 0.02, h - 2 * m - 3 - (i + wh + h * 0.02) + m - w * 0.03
    out.append(f'<rect x="{i:.1f}" y="{by:.1f}" width="{ww:.1f}" height="{bh:.1f}" rx="{r * 0.45:.1f}" fill="url(#{p}n)" stroke="{GOLD}" stroke-width="1.2"/>')
    pips = min(level, 7)
    for k in range(pips):
        x = w / 2 + (k - (pips - 1) / 2) * w * 0.075
        out.append(f'<circle cx="{x:.1f}" cy="{by:.1f}" r="{w * 0.022:.1f}" fill="{GOLD_L}" stroke="{GOLD_D}" stroke-width="0.6"/>')
    if level >= 10:
        for (x, y) in ((m + r * 0.5, m + r * 0.5), (w - m - r * 0.5, m + r * 0.5)):
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{w * 0.03:.1f}" fill="{RED}" stroke="{GOLD_L}" stroke-width="1"/>')
    title, name = label.split("·", 1) if "·" in label else ("", label)
    if title:
        out.append(title_seal(i + 3, i + 3, title, w * 0.1))
    out.append(f'<g transform="translate({i + ww * 0.04:.1f},{by + bh * 0.06:.1f})">'
               + name_band(ww * 0.92, bh * 0.9, name, "#fff4d6", RED_D) + "</g>")
    return "".join(out)


def block(w, h, label, p, level=0):
    """Stones, blocks and obstacles: grey-green rock with cracks."""
    m = w * 0.07
    out = [defs(lgrad(p + "s", "#9aa49a", "#4a544c"))]
    pts = [(m, h * 0.3), (w * 0.3, m), (w * 0.72, m * 1.4), (w - m, h * 0.35), (w - m * 1.2, h * 0.78),
           (w * 0.62, h - m), (w * 0.22, h - m * 1.3), (m * 1.2, h * 0.7)]
    out.append('<polygon points="%s" fill="url(#%ss)" stroke="%s" stroke-width="3"/>' %
               (" ".join(f"{x:.1f},{y:.1f}" for x, y in pts), p, INK))
    out.append(f'<path d="M{w * 0.35:.1f},{h * 0.25:.1f} l{w * 0.1:.1f},{h * 0.2:.1f} l-{w * 0.08:.1f},{h * 0.15:.1f}" '
               f'stroke="{INK}" stroke-width="2" fill="none" opacity="0.6"/>')
    out.append(fit_text(w, h, label, PAPER, stroke=INK, max_size=w * 0.4))
    return "".join(out)


def namecard(w, h, label, p, level=1):
    """A vertical name slip in red paper with a gold rim."""
    out = [defs(lgrad(p + "n", RED_L, RED_D))]
    out.append(f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="4" fill="url(#{p}n)" stroke="{GOLD}" stroke-width="2"/>')
    out.append(f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="2" fill="none" stroke="{GOLD_L}" stroke-width="0.8"/>')
    out.append(vertical_text(w, h - 6, label, GOLD_L))
    return "".join(out)


def cell(w, h, label, p):
    """An empty board cell: a sunken jade square."""
    out = [defs(lgrad(p + "g", shade(JADE_D, -0.35), JADE))]
    out.append(f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{w * 0.1:.1f}" fill="url(#{p}g)" opacity="0.5" '
               f'stroke="{GOLD_D}" stroke-width="2"/>')
    out.append(f'<rect x="7" y="7" width="{w - 14}" height="{h - 14}" rx="{w * 0.07:.1f}" fill="none" stroke="{GOLD_L}" '
               f'stroke-width="1" opacity="0.6"/>')
    return "".join(out)


def coin(w, h, label, p):
    """A round coin with a square hole (copper) or a gold ingot (yuanbao)."""
    if label == "ingot":
        out = [defs(lgrad(p + "i", GOLD_L, GOLD_D))]
        out.append(f'<path d="M{w * 0.05:.1f},{h * 0.45:.1f} Q{w * 0.5:.1f},{h * 0.75:.1f} {w * 0.95:.1f},{h * 0.45:.1f} '
                   f'L{w * 0.8:.1f},{h * 0.9:.1f} L{w * 0.2:.1f},{h * 0.9:.1f} Z" fill="url(#{p}i)" stroke="{GOLD_D}" stroke-width="2"/>')
        out.append(f'<ellipse cx="{w / 2:.1f}" cy="{h * 0.42:.1f}" rx="{w * 0.22:.1f}" ry="{h * 0.22:.1f}" fill="url(#{p}i)" stroke="{GOLD_D}" stroke-width="2"/>')
        return "".join(out)
    r = min(w, h) / 2 - 2
    out = [defs(rgrad(p + "c", "#e0a85a", "#8a5a22"))]
    out.append(f'<circle cx="{w / 2:.1f}" cy="{h / 2:.1f}" r="{r:.1f}" fill="url(#{p}c)" stroke="#5a3410" stroke-width="2" opacity="0.75"/>')
    out.append(f'<circle cx="{w / 2:.1f}" cy="{h / 2:.1f}" r="{r * 0.8:.1f}" fill="none" stroke="#5a3410" stroke-width="1.5" opacity="0.6"/>')
    s = r * 0.35
    out.append(f'<rect x="{w / 2 - s:.1f}" y="{h / 2 - s:.1f}" width="{2 * s:.1f}" height="{2 * s:.1f}" fill="{JADE_D}" stroke="#5a3410" stroke-width="2"/>')
    return "".join(out)


def _lcg(seed):
    while True:
        seed = (seed * 1103515245 + 12345) % 2147483648
        yield (seed % 100000) / 100000


def _wrapped(w, h, x, y, reach, make):
    """An element drawn at (x, y) and again across every edge it reaches, so
    the picture repeats without seams."""
    out = []
    for dx in (-w, 0, w):
        for dy in (-h, 0, h):
            if -reach <= x + dx <= w + reach and -reach <= y + dy <= h + reach:
                out.append(make(x + dx, y + dy))
    return "".join(out)


def cloud_scroll(x, y, s, colour, opacity):
    """An auspicious cloud centred on (x, y): two spirals curling away from
    each other under one arched crown, with a trailing tail."""
    spiral = "a3,3 0 1 1 6,0 a6,6 0 1 1 -12,0 a9,9 0 1 1 18,0"
    return (f'<g transform="translate({x:.1f},{y:.1f}) scale({s:.2f})" fill="none" stroke="{colour}" stroke-width="2.4" '
            f'stroke-linecap="round" opacity="{opacity}">'
            f'<path d="M-18,2 {spiral}"/>'
            f'<path transform="scale(-1,1)" d="M-18,2 {spiral}"/>'
            '<path d="M-27,2 Q-26,-22 0,-24 Q26,-22 27,2"/>'
            '<path d="M27,2 Q34,14 50,10 Q60,8 66,14"/></g>')


def paper(w, h, label, p, tone=PAPER, grain="paper", motif="", seed=7):
    """A tile of hand-made paper, silk or wood that repeats without seams:
    mottled fibres, gold flecks, a weave or a grain, and faint auspicious
    clouds or a window lattice laid over it."""
    rnd = _lcg(int(seed))
    dark, light = shade(tone, -0.25), shade(tone, 0.5)
    out = [defs(rgrad(p + "m", dark, dark, 0.5, 0), rgrad(p + "l", light, light, 0.6, 0)),
           f'<rect width="{w}" height="{h}" fill="{tone}"/>']
    # mottling: soft lighter and darker clouds in the pulp
    for k in range(10):
        x, y, r = next(rnd) * w, next(rnd) * h, (0.12 + next(rnd) * 0.16) * min(w, h)
        g = p + ("m" if k % 2 else "l")
        out.append(_wrapped(w, h, x, y, r, lambda a, b, r=r, g=g: f'<circle cx="{a:.1f}" cy="{b:.1f}" r="{r:.1f}" fill="url(#{g})" opacity="0.25"/>'))
    if grain == "silk":
        step = 4
        for k in range(0, int(w) + int(h), step):
            out.append(f'<line x1="{k}" y1="0" x2="{k - h}" y2="{h}" stroke="{dark}" stroke-width="0.6" opacity="0.14"/>')
            out.append(f'<line x1="{k - h}" y1="0" x2="{k}" y2="{h}" stroke="{light}" stroke-width="0.6" opacity="0.2"/>')
    elif grain == "wood":
        lines = max(6, int(h / 9))
        for k in range(lines):
            y0 = h * (k + 0.5) / lines
            amp = 1.5 + next(rnd) * 3
            out.append(f'<path d="M0,{y0:.1f} C{w * 0.25:.1f},{y0 - amp:.1f} {w * 0.25:.1f},{y0 + amp:.1f} {w * 0.5:.1f},{y0:.1f} '
                       f'S{w * 0.75:.1f},{y0 - amp:.1f} {w},{y0:.1f}" fill="none" stroke="{dark}" stroke-width="{0.8 + next(rnd) * 1.4:.1f}" opacity="0.35"/>')
    else:
        # fibres: short thin strokes lying every way
        for k in range(70):
            x, y = next(rnd) * w, next(rnd) * h
            a = next(rnd) * math.pi
            length = 6 + next(rnd) * 14
            dx, dy = math.cos(a) * length, math.sin(a) * length
            colour = dark if k % 3 else light
            out.append(_wrapped(w, h, x, y, length, lambda a_, b_, dx=dx, dy=dy, colour=colour:
                                f'<path d="M{a_:.1f},{b_:.1f} q{dx / 2 + dy * 0.2:.1f},{dy / 2 - dx * 0.2:.1f} {dx:.1f},{dy:.1f}" fill="none" '
                                f'stroke="{colour}" stroke-width="0.7" opacity="0.3"/>'))
    for k in range(36):
        x, y = next(rnd) * w, next(rnd) * h
        r = 0.5 + (k % 4) * 0.45
        out.append(_wrapped(w, h, x, y, r, lambda a, b, r=r, k=k: f'<circle cx="{a:.1f}" cy="{b:.1f}" r="{r:.1f}" fill="{GOLD}" opacity="{0.3 + (k % 3) * 0.12:.2f}"/>'))
    if motif == "cloud":
        for (x, y) in ((w * 0.25, h * 0.25), (w * 0.75, h * 0.75)):
            out.append(cloud_scroll(x - min(w, h) * 0.08, y, min(w, h) / 160, GOLD_D, 0.075))
    elif motif == "lattice":
        n = 4
        for k in range(n):
            c = w * (k + 0.5) / n
            out.append(f'<path d="M{c:.1f},0 V{h} M0,{c:.1f} H{w}" stroke="{dark}" stroke-width="2" opacity="0.16"/>')
            out.append(f'<rect x="{c - w / n / 4:.1f}" y="{c - w / n / 4:.1f}" width="{w / n / 2:.1f}" height="{w / n / 2:.1f}" fill="none" '
                       f'stroke="{dark}" stroke-width="1.5" opacity="0.14" transform="rotate(45 {c:.1f} {c:.1f})"/>')
    return "".join(out)


# --- dialogs and controls -------------------------------------------------------

def dialog(w, h, label, p, open=0, band=0):
    """A framed dialog: paper inside a red and gold double rim, with corner
    ornaments; the middle is plain, so the picture stretches as a nine-slice.
    Open, the middle is left clear (a frame laid over a caption); with a band,
    the frame stands over a clear strip of that height with a gold base line,
    where a caption is written."""
    if int(band):
        b = int(band)
        return (dialog(w, h - b, label, p, open) +
                f'<rect x="6" y="{h - 4}" width="{w - 12}" height="3" rx="1.5" fill="{GOLD}"/>')
    out = [defs(lgrad(p + "r", RED_L, RED_D), lgrad(p + "p", PAPER, PAPER_D))]
    if int(open):
        out.append(f'<path fill-rule="evenodd" fill="url(#{p}r)" stroke="{GOLD_D}" stroke-width="3" '
                   f'd="M16,2 H{w - 16} Q{w - 2},2 {w - 2},16 V{h - 16} Q{w - 2},{h - 2} {w - 16},{h - 2} H16 Q2,{h - 2} 2,{h - 16} V16 Q2,2 16,2 Z '
                   f'M18,12 H{w - 18} Q{w - 12},12 {w - 12},18 V{h - 18} Q{w - 12},{h - 12} {w - 18},{h - 12} H18 Q12,{h - 12} 12,{h - 18} V18 Q12,12 18,12 Z"/>')
    else:
        out.append(f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="14" fill="url(#{p}r)" stroke="{GOLD_D}" stroke-width="3"/>')
    out.append(f'<rect x="10" y="10" width="{w - 20}" height="{h - 20}" rx="9" fill="none" stroke="{GOLD}" stroke-width="3"/>')
    if not int(open):
        out.append(f'<rect x="16" y="16" width="{w - 32}" height="{h - 32}" rx="6" fill="url(#{p}p)"/>')
    for (x, y, sx, sy) in ((16, 16, 1, 1), (w - 16, 16, -1, 1), (16, h - 16, 1, -1), (w - 16, h - 16, -1, -1)):
        out.append(f'<path transform="translate({x},{y}) scale({sx},{sy})" d="M0,22 L0,0 L22,0 M6,22 L6,6 L22,6" '
                   f'fill="none" stroke="{GOLD_D}" stroke-width="2.5"/>')
    if label:
        out.append(fit_text(w, min(60, h * 0.2), label, RED_D, cy=min(60, h * 0.2) / 2 + 16))
    return "".join(out)


def panel(w, h, label, p, tone=None, outline=0):
    """An inner box on a dialog: lighter paper with a thin gold line; as an
    outline, only a white edge over a gold hairline, the middle left clear so
    what stands behind (and light text on it) shows through."""
    if int(outline):
        r = min(w, h) * 0.2
        return (f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{r:.1f}" fill="none" '
                f'stroke="#fffaf0" stroke-width="3"/>'
                f'<rect x="5.5" y="5.5" width="{w - 11}" height="{h - 11}" rx="{r * 0.7:.1f}" fill="none" '
                f'stroke="{GOLD_L}" stroke-width="1" opacity="0.8"/>')
    fill = tone or "#fbf3de"
    out = [f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="{min(w, h) * 0.12:.1f}" fill="{fill}" '
           f'stroke="{GOLD}" stroke-width="2"/>']
    if label:
        out.append(fit_text(w, h, label, RED_D))
    return "".join(out)


BUTTON_TONES = {"red": (RED_L, RED, RED_D), "gold": (GOLD_L, GOLD, GOLD_D), "jade": (JADE_L, JADE, JADE_D),
                "ink": ("#6b5a50", "#43342c", INK), "blue": ("#9cc3e6", "#4f86c0", "#2a4f7a"),
                "brown": ("#e2bf8f", "#b07a45", "#6b4426"),
                "paper": ("#fbf3de", PAPER_D, GOLD_D), "paleblue": ("#f4f8fb", "#cfe0ee", "#7f9db8")}


def button(w, h, label, p, tone="red", pressed=False):
    """A pill that stands off the page: light top, dark lip below, gold rim;
    pressed, it sits lower and darker."""
    light, mid, dark = BUTTON_TONES.get(tone, BUTTON_TONES["red"])
    if pressed:
        light, mid = mid, dark
    lip = max(3, h * 0.08)
    dy = lip * 0.7 if pressed else 0
    r = min(h * 0.45, w * 0.3)
    glyph = PAPER if tone != "gold" else RED_D
    out = [defs(lgrad(p + "b", light, mid))]
    out.append(f'<rect x="2" y="{2 + lip:.1f}" width="{w - 4}" height="{h - 4 - lip:.1f}" rx="{r:.1f}" fill="{dark}"/>')
    out.append(f'<rect x="2" y="{2 + dy:.1f}" width="{w - 4}" height="{h - 4 - lip:.1f}" rx="{r:.1f}" fill="url(#{p}b)" '
               f'stroke="{GOLD_L if tone != "gold" else GOLD_D}" stroke-width="2"/>')
    if not pressed:
        out.append(f'<rect x="{r * 0.6:.1f}" y="{5:.1f}" width="{w - r * 1.2:.1f}" height="{(h - lip) * 0.22:.1f}" rx="{(h - lip) * 0.11:.1f}" '
                   f'fill="#ffffff" opacity="0.28"/>')
    if label:
        out.append(f'<g transform="translate(0,{dy:.1f})">' + fit_text(w, h - lip, label, glyph, stroke=dark) + "</g>")
    return "".join(out)


def bar(w, h, label, p, tone="gold"):
    """A long capsule: a progress bar, a strip or a band."""
    light, mid, dark = BUTTON_TONES.get(tone, BUTTON_TONES["gold"])
    out = [defs(lgrad(p + "t", light, dark))]
    r = min(h / 2 - 1, w / 2 - 1)
    out.append(f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="{r:.1f}" fill="url(#{p}t)" stroke="{INK}" stroke-opacity="0.5" stroke-width="1.5"/>')
    if label:
        out.append(fit_text(w, h, label, PAPER, stroke=dark))
    return "".join(out)


def line(w, h, label, p):
    horizontal = w >= h
    if horizontal:
        return f'<rect x="0" y="{h / 2 - max(1, h / 4):.1f}" width="{w}" height="{max(2, h / 2):.1f}" fill="{GOLD}" rx="1"/>'
    return f'<rect x="{w / 2 - max(1, w / 4):.1f}" y="0" width="{max(2, w / 2):.1f}" height="{h}" fill="{GOLD}" rx="1"/>'


def round_badge(w, h, tone, fallback):
    """The tones, radius and centre of a round badge filling the picture."""
    light, mid, dark = BUTTON_TONES.get(tone, BUTTON_TONES[fallback])
    return light, mid, dark, min(w, h) / 2 - 2, w / 2, h / 2


def mark(w, h, label, p, tone="red"):
    """A round badge with one sign: right, wrong, question, plus, arrows."""
    light, mid, dark, r, cx, cy = round_badge(w, h, tone, "red")
    out = [defs(lgrad(p + "m", light, dark))]
    out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="url(#{p}m)" stroke="{GOLD_L}" stroke-width="2"/>')
    s = r * 0.5
    signs = {
        "right": f'<path d="M{cx - s:.1f},{cy:.1f} L{cx - s * 0.2:.1f},{cy + s * 0.8:.1f} L{cx + s:.1f},{cy - s * 0.7:.1f}" fill="none" stroke="{PAPER}" stroke-width="{r * 0.22:.1f}" stroke-linecap="round" stroke-linejoin="round"/>',
        "wrong": f'<path d="M{cx - s:.1f},{cy - s:.1f} L{cx + s:.1f},{cy + s:.1f} M{cx + s:.1f},{cy - s:.1f} L{cx - s:.1f},{cy + s:.1f}" stroke="{PAPER}" stroke-width="{r * 0.22:.1f}" stroke-linecap="round"/>',
        "plus": f'<path d="M{cx - s:.1f},{cy:.1f} L{cx + s:.1f},{cy:.1f} M{cx:.1f},{cy - s:.1f} L{cx:.1f},{cy + s:.1f}" stroke="{PAPER}" stroke-width="{r * 0.24:.1f}" stroke-linecap="round"/>',
        "up": f'<path d="M{cx - s:.1f},{cy + s * 0.4:.1f} L{cx:.1f},{cy - s * 0.6:.1f} L{cx + s:.1f},{cy + s * 0.4:.1f}" fill="none" stroke="{PAPER}" stroke-width="{r * 0.22:.1f}" stroke-linecap="round" stroke-linejoin="round"/>',
        "down": f'<path d="M{cx - s:.1f},{cy - s * 0.4:.1f} L{cx:.1f},{cy + s * 0.6:.1f} L{cx + s:.1f},{cy - s * 0.4:.1f}" fill="none" stroke="{PAPER}" stroke-width="{r * 0.22:.1f}" stroke-linecap="round" stroke-linejoin="round"/>',
        "back": f'<path d="M{cx + s * 0.4:.1f},{cy - s:.1f} L{cx - s * 0.6:.1f},{cy:.1f} L{cx + s * 0.4:.1f},{cy + s:.1f}" fill="none" stroke="{PAPER}" stroke-width="{r * 0.22:.1f}" stroke-linecap="round" stroke-linejoin="round"/>',
    }
    out.append(signs.get(label) or text(cx, cy + r * 0.36, label or "?", r * 1.05, PAPER, stroke=dark, sw=r * 0.1))
    return "".join(out)


def icon(w, h, label, p, tone="gold"):
    """A round gold seal with one character."""
    light, mid, dark, r, cx, cy = round_badge(w, h, tone, "gold")
    out = [defs(rgrad(p + "i", light, mid))]
    out.append(f'<circle cx="{cx:.1f}" cy="{cy + 2:.1f}" r="{r:.1f}" fill="{dark}"/>')
    out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r - 1:.1f}" fill="url(#{p}i)" stroke="{dark}" stroke-width="2"/>')
    out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r * 0.8:.1f}" fill="none" stroke="{RED_D if tone == "gold" else GOLD_L}" stroke-width="1.2" opacity="0.7"/>')
    if label:
        glyph = RED_D if tone == "gold" else PAPER
        size = r * (1.15 if len(label) == 1 else 1.7 / len(label))
        out.append(text(cx, cy + size * 0.36, label, size, glyph))
    return "".join(out)


def item_object(sign, cx, cy, r, p):
    """What a power-up is: a vial of crane-crest red, a golden pill of
    dreams on a cloud, the turning disc of heaven and earth, a dagger."""
    s = r / 30
    g = f'<g transform="translate({cx:.1f},{cy:.1f}) scale({s:.3f})">'
    if sign == "鹤":
        return (g + f'<path d="M-7,-14 L-7,-8 Q-18,0 -16,12 Q-14,22 0,22 Q14,22 16,12 Q18,0 7,-8 L7,-14 Z" fill="#fbf6ea" stroke="{INK}" stroke-width="1.4"/>'
                f'<path d="M-15,6 Q0,0 15,6 Q14,20 0,20 Q-14,20 -15,6 Z" fill="{RED}"/>'
                f'<rect x="-8" y="-20" width="16" height="7" rx="2" fill="{RED}" stroke="{INK}" stroke-width="1"/>'
                f'<path d="M-10,-4 q4,-4 8,0" fill="none" stroke="{JADE_D}" stroke-width="1.4"/></g>')
    if sign == "梦":
        return (g + cloud_scroll(-12, 14, 0.55, "#fbf6ea", 0.95) +
                f'<circle cx="0" cy="-4" r="13" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="1.5"/>'
                f'<path d="M-6,-8 a6,6 0 1 1 6,10 a3,3 0 1 0 -3,-5" fill="none" stroke="{GOLD_L}" stroke-width="2"/>'
                f'<circle cx="-5" cy="-10" r="3" fill="#fff8e0" opacity="0.8"/></g>')
    if sign == "换":
        return (g + f'<circle cx="0" cy="0" r="17" fill="#fbf6ea" stroke="{INK}" stroke-width="1.5"/>'
                f'<path d="M0,-17 A17,17 0 0 1 0,17 A8.5,8.5 0 0 1 0,0 A8.5,8.5 0 0 0 0,-17 Z" fill="{INK}"/>'
                f'<circle cx="0" cy="-8.5" r="2.6" fill="{INK}"/><circle cx="0" cy="8.5" r="2.6" fill="#fbf6ea"/>'
                f'<path d="M-22,-10 A24,24 0 0 1 6,-23 M22,10 A24,24 0 0 1 -6,23" fill="none" stroke="{GOLD_L}" stroke-width="3" stroke-linecap="round"/>'
                f'<path d="M6,-27 L10,-22 L4,-19 Z M-6,27 L-10,22 L-4,19 Z" fill="{GOLD_L}"/></g>')
    if sign == "杀":
        return (g + f'<g transform="rotate(-35)"><path d="M0,-26 L5,-6 L5,10 L-5,10 L-5,-6 Z" fill="#dfe6ea" stroke="#4f5a63" stroke-width="1.2"/>'
                f'<path d="M0,-24 V8" stroke="#9aa4ad" stroke-width="1"/><rect x="-11" y="10" width="22" height="4" rx="1.5" fill="{GOLD}"/>'
                f'<rect x="-3" y="14" width="6" height="12" fill="{RED_D}"/><circle cx="0" cy="28" r="3" fill="{GOLD}"/></g></g>')
    return ""


def item(w, h, label, p, pressed=False):
    """A power-up item on a jade medallion: the thing itself (a vial, a pill,
    a turning disc, a dagger) with its character on a small seal."""
    out = [defs(rgrad(p + "d", JADE_L if not pressed else JADE, JADE_D))]
    r = min(w, h) / 2 - 3
    cx, cy = w / 2, h / 2 + (2 if pressed else 0)
    out.append(f'<circle cx="{w / 2:.1f}" cy="{h / 2 + 3:.1f}" r="{r:.1f}" fill="{INK}" opacity="0.4"/>')
    out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="url(#{p}d)" stroke="{GOLD}" stroke-width="3"/>')
    out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r * 0.84:.1f}" fill="none" stroke="{GOLD_L}" stroke-width="1.2"/>')
    drawn = item_object(label, cx, cy - r * 0.05, r * 0.95, p)
    if drawn:
        out.append(drawn)
        sz = r * 0.5
        x, y = cx + r * 0.38, cy + r * 0.38
        out.append(f'<rect x="{x:.1f}" y="{y:.1f}" width="{sz:.1f}" height="{sz:.1f}" rx="3" fill="{RED}" stroke="{GOLD_L}" stroke-width="1"/>')
        out.append(text(x + sz / 2, y + sz * 0.8, label, sz * 0.8, PAPER))
    else:
        out.append(text(cx, cy + r * 0.4, label or "", r * 1.1, GOLD_L, stroke=JADE_D, sw=r * 0.08))
    return "".join(out)


def lantern(w, h, label, p):
    """A red palace lantern with gold caps and a tassel."""
    cx = w / 2
    bw, top, bot = w * 0.42, h * 0.16, h * 0.72
    out = [defs(rgrad(p + "l", "#ff7a4a", RED_D))]
    out.append(f'<line x1="{cx:.1f}" y1="0" x2="{cx:.1f}" y2="{top:.1f}" stroke="{INK}" stroke-width="2"/>')
    out.append(f'<rect x="{cx - bw * 0.45:.1f}" y="{top - h * 0.04:.1f}" width="{bw * 0.9:.1f}" height="{h * 0.06:.1f}" rx="2" fill="{GOLD}"/>')
    out.append(f'<ellipse cx="{cx:.1f}" cy="{(top + bot) / 2:.1f}" rx="{bw:.1f}" ry="{(bot - top) / 2:.1f}" fill="url(#{p}l)" stroke="{GOLD_D}" stroke-width="1.5"/>')
    for k in (-0.55, 0, 0.55):
        out.append(f'<ellipse cx="{cx:.1f}" cy="{(top + bot) / 2:.1f}" rx="{abs(k) * bw + 0.5:.1f}" ry="{(bot - top) / 2:.1f}" fill="none" stroke="{GOLD_D}" stroke-width="1" opacity="0.6"/>')
    out.append(f'<rect x="{cx - bw * 0.45:.1f}" y="{bot - h * 0.02:.1f}" width="{bw * 0.9:.1f}" height="{h * 0.06:.1f}" rx="2" fill="{GOLD}"/>')
    for k in range(5):
        x = cx - bw * 0.3 + k * bw * 0.15
        out.append(f'<line x1="{x:.1f}" y1="{bot + h * 0.04:.1f}" x2="{x:.1f}" y2="{h - 2:.1f}" stroke="{RED}" stroke-width="2"/>')
    if label:
        out.append(text(cx, (top + bot) / 2 + bw * 0.3, label[0], bw * 0.85, GOLD_L))
    return "".join(out)


def plate(w, h, label, p):
    """A name plate: vertical writing on a dark red board, or a horizontal
    board when the picture is wide."""
    out = [defs(lgrad(p + "w", RED, RED_D))]
    out.append(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="{min(w, h) * 0.2:.1f}" fill="url(#{p}w)" stroke="{GOLD}" stroke-width="1.5"/>')
    out.append(vertical_text(w, h, label, GOLD_L) if h > w else fit_text(w, h, label, GOLD_L))
    return "".join(out)


def ribbon(w, h, label, p, tone="red"):
    """A title band with swallowtail ends."""
    light, mid, dark = BUTTON_TONES.get(tone, BUTTON_TONES["red"])
    n = min(h * 0.5, w * 0.12)
    out = [defs(lgrad(p + "r", light, dark))]
    out.append(f'<path d="M0,{h * 0.15:.1f} L{w:.1f},{h * 0.15:.1f} L{w - n:.1f},{h * 0.5:.1f} L{w:.1f},{h * 0.85:.1f} '
               f'L0,{h * 0.85:.1f} L{n:.1f},{h * 0.5:.1f} Z" fill="url(#{p}r)" stroke="{GOLD}" stroke-width="2"/>')
    if label:
        out.append(fit_text(w - 2 * n, h * 0.7, label, GOLD_L if tone != "gold" else RED_D).replace(
            "<text", f'<text transform="translate({n:.1f},{h * 0.15:.1f})"'))
    return "".join(out)


def glow(w, h, label, p):
    """A soft gold halo (rings, shines, selections)."""
    out = [defs(rgrad(p + "g", GOLD_L, GOLD, 0.9, 0))]
    out.append(f'<ellipse cx="{w / 2:.1f}" cy="{h / 2:.1f}" rx="{w / 2:.1f}" ry="{h / 2:.1f}" fill="url(#{p}g)"/>')
    if label == "ring":
        r = min(w, h) / 2 - 3
        out.append(f'<circle cx="{w / 2:.1f}" cy="{h / 2:.1f}" r="{r:.1f}" fill="none" stroke="{GOLD_L}" stroke-width="3"/>')
    return "".join(out)


# --- palace -------------------------------------------------------------------

def roof(x, y, w, h, p, tone=GOLD):
    """A golden hip roof with upturned eaves, as a path from (x, y) of width w."""
    return (f'<path d="M{x:.1f},{y + h:.1f} Q{x + w * 0.12:.1f},{y + h * 0.75:.1f} {x + w * 0.2:.1f},{y + h * 0.3:.1f} '
            f'L{x + w * 0.8:.1f},{y + h * 0.3:.1f} Q{x + w * 0.88:.1f},{y + h * 0.75:.1f} {x + w:.1f},{y + h:.1f} '
            f'Q{x + w * 0.5:.1f},{y + h * 0.8:.1f} {x:.1f},{y + h:.1f} Z" fill="url(#{p}roof)" stroke="{GOLD_D}" stroke-width="2"/>'
            f'<rect x="{x + w * 0.18:.1f}" y="{y + h * 0.18:.1f}" width="{w * 0.64:.1f}" height="{h * 0.14:.1f}" rx="2" fill="{GOLD_D}"/>'
            + "".join(f'<line x1="{x + w * (0.25 + k * 0.1):.1f}" y1="{y + h * 0.34:.1f}" x2="{x + w * (0.22 + k * 0.11):.1f}" '
                      f'y2="{y + h * 0.85:.1f}" stroke="{GOLD_D}" stroke-width="1" opacity="0.6"/>' for k in range(6)))


ROOF_TONES = [(GOLD_L, GOLD_D), (GOLD_L, GOLD_D), (JADE_L, JADE_D), ("#8fb3d9", "#2f5480")]


def building(w, h, label, p, tone=RED, variant=None):
    """A palace hall: white stone base, red wall with pillars and a door, a
    golden (or jade or blue-tiled) roof, single or double eaves, and a name
    board. The variant comes from the name, so each hall looks its own."""
    v = variant if variant is not None else sum(ord(c) for c in label) + w * 7 + h * 3
    roof_light, roof_dark = ROOF_TONES[v % len(ROOF_TONES)]
    double = (v // 4) % 2 == 1
    pillars = 4 + (v // 8) % 3
    out = [defs(lgrad(p + "roof", roof_light, roof_dark), lgrad(p + "wall", shade(tone, 0.15), shade(tone, -0.25)))]
    base = h * 0.12
    out.append(f'<rect x="{w * 0.04:.1f}" y="{h - base:.1f}" width="{w * 0.92:.1f}" height="{base - 2:.1f}" fill="#efe5cf" stroke="#a08a68" stroke-width="2"/>')
    for k in range(3):
        out.append(f'<rect x="{w * (0.42 - k * 0.02):.1f}" y="{h - base * (1 - k / 3):.1f}" width="{w * (0.16 + k * 0.04):.1f}" height="{base / 3:.1f}" fill="#e2d3b4" stroke="#a08a68" stroke-width="0.8"/>')
    wall_top = h * (0.5 if double else 0.45)
    out.append(f'<rect x="{w * 0.12:.1f}" y="{wall_top:.1f}" width="{w * 0.76:.1f}" height="{h - base - wall_top:.1f}" fill="url(#{p}wall)"/>')
    for k in range(pillars):
        x = w * (0.13 + k * 0.71 / (pillars - 1))
        out.append(f'<rect x="{x:.1f}" y="{wall_top:.1f}" width="{w * 0.03:.1f}" height="{h - base - wall_top:.1f}" fill="{RED_D}"/>')
    for side in (0.22, 0.7):
        out.append(f'<rect x="{w * side:.1f}" y="{h * 0.64:.1f}" width="{w * 0.08:.1f}" height="{h * 0.1:.1f}" fill="{PAPER_D}" stroke="{GOLD_D}" stroke-width="1"/>')
    out.append(f'<rect x="{w * 0.42:.1f}" y="{h * 0.62:.1f}" width="{w * 0.16:.1f}" height="{h * 0.26:.1f}" fill="{RED_D}" stroke="{GOLD}" stroke-width="1.5"/>')
    out.append(f'<line x1="{w / 2:.1f}" y1="{h * 0.62:.1f}" x2="{w / 2:.1f}" y2="{h * 0.88:.1f}" stroke="{GOLD}" stroke-width="1"/>')
    if double:
        out.append(roof(w * 0.14, h * 0.02, w * 0.72, h * 0.2, p))
        out.append(f'<rect x="{w * 0.22:.1f}" y="{h * 0.2:.1f}" width="{w * 0.56:.1f}" height="{h * 0.08:.1f}" fill="url(#{p}wall)"/>')
        out.append(roof(w * 0.02, h * 0.22, w * 0.96, wall_top - h * 0.2, p))
    else:
        out.append(roof(w * 0.02, h * 0.05, w * 0.96, wall_top - h * 0.02, p))
    if label:
        bw, bh = min(w * 0.5, len(label) * h * 0.1 + 14), h * 0.13
        out.append(f'<rect x="{(w - bw) / 2:.1f}" y="{wall_top + h * 0.015:.1f}" width="{bw:.1f}" height="{bh:.1f}" fill="{JADE_D}" stroke="{GOLD}" stroke-width="2"/>')
        out.append(f'<g transform="translate({(w - bw) / 2:.1f},{wall_top + h * 0.015:.1f})">' + fit_text(bw, bh, label, GOLD_L) + "</g>")
    return "".join(out)


def courtyard(w, h, label, p):
    """The frame around a character's palace on the map: a red wall with a
    golden tile coping around a paved yard."""
    out = [defs(lgrad(p + "y", "#efe3c4", "#d8c59a"), lgrad(p + "c", GOLD_L, GOLD_D))]
    t = max(8, min(w, h) * 0.06)
    out.append(f'<rect x="{t / 2:.1f}" y="{t / 2:.1f}" width="{w - t:.1f}" height="{h - t:.1f}" fill="url(#{p}y)" stroke="{RED}" stroke-width="{t:.1f}"/>')
    out.append(f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" fill="none" stroke="url(#{p}c)" stroke-width="3"/>')
    out.append(f'<rect x="{t + 1:.1f}" y="{t + 1:.1f}" width="{w - 2 * t - 2:.1f}" height="{h - 2 * t - 2:.1f}" fill="none" stroke="{GOLD_D}" stroke-width="1.5"/>')
    for k in range(1, 6):
        y = t + (h - 2 * t) * k / 6
        out.append(f'<line x1="{t:.1f}" y1="{y:.1f}" x2="{w - t:.1f}" y2="{y:.1f}" stroke="#c9b68a" stroke-width="1"/>')
    return "".join(out)


SKIES = {"day": ("#f3e2bf", "#f8efd9", "#ffffff"), "dusk": ("#e8a070", "#f6d6a0", "#fff0d8"),
         "night": ("#1d2a4a", "#4a5a80", "#c8d0e8")}


def backdrop(w, h, label, p, tone="day"):
    """A full screen: a sky with drifting clouds, the roofs of the inner
    halls behind a red palace wall under golden coping, and a court paved
    with stone slabs; at dusk the sky glows, at night it is blue with a moon
    and stars."""
    sky_t, sky_b, cloud = SKIES.get(tone, SKIES["day"])
    out = [defs(lgrad(p + "s", sky_t, sky_b), lgrad(p + "roof", GOLD_L, GOLD_D), lgrad(p + "w", RED, RED_D),
                lgrad(p + "g", "#e0d0ac", "#bca67e"), rgrad(p + "c", cloud, cloud, 0.7, 0),
                lgrad(p + "far", shade(GOLD_D, -0.1) if tone != "night" else "#2a3450", shade(GOLD, -0.2) if tone != "night" else "#3a4668"))]
    out.append(f'<rect width="{w}" height="{h}" fill="url(#{p}s)"/>')
    wall_top, ground = h * 0.22, h * 0.42
    rnd = _lcg(len(label) + int(w) + 3)
    if tone == "night":
        out.append(f'<circle cx="{w * 0.78:.1f}" cy="{h * 0.1:.1f}" r="{w * 0.07:.1f}" fill="#fbf3d0"/>')
        out.append(f'<circle cx="{w * 0.78:.1f}" cy="{h * 0.1:.1f}" r="{w * 0.11:.1f}" fill="url(#{p}c)" opacity="0.5"/>')
        for k in range(40):
            x, y = next(rnd) * w, next(rnd) * wall_top * 0.9
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{0.6 + (k % 3) * 0.5:.1f}" fill="#fffbe8" opacity="{0.4 + (k % 4) * 0.15:.2f}"/>')
    elif tone == "dusk":
        out.append(f'<circle cx="{w * 0.2:.1f}" cy="{wall_top * 0.75:.1f}" r="{min(w, h) * 0.08:.1f}" fill="#fff0c0" opacity="0.85"/>')
    # soft cloud banks and a few drawn cloud scrolls
    for k in range(6):
        x, y = next(rnd) * w, wall_top * (0.2 + next(rnd) * 0.6)
        out.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{w * (0.12 + next(rnd) * 0.1):.1f}" ry="{wall_top * 0.12:.1f}" fill="url(#{p}c)"/>')
    for k in range(3):
        out.append(cloud_scroll(w * (0.15 + k * 0.33), wall_top * (0.3 + 0.25 * (k % 2)), min(w, h) / 240,
                                cloud if tone != "day" else GOLD, 0.55 if tone != "day" else 0.35))
    # the inner halls' roofs behind the wall
    for k, (x, rw, rh) in enumerate(((-0.05, 0.42, 0.1), (0.3, 0.44, 0.13), (0.66, 0.4, 0.09))):
        y = wall_top - h * rh
        out.append(f'<rect x="{w * (x + rw * 0.2):.1f}" y="{y + h * rh * 0.5:.1f}" width="{w * rw * 0.6:.1f}" height="{h * rh * 0.6:.1f}" fill="{RED_D}" opacity="0.8"/>')
        out.append(f'<path d="M{w * x:.1f},{y + h * rh * 0.62:.1f} Q{w * (x + rw * 0.14):.1f},{y + h * rh * 0.45:.1f} {w * (x + rw * 0.2):.1f},{y + h * rh * 0.1:.1f} '
                   f'L{w * (x + rw * 0.8):.1f},{y + h * rh * 0.1:.1f} Q{w * (x + rw * 0.86):.1f},{y + h * rh * 0.45:.1f} {w * (x + rw):.1f},{y + h * rh * 0.62:.1f} Z" '
                   f'fill="url(#{p}far)" opacity="0.9"/>')
    # the wall: plaster that is lighter and darker by turns, a darker foot
    out.append(f'<rect x="0" y="{wall_top:.1f}" width="{w}" height="{ground - wall_top:.1f}" fill="url(#{p}w)"/>')
    for k in range(0, int(w), 90):
        out.append(f'<rect x="{k + 30}" y="{wall_top + (ground - wall_top) * 0.2:.1f}" width="30" height="{(ground - wall_top) * 0.6:.1f}" fill="{RED_D}" opacity="0.35"/>')
        out.append(f'<rect x="{k}" y="{wall_top:.1f}" width="{20 + next(rnd) * 40:.1f}" height="{ground - wall_top:.1f}" fill="#ffffff" opacity="{0.03 + next(rnd) * 0.04:.2f}"/>')
    out.append(f'<rect x="0" y="{ground - (ground - wall_top) * 0.14:.1f}" width="{w}" height="{(ground - wall_top) * 0.14:.1f}" fill="{RED_D}" opacity="0.6"/>')
    out.append(roof(-w * 0.02, wall_top - h * 0.08, w * 1.04, h * 0.1, p))
    # the court: rows of stone slabs, their joints staggered, each a little
    # lighter or darker than the next
    out.append(f'<rect x="0" y="{ground:.1f}" width="{w}" height="{h - ground:.1f}" fill="url(#{p}g)"/>')
    rows = 12
    for k in range(rows):
        y0 = ground + (h - ground) * k / rows
        rh = (h - ground) / rows
        slab = 80 + (k % 2) * 20
        x = -(k % 2) * slab / 2
        while x < w:
            out.append(f'<rect x="{x + 1:.1f}" y="{y0 + 1:.1f}" width="{slab - 2}" height="{rh - 2:.1f}" rx="2" fill="{"#ffffff" if next(rnd) > 0.5 else "#6b5030"}" '
                       f'opacity="{0.04 + next(rnd) * 0.06:.2f}"/>')
            out.append(f'<line x1="{x:.1f}" y1="{y0:.1f}" x2="{x:.1f}" y2="{y0 + rh:.1f}" stroke="#a8926a" stroke-width="1.2" opacity="0.45"/>')
            x += slab
        out.append(f'<line x1="0" y1="{y0:.1f}" x2="{w}" y2="{y0:.1f}" stroke="#a8926a" stroke-width="1.5" opacity="0.5"/>')
    if label:
        out.append(f'<g transform="translate(0,{h * 0.3:.1f})">' + fit_text(w, h * 0.1, label, GOLD_L, stroke=RED_D) + "</g>")
    return "".join(out)


def wall(w, h, label, p):
    """A stretch of red palace wall with a gold coping."""
    out = [defs(lgrad(p + "w", RED, RED_D, horizontal=h > w), lgrad(p + "roof", GOLD_L, GOLD_D))]
    out.append(f'<rect width="{w}" height="{h}" fill="url(#{p}w)"/>')
    if w >= h:
        cap = min(h * 0.3, 24)
        out.append(f'<rect width="{w}" height="{cap:.1f}" fill="url(#{p}roof)"/>')
        for k in range(0, int(w), 16):
            out.append(f'<line x1="{k}" y1="0" x2="{k}" y2="{cap:.1f}" stroke="{GOLD_D}" stroke-width="1"/>')
    else:
        cap = min(w * 0.3, 24)
        out.append(f'<rect width="{cap:.1f}" height="{h}" fill="url(#{p}roof)"/>')
    return "".join(out)


def steps(w, h, label, p):
    """White marble steps between two palaces."""
    out = []
    n = 5
    for k in range(n):
        y = h * k / n
        inset = w * 0.08 * (n - 1 - k) / n
        out.append(f'<rect x="{inset:.1f}" y="{y:.1f}" width="{w - 2 * inset:.1f}" height="{h / n + 0.5:.1f}" fill="{"#f3e9d2" if k % 2 else "#e2d3b4"}" stroke="#a08a68" stroke-width="1"/>')
    out.append(f'<rect x="{w * 0.42:.1f}" y="0" width="{w * 0.16:.1f}" height="{h}" fill="#cdb994" opacity="0.7"/>')
    return "".join(out)


def tower(w, h, label, p):
    """A pagoda of stacked golden roofs."""
    out = [defs(lgrad(p + "roof", GOLD_L, GOLD_D), lgrad(p + "w", RED, RED_D))]
    floors = 4
    fh = h * 0.9 / floors
    for k in range(floors):
        y = h * 0.08 + k * fh
        fw = w * (0.45 + 0.5 * (k + 1) / floors)
        out.append(f'<rect x="{(w - fw * 0.7) / 2:.1f}" y="{y + fh * 0.35:.1f}" width="{fw * 0.7:.1f}" height="{fh * 0.65:.1f}" fill="url(#{p}w)"/>')
        out.append(roof((w - fw) / 2, y, fw, fh * 0.45, p))
    out.append(f'<rect x="{w * 0.47:.1f}" y="0" width="{w * 0.06:.1f}" height="{h * 0.1:.1f}" fill="{GOLD}"/>')
    if label:
        out.append(f'<g transform="translate(0,{h * 0.78:.1f})">' + fit_text(w, h * 0.16, label, GOLD_L, stroke=RED_D) + "</g>")
    return "".join(out)


def logo(w, h, label, p):
    """The title in brush writing with a red seal."""
    out = []
    seal = min(h * 0.8, w * 0.2)
    out.append(fit_text(w - seal - 6, h, label or "宫", RED_D, stroke=GOLD_L))
    out.append(f'<rect x="{w - seal - 2:.1f}" y="{(h - seal) / 2:.1f}" width="{seal:.1f}" height="{seal:.1f}" rx="3" fill="{RED}"/>')
    out.append(text(w - seal / 2 - 2, (h + seal) / 2 - seal * 0.22, "印", seal * 0.75, PAPER))
    return "".join(out)


# --- people ---------------------------------------------------------------------

def figure(w, h, label, p, rank=6, male=0, look=None, robe=None, prop="", divine=0):
    """A character standing in a soft halo, name below when given: the
    whole figure by calling (look) in the character's own robe; a god
    stands in a ring of gold."""
    out = [defs(rgrad(p + "h", GOLD_L, GOLD_L, 0.8, 0))]
    out.append(f'<ellipse cx="{w / 2:.1f}" cy="{h * 0.42:.1f}" rx="{w * 0.48:.1f}" ry="{h * 0.42:.1f}" fill="url(#{p}h)"/>')
    body_h = h * (0.84 if label else 0.98)
    if not look:
        look = "prince" if int(male) else "lady"
    scale = min(w / 110, body_h / 184)
    top = body_h - 172 * scale
    if int(divine):
        out.append(f'<circle cx="{w / 2:.1f}" cy="{top + 40 * scale:.1f}" r="{46 * scale:.1f}" fill="none" '
                   f'stroke="{GOLD}" stroke-width="{3 * scale:.1f}"/>')
    out.append(f'<g transform="translate({w / 2:.1f},{top:.1f}) scale({scale:.3f})">'
               + portraits.standing(look, int(rank), robe, prop) + "</g>")
    if label:
        out.append(f'<g transform="translate(0,{h * 0.84:.1f})">' + fit_text(w, h * 0.15, label, RED_D, stroke=GOLD_L) + "</g>")
    return "".join(out)


def npc(w, h, label, p, rank=2, male=0, look=None, robe=None, prop="", loose=0, charm=0):
    """A little figure walking the map: head to hem, by calling (look), in
    the character's own robe colour."""
    if not look:
        look = "prince" if int(male) else "lady"
    scale = min(w / 104, h / 182)
    body = portraits.standing(look, rank, robe, prop, loose=bool(int(loose)))
    if int(charm):
        body += portraits.talisman()
    return f'<g transform="translate({w / 2:.1f},{h - 172 * scale:.1f}) scale({scale:.3f})">{body}</g>'


def card(w, h, label, p, rank=6, male=0, locked=0, look=None, robe=None, prop="", flower=None):
    """A collection card: a gold frame, the portrait on jade, the name below."""
    m = w * 0.07
    ph = h * 0.72
    out = [defs(lgrad(p + "f", GOLD_L, GOLD_D), lgrad(p + "b", JADE_L, JADE_D),
                f'<clipPath id="{p}k"><rect x="{m:.1f}" y="{m:.1f}" width="{w - 2 * m:.1f}" height="{ph - m:.1f}" rx="{w * 0.04:.1f}"/></clipPath>')]
    out.append(f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="{w * 0.06:.1f}" fill="url(#{p}f)" stroke="{GOLD_D}" stroke-width="2"/>')
    out.append(f'<rect x="{m:.1f}" y="{m:.1f}" width="{w - 2 * m:.1f}" height="{ph - m:.1f}" rx="{w * 0.04:.1f}" fill="url(#{p}b)"/>')
    if not look:
        look = "prince" if int(male) else "lady"
    s = min((w - 2 * m) / 96, (ph - m) / 104)
    art = portraits.bust(look, int(rank), prop, flower, robe=robe)
    out.append(f'<g clip-path="url(#{p}k)"><g transform="translate({w / 2:.1f},{ph - 100 * s:.1f}) scale({s:.3f})">{art}</g></g>')
    if locked:
        # not yet met: the portrait in shadow behind a question mark
        out.append(f'<rect x="{m:.1f}" y="{m:.1f}" width="{w - 2 * m:.1f}" height="{ph - m:.1f}" rx="{w * 0.04:.1f}" fill="{INK}" opacity="0.82"/>')
        out.append(text(w / 2, m + (ph - m) * 0.68, "?", (ph - m) * 0.55, GOLD_L))
    out.append(f'<rect x="{m:.1f}" y="{ph + m * 0.4:.1f}" width="{w - 2 * m:.1f}" height="{h - ph - m * 1.4:.1f}" rx="{w * 0.03:.1f}" fill="{RED if not locked else "#5a4a44"}"/>')
    out.append(f'<g transform="translate({m:.1f},{ph + m * 0.4:.1f})">' + fit_text(w - 2 * m, h - ph - m * 1.4, label, GOLD_L) + "</g>")
    return "".join(out)


# --- nature and decor ------------------------------------------------------------

def decor(w, h, label, p):
    """Small things around the palaces, by motif: pine, flowering tree, moon,
    snow, grass, leaves, cloud, cat, rock, table, railing, petal, ball, spider, a
    pointing hand, a cross speech bubble, a songbird, a spray of blossom."""
    m = label or "cloud"
    cx, cy = w / 2, h / 2
    if m in ("pine", "tree", "flowertree"):
        crown = "#2f6b4a" if m != "flowertree" else "#e89ab0"
        out = [f'<rect x="{cx - w * 0.06:.1f}" y="{h * 0.5:.1f}" width="{w * 0.12:.1f}" height="{h * 0.5:.1f}" fill="#6b4426"/>']
        for k in range(3):
            r = w * (0.42 - k * 0.1)
            out.append(f'<ellipse cx="{cx + (k - 1) * w * 0.08:.1f}" cy="{h * (0.5 - k * 0.15):.1f}" rx="{r:.1f}" ry="{r * 0.6:.1f}" fill="{shade(crown, k * 0.12)}" stroke="{INK}" stroke-opacity="0.3"/>')
        if m == "flowertree":
            for k in range(8):
                out.append(f'<circle cx="{w * (0.2 + 0.6 * ((k * 37) % 10) / 10):.1f}" cy="{h * (0.15 + 0.4 * ((k * 53) % 10) / 10):.1f}" r="{w * 0.03:.1f}" fill="#ffffff"/>')
        return "".join(out)
    if m == "hand":
        # A pointing hand, the finger up: a sleeve cuff, a fist, one finger.
        skin, line = "#f6dcc0", INK
        fw = w * 0.2
        return (f'<rect x="{cx - fw / 2:.1f}" y="{h * 0.04:.1f}" width="{fw:.1f}" height="{h * 0.5:.1f}" rx="{fw / 2:.1f}" '
                f'fill="{skin}" stroke="{line}" stroke-width="2"/>'
                f'<rect x="{w * 0.2:.1f}" y="{h * 0.4:.1f}" width="{w * 0.6:.1f}" height="{h * 0.36:.1f}" rx="{w * 0.16:.1f}" '
                f'fill="{skin}" stroke="{line}" stroke-width="2"/>'
                f'<path d="M{w * 0.3:.1f},{h * 0.52:.1f} h{w * 0.4:.1f} M{w * 0.3:.1f},{h * 0.62:.1f} h{w * 0.4:.1f}" '
                f'stroke="{line}" stroke-opacity="0.4" stroke-width="1.5"/>'
                f'<rect x="{w * 0.24:.1f}" y="{h * 0.76:.1f}" width="{w * 0.52:.1f}" height="{h * 0.2:.1f}" rx="3" '
                f'fill="{RED}" stroke="{GOLD}" stroke-width="2"/>')
    if m == "bubble":
        # A speech bubble holding a red cross-vein: someone is cross.
        r = min(w, h * 0.8) / 2 - 2
        by = h * 0.42
        vein = "".join(f'<path transform="translate({cx:.1f},{by:.1f}) rotate({a})" d="M{r * 0.12:.1f},{-r * 0.5:.1f} '
                       f'Q{r * 0.12:.1f},{-r * 0.12:.1f} {r * 0.5:.1f},{-r * 0.12:.1f}" fill="none" stroke="{RED}" '
                       f'stroke-width="{max(2, r * 0.14):.1f}" stroke-linecap="round"/>' for a in (0, 90, 180, 270))
        return (f'<path d="M{cx - r * 0.3:.1f},{by + r * 0.8:.1f} L{cx - r * 0.5:.1f},{h - 2:.1f} L{cx + r * 0.1:.1f},{by + r * 0.9:.1f} Z" '
                f'fill="#ffffff" stroke="{INK}" stroke-width="2"/>'
                f'<circle cx="{cx:.1f}" cy="{by:.1f}" r="{r:.1f}" fill="#ffffff" stroke="{INK}" stroke-width="2"/>' + vein)
    if m == "moon":
        r = min(w, h) / 2 - 1
        return (defs(rgrad(p + "m", "#fffbe8", "#f3dfa0")) +
                f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="url(#{p}m)"/>')
    if m == "snow":
        return (f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{w / 2 - 1:.1f}" ry="{h / 2 - 1:.1f}" fill="#ffffff" opacity="0.9"/>')
    if m in ("grass", "leaves", "yellowgrass", "yellowleaves"):
        colour = "#5f9a3a" if m in ("grass", "leaves") else "#c9a03a"
        out = []
        for k in range(7):
            x = w * (0.1 + k * 0.13)
            out.append(f'<path d="M{x:.1f},{h:.1f} Q{x + w * 0.05:.1f},{h * 0.4:.1f} {x + w * 0.1 * (1 if k % 2 else -1):.1f},{h * 0.05:.1f}" fill="none" stroke="{colour}" stroke-width="{max(1.5, w * 0.04):.1f}" stroke-linecap="round"/>')
        return "".join(out)
    if m == "cloud":
        return (f'<path d="M{w * 0.05:.1f},{h * 0.7:.1f} q{w * 0.1:.1f},-{h * 0.5:.1f} {w * 0.3:.1f},-{h * 0.2:.1f} '
                f'q{w * 0.15:.1f},-{h * 0.45:.1f} {w * 0.35:.1f},0 q{w * 0.25:.1f},-{h * 0.1:.1f} {w * 0.25:.1f},{h * 0.3:.1f} Z" '
                f'fill="#ffffff" opacity="0.85" stroke="{GOLD}" stroke-width="2"/>')
    if m == "cat":
        s = min(w, h)
        return (f'<ellipse cx="{cx:.1f}" cy="{h * 0.65:.1f}" rx="{w * 0.35:.1f}" ry="{h * 0.28:.1f}" fill="#e0a050" stroke="{INK}"/>'
                f'<circle cx="{cx + w * 0.22:.1f}" cy="{h * 0.35:.1f}" r="{s * 0.2:.1f}" fill="#e0a050" stroke="{INK}"/>'
                f'<path d="M{cx + w * 0.1:.1f},{h * 0.25:.1f} l{s * 0.04:.1f},-{s * 0.14:.1f} l{s * 0.08:.1f},{s * 0.1:.1f} M{cx + w * 0.24:.1f},{h * 0.2:.1f} l{s * 0.08:.1f},-{s * 0.12:.1f} l{s * 0.04:.1f},{s * 0.14:.1f}" fill="#e0a050" stroke="{INK}"/>')
    if m == "rock":
        return block(w, h, "", p)
    if m == "table":
        return (f'<rect x="{w * 0.1:.1f}" y="{h * 0.3:.1f}" width="{w * 0.8:.1f}" height="{h * 0.15:.1f}" fill="#8a5a32" stroke="{INK}"/>'
                f'<rect x="{w * 0.18:.1f}" y="{h * 0.45:.1f}" width="{w * 0.08:.1f}" height="{h * 0.5:.1f}" fill="#6b4426"/>'
                f'<rect x="{w * 0.74:.1f}" y="{h * 0.45:.1f}" width="{w * 0.08:.1f}" height="{h * 0.5:.1f}" fill="#6b4426"/>')
    if m == "railing":
        out = [f'<rect x="0" y="{h * 0.15:.1f}" width="{w}" height="{h * 0.15:.1f}" fill="#f3e9d2" stroke="#a08a68"/>',
               f'<rect x="0" y="{h * 0.8:.1f}" width="{w}" height="{h * 0.15:.1f}" fill="#f3e9d2" stroke="#a08a68"/>']
        for k in range(0, int(w), max(8, int(w / 8))):
            out.append(f'<rect x="{k + 2}" y="{h * 0.3:.1f}" width="{max(2, w / 30):.1f}" height="{h * 0.5:.1f}" fill="#e2d3b4"/>')
        return "".join(out)
    if m == "bird":
        return songbird(w, h)
    if m == "spray":
        return blossom_spray(w, h, p)
    if m == "petal":
        return f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{w / 2 - 1:.1f}" ry="{h / 3:.1f}" fill="#f2a0b8" transform="rotate(30 {cx:.1f} {cy:.1f})"/>'
    if m == "spider":
        # A little ink spider hanging on its thread.
        r = min(w, h) * 0.2
        by = h * 0.62
        out = [f'<line x1="{cx:.1f}" y1="0" x2="{cx:.1f}" y2="{by - r:.1f}" stroke="{INK}" stroke-width="1.5"/>']
        for side in (-1, 1):
            for k in range(4):
                a = -0.9 + k * 0.55
                x1 = cx + side * r * 0.8
                y1 = by + (k - 1.5) * r * 0.35
                x2 = cx + side * r * (2.1 + 0.2 * (k % 2))
                y2 = by + a * r * 1.6
                out.append(f'<polyline points="{x1:.1f},{y1:.1f} {(x1 + x2) / 2:.1f},{min(y1, y2) - r * 0.5:.1f} {x2:.1f},{y2:.1f}" fill="none" stroke="{INK}" stroke-width="2"/>')
        out.append(f'<ellipse cx="{cx:.1f}" cy="{by:.1f}" rx="{r:.1f}" ry="{r * 1.15:.1f}" fill="{INK}"/>')
        out.append(f'<circle cx="{cx:.1f}" cy="{by - r * 1.2:.1f}" r="{r * 0.6:.1f}" fill="{INK}"/>')
        out.append(f'<circle cx="{cx - r * 0.25:.1f}" cy="{by - r * 1.3:.1f}" r="{r * 0.15:.1f}" fill="#fff"/>')
        out.append(f'<circle cx="{cx + r * 0.25:.1f}" cy="{by - r * 1.3:.1f}" r="{r * 0.15:.1f}" fill="#fff"/>')
        return "".join(out)
    if m == "ball":
        r = min(w, h) / 2 - 1
        return f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{RED}" stroke="{GOLD}" stroke-width="2"/>'
    if m == "lotus":
        out = []
        for k in range(7):
            a = -70 + k * 23
            out.append(f'<ellipse cx="{cx:.1f}" cy="{h * 0.45:.1f}" rx="{w * 0.1:.1f}" ry="{h * 0.35:.1f}" fill="#f4b0c4" stroke="#c2607a" transform="rotate({a} {cx:.1f} {h * 0.8:.1f})"/>')
        return "".join(out)
    return glow(w, h, "", p)


def songbird(w, h):
    """A small palace songbird standing on its feet at the bottom edge, facing
    left: a jade back and tail, a pale breast with a red bib, a gold beak."""
    s = min(w / 48, h / 40)  # drawn in a box of 48 x 40 units
    ox, oy = (w - 48 * s) / 2, h - 40 * s

    def pt(x, y):
        return f"{ox + x * s:.1f},{oy + y * s:.1f}"

    lw = max(1.0, 1.2 * s)
    return (
        # the tail, raised behind
        f'<path d="M{pt(30, 22)} L{pt(46, 10)} L{pt(47, 15)} L{pt(34, 27)} Z" fill="{JADE_D}" stroke="{INK}" stroke-width="{lw:.1f}" stroke-linejoin="round"/>'
        # the legs and toes
        f'<path d="M{pt(20, 31)} L{pt(18, 39)} M{pt(26, 31)} L{pt(26, 39)} M{pt(15, 39)} L{pt(21, 39)} M{pt(23, 39)} L{pt(29, 39)}" '
        f'stroke="{GOLD_D}" stroke-width="{lw:.1f}" stroke-linecap="round" fill="none"/>'
        # the body and the breast
        f'<ellipse cx="{ox + 23 * s:.1f}" cy="{oy + 23 * s:.1f}" rx="{13 * s:.1f}" ry="{9.5 * s:.1f}" fill="{JADE}" stroke="{INK}" stroke-width="{lw:.1f}"/>'
        f'<path d="M{pt(11, 21)} Q{pt(14, 32)} {pt(26, 32)} Q{pt(18, 27)} {pt(17, 18)} Z" fill="{PAPER}"/>'
        # the head, the red bib under the beak
        f'<circle cx="{ox + 13 * s:.1f}" cy="{oy + 13 * s:.1f}" r="{7.5 * s:.1f}" fill="{JADE}" stroke="{INK}" stroke-width="{lw:.1f}"/>'
        f'<path d="M{pt(7, 16)} Q{pt(9, 23)} {pt(15, 22)} Q{pt(12, 19)} {pt(12, 16)} Z" fill="{RED}"/>'
        # the wing folded on the back
        f'<path d="M{pt(18, 18)} Q{pt(28, 14)} {pt(36, 22)} Q{pt(28, 28)} {pt(19, 24)} Z" fill="{JADE_L}" stroke="{INK}" stroke-width="{lw * 0.8:.1f}"/>'
        f'<path d="M{pt(23, 20)} Q{pt(28, 20)} {pt(32, 23)}" fill="none" stroke="{JADE_D}" stroke-width="{lw * 0.8:.1f}"/>'
        # the beak and the eye with its gold ring
        f'<path d="M{pt(6, 11)} L{pt(0, 14)} L{pt(6, 15)} Z" fill="{GOLD}" stroke="{INK}" stroke-width="{lw * 0.7:.1f}" stroke-linejoin="round"/>'
        f'<circle cx="{ox + 11 * s:.1f}" cy="{oy + 11.5 * s:.1f}" r="{2.2 * s:.1f}" fill="{GOLD_L}"/>'
        f'<circle cx="{ox + 11 * s:.1f}" cy="{oy + 11.5 * s:.1f}" r="{1.4 * s:.1f}" fill="{INK}"/>'
        f'<circle cx="{ox + 10.5 * s:.1f}" cy="{oy + 11 * s:.1f}" r="{0.5 * s:.1f}" fill="#ffffff"/>')


def blossom_spray(w, h, p):
    """A spray of plum blossom: an ink-brown branch rising from the lower
    left with twigs, five-petalled red flowers with gold hearts, buds and a
    few jade leaves."""
    s = min(w / 100, h / 100)  # drawn in a box of 100 x 100 units
    ox, oy = (w - 100 * s) / 2, (h - 100 * s) / 2

    def pt(x, y):
        return f"{ox + x * s:.1f},{oy + y * s:.1f}"

    bark = "#5a3a22"
    out = [f'<path d="M{pt(6, 98)} Q{pt(18, 70)} {pt(40, 58)} Q{pt(62, 46)} {pt(70, 18)}" fill="none" stroke="{bark}" '
           f'stroke-width="{5 * s:.1f}" stroke-linecap="round"/>',
           f'<path d="M{pt(36, 60)} Q{pt(22, 44)} {pt(24, 24)} M{pt(58, 46)} Q{pt(76, 44)} {pt(92, 52)} '
           f'M{pt(20, 76)} Q{pt(36, 82)} {pt(50, 80)}" fill="none" stroke="{bark}" stroke-width="{2.6 * s:.1f}" stroke-linecap="round"/>']
    for x, y, a in ((30, 40, -30), (80, 46, 20), (44, 82, 10), (64, 30, -60)):
        out.append(f'<ellipse cx="{ox + x * s:.1f}" cy="{oy + y * s:.1f}" rx="{6 * s:.1f}" ry="{2.6 * s:.1f}" fill="{JADE}" '
                   f'stroke="{JADE_D}" stroke-width="{0.8 * s:.1f}" transform="rotate({a} {ox + x * s:.1f} {oy + y * s:.1f})"/>')
    for x, y, r, tone in ((70, 16, 9, RED_L), (24, 24, 8, RED_L), (92, 52, 7.5, RED), (52, 78, 7, RED),
                          (40, 58, 6, RED_L), (14, 84, 5.5, RED)):
        cx, cy, rr = ox + x * s, oy + y * s, r * s
        for k in range(5):
            a = math.radians(-90 + k * 72)
            out.append(f'<circle cx="{cx + math.cos(a) * rr * 0.55:.1f}" cy="{cy + math.sin(a) * rr * 0.55:.1f}" r="{rr * 0.5:.1f}" '
                       f'fill="{tone}" stroke="{RED_D}" stroke-width="{0.6 * s:.1f}"/>')
        out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{rr * 0.28:.1f}" fill="{GOLD_L}" stroke="{GOLD}" stroke-width="{0.5 * s:.1f}"/>')
    for x, y in ((60, 41), (26, 43), (76, 47), (32, 80)):
        out.append(f'<circle cx="{ox + x * s:.1f}" cy="{oy + y * s:.1f}" r="{2.6 * s:.1f}" fill="{RED_D}"/>')
    return "".join(out)


def eaves(w, h, label, p):
    """The top edge of a screen: golden roof tiles seen from below, a red beam
    painted with jade and blue brackets, and lanterns hanging from it."""
    out = [defs(lgrad(p + "t", GOLD_L, GOLD_D), lgrad(p + "b", RED, RED_D))]
    tiles = h * 0.42
    out.append(f'<rect width="{w}" height="{tiles:.1f}" fill="url(#{p}t)"/>')
    step = max(16, w / 36)
    k = 0
    while k * step < w + step:
        x = k * step
        out.append(f'<line x1="{x:.1f}" y1="0" x2="{x:.1f}" y2="{tiles:.1f}" stroke="{GOLD_D}" stroke-width="1.5" opacity="0.6"/>')
        out.append(f'<circle cx="{x + step / 2:.1f}" cy="{tiles:.1f}" r="{step * 0.42:.1f}" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="1.5"/>')
        k += 1
    beam_top, beam = tiles + step * 0.4, h * 0.2
    out.append(f'<rect y="{beam_top:.1f}" width="{w}" height="{beam:.1f}" fill="url(#{p}b)" stroke="{GOLD}" stroke-width="2"/>')
    k = 0
    while k * step * 3 < w:
        x = k * step * 3 + step * 0.5
        tone = JADE if k % 2 else "#3f6fb0"
        out.append(f'<rect x="{x:.1f}" y="{beam_top + beam * 0.2:.1f}" width="{step * 2:.1f}" height="{beam * 0.6:.1f}" rx="3" fill="{tone}" stroke="{GOLD_L}" stroke-width="1"/>')
        k += 1
    for fx in (0.12, 0.88):
        cx, top = w * fx, beam_top + beam
        out.append(f'<g transform="translate({cx - 30:.1f},{top:.1f})">{lantern(60, min(100, h - top), "", p + str(fx))}</g>')
    return "".join(out)


def wallbase(w, h, label, p):
    """The bottom edge of a screen: a red palace wall under its golden coping,
    on a white marble base with a balustrade."""
    out = [defs(lgrad(p + "w", RED, RED_D), lgrad(p + "roof", GOLD_L, GOLD_D))]
    top = h * 0.25
    out.append(roof(-w * 0.02, top - h * 0.12, w * 1.04, h * 0.16, p))
    out.append(f'<rect y="{top:.1f}" width="{w}" height="{h * 0.45:.1f}" fill="url(#{p}w)"/>')
    for k in range(0, int(w), 120):
        out.append(f'<rect x="{k + 40}" y="{top + h * 0.08:.1f}" width="40" height="{h * 0.3:.1f}" rx="4" fill="{RED_D}" opacity="0.5"/>')
    base = top + h * 0.45
    out.append(f'<rect y="{base:.1f}" width="{w}" height="{h - base:.1f}" fill="#f0e6d0" stroke="#a08a68" stroke-width="2"/>')
    for k in range(0, int(w) + 40, 40):
        out.append(f'<rect x="{k}" y="{base + (h - base) * 0.15:.1f}" width="8" height="{(h - base) * 0.55:.1f}" fill="#dccbaa"/>')
    out.append(f'<rect y="{base + (h - base) * 0.7:.1f}" width="{w}" height="{(h - base) * 0.1:.1f}" fill="#cdb994"/>')
    return "".join(out)


def roofonly(w, h, label, p, tone="gold", eave=0):
    """A roof alone, to crown a plate or a title: golden (or jade) tiles with
    upturned eaves and a ridge. As an eave over a title written under it,
    the roof keeps to the top and tassels hang at its two ends, leaving the
    middle clear for the writing."""
    light, dark = (JADE_L, JADE_D) if tone == "jade" else (GOLD_L, GOLD_D)
    if not int(eave):
        return defs(lgrad(p + "roof", light, dark)) + roof(w * 0.01, h * 0.02, w * 0.98, h * 0.96, p)
    top = h * 0.4
    out = [defs(lgrad(p + "roof", light, dark), lgrad(p + "b", RED, RED_D)), roof(w * 0.01, 1, w * 0.98, top, p)]
    out.append(f'<rect x="{w * 0.12:.1f}" y="{top - 1:.1f}" width="{w * 0.76:.1f}" height="{h * 0.08:.1f}" fill="url(#{p}b)" stroke="{GOLD}" stroke-width="1"/>')
    for fx in (0.09, 0.91):
        x = w * fx
        out.append(f'<line x1="{x:.1f}" y1="{top:.1f}" x2="{x:.1f}" y2="{h * 0.62:.1f}" stroke="{GOLD_D}" stroke-width="1.5"/>')
        out.append(f'<circle cx="{x:.1f}" cy="{h * 0.66:.1f}" r="{h * 0.06:.1f}" fill="{RED}" stroke="{GOLD}" stroke-width="1"/>')
        for k in range(3):
            out.append(f'<line x1="{x + (k - 1) * 2:.1f}" y1="{h * 0.7:.1f}" x2="{x + (k - 1) * 3:.1f}" y2="{h - 2:.1f}" stroke="{RED_L}" stroke-width="1.4"/>')
    return "".join(out)


def fan(w, h, label, p):
    """A folding fan, open, with a painted leaf in red and gold."""
    cx, cy = w / 2, h * 0.92
    r = min(w / 2, h * 0.9) - 2
    out = [defs(rgrad(p + "f", GOLD_L, RED, 1, 1))]
    out.append(f'<path d="M{cx:.1f},{cy:.1f} L{cx - r * 0.94:.1f},{cy - r * 0.34:.1f} A{r:.1f},{r:.1f} 0 0 1 {cx + r * 0.94:.1f},{cy - r * 0.34:.1f} Z" '
               f'fill="url(#{p}f)" stroke="{GOLD_D}" stroke-width="2"/>')
    for k in range(9):
        a = math.radians(-160 + k * 17.5)
        out.append(f'<line x1="{cx:.1f}" y1="{cy:.1f}" x2="{cx + math.cos(a) * r:.1f}" y2="{cy + math.sin(a) * r:.1f}" stroke="{GOLD_D}" stroke-width="1.2" opacity="0.7"/>')
    out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r * 0.08:.1f}" fill="{GOLD_D}"/>')
    return "".join(out)


def avatar(w, h, label, p, part="head", style=1):
    """The dress-up figure's layers, drawn to stack in one box: a head whose
    face sits at the bottom of its picture (the eyes 38 points above its foot),
    the front and back hair, the dress that hangs from the box's top and the
    closed eyelids laid over the eyes. Hair and dress come in the styles of
    the wardrobe (wardrobe.py)."""
    cx = w / 2
    if part == "head":
        fy = h - 50
        out = [f'<rect x="{cx - 9:.1f}" y="{fy + 30:.1f}" width="18" height="{h - fy - 30:.1f}" fill="#f3d2b4"/>']
        out.append(f'<ellipse cx="{cx:.1f}" cy="{fy:.1f}" rx="{w * 0.27:.1f}" ry="{44:.1f}" fill="#f6dcc0" stroke="{INK}" stroke-width="1.5"/>')
        for ex in (-27, 27):
            out.append(f'<ellipse cx="{cx + ex:.1f}" cy="{h - 38:.1f}" rx="6" ry="7" fill="{INK}"/>')
            out.append(f'<circle cx="{cx + ex + 2:.1f}" cy="{h - 40:.1f}" r="2" fill="#ffffff"/>')
            out.append(f'<circle cx="{cx + ex * 1.25:.1f}" cy="{h - 26:.1f}" r="6" fill="{RED_L}" opacity="0.3"/>')
        out.append(f'<path d="M{cx - 7:.1f},{h - 16:.1f} q7,5 14,0" fill="none" stroke="{RED}" stroke-width="3" stroke-linecap="round"/>')
        return "".join(out)
    if part == "eyes":
        return "".join(f'<ellipse cx="{cx + ex:.1f}" cy="{h / 2:.1f}" rx="9" ry="9" fill="#f6dcc0"/>'
                       f'<path d="M{cx + ex - 9:.1f},{h / 2:.1f} q9,6 18,0" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>'
                       for ex in (-27, 27))
    if part == "hair":
        return wardrobe.hair_front(style, w, h, p)
    if part == "hairback":
        return wardrobe.hair_back(style, w, h, p)
    if part == "clothes":
        return wardrobe.robe(style, w, h, p)
    raise ValueError(f"avatar has no part '{part}' (head, eyes, hair, hairback, clothes)")


def piece(w, h, label, p, slot="clothes", style=1, tone="red"):
    """A wardrobe piece on its round plate: the robe itself, or a head
    wearing the hairstyle, with the piece's first character on a seal."""
    light, mid, dark, r, cx, cy = round_badge(w, h, tone, "red")
    out = [defs(rgrad(p + "i", shade(light, 0.5), light), f'<clipPath id="{p}k"><circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r - 3:.1f}"/></clipPath>')]
    out.append(f'<circle cx="{cx:.1f}" cy="{cy + 2:.1f}" r="{r:.1f}" fill="{dark}"/>')
    out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r - 1:.1f}" fill="url(#{p}i)" stroke="{dark}" stroke-width="2"/>')
    if slot == "clothes":
        s = (2 * r) / 230
        art = wardrobe.robe(style, 200, 295, p + "r")
        inner = f'<g transform="translate({cx - 100 * s:.1f},{cy - 205 * s:.1f}) scale({s:.3f})">{art}</g>'
    else:
        s = (2 * r) / 250
        back = wardrobe.hair_back(style, 174, 218, p + "b") if int(style) in (1, 2, 4, 6) else ""
        head = avatar(148, 276, "", p + "h", part="head")
        hair = wardrobe.hair_front(style, 148, 276, p + "f")
        inner = (f'<g transform="translate({cx - 74 * s:.1f},{cy - 200 * s:.1f}) scale({s:.3f})">'
                 f'<g transform="translate(-13,138)">{back}</g>{head}{hair}</g>')
    out.append(f'<g clip-path="url(#{p}k)">{inner}</g>')
    out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r - 3:.1f}" fill="none" stroke="{GOLD_L}" stroke-width="1.5"/>')
    if label:
        sz = r * 0.42
        out.append(f'<rect x="{cx + r * 0.42:.1f}" y="{cy + r * 0.42:.1f}" width="{sz * 1.2:.1f}" height="{sz * 1.2:.1f}" rx="3" fill="{RED}" stroke="{GOLD_L}" stroke-width="1"/>')
        out.append(text(cx + r * 0.42 + sz * 0.6, cy + r * 0.42 + sz * 0.95, label[0], sz, PAPER))
    return "".join(out)


MEDAL_TIERS = [("#e0a070", "#8a4a1a"), ("#eef2f6", "#7a8694"), (GOLD_L, GOLD_D), (JADE_L, JADE_D), ("#f6c8e0", "#a0306a")]
MEDAL_RIBBONS = {"gold": RED, "dream": "#3f6fb0", "prince": "#e0b030", "cold": "#6a7a8a", "play": JADE}


def medal_emblem(family, cx, cy, r):
    """The picture in the middle of a medal, by what it honours."""
    s = r / 30
    g = f'<g transform="translate({cx:.1f},{cy:.1f}) scale({s:.3f})">'
    if family == "gold":
        # a gold ingot
        return (g + f'<path d="M-20,-2 Q0,10 20,-2 L14,14 L-14,14 Z" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="1.5"/>'
                f'<ellipse cx="0" cy="-4" rx="9" ry="8" fill="{GOLD_L}" stroke="{GOLD_D}" stroke-width="1.5"/></g>')
    if family == "dream":
        # a crescent moon over a cloud
        return (g + f'<path d="M4,-18 A16,16 0 1 0 16,6 A12,12 0 1 1 4,-18 Z" fill="#fbf3d0" stroke="{GOLD_D}" stroke-width="1.2"/>'
                + cloud_scroll(-4, 12, 0.5, "#3f6fb0", 1) + "</g>")
    if family == "prince":
        return (g + f'<path d="M-18,4 Q-20,-12 0,-14 Q20,-12 18,4 Z" fill="{RED}" stroke="{INK}" stroke-width="1"/>'
                f'<path d="M-20,4 H20 L18,10 H-18 Z" fill="{INK}"/><rect x="-2" y="-24" width="4" height="10" fill="{GOLD}"/>'
                f'<circle cx="0" cy="-25" r="4" fill="{GOLD}" stroke="{GOLD_D}"/></g>')
    if family == "coins":
        return (g + "".join(f'<ellipse cx="0" cy="{10 - k * 7}" rx="16" ry="5" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="1.2"/>' for k in range(4))
                + f'<rect x="-3" y="-14" width="6" height="4" fill="{GOLD_D}"/></g>')
    if family == "cold":
        # a bare plum branch with one blossom
        return (g + f'<path d="M-18,16 Q-4,4 2,-6 Q8,-14 18,-16 M2,-6 Q-8,-12 -10,-20" fill="none" stroke="#5a3a2a" stroke-width="3" stroke-linecap="round"/>'
                + portraits.blossom(6, -10, 7, "#d9485a") + portraits.blossom(-10, -20, 4, "#f29ab4") + "</g>")
    if family == "lantern":
        return (g + f'<ellipse cx="0" cy="0" rx="13" ry="16" fill="{RED_L}" stroke="{GOLD_D}" stroke-width="1.2"/>'
                f'<rect x="-8" y="-19" width="16" height="4" fill="{GOLD}"/><rect x="-8" y="15" width="16" height="4" fill="{GOLD}"/>'
                f'<path d="M-6,-15 Q-10,0 -6,15 M6,-15 Q10,0 6,15" fill="none" stroke="{GOLD_D}" stroke-width="1"/>'
                f'<path d="M0,19 V27" stroke="{RED}" stroke-width="2"/></g>')
    # a tile plaque with a face: games played
    return (g + f'<rect x="-15" y="-19" width="30" height="36" rx="4" fill="{GOLD_L}" stroke="{GOLD_D}" stroke-width="1.5"/>'
            f'<rect x="-11" y="-15" width="22" height="20" rx="2" fill="#8fd1b4"/>'
            f'<circle cx="0" cy="-5" r="6" fill="#f6dcc0" stroke="{INK}" stroke-width="0.8"/><path d="M-6,-8 Q0,-16 6,-8 Z" fill="{INK}"/>'
            f'<rect x="-11" y="8" width="22" height="6" rx="1" fill="{RED}"/></g>')


def medal(w, h, label, p, family="play", tier=1, count="", seal="", ribbon=None):
    """An achievement's medal: a ribbon in the colour of what it honours, a
    rim of bronze, silver, gold, jade or rose by tier, its emblem in the
    middle and the count it asks for on a band below; a medal of one palace
    or one character wears that one's colour and a seal with its name."""
    t = max(1, min(len(MEDAL_TIERS), int(tier)))
    light, dark = MEDAL_TIERS[t - 1]
    ribbon = ribbon or MEDAL_RIBBONS.get(family, MEDAL_RIBBONS.get({"coins": "prince", "lantern": "cold"}.get(family, ""), JADE))
    cx, r = w / 2, min(w, h) * 0.34
    cy = h * 0.56
    out = [defs(rgrad(p + "m", light, dark), lgrad(p + "f", shade(light, 0.5), light))]
    out.append(f'<path d="M{cx - r * 0.9:.1f},2 L{cx - r * 0.2:.1f},{cy:.1f} L{cx + r * 0.2:.1f},{cy:.1f} L{cx + r * 0.9:.1f},2 '
               f'L{cx + r * 0.35:.1f},2 L{cx:.1f},{cy * 0.6:.1f} L{cx - r * 0.35:.1f},2 Z" fill="{ribbon}" stroke="{shade(ribbon, -0.4)}" stroke-width="1"/>')
    # a scalloped rim, more points for the higher tiers
    n = 10 + t * 2
    pts = " ".join(f"{cx + math.cos(k * math.pi / n) * (r * (1.08 if k % 2 else 0.98)):.1f},"
                   f"{cy + math.sin(k * math.pi / n) * (r * (1.08 if k % 2 else 0.98)):.1f}" for k in range(2 * n))
    out.append(f'<polygon points="{pts}" fill="url(#{p}m)" stroke="{dark}" stroke-width="1.5"/>')
    out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r * 0.8:.1f}" fill="url(#{p}f)" stroke="{dark}" stroke-width="1.2"/>')
    out.append(medal_emblem(family, cx, cy - r * 0.08, r * 0.62))
    for k in range(t):
        x = cx + (k - (t - 1) / 2) * r * 0.3
        out.append(f'<circle cx="{x:.1f}" cy="{cy - r * 0.62:.1f}" r="{r * 0.08:.1f}" fill="{RED}" stroke="{GOLD_L}" stroke-width="0.8"/>')
    if count:
        bw, bh = r * 1.5, r * 0.42
        out.append(f'<rect x="{cx - bw / 2:.1f}" y="{cy + r * 0.52:.1f}" width="{bw:.1f}" height="{bh:.1f}" rx="{bh / 2:.1f}" fill="{RED}" stroke="{GOLD_L}" stroke-width="1"/>')
        out.append(text(cx, cy + r * 0.52 + bh * 0.8, str(count), bh * 0.85, PAPER, font=HEI, weight="bold"))
    if seal:
        sz = r * 0.5
        x, y = cx + r * 0.62, cy - r * 1.12
        out.append(f'<rect x="{x:.1f}" y="{y:.1f}" width="{sz:.1f}" height="{sz:.1f}" rx="3" fill="{ribbon}" stroke="{GOLD_L}" stroke-width="1.2"/>')
        out.append(text(x + sz / 2, y + sz * 0.8, seal, sz * 0.78, PAPER, stroke=shade(ribbon, -0.5), sw=1))
    return "".join(out)


BOARD_EMBLEMS = ("week", "skill", "all", "gods", "cold", "best")


def board_emblem(kind, cx, cy, r):
    """The sign on a leaderboard's plaque."""
    s = r / 20
    g = f'<g transform="translate({cx:.1f},{cy:.1f}) scale({s:.3f})">'
    if kind == "week":  # a crescent over seven stars, one week's nights
        return (g + f'<path d="M2,-16 A12,12 0 1 0 12,4 A9,9 0 1 1 2,-16 Z" fill="#fbf3d0" stroke="{GOLD_D}"/>'
                + "".join(f'<circle cx="{-14 + k * 4.6:.1f}" cy="{14 + (k % 2) * 3}" r="1.6" fill="{GOLD_L}"/>' for k in range(7)) + "</g>")
    if kind == "skill":  # a brush over an ink stone
        return (g + f'<rect x="-14" y="6" width="28" height="10" rx="3" fill="{INK}" stroke="{GOLD}"/>'
                f'<path d="M10,-18 L-6,8" stroke="#8a5a32" stroke-width="4" stroke-linecap="round"/><path d="M-6,8 L-10,14 L-3,11 Z" fill="{INK}"/></g>')
    if kind == "all":  # a phoenix crown
        return (g + f'<path d="M-16,10 L-14,-8 L-7,0 L0,-16 L7,0 L14,-8 L16,10 Z" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="1.5"/>'
                f'<circle cx="0" cy="2" r="3.5" fill="{RED}"/><rect x="-16" y="10" width="32" height="5" fill="{GOLD_D}"/></g>')
    if kind == "gods":  # a haloed lotus
        return (g + f'<circle cx="0" cy="-2" r="16" fill="none" stroke="{GOLD_L}" stroke-width="2.5"/>'
                + "".join(f'<ellipse cx="0" cy="-2" rx="4" ry="11" fill="#f4b0c4" stroke="#c2607a" transform="rotate({a} 0 8)"/>' for a in (-50, -25, 0, 25, 50))
                + "</g>")
    if kind == "cold":  # a bare branch under a cold moon
        return (g + f'<circle cx="6" cy="-8" r="9" fill="#e8eef6"/>'
                f'<path d="M-16,16 Q-4,4 2,-2 Q8,-8 16,-8 M2,-2 Q-6,-6 -8,-14" fill="none" stroke="#5a3a2a" stroke-width="2.5" stroke-linecap="round"/>'
                + portraits.blossom(-8, -14, 4, "#f4f0f4") + "</g>")
    # the best: a gold medal on its ribbon
    return (g + f'<path d="M-8,-18 L0,0 L8,-18" fill="none" stroke="{RED}" stroke-width="5"/>'
            f'<circle cx="0" cy="6" r="11" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="1.5"/><circle cx="0" cy="6" r="6" fill="none" stroke="{GOLD_L}"/></g>')


def plaque(w, h, label, p, tone="red", emblem=None, look=None, level=6, robe=None, loose=0, flower=None):
    """A leaderboard's plaque: a lacquer board in a gold frame with its sign
    or the portrait of the character it ranks in a round window at the left,
    and its name written on the rest."""
    light, mid, dark = BUTTON_TONES.get(tone, BUTTON_TONES["red"])
    out = [defs(lgrad(p + "b", light, dark), lgrad(p + "f", GOLD_L, GOLD_D), rgrad(p + "w", "#fffaf0", shade(robe or light, 0.5)),
                f'<clipPath id="{p}c"><circle cx="{h * 0.55:.1f}" cy="{h / 2:.1f}" r="{h * 0.4:.1f}"/></clipPath>')]
    r = h * 0.22
    out.append(f'<rect x="2" y="4" width="{w - 4}" height="{h - 6}" rx="{r:.1f}" fill="{INK}" opacity="0.35"/>')
    out.append(f'<rect x="2" y="2" width="{w - 4}" height="{h - 6}" rx="{r:.1f}" fill="url(#{p}f)"/>')
    out.append(f'<rect x="6" y="6" width="{w - 12}" height="{h - 14}" rx="{r * 0.7:.1f}" fill="url(#{p}b)" stroke="{GOLD_D}" stroke-width="1"/>')
    # a fret border inside the frame
    out.append(f'<rect x="10" y="10" width="{w - 20}" height="{h - 22}" rx="{r * 0.5:.1f}" fill="none" stroke="{GOLD_L}" stroke-width="1" stroke-dasharray="6,3" opacity="0.7"/>')
    wx, wr = h * 0.55, h * 0.4
    out.append(f'<circle cx="{wx:.1f}" cy="{h / 2:.1f}" r="{wr + 2:.1f}" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="1.2"/>')
    out.append(f'<circle cx="{wx:.1f}" cy="{h / 2:.1f}" r="{wr:.1f}" fill="url(#{p}w)"/>')
    if look:
        s = wr * 2 / 92
        art = portraits.bust(look, int(level), "", flower, robe=robe, loose=bool(int(loose)))
        out.append(f'<g clip-path="url(#{p}c)"><g transform="translate({wx:.1f},{h / 2 - wr - 2 * s:.1f}) scale({s:.3f})">{art}</g></g>')
    else:
        out.append(board_emblem(emblem or "all", wx, h / 2, wr * 0.85))
    tx = wx + wr + 6
    glyph = PAPER if tone != "gold" else RED_D
    if label:
        out.append(f'<g transform="translate({tx:.1f},6)">' + fit_text(w - tx - 10, h - 14, label, glyph, stroke=dark, max_size=h * 0.5) + "</g>")
    return "".join(out)


def preview(w, h, label, p, style="light"):
    """A miniature of a map style for its chooser: the map's paper, halls
    climbing along marble steps, a pine, lanterns and people in the yards;
    light colours on pale paper, or rich ones on golden silk."""
    rich = style == "rich"
    tone = "#e9d2a2" if rich else "#f4e1b8"
    out = [f'<svg width="{w}" height="{h}" viewBox="0 0 {w} {h}">' + paper(w, h, "", p + "p", tone=tone, grain="silk" if rich else "paper", seed=5) + "</svg>"]
    halls = [(0.05, 0.04, 0.5, 0.22, RED, 3), (0.45, 0.3, 0.5, 0.22, "#8a3a2a" if rich else RED_L, 5), (0.05, 0.56, 0.5, 0.22, RED, 8),
             (0.5, 0.76, 0.45, 0.2, RED_D if rich else RED, 1)]
    # the steps between the halls
    for (x0, y0), (x1, y1) in zip([(a + c / 2, b + d) for a, b, c, d, _, _ in halls], [(a + c / 2, b) for a, b, c, d, _, _ in halls][1:]):
        out.append(f'<path d="M{w * x0:.1f},{h * y0:.1f} L{w * x1:.1f},{h * y1:.1f}" stroke="{"#e2d3b4" if not rich else "#f0e6d0"}" stroke-width="{w * 0.09:.1f}"/>')
        out.append(f'<path d="M{w * x0:.1f},{h * y0:.1f} L{w * x1:.1f},{h * y1:.1f}" stroke="#a08a68" stroke-width="{w * 0.09:.1f}" stroke-dasharray="1.5,5" opacity="0.6"/>')
    for k, (x, y, bw, bh, tone_, v) in enumerate(halls):
        out.append(f'<svg x="{w * x:.1f}" y="{h * y:.1f}" width="{w * bw:.1f}" height="{h * bh:.1f}" viewBox="0 0 200 160">'
                   + building(200, 160, "", f"{p}h{k}", tone=tone_, variant=v + (2 if rich else 0)) + "</svg>")
    out.append(f'<svg x="{w * 0.62:.1f}" y="{h * 0.05:.1f}" width="{w * 0.3:.1f}" height="{h * 0.2:.1f}" viewBox="0 0 76 96">'
               + decor(76, 96, "flowertree" if not rich else "pine", p + "t") + "</svg>")
    for k, (x, y) in enumerate(((0.18, 0.5), (0.7, 0.72))):
        out.append(f'<svg x="{w * x:.1f}" y="{h * y:.1f}" width="{w * 0.08:.1f}" height="{h * 0.08:.1f}" viewBox="0 0 30 44">'
                   + npc(30, 44, "", f"{p}n{k}", rank=5 + k * 2, look="lady" if k == 0 else "eunuch", robe=None if k else "#e87a9a") + "</svg>")
    if rich:
        for x in (0.1, 0.9):
            out.append(f'<svg x="{w * x - 10:.1f}" y="0" width="20" height="{h * 0.12:.1f}" viewBox="0 0 60 100">' + lantern(60, 100, "", f"{p}l{x}") + "</svg>")
    out.append(f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="6" fill="none" stroke="{GOLD_D}" stroke-width="3"/>')
    out.append(f'<rect x="5" y="5" width="{w - 10}" height="{h - 10}" rx="4" fill="none" stroke="{GOLD_L}" stroke-width="1"/>')
    return "".join(out)


KINDS = {
    "tile": tile, "block": block, "piece": piece, "medal": medal, "plaque": plaque, "preview": preview, "paper": paper, "avatar": avatar, "roofonly": roofonly, "fan": fan, "eaves": eaves, "wallbase": wallbase, "namecard": namecard, "cell": cell, "coin": coin,
    "dialog": dialog, "panel": panel, "button": button, "bar": bar, "line": line, "mark": mark,
    "icon": icon, "item": item, "lantern": lantern, "plate": plate, "ribbon": ribbon, "glow": glow,
    "building": building, "courtyard": courtyard, "backdrop": backdrop, "wall": wall, "steps": steps,
    "tower": tower, "logo": logo, "figure": figure, "npc": npc, "card": card, "decor": decor,
}


def draw(kind, w, h, label, p, options):
    if kind not in KINDS:
        raise ValueError(f"unknown kind '{kind}'")
    return KINDS[kind](w, h, label, p, **options)


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'{body}</svg>\n')
