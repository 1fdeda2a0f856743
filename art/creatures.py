"""The palace's pets, each in a box of 100 x 100 units like the portraits:
from a cricket in its gourd to a white peacock. creature() gives the SVG
elements of one by name."""

import math

INK = "#2b1b14"
GOLD, GOLD_D, GOLD_L = "#d9a53a", "#8a5a12", "#f7dc8e"
RED, RED_L = "#b3261e", "#d9483a"
PEARL = "#fbf6ea"


def _eye(x, y, r=2.6):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="{INK}"/><circle cx="{x + r * 0.35:.1f}" cy="{y - r * 0.35:.1f}" r="{r * 0.35:.1f}" fill="#fff"/>'


def cricket():
    legs = "".join(f'<path d="M{x},{62} l{dx},14" stroke="#3f6a2a" stroke-width="2" fill="none"/>' for x, dx in ((-6, -6), (2, -2), (10, 4)))
    return (f'<path d="M-30,70 Q-10,40 40,48" fill="none" stroke="#3f6a2a" stroke-width="1.2"/>'
            f'<path d="M-30,66 Q-20,30 30,30" fill="none" stroke="#3f6a2a" stroke-width="1.2"/>'
            + legs +
            f'<path d="M14,56 L36,40 L30,76" fill="none" stroke="#4f8a32" stroke-width="3" stroke-linejoin="round"/>'
            f'<ellipse cx="4" cy="56" rx="26" ry="10" fill="#6aa83a" stroke="#2f5a1a" stroke-width="1.4"/>'
            f'<path d="M-6,48 Q10,40 28,52 Q10,58 -6,48 Z" fill="#8fc45a" stroke="#2f5a1a" stroke-width="1"/>'
            f'<ellipse cx="-22" cy="58" rx="9" ry="8" fill="#6aa83a" stroke="#2f5a1a" stroke-width="1.4"/>'
            + _eye(-25, 56, 2) +
            # the carved gourd it lives in
            f'<path d="M-20,96 Q-40,96 -36,82 Q-30,74 0,76 Q30,74 36,82 Q40,96 20,96 Z" fill="#d9a040" stroke="{GOLD_D}" stroke-width="1.2"/>'
            f'<path d="M-24,86 H24" stroke="{GOLD_D}" stroke-width="1" stroke-dasharray="3,2"/>')


def thrush():
    return (f'<path d="M-44,80 Q0,72 44,84" stroke="#6b4426" stroke-width="5" fill="none" stroke-linecap="round"/>'
            f'<path d="M14,66 L40,88 L34,60 Z" fill="#7a5a38" stroke="{INK}" stroke-width="1"/>'
            f'<ellipse cx="0" cy="58" rx="24" ry="19" fill="#b08050" stroke="{INK}" stroke-width="1.4"/>'
            f'<path d="M-8,52 Q6,46 18,60 Q4,70 -8,52 Z" fill="#8a6038"/>'
            f'<circle cx="-18" cy="40" r="14" fill="#b08050" stroke="{INK}" stroke-width="1.4"/>'
            f'<ellipse cx="-8" cy="66" rx="12" ry="9" fill="#e8c898"/>'
            # the white "painted brow" it is named for
            f'<path d="M-28,36 Q-22,30 -12,34 Q-2,38 2,44" fill="none" stroke="#fff" stroke-width="2.5" stroke-linecap="round"/>'
            + _eye(-20, 39, 2.4) +
            f'<path d="M-31,42 L-42,45 L-31,47 Z" fill="#d9a040" stroke="{INK}" stroke-width="0.8"/>'
            f'<path d="M-6,76 v6 M4,76 v6" stroke="#8a6038" stroke-width="2"/>')


def koi():
    ripples = "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.35:.1f}" fill="none" stroke="#bfe0e8" stroke-width="1.5"/>'
                      for x, y, r in ((-30, 84, 12), (30, 24, 10), (20, 90, 8)))
    return (ripples +
            f'<path d="M-36,58 Q-10,26 26,44 Q40,52 30,64 Q8,80 -36,58 Z" fill="#f4f0e6" stroke="{INK}" stroke-width="1.4"/>'
            f'<path d="M-20,48 Q-6,36 10,42 Q4,54 -20,48 Z M6,60 Q20,54 28,60 Q18,70 6,60 Z" fill="#e8602a"/>'
            f'<path d="M26,50 Q46,30 52,44 Q44,54 52,70 Q42,68 28,60 Z" fill="#e8602a" stroke="{INK}" stroke-width="1.2"/>'
            f'<path d="M-6,66 Q0,80 10,70" fill="#f4f0e6" stroke="{INK}" stroke-width="1"/>'
            f'<path d="M-4,38 Q4,26 14,36" fill="#e8602a" stroke="{INK}" stroke-width="1"/>'
            + _eye(-26, 52, 2.2) +
            f'<path d="M-36,58 q-6,2 -8,6 M-34,56 q-8,-2 -12,0" stroke="{INK}" stroke-width="0.9" fill="none"/>'
            + "".join(f'<path d="M{x},{48 + (x % 3)} q3,3 0,6" fill="none" stroke="{INK}" stroke-opacity="0.3" stroke-width="0.8"/>' for x in (-12, -4, 4, 12)))


def rabbit():
    return (f'<ellipse cx="6" cy="80" rx="30" ry="18" fill="#fbf8f2" stroke="{INK}" stroke-width="1.4"/>'
            f'<circle cx="34" cy="78" r="6" fill="#fff" stroke="{INK}" stroke-width="1"/>'
            f'<ellipse cx="-18" cy="10" rx="6" ry="22" fill="#fbf8f2" stroke="{INK}" stroke-width="1.3" transform="rotate(-12 -18 30)"/>'
            f'<ellipse cx="-18" cy="12" rx="3" ry="16" fill="#f2b8c4" transform="rotate(-12 -18 30)"/>'
            f'<ellipse cx="2" cy="10" rx="6" ry="22" fill="#fbf8f2" stroke="{INK}" stroke-width="1.3" transform="rotate(14 2 30)"/>'
            f'<ellipse cx="2" cy="12" rx="3" ry="16" fill="#f2b8c4" transform="rotate(14 2 30)"/>'
            f'<ellipse cx="-8" cy="50" rx="20" ry="17" fill="#fbf8f2" stroke="{INK}" stroke-width="1.4"/>'
            f'<circle cx="-15" cy="47" r="2.8" fill="{RED}"/><circle cx="-1" cy="47" r="2.8" fill="{RED}"/>'
            f'<path d="M-10,56 l2,2 l2,-2" fill="none" stroke="#d9808f" stroke-width="1.4"/>'
            f'<path d="M-8,58 v3" stroke="{INK}" stroke-width="0.8"/>'
            f'<ellipse cx="-22" cy="57" rx="4" ry="2.4" fill="#f2a0b0" opacity="0.6"/><ellipse cx="6" cy="57" rx="4" ry="2.4" fill="#f2a0b0" opacity="0.6"/>')


def cat():
    stripes = "".join(f'<path d="M{x},{y} q4,4 8,0" fill="none" stroke="#8a4a1a" stroke-width="2.2"/>' for x, y in ((-6, 28), (-16, 32), (4, 32), (-30, 72), (-20, 80), (14, 80)))
    return (f'<path d="M30,96 Q56,80 44,56" fill="none" stroke="#d98a3a" stroke-width="7" stroke-linecap="round"/>'
            f'<ellipse cx="0" cy="80" rx="32" ry="22" fill="#e09a4a" stroke="{INK}" stroke-width="1.4"/>'
            f'<path d="M-24,28 L-22,6 L-8,20 Z M24,28 L22,6 L8,20 Z" fill="#e09a4a" stroke="{INK}" stroke-width="1.3" stroke-linejoin="round"/>'
            f'<path d="M-20,22 L-19,12 L-12,19 Z M20,22 L19,12 L12,19 Z" fill="#f2b8a0"/>'
            f'<ellipse cx="0" cy="42" rx="26" ry="22" fill="#e09a4a" stroke="{INK}" stroke-width="1.4"/>'
            + stripes +
            f'<ellipse cx="0" cy="52" rx="12" ry="9" fill="#fbeedc"/>'
            f'<ellipse cx="-10" cy="42" rx="3.5" ry="4.5" fill="#7ab83a"/><ellipse cx="10" cy="42" rx="3.5" ry="4.5" fill="#7ab83a"/>'
            f'<ellipse cx="-10" cy="42" rx="1.2" ry="3.5" fill="{INK}"/><ellipse cx="10" cy="42" rx="1.2" ry="3.5" fill="{INK}"/>'
            f'<path d="M-2,50 h4 l-2,2.5 Z" fill="#d9707a"/><path d="M0,52.5 q-3,4 -6,2 M0,52.5 q3,4 6,2" fill="none" stroke="{INK}" stroke-width="0.9"/>'
            f'<path d="M-14,52 l-16,-2 M-14,55 l-16,3 M14,52 l16,-2 M14,55 l16,3" stroke="{INK}" stroke-opacity="0.5" stroke-width="0.8"/>'
            f'<path d="M-12,66 Q0,72 12,66" fill="none" stroke="{RED}" stroke-width="3"/><circle cx="0" cy="71" r="3" fill="{GOLD}" stroke="{GOLD_D}" stroke-width="0.7"/>')


def pekingese():
    fluff = "".join(f'<circle cx="{math.cos(a) * 30:.1f}" cy="{46 + math.sin(a) * 26:.1f}" r="9" fill="#d9a864"/>'
                    for a in (k * math.pi / 7 for k in range(14)))
    return (f'<ellipse cx="0" cy="84" rx="34" ry="18" fill="#d9a864" stroke="{INK}" stroke-width="1.3"/>'
            + fluff +
            f'<ellipse cx="0" cy="46" rx="28" ry="24" fill="#e8bc7a" stroke="{INK}" stroke-width="1.2"/>'
            f'<path d="M-26,32 Q-42,44 -34,70 Q-24,62 -20,44 Z M26,32 Q42,44 34,70 Q24,62 20,44 Z" fill="#a8703a" stroke="{INK}" stroke-width="1"/>'
            f'<ellipse cx="0" cy="54" rx="13" ry="10" fill="#4a3020"/>'
            f'<ellipse cx="0" cy="50" rx="5" ry="3.5" fill="{INK}"/>'
            f'<path d="M0,54 q-4,4 -7,2 M0,54 q4,4 7,2" fill="none" stroke="#f4e0c8" stroke-width="1"/>'
            + _eye(-12, 42, 4) + _eye(12, 42, 4) +
            f'<path d="M-6,20 Q0,12 6,20" fill="none" stroke="{RED}" stroke-width="3"/>'
            f'<circle cx="0" cy="18" r="2.5" fill="{RED_L}"/>')


def parrot():
    return (f'<path d="M-44,90 Q0,84 44,92" stroke="#6b4426" stroke-width="5" fill="none" stroke-linecap="round"/>'
            f'<path d="M10,80 L26,100 L2,86 Z" fill="#3a6ad0" stroke="{INK}" stroke-width="1"/>'
            f'<ellipse cx="0" cy="62" rx="20" ry="24" fill="#3aa84a" stroke="{INK}" stroke-width="1.4"/>'
            f'<path d="M8,48 Q26,60 18,84 Q6,74 8,48 Z" fill="#2f7a3a" stroke="{INK}" stroke-width="1"/>'
            f'<path d="M14,66 Q22,78 16,86" fill="none" stroke="#3a6ad0" stroke-width="3"/>'
            f'<circle cx="-4" cy="34" r="17" fill="#e8402a" stroke="{INK}" stroke-width="1.4"/>'
            f'<path d="M-4,42 Q-8,56 4,62 Q-2,52 2,44 Z" fill="#f0d040"/>'
            f'<path d="M-18,30 Q-30,32 -28,44 Q-24,40 -16,40 Z" fill="#f4e8d0" stroke="{INK}" stroke-width="1.2"/>'
            f'<circle cx="-8" cy="30" r="5" fill="#fff"/>' + _eye(-8, 30, 2.4) +
            f'<path d="M-6,86 v6 M4,86 v6" stroke="#6b6b6b" stroke-width="2.2"/>')


def crane():
    return (f'<ellipse cx="8" cy="78" rx="32" ry="18" fill="#fbf8f2" stroke="{INK}" stroke-width="1.4"/>'
            f'<path d="M20,70 Q46,70 48,90 Q36,84 22,86 Z" fill="{INK}"/>'
            f'<path d="M-14,70 Q-20,44 -12,30 Q-6,22 -2,30 Q-8,44 -2,66 Z" fill="{INK}"/>'
            f'<path d="M-16,66 Q-18,50 -14,40" fill="none" stroke="#fbf8f2" stroke-width="2" opacity="0.5"/>'
            f'<circle cx="-8" cy="24" r="10" fill="#fbf8f2" stroke="{INK}" stroke-width="1.3"/>'
            f'<path d="M-14,18 Q-8,10 -2,18 Z" fill="{RED}" stroke="{RED}" stroke-width="1"/>'
            f'<path d="M-16,26 L-44,34 L-16,30 Z" fill="#c8b060" stroke="{INK}" stroke-width="0.8"/>'
            + _eye(-10, 23, 1.8) +
            f'<path d="M0,94 v6 M14,94 v6" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M-40,60 q6,-4 12,0 q6,-4 12,0" fill="none" stroke="{GOLD}" stroke-width="1.5" opacity="0.8"/>')


def deer():
    spots = "".join(f'<circle cx="{x}" cy="{y}" r="2.6" fill="#fbf2e0"/>' for x, y in ((-4, 74), (8, 70), (18, 78), (2, 84), (14, 88), (26, 72), (-14, 82)))
    antler = (f'<path d="M-16,28 Q-26,10 -22,-2 M-22,12 Q-34,8 -38,0 M-20,20 Q-30,22 -36,16" fill="none" stroke="#8a5a32" stroke-width="3" stroke-linecap="round"/>'
              f'<path d="M6,28 Q14,10 10,-2 M10,12 Q22,8 26,0 M8,20 Q18,22 24,16" fill="none" stroke="#8a5a32" stroke-width="3" stroke-linecap="round"/>')
    return (f'<path d="M-24,101 Q-30,70 -10,60 Q20,56 36,70 Q44,86 40,101 Z" fill="#c87a3a" stroke="{INK}" stroke-width="1.4"/>'
            + spots + antler +
            f'<path d="M-12,62 Q-18,50 -14,40 L2,40 Q6,52 4,62 Z" fill="#c87a3a" stroke="{INK}" stroke-width="1.2"/>'
            f'<ellipse cx="-5" cy="40" rx="14" ry="12" fill="#d08a48" stroke="{INK}" stroke-width="1.3"/>'
            f'<path d="M-18,34 Q-30,28 -28,38 Q-22,40 -18,38 Z M8,34 Q20,28 18,38 Q12,40 8,38 Z" fill="#d08a48" stroke="{INK}" stroke-width="1"/>'
            f'<ellipse cx="-5" cy="49" rx="7" ry="5" fill="#f0dcc0"/><ellipse cx="-5" cy="47" rx="3" ry="2" fill="{INK}"/>'
            + _eye(-11, 38, 2.4) + _eye(1, 38, 2.4))


def peacock():
    feathers = []
    for k in range(11):
        a = math.radians(-170 + k * 16)
        x, y = math.cos(a) * 44, 70 + math.sin(a) * 52
        feathers.append(f'<line x1="0" y1="70" x2="{x:.1f}" y2="{y:.1f}" stroke="#e8e4dc" stroke-width="1"/>')
        feathers.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="6" ry="8" fill="#fbf8f2" stroke="#c8c0b0" stroke-width="1" '
                        f'transform="rotate({math.degrees(a) + 90:.0f} {x:.1f} {y:.1f})"/>')
        feathers.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="2.4" fill="{GOLD_L}" stroke="{GOLD}" stroke-width="0.6"/>')
    return (f'<path d="M-46,72 Q-50,14 0,16 Q50,14 46,72 Z" fill="#f4f0e8" opacity="0.9"/>' + "".join(feathers) +
            f'<ellipse cx="0" cy="80" rx="14" ry="20" fill="#fbf8f2" stroke="{INK}" stroke-width="1.3"/>'
            f'<path d="M-4,64 Q-8,48 -2,38 L6,40 Q2,50 6,64 Z" fill="#fbf8f2" stroke="{INK}" stroke-width="1.2"/>'
            f'<circle cx="2" cy="36" r="7" fill="#fbf8f2" stroke="{INK}" stroke-width="1.2"/>'
            f'<path d="M-4,34 L-12,37 L-4,38 Z" fill="#d8c8a0" stroke="{INK}" stroke-width="0.6"/>' + _eye(0, 35, 1.5) +
            "".join(f'<line x1="{2 + dx}" y1="29" x2="{2 + dx * 2}" y2="20" stroke="#fbf8f2" stroke-width="1"/><circle cx="{2 + dx * 2}" cy="19" r="1.6" fill="#fbf8f2" stroke="#c8c0b0" stroke-width="0.5"/>' for dx in (-2, 0, 2)))


CREATURES = {"cricket": cricket, "thrush": thrush, "koi": koi, "rabbit": rabbit, "cat": cat, "pekingese": pekingese,
             "parrot": parrot, "crane": crane, "deer": deer, "peacock": peacock}


def creature(name):
    if name not in CREATURES:
        raise ValueError(f"no creature '{name}' ({', '.join(sorted(CREATURES))})")
    return CREATURES[name]()
