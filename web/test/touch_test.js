// The game under a finger, on four emulated phones (412x915 at 2.625, 375x667 at 2, 844x390 at
// 3 and a 1024x1366 tablet at 2), read through the game's --ui-out snapshot (in CSS pixels, a
// CSS pixel being a dp): on every screen each widget a player presses takes at least 48 x 48
// dp and none overlaps another, and no text is under 12 dp (the questions before leaving and
// the keys' focus ring too); every kind of button answers a tap
// whose finger slides 6 CSS pixels; the pack strip over-dragged at either end settles on its
// end page and a drag past half a page settles on the next; a pinch in the editor zooms and
// changes no cell; with 47-pixel safe-area insets the HUD and the controls stay inside them.
// Run from phone_test.js, which hands over its helpers.
'use strict';

const path = require('path');

const PHONES = [
  { name: '412x915', width: 412, height: 915, ratio: 2.625 },
  { name: '375x667', width: 375, height: 667, ratio: 2 },
  { name: '844x390', width: 844, height: 390, ratio: 3 },
  { name: '1024x1366', width: 1024, height: 1366, ratio: 2 },
];
const PAGES = ['first_steps', 'boulder_puzzles', 'monster_mayhem', 'Adventure'];
// Touch areas under other widgets by design: the strip's between its buttons, the map's.
const SURFACES = ['Canvas/PacksPanel', 'Canvas/MapTouchZone'];
const HUD = ['DiamondsCollectedBg', 'LivesBg', 'LevelTitlePlate', 'TimerBg', 'ExitButton', 'OptionsButton', 'PauseButton',
  'joystick', 'item button', 'action button'];
const SLIDE = 6;

const LEVEL_1 = '/assets/LevelsPacks/first_steps/01_first_steps.txt';
const LEVEL_1_SCRIPT = '/assets/LevelsPacks/first_steps/01_first_steps.win';

function makeChecks(h) {
  const { check, until, sleep } = h;
  const ui = (page) => page.evaluate(() => window.tumblegrot.ui());
  const matches = (w, p) => w.path === p || w.path.endsWith(`/${p}`);
  const find = (u, p) => u && u.widgets.find((w) => matches(w, p));
  const box = (w) => ({ x: w.rect[0], y: w.rect[1], w: w.rect[2], h: w.rect[3] });
  const centreOf = (w) => [w.rect[0] + w.rect[2] / 2, w.rect[1] + w.rect[3] / 2];

  async function shown(page, p, ms = 20000) {
    return until(`${p} on the screen`, ms, async () => {
      const u = await ui(page);
      return find(u, p) ? u : null;
    });
  }
  async function gone(page, p, ms = 20000) {
    return until(`${p} to go`, ms, async () => {
      const u = await ui(page);
      return u && !find(u, p) ? u : null;
    });
  }
  // Once the game has drawn a few more frames.
  async function drawn(page, n = 3) {
    const from = await page.evaluate(() => window.tumblegrot.frames());
    return until(`${n} frames`, 10000, async () => (await page.evaluate(() => window.tumblegrot.frames())) > from + n);
  }
  // A screen, once the game has drawn a few frames of it.
  async function screen(page, name, ms = 30000) {
    let from = null;
    return until(`the ${name} screen`, ms, async () => {
      const u = await ui(page);
      if (!u || u.screen !== name) return null;
      const frames = await page.evaluate(() => window.tumblegrot.frames());
      if (from === null) from = frames;
      return frames > from + 2 ? ui(page) : null;
    });
  }

  // What a player would find wrong with the screen, in words: the --ui-out audit.
  function audit(u, what, only) {
    const [w, hgt] = u.window;
    const dp = u.dpi / 160;
    const problems = [];
    const targets = [];
    for (const x of u.widgets) {
      if (only && x.path !== only && !x.path.startsWith(`${only}/`)) continue;
      if (x.textSize && x.text.trim() && x.textSize < 12 * dp - 0.15)
        problems.push(`${x.path} "${x.text}" is drawn at ${(x.textSize / dp).toFixed(1)} dp`);
      if (!x.interactable || SURFACES.some((s) => x.path.endsWith(s))) continue;
      const [hx, hy, hw, hh] = x.hit;
      const vw = Math.min(hx + hw, w) - Math.max(hx, 0), vh = Math.min(hy + hh, hgt) - Math.max(hy, 0);
      if (vw < 48 * dp - 1 || vh < 48 * dp - 1)
        problems.push(`${x.path} takes ${(vw / dp).toFixed(0)} x ${(vh / dp).toFixed(0)} dp`);
      targets.push(x);
    }
    for (let i = 0; i < targets.length; i++) {
      for (let j = i + 1; j < targets.length; j++) {
        const a = targets[i], b = targets[j];
        if (a.path.startsWith(`${b.path}/`) || b.path.startsWith(`${a.path}/`)) continue;
        const ow = Math.min(a.hit[0] + a.hit[2], b.hit[0] + b.hit[2]) - Math.max(a.hit[0], b.hit[0]);
        const oh = Math.min(a.hit[1] + a.hit[3], b.hit[1] + b.hit[3]) - Math.max(a.hit[1], b.hit[1]);
        if (ow > 1 && oh > 1) problems.push(`${a.path} and ${b.path} overlap`);
      }
    }
    check(targets.length > 0, `${what}: something to press`);
    check(problems.length === 0, `${what} at ${w}x${hgt}:\n  ${problems.join('\n  ')}`);
    return targets.length;
  }

  // A tap whose finger slides SLIDE CSS pixels (on a phone, 2 mm is a steady finger).
  async function slideTap(tab, p, { along = [SLIDE, 0] } = {}) {
    const u = await shown(tab.page, p);
    const [x, y] = centreOf(find(u, p));
    await tab.fingers.down(1, x, y);
    await sleep(30);
    await tab.fingers.move(1, x + along[0] / 2, y + along[1] / 2);
    await tab.fingers.move(1, x + along[0], y + along[1]);
    await sleep(30);
    await tab.fingers.up(1);
  }

  function currentPage(u) {
    const strip = find(u, 'Canvas/PacksPanel');
    if (!strip) return null;
    for (const name of PAGES) {
      const p = find(u, `PacksContent/Pack ${name}`);
      if (p && Math.abs(p.rect[0] - strip.rect[0]) <= 1 && Math.abs(p.rect[2] - strip.rect[2]) <= 1) return name;
    }
    return null;
  }
  // Waits for the strip to come to rest on a page: the game has drawn a few frames since the
  // finger lifted, and the same page has filled the strip at three looks in a row (its pages
  // are listed clipped to the strip, so a page part-way shows narrower).
  async function settled(page) {
    const from = await page.evaluate(() => window.tumblegrot.frames());
    let same = 0, last = null;
    return until('the strip to settle on a page', 10000, async () => {
      const frames = await page.evaluate(() => window.tumblegrot.frames());
      const here = currentPage(await ui(page));
      same = here && here === last ? same + 1 : 0;
      last = here;
      return frames > from + 5 && same >= 2 ? here : null;
    });
  }
  // A finger on the strip's top band (between its buttons) moved by dx in steps, held, lifted.
  async function dragStrip(tab, dx, { steps = 8, holdMs = 300, pauseMs = 30 } = {}) {
    const u = await ui(tab.page);
    const s = box(find(u, 'Canvas/PacksPanel'));
    const x = s.x + s.w / 2, y = s.y + s.h * 0.55;
    await tab.fingers.down(1, x, y);
    for (let i = 1; i < steps; i++) {
      await tab.fingers.move(1, x + (dx * i) / steps, y);
      await sleep(pauseMs);
    }
    const last = tab.fingers.move(1, x + dx, y);
    if (holdMs > 0) {
      await last;
      await sleep(holdMs);
      await tab.fingers.up(1);
    } else {
      // Thrown: the finger lifts as it moves (the emulated touches are handled a frame or two
      // apart, so a lift sent after the move's answer would read as a finger that stopped).
      await Promise.all([last, tab.fingers.up(1)]);
    }
    return settled(tab.page);
  }

  return { ui, find, box, shown, gone, screen, drawn, audit, slideTap, currentPage, settled, dragStrip };
}

// Menus, panels, the strip, the editor, a level: every screen audited, every kind of button
// tapped with a slide, the strip over-dragged, a pinch in the editor, the HUD in the safe area.
async function onePhone(browser, base, phone, h, c, out) {
  const { check, until, sleep } = h;
  const tab = await h.openPhone(browser, phone, `${base}?args=${encodeURIComponent('--seed 1')}`);
  const { page } = tab;
  const shot = (name) => page.screenshot({ path: path.join(out, `touch-${phone.name}-${name}.png`) });
  const counts = {};
  const audit = async (what, u, only) => {
    counts[what] = c.audit(u, `${phone.name} ${what}`, only);
    await shot(what.replace(/ /g, '_'));
  };
  try {
    let u = await c.shown(page, 'PlayVideoForBonusButton', 30000);  // a video loaded: the page's BONUS
    check(Math.abs(u.dpi - 160) < 1, `the page's snapshot is in CSS pixels (${u.dpi} dpi)`);
    await audit('main menu', u);
    // The keys' ring on a widget takes no touch and covers no hit area; back asks before the
    // page is left, and STAY, tapped, keeps it.
    await page.keyboard.press('Tab');
    await audit('main menu with the focus ring', await until('the keys\' focus', 5000, async () => {
      const v = await c.ui(page);
      return v && v.widgets.some((w) => w.focused) ? v : null;
    }));
    await page.keyboard.press('Escape');
    await audit('leave question of the page', await c.shown(page, 'QuitQuestionCancel'),
      'QuitQuestionCanvas/QuitQuestion');
    await c.slideTap(tab, 'QuitQuestionCancel');
    await c.gone(page, 'QuitQuestionCancel');

    // The strip: held at the first page, on to the next past half a page, held at the last.
    const width = c.box(c.find(u, 'Canvas/PacksPanel')).w;
    const fling = { steps: 3, holdMs: 0, pauseMs: 15 };
    const strip = [
      ['over-dragged at the first page, it settles on it', width * 0.4, {}, 'first_steps'],
      ['flung past the first page, it stays on it', width * 0.4, fling, 'first_steps'],
      ['dragged past half a page, it settles on the next', -width * 0.6, {}, 'boulder_puzzles'],
      ['dragged back less than half and held, it settles back where it was', width * 0.3, {}, 'boulder_puzzles'],
      ['flung back a quarter of a page, it goes on to the page before', width * 0.25, fling, 'first_steps'],
    ];
    for (const [what, dx, how, expected] of strip) {
      const got = await c.dragStrip(tab, dx, how);
      check(got === expected, `${what} (on ${got})`);
    }
    for (const name of PAGES.slice(1)) {
      const here = c.currentPage(await c.ui(page));
      await c.slideTap(tab, `Pack ${here}/NextButton`);
      check(await c.settled(page) === name, `the arrow turns to the page of ${name}`);
      await audit(`page ${name}`, await c.ui(page));
    }
    for (const [what, how] of [['over-dragged at the last page, it settles on it', {}],
      ['flung past the last page, it stays on it', fling]]) {
      const got = await c.dragStrip(tab, -width * 0.4, how);
      check(got === 'Adventure', `${what} (on ${got})`);
    }
    await c.slideTap(tab, 'Pack Adventure/PrevButton');
    check(await c.settled(page) === 'monster_mayhem', 'the arrow back turns to the page before');
    for (let i = 0; i < 3 && c.currentPage(await c.ui(page)) !== 'first_steps'; i++)
      await c.dragStrip(tab, width * 0.25, fling);
    check(c.currentPage(await c.ui(page)) === 'first_steps', 'flung back to the first page');

    // The options: a bar button, a switch, a slider and a text button, each tapped with a slide.
    await c.slideTap(tab, 'OptionsButton');
    await audit('options', await c.shown(page, 'OptionsBox'), 'OptionsCanvas/OptionsPanel');
    const before = await page.evaluate(() => window.tumblegrot.options());
    await c.slideTap(tab, 'ShowFpsToggle');
    await until('the switch to flip', 5000, async () =>
      (await page.evaluate(() => window.tumblegrot.options())).ShowFPS !== before.ShowFPS);
    u = await c.ui(page);
    const track = c.box(c.find(u, 'VolumeSlider/VolumeSlider area'));
    await tab.fingers.down(1, track.x + track.w * 0.2, track.y + track.h / 2);
    await tab.fingers.move(1, track.x + track.w * 0.2 + SLIDE, track.y + track.h / 2);
    await tab.fingers.up(1);
    await until('the volume to follow the finger', 5000, async () =>
      Math.abs((await page.evaluate(() => window.tumblegrot.options())).SfxVolume - before.SfxVolume) > 0.1);
    await c.slideTap(tab, 'OkButton');
    await c.gone(page, 'OptionsBox');

    await c.slideTap(tab, 'AboutButton');
    await audit('about', await c.shown(page, 'AboutBox'), 'PanelsCanvas/AboutPanel');
    await c.slideTap(tab, 'AboutOkButton');
    await c.gone(page, 'AboutBox');
    await c.slideTap(tab, 'LeaderboardButton');
    await audit('leaderboard', await c.shown(page, 'LeaderboardCloseButton'), 'Leaderboard');
    await c.slideTap(tab, 'LeaderboardCloseButton');
    await c.gone(page, 'LeaderboardCloseButton');
    await c.slideTap(tab, 'Pack first_steps/BonusCorner/VideoBonus/PlayVideoForBonusButton');
    await audit('test ad', await c.shown(page, 'TestAdCloseButton'), 'TestAd');
    await c.slideTap(tab, 'TestAdCloseButton');
    await c.gone(page, 'TestAdCloseButton');

    // The editor: a slot, a palette button, a pinch, the delete question.
    await c.slideTap(tab, 'EditorButton');
    await audit('slot menu', await c.screen(page, 'editor - menu'));
    await c.slideTap(tab, 'slot_0');
    u = await c.screen(page, 'editor - edit');
    await audit('editor', u);
    await c.slideTap(tab, 'Tools/Eraser');
    await c.shown(page, 'Eraser selected', 5000);
    const level = await page.evaluate(() => window.tumblegrot.editor());
    const tile = c.box(c.find(await c.ui(page), 'Canvas/TopBar'));
    const map = { x: phone.width / 2, y: tile.y + tile.h + (phone.height - tile.y - tile.h) * 0.3 };
    // Two fingers land together and close in: the view zooms out (a phone opens it zoomed in).
    await tab.fingers.down(1, map.x - 80, map.y - 20);
    await tab.fingers.down(2, map.x + 80, map.y + 20);
    for (let i = 1; i <= 6; i++) {
      await tab.fingers.move(1, map.x - 80 + 10 * i, map.y - 20 + 2 * i);
      await tab.fingers.move(2, map.x + 80 - 10 * i, map.y + 20 - 2 * i);
      await sleep(30);
    }
    await tab.fingers.up(1);
    await tab.fingers.up(2);
    const pinched = await until('the pinch to zoom', 5000, async () => {
      const e = await page.evaluate(() => window.tumblegrot.editor());
      return Math.abs(e.zoom - level.zoom) > level.zoom * 0.2 ? e : null;
    });
    check(JSON.stringify(pinched.lines) === JSON.stringify(level.lines),
      `a pinch with the eraser chosen erases no cell (${pinched.lines.join(' / ')})`);
    await c.slideTap(tab, 'DeleteGroup/DeleteLevel');
    await audit('delete question', await c.shown(page, 'DeleteConfirm'), 'Canvas/DeleteDialog');
    await c.slideTap(tab, 'DeleteCancel');
    await c.gone(page, 'DeleteConfirm');
    await c.slideTap(tab, 'TopBar/ExitButton');
    await c.screen(page, 'editor - menu');
    await c.slideTap(tab, 'ExitButton');
    await c.screen(page, 'main menu');

    // A level, from its button on the strip: the HUD, paused, and inside the safe area.
    await c.slideTap(tab, 'Pack first_steps/Levels/Level 1');
    await c.screen(page, 'play');
    await audit('play', await c.shown(page, 'joystick'));
    await c.slideTap(tab, 'HudGroup/PauseButton');
    await audit('paused', await c.shown(page, 'GamePausedDisplay'));
    await c.slideTap(tab, 'HudGroup/PauseButton');
    await c.gone(page, 'GamePausedDisplay');
    await safeAreaKept(tab, phone, h, c, shot);
    // The exit button asks first: the question, audited, and LEAVE.
    await c.slideTap(tab, 'HudGroup/ExitButton');
    await audit('leave question', await c.shown(page, 'LeaveLevelQuestionConfirm'),
      'LeaveLevelQuestionCanvas/LeaveLevelQuestion');
    await c.slideTap(tab, 'LeaveLevelQuestionConfirm');
    u = await until('the main menu or an ad', 30000, async () => {
      const v = await c.ui(page);
      return v && (v.screen === 'main menu' || c.find(v, 'TestAdCloseButton')) ? v : null;
    });
    if (c.find(u, 'TestAdCloseButton')) await c.slideTap(tab, 'TestAdCloseButton');
    await c.screen(page, 'main menu');
  } catch (e) {
    throw await h.failed(tab, `touch-${phone.name}`, e);
  } finally {
    await tab.close();
  }
  return counts;
}

// The HUD and the controls stay inside insets of 47 CSS pixels where a notch would be: along
// the top and bottom held upright, along the sides on its side.
async function safeAreaKept(tab, phone, h, c, shot) {
  const { check, until } = h;
  const upright = phone.height > phone.width;
  const insets = upright ? { top: 47, bottom: 47, left: 0, right: 0 } : { left: 47, right: 47, top: 0, bottom: 0 };
  const cdp = await tab.page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  try {
    await until('the page to pass the insets on', 5000, async () =>
      (await tab.page.evaluate(() => window.tumblegrot.safeArea()))[upright ? 2 : 0] === 47);
    const inside = (w) => w.rect[0] >= insets.left - 0.5 && w.rect[1] >= insets.top - 0.5 &&
      w.rect[0] + w.rect[2] <= phone.width - insets.right + 0.5 &&
      w.rect[1] + w.rect[3] <= phone.height - insets.bottom + 0.5;
    const u = await until('the HUD inside the safe area', 5000, async () => {
      const v = await c.ui(tab.page);
      return HUD.every((name) => c.find(v, name) && inside(c.find(v, name))) ? v : null;
    }).catch(async () => {
      const v = await c.ui(tab.page);
      const out = HUD.filter((name) => !c.find(v, name) || !inside(c.find(v, name)));
      throw new Error(`outside the safe area ${JSON.stringify(insets)}: ` +
        out.map((name) => `${name} ${JSON.stringify(c.find(v, name) && c.find(v, name).rect)}`).join(', '));
    });
    c.audit(u, `${phone.name} play in the safe area`);
    check(HUD.every((name) => c.find(u, name)), 'the whole HUD is shown');
    await shot('safe_area');
  } finally {
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
    await cdp.detach();
    await until('the insets to go', 5000, async () =>
      (await tab.page.evaluate(() => window.tumblegrot.safeArea())).every((v) => v === 0));
    await c.drawn(tab.page);
  }
}

// The end of a run, in launches of their own: out of time (TRY AGAIN), game over (CONTINUE and
// the extra life), a win (CONTINUE).
async function endsOfRuns(browser, base, phone, h, c, out) {
  const runs = [
    { what: 'died', args: `--level ${LEVEL_1} --input ${LEVEL_1_SCRIPT} --timer 1`, wait: 'TryAgainButton', tap: 'TryAgainButton' },
    { what: 'game over', args: `--level ${LEVEL_1} --input ${LEVEL_1_SCRIPT} --timer 1 --lives 1`,
      wait: 'RewardedVideoExtraLifeButton' },
    { what: 'won', args: `--level ${LEVEL_1} --input ${LEVEL_1_SCRIPT}`, wait: 'ContinueButton' },
  ];
  for (const run of runs) {
    const tab = await h.openPhone(browser, phone, `${base}?args=${encodeURIComponent(run.args)}`);
    try {
      const u = await c.shown(tab.page, run.wait, 60000);
      c.audit(u, `${phone.name} ${run.what}`);
      await tab.page.screenshot({ path: path.join(out, `touch-${phone.name}-${run.what.replace(/ /g, '_')}.png`) });
      if (run.tap) {
        await c.slideTap(tab, run.tap);
        await c.gone(tab.page, run.tap, 10000);
      }
    } catch (e) {
      throw await h.failed(tab, `touch-${phone.name}-${run.what}`, e);
    } finally {
      await tab.close();
    }
  }
}

async function run(browser, base, out, helpers) {
  const c = makeChecks(helpers);
  const figures = {};
  for (const phone of PHONES) {
    figures[phone.name] = await onePhone(browser, base, phone, helpers, c, out);
    await endsOfRuns(browser, base, phone, helpers, c, out);
    console.log(`phone test: ${phone.name}: every screen made for a finger, slid taps answered, ` +
      'the strip settles on a page, a pinch zooms the editor, the HUD keeps to the safe area');
  }
  return figures;
}

module.exports = { run };
