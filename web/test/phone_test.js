// Plays the web build in Debian's chromium on an emulated phone, held in landscape and in
// portrait: the page loads and the first level starts, the on-screen joystick walks the
// hero, the action button digs in place, the item button lays a carried bomb; then, from
// the main menu, with a sound volume set and level 1 won, a reload reads both back from the
// page's storage and level 2 starts from the menu.
// Screenshots and figures (bytes of a first load, time to the first frame, frames a second
// while walking) land in the output folder.
// node web/test/phone_test.js SITE_FOLDER OUT_FOLDER      (NODE_PATH holds puppeteer-core)
'use strict';

const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { start } = require('../serve.js');

const site = process.argv[2];
const outDir = process.argv[3];
const chromium = process.env.TG_CHROMIUM || '/usr/bin/chromium';
// Level 1 is won by replaying its own winning script through --input, step for step, as the
// window does; TG_WEB_WIN_BY=keys walks a route of cells with real-time keys instead.
const winByScript = process.env.TG_WEB_WIN_BY !== 'keys';

const BOMB_LEVEL = '/assets/LevelsPacks/monster_mayhem/07_bomb_squad.txt';
const FIRST_LEVEL_SCRIPT = '/assets/LevelsPacks/first_steps/01_first_steps.win';
const repoAssets = path.join(__dirname, '..', '..', 'assets', 'LevelsPacks', 'first_steps');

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

// A fresh browser profile (empty storage) with one page held like the phone, the game loaded
// from the address and drawing. countBytes: add up what the network carried for the load.
async function openPhone(browser, phone, address, countBytes) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const tab = { context, page, log: [], bytes: 0, fingers: new Fingers(page) };
  page.on('console', (m) => tab.log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => tab.log.push(`page error: ${e.message}`));
  await page.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36',
    viewport: {
      width: phone.width, height: phone.height, deviceScaleFactor: 3,
      isMobile: true, hasTouch: true, isLandscape: phone.width > phone.height,
    },
  });
  if (countBytes) {
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    cdp.on('Network.loadingFinished', (e) => { tab.bytes += e.encodedDataLength; });
  }
  await page.goto(address, { waitUntil: 'load' });
  await firstFrame(page);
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

async function heroPlaying(page) {
  return until('the hero to be playing', 20000, async () => {
    const s = await game.state(page);
    return s && s.hero && s.hero.state === 'PLAYING' ? s : null;
  });
}

// Landscape or portrait: the controls work and what is shown is kept as a screenshot.
async function playControls(browser, base, phone, figures) {
  const url = `${base}?args=${encodeURIComponent(`--level ${BOMB_LEVEL} --seed 1`)}`;
  const tab = await openPhone(browser, phone, url, phone.name === 'landscape');
  const { page, fingers } = tab;
  try {
    if (phone.name === 'landscape') {
      figures.firstLoadBytes = tab.bytes;
      figures.firstFrameMs = Math.round(await page.evaluate(() => window.tumblegrot.firstFrameMs()));
    }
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

    // Away from the fuse along the top row: frames a second while walking.
    const t0 = await page.evaluate(() => [performance.now(), window.tumblegrot.frames()]);
    s = await withStick(page, fingers, [1, 0], 'the hero to walk away', async () => {
      const t = await game.state(page);
      return t.hero.cell[0] >= laidFrom[0] + 6 ? t : null;
    });
    const t1 = await page.evaluate(() => [performance.now(), window.tumblegrot.frames()]);
    figures[`walkingFps_${phone.name}`] = Math.round(((t1[1] - t0[1]) * 1000) / (t1[0] - t0[0]));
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
    await tab.context.close();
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

// Options and progress outlive the page: set the volume, start level 1 from the main menu,
// win it, come back to the menu, leave the game and tap to play on.
async function persistence(browser, base, figures) {
  const phone = PHONES[0];
  const url = winByScript ? `${base}?args=${encodeURIComponent(`--input ${FIRST_LEVEL_SCRIPT}`)}` : base;
  const tab = await openPhone(browser, phone, url, false);
  const { page } = tab;
  try {
    // The main menu comes first; level 1 of the first pack starts with a tap.
    await until('the main menu', 20000, () => game.widget(page, 'Pack first_steps'));
    check(!(await game.state(page)).hero, 'no level runs on the main menu');
    await page.screenshot({ path: path.join(outDir, 'main-menu.png') });
    await tapWidget(page, 'Level 1');
    let s = await heroPlaying(page);
    const level1 = fs.readFileSync(path.join(repoAssets, '01_first_steps.txt'), 'utf8').trim().split('\n');
    check(JSON.stringify(s.lines) === JSON.stringify(level1), 'a fresh player starts on level 1');
    const defaults = await page.evaluate(() => window.tumblegrot.options());

    await page.evaluate(() => window.tumblegrot.setSoundVolume(0.25));
    s = await winLevel1(page);
    check(s.diamonds.collected >= s.diamonds.required, `level 1 is won with its diamonds (${JSON.stringify(s.diamonds)})`);
    // "continue" leads through the interstitial stop back to the menu; its exit button ends
    // the game, and the page offers to play on.
    await until('the continue button', 10000, () => game.widget(page, 'ContinueButton'));
    await page.keyboard.press('Enter');
    await until('the main menu again', 20000, () => game.widget(page, 'Pack first_steps'));
    await tapWidget(page, 'ExitButton');
    await until('the game to end', 5000, () => page.evaluate(() => window.tumblegrot.ended === 0));
    check(await page.evaluate(() => !document.getElementById('end').hidden), 'the page offers to play on');
    await page.screenshot({ path: path.join(outDir, 'ended.png') });
    await until('the saves to reach IndexedDB', 10000, () => page.evaluate(() => !window.tumblegrot.isStoring()));

    // A tap on the page reloads it.
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.touchscreen.tap(phone.width / 2, phone.height / 2)]);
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
    await tab.context.close();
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
    page.on('console', (m) => { if (m.type() === 'warn') warnings.push(m.text()); });
    await page.goto(`${base}?args=${encodeURIComponent(args)}`, { waitUntil: 'load' });
    await until('the game to give up', 30000, () => page.evaluate(() => window.tumblegrot.ended));
    const shown = await page.evaluate(() => document.getElementById('end').textContent);
    check(shown.includes("cannot read level file '/assets/no_such_level.txt'"), `the page names the missing level (${shown})`);
    check(warnings.some((w) => w.includes('"--state-out" is not taken')), 'the writing flag is refused');
  } finally {
    await context.close();
  }
}

async function main() {
  check(site && outDir, 'usage: node web/test/phone_test.js SITE_FOLDER OUT_FOLDER');
  fs.mkdirSync(outDir, { recursive: true });
  const server = await start(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic',
    // No GPU here: WebGL runs on SwiftShader, which chromium wants asked for by name.
    '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // CI runs as root
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  const figures = {};
  const started = Date.now();
  try {
    for (const phone of PHONES) {
      await playControls(browser, base, phone, figures);
      console.log(`phone test: ${phone.name}: joystick, dig in place and bomb work`);
    }
    await persistence(browser, base, figures);
    console.log('phone test: sound volume and level 1 progress survive a reload');
    await badAddress(browser, base);
    console.log('phone test: a missing level is reported on the page');
  } finally {
    await browser.close();
    server.close();
  }
  figures.testSeconds = Math.round((Date.now() - started) / 1000);
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(`phone test: passed; figures ${JSON.stringify(figures)}; screenshots in ${outDir}`);
}

main().catch((e) => {
  console.error(`phone test FAILED: ${e.message}`);
  process.exit(1);
});
