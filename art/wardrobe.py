"""The dress-up figure's wardrobe: each robe and each hairstyle drawn in its
own look, in the boxes the figure stacks (see avatar() in draw.py).

Robes fill the 200 x 295 box of the figure, the neck at (100, 118). Front
hair shares the head's 148 x 276 box, the face centred at (74, 226) with
radii 40 x 44. Back hair fills 174 x 218 from the figure's top, the face
centred at (87, 88) in it."""

import math

INK, PEARL = "#2b1b14", "#fbf6ea"
GOLD, GOLD_D, GOLD_L = "#d9a53a", "#8a5a12", "#f7dc8e"
RED, RED_D, RED_L = "#b3261e", "#6e140f", "#d9483a"
JADE, JADE_D, JADE_L = "#3a9a7a", "#1c5444", "#8fd1b4"


def shade(colour, f):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    t = 255 if f > 0 else 0
    f = abs(f)
    return "#%02x%02x%02x" % tuple(round(c + (t - c) * f) for c in (r, g, b))


def _grad(gid, top, bottom):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')


def flower(x, y, r, colour, centre=GOLD_L):
    petals = "".join(f'<circle cx="{x + math.cos(a) * r * 0.6:.1f}" cy="{y + math.sin(a) * r * 0.6:.1f}" r="{r * 0.5:.1f}" fill="{colour}"/>'
                     for a in (k * 2 * math.pi / 5 - math.pi / 2 for k in range(5)))
    return petals + f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r * 0.26:.1f}" fill="{centre}"/>'


# --- robes -------------------------------------------------------------------------

def _body(p, cx, h, colour, flare=96, sleeve=True):
    """The robe's shape: shoulders from the neck, a skirt to the hem, wide
    sleeves falling at the sides."""
    out = [f'<defs>{_grad(p + "r", shade(colour, 0.2), shade(colour, -0.25))}</defs>']
    out.append(f'<path d="M{cx - 30},118 Q{cx - 80},124 {cx - 86},170 L{cx - flare},{h - 2} L{cx + flare},{h - 2} '
               f'L{cx + 86},170 Q{cx + 80},124 {cx + 30},118 Z" fill="url(#{p}r)" stroke="{INK}" stroke-width="1.5"/>')
    if sleeve:
        for s in (-1, 1):
            out.append(f'<path d="M{cx + s * 70},140 Q{cx + s * 98},200 {cx + s * 92},262 Q{cx + s * 70},270 {cx + s * 56},252 '
                       f'Q{cx + s * 60},196 {cx + s * 52},150 Z" fill="{shade(colour, 0.08)}" stroke="{INK}" stroke-width="1.3"/>')
    return "".join(out)


def _cross_collar(cx, trim, inner=PEARL):
    return (f'<path d="M{cx - 30},118 L{cx + 8},176 L{cx + 30},118" fill="{inner}" stroke="{trim}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M{cx + 30},118 L{cx - 14},168" fill="none" stroke="{trim}" stroke-width="4"/>')


def _sash(cx, y, colour, ribbons=True):
    out = f'<rect x="{cx - 78}" y="{y}" width="156" height="16" fill="{colour}" stroke="{shade(colour, -0.4)}" stroke-width="1"/>'
    if ribbons:
        out += (f'<path d="M{cx - 6},{y + 14} Q{cx - 16},{y + 60} {cx - 8},{y + 96} M{cx + 6},{y + 14} Q{cx + 14},{y + 56} {cx + 10},{y + 90}" '
                f'fill="none" stroke="{colour}" stroke-width="5" stroke-linecap="round"/>'
                f'<circle cx="{cx}" cy="{y + 8}" r="7" fill="{JADE_L}" stroke="{GOLD_D}" stroke-width="1"/>')
    return out


def robe(style, w, h, p):
    cx = w / 2
    style = int(style)
    if style == 1:
        # plain brocade everyday dress: soft grey-green, a white collar, no ornament
        c = "#9fb59a"
        return _body(p, cx, h, c) + _cross_collar(cx, shade(c, 0.5)) + _sash(cx, 200, shade(c, -0.25), ribbons=False)
    if style == 2:
        # lotus-pink palace dress, a pale skirt panel and a sash with long ribbons
        c = "#d8a0b4"
        return (_body(p, cx, h, c) +
                f'<path d="M{cx - 40},216 L{cx - 56},{h - 2} L{cx + 56},{h - 2} L{cx + 40},216 Z" fill="{shade(c, 0.45)}" stroke="{shade(c, -0.2)}" stroke-width="1"/>'
                + _cross_collar(cx, shade(c, -0.35)) + _sash(cx, 200, "#b0607a"))
    if style == 3:
        # a straight banner robe buttoned across the chest, begonias all over it
        c = "#e8b8c0"
        out = _body(p, cx, h, c, flare=76, sleeve=False)
        out += (f'<path d="M{cx - 24},120 Q{cx},132 {cx + 24},120" fill="none" stroke="{RED_D}" stroke-width="6"/>'
                f'<path d="M{cx - 4},126 Q{cx + 30},140 {cx + 58},170" fill="none" stroke="{RED_D}" stroke-width="4"/>')
        for k in range(3):
            out += f'<circle cx="{cx + 16 + k * 14}" cy="{134 + k * 12}" r="2.5" fill="{GOLD}"/>'
        for k, (x, y) in enumerate(((-50, 190), (30, 210), (-20, 250), (54, 262), (-60, 270), (8, 176), (44, 160), (-36, 150))):
            out += flower(cx + x, y, 11 if k % 2 else 8, "#d9485a" if k % 3 else "#f07890")
        out += f'<path d="M{cx - 76},{h - 14} H{cx + 76}" stroke="{RED_D}" stroke-width="8"/>'
        return out
    if style == 4:
        # a moon-white cape over a blue robe, its collar trimmed with fur
        c = "#5f86b8"
        cape = "#eef0f4"
        return (_body(p, cx, h, c) + _cross_collar(cx, "#c8d4e4") +
                f'<path d="M{cx - 34},118 Q{cx - 100},140 {cx - 100},{h - 30} Q{cx - 60},{h - 12} {cx - 30},{h - 40} L{cx - 18},150 Z" fill="{cape}" stroke="#9aa8bc" stroke-width="1.5"/>'
                f'<path d="M{cx + 34},118 Q{cx + 100},140 {cx + 100},{h - 30} Q{cx + 60},{h - 12} {cx + 30},{h - 40} L{cx + 18},150 Z" fill="{cape}" stroke="#9aa8bc" stroke-width="1.5"/>'
                + "".join(f'<circle cx="{cx + math.cos(a) * 44:.1f}" cy="{124 + math.sin(a) * 18:.1f}" r="9" fill="#ffffff" stroke="#d8dde6" stroke-width="1"/>'
                          for a in (math.pi * (0.05 + 0.9 * k / 8) for k in range(9)))
                + f'<path d="M{cx - 8},150 Q{cx},170 {cx + 8},150" fill="none" stroke="{RED}" stroke-width="3"/>')
    if style == 5:
        # the phoenix robe: red and gold, a cloud collar, a phoenix on the breast
        c = "#c23a2a"
        out = _body(p, cx, h, c)
        pts = []
        for k in range(11):
            a = math.pi * (0.05 + 0.9 * k / 10)
            r = 62 if k % 2 == 0 else 50
            pts.append(f"{cx - math.cos(a) * r:.1f},{122 + math.sin(a) * r * 0.7:.1f}")
        out += f'<path d="M{cx - 58},126 L{" ".join(pts[::-1])} Z" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="1.5"/>'
        out += _cross_collar(cx, GOLD_D, inner=GOLD_L)
        out += (f'<path d="M{cx - 30},228 Q{cx - 10},196 {cx + 10},214 Q{cx + 30},190 {cx + 46},206 Q{cx + 24},212 {cx + 18},232 '
                f'Q{cx + 40},250 {cx + 60},244 Q{cx + 30},270 {cx},248 Q{cx - 20},262 {cx - 30},228 Z" fill="{GOLD_L}" stroke="{GOLD_D}" stroke-width="1.5"/>'
                f'<circle cx="{cx + 2}" cy="214" r="3" fill="{RED_D}"/>')
        out += f'<path d="M{cx - 94},{h - 18} H{cx + 94}" stroke="{GOLD}" stroke-width="10"/>'
        return out
    if style == 6:
        # Shu brocade: purple woven with a gold lattice of diamonds and dots
        c = "#6a3a8a"
        out = [f'<defs><pattern id="{p}b" width="24" height="24" patternUnits="userSpaceOnUse">'
               f'<rect width="24" height="24" fill="{c}"/><path d="M12,0 L24,12 L12,24 L0,12 Z" fill="none" stroke="{GOLD}" stroke-width="1.5"/>'
               f'<circle cx="12" cy="12" r="2.5" fill="{GOLD_L}"/><circle cx="0" cy="0" r="1.5" fill="{RED_L}"/></pattern></defs>']
        out.append(_body(p, cx, h, c).replace(f'fill="url(#{p}r)"', f'fill="url(#{p}b)"', 1))
        out.append(_cross_collar(cx, GOLD, inner="#f0e4f6"))
        out.append(_sash(cx, 204, GOLD, ribbons=False))
        return "".join(out)
    if style == 7:
        # the court robe: imperial yellow, a broad cape collar, court beads and
        # waves and rocks along the hem
        c = "#e8c030"
        out = _body(p, cx, h, c, flare=90)
        out += (f'<path d="M{cx - 30},118 Q{cx - 90},130 {cx - 84},168 Q{cx},190 {cx + 84},168 Q{cx + 90},130 {cx + 30},118 Z" '
                f'fill="#3a4a8a" stroke="{GOLD}" stroke-width="3"/>')
        out += f'<path d="M{cx - 24},120 Q{cx},136 {cx + 24},120" fill="none" stroke="{GOLD_L}" stroke-width="5"/>'
        for k in range(17):
            a = math.pi * (0.12 + 0.76 * k / 16)
            out += f'<circle cx="{cx - math.cos(a) * 44:.1f}" cy="{124 + math.sin(a) * 110:.1f}" r="4" fill="#c8823a" stroke="{INK}" stroke-width="0.5"/>'
        for k in range(6):
            y = h - 46 + k * 7
            out += (f'<path d="M{cx - 90},{y} ' + " ".join(f"q10,-8 20,0" for _ in range(9)) +
                    f'" fill="none" stroke="{["#3a6ab0", PEARL, JADE][k % 3]}" stroke-width="3.5"/>')
        out += f'<path d="M{cx - 14},{h - 60} L{cx},{h - 80} L{cx + 14},{h - 60} Z" fill="{JADE}" stroke="{GOLD_D}" stroke-width="1"/>'
        return out
    if style == 8:
        # the plum dance dress: white with red plum branches, long flowing sleeves
        c = "#f4ece8"
        out = _body(p, cx, h, c, flare=104)
        for s in (-1, 1):
            out += (f'<path d="M{cx + s * 74},150 Q{cx + s * 120},210 {cx + s * 96},290 Q{cx + s * 80},250 {cx + s * 60},240 Z" '
                    f'fill="#f8d0d8" stroke="{RED_L}" stroke-width="1.2" opacity="0.9"/>')
        out += _cross_collar(cx, RED)
        out += (f'<path d="M{cx - 70},{h - 10} Q{cx - 40},240 {cx - 10},230 Q{cx + 10},200 {cx + 40},196" fill="none" stroke="#5a3a2a" stroke-width="4"/>'
                f'<path d="M{cx - 30},236 Q{cx - 34},214 {cx - 50},206" fill="none" stroke="#5a3a2a" stroke-width="3"/>')
        for (x, y) in ((-10, 230), (40, 196), (-50, 206), (-40, 252), (16, 212), (-66, 270), (60, 230), (30, 270)):
            out += flower(cx + x, y, 9, "#d9283a")
        out += _sash(cx, 196, RED)
        return out
    raise ValueError(f"no robe style {style} (1 to 8)")


# --- hair ----------------------------------------------------------------------------

def _fringe(cx, fy):
    """Hair drawn back from the forehead over the top of the head."""
    return (f'<path d="M{cx - 44},{fy + 10} Q{cx - 50},{fy - 60} {cx},{fy - 64} Q{cx + 50},{fy - 60} {cx + 44},{fy + 10} '
            f'Q{cx + 36},{fy - 30} {cx},{fy - 34} Q{cx - 36},{fy - 30} {cx - 44},{fy + 10} Z" fill="{INK}"/>')


def hair_front(style, w, h, p):
    cx, fy = w / 2, h - 50  # the face's centre
    style = int(style)
    out = [_fringe(cx, fy)]
    if style in (1, 2):
        # the "two handles": a flat crosspiece of hair over the crown, flowers at its ends
        big = style == 1
        bw, bh = (70, 26) if big else (52, 20)
        top = fy - 64 - bh - 6
        out.append(f'<rect x="{cx - 10}" y="{top + bh - 4}" width="20" height="14" fill="{INK}"/>')
        out.append(f'<rect x="{cx - bw}" y="{top}" width="{2 * bw}" height="{bh}" rx="{bh / 2:.1f}" fill="{INK}"/>')
        out.append(f'<path d="M{cx - bw + 10},{top + bh / 2:.1f} H{cx + bw - 10}" stroke="#4a3a34" stroke-width="2"/>')
        if big:
            for s in (-1, 1):
                out.append(flower(cx + s * (bw - 14), top + bh / 2, 13, "#d9485a"))
            out.append(flower(cx, top + 4, 9, GOLD_L, RED))
            for s in (-1, 1):
                out.append(f'<path d="M{cx + s * bw},{top + bh / 2:.1f} V{top + bh + 46:.1f}" stroke="{RED_L}" stroke-width="2"/>'
                           f'<circle cx="{cx + s * bw}" cy="{top + bh + 48:.1f}" r="3.5" fill="{PEARL}" stroke="{GOLD_D}"/>')
        else:
            for k in range(5):
                out.append(f'<circle cx="{cx - bw + 12 + k * (2 * bw - 24) / 4:.1f}" cy="{top + bh / 2:.1f}" r="5" fill="{PEARL}" stroke="#c8c0b0"/>')
            out.append(flower(cx - bw + 6, top + bh / 2, 9, "#f29ab4"))
    elif style == 3:
        # two loops over the crown, a lock left hanging behind one ear
        for s in (-1, 1):
            out.append(f'<ellipse cx="{cx + s * 22}" cy="{fy - 72}" rx="16" ry="20" fill="none" stroke="{INK}" stroke-width="11"/>')
        out.append(f'<path d="M{cx + 40},{fy - 10} Q{cx + 56},{fy + 30} {cx + 46},{fy + 46}" fill="none" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>')
        out.append(f'<path d="M{cx + 50},{fy + 8} h-10" stroke="{RED_L}" stroke-width="4"/>')
        out.append(flower(cx - 30, fy - 56, 7, "#f29ab4"))
    elif style == 4:
        # the great winged headdress: a tall black fan set thick with jewels, tassels at its sides
        top = fy - 160
        out.append(f'<path d="M{cx - 30},{fy - 56} L{cx - 70},{top} L{cx + 70},{top} L{cx + 30},{fy - 56} Z" fill="{INK}" stroke="#4a3a34" stroke-width="2"/>')
        out.append(f'<path d="M{cx - 70},{top} Q{cx},{top - 14} {cx + 70},{top}" fill="{INK}"/>')
        for k, (x, y, r, c) in enumerate(((-40, 40, 14, "#d9485a"), (40, 40, 14, "#d9485a"), (0, 30, 16, GOLD_L), (-22, 70, 9, JADE_L),
                                          (22, 70, 9, JADE_L), (0, 80, 10, "#6fa8d8"), (-52, 16, 8, GOLD), (52, 16, 8, GOLD))):
            out.append(flower(cx + x, top + y, r, c, RED if c == GOLD_L else GOLD_L))
        for s in (-1, 1):
            for k in range(3):
                x = cx + s * (60 + k * 5)
                out.append(f'<path d="M{x},{top + 10} V{top + 80 + k * 10}" stroke="{RED}" stroke-width="2.5"/>'
                           f'<circle cx="{x}" cy="{top + 82 + k * 10}" r="3" fill="{GOLD}"/>')
    elif style == 5:
        # flying loops: three loops of hair swept high like a dancer's ribbons
        for k, (x, rot) in enumerate(((-26, -24), (0, 0), (26, 24))):
            out.append(f'<ellipse cx="{cx + x}" cy="{fy - 108 + abs(x) * 0.6:.1f}" rx="12" ry="34" fill="none" stroke="{INK}" stroke-width="10" '
                       f'transform="rotate({rot} {cx + x} {fy - 76})"/>')
        out.append(f'<ellipse cx="{cx}" cy="{fy - 70}" rx="24" ry="12" fill="{INK}"/>')
        out.append(f'<path d="M{cx - 20},{fy - 70} Q{cx},{fy - 84} {cx + 20},{fy - 70}" fill="none" stroke="{GOLD}" stroke-width="4"/>')
        out.append(f'<path d="M{cx - 56},{fy - 60} Q{cx - 80},{fy - 20} {cx - 60},{fy + 20}" fill="none" stroke="#f29ab4" stroke-width="4" stroke-linecap="round"/>')
        out.append(flower(cx, fy - 146, 7, GOLD_L, RED))
    elif style == 6:
        # cloud-high bun: one tall knot in a crown of silver and jade
        out.append(f'<path d="M{cx - 22},{fy - 60} Q{cx - 30},{fy - 140} {cx},{fy - 150} Q{cx + 30},{fy - 140} {cx + 22},{fy - 60} Z" fill="{INK}"/>')
        out.append(f'<path d="M{cx - 28},{fy - 66} L{cx - 24},{fy - 100} L{cx - 10},{fy - 86} L{cx},{fy - 112} L{cx + 10},{fy - 86} L{cx + 24},{fy - 100} L{cx + 28},{fy - 66} Z" '
                   f'fill="#d8dde6" stroke="#7a8494" stroke-width="1.5"/>')
        out.append(f'<circle cx="{cx}" cy="{fy - 84}" r="6" fill="{JADE}" stroke="#7a8494" stroke-width="1.5"/>')
        out.append(f'<line x1="{cx - 48}" y1="{fy - 112}" x2="{cx + 48}" y2="{fy - 124}" stroke="#c8d0dc" stroke-width="4" stroke-linecap="round"/>')
        out.append(f'<circle cx="{cx + 48}" cy="{fy - 124}" r="5" fill="{JADE_L}"/>')
    else:
        raise ValueError(f"no hairstyle {style} (1 to 6)")
    # the side locks by the cheeks, common to every style
    for s in (-1, 1):
        out.append(f'<path d="M{cx + s * 44},{fy + 4} q{s * 6},24 {s * -2},46" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>')
    return "".join(out)


def hair_back(style, w, h, p):
    """The hair that falls behind the shoulders."""
    cx, fy = w / 2, 88
    style = int(style)
    if style in (1, 2):
        # gathered into a swallow-tail at the nape
        return (f'<path d="M{cx - 46},{fy - 20} Q{cx - 52},{fy - 66} {cx},{fy - 68} Q{cx + 52},{fy - 66} {cx + 46},{fy - 20} '
                f'L{cx + 44},{fy + 30} L{cx - 44},{fy + 30} Z" fill="{INK}"/>'
                f'<path d="M{cx - 36},{fy + 26} Q{cx},{fy + 70 if style == 1 else 56} {cx + 36},{fy + 26} Z" fill="{INK}"/>')
    if style == 4:
        return (f'<path d="M{cx - 46},{fy - 20} Q{cx - 52},{fy - 66} {cx},{fy - 68} Q{cx + 52},{fy - 66} {cx + 46},{fy - 20} '
                f'L{cx + 44},{fy + 36} L{cx - 44},{fy + 36} Z" fill="{INK}"/>'
                f'<path d="M{cx - 40},{fy + 30} Q{cx},{fy + 80} {cx + 40},{fy + 30} Z" fill="{INK}"/>'
                f'<path d="M{cx - 20},{fy + 60} Q{cx},{fy + 70} {cx + 20},{fy + 60}" stroke="{RED}" stroke-width="4" fill="none"/>')
    if style == 6:
        # long and loose down the back
        return (f'<path d="M{cx - w * 0.2:.1f},{h * 0.1:.1f} Q{cx:.1f},{-h * 0.04:.1f} {cx + w * 0.2:.1f},{h * 0.1:.1f} '
                f'Q{cx + w * 0.48:.1f},{h * 0.5:.1f} {cx + w * 0.3:.1f},{h:.1f} L{cx - w * 0.3:.1f},{h:.1f} '
                f'Q{cx - w * 0.48:.1f},{h * 0.5:.1f} {cx - w * 0.2:.1f},{h * 0.1:.1f} Z" fill="{INK}"/>')
    raise ValueError(f"no back hair for style {style}")
