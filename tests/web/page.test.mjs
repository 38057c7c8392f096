// The page in a real browser: Debian's Chromium, headless, drawing WebGL 2
// with SwiftShader, driven by Playwright against the built site served on
// 127.0.0.1. What a player does (touches, keys, the host's buttons, hiding
// the tab) is read back from what the game sends: its messages and the
// replay of a verified run, which the native verifier re-runs.
//
//   node --test --test-concurrency=1 tests/web/
//
// (one file at a time: the browser's software rendering wants the cores).
// QOR_BUILD (default build/) has the native `qor`; QOR_WEB_BUILD (default
// build-web/) the site. The browser is the `chromium` on the path.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveSite } from './site_server.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeQor = path.resolve(root, process.env.QOR_BUILD ?? 'build', 'qor');
const webBuild = path.resolve(root, process.env.QOR_WEB_BUILD ?? 'build-web');
const Timeout = 120_000; // SwiftShader on a busy machine draws a few frames a second

function chromiumOnPath() {
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    const candidate = path.join(folder, 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error('no chromium on the path: scripts/setup installs it');
}

let browser;
let site;
const scratch = mkdtempSync(path.join(tmpdir(), 'qor-page-'));

before(async () => {
  site = await serveSite(path.join(webBuild, 'site'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid?.() === 0) args.push('--no-sandbox'); // Chromium's sandbox refuses root
  browser = await chromium.launch({ executablePath: chromiumOnPath(), headless: true, args });
});

after(async () => {
  await browser?.close();
  await site?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// A phone-shaped page at twice the CSS pixels, so that the surface is seen
// to follow devicePixelRatio.
async function openPage(query) {
  const context = await browser.newContext({
    viewport: { width: 180, height: 400 }, deviceScaleFactor: 2, hasTouch: true,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const opened = Date.now();
  await page.goto(`${site.url}?${query}`);
  await page.waitForFunction(() => window.qorMessages?.some((m) => m.includes('"type":"ready"')),
    null, { timeout: Timeout });
  return { page, context, errors, readyMs: Date.now() - opened };
}

const messagesOf = (page) => page.evaluate(() => window.qorMessages.map((m) => JSON.parse(m)));
const huds = async (page) => (await messagesOf(page)).filter((m) => m.type === 'hud');

// Waits for at least `seconds` of the game's time: each frame advances it by
// its length, but by 0.05 s at most, and SwiftShader here draws a few frames
// a second, so both the host's clock and the frame count must have moved on.
async function waitGameSeconds(page, seconds) {
  const { seconds: from, frames } = await page.evaluate(() => window.qorState());
  await page.waitForFunction(([until, count]) => {
    const state = window.qorState();
    return state.seconds >= until && state.frames >= count;
  }, [from + seconds, frames + Math.ceil(seconds / 0.05)], { timeout: Timeout });
}

// Until the start countdown is over and the runner is under way.
async function waitUnderWay(page) {
  await page.waitForFunction(() => {
    const last = window.qorMessages.findLast((m) => m.includes('"type":"hud"'));
    if (!last) return false;
    const hud = JSON.parse(last);
    return hud.countdown === 0 && hud.progress > 0.005;
  }, null, { timeout: Timeout });
}

// The sky at the top of the picture and the road under the runner.
async function assertSkyAndRoad(page) {
  const [sky, road] = await page.evaluate(() => window.qorReadPixels([[0.5, 0.05], [0.5, 0.93]]));
  assert.ok(sky[2] > sky[0] + 100 && sky[2] > 180, `the top is sky blue, not ${sky}`);
  const roadMean = (road[0] + road[1] + road[2]) / 3;
  assert.ok(road[2] < road[0] + 70 && roadMean > 30 && roadMean < 170,
    `under the runner is the grey road, not ${road}`);
}

test('an ordinary run in the page, the autopilot at the lanes', { timeout: 10 * Timeout }, async (t) => {
  const { page, context, errors, readyMs } = await openPage(
    `config=${encodeURIComponent('{"seed":7,"jump":3,"shield":5}')}&autopilot=1`);
  t.diagnostic(`page load to "ready": ${readyMs} ms`);

  await t.test('"hud" then "ready" arrive first', async () => {
    const types = (await messagesOf(page)).map((m) => m.type);
    assert.deepEqual(types.slice(0, 2), ['hud', 'ready']);
  });

  await t.test('the surface is the canvas in device pixels, in the phone\'s shape', async () => {
    const size = await page.evaluate(() => {
      const canvas = document.getElementById('game');
      return [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight];
    });
    assert.deepEqual(size, [360, 800, 180, 400]);
  });

  await t.test('the picture has sky above the road, and the HUD shows the run', async () => {
    await waitUnderWay(page);
    await assertSkyAndRoad(page);
    const hud = (await huds(page)).at(-1);
    assert.equal(await page.textContent('#stage-name'), hud.name);
    assert.equal(await page.isVisible('#hud'), true);
    assert.match(await page.textContent('#score'), /^\d+$/);
    await page.screenshot({ path: path.join(webBuild, 'browser-page.png') });
  });

  await t.test('the first key starts the sound: the game\'s samples go to the worklet', async () => {
    assert.equal((await page.evaluate(() => window.qorAudio())).state, 'none');
    await page.keyboard.press('ArrowLeft');
    await page.waitForFunction(() => window.qorAudio().state === 'running', null, { timeout: Timeout });
    await page.waitForFunction(() => window.qorAudio().peak > 0.01, null, { timeout: Timeout });
  });

  await t.test('Space and the Jump button each spend a jump', async () => {
    const jumpsLeft = async () => (await huds(page)).at(-1).jumps;
    const spends = async (press) => {
      const before = await jumpsLeft();
      await press();
      await page.waitForFunction((n) => JSON.parse(window.qorMessages.findLast((m) => m.includes('"type":"hud"'))).jumps < n,
        before, { timeout: Timeout });
      await waitGameSeconds(page, 1.5); // back on the ground: a jump lasts 0.85 s
    };
    await spends(() => page.keyboard.press('Space'));
    await spends(() => page.click('#jump-button'));
  });

  await t.test('hiding the page pauses the run, and it stays paused when shown', async () => {
    await page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    }, true);
    await page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction(() => document.getElementById('pause-button').textContent === 'Resume',
      null, { timeout: Timeout });
    assert.equal((await page.evaluate(() => window.qorState())).paused, true);
    const progress = async () => (await huds(page)).at(-1).progress;
    await waitGameSeconds(page, 0.3); // the HUD of the frame that paused
    const held = await progress();
    await page.waitForTimeout(1500);
    assert.equal(await progress(), held, 'the run moved on while paused');
    assert.equal(await page.isVisible('#paused-banner'), true);

    await page.click('#pause-button');
    await waitGameSeconds(page, 0.5);
    assert.ok(await progress() > held, 'the Pause button did not resume the run');
  });

  await t.test('losing and restoring the WebGL context gives the picture back', async () => {
    await page.evaluate(() => {
      window.qorLoseContext = document.getElementById('game').getContext('webgl2')
        .getExtension('WEBGL_lose_context');
      window.qorLoseContext.loseContext();
    });
    await page.waitForFunction(() => document.getElementById('game').getContext('webgl2').isContextLost());
    await waitGameSeconds(page, 0.3);
    await page.evaluate(() => window.qorLoseContext.restoreContext());
    await page.waitForFunction(() => !document.getElementById('game').getContext('webgl2').isContextLost(),
      null, { timeout: Timeout });
    await waitGameSeconds(page, 0.3);
    await assertSkyAndRoad(page);
  });

  assert.deepEqual(errors, []);
  await context.close();
});

test('a verified run played by touch and keys replays the same natively', { timeout: 10 * Timeout }, async (t) => {
  const launch = JSON.parse(execFileSync(nativeQor, ['course', '--seed', '5'], { encoding: 'utf8' }));
  launch.jump = 3;
  launch.shield = 5; // a hit costs a shield instead of the run
  const launchText = JSON.stringify(launch);
  const { page, context, errors } = await openPage(`config=${encodeURIComponent(launchText)}`);
  await waitUnderWay(page);

  // A swipe to the left, then a still tap on the right half: back again. A
  // tap is a touch shorter than 0.35 s, and SwiftShader's frames here can be
  // longer than that, while the browser acknowledges each touch event only
  // after a frame: the tap's two events go in together just after a frame,
  // so that the game sees its down and up in one frame, as a quick finger's.
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [{ x: 90, y: 250 }]);
  for (const x of [80, 65, 50, 35]) await touch('touchMove', [{ x, y: 250 }]);
  await touch('touchEnd', []);
  await waitGameSeconds(page, 1);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  await Promise.all([touch('touchStart', [{ x: 140, y: 250 }]), touch('touchEnd', [])]);
  await waitGameSeconds(page, 1);

  await page.keyboard.press('Space');
  await waitGameSeconds(page, 1.5);
  await page.click('#jump-button');
  await waitGameSeconds(page, 1);

  await page.evaluate(() => { window.qorCommand('Leave', ''); window.qorCommand('Leave', ''); });
  await page.waitForFunction(() => window.qorMessages.some((m) => m.includes('"type":"finish"')),
    null, { timeout: Timeout });
  await waitGameSeconds(page, 0.5);
  const run = await messagesOf(page);
  const finishes = run.filter((m) => m.type === 'finish');
  assert.equal(finishes.length, 1, 'Leave, twice, gives exactly one "finish"');

  const replayText = (await page.evaluate(() => window.qorMessages)).findLast((m) => m.includes('"type":"replay"'));
  assert.ok(replayText, 'the verified run sent no replay');
  assert.equal(await page.inputValue('#replay'), replayText, 'the page shows the final replay');
  assert.equal(await page.textContent('#finish-text'),
    `Score ${Math.round(finishes[0].score)}, stage ${finishes[0].level} of 10`,
    'the page words the finish with the stage count the game tells it');
  const { inputs } = JSON.parse(replayText).replay;
  const lanes = inputs.filter((input) => !input.jump).map((input) => input.lane);
  assert.equal(lanes.length, 2, `one lane change each for the swipe and the tap: ${JSON.stringify(inputs)}`);
  assert.equal(lanes[1], lanes[0] + 1, 'the swipe went left and the tap on the right came back');
  assert.equal(inputs.filter((input) => input.jump).length, 2, 'Space and the Jump button each jumped');

  const launchFile = path.join(scratch, 'launch.json');
  const replayFile = path.join(scratch, 'replay.json');
  writeFileSync(launchFile, launchText);
  writeFileSync(replayFile, replayText);
  const result = JSON.parse(execFileSync(nativeQor, ['verify', '--course', launchFile, '--replay', replayFile],
    { encoding: 'utf8' }));
  // The run was left before its simulation ended: the player keeps the
  // banked points, as the finish says, and the verifier tells both.
  assert.equal(result.ended, false);
  assert.equal(result.banked, finishes[0].score);
  assert.equal(result.won, finishes[0].win);
  assert.equal(result.stage, finishes[0].level);

  assert.deepEqual(errors, []);
  await context.close();
});
