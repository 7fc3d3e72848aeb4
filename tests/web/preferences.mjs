// Saved preferences in the browser: what the game keeps in local storage is read back after a
// reload and saved again when the page is hidden; a damaged entry is set aside, not lost.
import { hidePage as hide, openGame, waitForLine } from './lib/browser.mjs';
import { failOnPageErrors, runBrowserTest } from './lib/run.mjs';

const kKey = 'motorcade.preferences';
const stored = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);

// The saved form, as the game writes it: a header with the format version, the length and the
// CRC-32 of the values line, then the values as one JSON object.
function crc32(text) {
  let crc = ~0;
  for (const byte of Buffer.from(text)) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (~crc >>> 0).toString(16).padStart(8, '0');
}
function saveText(values) {
  const body = `${JSON.stringify(values)}\n`;
  return `motorcade-preferences 1 ${Buffer.byteLength(body)} ${crc32(body)}\n${body}`;
}
// The values of a whole save, or null when the text is not one.
function readSave(text) {
  const match = /^motorcade-preferences 1 (\d+) ([0-9a-f]{8})\n([^]*)$/.exec(text ?? '');
  if (!match || Number(match[1]) !== Buffer.byteLength(match[3]) || crc32(match[3]) !== match[2]) return null;
  const values = JSON.parse(match[3]);
  return typeof values === 'object' && values !== null ? values : null;
}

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
  const fresh = readSave(await stored(page, kKey));
  if (!fresh) fail(`the game did not save whole preferences when hidden: ${await stored(page, kKey)}`);

  // Progress saved in an earlier visit is read at the start and saved again when hidden.
  const progress = { cash: 4321, steeringmode: 'wheel', unlocklevel: 3 };
  await visitWithSave(page, report, server.url, saveText(progress));
  for (let visit = 0; visit < 2; ++visit) {
    if (visit > 0) {
      report.console.length = 0;
      await page.reload();  // the game saves as the page goes, and reads it back as it comes
      await waitForLine(report, /Scene loaded: GamePlay/, 30000);
    }
    await hide(page);
    const saved = readSave(await stored(page, kKey)) ?? {};
    if (saved.cash !== 4321 || saved.unlocklevel !== 3 || saved.steeringmode !== 'wheel')
      fail(`visit ${visit + 2}: the saved progress did not come back: ${JSON.stringify(saved)}`);
  }
  failOnPageErrors(report, fail);
});
