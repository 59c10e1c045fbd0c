// The web build on a phone in portrait: headless Chromium (the system's, found on PATH) with a touch
// screen, driven by playwright-core. The game reports what it saw through window.ringfall (the
// page's wrapper around the module's debug hooks). Besides playing: installing, offline starts,
// caching, the safe area, landscape, a lost graphics context, the bot, and a browser without WebGL 2.
//
//   RINGFALL_WEB_DIST=build/web/dist node --test web/tests/browser.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, phoneContext, PHONE } from '../chromium.mjs';
import { serve } from '../serve.mjs';
import { decodePng } from './png.mjs';

const dist = process.env.RINGFALL_WEB_DIST || fileURLToPath(new URL('../dist', import.meta.url));
// Screenshots to look at: next to the build.
const shots = join(dist, '..', 'screenshots');
mkdirSync(shots, { recursive: true });
const MAX_BUFFER_SIDE = 1920;  // web_window.cpp caps the drawing buffer's longest side

let server, base, browser, context, page;
const pageErrors = [];
const consoleLines = [];
const requests = [];  // every path the server was asked for

before(async () => {
  const served = await serve({ root: dist, port: 0, quiet: true, requests });
  server = served.server;
  base = `http://127.0.0.1:${served.port}/`;
  browser = await launchChromium();
  context = await phoneContext(browser, { locale: 'de-DE' });
  page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  page.on('console', (m) => {
    consoleLines.push({ type: m.type(), text: m.text() });
    if (m.type() === 'error') pageErrors.push(m.text());
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

const probe = () => page.evaluate(() => window.ringfall.probe());

// The drawing resolution stays put (?resolution=fixed) so that buffer pixels keep their meaning
// from one step of a test to the next.
async function load(query = '?resolution=fixed') {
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

// The browser sound contexts the game has opened.
const audioContexts = () => page.evaluate(() => Object.values(AL.contexts).filter(Boolean).length);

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

test('the page loads, draws a first frame and fills a portrait phone screen edge to edge', async () => {
  const times = await load();
  console.log(`first frame ${times.first.toFixed(0)} ms after the page started (module and data ready at ${times.loaded.toFixed(0)} ms)`);
  assert.equal(await page.isVisible('#loading'), false, 'the loading overlay leaves with the first frame');
  const b = await canvasBox();
  assert.deepEqual([b.x, b.y, b.w, b.h], [0, 0, PHONE.width, PHONE.height], 'no bars: the canvas is the screen');
  // The drawing buffer follows the device pixels (capped; lowered while frames are slow, but not
  // here: ?resolution=fixed).
  assert.ok(b.bh <= MAX_BUFFER_SIDE && b.bh >= PHONE.height, `buffer ${b.bw}x${b.bh}`);
  near(b.bw / b.bh, PHONE.width / PHONE.height, 0.01, 'buffer aspect');
  const p = await probe();
  assert.deepEqual(p.screen, [b.bw, b.bh], 'the game draws into the whole buffer');
  assert.deepEqual(p.safeArea, [0, 0, b.bw, b.bh], 'a screen without a notch is all safe');
  assert.equal(p.store, 'localStorage');
  // The engine's lines reach the console at their own level.
  assert.ok(consoleLines.some((l) => l.type === 'log' && l.text.startsWith('renderer: ')), 'the renderer line is a plain log line');
  assert.ok(!consoleLines.some((l) => l.type === 'warning' && l.text.startsWith('renderer: ')));
  assert.equal(await audioContexts(), 0, 'no sound is opened before the first touch');
});

test('a touch where the bars used to be reaches the game', async () => {
  const before = await probe();
  const b = await canvasBox();
  for (const y of [3, PHONE.height - 3]) {
    await page.touchscreen.tap(PHONE.width * 0.5, y);
    await waitFrames(2);
    const p = await probe();
    near(p.lastPress[1], b.bh - (y * b.bh) / b.h, 6, `a tap ${y} pixels from the top`);
  }
  assert.equal((await probe()).presses, before.presses + 2);
  assert.equal(await page.evaluate(() => window.ringfall.fullscreenAsked), true, 'the first tap asks for full screen');
  assert.equal(await audioContexts(), 1, 'the first tap opens the sound');
});

test('the controls stay inside the safe area of a notched phone', async () => {
  const top = (await page.evaluate(() => window.ringfall.ui('levelText'))).y;
  // The notch and the home bar, as the browser reports them through env(safe-area-inset-*).
  await page.evaluate(() => { document.getElementById('safe').style.padding = '47px 0px 34px 0px'; });
  await waitFrames(3);
  const b = await canvasBox();
  const scale = b.bh / b.h;
  const p = await probe();
  near(p.safeArea[1], 34 * scale, 1, 'safe area bottom');
  near(p.safeArea[3], b.bh - (47 + 34) * scale, 1, 'safe area height');
  const level = await page.evaluate(() => window.ringfall.ui('levelText'));
  assert.ok(level.y + level.h <= b.bh - 47 * scale + 1, 'the level line is below the notch');
  assert.ok(level.y < top, 'and moved down with the safe area');
  await page.evaluate(() => { document.getElementById('safe').style.padding = ''; });
  await waitFrames(3);
  assert.deepEqual((await probe()).safeArea, [0, 0, b.bw, b.bh]);
});

test('landscape shows the game at the screen\'s height, a hint to turn, and the sides turn the tower', async () => {
  await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  await waitFrames(3);
  const b = await canvasBox();
  near(b.h, PHONE.width, 1, 'height');
  near(b.w / b.h, 9 / 16, 0.01, 'aspect');
  near(b.x, (PHONE.height - b.w) / 2, 1, 'centred');
  assert.deepEqual((await probe()).screen, [b.bw, b.bh]);
  assert.equal(await page.isVisible('#turn'), true, 'the hint to turn the phone');
  assert.match(await page.textContent('#turn'), /Handy hochkant/, 'in the browser\'s language');
  await page.screenshot({ path: join(shots, 'landscape.png') });
  // A drag on the left side, outside the game's frame, still moves the game's pointer.
  const before = await probe();
  await touch('touchStart', [{ x: 40, y: 200 }]);
  await touch('touchMove', [{ x: 90, y: 200 }]);
  await waitFrames(2);
  const p = await probe();
  assert.equal(p.presses, before.presses + 1);
  assert.ok(p.pointer[0] < 0, `the pointer is left of the frame (${p.pointer[0]})`);
  await touch('touchEnd', []);
  await page.setViewportSize({ width: PHONE.width, height: PHONE.height });
  await waitFrames(3);
  assert.equal(await page.isVisible('#turn'), false);
  await page.screenshot({ path: join(shots, 'portrait.png') });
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
  // Up at the screen's top edge: still a release.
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

test('a back gesture closes the open shop; with nothing open it says how to leave; a second one leaves', async () => {
  await load();
  const spot = await at(0.5, 0.6);
  await page.touchscreen.tap(spot.page.x, spot.page.y);
  // Reloaded on the history entry that the touch added, the page guards the back gesture afresh.
  await page.reload();
  await page.waitForFunction(() => window.ringfall && window.ringfall.firstFrameMs !== null, null, { timeout: 60000 });
  await page.evaluate(() => { window.__same = true; });
  const shop = await uiCentre('shopEntry');
  await page.touchscreen.tap(shop.x, shop.y);
  await page.waitForFunction(() => window.ringfall.active('shop'), null, { timeout: 5000 });
  await page.goBack();
  await page.waitForFunction(() => !window.ringfall.active('shop'), null, { timeout: 5000 });
  await waitFrames(3);
  assert.equal(await page.evaluate(() => window.__same), true, 'the shop closed and the game stayed');
  assert.equal(await page.evaluate(() => document.getElementById('toast').classList.contains('gone')), true,
    'closing a box says nothing about leaving');
  assert.ok(await page.evaluate(() => window.ringfall.active('shopEntry')), 'the menu is back');
  await page.touchscreen.tap(spot.page.x, spot.page.y);
  await page.goBack();
  await waitFrames(3);
  assert.equal(await page.evaluate(() => window.__same), true, 'still the same game');
  assert.match(await page.textContent('#toast'), /Noch einmal zurück/);
  assert.equal(await page.evaluate(() => document.getElementById('toast').classList.contains('gone')), false);
  await page.goBack();
  await page.waitForFunction(() => !window.__same);
  await load();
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

// Other pages on the game's address share its storage and may fill it: the game then keeps what the
// browser refuses, reads it back (a switch still switches), and stores it once there is room.
test('with the storage full the game keeps its writes, and stores them once there is room again', async () => {
  const phonePage = page;
  const full = await phoneContext(browser, { deviceScaleFactor: 1 });
  page = await full.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  cdp = null;
  const stored = (key) => page.evaluate((k) => localStorage.getItem('ringfall:' + k), key);
  const setting = (key) => page.evaluate((k) => window.ringfall.setting(k).int, key);
  const tapOn = async (name) => {
    const c = await uiCentre(name);
    await page.touchscreen.tap(c.x, c.y);
    await waitFrames(3);
  };
  const fill = () => {
    for (let chunk = 'x'.repeat(1 << 20), n = 0; chunk.length > 0;) {
      try { localStorage.setItem('other:' + n++, chunk); } catch { chunk = chunk.slice(0, chunk.length >> 1); }
    }
  };
  try {
    // The browser still takes a value in place of one as long, but no new item.
    await load();
    assert.equal(await stored('soundsOn'), null, 'a fresh profile');
    await page.evaluate(fill);
    await tapOn('settingsButton');
    await tapOn('soundToggle');
    assert.equal(await setting('soundsOn'), 0);
    assert.equal(await stored('soundsOn'), null, 'the browser refused it');
    assert.equal((await probe()).unsaved, true);
    await tapOn('soundToggle');
    assert.equal(await setting('soundsOn'), 1, 'sound comes back on');
    assert.equal(await page.evaluate(() => window.ringfall.active('soundoff')), false);
    // Room again: the next write takes the one still waiting with it.
    await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('other:')).forEach((k) => localStorage.removeItem(k)));
    await tapOn('vibrationToggle');
    assert.deepEqual([await stored('soundsOn'), await stored('vibrateOn')], ['i:1', 'i:0']);
    assert.equal((await probe()).unsaved, false);
    // A game started with the storage full still reads the profile in it.
    await page.evaluate(fill);
    await load();
    assert.equal((await probe()).store, 'localStorage');
    assert.equal(await setting('vibrateOn'), 0);
  } finally {
    await full.close();
    page = phonePage;
    cdp = null;
  }
});

// Each tab keeps the whole profile in memory and writes it through: an older tab that went on
// would put its stale copy over the newer tab's saves.
test('a newer tab takes the game over: the older one stops and falls silent, and a tap there takes it back', async () => {
  await load();
  const spot = await at(0.5, 0.6);
  await page.touchscreen.tap(spot.page.x, spot.page.y);  // opens the sound
  await page.waitForFunction(() => Object.values(AL.contexts).some((c) => c && c.audioCtx.state === 'running'));
  const newer = await context.newPage();
  newer.on('pageerror', (e) => pageErrors.push(e.message));
  const firstFrame = (p) => p.waitForFunction(() => window.ringfall && window.ringfall.firstFrameMs !== null, null, { timeout: 60000 });
  const frames = (p) => p.evaluate(() => window.ringfall.probe().frames);
  try {
    await newer.goto(base + '?resolution=fixed');
    await firstFrame(newer);
    await page.waitForFunction(() => window.ringfall.events.includes('taken-over'));
    const stoppedAt = await frames(page);
    await newer.waitForFunction((n) => window.ringfall.probe().frames > n, (await frames(newer)) + 10);
    assert.equal(await frames(page), stoppedAt, 'the older tab runs no frame, so it saves nothing');
    assert.match(await page.textContent('#message'), /anderen Tab/);
    // Coming back to the older tab does not start its sound again.
    await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    await page.waitForTimeout(200);
    assert.deepEqual(await page.evaluate(() => Object.values(AL.contexts).filter(Boolean).map((c) => c.audioCtx.state)), ['suspended']);
    // A tap on the notice plays here again, and the other tab steps aside in turn.
    const reloaded = page.waitForEvent('framenavigated');
    await page.touchscreen.tap(spot.page.x, spot.page.y);
    await reloaded;
    await firstFrame(page);
    await newer.waitForFunction(() => window.ringfall.events.includes('taken-over'));
    assert.equal(await page.evaluate(() => window.ringfall.events.includes('taken-over')), false);
  } finally {
    await newer.close();
  }
});

test('the address chooses the ad network and the clock: a house card comes up for the shop\'s video offer and closes', async () => {
  await load('?resolution=fixed&ads=sim:house=1,fill=1,latency=0.2&clock=2027-01-03T09:00');
  // The profile stamps the launch with the game's clock, not the machine's.
  const stamp = (await page.evaluate(() => window.ringfall.setting('lastTime'))).string;
  assert.match(stamp, /^2027#1#3#/, `launch stamped ${stamp}`);

  const tapOn = async (name) => {
    const c = await uiCentre(name);
    await page.touchscreen.tap(c.x, c.y);
    await waitFrames(3);
  };
  await tapOn('shopEntry');
  await tapOn('page_1');
  // The first offer of the stamina page is paid with a video; its price takes taps once the network
  // has filled one.
  await page.waitForFunction(() => window.ringfall.ui('pricePill').interactable, null, { timeout: 20000 });
  await tapOn('pricePill');
  await page.waitForFunction(() => window.ringfall.active('adCard'), null, { timeout: 5000 });
  await tapOn('adClose');
  await page.waitForFunction(() => !window.ringfall.active('adCard'), null, { timeout: 5000 });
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
  // At a fixed drawing resolution: with the resolution adapting, the same drags sometimes leave the
  // ball on level 1 for 400 drags (followed up on the web issue); adapting has a test of its own.
  await load('?resolution=fixed');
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
  // A tower turning one way at a steady pace can stay in step with the ball's bounce, so that every
  // landing finds a safe segment under it for a long while. The drags' lengths and the pauses between
  // them follow a fixed irregular sequence, which keeps them out of step with any bounce.
  let draw = 12345;
  const next = (n) => {
    draw = (draw * 1103515245 + 12345) % 2147483648;
    return Math.floor((draw / 2147483648) * n);
  };
  // A drag turns the tower the same way whatever the frame rate, but the game time a drag takes
  // follows the browser's frames, so a fast page may need twice the drags of a slow one.
  for (; drags < 800 && !ended; ++drags) {
    const yaw = firstTurn === null ? (await ringfall('transform', 'Base')).yaw : 0;
    await touch('touchStart', [{ x: box.x + box.w * 0.45, y }]);
    const step = 0.01 * (1 + next(4));
    for (let k = 1; k <= 6; ++k) await touch('touchMove', [{ x: box.x + box.w * (0.45 + step * k), y }]);
    await touch('touchEnd', []);
    await waitFrames(1 + next(4));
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

// The Chinese and Japanese face is a third of the first download, and no other language's menu
// draws with it: it comes with the game for those two languages, after the first frame otherwise.
test('the Chinese and Japanese face comes before the first frame only where the language needs it', async () => {
  const fontStart = (p) => p.evaluate(() => {
    const font = performance.getEntriesByType('resource').find((e) => e.name.endsWith('.ttf'));
    return { at: font ? font.startTime : null, first: window.ringfall.firstFrameMs, loaded: window.ringfall.loadedMs };
  });
  await load();
  await page.waitForFunction(() => window.ringfall.fontsLater === 1);
  const german = await fontStart(page);
  assert.ok(german.at > german.first, `German: the face was asked for at ${german.at} ms, the first frame showed at ${german.first} ms`);

  // A player who reads Dutch first, which the game does not speak, and Japanese next.
  const japanese = await phoneContext(browser, { locale: 'nl-NL' });
  await japanese.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'languages', { configurable: true, get: () => ['nl-NL', 'ja-JP', 'en'] });
  });
  try {
    const jp = await japanese.newPage();
    const warnings = [];
    jp.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
    await jp.goto(base);
    await jp.waitForFunction(() => window.ringfall && window.ringfall.firstFrameMs !== null, null, { timeout: 60000 });
    const t = await fontStart(jp);
    assert.ok(t.at !== null && t.at < t.loaded, `Japanese: the face was asked for at ${t.at} ms, main() started at ${t.loaded} ms`);
    assert.equal(await jp.evaluate(() => window.ringfall.fontsLater), undefined);
    assert.equal(await jp.evaluate(() => window.ringfall.probe().lang), 'ja_JP.UTF-8', 'the game speaks the page\'s language');
    assert.equal(await jp.evaluate(() => document.documentElement.lang), 'ja');
    assert.ok(!warnings.some((w) => w.includes('DroidSansFallbackFull.ttf not found')), warnings.join('\n'));
  } finally {
    await japanese.close();
  }
});

test('the page can be installed: a manifest with its icons and a service worker that controls it', async () => {
  await load();
  await page.evaluate(() => navigator.serviceWorker.ready);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of m.icons) {
      const bytes = new Uint8Array(await (await fetch(new URL(icon.src, link.href))).arrayBuffer());
      const view = new DataView(bytes.buffer);
      icons.push({ ...icon, width: view.getUint32(16), height: view.getUint32(20) });  // the PNG header
    }
    return { ...m, icons };
  });
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(manifest.name && manifest.short_name && manifest.theme_color && manifest.background_color);
  for (const [size, purpose] of [[192, 'any'], [512, 'any'], [512, 'maskable']]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}` && i.purpose === purpose);
    assert.ok(icon, `a ${purpose} icon of ${size} pixels`);
    assert.deepEqual([icon.width, icon.height], [size, size], `${icon.src} is drawn at its size`);
  }
  // Chromium's own verdict on installing the page; the test's browser profile is a private one,
  // which no page can be installed from.
  cdp ??= await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);
});

test('a second visit downloads only the page, and the game starts offline', async () => {
  await load();  // now under the service worker
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the service worker controls the page');
  requests.length = 0;
  const times = await load();
  const fetched = requests.filter((r) => r !== '/' && r !== '/sw.js' && r !== '/index.html');
  assert.deepEqual(fetched, [], 'the game\'s files come from the offline copy');
  // The menu's icons were painted by an earlier visit of this build and kept.
  const paintings = await page.evaluate(() => window.ringfall.paintings);
  assert.ok(paintings.kept > 0 && paintings.saved === 0, `the icons come from the cache: ${JSON.stringify(paintings)}`);
  console.log(`warm start: first frame ${times.first.toFixed(0)} ms`);
  await context.setOffline(true);
  try {
    await load('?lang=de&resolution=fixed');
    await waitFrames(10);
    const level = await page.evaluate(() => window.ringfall.ui('levelText'));
    assert.ok(level.found && level.text.length > 0, 'the menu is up without a network');
  } finally {
    await context.setOffline(false);
  }
  // The hashed files may be kept for a year; the page and the worker are checked every time.
  const headers = await page.evaluate(async () => {
    const wasm = [...document.querySelectorAll('script')].map((s) => s.textContent).join('').match(/ringfall\.[0-9a-f]{10}\.wasm/)[0];
    const get = async (u) => (await fetch(u, { cache: 'no-store' })).headers.get('cache-control');
    return { wasm: await get(wasm), page: await get('./'), worker: await get('sw.js') };
  });
  assert.match(headers.wasm, /immutable/);
  assert.equal(headers.page, 'no-cache');
  assert.equal(headers.worker, 'no-cache');
});

test('a new build is fetched in the background and taken whole at the next start', async () => {
  // A copy of the build on a server of its own, which then gets a "new build": the same files
  // under a new version.
  const root = mkdtempSync(join(tmpdir(), 'ringfall-update-'));
  cpSync(dist, root, { recursive: true });
  const served = await serve({ root, port: 0, quiet: true });
  const url = `http://127.0.0.1:${served.port}/?resolution=fixed`;
  const phone = await phoneContext(browser);
  const open = async () => {
    const p = await phone.newPage();
    await p.goto(url);
    await p.waitForFunction(() => window.ringfall && window.ringfall.firstFrameMs !== null, null, { timeout: 60000 });
    return p;
  };
  try {
    let p = await open();
    const old = await p.evaluate(() => window.ringfall.version);
    await p.evaluate(() => navigator.serviceWorker.ready);
    const deploy = (name) => {
      const path = join(root, name);
      writeFileSync(path, readFileSync(path, 'utf8').replaceAll(old, 'newbuild01'));
    };
    // Half deployed, the server has the new worker but still the old page, whose files the new
    // build lacks: the new worker keeps nothing and the old build stays.
    deploy('sw.js');
    const taken = await p.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      await r.update();
      while (r.installing) await new Promise((ok) => setTimeout(ok, 50));
      return { waiting: !!r.waiting, caches: await caches.keys() };
    });
    assert.deepEqual(taken, { waiting: false, caches: [`ringfall-${old}`] }, 'a new worker with the old page');
    deploy('index.html');
    // The open game and a reload keep the build they came with; the browser finds the new worker.
    await p.reload();
    await p.waitForFunction(() => window.ringfall && window.ringfall.firstFrameMs !== null, null, { timeout: 60000 });
    assert.equal(await p.evaluate(() => window.ringfall.version), old, 'no switch in the middle of a session');
    // (waitForFunction would take an async check's promise itself for a yes.)
    const found = await p.evaluate(() => new Promise((done) => {
      const until = Date.now() + 30000;
      const check = () => navigator.serviceWorker.getRegistration().then((r) => {
        if (r && r.waiting) done(true);
        else if (Date.now() > until) done(false);
        else setTimeout(check, 100);
      });
      check();
    }));
    assert.ok(found, 'the browser finds the new worker while the old build is open');
    // Closed and started again: the new build, and only its copy is kept.
    let version = old;
    for (let tries = 0; tries < 10 && version === old; ++tries) {
      await p.close();
      await new Promise((ok) => setTimeout(ok, 300));
      p = await open();
      version = await p.evaluate(() => window.ringfall.version);
    }
    assert.equal(version, 'newbuild01');
    assert.equal(await p.evaluate(() => window.ringfall.paintings.kept), 0, 'the new build paints its own icons');
    assert.deepEqual(await p.evaluate(() => caches.keys()), ['ringfall-newbuild01']);
  } finally {
    await phone.close();
    served.server.close();
    rmSync(root, { recursive: true, force: true });
  }
});

test('the game runs inside a frame of another page', async () => {
  const host = await phoneContext(browser);
  const p = await host.newPage();
  try {
    await p.setContent(`<body style="margin:0"><iframe src="${base}?resolution=fixed" style="border:0;width:100vw;height:100vh"></iframe></body>`);
    const frame = p.frames().find((f) => f !== p.mainFrame());
    await frame.waitForFunction(() => window.ringfall && window.ringfall.firstFrameMs !== null, null, { timeout: 60000 });
    await frame.waitForFunction(() => window.ringfall.probe().frames > 10);
    assert.equal((await frame.evaluate(() => window.ringfall.ui('levelText'))).found, true, 'the menu is up');
  } finally {
    await host.close();
  }
});

test('a lost graphics context comes back and the game goes on drawing', async () => {
  await load();
  const before = (await probe()).frames;
  await page.evaluate(() => { window.__lose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context'); window.__lose.loseContext(); });
  await page.waitForFunction(() => window.ringfall.events.includes('context-lost'));
  await page.evaluate(() => window.__lose.restoreContext());
  await page.waitForFunction(() => window.ringfall.events.includes('context-restored'), null, { timeout: 10000 });
  await waitFrames(10);
  assert.ok((await probe()).frames > before + 10, 'frames run on');
  assert.equal(await page.isVisible('#loading'), false, 'the message is gone');
  const shot = decodePng(await page.locator('#canvas').screenshot());
  const colours = new Set();
  for (let i = 0; i < shot.pixels.length; i += shot.channels * 7)
    colours.add(((shot.pixels[i] >> 4) << 8) | ((shot.pixels[i + 1] >> 4) << 4) | (shot.pixels[i + 2] >> 4));
  assert.ok(colours.size > 30, `only ${colours.size} colours after the restore`);
});

test('?bot plays level 1 to its end in the browser', async () => {
  const botContext = await phoneContext(browser, { deviceScaleFactor: 1 });
  await botContext.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'vibrate', { configurable: true, value: () => true });
  });
  const botPage = await botContext.newPage();
  botPage.on('pageerror', (e) => pageErrors.push(e.message));
  try {
    await botPage.goto(base + '?bot&seed=3');
    await botPage.waitForFunction(() => window.ringfall && window.ringfall.firstFrameMs !== null, null, { timeout: 60000 });
    await botPage.waitForFunction(() => window.ringfall.setting('currentLevel').int >= 1, null, { timeout: 150000, polling: 500 });
  } finally {
    await botContext.close();
  }
});

test('without WebGL 2 the page says so in the player\'s language and starts nothing', async () => {
  const bare = await phoneContext(browser, { locale: 'en-US' });
  await bare.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : real.call(this, kind, ...rest); };
  });
  const bared = await bare.newPage();
  const asked = [];
  bared.on('request', (r) => asked.push(new URL(r.url()).pathname));
  try {
    await bared.goto(base + '?lang=ja');
    await bared.waitForFunction(() => window.ringfall && window.ringfall.noWebgl);
    const text = await bared.textContent('#message');
    assert.match(text, /WebGL 2 が必要/);
    assert.equal(await bared.isVisible('#message'), true);
    await bared.waitForTimeout(500);
    assert.ok(!asked.some((p) => p.startsWith('/ringfall.')), `nothing of the game was fetched: ${asked.join(' ')}`);
  } finally {
    await bare.close();
  }
});

test('frames per second at one and three device pixels, the drawing resolution adapting', async () => {
  // Figures to read, not to hold a machine to: the software renderer's speed is this machine's.
  for (const scale of [1, 3]) {
    const c = await phoneContext(browser, { deviceScaleFactor: scale });
    const p = await c.newPage();
    try {
      await p.goto(base);
      await p.waitForFunction(() => window.ringfall && window.ringfall.firstFrameMs !== null, null, { timeout: 60000 });
      await p.waitForTimeout(4000);
      const a = await p.evaluate(() => ({ f: window.ringfall.probe().frames, t: performance.now() }));
      await p.waitForTimeout(3000);
      const b = await p.evaluate(() => {
        const c = document.getElementById('canvas');
        return { f: window.ringfall.probe().frames, t: performance.now(), ratio: c.width / c.clientWidth,
                 samples: c.getContext('webgl2').getContextAttributes().antialias };
      });
      const fps = ((b.f - a.f) * 1000) / (b.t - a.t);
      console.log(`${scale} device pixel(s) per CSS pixel: ${fps.toFixed(1)} fps, drawing ${b.ratio.toFixed(2)} pixels per CSS pixel`);
      assert.ok(b.ratio >= 0.75 - 1e-3 && b.ratio <= scale + 1e-3, `drawing ratio ${b.ratio}`);
      // This machine's renderer is SwiftShader: no multisampling on a software renderer.
      assert.equal(b.samples, false, 'a software renderer draws without multisampling');
    } finally {
      await c.close();
    }
  }
});

test('no script errors on the way', () => {
  assert.deepEqual(pageErrors, []);
});
