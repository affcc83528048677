// The web build in headless Chromium: the menu is drawn, its level button opens the arena, a
// touch drag on the left half of the screen moves the player and one on the right half turns
// him, a click locks the pointer and Esc frees it and pauses, a score reached is the high score
// after a reload, a gamepad's stick reaches the game, and the browser's console shows no error. Usage: node run_tests.mjs BUILT_PAGE_DIR [PICTURES_DIR]
// The game is read back through the page's hooks (app/web_page_hooks.h): its state dump.
import { writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { serve, launchBrowser } from './browser.mjs';
import { decodePng } from './png.mjs';

const pageDir = process.argv[2];
const picturesDir = process.argv[3] || join(pageDir, '..', 'web-test-pictures');
if (!pageDir) {
  console.error('usage: node run_tests.mjs BUILT_PAGE_DIR [PICTURES_DIR]');
  process.exit(2);
}
mkdirSync(picturesDir, { recursive: true });

const results = [];
const problems = [];  // console errors and page errors, from every page of the run
function check(name, ok, detail) {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

const near = (a, b, tolerance) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);

async function state(page) {
  return page.evaluate(() => {
    try {
      return window.yulefire.state();
    } catch {
      return null;  // the game has not started yet
    }
  });
}

// Waits until the game's dump satisfies `test`; returns the dump (null after `ms`).
async function waitForState(page, test, ms = 30000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const s = await state(page);
    if (s && test(s)) return s;
    await page.waitForTimeout(50);
  }
  return null;
}

// Lets the game run `frames` more frames: its frames are the page's animation frames.
async function runFrames(page, frames) {
  await page.evaluate((n) => new Promise((done) => {
    let left = n;
    const next = () => (--left <= 0 ? done() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), frames);
}

async function picture(page, name) {
  const png = await page.screenshot();
  writeFileSync(join(picturesDir, name), png);
  return decodePng(png);
}

function player(s) {
  return Object.values(s.objects).find((o) => o.tag === 'Player');
}

// A finger on the touch screen, moved in steps with frames between, as a thumb moves.
async function drag(page, cdp, from, to, { steps = 12, holdFrames = 30 } = {}) {
  const point = (p) => [{ x: p[0], y: p[1], id: 1, radiusX: 8, radiusY: 8, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  await runFrames(page, 2);
  for (let i = 1; i <= steps; ++i) {
    const at = [from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(at) });
    await runFrames(page, 1);
  }
  await runFrames(page, holdFrames);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await runFrames(page, 2);
}

// Where the menu's level button is: the middle of its warm orange face in the picture.
function findPlayButton(image) {
  let sx = 0, sy = 0, n = 0;
  for (let y = 0; y < image.height; y += 2) {
    for (let x = 0; x < image.width; x += 2) {
      const [r, g, b] = image.at(x, y);
      if (r > 230 && g > 190 && g < 230 && b > 120 && b < 170) {
        sx += x;
        sy += y;
        ++n;
      }
    }
  }
  return n > 500 ? [Math.round(sx / n), Math.round(sy / n)] : null;
}

const server = await serve(pageDir);
const browser = await launchBrowser();
try {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console: ' + m.text());
  });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  const cdp = await browser.context.newCDPSession(page);

  // --- the page loads and the menu is drawn ---
  await page.goto(server.url);
  const webgl2 = await page.evaluate(() => !!document.createElement('canvas').getContext('webgl2'));
  check('the browser offers WebGL 2', webgl2);
  const menu = await waitForState(page, (s) => s.scene === 'MainMenu' && s.time.frameCount >= 1);
  const menuAfter = await page.evaluate(() => Math.round(performance.now()));
  check('the main menu runs', !!menu, menu ? `its first frame ${menuAfter} ms after the page was opened` : 'no menu');
  await runFrames(page, 30);
  const menuPicture = await picture(page, 'web-menu.png');
  const background = menuPicture.at(20, 400), panel = menuPicture.at(400, 400);
  check('the menu is drawn: night sky, frosted panel', near(background, [17, 35, 70], 25) && panel[2] > 180 && panel[0] > 150,
    `sky ${background}, panel ${panel}`);
  const button = findPlayButton(menuPicture);
  check('the menu shows its level button', !!button, button ? `at ${button}` : 'not found');
  // The menu's "High Score: N" line, or the HUD's "Score: N\nHigh Score: N".
  const highScoreText = (s) => Object.values(s.widgets).map((w) => w.Text?.text)
    .map((t) => t && t.match(/High Score: (\d+|-+)/)).find((m) => m)?.[0];
  check('a new player has no high score', /---/.test(highScoreText(menu) || ''), highScoreText(menu));

  // --- a click on the level button opens the arena ---
  if (button) await page.mouse.click(button[0], button[1]);
  const arena = await waitForState(page, (s) => s.scene === 'SnowArena' && !!player(s), 20000);
  check('a click on the level button opens the arena', !!arena, arena ? arena.scene : 'still ' + (await state(page))?.scene);
  await runFrames(page, 60);
  const arenaPicture = await picture(page, 'web-arena.png');
  // A point of the sky above the stage, clear of the HUD (its full-screen button sits at the top).
  const sky = arenaPicture.at(640, 150);
  check('the arena is drawn', sky.every((v) => v > 60), `sky ${sky}`);

  // --- touch: the left half moves the player, the right half turns him ---
  if (arena) {
    const facing = player(await state(page)).rotation[1];
    await drag(page, cdp, [800, 360], [1000, 360], { steps: 10, holdFrames: 2 });
    const turnedState = await state(page);
    const turned = player(turnedState).rotation[1];
    const turn = Math.abs(((turned - facing + 540) % 360) - 180);
    check('touch switches the game to its touch controls', turnedState.platform.touchControlsShown === true,
      turnedState.platform.inputMode);
    check('a drag on the right half turns the player', turn > 5, `turned ${turn.toFixed(1)} degrees`);

    const before = player(await state(page));
    await drag(page, cdp, [220, 520], [220, 400], { holdFrames: 20 });
    const after = player(await state(page));
    const distance = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
    check('a drag on the left half moves the player', distance > 0.5, `moved ${distance.toFixed(2)} m`);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 220, y: 520, id: 2 }] });
    await runFrames(page, 10);
    await picture(page, 'web-touch.png');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // --- the mouse: a click locks the pointer, Esc frees it and pauses the game ---
  if (arena) {
    await page.mouse.click(640, 420);
    await runFrames(page, 5);
    const locked = await page.evaluate(() => document.pointerLockElement?.id ?? null);
    check('a click in the game locks the pointer', locked === 'canvas', String(locked));
    await page.keyboard.press('Escape');
    await runFrames(page, 5);
    const paused = await state(page);
    const freed = await page.evaluate(() => document.pointerLockElement === null);
    check('Esc frees the pointer and pauses the game',
      freed && paused.time.timeScale === 0 && paused.objects['HUD/PauseMenu']?.activeInHierarchy === true,
      `timeScale ${paused.time.timeScale}`);
  }

  // --- a score reached is the high score after a reload ---
  const scored = await page.evaluate(() => {
    const saved = new Promise((resolve) => { Module.onDataPersisted = resolve; });
    const problem = window.yulefire.event({ type: 'call', object: 'HUD', component: 'UserInterface',
      operation: 'UpdateScore', argument: 275 });
    return problem ? problem : saved.then(() => '');
  });
  const reached = highScoreText(await state(page)) || '';
  check('a score is reached in the arena', scored === '' && /High Score: \d+/.test(reached), scored || reached);
  const highScore = (reached.match(/High Score: (\d+)/) || [])[1];
  await page.reload();
  const again = await waitForState(page, (s) => s.scene === 'MainMenu' && s.time.frameCount >= 1);
  await runFrames(page, 10);
  const kept = again && (await state(page));
  check('the high score survives a reload', !!kept && highScore >= 275 && highScoreText(kept) === `High Score: ${highScore}`,
    kept ? highScoreText(kept) : 'no menu after the reload');
  // --- a gamepad: the browser's Gamepad API, read by SDL (a stand-in pad the page reports) ---
  await page.evaluate(() => {
    const pad = { id: 'Stand-in Pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
      timestamp: performance.now(), axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    window.standInPad = pad;
    navigator.getGamepads = () => [pad, null, null, null];
    const connected = new Event('gamepadconnected');
    Object.defineProperty(connected, 'gamepad', { value: pad });
    window.dispatchEvent(connected);
  });
  await runFrames(page, 20);
  // The left stick pushed right, in two steps: SDL takes an axis's first reading as its rest.
  for (const push of [0.2, 0.9]) {
    await page.evaluate((x) => {
      standInPad.axes[0] = x;
      standInPad.timestamp = performance.now();
    }, push);
    await runFrames(page, 5);
  }
  const withPad = await state(page);
  check('a gamepad reaches the game through SDL', withPad.platform.inputMode === 'controller', withPad.platform.inputMode);

  check('the browser console shows no error', problems.length === 0, problems.join(' | '));
} finally {
  await browser.close();
  await server.close();
}

const failed = results.filter((r) => !r.ok).length;
console.log(`pictures in ${picturesDir}`);
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
