"""Head-and-shoulders portraits for the tiles: one person (or pet) in a box
of 100 x 100 units, drawn by look (what the person wears on the head and
body), by level (robe colour and ornaments that grow with rank) and by an
optional prop held beside them. bust() gives SVG elements in those units;
the caller scales and places them."""

import math

INK, SKIN, SKIN_D = "#2b1b14", "#f6dcc0", "#e8bf9c"
GOLD, GOLD_D, GOLD_L = "#d9a53a", "#8a5a12", "#f7dc8e"
RED, RED_D, RED_L = "#b3261e", "#6e140f", "#d9483a"
JADE, JADE_D, JADE_L = "#3a9a7a", "#1c5444", "#8fd1b4"
PEARL = "#fbf6ea"
GREY_HAIR = "#8c857e"

# Robe colours climb with the level, from plain grey-green cotton to the
# imperial yellow.
ROBES = ["#8f9e88", "#6f9a8a", "#4f8aa0", "#4f6fae", "#6a5aa8", "#8a4a9e", "#a8407e",
         "#b8323c", "#c8501e", "#d98a22", "#e2b02a", "#ecc844", "#f2d660"]

MALE = {"boy", "scholar", "official", "elder", "eunuch", "guard", "general", "prince", "hunter", "youngman"}


def robe_colour(level):
    return ROBES[max(0, min(len(ROBES) - 1, level - 1))]


def shade(colour, f):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    t = 255 if f > 0 else 0
    f = abs(f)
    return "#%02x%02x%02x" % tuple(round(c + (t - c) * f) for c in (r, g, b))


def _pts(points):
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in points)


# --- body ------------------------------------------------------------------------

def _robe(level, look, child=False, colour=None):
    c = colour or robe_colour(level)
    if look == "eunuch":
        c = ["#5a6a7a", "#4a5f8a", "#6a4a7a", "#7a2f3a"][min(3, max(0, (level - 1) // 3))]
    if look in ("guard", "general", "hunter"):
        c = shade(c, -0.15)
    w = 34 if child else 46
    top = 72 if child else 68
    out = [f'<path d="M{-w},101 Q{-w + 2},{top + 6} -13,{top - 2} L13,{top - 2} Q{w - 2},{top + 6} {w},101 Z" '
           f'fill="{c}" stroke="{INK}" stroke-width="1.4"/>',
           f'<path d="M{-w * 0.6:.1f},{top + 10} Q{-w * 0.5:.1f},{top + 20} {-w * 0.55:.1f},101" fill="none" stroke="{shade(c, -0.3)}" stroke-width="1.2"/>',
           f'<path d="M{w * 0.6:.1f},{top + 10} Q{w * 0.5:.1f},{top + 20} {w * 0.55:.1f},101" fill="none" stroke="{shade(c, -0.3)}" stroke-width="1.2"/>']
    trim = GOLD if level >= 5 else shade(c, 0.45)
    if look in MALE and look not in ("boy",):
        # a round collar buttoned at the side
        out.append(f'<path d="M-13,{top - 2} Q0,{top + 12} 13,{top - 2}" fill="{PEARL}" stroke="{trim}" stroke-width="3"/>')
    else:
        # a crossed collar
        out.append(f'<path d="M-13,{top - 2} L4,{top + 22} L13,{top - 2}" fill="{PEARL}" stroke="{trim}" stroke-width="3" stroke-linejoin="round"/>')
        out.append(f'<path d="M13,{top - 2} L-6,{top + 18}" fill="none" stroke="{trim}" stroke-width="2"/>')
    return "".join(out)


def _neck(child=False):
    top = 72 if child else 68
    return (f'<rect x="-7" y="{top - 14}" width="14" height="16" fill="{SKIN_D}"/>'
            f'<path d="M-7,{top - 4} Q0,{top + 1} 7,{top - 4}" fill="none" stroke="{INK}" stroke-opacity="0.3" stroke-width="1"/>')


def _face(cy=44, rx=19, ry=22, old=False, baby=False, beard=False):
    out = [f'<ellipse cx="0" cy="{cy}" rx="{rx}" ry="{ry}" fill="{SKIN}" stroke="{INK}" stroke-width="1.3"/>']
    ey = cy + (4 if baby else 2)
    for ex in (-7.5, 7.5):
        if baby:
            out.append(f'<path d="M{ex - 3.5},{ey} q3.5,3 7,0" fill="none" stroke="{INK}" stroke-width="1.6" stroke-linecap="round"/>')
        else:
            out.append(f'<ellipse cx="{ex}" cy="{ey}" rx="2.3" ry="2.8" fill="{INK}"/>'
                       f'<circle cx="{ex + 0.8}" cy="{ey - 1}" r="0.8" fill="#fff"/>')
            out.append(f'<path d="M{ex - 4},{ey - 6} q4,{-2.5 if not old else -1} 8,0" fill="none" stroke="{INK if not old else GREY_HAIR}" stroke-width="1.3"/>')
        out.append(f'<ellipse cx="{ex * 1.55:.1f}" cy="{ey + 7}" rx="3.6" ry="2.4" fill="{RED_L}" opacity="0.28"/>')
    if old:
        out.append(f'<path d="M-13,{cy + 7} q3,2 5,1 M13,{cy + 7} q-3,2 -5,1" fill="none" stroke="{INK}" stroke-opacity="0.35" stroke-width="0.9"/>')
    if beard:
        out.append(f'<path d="M-9,{cy + 14} Q0,{cy + 38} 9,{cy + 14} Q0,{cy + 20} -9,{cy + 14} Z" fill="{GREY_HAIR if old else INK}"/>')
        out.append(f'<path d="M-8,{cy + 11} q8,-3 16,0" fill="none" stroke="{GREY_HAIR if old else INK}" stroke-width="2"/>')
    else:
        out.append(f'<path d="M-3,{cy + 12} q3,{2.5 if not baby else 3.5} 6,0" fill="{RED}" stroke="{RED_D}" stroke-width="0.8"/>')
    return "".join(out)


# --- hair and headgear -----------------------------------------------------------

def _lady_hair(level, cy=44, colour=INK, flower=None):
    out = []
    # the side locks and the crown of hair over the forehead
    out.append(f'<path d="M-21,{cy + 8} Q-25,{cy - 20} 0,{cy - 25} Q25,{cy - 20} 21,{cy + 8} '
               f'Q18,{cy - 8} 8,{cy - 14} Q0,{cy - 8} -8,{cy - 14} Q-18,{cy - 8} -21,{cy + 8} Z" fill="{colour}"/>')
    # the bun grows taller with the rank: a small knot, a high chignon, two wings
    if level <= 2:
        out.append(f'<ellipse cx="0" cy="{cy - 28}" rx="11" ry="8" fill="{colour}"/>')
    elif level <= 5:
        out.append(f'<ellipse cx="0" cy="{cy - 31}" rx="14" ry="11" fill="{colour}"/>')
        out.append(f'<ellipse cx="0" cy="{cy - 40}" rx="8" ry="6" fill="{colour}"/>')
    else:
        out.append(f'<path d="M-30,{cy - 30} Q-22,{cy - 48} 0,{cy - 36} Q22,{cy - 48} 30,{cy - 30} '
                   f'Q16,{cy - 26} 0,{cy - 24} Q-16,{cy - 26} -30,{cy - 30} Z" fill="{colour}"/>')
        out.append(f'<ellipse cx="0" cy="{cy - 33}" rx="12" ry="9" fill="{colour}"/>')
    top = cy - 38 if level > 2 else cy - 33
    if flower:
        # the flower a maiden is named for, large over one temple, a bud by it
        out.append(blossom(-15, cy - 27, 11, flower))
        out.append(blossom(-2, cy - 36, 5, flower))
    elif level >= 3:
        out.append(blossom(-15, cy - 26, 4.5, "#e86a8a"))
    if level >= 4:
        # hairpins with tassels that hang by the cheeks
        for side in (-1, 1):
            out.append(f'<line x1="{side * 8}" y1="{cy - 30}" x2="{side * 27}" y2="{cy - 36}" stroke="{GOLD}" stroke-width="2.2" stroke-linecap="round"/>')
            drop = 10 + min(level, 10) * 1.2
            out.append(f'<line x1="{side * 27}" y1="{cy - 36}" x2="{side * 27}" y2="{cy - 36 + drop:.1f}" stroke="{RED_L}" stroke-width="1"/>')
            out.append(f'<circle cx="{side * 27}" cy="{cy - 36 + drop:.1f}" r="1.8" fill="{PEARL}" stroke="{GOLD_D}" stroke-width="0.5"/>')
    if level >= 6:
        n = min(level - 4, 6)
        for k in range(n):
            a = -1.0 + 2.0 * k / max(1, n - 1)
            out.append(f'<circle cx="{math.sin(a) * 16:.1f}" cy="{top - math.cos(a) * 4 + 2:.1f}" r="2" fill="{GOLD_L if k % 2 else RED_L}" stroke="{GOLD_D}" stroke-width="0.5"/>')
    if level >= 8:
        out.append(_crown(cy, level))
    return "".join(out)


def _crown(cy, level, divine=False):
    """A phoenix crown of gold, taller and richer at the top ranks."""
    t = cy - 44 - min(level - 8, 4) * 2
    out = [f'<path d="M-22,{cy - 24} L-20,{t + 6} L-12,{t + 12} L-6,{t - 2} L0,{t + 8} L6,{t - 2} L12,{t + 12} L20,{t + 6} L22,{cy - 24} '
           f'Q0,{cy - 30} -22,{cy - 24} Z" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="1.2"/>']
    out.append(f'<path d="M-20,{cy - 27} Q0,{cy - 33} 20,{cy - 27}" fill="none" stroke="{GOLD_L}" stroke-width="1.5"/>')
    out.append(f'<circle cx="0" cy="{t + 12}" r="3.5" fill="{RED if not divine else JADE}" stroke="{GOLD_D}" stroke-width="0.8"/>')
    for x in (-12, 12):
        out.append(f'<circle cx="{x}" cy="{t + 18}" r="2.2" fill="{JADE_L if not divine else RED_L}"/>')
    if level >= 10:
        # the phoenixes' wings on each side, hung with strings of pearls
        for side in (-1, 1):
            out.append(f'<path d="M{side * 20},{cy - 30} q{side * 14},-10 {side * 18},4 q{side * -8},-2 {side * -16},6 Z" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="0.8"/>')
            for k in range(3):
                x = side * (26 + k * 3)
                out.append(f'<line x1="{x}" y1="{cy - 24}" x2="{x}" y2="{cy - 8 + k * 3}" stroke="{PEARL}" stroke-width="1.3" stroke-dasharray="1.5,1.2"/>')
    return "".join(out)


def blossom(x, y, r, colour):
    petals = "".join(f'<circle cx="{x + math.cos(a) * r * 0.6:.1f}" cy="{y + math.sin(a) * r * 0.6:.1f}" r="{r * 0.55:.1f}" fill="{colour}"/>'
                     for a in (k * 2 * math.pi / 5 - math.pi / 2 for k in range(5)))
    return petals + f'<circle cx="{x}" cy="{y}" r="{r * 0.28:.1f}" fill="{GOLD_L}"/>'


def _maid_hair(cy=44):
    """Two loops of hair over the ears, a palace maid's plain style."""
    return (f'<path d="M-21,{cy + 6} Q-24,{cy - 22} 0,{cy - 25} Q24,{cy - 22} 21,{cy + 6} Q16,{cy - 10} 0,{cy - 14} Q-16,{cy - 10} -21,{cy + 6} Z" fill="{INK}"/>'
            f'<ellipse cx="-19" cy="{cy - 20}" rx="8" ry="7" fill="{INK}"/><ellipse cx="19" cy="{cy - 20}" rx="8" ry="7" fill="{INK}"/>'
            f'<path d="M-24,{cy - 20} q5,4 10,0 M14,{cy - 20} q5,4 10,0" stroke="{RED_L}" stroke-width="2" fill="none"/>')


def _child_hair(cy, style):
    if style == "tuft":
        # a shaved head with one tuft tied in red
        return (f'<path d="M-6,{cy - 21} Q0,{cy - 34} 6,{cy - 21} Z" fill="{INK}"/>'
                f'<circle cx="0" cy="{cy - 23}" r="2.2" fill="{RED}"/>')
    if style == "hanging":
        return (f'<path d="M-21,{cy + 10} Q-24,{cy - 24} 0,{cy - 25} Q24,{cy - 24} 21,{cy + 10} L16,{cy - 8} '
                f'Q0,{cy - 4} -16,{cy - 8} Z" fill="{INK}"/>'
                f'<path d="M-16,{cy - 8} Q0,{cy - 12} 16,{cy - 8} L16,{cy - 4} Q0,{cy - 8} -16,{cy - 4} Z" fill="{INK}"/>')
    if style == "twobuns":
        return (f'<path d="M-21,{cy + 4} Q-24,{cy - 22} 0,{cy - 25} Q24,{cy - 22} 21,{cy + 4} Q14,{cy - 12} 0,{cy - 15} Q-14,{cy - 12} -21,{cy + 4} Z" fill="{INK}"/>'
                f'<circle cx="-15" cy="{cy - 25}" r="7" fill="{INK}"/><circle cx="15" cy="{cy - 25}" r="7" fill="{INK}"/>'
                f'<circle cx="-15" cy="{cy - 25}" r="7" fill="none" stroke="{RED_L}" stroke-width="1.5" stroke-dasharray="3,3"/>'
                f'<circle cx="15" cy="{cy - 25}" r="7" fill="none" stroke="{RED_L}" stroke-width="1.5" stroke-dasharray="3,3"/>')
    return ""


def _man_hair(cy=44):
    return f'<path d="M-20,{cy} Q-22,{cy - 22} 0,{cy - 24} Q22,{cy - 22} 20,{cy} Q16,{cy - 12} 0,{cy - 14} Q-16,{cy - 12} -20,{cy} Z" fill="{INK}"/>'


def _hat(look, level, cy=44):
    """What a man wears on his head, by calling."""
    button = [JADE, JADE, "#4f86c0", "#4f86c0", "#f4f0e6", GOLD, GOLD, RED, RED, RED, RED, RED, RED][max(0, min(12, level - 1))]
    if look == "scholar":
        # a soft square scholar's cap with two ribbons behind
        return (f'<path d="M-20,{cy - 14} L-18,{cy - 34} L18,{cy - 34} L20,{cy - 14} Q0,{cy - 20} -20,{cy - 14} Z" fill="{INK}"/>'
                f'<path d="M-18,{cy - 34} L0,{cy - 40} L18,{cy - 34}" fill="{INK}" stroke="#4a3a30" stroke-width="1"/>'
                f'<path d="M18,{cy - 18} q8,8 6,24 M-18,{cy - 18} q-8,8 -6,24" fill="none" stroke="{INK}" stroke-width="3"/>')
    if look in ("official", "elder"):
        # the black gauze hat with its two long wings; a button of the rank's colour
        wing = 22 + min(level, 10) * 1.2
        out = (f'<path d="M-18,{cy - 14} Q-20,{cy - 32} -10,{cy - 34} L-8,{cy - 42} Q0,{cy - 47} 8,{cy - 42} L10,{cy - 34} Q20,{cy - 32} 18,{cy - 14} Z" fill="{INK}"/>'
               f'<rect x="{-18 - wing:.1f}" y="{cy - 26}" width="{wing:.1f}" height="5" rx="2.5" fill="{INK}"/>'
               f'<rect x="18" y="{cy - 26}" width="{wing:.1f}" height="5" rx="2.5" fill="{INK}"/>'
               f'<circle cx="0" cy="{cy - 44}" r="3.2" fill="{button}" stroke="{GOLD_D}" stroke-width="0.7"/>')
        if level >= 7 and look == "official":
            out += blossom(12, cy - 34, 5, "#e8506a")  # palace flowers on the hat of the top graduates
        return out
    if look == "eunuch":
        return (f'<path d="M-20,{cy - 12} Q-22,{cy - 36} 0,{cy - 38} Q22,{cy - 36} 20,{cy - 12} Z" fill="{INK}"/>'
                f'<rect x="-21" y="{cy - 17}" width="42" height="6" rx="2" fill="{shade(robe_colour(level), -0.2)}"/>'
                f'<path d="M-14,{cy - 34} Q0,{cy - 46} 14,{cy - 34}" fill="{INK}" stroke="{GOLD if level >= 7 else "#4a3a30"}" stroke-width="1.4"/>')
    if look in ("guard", "general"):
        plume = RED if look == "guard" else RED_L
        metal = "#9aa4ad" if look == "guard" and level < 9 else GOLD
        dark = "#4f5a63" if metal != GOLD else GOLD_D
        out = (f'<path d="M-22,{cy - 6} Q-24,{cy - 36} 0,{cy - 38} Q24,{cy - 36} 22,{cy - 6} L18,{cy - 10} Q0,{cy - 18} -18,{cy - 10} Z" fill="{metal}" stroke="{dark}" stroke-width="1.4"/>'
               f'<path d="M-19,{cy - 14} Q0,{cy - 22} 19,{cy - 14}" fill="none" stroke="{dark}" stroke-width="2.5"/>'
               f'<rect x="-1.6" y="{cy - 48}" width="3.2" height="12" fill="{dark}"/>'
               f'<path d="M0,{cy - 46} Q-10,{cy - 62} 6,{cy - 70} Q2,{cy - 58} 10,{cy - 50} Z" fill="{plume}"/>')
        if look == "general":
            out += (f'<path d="M-4,{cy - 36} L0,{cy - 26} L4,{cy - 36}" fill="{RED}"/>')
        return out
    if look == "hunter":
        return (f'<path d="M-24,{cy - 8} Q-26,{cy - 34} 0,{cy - 36} Q26,{cy - 34} 24,{cy - 8} Q0,{cy - 16} -24,{cy - 8} Z" fill="#8a6a48" stroke="#5a4028" stroke-width="1.2"/>'
                f'<path d="M-24,{cy - 8} Q0,{cy - 18} 24,{cy - 8} L24,{cy - 2} Q0,{cy - 12} -24,{cy - 2} Z" fill="#d9c9a8"/>'
                f'<path d="M14,{cy - 32} q10,-12 18,-4" fill="none" stroke="#c48a2a" stroke-width="2"/>')
    if look == "prince":
        # a round court hat with a red silk fringe; a tall gold finial from the higher ranks
        out = (f'<path d="M-24,{cy - 12} Q-26,{cy - 30} 0,{cy - 34} Q26,{cy - 30} 24,{cy - 12} Q0,{cy - 20} -24,{cy - 12} Z" fill="{RED}"/>'
               f'<path d="M-24,{cy - 12} Q0,{cy - 20} 24,{cy - 12} L23,{cy - 8} Q0,{cy - 16} -23,{cy - 8} Z" fill="{INK}"/>')
        for k in range(7):
            x = -18 + k * 6
            out += f'<line x1="0" y1="{cy - 33}" x2="{x}" y2="{cy - 16}" stroke="{RED_D}" stroke-width="0.8"/>'
        h = 8 + min(level, 10) * 0.9
        out += (f'<rect x="-2" y="{cy - 34 - h:.1f}" width="4" height="{h:.1f}" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="0.6"/>'
                f'<circle cx="0" cy="{cy - 36 - h:.1f}" r="{2.5 + level * 0.25:.1f}" fill="{GOLD if level < 9 else PEARL}" stroke="{GOLD_D}" stroke-width="0.7"/>')
        if level >= 9:
            out += f'<circle cx="0" cy="{cy - 26}" r="3" fill="{RED_L}" stroke="{GOLD}" stroke-width="1"/>'
        return out
    if look == "youngman":
        return (_man_hair(cy) + f'<ellipse cx="0" cy="{cy - 27}" rx="8" ry="6" fill="{INK}"/>'
                f'<rect x="-7" y="{cy - 31}" width="14" height="4" rx="1.5" fill="{GOLD}"/>'
                f'<line x1="-12" y1="{cy - 29}" x2="12" y2="{cy - 29}" stroke="{GOLD_L}" stroke-width="1.5"/>')
    return _man_hair(cy)


# --- what they wear on the body as they rise -------------------------------------

def _ornaments(look, level):
    out = []
    lady = look not in MALE
    if lady and level >= 6:
        # a cloud collar over the shoulders
        c = GOLD if level >= 9 else shade(robe_colour(level), 0.35)
        pts = []
        for k in range(9):
            a = math.pi * (0.05 + 0.9 * k / 8)
            r = 34 if k % 2 == 0 else 28
            pts.append((-math.cos(a) * r, 66 + math.sin(a) * r * 0.55))
        out.append(f'<path d="M-30,70 Q0,60 30,70 L{_pts(pts[::-1])} Z" fill="{c}" stroke="{GOLD_D}" stroke-width="1" opacity="0.9"/>')
        out.append(f'<path d="M-13,66 L4,88 L13,66" fill="{PEARL}" stroke="{GOLD}" stroke-width="2.5" stroke-linejoin="round"/>')
    if lady and level >= 7:
        for side in (-1, 1):
            out.append(f'<line x1="{side * 19}" y1="48" x2="{side * 19}" y2="55" stroke="{GOLD}" stroke-width="1"/>'
                       f'<circle cx="{side * 19}" cy="56" r="1.8" fill="{JADE_L if level < 10 else RED_L}"/>')
    if lady and level >= 9:
        # a string of pearls
        for k in range(9):
            a = math.pi * (0.15 + 0.7 * k / 8)
            out.append(f'<circle cx="{-math.cos(a) * 18:.1f}" cy="{70 + math.sin(a) * 14:.1f}" r="1.6" fill="{PEARL}" stroke="{GOLD_D}" stroke-width="0.4"/>')
    if look in ("official", "elder", "prince") and level >= 4:
        # the square badge of rank on the chest
        fill = GOLD_L if level < 9 else GOLD
        out.append(f'<rect x="-12" y="78" width="24" height="20" fill="{shade(robe_colour(level), -0.35)}" stroke="{fill}" stroke-width="2"/>')
        if look == "prince":
            out.append(f'<circle cx="0" cy="88" r="6" fill="none" stroke="{GOLD_L}" stroke-width="2"/><circle cx="0" cy="88" r="2" fill="{GOLD_L}"/>')
        else:
            out.append(f'<path d="M-7,92 Q-2,80 6,84 L2,86 Q6,90 7,94" fill="none" stroke="{PEARL}" stroke-width="1.6"/>')
    if look in ("official", "elder", "prince", "eunuch") and level >= 7:
        # court beads
        for k in range(11):
            a = math.pi * (0.1 + 0.8 * k / 10)
            out.append(f'<circle cx="{-math.cos(a) * 22:.1f}" cy="{68 + math.sin(a) * 26:.1f}" r="1.9" fill="{"#c8823a" if look != "prince" else GOLD}" stroke="{INK}" stroke-width="0.3"/>')
    if look in ("guard", "general"):
        metal = "#9aa4ad" if look == "guard" and level < 9 else GOLD
        for side in (-1, 1):
            out.append(f'<path d="M{side * 14},68 Q{side * 40},68 {side * 44},90 L{side * 30},92 Q{side * 26},78 {side * 12},76 Z" fill="{metal}" stroke="{INK}" stroke-width="1"/>')
            for k in range(3):
                out.append(f'<path d="M{side * (20 + k * 7)},{72 + k * 5} q{side * 4},3 {side * 8},0" fill="none" stroke="{INK}" stroke-opacity="0.4" stroke-width="0.9"/>')
        out.append(f'<circle cx="0" cy="88" r="6" fill="{metal}" stroke="{INK}" stroke-width="1"/>')
        if look == "general" and level >= 9:
            out.append(f'<path d="M-44,100 Q-50,72 -30,70 L-40,100 Z M44,100 Q50,72 30,70 L40,100 Z" fill="{RED}"/>')
    return "".join(out)


def _prop(name, level):
    """A thing held beside the person, on the right of the portrait."""
    x, y = 34, 70
    if not name:
        return ""
    if name == "pipa":
        return (f'<g transform="translate({x},{y}) rotate(-25)"><ellipse cx="0" cy="10" rx="10" ry="14" fill="#b7763a" stroke="{INK}" stroke-width="1"/>'
                f'<rect x="-2" y="-22" width="4" height="22" fill="#6b4426"/><circle cx="0" cy="12" r="2.5" fill="{INK}"/>'
                f'<path d="M-1,-4 V22 M1,-4 V22" stroke="{PEARL}" stroke-width="0.5"/></g>')
    if name == "flute":
        return (f'<g transform="translate({x - 4},{y}) rotate(-60)"><rect x="-2.5" y="-28" width="5" height="56" rx="2" fill="#8fae5a" stroke="{INK}" stroke-width="0.8"/>'
                + "".join(f'<circle cx="0" cy="{-18 + k * 8}" r="1.2" fill="{INK}"/>' for k in range(5))
                + f'<line x1="0" y1="28" x2="0" y2="38" stroke="{RED}" stroke-width="1.5"/></g>')
    if name == "drum":
        return (f'<ellipse cx="{x}" cy="{y + 4}" rx="13" ry="5" fill="#f0e0c0" stroke="{INK}"/>'
                f'<path d="M{x - 13},{y + 4} V{y + 20} Q{x},{y + 27} {x + 13},{y + 20} V{y + 4}" fill="{RED}" stroke="{INK}"/>'
                f'<path d="M{x - 10},{y + 10} V{y + 22} M{x + 10},{y + 10} V{y + 22}" stroke="{GOLD}" stroke-width="1.5"/>'
                f'<line x1="{x - 6}" y1="{y - 12}" x2="{x}" y2="{y + 2}" stroke="#6b4426" stroke-width="2"/>')
    if name == "ribbon":
        return (f'<path d="M-44,96 Q-56,60 -30,54 Q-10,50 -22,30 M44,96 Q56,60 30,54 Q10,50 22,30" fill="none" stroke="#f29ab4" stroke-width="3.5" stroke-linecap="round" opacity="0.9"/>')
    if name == "zither":
        return (f'<g transform="translate({x - 6},{y + 14}) rotate(-12)"><rect x="-16" y="-5" width="34" height="10" rx="3" fill="#8a5a32" stroke="{INK}" stroke-width="0.8"/>'
                + "".join(f'<line x1="-14" y1="{-3 + k * 1.5}" x2="16" y2="{-3 + k * 1.5}" stroke="{PEARL}" stroke-width="0.4"/>' for k in range(5)) + "</g>")
    if name == "broom":
        return (f'<line x1="{x + 6}" y1="{y - 36}" x2="{x - 2}" y2="{y + 14}" stroke="#8a5a32" stroke-width="2.5"/>'
                f'<path d="M{x - 10},{y + 30} L{x - 4},{y + 10} L{x + 2},{y + 12} L{x + 4},{y + 32} Z" fill="#d9b95a" stroke="#8a6a2a" stroke-width="0.8"/>')
    if name == "lantern":
        return (f'<line x1="{x}" y1="{y - 30}" x2="{x}" y2="{y - 16}" stroke="#6b4426" stroke-width="1.5"/>'
                f'<ellipse cx="{x}" cy="{y - 6}" rx="9" ry="11" fill="{RED_L}" stroke="{GOLD_D}"/>'
                f'<rect x="{x - 5}" y="{y - 18}" width="10" height="3" fill="{GOLD}"/><rect x="{x - 5}" y="{y + 4}" width="10" height="3" fill="{GOLD}"/>'
                f'<line x1="{x}" y1="{y + 7}" x2="{x}" y2="{y + 16}" stroke="{RED}" stroke-width="1.5"/>')
    if name == "whisk":
        return (f'<line x1="{x - 4}" y1="{y + 10}" x2="{x + 2}" y2="{y - 10}" stroke="#8a5a32" stroke-width="3"/>'
                f'<path d="M{x + 2},{y - 10} Q{x + 16},{y - 30} {x + 6},{y - 44} Q{x + 2},{y - 26} {x - 2},{y - 12} Z" fill="{PEARL}" stroke="#b8ad98" stroke-width="0.8"/>')
    if name == "sword":
        return (f'<g transform="translate({x + 2},{y}) rotate(12)"><rect x="-1.8" y="-44" width="3.6" height="40" fill="#cfd6dc" stroke="#5a646c" stroke-width="0.7"/>'
                f'<rect x="-7" y="-5" width="14" height="3.5" fill="{GOLD}"/><rect x="-2" y="-2" width="4" height="12" fill="{RED_D}"/></g>')
    if name == "bow":
        return (f'<path d="M{x + 4},{y - 40} Q{x - 12},{y - 10} {x + 4},{y + 20}" fill="none" stroke="#8a5a32" stroke-width="3"/>'
                f'<line x1="{x + 4}" y1="{y - 40}" x2="{x + 4}" y2="{y + 20}" stroke="{PEARL}" stroke-width="0.8"/>')
    if name == "book":
        return (f'<g transform="translate({x - 2},{y + 10}) rotate(-10)"><rect x="-10" y="-13" width="20" height="26" fill="#3f6fb0" stroke="{INK}" stroke-width="1"/>'
                f'<rect x="-4" y="-10" width="7" height="14" fill="{PEARL}"/><path d="M-10,-8 H-7 M-10,0 H-7 M-10,8 H-7" stroke="{PEARL}" stroke-width="0.8"/></g>')
    if name == "brush":
        return (f'<g transform="translate({x},{y - 6}) rotate(20)"><rect x="-1.8" y="-22" width="3.6" height="30" fill="#8a5a32"/>'
                f'<path d="M-3,8 Q0,22 3,8 Z" fill="{INK}"/></g>')
    if name == "scroll":
        return (f'<g transform="translate({x - 2},{y + 6}) rotate(-20)"><rect x="-12" y="-6" width="24" height="12" fill="{PEARL}" stroke="#b8ad98"/>'
                f'<rect x="-15" y="-8" width="4" height="16" rx="1.5" fill="#8a5a32"/><rect x="11" y="-8" width="4" height="16" rx="1.5" fill="#8a5a32"/>'
                f'<path d="M-7,-2 H7 M-7,2 H4" stroke="{INK}" stroke-width="0.8"/></g>')
    if name == "seal":
        return (f'<rect x="{x - 9}" y="{y + 6}" width="18" height="14" fill="{GOLD}" stroke="{GOLD_D}"/>'
                f'<path d="M{x - 6},{y + 6} Q{x},{y - 10} {x + 6},{y + 6} Z" fill="{GOLD}" stroke="{GOLD_D}"/>'
                f'<rect x="{x - 9}" y="{y + 18}" width="18" height="3" fill="{RED}"/>')
    if name == "gourd":
        return (f'<circle cx="{x}" cy="{y + 14}" r="9" fill="#d9a040" stroke="#8a5a12"/><circle cx="{x}" cy="{y}" r="6" fill="#d9a040" stroke="#8a5a12"/>'
                f'<rect x="{x - 1.5}" y="{y - 10}" width="3" height="5" fill="#6b4426"/><path d="M{x - 6},{y + 6} h12" stroke="{RED}" stroke-width="2"/>')
    if name == "basket":
        return (f'<path d="M{x - 14},{y + 8} Q{x},{y + 30} {x + 14},{y + 8} Z" fill="#c9a060" stroke="#6b4426"/>'
                f'<path d="M{x - 14},{y + 8} Q{x},{y - 12} {x + 14},{y + 8}" fill="none" stroke="#6b4426" stroke-width="1.5"/>'
                f'<path d="M{x - 8},{y + 6} q3,-8 6,0 M{x},{y + 6} q3,-10 7,-2" fill="none" stroke="#4f9a3a" stroke-width="2"/>')
    if name == "box":
        return (f'<rect x="{x - 12}" y="{y + 4}" width="24" height="18" fill="#8a3a22" stroke="{GOLD}" stroke-width="1.2"/>'
                f'<rect x="{x - 3}" y="{y + 10}" width="6" height="4" fill="{GOLD}"/><path d="M{x - 6},{y + 4} q6,-8 12,0" fill="none" stroke="{GOLD}" stroke-width="1.5"/>')
    if name == "fan":
        return (f'<g transform="translate({x},{y})"><circle cx="0" cy="0" r="13" fill="{PEARL}" stroke="{GOLD_D}" stroke-width="1"/>'
                f'{blossom(-3, -2, 5, "#e86a8a")}<line x1="0" y1="13" x2="0" y2="26" stroke="#8a5a32" stroke-width="2.5"/></g>')
    if name == "ruyi":
        return (f'<g transform="translate({x},{y}) rotate(-30)"><path d="M-2,30 L-2,-10 M2,30 L2,-10" stroke="{JADE_D}" stroke-width="2"/>'
                f'<path d="M0,-22 q-12,2 -9,10 q4,6 9,0 q5,6 9,0 q3,-8 -9,-10 Z" fill="{JADE_L}" stroke="{JADE_D}" stroke-width="1.2"/></g>')
    if name == "flag":
        return (f'<line x1="{x + 4}" y1="{y - 44}" x2="{x + 4}" y2="{y + 24}" stroke="#6b4426" stroke-width="2.5"/>'
                f'<path d="M{x + 4},{y - 42} L{x - 16},{y - 34} L{x + 4},{y - 26} Z" fill="{RED}" stroke="{GOLD}" stroke-width="1"/>')
    if name == "whip":
        return (f'<line x1="{x - 4}" y1="{y + 12}" x2="{x + 4}" y2="{y - 8}" stroke="#6b4426" stroke-width="3"/>'
                f'<path d="M{x + 4},{y - 8} Q{x + 18},{y - 30} {x + 2},{y - 40}" fill="none" stroke="#8a6a48" stroke-width="1.3"/>')
    if name == "rattle":
        return (f'<line x1="{x}" y1="{y + 2}" x2="{x}" y2="{y + 24}" stroke="#8a5a32" stroke-width="2.5"/>'
                f'<ellipse cx="{x}" cy="{y - 4}" rx="9" ry="7" fill="{RED}" stroke="{GOLD}" stroke-width="1.2"/>'
                f'<circle cx="{x - 11}" cy="{y - 4}" r="2" fill="{GOLD}"/><circle cx="{x + 11}" cy="{y - 4}" r="2" fill="{GOLD}"/>')
    if name == "veil":
        return ""
    return ""


# --- the whole portrait ------------------------------------------------------------

def bust(look, level, prop="", flower=None, robe=None, loose=False):
    """A portrait in a 100 x 100 box, the head near the middle; a robe colour
    may be given (a character's own), and loose hair (the cold palace)."""
    cy = 44
    if look == "baby":
        # swaddled in red with a golden lock charm, only the round face showing
        return (f'<path d="M-30,101 Q-38,50 0,40 Q38,50 30,101 Z" fill="{RED if level < 5 else GOLD}" stroke="{INK}" stroke-width="1.3"/>'
                f'<path d="M-24,90 Q0,70 24,90" fill="none" stroke="{GOLD_L}" stroke-width="2"/>'
                f'<path d="M-26,50 Q-28,22 0,20 Q28,22 26,50 Q0,38 -26,50 Z" fill="{shade(RED if level < 5 else GOLD, 0.25)}" stroke="{INK}" stroke-width="1.2"/>'
                + _face(52, 17, 17, baby=True)
                + f'<path d="M-8,80 Q0,90 8,80 L6,76 H-6 Z" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="1"/>'
                + _prop(prop, level))
    if look in ("toddler", "child", "boy"):
        style = {"toddler": "tuft", "child": "hanging", "boy": "twobuns"}[look]
        cy = 48
        return (_robe(level, look, child=True) + _neck(child=True) + _face(cy, 20, 21, baby=(look == "toddler"))
                + _child_hair(cy, style)
                + (f'<path d="M-9,86 Q0,92 9,86 L7,81 H-7 Z" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="1"/>' if look == "toddler" else "")
                + _prop(prop, level))
    if look == "girl":
        cy = 46
        return (_robe(level, look, colour=robe) + _neck() + _face(cy) + _child_hair(cy, "twobuns")
                + blossom(-16, cy - 20, 4, "#f29ab4") + _prop(prop, level))
    if look == "god":
        return divine(level, prop, robe)
    if look == "littlegod":
        return (f'<circle cx="0" cy="40" r="36" fill="{GOLD_L}" opacity="0.55"/>'
                f'<circle cx="0" cy="40" r="36" fill="none" stroke="{GOLD}" stroke-width="2" stroke-dasharray="4,3"/>'
                + _robe(12, "girl", child=True) + _neck(child=True) + _face(48, 20, 21)
                + _child_hair(48, "twobuns")
                + f'<path d="M-14,30 l-6,-12 l10,6 Z M14,30 l6,-12 l-10,6 Z" fill="{RED}" stroke="{RED_D}" stroke-width="0.8"/>'
                + f'<circle cx="0" cy="36" r="2" fill="{RED}"/>'
                + f'<path d="M-10,27 L-6,19 L0,25 L6,19 L10,27 Z" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="0.8"/>')
    out = [_robe(level, look, colour=robe), _ornaments(look, level) if look not in ("guard", "general") and not loose else "", _neck()]
    old = look in ("elder", "matron", "dowager")
    beard = look == "elder" or (look == "official" and level >= 9)
    if look in ("guard", "general"):
        out.append(_ornaments(look, level))
    out.append(_face(cy, old=old, beard=beard))
    if loose:
        out.append(f'<path d="M-21,{cy + 34} Q-26,{cy - 24} 0,{cy - 25} Q26,{cy - 24} 21,{cy + 34} L16,{cy + 2} Q14,{cy - 10} 0,{cy - 14} '
                   f'Q-14,{cy - 10} -16,{cy + 2} Z" fill="{INK}"/>')
    elif look in MALE:
        out.append(_hat(look, level, cy))
    elif look == "maid":
        out.append(_maid_hair(cy))
    elif look in ("matron", "dowager"):
        out.append(_lady_hair(level, cy, colour=GREY_HAIR if look == "dowager" else "#4a3a34"))
        if look == "matron":
            out.append(f'<rect x="-20" y="{cy - 19}" width="40" height="5" rx="2" fill="{JADE_D}"/>')
    elif look == "bride":
        out.append(_lady_hair(level, cy))
        out.append(f'<path d="M-30,{cy - 30} Q0,{cy - 60} 30,{cy - 30} L36,{cy + 30} Q18,{cy + 20} 20,{cy} Q0,{cy - 30} -20,{cy} Q-18,{cy + 20} -36,{cy + 30} Z" '
                   f'fill="{RED}" opacity="0.85" stroke="{GOLD}" stroke-width="1.2"/>')
    else:
        out.append(_lady_hair(level, cy, flower=flower))
    out.append(_prop(prop, level))
    return "".join(out)


def divine(level, prop="", robe=None):
    """A god of the palace: a halo of gold, a lotus crown, robes of white and
    gold and a jewel on the brow."""
    out = [f'<circle cx="0" cy="38" r="40" fill="{GOLD_L}" opacity="0.6"/>',
           f'<circle cx="0" cy="38" r="40" fill="none" stroke="{GOLD}" stroke-width="2.5"/>',
           f'<circle cx="0" cy="38" r="34" fill="none" stroke="{GOLD}" stroke-width="1" stroke-dasharray="3,3"/>']
    for k in range(12):
        a = k * math.pi / 6
        out.append(f'<line x1="{math.cos(a) * 42:.1f}" y1="{38 + math.sin(a) * 42:.1f}" x2="{math.cos(a) * 48:.1f}" y2="{38 + math.sin(a) * 48:.1f}" stroke="{GOLD}" stroke-width="2"/>')
    out.append(f'<path d="M-46,101 Q-44,74 -13,66 L13,66 Q44,74 46,101 Z" fill="{robe or PEARL}" stroke="{GOLD_D}" stroke-width="1.4"/>')
    out.append(f'<path d="M-44,101 Q-40,80 -20,76 Q-30,90 -26,101 Z M44,101 Q40,80 20,76 Q30,90 26,101 Z" fill="{GOLD}"/>')
    out.append(f'<path d="M-40,84 Q-60,70 -50,50 M40,84 Q60,70 50,50" fill="none" stroke="#f29ab4" stroke-width="3" stroke-linecap="round"/>')
    out.append(_ornaments("lady", 10))
    out.append(_neck())
    out.append(_face(44))
    out.append(f'<path d="M0,28 l2.5,4 l-2.5,4 l-2.5,-4 Z" fill="{RED}"/>')
    out.append(_lady_hair(7, 44))
    # a lotus crown
    for k in range(5):
        a = -60 + k * 30
        out.append(f'<ellipse cx="0" cy="-2" rx="5" ry="12" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="0.8" transform="rotate({a} 0 10)"/>')
    out.append(f'<circle cx="0" cy="4" r="3.5" fill="{RED_L}" stroke="{GOLD_D}" stroke-width="0.8"/>')
    out.append(_prop(prop, level))
    return "".join(out)


def standing(look, level, robe=None, prop="", loose=False):
    """A whole figure for the map, 100 x 170 units: the portrait's head and
    headgear over a long robe with wide sleeves, the hem over the shoes. A
    robe colour may be given (a character's own); loose, the hair hangs
    down unadorned (the cold palace)."""
    c = robe or robe_colour(level)
    child = look in ("toddler", "child", "boy", "girl")
    top, hem = (70, 150) if child else (66, 166)
    half = 30 if child else 38
    out = [f'<ellipse cx="0" cy="{hem + 2}" rx="{half * 0.9:.1f}" ry="4" fill="{INK}" opacity="0.25"/>',
           f'<path d="M-14,{top} Q{-half},{top + 8} {-half},{hem} L{half},{hem} Q{half},{top + 8} 14,{top} Z" '
           f'fill="{c}" stroke="{INK}" stroke-width="1.6"/>',
           # sleeves meeting over the waist, the hands hidden in them
           f'<path d="M-16,{top + 4} Q{-half - 8},{top + 30} -6,{top + 46} L6,{top + 46} Q{half + 8},{top + 30} 16,{top + 4}" '
           f'fill="{shade(c, 0.15)}" stroke="{INK}" stroke-width="1.4"/>',
           f'<rect x="{-half * 0.62:.1f}" y="{top + 30}" width="{half * 1.24:.1f}" height="7" fill="{GOLD if level >= 5 else shade(c, -0.35)}"/>',
           f'<path d="M{-half},{hem - 6} H{half}" stroke="{shade(c, 0.5)}" stroke-width="4"/>',
           f'<path d="M-10,{top - 2} L0,{top + 16} L10,{top - 2}" fill="{PEARL}" stroke="{GOLD if level >= 5 else shade(c, 0.4)}" stroke-width="2.5"/>']
    if look in ("guard", "general"):
        metal = "#9aa4ad" if look == "guard" else GOLD
        out.append(f'<path d="M-24,{top + 6} H24 L20,{top + 44} H-20 Z" fill="{metal}" stroke="{INK}" stroke-width="1.2"/>'
                   + "".join(f'<path d="M-20,{top + 12 + k * 8} H20" stroke="{INK}" stroke-opacity="0.35" stroke-width="1"/>' for k in range(4)))
    cy = 44 if not child else 46
    out.append(f'<rect x="-6" y="{cy + 14}" width="12" height="10" fill="{SKIN_D}"/>')
    if look == "god":
        out.insert(0, f'<circle cx="0" cy="40" r="36" fill="{GOLD_L}" opacity="0.6"/>')
        look_head = "lady"
    else:
        look_head = look
    out.append(_face(cy, old=look in ("elder", "dowager", "matron"), beard=look == "elder",
                     baby=look == "toddler"))
    if loose:
        out.append(f'<path d="M-21,{cy + 30} Q-26,{cy - 24} 0,{cy - 25} Q26,{cy - 24} 21,{cy + 30} L16,{cy + 2} Q14,{cy - 10} 0,{cy - 14} '
                   f'Q-14,{cy - 10} -16,{cy + 2} Z" fill="{INK}"/>')
    elif look_head in MALE:
        out.append(_hat(look_head, level, cy))
    elif look_head == "maid":
        out.append(_maid_hair(cy))
    elif child:
        out.append(_child_hair(cy, {"toddler": "tuft", "child": "hanging", "boy": "hanging", "girl": "twobuns"}[look_head]))
    else:
        out.append(_lady_hair(level, cy, colour=GREY_HAIR if look_head == "dowager" else INK))
    if look == "god":
        out.append(f'<path d="M0,28 l2.5,4 l-2.5,4 l-2.5,-4 Z" fill="{RED}"/>')
    out.append(f'<g transform="translate(6,{top - 40})">{_prop(prop, level)}</g>' if prop else "")
    return "".join(out)


def talisman():
    """A yellow paper charm stuck on the brow, written in red."""
    return (f'<rect x="-6" y="18" width="12" height="30" fill="#f2d24a" stroke="#b8902a" stroke-width="0.8"/>'
            f'<path d="M-3,22 H3 M0,22 V44 M-3,30 Q0,34 3,30 M-3,38 H3" stroke="{RED}" stroke-width="1.2" fill="none"/>')
