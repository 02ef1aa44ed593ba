// What the browser tests share: a static server for build/web on 127.0.0.1, Debian's Chromium through
// Playwright's core library, a phone's context, and a page object that asks the game's test hook questions
// and taps with real touch events.
import { createServer } from 'node:http';
import { mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { extname, join, normalize, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const repo = resolve(here, '..', '..');
export const pageDir = process.env.CADENCE_WEB_DIR || join(repo, 'build', 'web');
export const outDir = process.env.CADENCE_WEB_TEST_OUT || join(repo, 'build', 'web-test');
export const shotsDir = join(outDir, 'shots');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// Serves the page's folder on 127.0.0.1 at a free port. `stop()` ends it.
export async function serve(root = pageDir) {
  statSync(join(root, 'index.html'));  // a missing build fails here, naming the file
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
    try {
      const body = readFileSync(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      res.end(body);
    } catch {
      res.writeHead(404).end('not found');
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, stop: () => new Promise((ok) => server.close(ok)) };
}

export const chromiumArgs = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader'];

export function launch() {
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args: chromiumArgs });
}

// A phone held in landscape: touch, mobile, 844x390 CSS pixels at a pixel ratio of 3.
export async function phoneContext(browser) {
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  // The page has no network but its own server: anything else (a store link) gets a stand-in page.
  // The screen's orientation angle as a phone turned either way reports it (a test may set cadenceTestAngle).
  await context.addInitScript(() => {
    const proto = Object.getPrototypeOf(screen.orientation);
    const real = Object.getOwnPropertyDescriptor(proto, 'angle').get;
    Object.defineProperty(proto, 'angle', { get() { return window.cadenceTestAngle ?? real.call(this); } });
  });
  await context.route((url) => !url.href.startsWith('http://127.0.0.1'), (route) =>
    route.fulfill({ status: 200, contentType: 'text/html', body: '<title>elsewhere</title>' }));
  return context;
}

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Whether a `buttons` line names the object at `path`.
function pathMatches(line, path) {
  return line.startsWith('button ') && pathNames(line.split(' ').slice(6).join(' '), path);
}

// Whether an object's full path is named by `path`, read as the game reads paths: names joined by "/", each
// an ancestor of the next, the last the object's own name.
export function pathNames(fullPath, path) {
  const full = fullPath.split('/');
  const want = path.split('/');
  if (full[full.length - 1] !== want[want.length - 1]) return false;
  let at = 0;
  for (const name of full.slice(0, -1)) if (at < want.length - 1 && name === want[at]) ++at;
  return at === want.length - 1;
}

export class GamePage {
  constructor(page) {
    this.page = page;
    this.errors = [];
    this.console = [];
    page.on('pageerror', (e) => this.errors.push(e.message));
    page.on('console', (m) => this.console.push(m.text()));
  }

  async open(url) {
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.cadenceFirstFrameAt, null, { timeout: 30000 });
    return this.page.evaluate(() => window.cadenceFirstFrameAt);
  }

  ask(line) { return this.page.evaluate((l) => window.cadence.ask(l), line); }

  async askOk(line) {
    const reply = await this.ask(line);
    if (reply.startsWith('error')) throw new Error(`${line}: ${reply}`);
    return reply;
  }

  // Waits until `question`'s reply passes `test`; returns the reply.
  async until(question, test, seconds = 30, what = question) {
    const end = Date.now() + seconds * 1000;
    let reply = '';
    while (Date.now() < end) {
      reply = await this.ask(question);
      if (test(reply)) return reply;
      await sleep(100);
    }
    throw new Error(`${what}: not reached in ${seconds} s (last reply: ${reply})`);
  }

  async store(key) { return (await this.askOk(`store ${key}`)).slice('store '.length); }
  async scene() { return (await this.askOk('scene')).slice('scene '.length); }
  async text(path) { return (await this.askOk(`text "${path}"`)).slice('text '.length); }
  async number(question) { return Number((await this.askOk(question)).split(' ')[1]); }

  // Where a button is drawn (CSS pixels), once it is shown and can be pressed.
  async buttonAt(path, seconds = 15) {
    const line = await this.until('buttons', (r) => r.split('\n').some((l) => pathMatches(l, path)), seconds,
      `button ${path}`);
    const row = line.split('\n').find((l) => pathMatches(l, path)).split(' ');
    const [x, y, w, h] = row.slice(1, 5).map(Number);
    return { x: x + w / 2, y: y + h / 2, interactable: row[5] === '1' };
  }

  // The page's touch screen at the level of the browser's protocol (several fingers, touches sent back to back).
  async touch() {
    if (!this.cdp) this.cdp = await this.page.context().newCDPSession(this.page);
    return this.cdp;
  }

  // A point of the screen that no button covers.
  async freePoint() {
    const rects = (await this.askOk('buttons')).split('\n').filter((l) => l.startsWith('button '))
      .map((l) => l.split(' ').slice(1, 5).map(Number));
    for (let y = 60; y < 330; y += 20)
      for (let x = 40; x < 800; x += 20)
        if (!rects.some(([rx, ry, w, h]) => x >= rx - 10 && x <= rx + w + 10 && y >= ry - 10 && y <= ry + h + 10)) return { x, y };
    throw new Error('no free point on the screen');
  }

  // A real touch on the button: the touch screen's tap, as a finger gives it.
  async tap(path) {
    await this.closeAd();  // a full-screen ad takes every touch while it is up
    let b = await this.buttonAt(path);
    for (let i = 0; !b.interactable && i < 50; ++i) {
      await sleep(100);
      b = await this.buttonAt(path);
    }
    if (!b.interactable) throw new Error(`button ${path} cannot be pressed`);
    await this.page.touchscreen.tap(b.x, b.y);
    return b;
  }

  // Closes a full-screen ad if one is up (with a touch on its close box).
  async closeAd() {
    const ad = await this.ask('ad');
    if (ad === 'ad none') return false;
    const [, x, y, w, h] = (await this.askOk('adrect close')).split(' ').map(Number);
    await this.page.touchscreen.tap(x + w / 2, y + h / 2);
    await this.until('ad', (r) => r === 'ad none', 10);
    return true;
  }

  // Waits for a scene, closing the interstitial of the loading screen on the way.
  async untilScene(name, seconds = 30) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      await this.closeAd();
      if ((await this.scene()) === name) return;
      await sleep(200);
    }
    throw new Error(`scene ${name}: not reached in ${seconds} s`);
  }

  async shot(name) {
    mkdirSync(shotsDir, { recursive: true });
    const file = join(shotsDir, `${name}.png`);
    const png = await this.page.screenshot({ path: file });
    return { file, ...pictureStats(png) };
  }
}

// How many colours a PNG screenshot shows and the most common one's share: tells a picture from a blank page.
export function pictureStats(png) {
  let pos = 8, width = 0, height = 0, colourType = 0;
  const idat = [];
  while (pos < png.length) {
    const len = png.readUInt32BE(pos), kind = png.toString('ascii', pos + 4, pos + 8);
    const data = png.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') { width = data.readUInt32BE(0); height = data.readUInt32BE(4); colourType = data[9]; }
    if (kind === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const bpp = colourType === 6 ? 4 : 3, stride = width * bpp;
  const raw = inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = px.subarray(y * stride, (y + 1) * stride), up = y ? px.subarray((y - 1) * stride, y * stride) : null;
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? row[i - bpp] : 0, b = up ? up[i] : 0, c = up && i >= bpp ? up[i - bpp] : 0;
      let v = src[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c); v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      row[i] = v & 255;
    }
  }
  const counts = new Map();
  for (let i = 0; i < px.length; i += bpp) {
    const k = (px[i] << 16) | (px[i + 1] << 8) | px[i + 2];
    counts.set(k, (counts.get(k) || 0) + 1);
  }
  const top = Math.max(...counts.values());
  return { width, height, colours: counts.size, dominant: top / (width * height) };
}

// Figures the tests measure, gathered into one file for the README.
export function recordFigure(name, value) {
  mkdirSync(outDir, { recursive: true });
  const file = join(outDir, 'figures.json');
  let all = {};
  try { all = JSON.parse(readFileSync(file, 'utf8')); } catch {}
  all[name] = value;
  writeFileSync(file, JSON.stringify(all, null, 1));
}
