// What a phone downloads for the web build and how long the first frame takes: each file of the
// build raw, gzip (level 9) and brotli (quality 11) as a server would send it, the packed data split
// by the files inside it, then the time to the first frame in headless Chromium (median of a few
// fresh page loads, no cache).
//
//   node web/measure.mjs [--dist DIR] [--runs N] [--network MBITS,LATENCY_MS]
//
// --network throttles the page's downloads the way the DevTools do (e.g. 9,60 for a good 4G link).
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
const runs = Number(opt('--runs', '5'));
const network = opt('--network', '');

const kib = (n) => (n / 1024).toFixed(1).padStart(9);
const gz = (b) => gzipSync(b, { level: 9 }).length;
const br = (b) => brotliCompressSync(b, { params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: b.length } }).length;

console.log('file                                   raw KiB   gzip KiB brotli KiB');
const total = { raw: 0, gz: 0, br: 0 };
for (const name of readdirSync(dist).sort()) {
  const path = join(dist, name);
  if (!statSync(path).isFile()) continue;
  const body = readFileSync(path);
  const row = { raw: body.length, gz: gz(body), br: br(body) };
  for (const k in total) total[k] += row[k];
  console.log(`${name.padEnd(36)}${kib(row.raw)}  ${kib(row.gz)}  ${kib(row.br)}`);
}
console.log(`${'all'.padEnd(36)}${kib(total.raw)}  ${kib(total.gz)}  ${kib(total.br)}`);

// The packer writes the data file's table of contents into the script.
const script = readFileSync(join(dist, 'ringfall.js'), 'utf8');
const data = readFileSync(join(dist, 'ringfall.data'));
const toc = /loadPackage\((\{"files":.*?\})\)/s.exec(script);
if (toc) {
  const groups = new Map();
  for (const f of JSON.parse(toc[1]).files) {
    const parts = f.filename.split('/').filter(Boolean);
    const group = parts.length > 2 ? `/${parts[0]}/${parts[1]}/` : f.filename;
    const g = groups.get(group) || { raw: 0, parts: [] };
    g.raw += f.end - f.start;
    g.parts.push(data.subarray(f.start, f.end));
    groups.set(group, g);
  }
  console.log('\ninside ringfall.data                   raw KiB   gzip KiB brotli KiB');
  for (const [group, g] of [...groups].sort((a, b) => b[1].raw - a[1].raw)) {
    const body = Buffer.concat(g.parts);
    console.log(`${group.padEnd(36)}${kib(g.raw)}  ${kib(gz(body))}  ${kib(br(body))}`);
  }
}

if (runs > 0) {
  const { launchChromium, phoneContext } = await import('./chromium.mjs');
  const { server, port } = await serve({ root: dist, port: 0, quiet: true });
  const browser = await launchChromium();
  const first = [], ready = [];
  for (let i = 0; i < runs; ++i) {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    if (network) {
      const [mbits, latency] = network.split(',').map(Number);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency, downloadThroughput: (mbits * 1e6) / 8, uploadThroughput: (mbits * 1e6) / 8,
      });
    }
    await page.goto(`http://127.0.0.1:${port}/`);
    await page.waitForFunction(() => window.ringfall && window.ringfall.firstFrameMs !== null, null, { timeout: 60000 });
    const t = await page.evaluate(() => ({ first: window.ringfall.firstFrameMs, ready: window.ringfall.loadedMs }));
    first.push(t.first);
    ready.push(t.ready);
    await context.close();
  }
  await browser.close();
  server.close();
  const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
  const link = network ? `a ${network.split(',')[0]} Mbit/s link with ${network.split(',')[1]} ms latency` : 'localhost';
  console.log(`\nfirst frame in headless Chromium (SwiftShader), ${runs} fresh loads over ${link}:`);
  console.log(`  module and data ready: median ${median(ready).toFixed(0)} ms; first frame shown: median ${median(first).toFixed(0)} ms (all: ${first.map((x) => x.toFixed(0)).join(', ')})`);
}
