// Measures the page in headless Chromium on this machine: the time from the page's start to its first menu
// frame (a fresh install each time, so nothing is cached) and the frame rate of a race at 844x390 with a pixel
// ratio of 3 (software WebGL: a figure to compare over time, not a phone's). `npm run measure`.
import { GamePage, launch, phoneContext, serve, sleep } from './tests/support.mjs';

const server = await serve();
const browser = await launch();
const firsts = [];
for (let i = 0; i < 7; ++i) {
  const context = await phoneContext(browser);
  const game = new GamePage(await context.newPage());
  firsts.push(Math.round(await game.open(server.url)));
  await context.close();
}
const sorted = [...firsts].sort((a, b) => a - b);
console.log(`first menu frame (ms): median ${sorted[3]}, range ${sorted[0]}-${sorted[6]} (${firsts.join(' ')})`);

const context = await phoneContext(browser);
const game = new GamePage(await context.newPage());
await game.open(server.url);
for (const b of ['MainMenu/Play', 'PlayerSelection/PlayToBike', 'BikeSelection/Play', 'SelectMode/Tournament', 'Tourni/Round1'])
  await game.tap(b);
await game.untilScene('GamePlay', 60);
await game.until('rect GamePlayPanel', (r) => r.startsWith('rect'), 60);
await sleep(3000);
const rates = [];
for (let i = 0; i < 5; ++i) {
  await sleep(1100);
  rates.push(Number(/fps=([\d.]+)/.exec(await game.ask('stats'))[1]));
}
console.log(`race frames a second: ${rates.join(' ')}`);
await browser.close();
await server.stop();
