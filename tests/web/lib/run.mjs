// The frame of every browser test: the web build named on the command line (build/web unless
// told) is served on loopback and opened in Chromium; failures are gathered, and the process
// exits non-zero when there was any.
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { serve } from './server.mjs';
import { launch } from './browser.mjs';

export async function runBrowserTest(body) {
  const root = resolve(process.argv[2] ?? 'build/web');
  if (!existsSync(`${root}/motorcade.js`)) {
    console.error(`no web build in ${root}: run ./dev build web`);
    process.exit(1);
  }
  let failed = false;
  const fail = (message) => {
    console.error(`FAIL: ${message}`);
    failed = true;
  };
  const server = await serve(root);
  const browser = await launch();
  try {
    await body({ root, server, browser, fail });
  } catch (error) {
    fail(error.message);
  } finally {
    await browser.close();
    await server.close();
  }
  process.exit(failed ? 1 : 0);
}

// Uncaught page errors and lines the page printed as errors.
export function failOnPageErrors(report, fail) {
  for (const error of report.errors) fail(`page error: ${error}`);
  for (const line of report.console.filter((c) => c.type === 'error')) fail(`console error: ${line.text}`);
}
