// Starts Chromium through playwright-core: the browser on PATH, or the one MOTORCADE_CHROMIUM names.
import { chromium } from 'playwright-core';
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';

function findOnPath(names) {
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of names) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

export function chromiumPath() {
  const path = process.env.MOTORCADE_CHROMIUM || findOnPath(['chromium', 'chromium-browser', 'google-chrome']);
  if (!path) throw new Error('no Chromium found: install it (./dev setup) or set MOTORCADE_CHROMIUM');
  return path;
}

// The flags keep Chromium from reaching out to the network; the GL ones give WebGL2 without a GPU.
export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
      '--use-gl=swiftshader',
      '--enable-unsafe-swiftshader',
    ],
  });
}

// Opens the page and gathers what it prints, its uncaught errors and failed requests. `options`
// are Playwright's page options (a phone's viewport and touch, say) over a 1280 x 720 window.
export async function openGame(browser, url, options = {}) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 }, ...options });
  const report = { console: [], errors: [], failedRequests: [] };
  page.on('console', (message) => report.console.push({ type: message.type(), text: message.text() }));
  page.on('pageerror', (error) => report.errors.push(String(error)));
  // Chromium sometimes reports a fetch that the page read to its end as aborted (seen under load on
  // the streamed wasm download); an abort is the page's own doing, so only real failures count.
  page.on('requestfailed', (request) => {
    const reason = request.failure()?.errorText ?? 'failed';
    if (reason !== 'net::ERR_ABORTED') report.failedRequests.push(`${request.url()} (${reason})`);
  });
  page.on('response', (response) => {
    if (response.status() >= 400) report.failedRequests.push(`${response.status()} ${response.url()}`);
  });
  await page.goto(url);
  return { page, report };
}

// Waits until a console line matches, or fails after timeoutMs with what the page printed.
export async function waitForLine(report, pattern, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const hit = report.console.find((line) => pattern.test(line.text));
    if (hit) return hit.text;
    if (Date.now() > deadline) {
      const printed = report.console.map((line) => line.text).join('\n');
      throw new Error(`no console line matched ${pattern} within ${timeoutMs} ms; the page printed:\n${printed}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Hides the page as a switch to another tab does; the game's handler runs before this returns.
export function hidePage(page) {
  return page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}
