// What a frame costs on the title, the carousel and the spa's soap stroke, without and with the
// ads banner (which squeezes each screen vertically), in the browser page and natively, printed
// as a Markdown table. Not a test: nothing is asserted. The page runs in headless Chromium on its
// own test clock; each frame is advanced by the driver command screen_compose_benchmark gives it,
// and composing plus putting the changed rectangles on the canvas is timed (the mean over 600
// frames). Natively, screen_compose_benchmark's damage-tracked cases of the same screens, the
// same frames, one renderer thread (pinned to one core with taskset where it is installed).
//
//   node tests/web/page_benchmark.js   (after scripts/web/build.sh and a native build configured
//                                       with -DSALON_BENCHMARKS=ON; SALON_BUILD, SALON_WEB_BUILD
//                                       name other build directories, SALON_BENCH_CPU the core)
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {chromium} = require('playwright-core');
const {serve} = require('../../scripts/web/serve.js');
const {findChromium} = require('./browser_test.js');

const repo = path.resolve(__dirname, '../..');
const nativeBuild = path.resolve(process.env.SALON_BUILD || path.join(repo, 'build'));
const webDir = path.resolve(process.env.SALON_WEB_BUILD || path.join(repo, 'build-web/game/frontends/web'));
const composeBenchmark = path.join(nativeBuild, 'benchmarks/screen_compose_benchmark');
const cpu = process.env.SALON_BENCH_CPU || '7';
const FRAMES = 600;

// The screens as benchmarks/screen_compose_benchmark.cpp plays them (its index, its setup, the
// command of frame k).
const carousel = 'wait 4.6\ntap 623 424\nwait 7\n';
const screens = [
  {name: 'title', index: 0, setup: 'wait 0.5\n', frame: () => 'frames 1'},
  {name: 'carousel', index: 1, setup: carousel, frame: () => 'frames 1'},
  {
    name: 'soap stroke in the spa', index: 6,
    setup: 'wait 4.6\ntap 623 424\nwait 6.5\ntap 384 512\nwait 1.7\ndown 180 115\nframes 1\nmove 260 450\n',
    frame: (k) => {
      const step = k % 60;
      return `move ${step < 30 ? 260 + 10 * step : 560 - 10 * (step - 30)} 450`;
    },
  },
];
const banner = 'ad-available home yes\nad-banner-height 82\nad-received home\n';
const bannerFactor = 1 - 82 / 1024;

// Touches moved to where the squeezed screen, hanging from the top, shows the point they name.
function squeezed(line) {
  const [name, x, y] = line.trim().split(/\s+/);
  if (!['tap', 'down', 'move', 'up'].includes(name)) return line;
  return `${name} ${x} ${1024 - (1024 - Number(y)) * bannerFactor}`;
}

function script(screen, withBanner) {
  const lines = (withBanner ? banner : '') + screen.setup;
  const setup = lines.split('\n').filter((l) => l !== '');
  const frames = Array.from({length: FRAMES}, (_, k) => screen.frame(k));
  return withBanner ? {setup: setup.map(squeezed), frames: frames.map(squeezed)} : {setup, frames};
}

function nativeMs(screen, withBanner) {
  const filter = `--benchmark_filter=^BM_ScreenCompose/screen:${screen.index}/damage:1/banner:${withBanner ? 1 : 0}/`;
  let command = composeBenchmark, args = [filter, '--benchmark_format=json'];
  try {
    execFileSync('taskset', ['-V'], {stdio: 'ignore'});
    args = ['-c', cpu, command, ...args];
    command = 'taskset';
  } catch (e) { /* unpinned */ }
  const report = JSON.parse(execFileSync(command, args, {stdio: ['ignore', 'pipe', 'ignore']}).toString());
  const run = report.benchmarks[0];
  return run.real_time * (run.time_unit === 'us' ? 1e-3 : run.time_unit === 'ns' ? 1e-6 : 1);
}

async function pageMs(browser, base, screen, withBanner) {
  // A fresh profile: the game remembers what was played in its settings.
  const context = await browser.newContext({viewport: {width: 768, height: 1024}, deviceScaleFactor: 1});
  const page = await context.newPage();
  await page.goto(base + '?test');
  await page.waitForFunction(() => window.salonTest !== undefined);
  await page.evaluate(() => window.salonTest.ready);
  const {setup, frames} = script(screen, withBanner);
  for (const line of setup) {
    const error = await page.evaluate((l) => window.salonTest.command(l), line);
    if (error !== null) throw new Error(`the page refused '${line}': ${error}`);
  }
  const timing = await page.evaluate((lines) => window.salonTest.timeCommands(lines), frames);
  await context.close();
  return timing.composeBlit;
}

async function main() {
  if (!fs.existsSync(composeBenchmark)) throw new Error(`no ${composeBenchmark}: configure with -DSALON_BENCHMARKS=ON`);
  const server = await new Promise((resolve) => serve(webDir, 0, (s) => resolve(s)));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const root = process.getuid?.() === 0;
  const browser = await chromium.launch({executablePath: findChromium(), headless: true, chromiumSandbox: !root,
                                         args: ['--disable-gpu', '--force-color-profile=srgb']});
  const rows = [];
  try {
    for (const screen of screens) {
      const cells = [];
      for (const withBanner of [false, true]) cells.push(nativeMs(screen, withBanner));
      for (const withBanner of [false, true]) cells.push(await pageMs(browser, base, screen, withBanner));
      rows.push(`| ${screen.name} | ${cells.map((ms) => ms.toFixed(ms < 1 ? 3 : 2) + ' ms').join(' | ')} |`);
      console.error(rows[rows.length - 1]);
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${os.cpus().length} cores, ${os.cpus()[0].model}, ${new Date().toISOString().slice(0, 10)}`);
  console.log('| screen | native, no banner | native, banner | page, no banner | page, banner |');
  console.log('|---|---|---|---|---|');
  for (const row of rows) console.log(row);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
