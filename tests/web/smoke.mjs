// The web build loads in Chromium without errors, and the splash hands over to the main menu after
// 2.5 s of game time.
import { openGame, waitForLine } from './lib/browser.mjs';
import { failOnPageErrors, runBrowserTest } from './lib/run.mjs';

await runBrowserTest(async ({ server, browser, fail }) => {
  const { report } = await openGame(browser, server.url);
  const line = await waitForLine(report, /Scene loaded: MainMenu/, 30000);
  const stamp = Number(/^\[\s*([\d.]+)\]/.exec(line)?.[1]);
  console.log(`main menu line: ${line}`);
  if (!(stamp >= 2.5 && stamp <= 2.75)) fail(`main menu loaded at ${stamp} s of game time, expected about 2.5 s`);
  if (!report.console.some((l) => /Scene loaded: Splash/.test(l.text))) fail('the splash scene was not loaded first');
  for (const request of report.failedRequests) fail(`failed request: ${request}`);
  failOnPageErrors(report, fail);
});
