// The autoplay bot in the page (?autoplay=1): it wins an escort level (1: pickup, motorcade,
// drop-off) and a family level (2: dinner at the restaurant), one page after the other, drawn as
// it plays. Saves a screenshot of each mid-level (build/web-test/autoplay-N.png). A small window
// and one page at a time: a loaded machine's software WebGL has lost a context with two.
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { openGame, waitForLine } from './lib/browser.mjs';
import { failOnPageErrors, runBrowserTest } from './lib/run.mjs';

const kLevels = [
  { level: 1, midway: /hi i am called/, reward: 500 },  // the president is seated at the pickup
  { level: 2, midway: /playing/, reward: 1000 },  // the restaurant's door opens
];

await runBrowserTest(async ({ root, server, browser, fail }) => {
  const shots = resolve(root, '..', 'web-test');
  mkdirSync(shots, { recursive: true });
  for (const { level, midway, reward } of kLevels) {
    const { page, report } = await openGame(browser, `${server.url}?autoplay=1&level=${level}&ads=off`,
                                            { viewport: { width: 640, height: 360 } });
    await waitForLine(report, midway, 150000);
    await page.screenshot({ path: `${shots}/autoplay-${level}.png` });
    const end = await waitForLine(report, new RegExp(`Autoplay: level ${level} (complete|failed) after`), 200000);
    if (!end.includes(`level ${level} complete`) || !end.includes(`reward ${reward},`))
      fail(`level ${level} was not won with its reward ${reward}: ${end}`);
    failOnPageErrors(report, fail);
    await page.close();
  }
  console.log(`screenshots in ${shots}`);
});
