// What a phone downloads for the web build and how fast it starts and draws: each file of the build
// raw, gzip (level 9) and brotli (quality 11) as a server would send it, what the first visit
// downloads in all, the packed data split by its folders; then, in headless Chromium, the time to
// the first frame on a fresh visit (cold) and on the next one (warm: the service worker's copy), on
// the loopback and on throttled links, and the frames per second at one and three device pixels per
// CSS pixel.
//
//   node web/measure.mjs [--dist DIR] [--runs N] [--links LIST] [--stay SECONDS] [--fps SECONDS]
//
// --links lists MBITS/LATENCY_MS pairs besides the loopback, "9/60 1.6/150" by default (a good
// and a poor mobile link); --runs 0 measures bytes only. Each run makes three visits, each lasting
// --stay seconds (5 by default, a player's look at the menu): the first downloads the game, the
// second starts from the service worker's copy and compiles the module again, and the browser keeps
// the compiled code with that copy once the game has run a while, so later visits (the third)
// start without compiling.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, gzipSync, constants as zlib } from 'node:zlib';
import { serve } from './serve.mjs';

const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const dist = opt('--dist', fileURLToPath(new URL('./dist', import.meta.url)));
const runs = Number(opt('--runs', '3'));
const links = opt('--links', '9/60 1.6/150').split(/\s+/).filter(Boolean).map((l) => l.split('/').map(Number));
const fpsSeconds = Number(opt('--fps', '6'));
const staySeconds = Number(opt('--stay', '5'));

const kib = (n) => (n / 1024).toFixed(1).padStart(9);
const gz = (b) => gzipSync(b, { level: 9 }).length;
const br = (b) => brotliCompressSync(b, { params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: b.length } }).length;
const row = (name, r) => `${name.padEnd(40)}${kib(r.raw)}  ${kib(r.gz)}  ${kib(r.br)}`;

// What the service worker keeps is what a first visit downloads (the page, the module, the data,
// the manifest and the small icon); the browser fetches the large icons only to install the game.
const worker = readFileSync(join(dist, 'sw.js'), 'utf8');
const kept = new Set(JSON.parse(/const FILES = (\[.*?\]);/s.exec(worker)[1]).map((f) => (f === './' ? 'index.html' : f)));
kept.add('sw.js');

// The first frame waits for the page, the script, the module and the data alone; the fonts that
// come apart from the data are fetched with them only for a language that needs them (Chinese and
// Japanese), for every other language once the game shows.
const late = (name) => name.endsWith('.ttf');
const needed = (name) => name === 'index.html' || /^ringfall\.[0-9a-f]+\.(js|wasm|data)$/.test(name);

console.log(`${'file'.padEnd(40)}  raw KiB   gzip KiB brotli KiB`);
const sum = () => ({ raw: 0, gz: 0, br: 0 });
const first = sum(), all = sum(), frame = sum();
for (const name of readdirSync(dist).sort()) {
  const path = join(dist, name);
  if (!statSync(path).isFile() || name.endsWith('.br')) continue;  // the server's compressed copies
  const body = readFileSync(path);
  const r = { raw: body.length, gz: gz(body), br: br(body) };
  for (const k in all) {
    all[k] += r[k];
    if (kept.has(name)) first[k] += r[k];
    if (needed(name)) frame[k] += r[k];
  }
  console.log(row(name + (!kept.has(name) ? ' (install only)' : late(name) ? ' (after the first frame*)' : ''), r));
}
console.log(row('first visit', first));
console.log(row('before the first frame', frame));
console.log(row('everything', all));
if (readdirSync(dist).some(late)) console.log('* before it in Chinese and Japanese');

// The packer writes the data file's table of contents into the script.
const find = (pattern) => join(dist, readdirSync(dist).find((n) => pattern.test(n)));
const script = readFileSync(find(/^ringfall\..*\.js$/), 'utf8');
const data = readFileSync(find(/^ringfall\..*\.data$/));
const toc = /loadPackage\((\{"files":.*?\})\)/s.exec(script);
if (toc) {
  const groups = new Map();
  for (const f of JSON.parse(toc[1]).files) {
    const parts = f.filename.split('/').filter(Boolean);
    const group = parts.length > 1 ? `/${parts.slice(0, -1).join('/')}/` : f.filename;
    const g = groups.get(group) || { raw: 0, parts: [] };
    g.raw += f.end - f.start;
    g.parts.push(data.subarray(f.start, f.end));
    groups.set(group, g);
  }
  console.log(`\n${'inside the data file, by folder'.padEnd(40)}  raw KiB   gzip KiB brotli KiB`);
  for (const [group, g] of [...groups].sort((a, b) => b[1].raw - a[1].raw)) {
    const body = Buffer.concat(g.parts);
    console.log(row(group, { raw: g.raw, gz: gz(body), br: br(body) }));
  }
}

if (runs > 0) {
  const { launchChromium, phoneContext } = await import('./chromium.mjs');
  const { server, port } = await serve({ root: dist, port: 0, quiet: true });
  const browser = await launchChromium();
  const url = `http://127.0.0.1:${port}/`;
  const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

  async function throttle(context, page, link) {
    if (!link) return;
    const [mbits, latency] = link;
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency, downloadThroughput: (mbits * 1e6) / 8, uploadThroughput: (mbits * 1e6) / 8,
    });
  }
  // When the module was compiled, when main() started and when the first frame showed, from the
  // address's opening (the page's own figures count from its first script; a build from before the
  // page said when that ran counts from there).
  async function firstFrame(page) {
    await page.goto(url);
    await page.waitForFunction(() => window.ringfall && window.ringfall.firstFrameMs !== null, null, { timeout: 120000 });
    return page.evaluate(() => {
      const r = window.ringfall, at = (ms) => (typeof ms === 'number' ? ms + (r.pageMs || 0) : ms);
      return { compiled: at(r.compiledMs), loaded: at(r.loadedMs), first: at(r.firstFrameMs) };
    });
  }
  const show = (visits) => {
    // A build from before the page noted its compile time has none.
    const m = (key) => {
      const known = visits.map((v) => v[key]).filter((x) => typeof x === 'number');
      return (known.length ? median(known).toFixed(0) : '-').padStart(5);
    };
    return `${m('first')} (compiled ${m('compiled')}, main ${m('loaded')})`;
  };

  console.log(`\nfirst frame in headless Chromium (SwiftShader), median of ${runs} (ms from the address's opening;`);
  console.log(`in brackets when the module was compiled and main() started; visits ${staySeconds} s long):`);
  const kinds = ['first visit', 'second', 'later'];
  for (const link of [null, ...links]) {
    const visits = kinds.map(() => []);
    for (let i = 0; i < runs; ++i) {
      const context = await phoneContext(browser);
      for (const seen of visits) {
        const page = await context.newPage();
        await throttle(context, page, link);
        seen.push(await firstFrame(page));
        // The offline copy is complete once the service worker is active.
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForTimeout(staySeconds * 1000);
        await page.close();
      }
      await context.close();
    }
    console.log(`  ${link ? `${link[0]} Mbit/s + ${link[1]} ms` : 'localhost'}`);
    kinds.forEach((kind, k) => console.log(`    ${kind.padEnd(12)} ${show(visits[k])}   (${visits[k].map((x) => x.first.toFixed(0)).join(', ')})`));
  }

  if (fpsSeconds > 0) {
    console.log(`\nframes per second on the menu over ${fpsSeconds} s, after ${fpsSeconds} s to settle:`);
    for (const scale of [1, 3]) {
      const context = await phoneContext(browser, { deviceScaleFactor: scale });
      const page = await context.newPage();
      await firstFrame(page);
      await page.waitForTimeout(fpsSeconds * 1000);
      const a = await page.evaluate(() => ({ f: window.ringfall.probe().frames, t: performance.now() }));
      await page.waitForTimeout(fpsSeconds * 1000);
      const b = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { f: window.ringfall.probe().frames, t: performance.now(), bw: c.width, bh: c.height, cw: c.clientWidth,
                 aa: c.getContext('webgl2').getContextAttributes().antialias };
      });
      const fps = ((b.f - a.f) * 1000) / (b.t - a.t);
      console.log(`  ${scale} device pixel${scale > 1 ? 's' : ''}: ${fps.toFixed(1)} fps, drawing ${b.bw}x${b.bh} (${(b.bw / b.cw).toFixed(2)} buffer pixels per CSS pixel), ${b.aa ? 'multisampled' : 'no multisampling'}`);
      await context.close();
    }
  }
  await browser.close();
  server.close();
}
