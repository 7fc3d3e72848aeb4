// The page survives losing its graphics: the level's progress is saved and a message shown while
// they are gone, and when the browser gives them back the game starts again at the main menu.
import { openGame, waitForLine } from './lib/browser.mjs';
import { runBrowserTest } from './lib/run.mjs';

const menuLoaded = /Scene loaded: MainMenu/;

await runBrowserTest(async ({ server, browser, fail }) => {
  const { page, report } = await openGame(browser, server.url);
  await waitForLine(report, menuLoaded, 30000);

  await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    window.loseContextForTest = gl.getExtension('WEBGL_lose_context');
    window.loseContextForTest.loseContext();
  });
  await page.waitForFunction(() => document.getElementById('failed').style.display === 'block', null, { timeout: 10000 });
  const shown = await page.evaluate(() => ({
    loading: getComputedStyle(document.getElementById('loading')).display,
    text: document.getElementById('failed').textContent,
  }));
  if (shown.loading === 'none') fail('the message screen is not shown while the graphics are gone');
  if (!/graphics were lost/.test(shown.text)) fail(`the message does not say what happened: "${shown.text}"`);

  const reloaded = page.waitForEvent('load', { timeout: 30000 });
  await page.evaluate(() => window.loseContextForTest.restoreContext());
  await reloaded;
  const deadline = Date.now() + 30000;
  while (report.console.filter((line) => menuLoaded.test(line.text)).length < 2) {
    if (Date.now() > deadline) {
      fail('the game did not start again at the main menu once the graphics came back');
      break;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
});
