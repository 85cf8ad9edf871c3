// Plays the browser build in headless Chromium with real touch taps and compares it with the
// native headless driver playing the same script: every screenshot pixel for pixel (the
// page's own canvas and the picture the game wrote), and the event trace line for line. Then
// the settings: a second page load keeps those of the first, and a damaged settings file is
// set aside as the native program does. The page runs in its test mode: the test steps the
// frames, so the taps land on the same frames as the script's. Then the page as an app: the
// pack is exactly the manifest's files, the web app manifest and its icons, the service worker
// playing the game with the server stopped and taking up a new build, the loading screen's
// error, leaving through the exit prompt and the back button, and the layout on other screens.
//
// With --figures it only measures the first frame on a fresh and on a cached profile, there
// and on an emulated 20 Mbit/s, 40 ms link, and the frame's cost at other scales.
//
//   node tests/web/browser_test.js   (after scripts/web/build.sh; SALON_BUILD, SALON_WEB_BUILD
//                                      name other build directories)
'use strict';
const assert = require('assert');
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {chromium} = require('playwright-core');
const {serve, contentTag} = require('../../scripts/web/serve.js');
const {stamp} = require('../../scripts/web/stamp.js');

const repo = path.resolve(__dirname, '../..');
const nativeBuild = path.resolve(process.env.SALON_BUILD || path.join(repo, 'build'));
const webDir = path.resolve(process.env.SALON_WEB_BUILD || path.join(repo, 'build-web/game/frontends/web'));
const salon = path.join(nativeBuild, 'frontends/salon/salon');
const tourFile = path.join(__dirname, 'tour.txt');
const DESIGN_H = 1024;
const FPS = 60;

function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (e) { /* next */ }
    }
  }
  throw new Error('no chromium on PATH (scripts/deps.sh installs it)');
}

// --- the native side: the same script through `salon --headless` ------------------------
// Run in a directory of its own whose "assets" and "data" have the page's names, so that the
// paths in both traces read alike.
function nativeRun(dir, script) {
  fs.mkdirSync(dir, {recursive: true});
  const assets = path.join(dir, 'assets');
  if (!fs.existsSync(assets)) fs.symlinkSync(path.join(nativeBuild, 'assets'), assets);
  fs.writeFileSync(path.join(dir, 'script.txt'), script);
  execFileSync(salon, ['--headless', '--script', 'script.txt', '--assets', 'assets', '--data', 'data',
                       '--events', 'events.jsonl'], {cwd: dir, stdio: ['ignore', 'ignore', 'inherit']});
  return fs.readFileSync(path.join(dir, 'events.jsonl'), 'utf8').split('\n').filter((l) => l !== '');
}

// --- the page side -----------------------------------------------------------------------
// `init`, when given, runs in the page before any of its own scripts.
async function openPage(context, base, query = '?test', init = null) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (init) await page.addInitScript(init);
  await page.goto(base + query);
  await page.waitForFunction(() => window.salonTest !== undefined);
  await page.evaluate(() => window.salonTest.ready);
  page.salonErrors = errors;
  return page;
}

async function tap(page, x, y) {
  const before = await page.evaluate(() => window.salonTest.inputsSent());
  await page.touchscreen.tap(x, DESIGN_H - y);
  // Both phases are in the game's queue before the frames that deliver them are stepped.
  await page.waitForFunction((n) => window.salonTest.inputsSent() >= n + 2, before);
}

// Plays the script's lines on the page; returns the shots taken, each with how many pixels of
// the page's canvas differed from it at that moment.
async function play(page, script) {
  const shots = [];
  for (const raw of script.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (line === '') continue;
    const [name, ...args] = line.split(/\s+/);
    if (name === 'wait' || name === 'frames') {
      const n = name === 'wait' ? Math.round(Number(args[0]) * FPS) : Number(args[0]);
      await page.evaluate((k) => window.salonTest.step(k), n);
    } else if (name === 'tap') {
      await tap(page, Number(args[0]), Number(args[1]));
      await page.evaluate(() => window.salonTest.step(2));  // down, then up, a frame each
    } else {
      const error = await page.evaluate((l) => window.salonTest.command(l), line);
      assert.strictEqual(error, null, `the page refused '${line}': ${error}`);
      if (name === 'shot') {
        const differ = await page.evaluate((f) => window.salonTest.canvasDiffers(window.salonTest.readFile(f)),
                                           '/' + args[0]);
        shots.push({file: args[0], canvasDiffers: differ});
      }
    }
  }
  return shots;
}

const trace = (page) => page.evaluate(() => window.salonTest.trace());
const readPageFile = async (page, file) => Buffer.from(await page.evaluate((f) => window.salonTest.readFile(f), file));

function sameLines(got, want, what) {
  for (let i = 0; i < Math.max(got.length, want.length); i++) {
    assert.strictEqual(got[i], want[i], `${what}: line ${i + 1} differs`);
  }
}

async function main() {
  if (process.argv.includes('--figures')) return figures();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'salon-web-test-'));
  const server = await new Promise((resolve) => serve(webDir, 0, (s) => resolve(s)));
  const base = `http://127.0.0.1:${server.address().port}/`;
  // Playwright adds --headless itself.
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--force-color-profile=srgb'];
  // Chromium's sandbox refuses to run as root; anyone else keeps it (Playwright adds
  // --no-sandbox exactly when chromiumSandbox is off).
  const root = process.getuid?.() === 0;
  // A fresh profile (--user-data-dir) for this run only.
  const context = await chromium.launchPersistentContext(path.join(work, 'profile'), {
    executablePath: findChromium(), headless: true, args: args, chromiumSandbox: !root,
    viewport: {width: 768, height: 1024}, deviceScaleFactor: 1, hasTouch: true, isMobile: false});
  let failed = false;
  const check = async (name, body) => {
    try {
      await body();
      console.log(`ok   ${name}`);
    } catch (e) {
      failed = true;
      console.log(`FAIL ${name}\n     ${e.message.split('\n').join('\n     ')}`);
    }
  };
  try {
    // Nothing leaves the machine: any other address is answered here, and the tabs the page
    // opens are noted.
    await context.route((url) => url.hostname !== '127.0.0.1',
                        (route) => route.fulfill({status: 200, contentType: 'text/plain', body: 'elsewhere'}));
    const tabs = [];
    context.on('page', (p) => tabs.push(p));
    const tour = fs.readFileSync(tourFile, 'utf8');
    const nativeDir = path.join(work, 'native');
    const nativeTrace = nativeRun(nativeDir, tour);

    const page = await openPage(context, base);
    const firstFrame = await page.evaluate(() => window.salonTest.firstFrameMs());
    const downloads = [];
    page.on('download', (d) => downloads.push(d));
    const shots = await play(page, tour);

    await check('touch taps through the title, loading, carousel, makeup and dress-up trace as natively', async () => {
      sameLines(await trace(page), nativeTrace, 'the trace');
    });
    await check('every screenshot is the native one, pixel for pixel, and the canvas shows it', async () => {
      assert.deepStrictEqual(shots.map((s) => s.file),
                             ['title.png', 'loading.png', 'selection.png', 'makeup.png', 'dressup.png',
                              'dressup_banner.png']);
      for (const {file, canvasDiffers} of shots) {
        const want = fs.readFileSync(path.join(nativeDir, file));
        const got = await readPageFile(page, '/' + file);
        fs.writeFileSync(path.join(work, 'web-' + file), got);
        assert.ok(got.equals(want) || (await pixelsEqual(page, got, want)), `${file} differs from the native shot`);
        // With the banner the canvas also shows its strip (82 rows) over the frame.
        const strip = file.includes('banner') ? 768 * 82 : 0;
        assert.ok(canvasDiffers >= 0 && canvasDiffers <= strip, `the canvas showed ${canvasDiffers} pixels other than ${file}`);
      }
    });
    await check('the store page opens in a new tab and a shared picture is offered as a download', async () => {
      const address = JSON.parse(nativeTrace.find((l) => l.includes('"type":"url"'))).address;
      const opened = tabs.filter((t) => t !== page);
      assert.strictEqual(opened.length, 1, 'one new tab');
      await opened[0].waitForURL(address);
      await opened[0].close();
      assert.strictEqual(downloads.length, 1, 'one download');
      assert.strictEqual(downloads[0].suggestedFilename(), 'ScreenShot.png');
      const got = fs.readFileSync(await downloads[0].path());
      const want = fs.readFileSync(path.join(nativeDir, 'data', 'ScreenShot.png'));
      assert.ok(got.equals(want) || (await pixelsEqual(page, got, want)), 'the shared picture differs from the native one');
    });
    assert.deepStrictEqual(page.salonErrors, [], 'the page threw');
    // Nothing more is asked of the page: the game's own saves must have reached IndexedDB.
    await page.evaluate(() => window.salonTest.settled());
    await page.close();

    // The second load: native, the same data directory run again.
    await check('a second page load keeps the settings of the first', async () => {
      const want = nativeRun(nativeDir, 'state\n');
      const again = await openPage(context, base);
      await play(again, 'state\n');
      sameLines(await trace(again), want, 'the second launch');
      assert.ok(want.some((l) => l.includes('"FirstTime":true')), 'the native second launch reads the stored settings');
      await again.close();
    });

    await check(
        'two touch points turn the spa\'s page while a tool is held, and a cancelled touch is cancelled, as natively',
        () => twoFingersInTheSpa(context, base, nativeDir));

    await check('the back key, the browser\'s back button, the exit prompt\'s buttons and hiding the page act as natively', async () => {
      // The exit prompt is the host's overlay: its buttons (design points) answer it, and the
      // answer reaches the game at the next frame, as in the window.
      const want = nativeRun(nativeDir, ['wait 4.6', 'back', 'prompt no', 'frames 1', 'back', 'pause', 'frames 1',
                                         'resume', 'frames 1', 'prompt yes', 'frames 1', ''].join('\n'));
      const keys = await openPage(context, base);
      const sent = () => keys.evaluate(() => window.salonTest.inputsSent());
      const step = (n) => keys.evaluate((k) => window.salonTest.step(k), n);
      const visibility = (state) => keys.evaluate((v) => {
        Object.defineProperty(document, 'visibilityState', {value: v, configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
      }, state);
      await step(Math.round(4.6 * FPS));
      let n = await sent();
      await keys.keyboard.press('Escape');
      await keys.waitForFunction((k) => window.salonTest.inputsSent() > k, n);
      await step(1);
      await tap(keys, 504, 462);  // No
      await step(1);
      n = await sent();
      await keys.evaluate(() => history.back());
      await keys.waitForFunction((k) => window.salonTest.inputsSent() > k, n);
      await step(1);
      await visibility('hidden');
      await step(1);
      await visibility('visible');
      await step(1);
      await tap(keys, 264, 462);  // Yes
      await step(1);
      sameLines(await trace(keys), want, 'keys and lifecycle');
      assert.ok(want.some((l) => l.includes('"op":"leave"')), 'the native run left the game');
      assert.strictEqual(await keys.evaluate(() => window.salonTest.ended()), true);
      assert.deepStrictEqual(keys.salonErrors, []);
      await keys.close();
    });

    await check('a damaged settings file is set aside as natively and the game starts afresh', async () => {
      const damaged = '<?xml version="1.0"?><userDefaultRoot><FirstTime>tr';
      const badDir = path.join(work, 'native-bad');
      fs.mkdirSync(path.join(badDir, 'data'), {recursive: true});
      fs.writeFileSync(path.join(badDir, 'data', 'UserDefault.xml'), damaged);
      const want = nativeRun(badDir, 'state\n');
      const page1 = await openPage(context, base);
      await page1.evaluate((text) => {
        window.salonTest.writeFile('/data/UserDefault.xml', Array.from(new TextEncoder().encode(text)));
        return window.salonTest.persist();
      }, damaged);
      await page1.close();
      const page2 = await openPage(context, base);
      await play(page2, 'state\n');
      sameLines(await trace(page2), want, 'the launch over a damaged file');
      await page2.evaluate(() => window.salonTest.settled());
      const listed = (await page2.evaluate(() => window.salonTest.listDir('/data'))).filter((n) => n !== '.' && n !== '..');
      assert.deepStrictEqual(listed.sort(), fs.readdirSync(path.join(badDir, 'data')).sort());
      await page2.close();
      // The set-aside file is in IndexedDB too: a new load still finds it.
      const page3 = await openPage(context, base);
      const kept = await page3.evaluate(() => window.salonTest.listDir('/data'));
      assert.ok(kept.some((n) => n.includes('.bad')), `no set-aside file after a reload: ${kept}`);
      const aside = kept.find((n) => n.includes('.bad'));
      assert.strictEqual(Buffer.from(await page3.evaluate((f) => window.salonTest.readFile(f), '/data/' + aside)).toString(), damaged);
      await page3.close();
    });

    await check('outside the test mode the page plays on its own, with the banner stand-in, and its sound starts with the first touch', async () => {
      const live = await openPage(context, base, '', autoplayPolicy);
      const sounds = fs.readdirSync(path.join(nativeBuild, 'assets')).filter((n) => /\.mp3$/i.test(n)).length;
      // The banner's fill along the bottom, three seconds of frames after the start.
      await live.waitForFunction(() => window.salonTest.pixel(384, 1020).join() === '255,244,214,255');
      assert.strictEqual((await live.evaluate(() => window.salonTest.audio())).state, 'suspended',
                         'the sound before the first touch');
      await live.touchscreen.tap(623, 1024 - 424);  // the first touch also starts the sound
      await live.waitForFunction(() => window.salonTest.inputsSent() >= 2);
      // Every sound of the pack decoded ahead; the music under way at the game's volume.
      await live.waitForFunction((n) => {
        const a = window.salonTest.audio();
        return a.state === 'running' && a.decoded === n && a.music === 'assets/Background_music.mp3';
      }, sounds);
      assert.ok(Math.abs((await live.evaluate(() => window.salonTest.audio())).musicVolume - 0.2) < 1e-6);
      assert.deepStrictEqual(await live.evaluate(() => window.salonTest.ended()), false);
      assert.deepStrictEqual(live.salonErrors, [], 'the page threw');
      await live.close();
    });

    await checkApp(check, context, base, work);

    // Figures for the README; nothing is asserted on them.
    const timing = await openPage(context, base);
    await timing.evaluate(() => window.salonTest.step(Math.round(4.6 * 60)));
    const perFrame = await timing.evaluate(() => window.salonTest.timeFrames(120));
    console.log(`info first frame ${firstFrame.toFixed(0)} ms after navigation; on the title, per frame: ` +
                `step ${perFrame.step.toFixed(2)} ms, compose + blit ${perFrame.composeBlit.toFixed(2)} ms ` +
                `(compose ${perFrame.compose.toFixed(2)}, put on the canvas ${perFrame.put.toFixed(2)})`);
    await timing.close();
  } finally {
    await context.close();
    server.close();
  }
  if (failed) {
    console.log(`browser test: FAILED (files kept in ${work})`);
    process.exit(1);
  }
  fs.rmSync(work, {recursive: true, force: true});
  console.log('browser test: passed');
}

// --- the page as an app ------------------------------------------------------------------
async function checkApp(check, context, base, work) {
  await check('the page\'s pack holds exactly the files of the asset manifest and the two fonts', async () => {
    const page = await openPage(context, base);
    const listed = fs.readFileSync(path.join(repo, 'assets/manifest.txt'), 'utf8').split('\n')
      .filter((l) => l !== '' && !l.startsWith('#'));
    const files = (dir) => page.evaluate((d) => window.salonTest.listDir(d), dir)
      .then((names) => names.filter((n) => n !== '.' && n !== '..').sort());
    assert.deepStrictEqual(await files('/assets'), [...listed].sort());
    assert.deepStrictEqual(await files('/usr/share/fonts/truetype/dejavu'), ['DejaVuSans-Bold.ttf', 'DejaVuSans.ttf']);
    assert.deepStrictEqual(await files('/usr/share/fonts/truetype'), ['dejavu']);
    assert.deepStrictEqual(await files('/usr/share'), ['fonts']);
    await page.close();
  });

  await check('the web app manifest parses, names what an install needs, and its icons load at their sizes', async () => {
    const page = await openPage(context, base);
    const found = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const manifest = await (await fetch(link.href)).json();
      const icons = [];
      for (const icon of manifest.icons) {
        const bitmap = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
        icons.push({sizes: icon.sizes, purpose: icon.purpose, got: `${bitmap.width}x${bitmap.height}`});
      }
      const pageIcon = await createImageBitmap(await (await fetch(document.querySelector('link[rel=icon]').href)).blob());
      return {manifest, icons, pageIcon: pageIcon.width};
    });
    const m = found.manifest;
    assert.ok(m.name && m.short_name && m.start_url && m.theme_color && m.background_color);
    assert.ok(['standalone', 'fullscreen'].includes(m.display), m.display);
    assert.strictEqual(m.orientation, 'portrait');
    for (const icon of found.icons) assert.strictEqual(icon.got, icon.sizes, JSON.stringify(icon));
    for (const size of ['192x192', '512x512']) {
      for (const purpose of ['any', 'maskable']) {
        assert.ok(found.icons.some((i) => i.sizes === size && i.purpose === purpose), `no ${purpose} icon of ${size}`);
      }
    }
    assert.strictEqual(found.pageIcon, 192);
    await page.close();
  });

  await check('with the server stopped, a reload plays the title into an activity; a new build is taken up at the next visit', async () => {
    await checkOffline(context, work);
  });

  await check('the loading screen tells in words that the download failed or a file was damaged', async () => {
    const cases = [
      {file: /salon\.data/, answer: (route) => route.abort('internetdisconnected'), want: /pictures and sounds did not download/},
      {file: /salon\.wasm/, answer: (route) => route.fulfill({status: 200, contentType: 'application/wasm', body: 'damaged'}),
       want: /program did not load/},
    ];
    for (const {file, answer, want} of cases) {
      // An origin of its own each time, with no worker that could answer from its cache.
      const server = await startServer(webDir);
      const page = await context.newPage();
      await page.route(file, answer);
      await page.goto(server.base + '?test');
      await page.waitForFunction(() => /could not be loaded/.test(document.getElementById('salon-loading').textContent));
      assert.match(await page.evaluate(() => document.getElementById('salon-loading').innerText), want);
      assert.ok(await page.evaluate(() => !document.getElementById('salon-loading').hidden));
      await page.close();
      await server.stop();
    }
  });

  await check('"Yes" on the exit prompt stops every sound and shows the goodbye screen, whose button plays again', async () => {
    const page = await openAfter(context, base);
    await page.evaluate((n) => window.salonTest.step(n), Math.round(4.6 * FPS));
    await page.waitForFunction(() => window.salonTest.audio().music === 'assets/Background_music.mp3');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.salonTest.inputsSent() > 0);
    await page.evaluate(() => window.salonTest.step(1));
    assert.ok(await page.evaluate(() => window.salonTest.exitPrompt()));
    await tap(page, 264, 462);  // Yes
    await page.evaluate(() => window.salonTest.step(1));
    assert.ok(await page.evaluate(() => window.salonTest.ended()));
    assert.ok(await page.evaluate(() => window.salonTest.goodbyeShown()));
    const sound = await page.evaluate(() => window.salonTest.audio());
    assert.deepStrictEqual([sound.state, sound.music, sound.effectsPlaying], ['closed', null, 0]);
    await Promise.all([page.waitForNavigation(), page.click('#salon-again')]);
    await page.waitForFunction(() => window.salonTest !== undefined);
    await started(page);
    assert.ok(!(await page.evaluate(() => window.salonTest.goodbyeShown())));
    assert.ok(!(await page.evaluate(() => window.salonTest.ended())));
    assert.deepStrictEqual(page.salonErrors, []);
    await page.close();
  });

  await check('the back button at the title shows the prompt once; a back press with the prompt shown, or after "Yes", leaves the page', async () => {
    const back = (page) => page.evaluate(() => history.back());
    for (const answerYes of [false, true]) {
      const page = await openAfter(context, base);
      await page.evaluate((n) => window.salonTest.step(n), Math.round(4.6 * FPS));
      await back(page);
      await page.waitForFunction(() => window.salonTest.inputsSent() > 0);
      await page.evaluate(() => window.salonTest.step(1));
      assert.ok(await page.evaluate(() => window.salonTest.exitPrompt()), 'the prompt after the first back press');
      if (answerYes) {
        await tap(page, 264, 462);
        await page.evaluate(() => window.salonTest.step(1));
        assert.ok(await page.evaluate(() => window.salonTest.goodbyeShown()));
      }
      await back(page);
      await page.waitForURL(base + PAGE_BEFORE);
      await page.close();
    }
    // "No" keeps the page's entry: the next back press is the game's back key again.
    const page = await openAfter(context, base);
    await page.evaluate((n) => window.salonTest.step(n), Math.round(4.6 * FPS));
    for (let i = 0; i < 2; i++) {
      const n = await page.evaluate(() => window.salonTest.inputsSent());
      await back(page);
      await page.waitForFunction((k) => window.salonTest.inputsSent() > k, n);
      await page.evaluate(() => window.salonTest.step(1));
      assert.ok(await page.evaluate(() => window.salonTest.exitPrompt()), `the prompt after back press ${i + 1}`);
      await tap(page, 504, 462);  // No
      await page.evaluate(() => window.salonTest.step(1));
      await page.waitForFunction(() => history.state && history.state.salon);
    }
    assert.ok(page.url().startsWith(base + '?test'));
    await page.close();
  });

  await check('a touch screen held in landscape is asked to turn; a whole scale and a dense screen are enlarged crisp', async () => {
    const page = await openPage(context, base);
    assert.strictEqual(await page.evaluate(() => window.salonTest.turnHintShown()), false);
    await page.setViewportSize({width: 1024, height: 768});
    await page.waitForFunction(() => window.salonTest.turnHintShown());
    await page.setViewportSize({width: 768, height: 1024});
    await page.waitForFunction(() => !window.salonTest.turnHintShown());
    // A phone at 3 x and a tablet at 2 x (taking the whole scale 2, a tenth under its box)
    // are crisp; a 1.5 x screen at 1.17 is filtered.
    const cdp = await context.newCDPSession(page);
    const screens = [{width: 390, height: 844, deviceScaleFactor: 3, want: {scale: 1560 / 1024, rendering: 'pixelated'}},
                     {width: 810, height: 1080, deviceScaleFactor: 2, want: {scale: 2, rendering: 'pixelated'}},
                     {width: 600, height: 960, deviceScaleFactor: 1.5, want: {scale: 1200 / 1024, rendering: 'auto'}},
                     {width: 768, height: 1024, deviceScaleFactor: 1, want: {scale: 1, rendering: 'pixelated'}}];
    for (const {want, ...screen} of screens) {
      await cdp.send('Emulation.setDeviceMetricsOverride', {...screen, mobile: false});
      await page.waitForFunction((w) => JSON.stringify(window.salonTest.frameScale()) === JSON.stringify(w), want);
    }
    // The canvas still holds the frame as the game composed it.
    await page.evaluate(() => window.salonTest.step(Math.round(4.6 * 60)));
    assert.strictEqual(await page.evaluate(() => window.salonTest.command('shot back.png')), null);
    assert.strictEqual(await page.evaluate(() => window.salonTest.canvasDiffers(window.salonTest.readFile('/back.png'))), 0);
    assert.deepStrictEqual(page.salonErrors, []);
    await page.close();
  });
}

// Waits until the page's async `condition` holds (waitForFunction takes a promise for true).
async function until(page, condition, arg) {
  for (let i = 0; i < 600; i++) {
    if (await page.evaluate(condition, arg)) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`still not so after a minute: ${condition}`);
}

// Waits (with the test's timeout) until the game has drawn its first frame.
function started(page) {
  return page.waitForFunction(() => window.salonTest !== undefined && window.salonTest.firstFrameMs() !== null);
}

// The page the app is opened from, so that leaving it has somewhere to go.
const PAGE_BEFORE = 'icons/icon-rounded-192.png';
async function openAfter(context, base) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(base + PAGE_BEFORE);
  await page.goto(base + '?test');
  await page.waitForFunction(() => window.salonTest !== undefined);
  await started(page);
  page.salonErrors = errors;
  return page;
}

// A server of its own over `dir`, stoppable and restartable on the same port (the same origin).
async function startServer(dir, port = 0) {
  const server = await new Promise((resolve, reject) => {
    const s = serve(dir, port, () => resolve(s));
    s.on('error', reject);
  });
  const at = server.address().port;
  return {
    base: `http://127.0.0.1:${at}/`, port: at,
    stop: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

const OFFLINE_TOUR = 'wait 4.6\nshot title.png\ntap 623 424\nwait 7\nshot selection.png\ntap 717 512\nwait 1.5\n' +
                     'tap 384 512\nwait 3.5\nshot activity.png\nstate\n';

async function checkOffline(context, work) {
  // A copy of the build, served on an origin of its own: the second build is made in it.
  const site = path.join(work, 'site');
  fs.cpSync(webDir, site, {recursive: true});
  let server = await startServer(site);
  const base = server.base;
  const page = await openPage(context, base);
  await until(page, () => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active && r.active.state === 'activated')));
  await page.reload();
  await started(page);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'no worker controls the page');

  // The page has launched twice before it plays: so has the native run.
  const nativeDir = path.join(work, 'native-offline');
  for (let i = 0; i < 2; i++) nativeRun(nativeDir, 'state\n');
  const want = nativeRun(nativeDir, OFFLINE_TOUR);
  await server.stop();
  assert.ok(await page.evaluate((b) => fetch(b + 'manifest.webmanifest?nowhere').then(() => false, () => true), base),
            'the server still answers');
  await page.reload();
  await started(page);
  const shots = await play(page, OFFLINE_TOUR);
  sameLines(await trace(page), want, 'the offline play');
  assert.deepStrictEqual(shots.map((s) => s.canvasDiffers), [0, 0, 0]);
  assert.ok(want.some((l) => l.includes('"class":"makeupview"')), 'the tour reaches an activity');

  // The second build: another salon.js, so new tags for the page, its worker and its cache.
  fs.appendFileSync(path.join(site, 'salon.js'), '\n// the second build\n');
  const build = stamp(path.join(repo, 'frontends/web'), site);
  const newTag = contentTag(fs.readFileSync(path.join(site, 'salon.js')));
  server = await startServer(site, server.port);
  await page.goto(base + '?test');
  await started(page);
  const script = () => page.evaluate(() => document.querySelector('script[src^="salon.js"]').getAttribute('src'));
  assert.strictEqual(await script(), `salon.js?v=${newTag}`, 'the online visit has the new build');
  // Its worker takes over and drops the old build's cache.
  await until(page, (b) => caches.keys().then((k) => k.join() === 'salon-' + b), build);
  await server.stop();
  await page.reload();
  await started(page);
  assert.strictEqual(await script(), `salon.js?v=${newTag}`, 'offline, the new build');
  assert.deepStrictEqual(page.salonErrors, []);
  await page.close();
}

// --- figures for the README (--figures): nothing is asserted ---------------------------------
async function figures() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'salon-web-figures-'));
  const context = await chromium.launchPersistentContext(path.join(work, 'profile'), {
    executablePath: findChromium(), headless: true, chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--force-color-profile=srgb'],
    viewport: {width: 768, height: 1024}, deviceScaleFactor: 1, hasTouch: true});
  const kB = (n) => (n / 1e6).toFixed(2) + ' MB';
  try {
    const server = await startServer(webDir);
    for (const file of ['salon.data', 'salon.wasm', 'salon.js', 'index.html']) {
      const sizes = [];
      for (const accept of ['identity', 'gzip', 'br']) {
        sizes.push(await new Promise((resolve) => {
          require('http').get(`${server.base}${file}`, {headers: {'accept-encoding': accept}}, (res) => {
            let n = 0;
            res.on('data', (c) => (n += c.length));
            res.on('end', () => resolve(n));
          });
        }));
      }
      console.log(`size ${file}: ${kB(sizes[0])}, gzip ${kB(sizes[1])}, brotli ${kB(sizes[2])}`);
    }
    // Each run on an origin of its own (a new port): nothing of it in any cache yet.
    const links = [['loopback', null], ['20 Mbit/s, 40 ms', {offline: false, latency: 40,
                                                           downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8}]];
    for (const [name, conditions] of links) {
      for (let run = 0; run < 3; run++) {
        const origin = await startServer(webDir);
        const page = await context.newPage();
        const cdp = await context.newCDPSession(page);
        if (conditions) await cdp.send('Network.emulateNetworkConditions', conditions);
        await page.goto(origin.base, {timeout: 120000});
        await page.waitForFunction(() => window.salonTest.firstFrameMs() !== null, null, {timeout: 120000});
        const fresh = await page.evaluate(() => window.salonTest.firstFrameMs());
        await until(page, () => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active)));
        await page.reload();
        await page.waitForFunction(() => window.salonTest.firstFrameMs() !== null, null, {timeout: 120000});
        const cached = await page.evaluate(() => window.salonTest.firstFrameMs());
        console.log(`first frame, ${name}: fresh ${fresh.toFixed(0)} ms, cached ${cached.toFixed(0)} ms`);
        await page.close();
        await origin.stop();
      }
    }
    // The frame's cost on other screens (the browser's own scaling is not in it).
    for (const screen of [{width: 768, height: 1024, deviceScaleFactor: 1}, {width: 390, height: 844, deviceScaleFactor: 3},
                          {width: 810, height: 1080, deviceScaleFactor: 2}, {width: 600, height: 960, deviceScaleFactor: 1.5}]) {
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setDeviceMetricsOverride', {...screen, mobile: false});
      await page.goto(server.base + '?test');
      await started(page);
      await page.evaluate(() => window.salonTest.step(Math.round(4.6 * 60)));
      const t = await page.evaluate(() => window.salonTest.timeFrames(120));
      const k = await page.evaluate(() => window.salonTest.frameScale());
      console.log(`frame ${screen.width} x ${screen.height} at ${screen.deviceScaleFactor} x (${k.scale.toFixed(3)} x, ${k.rendering}): ` +
                  `compose ${t.compose.toFixed(2)} ms, put on the canvas ${t.put.toFixed(2)} ms`);
      await page.close();
    }
    await server.stop();
  } finally {
    await context.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

// --- several fingers: tests/web/fingers.txt with real touch points --------------------------
// The script's moves along a line (`moveto`) written out as one `move` a frame at whole points,
// which is what a touch screen reports here; both sides play the written-out script.
function wholePointMoves(script) {
    const at = new Map();  // finger -> [x, y]
    const out = [];
    for (const raw of script.split('\n')) {
        const [name, ...args] = raw.replace(/#.*/, '').trim().split(/\s+/);
        const finger = (i) => (args[i] === undefined ? 0 : Number(args[i]));
        if (name === 'moveto') {
            const [x0, y0] = at.get(finger(3));
            const [x1, y1] = [Number(args[0]), Number(args[1])];
            const steps = Math.max(1, Math.round(Number(args[2]) * FPS));
            for (let i = 1; i <= steps; i++) {
                const x = Math.round(x0 + (x1 - x0) * i / steps), y = Math.round(y0 + (y1 - y0) * i / steps);
                out.push(`move ${x} ${y}` + (finger(3) ? ` ${finger(3)}` : ''));
            }
            at.set(finger(3), [x1, y1]);
            continue;
        }
        if (name === 'down' || name === 'move') at.set(finger(2), [Number(args[0]), Number(args[1])]);
        out.push(raw);
    }
    return out.join('\n');
}

// Plays a script on the page with the touch commands as touch points of the DevTools protocol:
// each dispatch lists every finger still down, and the browser makes one pointer event of the
// one that changed. Other lines are played as play() does.
async function playFingers(page, script) {
    const cdp = await page.context().newCDPSession(page);
    const down = new Map();  // finger -> design point
    const points = () => [...down].map(([id, p]) => ({x: p.x, y: DESIGN_H - p.y, id: id}));
    const touch = async (type, change) => {
        const before = await page.evaluate(() => window.salonTest.inputsSent());
        change();
        await cdp.send(
            'Input.dispatchTouchEvent', {type: type, touchPoints: type === 'touchCancel' ? [] : points()});
        await page.waitForFunction((n) => window.salonTest.inputsSent() > n, before);
        await page.evaluate(() => window.salonTest.step(1));
    };
    for (const raw of script.split('\n')) {
        const line = raw.replace(/#.*/, '').trim();
        const [name, ...args] = line.split(/\s+/);
        const p = {x: Number(args[0]), y: Number(args[1])};
        const id = args[2] === undefined ? 0 : Number(args[2]);
        if (name === 'down') {
            await touch('touchStart', () => down.set(id, p));
        } else if (name === 'move') {
            await touch('touchMove', () => down.set(id, p));
        } else if (name === 'up') {
            await touch('touchEnd', () => down.delete(id));
        } else if (name === 'cancel') {
            // The protocol cancels every touch point at once.
            assert.deepStrictEqual([...down.keys()], [id], 'a cancel with only its finger down');
            await touch('touchCancel', () => down.delete(id));
        } else if (line !== '') {
            if (name === 'tap') assert.strictEqual(down.size, 0, 'a tap with no finger down');
            await play(page, line);
        }
    }
    await cdp.detach();
}

async function twoFingersInTheSpa(context, base, nativeDir) {
    const script = wholePointMoves(fs.readFileSync(path.join(__dirname, 'fingers.txt'), 'utf8'));
    const want = nativeRun(nativeDir, script);
    const page = await openPage(context, base);
    await playFingers(page, script);
    sameLines(await trace(page), want, 'two fingers in the spa');
    assert.ok(
        want.some((l) => l.includes('"member":"hand_pimple_remover"')),
        'the native run reached the spa\'s tools');
    assert.deepStrictEqual(page.salonErrors, [], 'the page threw');
    await page.evaluate(() => window.salonTest.settled());
    await page.close();
}

// Headless Chromium lets an AudioContext run without any gesture (and every evaluate of the
// test counts as one), so the page gets the rule of a phone's browser instead: a context starts
// suspended and resumes only while a real touch, click or key is being handled.
function autoplayPolicy() {
  const Real = window.AudioContext;
  let inGesture = false;
  for (const type of ['pointerdown', 'pointerup', 'touchend', 'click', 'keydown']) {
    window.addEventListener(type, (e) => {
      if (!e.isTrusted) return;
      inGesture = true;
      setTimeout(() => { inGesture = false; }, 0);
    }, true);
  }
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      super.suspend();
    }
    resume() { return inGesture ? super.resume() : Promise.resolve(); }
  };
}

// Decoded pixels compared when the PNG files differ only in their encoding.
async function pixelsEqual(page, a, b) {
  return page.evaluate(async ([x, y]) => {
    const decode = async (bytes) => {
      const bm = await createImageBitmap(new Blob([new Uint8Array(bytes)], {type: 'image/png'}),
                                         {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
      const c = new OffscreenCanvas(bm.width, bm.height).getContext('2d');
      c.drawImage(bm, 0, 0);
      return c.getImageData(0, 0, bm.width, bm.height).data;
    };
    const [p, q] = [await decode(x), await decode(y)];
    return p.length === q.length && p.every((v, i) => v === q[i]);
  }, [Array.from(a), Array.from(b)]);
}

module.exports = {findChromium};

if (require.main === module) {
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}
