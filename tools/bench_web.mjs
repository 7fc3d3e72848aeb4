// The web start in headless Chromium: page -> first frame, page -> main menu, the longest frame
// of the first seconds, and the same for a level opened straight from the address; on loopback
// and with 4x CPU throttling over a 9 Mbps link; the median of RUNS fresh page loads each.
// usage: node tools/bench_web.mjs [BUILD_DIR] [RUNS]
import { resolve } from 'node:path';
import { launch } from '../tests/web/lib/browser.mjs';
import { serve } from './web_server.mjs';

const root = resolve(process.argv[2] ?? 'build/web');
const runs = Number(process.argv[3] ?? 5);
// MOTORCADE_BENCH_PLAIN=1 sends the files uncompressed, to compare.
const compressed = process.env.MOTORCADE_BENCH_PLAIN !== '1';

const kConditions = [
  { name: 'loopback', cpu: 1, network: null },
  // 9 Mbps down, 2 Mbps up, 40 ms round trip: a fair mobile link.
  { name: '4x CPU, 9 Mbps', cpu: 4, network: { latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 } },
];
const kPages = [
  { name: 'menu', query: '', until: /Scene loaded: MainMenu/ },
  { name: 'level 1', query: '?scene=GamePlay&level=1', until: /Scene loaded: GamePlay/ },
];
const kWatchMs = 3000;  // frames watched after the scene came up

// Installed before the page's own scripts: times every animation frame (start and end of its
// callback) and every "Scene loaded" line, in ms since the navigation started.
function instrument() {
  window.__bench = { frames: [], scenes: [] };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    callback(t);
    window.__bench.frames.push([start, performance.now()]);
  });
  const log = console.log.bind(console);
  console.log = (...args) => {
    const text = args.join(' ');
    if (text.includes('Scene loaded:')) window.__bench.scenes.push([performance.now(), text]);
    log(...args);
  };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function measure(browser, server, condition, target) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: condition.cpu });
  if (condition.network) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, ...condition.network });
  }
  await page.addInitScript(instrument);
  await page.goto(server.url + target.query);
  await page.waitForFunction((pattern) => window.__bench.scenes.some(([, t]) => new RegExp(pattern).test(t)),
                             target.until.source, { timeout: 120000, polling: 50 });
  const shown = await page.evaluate((pattern) => window.__bench.scenes.find(([, t]) => new RegExp(pattern).test(t))[0],
                                    target.until.source);
  await page.waitForTimeout(kWatchMs);
  const frames = await page.evaluate(() => window.__bench.frames);
  await context.close();
  // The longest time between the ends of two frames from the first frame on: what a player sees
  // as a stall, the work of the frame and the wait for the next one together.
  const gaps = [];
  for (let i = 1; i < frames.length; ++i) gaps.push(frames[i][1] - frames[i - 1][1]);
  const longestAt = gaps.indexOf(Math.max(...gaps));
  return { firstFrame: frames.length ? frames[0][1] : NaN, shown, longest: gaps[longestAt] ?? NaN,
           longestAt: longestAt + 1, typical: median(gaps) };
}


const server = await serve(root, 0, { compressed });
const browser = await launch();
try {
  console.log(`median of ${runs} page loads, files sent ${compressed ? 'compressed' : 'uncompressed'}; ` +
              'ms from the start of navigation');
  console.log(`${'condition'.padEnd(16)} ${'page'.padEnd(8)} ${'first frame'.padStart(12)} ${'scene shown'.padStart(12)} ` +
              `${'longest frame'.padStart(14)} ${'(frame no.)'.padStart(11)} ${'median frame'.padStart(13)}`);
  for (const condition of kConditions)
    for (const target of kPages) {
      const results = [];
      for (let i = 0; i < runs; ++i) results.push(await measure(browser, server, condition, target));
      const m = (key) => median(results.map((r) => r[key])).toFixed(0);
      console.log(`${condition.name.padEnd(16)} ${target.name.padEnd(8)} ${m('firstFrame').padStart(12)} ` +
                  `${m('shown').padStart(12)} ${m('longest').padStart(14)} ${m('longestAt').padStart(11)} ` +
                  `${m('typical').padStart(13)}`);
    }
} finally {
  await browser.close();
  await server.close();
}
