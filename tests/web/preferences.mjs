// Saved preferences in the browser: what the game keeps in local storage is read back after a
// reload and saved again when the page is hidden; a damaged entry is set aside, not lost.
import { hidePage as hide, openGame, waitForLine } from './lib/browser.mjs';
import { failOnPageErrors, runBrowserTest } from './lib/run.mjs';

const kKey = 'motorcade.preferences';
const stored = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);

// Leaving the game saves it (the page is hidden), so an earlier visit's save is put in place
// from another page of the same site, and the game is opened afterwards.
async function visitWithSave(page, report, base, text) {
  await page.goto(`${base}motorcade.js`);  // a page of the site that runs no game
  await page.evaluate(([k, t]) => localStorage.setItem(k, t), [kKey, text]);
  report.console.length = 0;
  await page.goto(`${base}?scene=GamePlay&level=1&ads=off`);
  await waitForLine(report, /Scene loaded: GamePlay/, 30000);
}

await runBrowserTest(async ({ server, browser, fail }) => {
  const { page, report } = await openGame(browser, `${server.url}?scene=GamePlay&level=1&ads=off`);
  await waitForLine(report, /Scene loaded: GamePlay/, 30000);

  // A damaged save from an earlier visit.
  await visitWithSave(page, report, server.url, '{"ints":{"cash":12');
  if (!report.console.some((l) => /preferences in local storage are damaged/.test(l.text)))
    fail('the damaged save was not reported');
  if ((await stored(page, `${kKey}.damaged`)) !== '{"ints":{"cash":12') fail('the damaged save was not set aside');
  await hide(page);
  const fresh = JSON.parse((await stored(page, kKey)) ?? 'null');
  if (!fresh || typeof fresh.ints !== 'object') fail(`the game did not save whole preferences when hidden: ${fresh}`);

  // Progress saved in an earlier visit is read at the start and saved again when hidden.
  const progress = { ints: { cash: 4321, unlocklevel: 3 }, strings: { steeringmode: 'wheel' } };
  await visitWithSave(page, report, server.url, JSON.stringify(progress));
  for (let visit = 0; visit < 2; ++visit) {
    if (visit > 0) {
      report.console.length = 0;
      await page.reload();  // the game saves as the page goes, and reads it back as it comes
      await waitForLine(report, /Scene loaded: GamePlay/, 30000);
    }
    await hide(page);
    const saved = JSON.parse((await stored(page, kKey)) ?? '{}');
    if (saved.ints?.cash !== 4321 || saved.ints?.unlocklevel !== 3 || saved.strings?.steeringmode !== 'wheel')
      fail(`visit ${visit + 2}: the saved progress did not come back: ${JSON.stringify(saved)}`);
  }
  failOnPageErrors(report, fail);
});
