// The web build loads in Chromium without errors, and the splash hands over to the main menu after
// 2.5 s of game time.
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { serve } from './lib/server.mjs';
import { launch, openGame, waitForLine } from './lib/browser.mjs';

const root = resolve(process.argv[2] ?? 'build/web');
if (!existsSync(`${root}/motorcade.js`)) {
  console.error(`no web build in ${root}: run ./dev build web`);
  process.exit(1);
}

const server = await serve(root);
const browser = await launch();
let failed = false;
const fail = (message) => {
  console.error(`FAIL: ${message}`);
  failed = true;
};
try {
  const { report } = await openGame(browser, server.url);
  const line = await waitForLine(report, /Scene loaded: MainMenu/, 30000);
  const stamp = Number(/^\[\s*([\d.]+)\]/.exec(line)?.[1]);
  console.log(`main menu line: ${line}`);
  if (!(stamp >= 2.5 && stamp <= 2.75)) fail(`main menu loaded at ${stamp} s of game time, expected about 2.5 s`);
  if (!report.console.some((l) => /Scene loaded: Splash/.test(l.text))) fail('the splash scene was not loaded first');
  for (const error of report.errors) fail(`page error: ${error}`);
  for (const request of report.failedRequests) fail(`failed request: ${request}`);
  for (const l of report.console.filter((c) => c.type === 'error')) fail(`console error: ${l.text}`);
} catch (error) {
  fail(error.message);
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
