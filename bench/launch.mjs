// How long the desktop game takes to put its first frame in a window, and to exit after one frame:
// the time from starting the process to its "first frame is on the screen" line, the game's own
// figure on that line (from its static initialization on), and the whole run; and the process's
// peak resident memory (GNU time's maximum resident set size, in thousands of its kilobytes, as
// `/usr/bin/time -v` figures are quoted). Several builds can be compared in the same minutes: their
// runs take turns, so a machine whose speed drifts treats them alike.
//
//   node bench/launch.mjs [--runs N] [--size WxH] [--cold] GAME [GAME ...] [-- GAME OPTIONS]
//
// Each GAME is an executable (build/release/ringfall); options after -- go to every run besides
// --size (540x960 by default) and --frames 1. Each run gets a fresh profile folder. Each GAME has a
// cache folder of its own (XDG_CACHE_HOME: the driver's shader cache and the game's kept programs),
// filled by one run that is not counted, so that builds whose shaders differ do not undo each other's;
// --cold empties the game's kept programs before every run, as a first start finds it. Needs a display:
// keep one Xvfb running (Xvfb :77 -screen 0 1080x1920x24 &, DISPLAY=:77) rather than xvfb-run,
// which starts a server for every run and times it too.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const args = process.argv.slice(2);
const split = args.indexOf('--');
const own = split >= 0 ? args.slice(0, split) : args;
const extra = split >= 0 ? args.slice(split + 1) : [];
let runs = 9;
let size = '540x960';
let cold = false;
const games = [];
for (let i = 0; i < own.length; ++i) {
  if (own[i] === '--runs') runs = Number(own[++i]);
  else if (own[i] === '--size') size = own[++i];
  else if (own[i] === '--cold') cold = true;
  else games.push(own[i]);
}
if (!games.length || !(runs > 0)) {
  console.error('usage: node bench/launch.mjs [--runs N] [--size WxH] [--cold] GAME [GAME ...] [-- GAME OPTIONS]');
  process.exit(2);
}
if (!process.env.DISPLAY) {
  console.error('launch.mjs: no DISPLAY; start an Xvfb and set DISPLAY');
  process.exit(2);
}

function runOnce(game, cache) {
  if (cold) rmSync(join(cache, 'ringfall'), { recursive: true, force: true });
  return new Promise((resolve, reject) => {
    const profile = mkdtempSync(join(tmpdir(), 'ringfall-launch-'));
    const start = process.hrtime.bigint();
    const ms = () => Number(process.hrtime.bigint() - start) / 1e6;
    const peakFile = join(profile, 'peak');
    const gameArgs = ['--size', size, '--frames', '1', '--profile-dir', profile, ...extra];
    const child = spawn('/usr/bin/time', ['-f', '%M', '-o', peakFile, game, ...gameArgs], {
      stdio: ['ignore', 'ignore', 'pipe'],
      env: { ...process.env, XDG_CACHE_HOME: cache },
    });
    let shown = null, own = null, text = '';
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (chunk) => {
      text += chunk;
      const m = /first frame is on the screen (\d+) ms/.exec(text);
      if (m && shown === null) {
        shown = ms();
        own = Number(m[1]);
      }
    });
    child.on('error', reject);
    child.on('close', (code) => {
      const exit = ms();
      let peak = NaN;
      try {
        peak = Number(readFileSync(peakFile, 'utf8').trim().split('\n').pop()) / 1000;
      } catch {}
      rmSync(profile, { recursive: true, force: true });
      if (code !== 0 || shown === null) reject(new Error(`${game} exited with ${code} and showed no frame:\n${text}`));
      else resolve({ shown, own, exit, peak });
    });
  });
}

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const results = games.map(() => ({ shown: [], own: [], exit: [], peak: [] }));
const caches = games.map(() => mkdtempSync(join(tmpdir(), 'ringfall-launch-cache-')));
for (let g = 0; g < games.length; ++g) await runOnce(games[g], caches[g]);
for (let r = 0; r < runs; ++r)
  for (let g = 0; g < games.length; ++g) {
    const t = await runOnce(games[g], caches[g]);
    for (const k of Object.keys(t)) results[g][k].push(t[k]);
  }
for (const cache of caches) rmSync(cache, { recursive: true, force: true });
const fmt = (v, unit = 'ms', digits = 0) =>
  `${median(v).toFixed(digits)} ${unit} (${Math.min(...v).toFixed(digits)}-${Math.max(...v).toFixed(digits)})`;
console.log(`${size}, ${runs} runs each${cold ? ', no kept programs' : ''}, medians (least-most):`);
games.forEach((game, g) => {
  const r = results[g];
  console.log(`${game}\n  first frame on the screen ${fmt(r.shown)}, by the game's own clock ${fmt(r.own)}; whole run ${fmt(r.exit)}` +
    `\n  peak memory ${fmt(r.peak, 'MB', 1)}`);
});
