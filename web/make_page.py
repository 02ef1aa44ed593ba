#!/usr/bin/env python3
"""Puts the browser build together: the page shell, the manifest with its icons, the service worker that
keeps the build offline, and cadence.js/.wasm/.data from the emscripten build. Prints every file's size,
raw and gzip-compressed, and fails when the download passes its budget."""
import argparse
import gzip
import hashlib
import json
import math
import shutil
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
BUDGET_GZIP = 1024 * 1024  # the whole download, gzip-compressed


def png(size):
    """The game's icon: a wheel on the sky blue of the page, drawn here so no picture is committed."""
    sky, rim, spoke, hub = (29, 111, 184), (255, 255, 255), (245, 183, 49), (16, 36, 58)
    rows = []
    c = (size - 1) / 2
    r_out, r_in, r_hub = size * 0.36, size * 0.30, size * 0.07
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            dx, dy = x - c, y - c
            d = math.hypot(dx, dy)
            col = sky
            if r_in <= d <= r_out:
                col = rim
            elif d < r_hub:
                col = hub
            elif d < r_in:
                a = math.atan2(dy, dx) % (math.pi / 4)
                if min(a, math.pi / 4 - a) * d < size * 0.012:
                    col = spoke
            row += bytes(col)
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--build", required=True, type=Path, help="folder with cadence.js, cadence.wasm, cadence.data")
    ap.add_argument("--out", required=True, type=Path, help="the page's folder (build/web)")
    ap.add_argument("--sizes", type=Path, help="also write the sizes as JSON here")
    args = ap.parse_args()

    out = args.out
    out.mkdir(parents=True, exist_ok=True)
    for name in ("cadence.js", "cadence.wasm", "cadence.data"):
        src = args.build / name
        if not src.exists():
            sys.exit(f"make_page: {src} is missing: build the browser build first")
        shutil.copyfile(src, out / name)
    shutil.copyfile(HERE / "index.html", out / "index.html")
    shutil.copyfile(HERE / "manifest.webmanifest", out / "manifest.webmanifest")
    for size in (192, 512):
        (out / f"icon-{size}.png").write_bytes(png(size))

    cached = ["./", "index.html", "cadence.js", "cadence.wasm", "cadence.data", "manifest.webmanifest",
              "icon-192.png", "icon-512.png"]
    digest = hashlib.sha256()
    for name in cached[1:]:
        digest.update((out / name).read_bytes())
    sw = (HERE / "sw.template.js").read_text()
    sw = sw.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(cached))
    (out / "sw.js").write_text(sw)

    rows, total_raw, total_gz = [], 0, 0
    for name in cached[1:] + ["sw.js"]:
        data = (out / name).read_bytes()
        gz = len(gzip.compress(data, 9))
        rows.append({"file": name, "raw": len(data), "gzip": gz})
        total_raw += len(data)
        total_gz += gz
    print(f"{'file':24} {'raw':>10} {'gzip':>10}")
    for r in rows:
        print(f"{r['file']:24} {r['raw']:>10,} {r['gzip']:>10,}")
    print(f"{'total':24} {total_raw:>10,} {total_gz:>10,}")
    if args.sizes:
        args.sizes.write_text(json.dumps({"files": rows, "raw": total_raw, "gzip": total_gz}, indent=1))
    if total_gz > BUDGET_GZIP:
        sys.exit(f"make_page: the download is {total_gz:,} bytes gzip-compressed, over its budget of {BUDGET_GZIP:,}")


if __name__ == "__main__":
    main()
