// Level 1 on a touch screen in Chromium, by real touch events on the drawn controls: the stick
// walks the hero round the back of his car to its door handle, the get-in button seats him, the
// pedals and the steering buttons drive the car out of the parking lane, up the street, right at
// the junction and along the cross street, some 200 m in all, and the get-out button lets him
// out. Where he is comes from the game's own run summary (the JSON of --summary).
//
// The page is opened `stepped`: the test holds the game's clock (motorcade_step) from the start. It
// looks at the game, moves its fingers and lets the game run a twentieth of a second, and again,
// so that the controls see the same game however busy the machine is; the page draws only the
// pictures the test takes.
// Saves the objective's dialog (no controls on it) and the touch controls on foot and seated next
// to the build (build/web-test/touch-objective.png, touch-on-foot.png, touch-at-the-handle.png,
// touch-driving.png).
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { openGame, waitForLine } from './lib/browser.mjs';
import { failOnPageErrors, runBrowserTest } from './lib/run.mjs';

const FRAME = 1 / 60;
// Each stage as it is reached, with the game time, so that a failure says how far the run came;
// MOTORCADE_TRACE=1 also follows the drive a game second at a time.
const say = (game, what) => console.log(`${game.seconds.toFixed(2)} s: ${what}`);
const tracing = Boolean(process.env.MOTORCADE_TRACE);
const LOOK_EVERY = 3;  // frames: the fingers move twenty times a game second

// Where the game laid an element out on the canvas (its centre, in page pixels); null when hidden.
async function centreOf(page, name) {
  const b = await page.evaluate((n) => {
    const at = Module.ccall('motorcade_elementBox', 'number', ['string'], [n]) >> 2;
    return Array.from(Module.HEAPF32.subarray(at, at + 4));
  }, name);
  return b[2] > 0 && b[3] > 0 ? { x: b[0] + b[2] / 2, y: b[1] + b[3] / 2 } : null;
}

// The game run by the test's clock: `step` lets it run `frames` fixed frames with the fingers as
// they are and says where the run stands then (also kept as `last`); `seconds` is the game time
// stepped so far.
function steppedGame(page) {
  let frames = 0;
  const game = {
    get seconds() { return frames * FRAME; },
    last: null,  // the summary of the last step
    step: async (n = LOOK_EVERY) => {
      frames += n;
      game.last = await page.evaluate((k) => {
        Module.ccall('motorcade_step', null, ['number', 'number'], [k, 0]);
        return JSON.parse(Module.ccall('motorcade_summary', 'string', [], []));
      }, n);
      return game.last;
    },
    // Steps until `done(summary)` holds; fails after `seconds` of game time, saying `what`.
    until: async (what, seconds, done) => {
      for (const end = game.seconds + seconds; ;) {
        const s = await game.step();
        if (await done(s)) return s;
        if (game.seconds > end) throw new Error(`${what} within ${seconds} s of game time: ${JSON.stringify(s)}`);
      }
    },
    nextAnimationFrame: () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r()))),
    // The game as it stands, drawn and saved as a picture.
    picture: async (path) => {
      await page.evaluate(() => Module.ccall('motorcade_step', null, ['number', 'number'], [0, 1]));
      await page.screenshot({ path });
    },
    shown: (name, seconds) => game.until(`${name} was not shown`, seconds, () => centreOf(page, name)).then(() => centreOf(page, name)),
  };
  return game;
}

// Fingers on the screen through the DevTools protocol, so that a held pedal stays held while
// another finger steers: touchStart and touchMove list every finger down, touchEnd the fingers
// that lift. Each touch gets an identifier of its own, as a browser gives a new finger.
function touchScreen(cdp, game) {
  const down = new Map();  // finger -> { id, x, y }
  let nextId = 1;
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(({ id, x, y }) => ({ id, x, y })),
  });
  const all = () => [...down.values()];
  const up = async (finger) => {
    const point = down.get(finger);
    if (!point) return;
    down.delete(finger);
    await send('touchEnd', [point]);
  };
  return {
    down: (finger, p) => { down.set(finger, { id: nextId++, ...p }); return send('touchStart', all()); },
    // The browser holds a moving finger back until its next animation frame: waited for here,
    // so that the game's next step has the move.
    move: async (finger, p) => {
      down.set(finger, { ...down.get(finger), ...p });
      await send('touchMove', all());
      await game.nextAnimationFrame();
    },
    up,
    // Down for a tenth of a game second, then up; the game has seen both when this returns.
    tap: async (p) => {
      down.set('tap', { id: nextId++, ...p });
      await send('touchStart', all());
      await game.step(6);
      await up('tap');
      await game.step(1);
    },
  };
}

const STICK = 1, PEDAL = 2, STEER = 3;
const flat = (h) => ({ x: h.x, z: h.z });
const length = (v) => Math.hypot(v.x, v.z);
const minus = (a, b) => ({ x: a.x - b.x, z: a.z - b.z });
const plus = (a, b) => ({ x: a.x + b.x, z: a.z + b.z });
const cross = (a, b) => a.x * b.z - a.z * b.x;  // > 0: b lies to the left of a (x is to the right of z)
const angle = (a, b) => Math.atan2(cross(a, b), a.x * b.x + a.z * b.z);

// The drive, from where he sits in his car: out of the parking lane into the street's lane, up
// to the junction, right round the corner and along the cross street's lane. Each point comes
// with the speed (m/s) to drive on the way to it.
const ROUTE = [
  { at: { x: 0, z: 0 }, speed: 0 },
  { at: { x: -3.65, z: 13.8 }, speed: 5 },
  { at: { x: -3.75, z: 89.7 }, speed: 8 },   // the lane, up to where the right turn begins
  { at: { x: -2.7, z: 93.7 }, speed: 4 },    // round the corner, some 8 m across
  { at: { x: 0.25, z: 96.7 }, speed: 4 },
  { at: { x: 4.25, z: 97.7 }, speed: 4 },
  { at: { x: 105.6, z: 97.7 }, speed: 8 },   // the cross street's lane, to where he gets out
];

// The route laid from the seat: its points, each piece's length and where along the route it starts.
function routeFrom(seat) {
  const points = ROUTE.map((p) => ({ ...p, at: plus(seat, p.at) }));
  let start = 0;
  const pieces = [];
  for (let k = 1; k < points.length; ++k) {
    const a = points[k - 1].at, b = points[k].at;
    pieces.push({ a, b, length: length(minus(b, a)), start, speed: points[k].speed });
    start += length(minus(b, a));
  }
  return { pieces, length: start };
}

// How far along the route `p` lies (metres from the seat) and how far off it, from the piece
// `from` on (the car does not go back).
function project(route, p, from) {
  let best = null;
  for (let k = from; k < route.pieces.length; ++k) {
    const { a, b, length: l, start } = route.pieces[k];
    const ab = minus(b, a);
    const t = Math.min(Math.max(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / (l * l), 0), k + 1 === route.pieces.length ? 2 : 1);
    const off = length(minus(p, { x: a.x + ab.x * t, z: a.z + ab.z * t }));
    if (!best || off < best.off - 1e-6) best = { piece: k, along: start + t * l, off };
  }
  return best;
}

// The point `along` metres from the seat, and the speed to drive there.
function pointAt(route, along) {
  for (const { a, b, length: l, start, speed } of route.pieces) {
    if (along <= start + l || b === route.pieces[route.pieces.length - 1].b) {
      const f = (along - start) / l;
      return { p: { x: a.x + (b.x - a.x) * f, z: a.z + (b.z - a.z) * f }, speed };
    }
  }
  throw new Error('no route');
}

// The speed to hold at `along`: the piece's own, less where a slower piece or the route's end
// comes within braking reach (a little more than a metre a second for each 2.5 m to go).
function speedLimit(route, along) {
  let limit = pointAt(route, along).speed;
  for (const { start, speed } of route.pieces) if (start > along) limit = Math.min(limit, speed + (start - along) / 2.5);
  return Math.min(limit, 1 + (route.length - along) / 2.5);
}

await runBrowserTest(async ({ root, server, browser, fail }) => {
  const shots = resolve(root, '..', 'web-test');
  mkdirSync(shots, { recursive: true });
  const { page, report } = await openGame(browser, `${server.url}?scene=GamePlay&level=1&ads=off&stepped`,
    { viewport: { width: 780, height: 360 }, hasTouch: true, isMobile: true });
  await waitForLine(report, /Scene loaded: GamePlay/, 120000);  // the city takes a while on a loaded machine
  const game = steppedGame(page);
  const touch = touchScreen(await page.context().newCDPSession(page), game);
  const ok = await game.shown('OkObjectiveButton', 20);
  for (const control of ['GetInButton', 'AcceleratorPedal', 'SteerLeftButton', 'GetOutButton'])
    if (await centreOf(page, control)) fail(`${control} shows under the objective's dialog`);
  await game.picture(`${shots}/touch-objective.png`);
  await touch.tap(ok);
  say(game, 'OK tapped');
  const start = flat((await game.until('the countdown did not start after OK', 5, (s) => s.timeLeft < 300)).hero);

  // On foot: the stick, a finger low on the left pushed the way he should go (up the screen is
  // away from the camera, which looks up the street at the start). Round the back of his car,
  // then along its driver's side until the get-in button shows.
  const size = page.viewportSize();
  const stick = { x: size.width * 0.15, y: size.height * 0.75 };
  const rim = 0.11 * Math.min(size.width, size.height);  // the stick's radius as the game lays it out
  await touch.down(STICK, stick);
  let getIn = null;
  let shotOnFoot = false;
  for (const [leg, offset] of [[0, { x: -4.85, z: 0.0 }], [1, { x: -4.85, z: 3.8 }]]) {
    const goal = plus(start, offset);
    for (let s = await game.step(1), end = game.seconds + 8; ; s = await game.step()) {
      const to = minus(goal, flat(s.hero));
      const d = length(to);
      if (leg === 1 && (getIn = await centreOf(page, 'GetInButton'))) break;
      if (d < 0.4) break;
      if (game.seconds > end) throw new Error(`the stick did not take him to ${JSON.stringify(goal)}: ${d.toFixed(2)} m off`);
      const push = Math.max(Math.min(1, d), 0.5) * rim * 0.8;  // inside the rim: he walks
      await touch.move(STICK, { x: stick.x + (to.x / d) * push, y: stick.y - (to.z / d) * push });
      if (leg === 1 && !shotOnFoot) {
        await game.picture(`${shots}/touch-on-foot.png`);
        shotOnFoot = true;
      }
    }
  }
  await touch.up(STICK);
  await game.step();
  say(game, `at the door handle: ${JSON.stringify(game.last.hero)}`);
  getIn ??= await game.shown('GetInButton', 2);
  await game.picture(`${shots}/touch-at-the-handle.png`);
  await touch.tap(getIn);
  await game.until('the get-in button did not take him into his car', 3, (s) => s.hero.on === 'car');
  const accelerator = await game.shown('AcceleratorPedal', 15);
  if (await centreOf(page, 'GetInButton')) fail('the get-in button still shows while he sits in his car');
  const brake = await centreOf(page, 'BrakePedal');
  const steer = { left: await centreOf(page, 'SteerLeftButton'), right: await centreOf(page, 'SteerRightButton') };
  if (!brake || !steer.left || !steer.right) throw new Error('the brake or steering buttons do not show beside the accelerator');

  // Driving as a player steers with buttons: the accelerator held up to the speed of the way, the
  // brake before the corner and the end, a steering button pressed toward a point a little way on
  // along the route (pure pursuit): pressed toward it while the car turns less than that point
  // asks, away while it turns more. The car's heading, turn rate and speed come from where the
  // summary puts him a tenth of a second apart, looked at every twentieth. Stuck against something (traffic waiting for
  // him, say), he backs off a little and goes on.
  const seat = flat((await game.step()).hero);
  say(game, `seated at ${JSON.stringify(seat)}`);
  const route = routeFrom(seat);
  let piece = 0, driven = 0, heading = { x: 0, z: 1 }, turnRate = 0, speed = 0, steering = 0, pedal = null;
  // Where he was at the last looks: motion is measured over two of them, a tenth of a second, which
  // holds a whole number of the game's physics steps (50 a second).
  const track = [seat, seat];
  let last = seat, stuckFor = 0, backingFor = 0;
  const press = async (what) => {  // which pedal the second finger holds: accelerator, brake or none
    if (pedal === what) return;
    await touch.up(PEDAL);
    pedal = what;
    if (what) await touch.down(PEDAL, what);
  };
  const turn = async (to) => {  // -1 left, 0 straight, 1 right
    if (steering === to) return;
    await touch.up(STEER);
    steering = to;
    if (to) await touch.down(STEER, to < 0 ? steer.left : steer.right);
  };
  const dt = LOOK_EVERY * FRAME;
  let shotDriving = false;
  let along = 0;
  for (const end = game.seconds + 90; ;) {
    const s = await game.step();
    if (game.seconds > end) throw new Error(`the car did not get along its way in 90 s of game time: ${along.toFixed(0)} m along, at ${JSON.stringify(last)}`);
    if (s.hero.on !== 'car' || s.result !== 'playing') throw new Error(`driving ended early: ${JSON.stringify(s)}`);
    const at = flat(s.hero);
    driven += length(minus(at, last));
    last = at;
    const moved = minus(at, track.shift());
    track.push(at);
    speed = length(moved) / (2 * dt);
    if (speed > 0.5) {
      const backing = backingFor > 0;  // the car faces against its motion
      const next = { x: (backing ? -moved.x : moved.x) / length(moved), z: (backing ? -moved.z : moved.z) / length(moved) };
      turnRate = angle(heading, next) / dt;
      heading = next;
    }
    ({ piece, along } = project(route, at, piece));
    if (tracing && Math.round(game.seconds / dt) % 20 === 0)
      say(game, `${along.toFixed(1)} m along piece ${piece}, at (${at.x.toFixed(2)}, ${at.z.toFixed(2)}), ${speed.toFixed(1)} m/s, turning ${turnRate.toFixed(2)} rad/s, steering ${steering}, pedal ${pedal === accelerator ? 'GO' : pedal ? 'STOP' : 'none'}`);
    if (along > route.length - 0.5) break;

    if (backingFor > 0) {
      backingFor -= dt;
      continue;
    }
    stuckFor = pedal === accelerator && speed < 0.3 ? stuckFor + dt : 0;
    if (stuckFor > 1.5) {  // pressing on and not moving
      stuckFor = 0;
      backingFor = 1.2;
      await turn(-steering);
      await press(brake);
      continue;
    }
    const reach = 5 + speed * 0.5;
    const to = minus(pointAt(route, along + reach).p, at);
    const wanted = (2 * Math.max(speed, 2) * Math.sin(angle(heading, to))) / reach;  // rad/s, > 0 to the left
    const slack = 0.05;
    await turn(turnRate < wanted - slack ? -1 : turnRate > wanted + slack ? 1 : 0);
    const limit = speedLimit(route, along);
    await press(speed > limit + 1 ? brake : speed > limit - 0.3 ? null : accelerator);
    if (!shotDriving && piece === 1 && speed > 6) {
      await game.picture(`${shots}/touch-driving.png`);
      shotDriving = true;
    }
  }
  await turn(0);
  say(game, `at the end of the way, ${driven.toFixed(0)} m driven`);
  // The brake until he all but stands, then he rolls to a stop.
  await press(brake);
  await game.until('the brake did not stop the car', 10, async (s) => {
    const at = flat(s.hero);
    const v = length(minus(at, last)) / dt;
    driven += length(minus(at, last));
    last = at;
    if (v < 1.5) await press(null);  // before it stands: held on, the brake would back him up
    return v < 0.05;
  });

  await touch.tap(await game.shown('GetOutButton', 1));
  const end = await game.until('the get-out button did not let him out', 8, (s) => s.hero.on === 'foot');
  const out = flat(end.hero);
  const there = project(route, out, 0);
  if (end.result !== 'playing') fail(`the level is ${end.result}, not still in play`);
  // Backing off what he got stuck on adds to it; where he got out says the rest.
  if (!(driven > 195)) fail(`he drove ${driven.toFixed(0)} m, not the 200 m up the street and round the corner`);
  // Out beside his car, which stands in the cross street's lane at the route's end.
  if (!(there.piece === route.pieces.length - 1 && there.off < 5 && Math.abs(there.along - route.length) < 6))
    fail(`he got out at ${JSON.stringify(out)}, ${there.off.toFixed(1)} m off the way ${there.along.toFixed(0)} m along, not beside his car at the end of the cross street's ${route.length.toFixed(0)} m`);
  if (!(Math.abs(end.hero.y) < 0.05)) fail(`he stands at height ${end.hero.y}`);
  failOnPageErrors(report, fail);
  console.log(`walked to his car, drove ${driven.toFixed(0)} m up the street and round the corner and got out ` +
    `at (${out.x.toFixed(1)}, ${out.z.toFixed(1)}), by touch, in ${game.seconds.toFixed(1)} s of game time`);
});
