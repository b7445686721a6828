// Plays the web build in Debian's chromium on an emulated phone. A first visit on a slow
// phone line shows the loading screen, then the game; the site is kept for offline play and
// passes chromium's installability check; a reload of the unchanged site costs a few bytes,
// and with the network gone the reloaded page still plays level 1; a new build served takes
// the old one's place. Held in landscape and in
// portrait, the on-screen joystick walks the hero, the action button digs in place, the item
// button lays a carried bomb. From the main menu, with a sound volume set and level 1 won,
// the back gesture closes the options panel, then asks before leaving the page; a new visit
// reads the volume and the progress back from the page's storage and level 2 starts.
// On four phones' shapes and densities every screen is made for a finger (touch_test.js).
// Screenshots and figures (bytes of a first load and of a reload, file by file, time to the
// first frame, frames a second and script milliseconds a frame while walking) land in the
// output folder.
// node web/test/phone_test.js SITE_FOLDER OUT_FOLDER      (NODE_PATH holds puppeteer-core)
'use strict';

const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { start } = require('../serve.js');
const touch = require('./touch_test.js');

const site = process.argv[2];
const outDir = process.argv[3];
const chromium = process.env.TG_CHROMIUM || '/usr/bin/chromium';
// Level 1 is won by replaying its own winning script through --input, step for step, as the
// window does; TG_WEB_WIN_BY=keys walks a route of cells with real-time keys instead.
const winByScript = process.env.TG_WEB_WIN_BY !== 'keys';

const BOMB_LEVEL = '/assets/LevelsPacks/monster_mayhem/07_bomb_squad.txt';
const FIRST_LEVEL_SCRIPT = '/assets/LevelsPacks/first_steps/01_first_steps.win';
const repoAssets = path.join(__dirname, '..', '..', 'assets', 'LevelsPacks', 'first_steps');

// What a first visit may cost with gzip, the service worker's copies included, and a reload
// of the unchanged site. The WAV sounds are counted apart while the game still ships them:
// the synthesiser that makes them in the game replaces them.
const FIRST_LOAD_LIMIT = 1200000;
const RELOAD_LIMIT = 20000;
// A phone line: 1.6 Mbit/s down, 750 kbit/s up, 300 ms each way.
const SLOW_LINE = { download: 1.6e6 / 8, upload: 0.75e6 / 8, latency: 300 };

const PHONES = [
  { name: 'landscape', width: 844, height: 390 },
  { name: 'portrait', width: 390, height: 844 },
];

function check(ok, what) {
  if (!ok) throw new Error(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(what, timeoutMs, probe) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(20);
  }
}

const game = {
  state: (page) => page.evaluate(() => window.tumblegrot.state()),
  widget: (page, name) => page.evaluate((n) => window.tumblegrot.widget(n), name),
};

// The token at a cell of the level lines (row 0 is the bottom line).
function tokenAt(state, [x, y]) {
  const lines = state.lines;
  return lines[lines.length - 1 - y][x];
}
const sameCell = (a, b) => a[0] === b[0] && a[1] === b[1];

// Fingers on the screen, several at once, each a touch handle of puppeteer's.
class Fingers {
  constructor(page) {
    this.page = page;
    this.held = new Map();
  }
  async down(id, x, y) {
    this.held.set(id, await this.page.touchscreen.touchStart(x, y));
  }
  async move(id, x, y) {
    await this.held.get(id).move(x, y);
  }
  async up(id) {
    const finger = this.held.get(id);
    this.held.delete(id);
    await finger.end();
  }
}

const centre = (r) => [r.x + r.w / 2, r.y + r.h / 2];

const inside = (r, [x, y]) => x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;

// Puts a finger on the joystick and drags it towards a direction. The finger lands on the
// stick's centre, or where the buttons leave the ring free; the stick reads the finger from its
// centre. The finger lifts when done() says so.
async function withStick(page, fingers, [dx, dy], what, done) {
  const stick = await game.widget(page, 'joystick');
  check(stick, 'the joystick is on screen');
  const [cx, cy] = centre(stick);
  const reach = stick.w * 0.45;
  const buttons = [await game.widget(page, 'item button'), await game.widget(page, 'action button')];
  const landing = [[cx, cy], [cx, cy - reach], [cx + reach, cy], [cx - reach, cy], [cx, cy + reach]]
    .find((p) => !buttons.some((b) => b && inside(b, p)));
  check(landing, 'some of the joystick is free of the buttons');
  const target = [cx + dx * reach, cy - dy * reach];
  await fingers.down(1, ...landing);
  await fingers.move(1, ...target);
  try {
    return await until(what, 10000, done);
  } finally {
    await fingers.up(1);
  }
}

// Holds the joystick until the hero is on its way as arrived() wants, then waits for the walk to end.
async function walkStick(page, fingers, dir, arrived) {
  await withStick(page, fingers, dir, 'the hero to walk', async () => {
    const t = await game.state(page);
    return arrived(t) ? t : null;
  });
  await sleep(350); // a walk takes 250 ms a cell
  return game.state(page);
}

async function holdButton(page, fingers, name) {
  const button = await game.widget(page, name);
  check(button, `the ${name} is on screen`);
  await fingers.down(2, ...centre(button));
}

// The heads-up display's pieces and the on-screen controls: all on the screen, none over another.
const HUD_PIECES = ['DiamondsCollectedBg', 'LivesBg', 'LevelTitlePlate', 'TimerBg', 'ExitButton', 'OptionsButton',
  'PauseButton', 'joystick', 'item button', 'action button'];

async function checkHudLayout(page, phone) {
  const rects = [];
  for (const name of HUD_PIECES) {
    const r = await game.widget(page, name);
    check(r, `the ${name} is on the ${phone.name} screen`);
    check(r.x >= -0.5 && r.y >= -0.5 && r.x + r.w <= phone.width + 0.5 && r.y + r.h <= phone.height + 0.5,
      `the ${name} stays on the ${phone.name} screen (${JSON.stringify(r)})`);
    rects.push([name, r]);
  }
  for (let i = 0; i < rects.length; i++) {
    for (let j = i + 1; j < rects.length; j++) {
      const [an, a] = rects[i];
      const [bn, b] = rects[j];
      const w = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
      const h = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
      check(w <= 1 || h <= 1, `in ${phone.name} the ${an} and the ${bn} do not overlap`);
    }
  }
}

const PHONE_AGENT =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36';

// A fresh browser profile (empty storage) with one page held like the phone. Chromium
// installs nothing from an off-the-record profile: installed, the page opens in the
// browser's own profile, whose storage is as fresh at the start of the test.
async function newPhone(browser, phone, { installed = false } = {}) {
  const context = installed ? browser.defaultBrowserContext() : await browser.createBrowserContext();
  const page = await context.newPage();
  const tab = { context, page, log: [], fingers: new Fingers(page),
    close: () => (installed ? page.close() : context.close()) };
  page.on('console', (m) => tab.log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => tab.log.push(`page error: ${e.message}`));
  await page.emulate({
    userAgent: PHONE_AGENT,
    viewport: {
      width: phone.width, height: phone.height, deviceScaleFactor: phone.ratio || 3,
      isMobile: true, hasTouch: true, isLandscape: phone.width > phone.height,
    },
  });
  return tab;
}

// The same, with the game loaded from the address and drawing.
async function openPhone(browser, phone, address) {
  const tab = await newPhone(browser, phone);
  await tab.page.goto(address, { waitUntil: 'load' });
  await firstFrame(tab.page);
  return tab;
}

async function firstFrame(page) {
  await until('the first frame', 60000, () => page.evaluate(() => window.tumblegrot.firstFrameMs() ||
    window.tumblegrot.ended !== undefined));
  check(await page.evaluate(() => window.tumblegrot.ended === undefined), 'the game started');
  return page.evaluate(() => window.tumblegrot.firstFrameMs());
}

// Keeps a screenshot and the page's last log lines with a failure.
async function failed(tab, name, e) {
  await tab.page.screenshot({ path: path.join(outDir, `${name}-failed.png`) }).catch(() => {});
  e.message += `\npage log (last lines):\n${tab.log.slice(-15).join('\n')}`;
  return e;
}

// Median, 95th percentile and mean of frame times, in milliseconds.
function frameFigures(ms) {
  const sorted = ms.slice().sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const round = (v) => Math.round(v * 100) / 100;
  return { frames: ms.length, median: round(at(0.5)), p95: round(at(0.95)),
    mean: round(ms.reduce((a, b) => a + b, 0) / Math.max(1, ms.length)) };
}

async function heroPlaying(page) {
  return until('the hero to be playing', 20000, async () => {
    const s = await game.state(page);
    return s && s.hero && s.hero.state === 'PLAYING' ? s : null;
  });
}

// Landscape or portrait: the controls work and what is shown is kept as a screenshot.
async function playControls(browser, base, phone, figures) {
  const url = `${base}?args=${encodeURIComponent(`--level ${BOMB_LEVEL} --seed 1`)}`;
  const tab = await openPhone(browser, phone, url);
  const { page, fingers } = tab;
  try {
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { css: [c.clientWidth, c.clientHeight], pixels: [c.width, c.height],
        scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight] };
    });
    check(size.css[0] === phone.width && size.css[1] === phone.height,
      `the canvas fills the ${phone.name} screen (${size.css} for ${phone.width},${phone.height})`);
    check(size.pixels[0] === phone.width * 3 && size.pixels[1] === phone.height * 3,
      `the canvas draws in device pixels (${size.pixels})`);
    check(size.scroll[0] <= phone.width && size.scroll[1] <= phone.height, 'the page has nothing to scroll');

    let s = await heroPlaying(page);
    check(sameCell(s.hero.cell, [1, 8]) && tokenAt(s, [3, 8]) === 'b', 'the bomb level starts as authored');
    await checkHudLayout(page, phone);
    // A phone holds page sound until the first touch; headless chromium lets it run, so the
    // test holds it as a phone would.
    await page.evaluate(() => window.Module.SDL2.audioContext.suspend());
    await until('the sound hint', 2000, () => page.evaluate(() => window.tumblegrot.soundHintShown()));
    if (phone.name === 'landscape') await page.screenshot({ path: path.join(outDir, 'sound-hint.png') });

    // Joystick to the right: the hero digs its way on. The finger lifts once the hero is on
    // its way, which the finger cannot always beat to the next cell: the steps after this
    // one start from wherever the hero stands.
    s = await walkStick(page, fingers, [1, 0], (t) => t.hero.cell[0] >= 2);
    check(s.hero.cell[1] === 8 && s.hero.cell[0] >= 2, `the joystick walks the hero right (at ${s.hero.cell})`);
    await until('the first touch to start the sound', 2000, () => page.evaluate(() =>
      window.tumblegrot.audioState() === 'running' && !window.tumblegrot.soundHintShown()));

    // Action held, joystick down: the earth below is dug, the hero stays.
    const at = s.hero.cell;
    const below = [at[0], at[1] - 1];
    check(tokenAt(s, below) === '-', 'earth lies below the hero');
    await holdButton(page, fingers, 'action button');
    await withStick(page, fingers, [0, -1], 'the earth below to be dug', async () => {
      const t = await game.state(page);
      return tokenAt(t, below) === '.' ? t : null;
    });
    await fingers.up(2);
    await sleep(300);
    s = await game.state(page);
    check(sameCell(s.hero.cell, at), `the action button digs in place (hero at ${s.hero.cell}, was at ${at})`);

    // On to the bomb: the hero picks it up and the item button shows it.
    if (s.hero.cell[0] < 3) s = await walkStick(page, fingers, [1, 0], (t) => t.hero.cell[0] >= 3);
    check(await game.widget(page, 'item button sprite'), 'the item button shows the carried bomb');

    // Item held, joystick left: the bomb is laid, lit, in the dug cell behind the hero (from
    // where it drops into a hole dug below it). Its fuse burns three seconds.
    const laidFrom = s.hero.cell;
    await holdButton(page, fingers, 'item button');
    s = await withStick(page, fingers, [-1, 0], 'the bomb to be laid', async () => {
      const t = await game.state(page);
      return t.lines.join('').includes('b') ? t : null;
    });
    await fingers.up(2);
    const bomb = [laidFrom[0] - 1, laidFrom[1]];
    check(tokenAt(s, bomb) === 'b' || tokenAt(s, [bomb[0], bomb[1] - 1]) === 'b',
      `the bomb lies behind the hero (${s.lines.slice(0, 3).join(' ')})`);
    check(sameCell(s.hero.cell, laidFrom), 'laying the bomb keeps the hero in place');
    check(!(await game.widget(page, 'item button sprite')), 'the item button is empty again');
    await page.screenshot({ path: path.join(outDir, `${phone.name}.png`) });

    // Away from the fuse along the top row: frames a second and the frames' script time
    // while walking.
    const t0 = await page.evaluate(() => [performance.now(), window.tumblegrot.frames(), window.tumblegrot.frameTimes(true)]);
    s = await withStick(page, fingers, [1, 0], 'the hero to walk away', async () => {
      const t = await game.state(page);
      return t.hero.cell[0] >= laidFrom[0] + 6 ? t : null;
    });
    const t1 = await page.evaluate(() => [performance.now(), window.tumblegrot.frames(), window.tumblegrot.frameTimes()]);
    figures[`walkingFps_${phone.name}`] = Math.round(((t1[1] - t0[1]) * 1000) / (t1[0] - t0[0]));
    figures[`walkingFrameMs_${phone.name}`] = frameFigures(t1[2]);
    s = await until('the bomb to go off', 5000, async () => {
      const t = await game.state(page);
      return t.lines.join('').includes('b') ? null : t;
    });
    check(s.hero.state === 'PLAYING', 'the hero walked clear of the blast');
    check(tokenAt(s, laidFrom) === '.' && tokenAt(s, [laidFrom[0], laidFrom[1] - 1]) === '.',
      'the blast clears the cells round the bomb');
  } catch (e) {
    throw await failed(tab, phone.name, e);
  } finally {
    await tab.close();
  }
}

const KEYS = { R: 'ArrowRight', L: 'ArrowLeft', U: 'ArrowUp', D: 'ArrowDown' };

// Walks to a cell one axis at a time, holding an arrow key until the hero is there.
async function walkTo(page, [x, y]) {
  for (let tries = 0; tries < 12; tries++) {
    const s = await game.state(page);
    check(s.hero && s.hero.state === 'PLAYING', `the hero plays on (${s.hero && s.hero.state})`);
    const [hx, hy] = s.hero.cell;
    if (hx === x && hy === y) return s;
    const key = hx !== x ? (hx < x ? KEYS.R : KEYS.L) : hy < y ? KEYS.U : KEYS.D;
    const horizontal = hx !== x;
    await page.keyboard.down(key);
    try {
      await until(`the hero to reach ${x},${y}`, 10000, async () => {
        const t = await game.state(page);
        if (!t.hero || t.hero.state !== 'PLAYING') return true;
        return horizontal ? t.hero.cell[0] === x : t.hero.cell[1] === y;
      });
    } finally {
      await page.keyboard.up(key);
    }
    await sleep(350); // the move under way ends; an overshoot is walked back
  }
  throw new Error(`the hero cannot get to ${x},${y}`);
}

// The diamonds of level 1, then its exit, each taken from above or the side so that nothing
// ever falls on the hero.
const LEVEL_1_ROUTE = [[7, 8], [7, 6], [7, 4], [4, 4], [11, 4], [11, 3], [11, 1], [12, 1]];

async function winLevel1(page) {
  if (!winByScript) {
    for (const cell of LEVEL_1_ROUTE.slice(0, -1)) await walkTo(page, cell);
    await page.keyboard.down(KEYS.R);
  }
  try {
    return await until('level 1 to be won', 30000, async () => {
      const s = await game.state(page);
      check(s.outcome !== 'dead', 'the hero died on level 1');
      return s.outcome === 'won' ? s : null;
    });
  } finally {
    if (!winByScript) await page.keyboard.up(KEYS.R);
  }
}

// Taps a widget of the screen, found by its object's name, once it is shown.
async function tapWidget(page, name) {
  const w = await until(`the ${name} widget`, 20000, () => game.widget(page, name));
  await page.touchscreen.tap(...centre(w));
  return w;
}

// The bytes the server sent since the mark, in all and file by file (hashes left out).
function sentSince(server, mark) {
  const perFile = {};
  let bytes = 0;
  for (const r of server.served.slice(mark)) {
    const name = r.path.replace(/\.[0-9a-f]{12}\./, '.');
    perFile[name] = (perFile[name] || 0) + r.bytes;
    bytes += r.bytes;
  }
  return { bytes, perFile };
}

// The sound package's bytes while it holds WAV files (the loader lists what it mounts).
function wavPackageBytes(files, perFile) {
  const sounds = files.packages.find((p) => p.name === 'sounds');
  if (!sounds) return 0;
  const loader = fs.readFileSync(path.join(site, sounds.js), 'utf8');
  return /\.wav"/.test(loader) ? (perFile['/sounds.data'] || 0) : 0;
}

// The first visit, on a slow phone line: the loading screen shows the game's name from the
// first paint and a bar of the bytes, then the game. Once the site is kept for offline play
// the bytes are added up, chromium's installability check runs, the unchanged site reloads
// for a few bytes, and with the network cut a reload still plays level 1. A new build served
// then shows at the next visit and is kept in place of the old.
async function firstVisit(browser, net, figures) {
  const phone = PHONES[1];
  const tab = await newPhone(browser, phone, { installed: true });
  const { page } = tab;
  let next = null;
  try {
    const mark = net.server.served.length;
    await page.emulateNetworkConditions(SLOW_LINE);
    await page.goto(net.base, { waitUntil: 'domcontentloaded' });
    const early = await page.evaluate(() => ({
      title: document.querySelector('#loading h1').textContent,
      shown: !document.getElementById('loading').hidden && !!document.querySelector('#loading h1').offsetWidth,
      progress: window.tumblegrot.loadProgress(),
    }));
    check(early.shown && early.title === 'Tumblegrot', `the loading screen shows the name at once (${JSON.stringify(early)})`);
    check(early.progress.loaded < early.progress.total / 4, 'the loading screen is up before most of the bytes');
    await page.screenshot({ path: path.join(outDir, 'loading-start.png') });
    await until('half of the bytes', 60000, () => page.evaluate(() => {
      const p = window.tumblegrot.loadProgress();
      return p.loaded >= p.total / 2;
    }));
    await page.screenshot({ path: path.join(outDir, 'loading-half.png') });
    const bar = await page.evaluate(() => [document.querySelector('#bar > div').style.width,
      document.getElementById('progress').textContent]);
    check(parseFloat(bar[0]) >= 50 && /MB/.test(bar[1]), `the bar shows the bytes loaded (${bar})`);
    figures.slowLineFirstFrameMs = Math.round(await firstFrame(page));
    await page.emulateNetworkConditions(null);
    check(await page.evaluate(() => document.getElementById('loading').hidden), 'the loading screen goes with the first frame');

    // Kept for offline play: the first visit's bytes include the worker's copies.
    const kept = await until('the site to be kept for offline play', 30000, async () => {
      const o = await page.evaluate(() => window.tumblegrot.offline());
      check(!o.error, `the service worker registers (${o.error})`);
      return o.kept ? o : null;
    });
    check(kept.registered, 'the service worker is registered');
    const files = await page.evaluate(() => window.tumblegrot.files);
    const first = sentSince(net.server, mark);
    figures.firstLoadBytes = first.bytes;
    figures.firstLoadPerFile = first.perFile;
    const wavBytes = wavPackageBytes(files, first.perFile);
    figures.firstLoadBytesWithoutWavs = first.bytes - wavBytes;
    const twice = net.server.served.slice(mark).filter((r, i, all) => r.status === 200 &&
      all.findIndex((o) => o.path === r.path && o.status === 200) !== i);
    check(twice.length === 0, `each file crosses the network once (${twice.map((r) => r.path)})`);
    check(first.bytes - wavBytes <= FIRST_LOAD_LIMIT,
      `the first visit costs at most ${FIRST_LOAD_LIMIT} bytes (${first.bytes}, ${wavBytes} of them WAV sounds)`);

    // Installable: the manifest reads without errors and chromium finds nothing missing.
    const cdp = await page.createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    check(manifest.errors.length === 0, `the manifest reads without errors (${JSON.stringify(manifest.errors)})`);
    const parsed = JSON.parse(manifest.data);
    check(parsed.display === 'standalone' && parsed.orientation === 'any' && parsed.name === 'Tumblegrot',
      `the manifest opens the game standalone in any orientation (${manifest.data})`);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, `the page is installable (${JSON.stringify(installabilityErrors)})`);

    // A reload of the unchanged site: the page is revalidated, everything else is kept.
    const beforeReload = net.server.served.length;
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    const reload = sentSince(net.server, beforeReload);
    figures.reloadBytes = reload.bytes;
    figures.reloadPerFile = reload.perFile;
    check(reload.bytes <= RELOAD_LIMIT, `a reload costs at most ${RELOAD_LIMIT} bytes (${JSON.stringify(reload.perFile)})`);

    // The full font comes only when a label wants a character the packaged one lacks, and
    // is kept from then on.
    check(!first.perFile['/DejaVuSans.ttf'] && !reload.perFile['/DejaVuSans.ttf'], 'the full font waits to be wanted');
    const beforeFont = net.server.served.length;
    await page.evaluate(() => window.Module.onWantFont());
    const fullFont = () => until('the full font', 30000, async () => {
      const f = await page.evaluate(() => window.tumblegrot.fullFont());
      check(f !== 'failed', 'the full font loads');
      return f === 'loaded';
    });
    await fullFont();
    figures.fullFontBytes = sentSince(net.server, beforeFont).bytes;

    // The network cut: the kept site comes up and level 1 plays.
    await page.setOfflineMode(true);
    await net.cut();
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    await until('the main menu offline', 20000, () => game.widget(page, 'Pack first_steps'));
    await tapWidget(page, 'Level 1');
    const s = await heroPlaying(page);
    await page.keyboard.down(KEYS.R);
    try {
      await until('the hero to walk offline', 10000, async () => {
        const t = await game.state(page);
        return t.hero.cell[0] !== s.hero.cell[0];
      });
    } finally {
      await page.keyboard.up(KEYS.R);
    }
    await page.screenshot({ path: path.join(outDir, 'offline-level-1.png') });
    await page.evaluate(() => window.Module.onWantFont());
    await fullFont();
    await page.setOfflineMode(false);

    // A new build served: the next visit shows it, and its worker keeps it in place of the old.
    next = newBuild(files.version);
    await net.restore(next.site);
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    check(await page.evaluate(() => window.tumblegrot.files.version) === next.version, 'the reload shows the new build');
    await until('the new build to be kept in place of the old', 30000, () => page.evaluate(async (version) =>
      (await window.tumblegrot.offline()).kept &&
      JSON.stringify(await caches.keys()) === JSON.stringify([`tumblegrot-${version}`]), next.version));
  } catch (e) {
    throw await failed(tab, 'first-visit', e);
  } finally {
    await net.restore(site);
    if (next) fs.rmSync(next.site, { recursive: true });
    await tab.close();
  }
}

// A copy of the site as the next build: the same files under another version.
function newBuild(version) {
  const copy = fs.mkdtempSync(path.join(outDir, 'next-build-'));
  const next = `${version.slice(0, 6)}000000`;
  for (const f of fs.readdirSync(site)) {
    let bytes = fs.readFileSync(path.join(site, f));
    if (f === 'index.html' || f === 'sw.js') bytes = Buffer.from(bytes.toString('utf8').split(version).join(next));
    fs.writeFileSync(path.join(copy, f), bytes);
  }
  return { site: copy, version: next };
}

// Goes back in the page's history, as the phone's back gesture does.
const backGesture = (page) => page.evaluate(() => history.back());

// Options and progress outlive the page: set the volume, start level 1 from the main menu,
// win it, come back to the menu; there the back gesture closes the options panel, then the
// game asks before leaving the page, and the player leaves. A new visit reads both back.
async function persistence(browser, base, figures) {
  const phone = PHONES[0];
  const url = winByScript ? `${base}?args=${encodeURIComponent(`--input ${FIRST_LEVEL_SCRIPT}`)}` : base;
  const tab = await openPhone(browser, phone, url);
  const { page } = tab;
  try {
    // The main menu comes first, without an EXIT button; level 1 of the first pack starts with a tap.
    await until('the main menu', 20000, () => game.widget(page, 'Pack first_steps'));
    check(!(await game.state(page)).hero, 'no level runs on the main menu');
    check(tab.log.some((l) => l.startsWith('log: [info] ')) && !tab.log.some((l) => /^(error|warn): \[info\]/.test(l)),
      'the game\'s info lines go to console.log');
    check(await game.widget(page, 'OptionsButton') && !(await game.widget(page, 'ExitButton')),
      'the main menu of a page has no EXIT button');
    await page.screenshot({ path: path.join(outDir, 'main-menu.png') });
    await tapWidget(page, 'Level 1');
    let s = await heroPlaying(page);
    const level1 = fs.readFileSync(path.join(repoAssets, '01_first_steps.txt'), 'utf8').trim().split('\n');
    check(JSON.stringify(s.lines) === JSON.stringify(level1), 'a fresh player starts on level 1');
    const defaults = await page.evaluate(() => window.tumblegrot.options());

    await page.evaluate(() => window.tumblegrot.setSoundVolume(0.25));
    await page.evaluate(() => window.tumblegrot.frameTimes(true));
    s = await winLevel1(page);
    figures.level1FrameMs = frameFigures(await page.evaluate(() => window.tumblegrot.frameTimes()));
    check(s.diamonds.collected >= s.diamonds.required, `level 1 is won with its diamonds (${JSON.stringify(s.diamonds)})`);
    // "continue" leads through the interstitial stop back to the menu.
    await until('the continue button', 10000, () => game.widget(page, 'ContinueButton'));
    await page.keyboard.press('Enter');
    await until('the main menu again', 20000, () => game.widget(page, 'Pack first_steps'));
    await until('the saves to reach IndexedDB', 10000, () => page.evaluate(() => !window.tumblegrot.isStoring()));

    // Back closes the options panel as its own button would, and the menu stays.
    await tapWidget(page, 'OptionsButton');
    await until('the options panel', 5000, () => game.widget(page, 'OptionsTitle'));
    await backGesture(page);
    await until('the options panel to close', 5000, async () => !(await game.widget(page, 'OptionsTitle')));
    check(!(await page.evaluate(() => window.tumblegrot.askingToLeave())), 'closing a panel asks nothing');
    check(await game.widget(page, 'Pack first_steps'), 'the main menu stays');
    // Back on the bare menu makes the game ask; back again, or STAY, keeps the player in it.
    await backGesture(page);
    await until('the question before leaving', 5000, () => page.evaluate(() => window.tumblegrot.askingToLeave()));
    await page.screenshot({ path: path.join(outDir, 'leave-question.png') });
    await backGesture(page);
    await until('back to put the question away', 5000, () => page.evaluate(() => !window.tumblegrot.askingToLeave()));
    await backGesture(page);
    await until('the question again', 5000, () => page.evaluate(() => window.tumblegrot.askingToLeave()));
    await tapWidget(page, 'QuitQuestionCancel');
    await until('STAY to put the question away', 5000, () => page.evaluate(() => !window.tumblegrot.askingToLeave()));
    const frames = await page.evaluate(() => window.tumblegrot.frames());
    await until('the game to run on', 5000, () => page.evaluate((f) => window.tumblegrot.frames() > f + 5, frames));
    check(await game.widget(page, 'Pack first_steps'), 'the player stays on the main menu');
    // LEAVE ends the game and goes back past the page.
    await backGesture(page);
    await until('the question once more', 5000, () => page.evaluate(() => window.tumblegrot.askingToLeave()));
    const leaveButton = await until('the LEAVE answer', 5000, () => game.widget(page, 'QuitQuestionConfirm'));
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.touchscreen.tap(...centre(leaveButton))]);
    check(!page.url().startsWith(base), `LEAVE leaves the page (now at ${page.url()})`);

    // A new visit.
    await page.goto(base, { waitUntil: 'load' });
    figures.firstFrameAfterReloadMs = Math.round(await firstFrame(page));
    const options = await page.evaluate(() => window.tumblegrot.options());
    check(defaults.SfxVolume !== 0.25 && options.SfxVolume === 0.25,
      `the sound volume is read back (${defaults.SfxVolume} at first, ${options.SfxVolume} after the reload)`);
    const prefs = JSON.parse(await page.evaluate(() => window.tumblegrot.readUserFile('prefs.json')));
    check(prefs.option_SfxVolume && prefs.option_SfxVolume.f === 0.25, 'prefs.json holds the volume');
    check(prefs.pack_first_steps__unlockedLevels && prefs.pack_first_steps__unlockedLevels.i === 2,
      'prefs.json holds level 2 unlocked');
    await tapWidget(page, 'Level 2');
    s = await heroPlaying(page);
    const level2 = fs.readFileSync(path.join(repoAssets, '02_tunnels.txt'), 'utf8').trim().split('\n');
    check(JSON.stringify(s.lines) === JSON.stringify(level2), 'the reloaded page plays on at level 2');
  } catch (e) {
    throw await failed(tab, 'persistence', e);
  } finally {
    await tab.close();
  }
}

// The game given a level on the address ends with it: the page offers to play on, and a tap
// loads the page again.
async function playOn(browser, base) {
  const url = `${base}?args=${encodeURIComponent(`--level /assets/LevelsPacks/first_steps/01_first_steps.txt --input ${FIRST_LEVEL_SCRIPT}`)}`;
  const tab = await openPhone(browser, PHONES[0], url);
  const { page } = tab;
  try {
    await until('the continue button', 40000, () => game.widget(page, 'ContinueButton'));
    await page.keyboard.press('Enter');
    await until('the game to end', 10000, () => page.evaluate(() => window.tumblegrot.ended === 0));
    check(await page.evaluate(() => !document.getElementById('end').hidden), 'the page offers to play on');
    await page.screenshot({ path: path.join(outDir, 'ended.png') });
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.touchscreen.tap(200, 200)]);
    await firstFrame(page);
  } catch (e) {
    throw await failed(tab, 'play-on', e);
  } finally {
    await tab.close();
  }
}

// A level that is not there: the game says so on the page instead of starting. A flag that
// would write a file is not taken from the address at all.
async function badAddress(browser, base) {
  const args = '--state-out /libsdl/Tumblegrot/Tumblegrot/prefs.json --level /assets/no_such_level.txt';
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const warnings = [];
    const errors = [];
    page.on('console', (m) => {
      if (m.type() === 'warn') warnings.push(m.text());
      if (m.type() === 'error') errors.push(m.text());
    });
    await page.goto(`${base}?args=${encodeURIComponent(args)}`, { waitUntil: 'load' });
    await until('the game to give up', 30000, () => page.evaluate(() => window.tumblegrot.ended));
    const shown = await page.evaluate(() => document.getElementById('end').textContent);
    check(shown.includes("cannot read level file '/assets/no_such_level.txt'"), `the page names the missing level (${shown})`);
    check(warnings.some((w) => w.includes('"--state-out" is not taken')), 'the writing flag is refused');
    check(errors.some((w) => w.includes("cannot read level file '/assets/no_such_level.txt'")),
      `the game's complaint goes to console.error (${errors})`);
  } finally {
    await context.close();
  }
}

async function main() {
  check(site && outDir, 'usage: node web/test/phone_test.js SITE_FOLDER OUT_FOLDER');
  fs.mkdirSync(outDir, { recursive: true });
  // The server can be cut and brought back on the same port: the page's address stays.
  const net = { server: await start(site, 0, { record: true }), folder: site };
  const port = net.server.address().port;
  net.base = `http://127.0.0.1:${port}/`;
  net.cut = () => net.server.cut().then(() => { net.down = true; });
  // Serves the folder again, or another in its place.
  net.restore = async (folder) => {
    if (!net.down && folder === net.folder) return;
    if (!net.down) await net.server.cut();
    const served = net.server.served;
    net.server = await start(folder, port, { record: true });
    net.server.served.push(...served);
    net.folder = folder;
    net.down = false;
  };
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic',
    // No GPU here: WebGL runs on SwiftShader, which chromium wants asked for by name.
    '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // CI runs as root
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  const figures = {};
  const started = Date.now();
  try {
    // TG_WEB_ONLY=touch runs the phones' touch checks alone (while working on a layout).
    if (process.env.TG_WEB_ONLY === 'touch') {
      figures.touchTargets = await touch.run(browser, net.base, outDir, { check, until, sleep, openPhone, failed });
      return;
    }
    await firstVisit(browser, net, figures);
    console.log(`phone test: first visit ${figures.firstLoadBytes} bytes ` +
      `(${figures.firstLoadBytesWithoutWavs} without the WAV sounds), reload ${figures.reloadBytes}; ` +
      'installable; level 1 plays offline');
    for (const phone of PHONES) {
      await playControls(browser, net.base, phone, figures);
      console.log(`phone test: ${phone.name}: joystick, dig in place and bomb work`);
    }
    await persistence(browser, net.base, figures);
    console.log('phone test: back closes the options, then asks before leaving; ' +
      'sound volume and level 1 progress survive');
    await playOn(browser, net.base);
    console.log('phone test: a finished game offers to play on');
    await badAddress(browser, net.base);
    console.log('phone test: a missing level is reported on the page');
    figures.touchTargets = await touch.run(browser, net.base, outDir, { check, until, sleep, openPhone, failed });
  } finally {
    await browser.close();
    net.server.close();
  }
  figures.testSeconds = Math.round((Date.now() - started) / 1000);
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(`phone test: passed; figures ${JSON.stringify(figures)}; screenshots in ${outDir}`);
}

main().catch((e) => {
  console.error(`phone test FAILED: ${e.message}`);
  process.exit(1);
});
