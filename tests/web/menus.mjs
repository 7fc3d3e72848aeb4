// The menus in Chromium, from the splash to level 1 in play: main menu, level selection, level 1,
// car selection and play, once by mouse clicks at 1280 x 720 and once by taps on a phone-sized
// touch screen (780 x 360); then exit on the web shows the closing screen, whose button starts anew.
import { openGame, waitForLine } from './lib/browser.mjs';
import { failOnPageErrors, runBrowserTest } from './lib/run.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Where the game laid an element out on the canvas, in page pixels, once it is shown.
async function waitForBox(page, name, timeoutMs = 20000) {
  for (const deadline = Date.now() + timeoutMs; ; await sleep(100)) {
    const b = await page.evaluate((n) => {
      const at = Module.ccall('motorcade_elementBox', 'number', ['string'], [n]) >> 2;
      return Array.from(Module.HEAPF32.subarray(at, at + 4));
    }, name);
    if (b[2] > 0 && b[3] > 0) return { x: b[0] + b[2] / 2, y: b[1] + b[3] / 2 };
    if (Date.now() > deadline) throw new Error(`${name} was not shown within ${timeoutMs} ms`);
  }
}

const road = ['PlayButton', 'Level1Button', 'ChooseCarButton', 'CarPlayButton'];

async function playTheRoad(browser, url, fail, how, options, press) {
  const { page, report } = await openGame(browser, url, options);
  await waitForLine(report, /Scene loaded: MainMenu/, 30000);
  for (const name of road) {
    const at = await waitForBox(page, name);
    await press(page, at);
    await sleep(250);  // a frame or more on a loaded machine
  }
  await waitForLine(report, /Scene loaded: GamePlay/, 30000);
  await waitForBox(page, 'OkObjectiveButton');
  const objective = await page.evaluate(() => Module.ccall('motorcade_elementText', 'string', ['string'], ['ObjectiveText']));
  if (objective !== 'Receive President from Meeting') fail(`${how}: the level in play has the objective "${objective}", not level 1's`);
  failOnPageErrors(report, fail);
  await page.close();
  console.log(`${how}: splash to level 1 in play`);
}

await runBrowserTest(async ({ server, browser, fail }) => {
  const url = `${server.url}?ads=off`;
  await playTheRoad(browser, url, fail, 'clicks', {}, (page, at) => page.mouse.click(at.x, at.y));
  await playTheRoad(browser, url, fail, 'taps', { viewport: { width: 780, height: 360 }, hasTouch: true, isMobile: true },
    (page, at) => page.touchscreen.tap(at.x, at.y));

  // Exit: a page cannot close itself, so it says goodbye and offers a new start.
  const { page, report } = await openGame(browser, url);
  await waitForLine(report, /Scene loaded: MainMenu/, 30000);
  for (const name of ['ExitButton', 'ExitYesButton']) {
    const at = await waitForBox(page, name);
    await page.mouse.click(at.x, at.y);
    await sleep(250);
  }
  await waitForLine(report, /\*\*\* Application Quit \*\*\*/, 10000);
  await page.waitForSelector('#closed', { state: 'visible', timeout: 10000 });
  const splashes = () => report.console.filter((l) => /Scene loaded: Splash/.test(l.text)).length;
  const before = splashes();
  await page.click('#again');
  for (const deadline = Date.now() + 30000; splashes() === before && Date.now() < deadline; ) await sleep(100);
  if (splashes() === before) fail('the closing screen\'s button did not start the game again');
  failOnPageErrors(report, fail);
});
