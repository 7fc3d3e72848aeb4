// The autoplay bot in the page (?autoplay=1): it wins an escort level (1: pickup, motorcade,
// drop-off) and a family level (2: dinner at the restaurant), each in a page of its own, both
// at once, drawn as it plays. Saves a screenshot of each mid-level (build/web-test/autoplay-N.png).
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
  const pages = await Promise.all(kLevels.map(({ level }) => openGame(browser, `${server.url}?autoplay=1&level=${level}&ads=off`)));
  await Promise.all(kLevels.map(async ({ level, midway, reward }, i) => {
    const { page, report } = pages[i];
    await waitForLine(report, midway, 150000);
    await page.screenshot({ path: `${shots}/autoplay-${level}.png` });
    const end = await waitForLine(report, new RegExp(`Autoplay: level ${level} (complete|failed) after`), 200000);
    if (!end.includes(`level ${level} complete`) || !end.includes(`reward ${reward},`))
      fail(`level ${level} was not won with its reward ${reward}: ${end}`);
    failOnPageErrors(report, fail);
  }));
  console.log(`screenshots in ${shots}`);
});
