// The page's dealings with the browser beyond the game itself: stored records it cannot read, motion access
// refused, the screen kept awake. Each test is a fresh install (its own browser context).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { GamePage, launch, phoneContext, serve, sleep } from './support.mjs';

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

async function fresh(init) {
  const context = await phoneContext(browser);
  if (init) await context.addInitScript(init);
  return { context, game: new GamePage(await context.newPage()) };
}

const idb = (page, fn, arg) => page.evaluate(async ([body, a]) => {
  const db = await new Promise((ok, no) => { const r = indexedDB.open('cadence'); r.onsuccess = () => ok(r.result); r.onerror = () => no(r.error); });
  const run = new Function('db', 'arg', body);
  try { return await run(db, a); } finally { db.close(); }
}, [fn, arg]);

test('a damaged or foreign stored record is reported, kept aside and the game starts without it', async () => {
  const { context, game } = await fresh();
  await game.open(server.url);
  await sleep(300);
  await idb(game.page, `return new Promise((ok) => {
    const tx = db.transaction('keys', 'readwrite');
    tx.objectStore('keys').put('lots', 'TotalCoins');
    tx.objectStore('keys').put({ type: 'int', value: 1.5 }, 'isBIKE1Purchased');
    tx.objectStore('keys').put({ type: 'int', value: 3 }, 'SelectLevel');
    tx.oncomplete = ok;
  });`);
  await game.open(server.url);
  const notices = await game.page.evaluate(() => window.cadencePage.notices);
  assert.equal(notices.filter((n) => n.includes('kept aside')).length, 2, notices.join('\n'));
  assert.ok(notices.some((n) => n.includes('"TotalCoins"') && n.includes('TotalCoins.broken-1')));
  assert.equal(await game.store('TotalCoins'), '0');       // the menu wrote a fresh balance
  assert.equal(await game.store('isBIKE1Purchased'), 'absent');
  assert.equal(await game.store('SelectLevel'), '3');      // the good record is kept
  const aside = await idb(game.page, `return new Promise((ok) => {
    const r = db.transaction('setAside').objectStore('setAside').getAll();
    r.onsuccess = () => ok(r.result);
  });`);
  assert.deepEqual(aside.sort((a, b) => String(a).localeCompare(String(b))), [{ type: 'int', value: 1.5 }, 'lots']);
  await context.close();
});

test('motion access refused: tilting pays nothing, and the page says so once', async () => {
  const { context, game } = await fresh(() => {
    window.DeviceMotionEvent.requestPermission = () => Promise.resolve('denied');
  });
  await game.open(server.url);
  for (let i = 0; i < 2; ++i) {
    await game.tap('MainMenu/ControlOpen');
    await game.tap('ControlPanel/tilt');
    await sleep(300);
  }
  const notices = await game.page.evaluate(() => window.cadencePage.notices);
  assert.equal(notices.filter((n) => n.startsWith('Tilt control needs')).length, 1, notices.join('\n'));
  assert.equal(await game.page.isVisible('#notice.shown'), true);
  await game.page.evaluate(() => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
    accelerationIncludingGravity: { x: 0, y: -8, z: 5 }, interval: 16 })));
  await sleep(200);
  assert.equal(await game.ask('acceleration'), 'acceleration 0 0 0');
  await context.close();
});

test('the canvas fills the screen at its pixel ratio; held upright, the page asks to turn the phone', async () => {
  const { context, game } = await fresh();
  await game.open(server.url);
  const size = () => game.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  assert.deepEqual(await size(), [844 * 3, 390 * 3]);
  assert.equal(await game.page.isVisible('#turn'), false);
  await game.page.setViewportSize({ width: 390, height: 844 });
  await game.page.waitForSelector('#turn', { state: 'visible', timeout: 5000 });
  await game.until('stats', () => true);
  await sleep(500);
  assert.deepEqual(await size(), [390 * 3, 844 * 3]);
  await context.close();
});

test('the main menu keeps the screen awake', async () => {
  const { context, game } = await fresh();
  await game.open(server.url);
  await sleep(200);
  assert.equal(await game.page.evaluate(() => window.cadencePage.wakeLockWanted()), true);
  await context.close();
});
