// The autoplay bot in the page (?autoplay=1): it wins an escort level (1: pickup, motorcade,
// drop-off) and a family level (2: dinner at the restaurant), one page after the other, drawn as
// it plays. A small window and one page at a time: a loaded machine's software WebGL has lost a
// context with two.
//
// First the page's own frames play level 1 for a few seconds: the bot gets the hero into his car
// and the countdown runs. Then each level is won in a `stepped` page, whose game runs as fast as
// the test steps it and is drawn every two game seconds, instead of a level's minute or more of
// real time at full frame rate. Saves a picture of each mid-level (build/web-test/autoplay-N.png).
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { openGame, waitForLine } from './lib/browser.mjs';
import { failOnPageErrors, runBrowserTest } from './lib/run.mjs';

const kLevels = [
  { level: 1, midway: /hi i am called/, reward: 500 },  // the president is seated at the pickup
  { level: 2, midway: /playing/, reward: 1000 },  // the restaurant's door opens
];
const kViewport = { viewport: { width: 640, height: 360 } };
const kFramesPerStep = 120;  // two game seconds between drawn frames
const kMaxGameSeconds = 400;  // past either level's countdown

const summaryOf = (page) => page.evaluate(() => JSON.parse(Module.ccall('motorcade_summary', 'string', [], [])));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page's own frames drive the bot in real time: within a while of the level's start he is in
// his car and the countdown has run down from its whole.
async function playsInThePagesOwnFrames(browser, server, fail) {
  const { page, report } = await openGame(browser, `${server.url}?autoplay=1&level=1&ads=off`, kViewport);
  await waitForLine(report, /Scene loaded: GamePlay/, 60000);
  let s = await summaryOf(page);
  for (const deadline = Date.now() + 60000; !(s.hero?.on === 'car' && s.timeLeft < 299) && Date.now() < deadline; await sleep(200))
    s = await summaryOf(page);
  if (s.hero?.on !== 'car' || !(s.timeLeft < 299)) fail(`the page's own frames did not play the bot into the car: ${JSON.stringify(s)}`);
  failOnPageErrors(report, fail);
  await page.close();
}

// Steps the level until the bot's run ends, drawn every step; the picture is taken at `midway`.
async function winsStepped(browser, server, shots, { level, midway, reward }, fail) {
  const { page, report } = await openGame(browser, `${server.url}?autoplay=1&level=${level}&ads=off&stepped=1`, kViewport);
  await waitForLine(report, /Scene loaded: GamePlay/, 60000);
  const ended = new RegExp(`Autoplay: level ${level} (complete|failed) after`);
  const line = (pattern) => report.console.find((c) => pattern.test(c.text))?.text;
  let pictured = false;
  for (let seconds = 0; !line(ended) && seconds < kMaxGameSeconds; seconds += kFramesPerStep / 60) {
    await page.evaluate((k) => Module.ccall('motorcade_step', null, ['number', 'number'], [k, 1]), kFramesPerStep);
    if (!pictured && line(midway)) {
      await page.screenshot({ path: `${shots}/autoplay-${level}.png` });
      pictured = true;
    }
  }
  const end = await waitForLine(report, ended, 5000);
  if (!end.includes(`level ${level} complete`) || !end.includes(`reward ${reward},`))
    fail(`level ${level} was not won with its reward ${reward}: ${end}`);
  if (!pictured) fail(`level ${level} never showed ${midway}`);
  failOnPageErrors(report, fail);
  await page.close();
}

await runBrowserTest(async ({ root, server, browser, fail }) => {
  const shots = resolve(root, '..', 'web-test');
  mkdirSync(shots, { recursive: true });
  await playsInThePagesOwnFrames(browser, server, fail);
  for (const level of kLevels) await winsStepped(browser, server, shots, level, fail);
  console.log(`screenshots in ${shots}`);
});
