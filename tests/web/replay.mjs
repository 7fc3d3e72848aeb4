// One recorded run, replayed natively (headless) and in the page: both give the same state
// hashes, frame for frame. The recording walks, turns, confirms the objective and pauses.
// Usage: node replay.mjs BUILD/WEB NATIVE-MOTORCADE
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openGame, waitForLine } from './lib/browser.mjs';
import { failOnPageErrors, runBrowserTest } from './lib/run.mjs';

const kFrames = 600;
const recording = [
  'motorcade-input 1',
  'scene GamePlay',
  'level 1',
  'ads off',
  `frames ${kFrames}`,
  '20 press OkObjectiveButton',
  '40 down W',
  '90 axis gamepad 0.6 Horizontal',
  '150 axis gamepad 0 Horizontal',
  '200 down LeftShift',
  '260 up LeftShift',
  '300 up W',
  '320 down F',
  '321 up F',
  '400 press PauseButton',
  '460 press ResumeButton',
  '',
].join('\n');

const hashes = (lines) => lines.map((l) => /State hash at frame (\d+): ([0-9a-f]{16})/.exec(l)).filter(Boolean).map((m) => `${m[1]} ${m[2]}`);

await runBrowserTest(async ({ root, server, browser, fail }) => {
  const native = process.argv[3];
  if (!native) throw new Error('usage: replay.mjs BUILD/WEB NATIVE-MOTORCADE');
  const scratch = mkdtempSync(join(tmpdir(), 'motorcade-replay-'));
  const served = join(root, 'test-replays');
  mkdirSync(served, { recursive: true });
  const file = join(served, 'level1.txt');
  writeFileSync(file, recording);
  try {
    const out = execFileSync(native, ['--headless', '--data-dir', join(scratch, 'data'), '--replay', file, '--hash'], { encoding: 'utf8' });
    const expected = hashes(out.split('\n'));
    if (expected.length !== kFrames / 60) throw new Error(`the native replay gave ${expected.length} hashes:\n${out}`);

    const { page, report } = await openGame(browser, `${server.url}?replay=test-replays/level1.txt&hash=1`);
    await waitForLine(report, /Replay ended after 600 frames/, 90000);
    const got = hashes(report.console.map((c) => c.text));
    if (got.join('\n') !== expected.join('\n')) fail(`the page's hashes differ from the native ones:\n  page:   ${got.join(', ')}\n  native: ${expected.join(', ')}`);
    failOnPageErrors(report, fail);
    await page.close();
  } finally {
    rmSync(served, { recursive: true, force: true });
    rmSync(scratch, { recursive: true, force: true });
  }
});
