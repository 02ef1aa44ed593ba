// The page played on a phone: landscape 844x390 at a pixel ratio of 3, real touch events, headless Chromium.
// One install (one browser context) goes from the first start through a won race, a purchase, reloads, the
// control schemes, links, the back action and the network cut off.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { GamePage, launch, outDir, pathNames, phoneContext, recordFigure, repo, serve, sleep } from './support.mjs';

// Somewhere in the race screen that is no button: a tap there only pedals.
const PEDAL = { x: 200, y: 250 };

let server, browser, context, game;

// Taps `perSecond` times a second for `seconds`, with real touches. The touches are sent without waiting for
// the page to take each one (a software-rendered frame takes long), as quick fingers would.
async function pedal(perSecond, seconds) {
  const cdp = await game.touch();
  const end = Date.now() + seconds * 1000, sent = [];
  while (Date.now() < end) {
    sent.push(cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...PEDAL, id: 7 }] }));
    sent.push(cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }));
    await sleep(1000 / perSecond);
  }
  await Promise.all(sent);
}

// The phone held so that gravity pulls `x` g toward the screen's right edge, for `seconds`: the motion events
// a device sends, along its own axes (turned from the screen's by the screen's orientation angle).
async function tilt(x, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    await game.page.evaluate((gx) => {
      const g = 9.80665, a = screen.orientation.angle * Math.PI / 180;
      const sx = -gx * g, sy = 0;  // what the device reports is the force holding it up: against gravity
      window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
        accelerationIncludingGravity: { x: sx * Math.cos(a) + sy * Math.sin(a), y: -sx * Math.sin(a) + sy * Math.cos(a),
                                        z: Math.sqrt(Math.max(0, 1 - gx * gx)) * g },
        interval: 16,
      }));
    }, x);
    await sleep(50);
  }
  await game.page.evaluate(() => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
    accelerationIncludingGravity: { x: 0, y: 0, z: 9.80665 }, interval: 16 })));
}

// From the main menu through both shops and the mode screen to a race: the first round of a tournament, or a
// quick race on the first track.
async function intoRace({ shots = false, quick = false } = {}) {
  await game.tap('MainMenu/Play');
  await game.buttonAt('PlayerSelection/PlayToBike');
  if (shots) {
    await sleep(500);
    const s = await game.shot('shop');
    assert.ok(s.colours > 50, `the shop's picture shows ${s.colours} colours`);
  }
  await game.tap('PlayerSelection/PlayToBike');
  await game.tap('BikeSelection/Play');
  if (quick) {
    await game.tap('SelectMode/QuickRace');  // the loading screen at once, with the first track
  } else {
    await game.tap('SelectMode/Tournament');
    await game.tap('Tourni/Round1');
  }
  await game.untilScene('GamePlay', 60);
}

// The race's interface appears at "GO" (the panel with Pause is up from the start).
async function waitForGo() {
  await game.until('rect GamePlayPanel/Hud', (r) => r.startsWith('rect'), 60, 'the race screen at GO');
}

// Every line a recording holds, in the forms the recorder writes them (a word with blanks is in quotes).
const WORD = '(?:[^\\s"#]+|"[^"]*")';
const RECORDED = [`seed \\d+`, `screen \\d+ \\d+`, `store set ${WORD} (?:int -?\\d+|float \\S+)`, `ads \\w+ \\w+ \\w+`,
  `frames [1-9]\\d*`, `tap`, `(?:click|press|release) ${WORD}`, `key escape`, `tilt \\S+`, `ad (?:close|finish|skip|click)`,
  `expect scene ${WORD}`, `expect store ${WORD} \\S+`].map((f) => new RegExp(`^${f}$`));

// Checks a recording line by line and follows its frames: what each input line was and the frame it runs on.
function readRecording(text) {
  assert.ok(text.endsWith('\n'), 'the script ends with a whole line');
  const lines = text.split('\n').slice(0, -1).filter((l) => l !== '' && !l.startsWith('#'));
  for (const l of lines) assert.ok(RECORDED.some((f) => f.test(l)), `a line the recorder writes: "${l}"\n${text}`);
  let frame = 0;
  const inputs = [];
  for (const l of lines) {
    const idle = /^frames (\d+)$/.exec(l);
    if (idle) frame += Number(idle[1]);
    else if (/^(tap|click|press|release|key|ad)( |$)/.test(l)) inputs.push({ line: l, frame: ++frame });  // one frame each
  }
  return { lines, inputs, frames: frame };
}

// Takes the recording with a touch on the page's control and reads the file the browser saved.
async function downloadRecording(selector, name) {
  const box = await game.page.locator(selector).boundingBox();
  assert.ok(box, `${selector} is shown`);
  const requests = [];
  const seen = (r) => { if (!r.url().startsWith('blob:')) requests.push(r.url()); };
  game.page.on('request', seen);
  const download = game.page.waitForEvent('download', { timeout: 10000 });
  await game.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  const d = await download;
  game.page.off('request', seen);
  assert.equal(d.suggestedFilename(), 'cadence-recording.sim');
  assert.deepEqual(requests, [], 'the script is made in the page: nothing is sent');
  mkdirSync(outDir, { recursive: true });
  const file = join(outDir, name);
  await d.saveAs(file);
  return { file, text: readFileSync(file, 'utf8') };
}

// Plays a recording headless with the native simulator where one is built; its closing expectations must hold.
function replayNatively(t, file, text) {
  const native = process.env.CADENCE_NATIVE || join(repo, 'build', 'debug', 'apps', 'cadence');
  if (!existsSync(native)) {
    t.diagnostic(`no native build at ${native}: the recording was checked line by line only`);
    return false;
  }
  const r = spawnSync(native, ['sim', '--script', file], { encoding: 'utf8', timeout: 120000 });
  assert.equal(r.status, 0, `cadence sim --script ${file}: ${r.stdout}${r.stderr}\n${text}`);
  return true;
}

before(async () => {
  server = await serve();
  browser = await launch();
  context = await phoneContext(browser);
  game = new GamePage(await context.newPage());
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

describe('the page on a phone', () => {
  test('loads and draws the main menu', async () => {
    const firstFrame = await game.open(server.url);
    recordFigure('firstMenuFrameMs', Math.round(firstFrame));
    assert.equal(await game.scene(), 'Menu');
    await sleep(500);
    const s = await game.shot('menu');
    assert.equal(s.width, 844 * 3);
    assert.equal(s.height, 390 * 3);
    assert.ok(s.colours > 50 && s.dominant < 0.6, `a real picture: ${s.colours} colours, the commonest covers ${s.dominant}`);
    assert.equal(await game.store('TotalCoins'), '0');
    assert.deepEqual(game.errors, []);
  });

  test('one touch is one press, and a second finger is no tap', async () => {
    // The rider shop's "Next" steps through the catalogue once per press.
    await game.tap('MainMenu/Play');
    const next = await game.buttonAt('PlayerSelection/Next');
    const heading = () => game.text('PlayerSelection/headingText');
    const before = await heading();
    await game.page.touchscreen.tap(next.x, next.y);
    const once = await game.until(`text "PlayerSelection/headingText"`, (r) => r !== `text ${before}`, 5);
    await sleep(500);
    assert.equal(`text ${await heading()}`, once, 'a tap moved the catalogue on exactly once');
    // A first finger off the buttons, a second one on "Next" while the first is held: no press.
    const cdp = await game.touch();
    const free = await game.freePoint();
    const first = { x: free.x, y: free.y, id: 1 }, second = { x: next.x, y: next.y, id: 2 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first, second] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [second] });  // the first lifts
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(500);
    assert.equal(`text ${await heading()}`, once, 'the second finger pressed nothing');
    await game.tap('PlayerSelection/Back');
    await game.buttonAt('MainMenu/Play');
  });

  test('touch taps reach a race through both shops and the mode screen; pedalling and tilting pay', async () => {
    await game.tap('MainMenu/ControlOpen');
    await game.tap('ControlPanel/tilt');
    assert.equal(await game.store('tilt'), '0');
    await intoRace({ shots: true });
    await sleep(2500);
    const c = await game.shot('countdown');
    assert.ok(c.colours > 50, 'the countdown is drawn');
    await waitForGo();

    const progress = () => game.number('field Player PlayerAnimator1 passedTime');
    const rate = async (taps) => {
      const p0 = await progress(), t0 = Date.now();
      if (taps) await pedal(taps, 2.5);
      else await sleep(2500);
      return ((await progress()) - p0) / ((Date.now() - t0) / 1000);
    };
    const idle = await rate(0);
    const pedalled = await rate(20);
    assert.ok(pedalled > idle * 1.15, `progress a second: ${pedalled} with taps, ${idle} without`);

    const lap = await game.text('GamePlayPanel/Lapcounter');
    assert.match(lap, /^\d+\/1$/);
    assert.notEqual(await game.ask('drawn GamePlayPanel/Lapcounter'), 'drawn none');
    const clock = await game.text('GamePlayPanel/countdownTotalText');
    assert.match(clock, /^\d+s$/);
    assert.notEqual(await game.ask('drawn GamePlayPanel/countdownTotalText'), 'drawn none');

    // Tilt control: a tilt held pays 5 coins a second held, in either landscape (the phone's top to the
    // left or to the right).
    let coins1 = Number(await game.store('TotalCoins'));
    for (const angle of [90, 270]) {
      await game.page.evaluate((a) => { window.cadenceTestAngle = a; }, angle);
      const coins0 = coins1;
      const tilting = tilt(0.8, 3.5);
      await sleep(500);
      const [, ax] = (await game.askOk('acceleration')).split(' ').map(Number);
      assert.ok(Math.abs(ax - 0.8) < 0.01, `at ${angle} degrees the game reads ${ax} g to the right`);
      await pedal(10, 3);
      await tilting;
      await sleep(300);
      coins1 = Number(await game.store('TotalCoins'));
      // 5 coins each full second held; the page takes the last event a little late when its frames are slow.
      const paid = coins1 - coins0;
      assert.ok(paid % 5 === 0 && paid >= 15 && paid <= 20, `a tilt of 3.5 s at ${angle} degrees paid ${paid} coins`);
    }

    const r = await game.shot('race');
    assert.ok(r.colours > 50, 'the race is drawn');
    const stats = await game.askOk('stats');
    recordFigure('raceStats', stats);
    recordFigure('raceFps', Number(/fps=([\d.]+)/.exec(stats)[1]));

    // Pedal on to the finish.
    const end = Date.now() + 240000;
    while (Date.now() < end && (await game.ask('rect MissionCompletePanel')).startsWith('error')) await pedal(12, 2);
    await game.buttonAt('MissionCompletePanel/Menu', 10);
    await sleep(1500);  // a won tournament round brings an interstitial
    await game.closeAd();
    const w = await game.shot('race-won');
    assert.ok(w.colours > 50, 'the race-won screen is drawn');
    const coins2 = Number(await game.store('TotalCoins'));
    assert.ok(coins2 > coins1, `the won race paid: ${coins1} -> ${coins2}`);
    assert.equal(await game.store('SelectLevel'), '1');
    await game.tap('MissionCompletePanel/Menu');
    await game.untilScene('Menu', 60);
  });

  test('a purchase, the coins and the level survive a reload and a closed tab', async () => {
    await game.open(server.url);  // from the main menu, whatever the test before left
    await game.tap('MainMenu/Play');
    // The shop opens on the rider chosen last in this run; step to the second one, which is for sale.
    for (let i = 0; i < 4 && (await game.text('PlayerSelection/headingText')) !== 'Rider 2'; ++i) {
      const before = await game.text('PlayerSelection/headingText');
      await game.tap('PlayerSelection/Next');
      await game.until('text "PlayerSelection/headingText"', (r) => r !== `text ${before}`, 5);
    }
    assert.ok(Number(await game.store('TotalCoins')) >= 1000, 'the race paid enough for a rider');
    await game.tap('PlayerSelection/Buy');
    await game.tap('RiderBuyPopUp/Yes');
    await game.until('store isBIKE1Purchased', (r) => r === 'store 1', 10);
    const coins = await game.store('TotalCoins');
    await sleep(300);  // the commit's transaction ends after the frame

    await game.open(server.url);
    assert.equal(await game.store('TotalCoins'), coins);
    assert.equal(await game.store('SelectLevel'), '1');
    assert.equal(await game.store('isBIKE1Purchased'), '1');

    await game.page.close();
    game = new GamePage(await context.newPage());
    await game.open(server.url);
    assert.equal(await game.store('TotalCoins'), coins);
    assert.equal(await game.store('isBIKE1Purchased'), '1');
  });

  test('under swipe control a tilt pays nothing, and a finger holds the pedal button', async () => {
    await game.open(server.url);  // from the main menu, whatever the test before left
    await game.tap('MainMenu/ControlOpen');
    await game.tap('ControlPanel/swap');
    assert.equal(await game.store('tilt'), '1');
    await intoRace({ quick: true });
    await waitForGo();
    const coins0 = await game.store('TotalCoins');
    await tilt(0.8, 3.5);
    await sleep(300);
    assert.equal(await game.store('TotalCoins'), coins0);

    // Held, the pedal button's effort climbs; once the finger lifts (anywhere), it falls.
    const [x, y, w, h] = (await game.askOk('rect GamePlayPanel/Swap')).split(' ').slice(1).map(Number);
    const effort = () => game.number('field GamePlayPanel/Swap TouchButtonlogic timeGame');
    assert.equal(await game.ask('field GamePlayPanel/Swap TouchButtonlogic SpeedBool'), 'field false');
    const cdp = await game.touch();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: x + w / 2, y: y + h / 2, id: 1 }] });
    await sleep(300);
    assert.equal(await game.ask('field GamePlayPanel/Swap TouchButtonlogic SpeedBool'), 'field true');
    const held1 = await effort();
    await sleep(700);
    const held2 = await effort();
    assert.ok(held2 > held1 && held1 > 0, `held, the effort climbs: ${held1}, then ${held2}`);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x + w / 2, y: 60, id: 1 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(300);
    assert.equal(await game.ask('field GamePlayPanel/Swap TouchButtonlogic SpeedBool'), 'field false');
    const let1 = await effort();
    await sleep(500);
    const let2 = await effort();
    assert.ok(let2 < let1, `let go, the effort falls: ${let1}, then ${let2}`);
    await game.open(server.url);
  });

  test('a link opens in a new tab with its address', async () => {
    await game.open(server.url);  // from the main menu, whatever the test before left
    const popup = context.waitForEvent('page', { timeout: 10000 });
    await game.tap('MainMenu/Rate');
    const tab = await popup;
    await tab.waitForURL(/play\.google\.com/, { timeout: 10000 });
    assert.equal(tab.url(), 'https://play.google.com/store/apps/details?id=com.cadence.race');
    assert.equal(await tab.evaluate(() => window.opener), null, 'the new tab cannot reach the game');
    await tab.close();
    assert.equal(await game.scene(), 'Menu');
  });

  test('after one visit the game starts without a network', async () => {
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
    await context.setOffline(true);
    try {
      await game.open(server.url);
      assert.equal(await game.scene(), 'Menu');
      assert.equal(await game.store('isBIKE1Purchased'), '1');
    } finally {
      await context.setOffline(false);
    }
  });

  test('the back action from the main menu closes the game', async () => {
    await game.page.goBack({ waitUntil: 'commit' }).catch(() => {});
    await game.page.waitForSelector('#closed.shown', { timeout: 10000 });
    assert.equal(await game.page.isVisible('text=Game closed.'), true);
    assert.equal(await game.ask('scene'), 'error the game is closed');
    assert.equal(await game.page.evaluate(() => window.cadencePage.wakeLockWanted()), false, 'the screen may sleep again');
    await game.page.click('#restart');
    await game.page.waitForFunction(() => window.cadenceFirstFrameAt, null, { timeout: 30000 });
    assert.equal(await game.scene(), 'Menu');
  });

  test('opened with ?record, the page offers what the player did as a script that replays', async (t) => {
    await game.open(server.url);
    assert.equal(await game.page.isVisible('#save-recording'), false, 'without ?record the page shows no control');
    assert.equal(await game.page.evaluate(() => Module.ccall('cadence_recording', 'string', [], [])), '');
    // The query string starts the offline copy as well.
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
    await context.setOffline(true);
    const startedAt = Date.now();
    try {
      await game.open(`${server.url}?record`);
    } finally {
      await context.setOffline(false);
    }
    assert.equal(await game.page.isVisible('#save-recording'), true);
    const coins = await game.store('TotalCoins');
    await game.tap('MainMenu/ControlOpen');
    await game.tap('ControlPanel/tilt');  // a tap anywhere pedals
    await intoRace({ quick: true });
    await waitForGo();
    await pedal(10, 2.5);
    const race = await downloadRecording('#save-recording', 'race.sim');
    const seconds = (Date.now() - startedAt) / 1000;
    assert.equal(await game.scene(), 'GamePlay', 'the game goes on after the download');

    const r = readRecording(race.text);
    assert.match(r.lines[0], /^seed \d+$/);
    assert.ok(r.lines.includes('screen 2532 1170'), 'the phone\'s screen');
    assert.ok(r.lines.includes(`store set TotalCoins int ${coins}`), 'the install it started from');
    // A touch whose lift lands more than a frame after it (a slow software-drawn frame runs several logic frames)
    // is recorded as a press and its release: the same press of the button.
    const clicks = r.inputs.map((i) => /^(?:click|press) (.*)$/.exec(i.line)).filter(Boolean)
      .map((m) => m[1].replace(/"/g, ''));
    let at = 0;
    for (const path of ['MainMenu/ControlOpen', 'ControlPanel/tilt', 'MainMenu/Play', 'PlayerSelection/PlayToBike',
      'BikeSelection/Play', 'SelectMode/QuickRace']) {
      while (at < clicks.length && !pathNames(clicks[at], path)) ++at;
      assert.ok(at++ < clicks.length, `the click on ${path}, in turn: ${clicks.join(', ')}`);
    }
    const taps = r.inputs.filter((i) => i.line === 'tap');
    // Touches that come between two logic frames are one press: a slow software-drawn frame takes several.
    assert.ok(taps.length >= 3, `the pedalling's taps: ${taps.length}`);
    for (let i = 1; i < r.inputs.length; ++i) assert.ok(r.inputs[i].frame > r.inputs[i - 1].frame, 'frames increase');
    assert.ok(taps[taps.length - 1].frame - taps[0].frame >= 15, 'the taps spread over the frames they came on');
    assert.ok(r.frames > 60 && r.frames <= 30 * seconds + 30, `${r.frames} logic frames in ${seconds} s`);
    assert.equal(r.lines.filter((l) => l.startsWith('expect scene')).join(), 'expect scene GamePlay');
    assert.ok(r.lines.includes(`expect store TotalCoins ${await game.store('TotalCoins')}`));
    recordFigure('raceRecording', { lines: r.lines.length, bytes: race.text.length, frames: r.frames, taps: taps.length });
    const replayed = replayNatively(t, race.file, race.text);

    // A session ended by the back action: the closed page offers the whole of it.
    await game.open(`${server.url}?record`);
    await game.page.goBack({ waitUntil: 'commit' }).catch(() => {});
    await game.page.waitForSelector('#closed.shown', { timeout: 10000 });
    assert.equal(await game.page.isVisible('#save-recording'), false);
    const closed = await downloadRecording('#closed-save', 'closed.sim');
    const c = readRecording(closed.text);
    assert.equal(c.lines[c.lines.length - 1], 'key escape', 'the script ends with the input that quit');
    assert.ok(c.lines.includes('expect scene Menu'));
    if (replayed) replayNatively(t, closed.file, closed.text);
    await game.page.click('#restart');
    await game.page.waitForFunction(() => window.cadenceFirstFrameAt, null, { timeout: 30000 });
  });
});
