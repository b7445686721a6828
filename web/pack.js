// Writes the site from the linked game, its asset packages and the page's sources:
//   node web/pack.js SITE LINKED ICONS GAME_GLOBALS FULL_FONT PACKAGE...
// Every file but index.html and sw.js is copied under a name carrying its content's hash
// (tumblegrot.0123456789ab.wasm), so a server may keep it forever; the page is told the
// names and sizes, the service worker the names and the version; files of an older build
// are removed from SITE. The full UI font is there too, fetched only when a label wants a
// character the packaged cut lacks.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [site, linked, iconDir, globalsFile, fullFont, ...packages] = process.argv.slice(2);
if (!site || !linked || !iconDir || !globalsFile || !fullFont || packages.length === 0) {
  console.error('usage: node web/pack.js SITE LINKED ICONS GAME_GLOBALS FULL_FONT PACKAGE...');
  process.exit(2);
}
const sources = __dirname;
const globals = JSON.parse(fs.readFileSync(globalsFile, 'utf8'));
const name = globals.GameName || 'Tumblegrot';
// The main menu's own colours: its background and its title.
const BACKGROUND = '#0f0d17';
const TITLE = '#ffd94d';

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);
const written = new Set();
function write(file, bytes) {
  fs.writeFileSync(path.join(site, file), bytes);
  written.add(file);
}
// Writes bytes under base.HASH.ext and returns that name.
function hashed(base, bytes) {
  const ext = path.extname(base);
  const file = `${base.slice(0, -ext.length)}.${hashOf(bytes)}${ext}`;
  write(file, bytes);
  return file;
}
const read = (file) => fs.readFileSync(file);

fs.mkdirSync(site, { recursive: true });

// The packager stamps each package's loader with a random id that nothing here uses; the
// data's hash takes its place, so an unchanged package keeps its name from build to build.
const packs = packages.map((p) => {
  const data = read(path.join(linked, `${p}.data`));
  const loader = read(path.join(linked, `${p}.js`)).toString('utf8')
    .replace(/("package_uuid":\s*")[^"]*"/, `$1${hashOf(data)}"`);
  return { name: p, data: hashed(`${p}.data`, data), dataBytes: data.length,
    js: hashed(`${p}.js`, Buffer.from(loader)), jsBytes: Buffer.byteLength(loader) };
});
const wasm = read(path.join(linked, 'tumblegrot.wasm'));
const gameJs = read(path.join(linked, 'tumblegrot.js'));
const game = { wasm: hashed('tumblegrot.wasm', wasm), wasmBytes: wasm.length,
  js: hashed('tumblegrot.js', gameJs), jsBytes: gameJs.length };

const icons = fs.readdirSync(iconDir).filter((f) => f.endsWith('.png')).sort()
  .map((f) => ({ file: hashed(f, read(path.join(iconDir, f))), size: /-(\d+)\.png$/.exec(f)[1],
    maskable: f.includes('maskable') }));
const icon = (size, maskable) => icons.find((i) => i.size === String(size) && i.maskable === maskable).file;

const manifest = hashed('manifest.webmanifest', Buffer.from(JSON.stringify({
  name,
  short_name: name,
  description: 'A cave game: dig, collect the diamonds, mind the boulders, reach the exit.',
  id: './',
  start_url: './',
  scope: './',
  display: 'standalone',
  orientation: 'any',
  background_color: BACKGROUND,
  theme_color: BACKGROUND,
  icons: icons.map((i) => ({ src: i.file, sizes: `${i.size}x${i.size}`, type: 'image/png',
    purpose: i.maskable ? 'maskable' : 'any' })),
}, null, 2) + '\n'));

const page = hashed('page.js', read(path.join(sources, 'page.js')));
const font = hashed('DejaVuSans.ttf', read(fullFont));

// What the page loads, in order, with the bytes each holds (for the loading bar).
const files = { game, packages: packs, page, manifest, icons: icons.map((i) => i.file), font };
const all = [page, manifest, ...files.icons, game.js, game.wasm, ...packs.flatMap((p) => [p.js, p.data])];
const version = hashOf(Buffer.from(all.join('\n')));
files.version = version;

const fill = (text, values) => text.replace(/@(\w+)@/g, (m, k) => {
  if (!(k in values)) throw new Error(`pack.js: nothing to put in for ${m}`);
  return values[k];
});
write('index.html', fill(read(path.join(sources, 'index.html')).toString('utf8'), {
  NAME: name, BACKGROUND, TITLE, FILES: JSON.stringify(files), PAGE: page, MANIFEST: manifest,
  ICON: icon(192, false),
  PRELOADS: [game.js, ...packs.map((p) => p.js)]
    .map((f) => `<link rel="preload" href="${f}" as="script">`).join('\n'),
}));
write('sw.js', fill(read(path.join(sources, 'sw.js')).toString('utf8'), {
  VERSION: JSON.stringify(version), FILES: JSON.stringify(all),
}));

for (const f of fs.readdirSync(site)) if (!written.has(f)) fs.rmSync(path.join(site, f), { recursive: true });
console.log(`pack.js: ${written.size} files in ${site}, version ${version}`);
