// The gameplay scene in Chromium: the countdown stands until the objective's OK button is
// clicked on the canvas, then runs, and the sound starts with that first click; hiding the
// page pauses the level and stops the countdown.
// Saves a screenshot of the level in play next to the build (build/web-test/gameplay.png).
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { hidePage, openGame, waitForLine } from './lib/browser.mjs';
import { failOnPageErrors, runBrowserTest } from './lib/run.mjs';

// Where the game laid an element out on the canvas, in page pixels.
async function box(page, name) {
  const b = await page.evaluate((n) => {
    const at = Module.ccall('motorcade_elementBox', 'number', ['string'], [n]) >> 2;
    return Array.from(Module.HEAPF32.subarray(at, at + 4));
  }, name);
  if (!(b[2] > 0 && b[3] > 0)) throw new Error(`${name} is not on the screen: ${b}`);
  return { x: b[0], y: b[1], width: b[2], height: b[3] };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// What an element's text reads, shown or not.
const textOf = (page, name) => page.evaluate((n) => Module.ccall('motorcade_elementText', 'string', ['string'], [n]), name);

await runBrowserTest(async ({ root, server, browser, fail }) => {
  const shots = resolve(root, '..', 'web-test');
  // No ads: the banner would lie over the countdown.
  const { page, report } = await openGame(browser, `${server.url}?scene=GamePlay&level=1&ads=off`);
  await waitForLine(report, /Scene loaded: GamePlay/, 30000);
  // Before the objective is confirmed the countdown stands, hidden: level 1's five minutes are
  // still whole when it first shows after OK, however long the objective stood.
  const ok = await box(page, 'OkObjectiveButton');
  const beforeOk = await textOf(page, 'TimerText');
  await sleep(2500);
  if ((await textOf(page, 'TimerText')) !== beforeOk) fail(`the countdown ran before the objective was confirmed: ${beforeOk}, then ${await textOf(page, 'TimerText')}`);
  await page.mouse.click(ok.x + ok.width / 2, ok.y + ok.height / 2);
  let firstShown = beforeOk;
  for (const deadline = Date.now() + 20000; firstShown === beforeOk && Date.now() < deadline; await sleep(20))
    firstShown = await textOf(page, 'TimerText');
  if (firstShown !== '5:00' && firstShown !== '4:59') fail(`right after OK the countdown read ${firstShown}, not 5:00`);
  await sleep(300);
  // That first click also let the sound start (browsers hold it until a gesture).
  const sound = await page.evaluate(() => (typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none'));
  if (sound !== 'running') fail(`the sound did not start with the first click: ${sound}`);
  const timerBox = await box(page, 'TimerText');
  const timer = () => page.screenshot({ clip: timerBox });
  // A loaded machine draws few frames a second, so the count gets a while to show its next second.
  const started = await timer();
  let moved = false;
  for (const deadline = Date.now() + 20000; !moved && Date.now() < deadline; await sleep(250))
    moved = !started.equals(await timer());
  if (!moved) fail('the countdown did not move after the OK button was clicked');

  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: `${shots}/gameplay.png` });

  // The page is hidden: the level pauses through its own dialog, so the countdown stands.
  await hidePage(page);
  await sleep(300);
  const paused = await timer();
  await sleep(1500);
  if (!paused.equals(await timer())) fail('the countdown went on while the page was hidden');
  await page.screenshot({ path: `${shots}/paused.png` });

  failOnPageErrors(report, fail);
  console.log(`screenshots in ${shots}`);
});
