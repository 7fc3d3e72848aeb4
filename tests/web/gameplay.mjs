// The gameplay scene in Chromium: the countdown stands until the objective's OK button is
// clicked on the canvas, then runs; hiding the page pauses the level and stops the countdown.
// Saves a screenshot of the level in play next to the build (build/web-test/gameplay.png).
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { serve } from './lib/server.mjs';
import { launch, openGame, waitForLine } from './lib/browser.mjs';

const root = resolve(process.argv[2] ?? 'build/web');
const shots = resolve(root, '..', 'web-test');
if (!existsSync(`${root}/motorcade.js`)) {
  console.error(`no web build in ${root}: run ./dev build web`);
  process.exit(1);
}

// At the 1280x720 reference size the objective dialog (680x380) sits in the middle of the
// screen and its OK button 70 units above the dialog's bottom edge: 480 pixels from the top.
const kOkButton = { x: 640, y: 480 };
// The countdown's panel at the top centre of the HUD.
const kTimer = { x: 560, y: 0, width: 160, height: 80 };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failed = false;
const fail = (message) => {
  console.error(`FAIL: ${message}`);
  failed = true;
};

const server = await serve(root);
const browser = await launch();
try {
  // No ads: the banner would lie over the countdown.
  const { page, report } = await openGame(browser, `${server.url}?scene=GamePlay&level=1&ads=off`);
  await waitForLine(report, /Scene loaded: GamePlay/, 30000);
  const timer = () => page.screenshot({ clip: kTimer });

  await sleep(500);
  const before = await timer();
  await sleep(1500);
  if (!before.equals(await timer())) fail('the countdown ran before the objective was confirmed');

  await page.mouse.click(kOkButton.x, kOkButton.y);
  await sleep(300);
  const started = await timer();
  await sleep(1500);
  const later = await timer();
  if (started.equals(later)) fail('the countdown did not move after the OK button was clicked');

  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: `${shots}/gameplay.png` });

  // The page is hidden: the level pauses through its own dialog, so the countdown stands.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(300);
  const paused = await timer();
  await sleep(1500);
  if (!paused.equals(await timer())) fail('the countdown went on while the page was hidden');
  await page.screenshot({ path: `${shots}/paused.png` });

  for (const error of report.errors) fail(`page error: ${error}`);
  for (const l of report.console.filter((c) => c.type === 'error')) fail(`console error: ${l.text}`);
  console.log(`screenshots in ${dirname(`${shots}/x`)}`);
} catch (error) {
  fail(error.message);
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
