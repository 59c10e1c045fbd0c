// The web build on a phone in portrait: headless Chromium (the system's, found on PATH) with a touch
// screen, driven by playwright-core. The game reports what it saw through window.ringfall (the
// page's wrapper around the module's debug hooks).
//
//   RINGFALL_WEB_DIST=build/web/dist node --test web/tests/browser.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { launchChromium, phoneContext, PHONE } from '../chromium.mjs';
import { serve } from '../serve.mjs';
import { decodePng } from './png.mjs';

const dist = process.env.RINGFALL_WEB_DIST || fileURLToPath(new URL('../dist', import.meta.url));
const MAX_BUFFER_SIDE = 1920;  // web_window.cpp caps the drawing buffer's longest side

let server, base, browser, context, page;
const pageErrors = [];

before(async () => {
  const served = await serve({ root: dist, port: 0, quiet: true });
  server = served.server;
  base = `http://127.0.0.1:${served.port}/`;
  browser = await launchChromium();
  context = await phoneContext(browser, { locale: 'de-DE' });
  page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') pageErrors.push(m.text());
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

const probe = () => page.evaluate(() => window.ringfall.probe());

async function load(query = '') {
  const t0 = Date.now();
  await page.goto(base + query);
  await page.waitForFunction(() => window.ringfall && window.ringfall.firstFrameMs !== null, null, { timeout: 60000 });
  return { wallMs: Date.now() - t0, ...(await page.evaluate(() => ({ first: window.ringfall.firstFrameMs, loaded: window.ringfall.loadedMs }))) };
}

async function waitFrames(n) {
  const start = (await probe()).frames;
  await page.waitForFunction((target) => window.ringfall.probe().frames >= target, start + n, { timeout: 20000 });
}

async function canvasBox() {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height, bw: c.width, bh: c.height, vw: innerWidth, vh: innerHeight };
  });
}

// A point given in the canvas's CSS box (0..1 from its top-left) as page coordinates, and where the
// game should see it: buffer pixels from the bottom-left.
async function at(fx, fy) {
  const b = await canvasBox();
  return {
    page: { x: b.x + fx * b.w, y: b.y + fy * b.h },
    game: { x: fx * b.bw, y: b.bh - fy * b.bh },
  };
}

// The page point at the middle of an active UI object (the game gives its rectangle in buffer
// pixels from the bottom-left).
async function uiCentre(name) {
  const r = await page.evaluate((n) => window.ringfall.ui(n), name);
  assert.ok(r.found, `${name} is not on the screen`);
  const b = await canvasBox();
  return { x: b.x + ((r.x + r.w / 2) * b.w) / b.bw, y: b.y + ((b.bh - (r.y + r.h / 2)) * b.h) / b.bh, text: r.text };
}

function near(actual, expected, tolerance, what) {
  assert.ok(Math.abs(actual - expected) <= tolerance, `${what}: ${actual} is not within ${tolerance} of ${expected}`);
}

// Touches through the DevTools protocol, for drags and second fingers (Playwright only taps).
let cdp;
async function touch(type, points) {
  cdp ??= await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

test('the page loads, draws a first frame and fills a portrait phone screen at 9:16', async () => {
  const times = await load();
  console.log(`first frame ${times.first.toFixed(0)} ms after the page started (module and data ready at ${times.loaded.toFixed(0)} ms)`);
  assert.equal(await page.isVisible('#loading'), false, 'the loading overlay leaves with the first frame');
  const b = await canvasBox();
  near(b.w / b.h, 9 / 16, 0.01, 'aspect');
  near(b.w, PHONE.width, 1, 'a portrait phone is filled edge to edge');
  near(b.y, (PHONE.height - b.h) / 2, 1, 'the frame is centred, bars above and below');
  const expectedW = Math.min(b.w * PHONE.scale, (b.w / b.h) * MAX_BUFFER_SIDE);
  near(b.bw, expectedW, 2, 'drawing buffer width follows the device pixels, capped');
  const p = await probe();
  assert.deepEqual(p.screen, [b.bw, b.bh], 'the game draws into the whole buffer');
  assert.equal(p.store, 'localStorage');
});

test('a landscape screen gets bars at the sides and the game follows the new size', async () => {
  await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  await waitFrames(3);
  const b = await canvasBox();
  near(b.h, PHONE.width, 1, 'height');
  near(b.w / b.h, 9 / 16, 0.01, 'aspect');
  near(b.x, (PHONE.height - b.w) / 2, 1, 'centred');
  assert.deepEqual((await probe()).screen, [b.bw, b.bh]);
  await page.setViewportSize({ width: PHONE.width, height: PHONE.height });
  await waitFrames(3);
});

test('a tap reaches the game as one press and release at the right place', async () => {
  const before = await probe();
  const spot = await at(0.25, 0.75);
  await page.touchscreen.tap(spot.page.x, spot.page.y);
  await waitFrames(3);
  const p = await probe();
  assert.equal(p.presses, before.presses + 1, 'a tap shorter than a frame still counts as a press');
  assert.equal(p.releases, before.releases + 1);
  assert.equal(p.pointerDown, false);
  near(p.lastPress[0], spot.game.x, 4, 'x');
  near(p.lastPress[1], spot.game.y, 4, 'y (from the bottom)');
});

test('a mouse on a desktop browser is the pointer too, and a drag may leave the canvas', async () => {
  const before = await probe();
  const spot = await at(0.6, 0.4);
  await page.mouse.move(spot.page.x, spot.page.y);
  await page.mouse.down();
  await waitFrames(2);
  let p = await probe();
  assert.equal(p.pointerDown, true);
  near(p.pointer[0], spot.game.x, 4, 'x');
  near(p.pointer[1], spot.game.y, 4, 'y');
  // Up in the bar above the canvas: still a release.
  await page.mouse.move(spot.page.x, 2);
  await page.mouse.up();
  await waitFrames(2);
  p = await probe();
  assert.equal(p.pointerDown, false);
  assert.equal(p.presses, before.presses + 1);
  assert.equal(p.releases, before.releases + 1);
});

test('a drag moves the pointer while held, a second finger does not take it over', async () => {
  const from = await at(0.3, 0.5), to = await at(0.7, 0.5), other = await at(0.5, 0.2);
  const before = await probe();
  await touch('touchStart', [from.page]);
  await waitFrames(2);
  for (let i = 1; i <= 5; ++i) {
    const x = from.page.x + ((to.page.x - from.page.x) * i) / 5;
    await touch('touchMove', [{ x, y: from.page.y }]);
    await waitFrames(1);
  }
  let p = await probe();
  assert.equal(p.pointerDown, true, 'held during the drag');
  near(p.pointer[0], to.game.x, 4, 'pointer follows the finger');
  // A second finger lands and moves: the first one stays the pointer.
  await touch('touchStart', [{ ...to.page, id: 0 }, { ...other.page, id: 1 }]);
  await touch('touchMove', [{ ...to.page, id: 0 }, { x: other.page.x + 50, y: other.page.y, id: 1 }]);
  await waitFrames(2);
  p = await probe();
  near(p.pointer[0], to.game.x, 4, 'x stays with the first finger');
  near(p.pointer[1], to.game.y, 4, 'y stays with the first finger');
  await touch('touchEnd', []);
  await waitFrames(2);
  p = await probe();
  assert.equal(p.pointerDown, false);
  assert.equal(p.presses, before.presses + 1, 'one press for the whole gesture');
  assert.equal(p.releases, before.releases + 1);
});

test('leaving the page lifts a held finger and pauses the sound; coming back resumes it', async () => {
  const spot = await at(0.5, 0.5);
  await touch('touchStart', [spot.page]);
  await waitFrames(2);
  assert.equal((await probe()).pointerDown, true);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const audioStates = () => page.evaluate(() => Object.values(AL.contexts).filter(Boolean).map((c) => c.audioCtx.state));
  await setHidden(true);
  await waitFrames(2);
  assert.equal((await probe()).pointerDown, false, 'the finger that never lifted is released');
  await page.waitForFunction(() => Object.values(AL.contexts).filter(Boolean).every((c) => c.audioCtx.state === 'suspended'));
  assert.ok((await audioStates()).length > 0, 'the game has an audio context');
  await setHidden(false);
  await page.waitForFunction(() => Object.values(AL.contexts).filter(Boolean).every((c) => c.audioCtx.state === 'running'));
  await touch('touchEnd', []);
  await waitFrames(2);
});

test('settings live in localStorage, typed, and survive a reload', async () => {
  await page.evaluate(() => {
    const items = {
      'ringfall:web.int': 'i:42',
      'ringfall:web.float': 'f:0.25',
      'ringfall:web.text': 's:Grüße, 塔',
      'ringfall:web.empty': 's:',
      'ringfall:web.badint': 'i:4x2',
      'ringfall:web.bigint': 'i:99999999999',
      'ringfall:web.untyped': 'hello',
      'ringfall:web.nan': 'f:NaN',
      'web.int': 'i:7',  // another page's item on the same origin
    };
    for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
  });
  await load();
  const read = (key) => page.evaluate((k) => window.ringfall.setting(k), key);
  const cases = [
    ['web.int', { has: true, int: 42, float: -1.5, string: '?' }],
    ['web.float', { has: true, int: -1, float: 0.25, string: '?' }],
    ['web.text', { has: true, int: -1, float: -1.5, string: 'Grüße, 塔' }],
    ['web.empty', { has: true, int: -1, float: -1.5, string: '' }],
    // Unreadable items are absent, an integer too large for an int reads as the default.
    ['web.badint', { has: false, int: -1, float: -1.5, string: '?' }],
    ['web.bigint', { has: true, int: -1, float: -1.5, string: '?' }],
    ['web.untyped', { has: false, int: -1, float: -1.5, string: '?' }],
    ['web.nan', { has: false, int: -1, float: -1.5, string: '?' }],
    ['web.missing', { has: false, int: -1, float: -1.5, string: '?' }],
  ];
  for (const [key, expected] of cases) assert.deepEqual(await read(key), expected, key);
  // The browser's language is where the localization reads the system language.
  assert.equal((await probe()).lang, 'de_DE.UTF-8');
});

test('a run on a fresh profile: tap to start, drags turn the tower, the run ends, the profile survives a reload', async () => {
  // A phone of its own (a fresh profile), at one device pixel per CSS pixel: the software renderer
  // draws the 3D scene three times as fast as at three.
  const phonePage = page;
  // The other phone's game would share the software renderer's time.
  await phonePage.goto('about:blank');
  const runContext = await phoneContext(browser, { locale: 'de-DE', deviceScaleFactor: 1 });
  // The phone's motor, as the page sees it: every navigator.vibrate call is kept.
  await runContext.addInitScript(() => {
    window.__vibrations = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true,
      value: (pattern) => { window.__vibrations.push(pattern); return true; },
    });
  });
  page = await runContext.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  cdp = null;
  try {
    await playOneRun();
  } finally {
    await runContext.close();
    page = phonePage;
    cdp = null;
  }
});

async function playOneRun() {
  await load();
  const ringfall = (fn, arg) => page.evaluate(([f, a]) => window.ringfall[f](a), [fn, arg]);
  const stored = () => page.evaluate(() => Object.fromEntries(Object.entries(localStorage).filter(([k]) => k.startsWith('ringfall:'))));
  const levelBefore = (await ringfall('ui', 'levelText')).text;

  const start = await uiCentre('tapToStart');
  await page.touchscreen.tap(start.x, start.y);
  await page.waitForFunction(() => !window.ringfall.active('tapToStart'), null, { timeout: 10000 });

  // Each drag goes the same way across the lower screen, so the tower keeps turning until the
  // ball finds its way down to a hazard or to the finish.
  const box = await canvasBox();
  const y = box.y + box.h * 0.7;
  // The controls that end a run: the level-complete screen's, or the death screen's.
  const runEnd = () => page.evaluate(() => ['continueBTN', 'reviveBTN', 'restartBTN'].find((n) => window.ringfall.active(n)) || null);
  let ended = null, firstTurn = null, drags = 0;
  for (; drags < 200 && !ended; ++drags) {
    const yaw = firstTurn === null ? (await ringfall('transform', 'Base')).yaw : 0;
    await touch('touchStart', [{ x: box.x + box.w * 0.45, y }]);
    for (let k = 1; k <= 6; ++k) await touch('touchMove', [{ x: box.x + box.w * (0.45 + 0.015 * k), y }]);
    await touch('touchEnd', []);
    await waitFrames(2);
    if (firstTurn === null) firstTurn = Math.abs((await ringfall('transform', 'Base')).yaw - yaw);
    ended = await runEnd();
  }
  assert.ok(firstTurn > 5, `a drag turned the tower by only ${firstTurn} degrees`);
  assert.ok(ended, 'the run did not end');
  const afterRun = await stored();
  // The ball buzzes the phone for 20 ms as it lands (vibration is on in a new profile).
  const buzzes = await page.evaluate(() => window.__vibrations.map((p) => [].concat(p)));
  assert.ok(buzzes.length > 0, 'no vibration during the run');
  assert.ok(buzzes.every((p) => p.includes(20)), `vibrations: ${JSON.stringify(buzzes.slice(0, 5))}`);

  await load();
  const afterReload = await stored();
  for (const [key, value] of Object.entries(afterRun)) {
    if (key === 'ringfall:lastTime') continue;  // the game stamps every start
    assert.equal(afterReload[key], value, `${key} after the reload`);
  }
  if (ended === 'continueBTN') {
    assert.equal(afterRun['ringfall:currentLevel'], 'i:1', 'the won level is saved');
    const levelAfter = (await ringfall('ui', 'levelText')).text;
    assert.notEqual(levelAfter, levelBefore, 'the menu shows the next level');
    assert.match(levelAfter, /\b2\b/);
  }
  console.log(`run ended with ${ended} after ${drags} drags; saved: ${Object.keys(afterRun).length} keys`);
}

test('WebGL 2 draws the 3D scene and the UI text (the engine gallery)', async () => {
  await load('?scene=gallery');
  await waitFrames(20);
  const shot = decodePng(await page.locator('#canvas').screenshot());
  const colours = new Set();
  let lit = 0;
  for (let i = 0; i < shot.pixels.length; i += shot.channels) {
    const [r, g, b] = [shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]];
    colours.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
    if (r + g + b > 60) ++lit;
  }
  assert.ok(lit > 0.5 * shot.width * shot.height, `only ${lit} of ${shot.width * shot.height} pixels are drawn`);
  assert.ok(colours.size > 50, `only ${colours.size} colours on the screen`);
  // Its button answers a tap through the UI's event system.
  const play = await uiCentre('PlayButton');
  assert.equal(play.text, 'Play');
  const pressed = page.waitForEvent('console', { predicate: (m) => m.text().includes('button pressed'), timeout: 10000 });
  await page.touchscreen.tap(play.x, play.y);
  await pressed;
});

test('no script errors on the way', () => {
  assert.deepEqual(pageErrors, []);
});
