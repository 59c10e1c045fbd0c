// Lays out web/dist from the browser module: every file that never changes under its name gets its
// content's hash in that name (ringfall.3f2a9c1d.wasm), so a server can let browsers keep it for a
// year and a new build can never be mixed with an old one; the page, the service worker and the
// manifest keep their names and carry the table of the hashed ones.
//
//   node web/package.mjs --module DIR --icons DIR --dist DIR
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { basename, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompress, constants as zlib } from 'node:zlib';

const args = process.argv.slice(2);
const opt = (name) => {
  const i = args.indexOf(name);
  if (i < 0 || i + 1 >= args.length) {
    console.error(`package: ${name} DIR is missing`);
    process.exit(2);
  }
  return args[i + 1];
};
const moduleDir = opt('--module'), iconDir = opt('--icons'), dist = opt('--dist');
const web = fileURLToPath(new URL('.', import.meta.url));

const hash = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 10);

// A rebuilt dist holds only this build's files.
rmSync(dist, { recursive: true, force: true });
mkdirSync(dist, { recursive: true });

const files = {};  // plain name -> { name: hashed name, size }
function place(path, edit = (bytes) => bytes) {
  const bytes = edit(readFileSync(path));
  const ext = extname(path);
  const name = `${basename(path, ext)}.${hash(bytes)}${ext}`;
  writeFileSync(join(dist, name), bytes);
  files[basename(path)] = { name, size: bytes.length };
}
// emscripten gives every packing of the data a random id, read only by a cache of the data in
// IndexedDB that this game does not use: the data's hash stands in for it, so that the same sources
// make the same files, and a build deployed again is not a new build for the players.
const dataHash = hash(readFileSync(join(moduleDir, 'ringfall.data')));
place(join(moduleDir, 'ringfall.js'), (bytes) =>
  Buffer.from(bytes.toString('utf8').replace(/"package_uuid":"[^"]*"/, `"package_uuid":"${dataHash}"`)));
for (const f of ['ringfall.wasm', 'ringfall.data']) place(join(moduleDir, f));
// The fonts that are not packed with the data: the page fetches them by name.
const fonts = readdirSync(moduleDir).filter((n) => n.endsWith('.ttf')).sort();
for (const f of fonts) place(join(moduleDir, f));
for (const f of readdirSync(iconDir).filter((n) => n.endsWith('.png')).sort()) place(join(iconDir, f));

const manifest = JSON.parse(readFileSync(join(web, 'manifest.json'), 'utf8'));
for (const icon of manifest.icons) icon.src = files[icon.src].name;
const manifestBytes = JSON.stringify(manifest, null, 1);
const manifestName = `manifest.${hash(manifestBytes)}.webmanifest`;
writeFileSync(join(dist, manifestName), manifestBytes);

// The build's name: the hash of everything in it, page included.
const page = readFileSync(join(web, 'index.html'), 'utf8')
  .replaceAll('ringfall.js', files['ringfall.js'].name)
  .replaceAll('ringfall.wasm', files['ringfall.wasm'].name)
  .replaceAll('ringfall.data', files['ringfall.data'].name)
  .replaceAll('manifest.webmanifest', manifestName)
  .replaceAll('app-192.png', files['app-192.png'].name)
  .replace('/*SIZES*/{}', JSON.stringify({ wasm: files['ringfall.wasm'].size, data: files['ringfall.data'].size }))
  .replace('/*FONTS*/{}', JSON.stringify(Object.fromEntries(fonts.map((f) => [f, files[f].name]))));
const version = hash(page + Object.values(files).map((f) => f.name).join());
writeFileSync(join(dist, 'index.html'), page.replace('%VERSION%', version));

// The service worker keeps exactly this build for offline starts: the browser fetches the large
// home-screen icons itself when the game is installed.
const keep = ['./', ...Object.entries(files).filter(([plain]) => !plain.endsWith('-512.png')).map(([, f]) => f.name), manifestName];
const worker = readFileSync(join(web, 'sw.js'), 'utf8')
  .replace("'%VERSION%'", JSON.stringify(version))
  .replace('/*FILES*/[]', JSON.stringify(keep));
writeFileSync(join(dist, 'sw.js'), worker);

// Every file but the small ones and the pictures (PNG is compressed already) also as name.br,
// compressed as hard as brotli goes, for servers that send a file's compressed copy when there is
// one (nginx's brotli_static, ours): compressing on each request cannot take that time, and the
// module comes 70 KiB smaller than at the quality a server can afford per request.
const squeeze = promisify(brotliCompress);
const worth = (n) => !n.endsWith('.png') && statSync(join(dist, n)).size > 1024;
await Promise.all(readdirSync(dist).filter(worth).map(async (n) => {
  const body = readFileSync(join(dist, n));
  const br = await squeeze(body, { params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: body.length } });
  writeFileSync(join(dist, `${n}.br`), br);
}));
console.log(`web build ${version}: ${keep.length} files in ${dist}`);
