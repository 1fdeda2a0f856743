"""Particle files (property lists the particle system reads) with their small
textures, and the bitmap font of counts."""

import draw

# Each motif: texture, then the emitter's values. Colours are r, g, b, a.
MOTIFS = {
    "ring": ("ring", dict(maxParticles=24, duration=0.35, particleLifespan=0.5, particleLifespanVariance=0.1,
                          angle=90, angleVariance=360, speed=160, speedVariance=30,
                          startParticleSize=26, finishParticleSize=4, start=(1, 0.86, 0.45, 1), finish=(1, 0.5, 0.2, 0))),
    "firefly": ("dot", dict(maxParticles=30, duration=-1, particleLifespan=3, particleLifespanVariance=1,
                            angle=90, angleVariance=180, speed=12, speedVariance=8,
                            sourcePositionVariancex=300, sourcePositionVariancey=300,
                            startParticleSize=14, startParticleSizeVariance=6, finishParticleSize=6,
                            start=(1, 0.95, 0.5, 0.9), finish=(0.8, 1, 0.5, 0))),
    "candle": ("dot", dict(maxParticles=40, duration=-1, particleLifespan=0.8, particleLifespanVariance=0.2,
                           angle=90, angleVariance=10, speed=40, speedVariance=10, sourcePositionVariancex=4,
                           startParticleSize=24, finishParticleSize=6, start=(1, 0.7, 0.2, 1), finish=(1, 0.2, 0.05, 0))),
    "leaf": ("leaf", dict(maxParticles=20, duration=-1, particleLifespan=6, particleLifespanVariance=2,
                          angle=270, angleVariance=20, speed=40, speedVariance=15, gravityx=10,
                          sourcePositionVariancex=360, startParticleSize=28, startParticleSizeVariance=8,
                          finishParticleSize=24, rotationStart=0, rotationStartVariance=180, rotationEnd=360,
                          start=(0.5, 0.75, 0.3, 1), finish=(0.8, 0.6, 0.2, 0.6))),
    "petal": ("petal", dict(maxParticles=30, duration=-1, particleLifespan=6, particleLifespanVariance=2,
                            angle=270, angleVariance=25, speed=50, speedVariance=20, gravityx=15,
                            sourcePositionVariancex=360, startParticleSize=22, startParticleSizeVariance=8,
                            finishParticleSize=18, rotationStart=0, rotationStartVariance=180, rotationEnd=270,
                            start=(1, 0.75, 0.82, 1), finish=(1, 0.85, 0.9, 0.5))),
    # A merge's burst of petals: a short puff, then it ends (the pools hand
    # these out again once they have finished).
    "bloom": ("petal", dict(maxParticles=24, duration=0.25, particleLifespan=0.8, particleLifespanVariance=0.2,
                            angle=90, angleVariance=360, speed=150, speedVariance=40, gravityy=-120,
                            startParticleSize=26, startParticleSizeVariance=8, finishParticleSize=12,
                            rotationStart=0, rotationStartVariance=180, rotationEnd=270,
                            start=(1, 0.75, 0.82, 1), finish=(1, 0.85, 0.9, 0))),
    "snow": ("dot", dict(maxParticles=60, duration=-1, particleLifespan=7, particleLifespanVariance=2,
                         angle=270, angleVariance=15, speed=50, speedVariance=20, sourcePositionVariancex=380,
                         startParticleSize=12, startParticleSizeVariance=6, finishParticleSize=10,
                         start=(1, 1, 1, 0.95), finish=(1, 1, 1, 0.4))),
    "smoke": ("dot", dict(maxParticles=50, duration=-1, particleLifespan=1.5, particleLifespanVariance=0.5,
                          angle=90, angleVariance=40, speed=60, speedVariance=20, sourcePositionVariancex=30,
                          startParticleSize=40, finishParticleSize=80, start=(0.2, 0.1, 0.25, 0.8), finish=(0.1, 0.05, 0.1, 0))),
    "burst": ("star", dict(maxParticles=80, duration=0.6, particleLifespan=1.0, particleLifespanVariance=0.3,
                           angle=90, angleVariance=360, speed=260, speedVariance=80, gravityy=-200,
                           startParticleSize=30, startParticleSizeVariance=10, finishParticleSize=6,
                           start=(1, 0.85, 0.3, 1), finish=(1, 0.3, 0.2, 0))),
    "sparkle": ("star", dict(maxParticles=30, duration=-1, particleLifespan=1.2, particleLifespanVariance=0.4,
                             angle=90, angleVariance=360, speed=30, speedVariance=10, sourcePositionVariancex=50,
                             sourcePositionVariancey=50, startParticleSize=24, finishParticleSize=4,
                             start=(1, 0.95, 0.6, 1), finish=(1, 0.8, 0.3, 0))),
}

TEXTURES = {
    "dot": lambda: ('<defs>' + draw.rgrad("g", "#ffffff", "#ffffff", 1, 0) + '</defs>'
                    '<circle cx="16" cy="16" r="16" fill="url(#g)"/>'),
    "ring": lambda: '<circle cx="16" cy="16" r="12" fill="none" stroke="#ffffff" stroke-width="4"/>',
    "leaf": lambda: '<path d="M4,28 Q4,4 28,4 Q28,28 4,28 Z" fill="#ffffff"/>',
    "petal": lambda: '<ellipse cx="16" cy="16" rx="14" ry="8" fill="#ffffff"/>',
    "star": lambda: '<path d="M16,1 L19,13 L31,16 L19,19 L16,31 L13,19 L1,16 L13,13 Z" fill="#ffffff"/>',
}


def make(name, motif, options):
    """Texture file name, its SVG, and the particle file's text."""
    if motif not in MOTIFS:
        raise RuntimeError(f"art: particle file {name}: unknown motif '{motif}' (motifs: {', '.join(sorted(MOTIFS))})")
    texture, values = MOTIFS[motif]
    values = dict(values)
    values.update(options)
    start, finish = values.pop("start"), values.pop("finish")
    for prefix, colour in (("startColor", start), ("finishColor", finish)):
        for part, v in zip(("Red", "Green", "Blue", "Alpha"), colour):
            values[prefix + part] = v
    values.setdefault("emitterType", 0)
    values.setdefault("blendFuncSource", 770)
    values.setdefault("blendFuncDestination", 1)
    values.setdefault("emissionRate", values["maxParticles"] / values["particleLifespan"])
    values["textureFileName"] = f"p_{texture}.png"
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for k in sorted(values):
        v = values[k]
        if isinstance(v, str):
            lines.append(f"<key>{k}</key><string>{v}</string>")
        elif isinstance(v, int):
            lines.append(f"<key>{k}</key><integer>{v}</integer>")
        else:
            lines.append(f"<key>{k}</key><real>{v:g}</real>")
    lines += ["</dict>", "</plist>", ""]
    return values["textureFileName"], draw.svg(32, 32, TEXTURES[texture]()), "\n".join(lines)


def bitmap_font(name, chars, options):
    """A text .fnt and its page: gold digits with a dark rim, one cell each."""
    chars = chars or "0123456789+x/"
    cw, ch = options.get("w", 30), options.get("h", 40)
    page = name.rsplit("/", 1)[-1].rsplit(".", 1)[0] + ".png"
    cols = len(chars)
    body = []
    for i, c in enumerate(chars):
        body.append(draw.text(i * cw + cw / 2, ch * 0.8, c, ch * 0.9, draw.GOLD_L, font=draw.HEI,
                              stroke=draw.RED_D, sw=ch * 0.12, weight="bold"))
    lines = [f'info face="palace digits" size={ch} bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=0,0',
             f"common lineHeight={ch} base={int(ch * 0.8)} scaleW={cols * cw} scaleH={ch} pages=1 packed=0",
             f'page id=0 file="{page}"', f"chars count={cols}"]
    for i, c in enumerate(chars):
        lines.append(f"char id={ord(c)} x={i * cw} y=0 width={cw} height={ch} xoffset=0 yoffset=0 "
                     f"xadvance={int(cw * 0.8)} page=0 chnl=15")
    return "\n".join(lines) + "\n", page, draw.svg(cols * cw, ch, "".join(body))
