// The web start in headless Chromium: page -> first frame, page -> main menu, the longest frame
// of the first seconds, the same for a level opened straight from the address, and the longest
// frame while a level starts from the menu (the click on Play through its first seconds); on
// loopback and with 4x CPU throttling over a 9 Mbps link, and the longest of the game's own work
// in one of those frames; the median of RUNS fresh page loads
// each. Older builds given after RUNS are measured in the same run, their loads taking turns
// with this build's, so that a busy machine weighs on all of them alike.
// usage: node tools/bench_web.mjs [BUILD_DIR] [RUNS] [OLDER_BUILD_DIR...]
import { basename, dirname, resolve } from 'node:path';
import { launch } from '../tests/web/lib/browser.mjs';
import { serve } from './web_server.mjs';

const builds = [process.argv[2] ?? 'build/web', ...process.argv.slice(4)].map((dir) => resolve(dir));
const runs = Number(process.argv[3] ?? 5);
// MOTORCADE_BENCH_PLAIN=1 sends the files uncompressed, to compare.
const compressed = process.env.MOTORCADE_BENCH_PLAIN !== '1';

const kConditions = [
  { name: 'loopback', cpu: 1, network: null },
  // 9 Mbps down, 2 Mbps up, 40 ms round trip: a fair mobile link.
  { name: '4x CPU, 9 Mbps', cpu: 4, network: { latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 } },
];
// The buttons from the main menu to level 1 in play.
const kRoad = ['PlayButton', 'Level1Button', 'ChooseCarButton', 'CarPlayButton'];
const kPages = [
  { name: 'menu', query: '', until: /Scene loaded: MainMenu/ },
  { name: 'level 1', query: '?scene=GamePlay&level=1', until: /Scene loaded: GamePlay/ },
  { name: 'menu->1', query: '?ads=off', until: /Scene loaded: MainMenu/, road: kRoad, then: /Scene loaded: GamePlay/ },
];
// MOTORCADE_BENCH_ONLY=TEXT measures only the pages and conditions whose names hold TEXT
// ("menu->1", "loopback"), for a quick look.
const only = process.env.MOTORCADE_BENCH_ONLY ?? '';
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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function sceneShown(page, pattern) {
  await page.waitForFunction((p) => window.__bench.scenes.some(([, t]) => new RegExp(p).test(t)),
                             pattern.source, { timeout: 180000, polling: 50 });
  return page.evaluate((p) => window.__bench.scenes.find(([, t]) => new RegExp(p).test(t))[0], pattern.source);
}

// Clicks a button of the game's interface once it is on the canvas; the time of the click.
async function click(page, name) {
  for (const deadline = Date.now() + 60000; ; await sleep(50)) {
    const b = await page.evaluate((n) => {
      const at = Module.ccall('motorcade_elementBox', 'number', ['string'], [n]) >> 2;
      return Array.from(Module.HEAPF32.subarray(at, at + 4));
    }, name);
    if (b[2] > 0 && b[3] > 0) {
      const at = await page.evaluate(() => performance.now());
      await page.mouse.click(b[0] + b[2] / 2, b[1] + b[3] / 2);
      return at;
    }
    if (Date.now() > deadline) throw new Error(`${name} was not shown within a minute`);
  }
}

// Between the ends of two frames: what a player sees as a stall, the work of the frame and the
// wait for the next one together. The longest and the median of the frames that end in [from, to),
// and the longest of the game's own work in a frame (its callback, start to end), which leaves
// out what the browser's GPU process does with the frame after it.
function gapsBetween(frames, from, to) {
  const gaps = [];
  let work = NaN;
  for (let i = 0; i < frames.length; ++i)
    if (frames[i][1] >= from && frames[i][1] < to) {
      if (i > 0) gaps.push({ ms: frames[i][1] - frames[i - 1][1], at: i });
      // The first frame's work too: it has no gap before it, but it may hold the most.
      work = Math.max(Number.isNaN(work) ? 0 : work, frames[i][1] - frames[i][0]);
    }
  const longest = gaps.reduce((a, b) => (b.ms > a.ms ? b : a), { ms: -Infinity, at: 0 });
  return { longest: gaps.length ? longest.ms : NaN, longestAt: longest.at, typical: median(gaps.map((g) => g.ms)),
           work };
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
  const shown = await sceneShown(page, target.until);
  let from = 0;
  let loaded = shown;
  if (target.road) {
    for (const name of target.road) from = await click(page, name);
    loaded = await sceneShown(page, target.then);
  }
  await sleep(kWatchMs);
  const frames = await page.evaluate(() => window.__bench.frames);
  await context.close();
  // From the first frame (or the last click) to the end of the watch after the scene came up.
  const watched = gapsBetween(frames, from, loaded + kWatchMs);
  return { firstFrame: frames.length ? frames[0][1] : NaN, shown: loaded - from, ...watched };
}

const servers = await Promise.all(builds.map((dir) => serve(dir, 0, { compressed })));
const browser = await launch();
const label = (dir) => `${basename(dirname(dir))}/${basename(dir)}`;
try {
  console.log(`median of ${runs} page loads, files sent ${compressed ? 'compressed' : 'uncompressed'}; ms from the ` +
              'start of navigation (menu->1: from the click on the last button to level 1; its longest frame is ' +
              'the longest while the level starts)');
  console.log(`${'condition'.padEnd(16)} ${'page'.padEnd(8)} ${'build'.padEnd(22)} ${'first frame'.padStart(12)} ` +
              `${'scene shown'.padStart(12)} ${'longest frame'.padStart(14)} ${'(frame no.)'.padStart(11)} ` +
              `${'median frame'.padStart(13)} ${'longest work'.padStart(13)}`);
  for (const condition of kConditions)
    for (const target of kPages) {
      if (only && !`${condition.name} ${target.name}`.includes(only)) continue;
      const results = builds.map(() => []);
      for (let i = 0; i < runs; ++i)
        for (let b = 0; b < builds.length; ++b) results[b].push(await measure(browser, servers[b], condition, target));
      builds.forEach((dir, b) => {
        const m = (key) => median(results[b].map((r) => r[key])).toFixed(0);
        console.log(`${condition.name.padEnd(16)} ${target.name.padEnd(8)} ${label(dir).padEnd(22)} ` +
                    `${m('firstFrame').padStart(12)} ${m('shown').padStart(12)} ${m('longest').padStart(14)} ` +
                    `${m('longestAt').padStart(11)} ${m('typical').padStart(13)} ${m('work').padStart(13)}`);
      });
    }
} finally {
  await browser.close();
  await Promise.all(servers.map((s) => s.close()));
}
