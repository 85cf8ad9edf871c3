// The page around the game (emcc --pre-js): the <canvas> letterboxed at 3:4 (or a hint to turn
// the tablet upright), pointer input as fingers, the back key, page hidden/shown, Web Audio,
// the settings kept in IndexedDB, the loading screen, the service worker for offline play,
// share and the store page, the goodbye screen, and the frame loop of fixed 1/60 s steps.
// `?test` is the test mode: no frame loop, the test steps the frames through
// window.salonTest and reads the trace; input waits in the game's queue for the next step.
(function () {
  'use strict';
  const DESIGN_W = 768, DESIGN_H = 1024, STEP = 1 / 60;
  const params = new URLSearchParams(location.search);
  const testMode = params.has('test');
  const canvas = document.getElementById('salon-canvas');
  const context = canvas.getContext('2d');
  canvas.width = DESIGN_W;
  canvas.height = DESIGN_H;
  let goodbyeShown = false;

  const args = [];
  if (testMode) args.push('--headless');
  const seed = params.get('seed');
  if (seed !== null && /^[0-9]+$/.test(seed)) args.push('--seed', seed);
  if (params.get('ads') === 'off') args.push('--ads', 'off');
  Module.arguments = args;

  // --- the loading screen: the pack's download ("Downloading data... (12/345)" from
  // emscripten) as a bar with a percentage, and what went wrong in words -----------------------
  const loading = document.getElementById('salon-loading');
  const status = document.getElementById('salon-status');
  let loadFailed = false;
  function showProgress(fraction) {
    const percent = Math.max(0, Math.min(100, Math.floor(fraction * 100)));
    document.getElementById('salon-bar-fill').style.width = percent + '%';
    document.getElementById('salon-percent').textContent = percent + ' %';
  }
  function showLoadError(what) {
    if (loadFailed || started) return;
    loadFailed = true;
    loading.classList.add('failed');
    document.getElementById('salon-percent').textContent = 'The game could not be loaded.';
    status.textContent = what + (navigator.onLine === false ? ' This device is offline: connect it and reload.'
                                                              : ' Check the connection and reload the page.');
  }
  Module.setStatus = function (text) {
    const m = /^Downloading data\.\.\. \((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && Number(m[2]) > 0) showProgress(Number(m[1]) / Number(m[2]));
  };
  // The pack's loader throws from its download's callbacks, the runtime aborts on a wasm that
  // does not load or compile: both are told on the loading screen.
  window.addEventListener('error', function (e) {
    const text = String(e.message || '');
    if (/NetworkError|salon\.data/.test(text)) showLoadError('The game\'s pictures and sounds did not download.');
  });
  Module.onAbort = function (what) {
    showLoadError('The game\'s program did not load (' + String(what).split('.')[0].slice(0, 120) + ').');
  };
  // --- offline: the service worker keeps this build (localhost and https only) -------------
  // Registered once the game has started, so that storing the build does not compete with the
  // page's own download (and finds the tagged files in the browser's cache). Each load asks for
  // the worker's script again, so a new build is seen at this visit.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      return registration.update().catch(function () { /* offline: this build plays */ });
    }).catch(function (e) {
      console.warn('salon: no offline play:', e);
    });
  }

  // --- settings: /data lives in IndexedDB, read before the game starts -----------------------
  // Each save is written through at once; a save made while one is on its way follows it.
  let persisting = false, persistAgain = false;
  const settledWaiters = [];
  Module.salonPersist = function () {
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('salon: settings not saved to IndexedDB:', err);
      persisting = false;
      if (persistAgain) {
        persistAgain = false;
        Module.salonPersist();
        return;
      }
      settledWaiters.splice(0).forEach(function (resolve) { resolve(); });
    });
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('salon-settings');
    FS.syncfs(true, function (err) {
      if (err) console.warn('salon: stored settings not read:', err);
      removeRunDependency('salon-settings');
    });
  });

  // --- the trace (test mode) --------------------------------------------------------------
  const trace = [];
  Module.salonTraceLine = function (line) { trace.push(line); };

  // --- sound: every effect decoded ahead; the context starts at the first touch -------------
  const audio = (function () {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    const ctx = Ctx ? new Ctx() : null;
    const buffers = new Map();
    const effects = new Map();
    let musicGain = null, effectsGain = null;
    let music = null;  // {path, loop, source, startedAt, offset, paused}
    if (ctx) {
      musicGain = ctx.createGain();
      effectsGain = ctx.createGain();
      musicGain.connect(ctx.destination);
      effectsGain.connect(ctx.destination);
    }
    function decode(path) {
      if (!ctx || buffers.has(path)) return;
      buffers.set(path, null);
      let bytes;
      try { bytes = FS.readFile('/' + path.replace(/^\/+/, '')); } catch (e) { return; }
      ctx.decodeAudioData(bytes.slice().buffer).then(
        function (b) {
          buffers.set(path, b);
          if (music && music.path === path && !music.source && !music.paused) startMusic(0);
        },
        function () { console.warn('salon: cannot decode ' + path); });
    }
    function startMusic(offset) {
      const b = buffers.get(music.path);
      if (!b) return;
      const s = ctx.createBufferSource();
      s.buffer = b;
      s.loop = music.loop;
      s.connect(musicGain);
      s.start(0, offset % b.duration);
      music.source = s;
      music.startedAt = ctx.currentTime - offset;
    }
    return {
      prepare(dir) {
        let names = [];
        try { names = FS.readdir('/' + dir); } catch (e) { return; }
        for (const n of names) if (/\.mp3$/i.test(n)) decode(dir + '/' + n);
      },
      unlock() { if (ctx && ctx.state === 'suspended') ctx.resume(); },
      suspend(hidden) {
        if (ctx && ctx.state !== 'closed') (hidden ? ctx.suspend() : ctx.resume()).catch(function () {});
      },
      // Every sound stops for good: the game has ended.
      close() {
        if (!ctx || ctx.state === 'closed') return;
        const stop = function (s) { try { s.stop(); } catch (e) { /* already stopped */ } };
        if (music && music.source) stop(music.source);
        music = null;
        effects.forEach(stop);
        effects.clear();
        ctx.close().catch(function () {});
      },
      playMusic(path, loop) {
        if (!ctx) return;
        if (music && music.source) music.source.stop();
        music = {path: path, loop: loop, source: null, startedAt: 0, paused: false};
        decode(path);
        startMusic(0);
      },
      pauseMusic() {
        if (!music || music.paused) return;
        music.paused = true;
        if (music.source) {
          music.offset = ctx.currentTime - music.startedAt;
          music.source.stop();
          music.source = null;
        }
      },
      resumeMusic() {
        if (!music || !music.paused) return;
        music.paused = false;
        startMusic(music.offset || 0);
      },
      setMusicVolume(v) { if (musicGain) musicGain.gain.value = v; },
      playEffect(id, path, loop, pitch, pan, gain) {
        if (!ctx) return;
        decode(path);
        const b = buffers.get(path);
        if (!b) return;  // still decoding: this one plays silent, as a missing file would
        const s = ctx.createBufferSource();
        s.buffer = b;
        s.loop = loop;
        s.playbackRate.value = pitch;
        const g = ctx.createGain();
        g.gain.value = gain;
        let tail = g;
        if (pan !== 0 && ctx.createStereoPanner) {
          const p = ctx.createStereoPanner();
          p.pan.value = pan;
          g.connect(p);
          tail = p;
        }
        s.connect(g);
        tail.connect(effectsGain);
        s.onended = function () { effects.delete(id); };
        effects.set(id, s);
        s.start();
      },
      stopEffect(id) {
        const s = effects.get(id);
        if (s) {
          s.stop();
          effects.delete(id);
        }
      },
      setEffectsVolume(v) { if (effectsGain) effectsGain.gain.value = v; },
      // What the player is doing, for the test.
      report() {
        let decoded = 0;
        buffers.forEach(function (b) { if (b) decoded++; });
        return {
          state: ctx ? ctx.state : 'none', decoded: decoded, requested: buffers.size,
          music: music && music.source && !music.paused ? music.path : null,
          musicVolume: musicGain ? musicGain.gain.value : 0, effectsPlaying: effects.size,
        };
      },
    };
  })();
  Module.salonAudio = audio;

  // --- share and the store page -------------------------------------------------------------
  Module.salonOpenUrl = function (url) {
    if (!/^https?:\/\//i.test(url)) return;  // only web addresses leave the page
    window.open(url, '_blank', 'noopener');
  };
  Module.salonShare = function (path) {
    const bytes = FS.readFile(path);
    const name = path.split('/').pop();
    const file = new File([bytes], name, {type: 'image/png'});
    if (navigator.canShare && navigator.canShare({files: [file]})) {
      navigator.share({files: [file]}).catch(function () {});
      return;
    }
    const a = document.createElement('a');
    a.href = URL.createObjectURL(file);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  };

  // --- layout: 3:4 letterboxed in the page ------------------------------------------------
  // The canvas holds the composed frame pixel for pixel; the browser scales it once, to a box
  // whose edges fall on whole device pixels. Near a whole scale (within a tenth above it) the
  // box takes that scale, and a whole scale is enlarged nearest-neighbour: crisp. So is any
  // enlargement on a dense screen (2 device pixels a point or more), where a frame pixel's
  // width varying by one device pixel does not show but a bilinear blur of every edge does;
  // elsewhere the browser's bilinear filter. All of it is the browser's own scaling: nothing
  // per frame. A tablet or phone held in landscape is asked to turn.
  const turnHint = document.getElementById('salon-turn');
  function layout() {
    const dpr = window.devicePixelRatio || 1;
    // A finger as the main pointer: a tablet or phone (a laptop's touch screen has its mouse).
    const touch = !!window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    turnHint.hidden = !(touch && window.innerWidth > window.innerHeight && !goodbyeShown);
    const scale = Math.min(window.innerWidth / DESIGN_W, window.innerHeight / DESIGN_H);
    let deviceH = Math.max(4, Math.floor(DESIGN_H * scale * dpr / 4) * 4);  // 3:4 exactly
    const whole = Math.floor(deviceH / DESIGN_H);
    if (whole >= 1 && whole * DESIGN_H >= 0.9 * deviceH) deviceH = whole * DESIGN_H;
    canvas.style.width = deviceH * 3 / 4 / dpr + 'px';
    canvas.style.height = deviceH / dpr + 'px';
    const crisp = deviceH % DESIGN_H === 0 || (deviceH > DESIGN_H && dpr >= 2);
    canvas.style.imageRendering = crisp ? 'pixelated' : 'auto';
  }
  if (window.matchMedia) {
    // A move to a screen of another density changes the ratio without a resize.
    const watchDensity = function () {
      window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
        .addEventListener('change', function () { layout(); watchDensity(); }, {once: true});
    };
    watchDensity();
  }
  window.addEventListener('resize', layout);
  layout();

  // --- drawing: only the rectangles the frame changed --------------------------------------
  function blit() { putRects(Module._salon_compose()); }
  function putRects(n) {
    if (n === 0) return;
    const rects = Module._salon_rects() >> 2;
    const pixels = Module._salon_pixels();
    for (let i = 0; i < n; i++) {
      const x = HEAP32[rects + i * 5], y = HEAP32[rects + i * 5 + 1];
      const w = HEAP32[rects + i * 5 + 2], h = HEAP32[rects + i * 5 + 3];
      const at = pixels + HEAP32[rects + i * 5 + 4];
      const data = new Uint8ClampedArray(HEAPU8.buffer, at, w * h * 4);
      context.putImageData(new ImageData(data, w, h), x, y);
    }
  }

  // --- input: every pointer down (a finger, the mouse's left button) is a finger of its own ----
  const INPUT = {
      down: 0,
      move: 1,
      up: 2,
      back: 3,
      hidden: 4,
      shown: 5,
      cancel: 6
  };
  const fingers = new Set();  // the pointer ids that are down
  function designPoint(e) {
    const r = canvas.getBoundingClientRect();
    const x = (e.clientX - r.left) * DESIGN_W / r.width;
    const y = DESIGN_H - (e.clientY - r.top) * DESIGN_H / r.height;
    const inside = x >= 0 && x <= DESIGN_W && y >= 0 && y <= DESIGN_H;
    return {
      x: Math.min(Math.max(x, 0), DESIGN_W), y: Math.min(Math.max(y, 0), DESIGN_H), inside: inside,
    };
  }
  let inputsSent = 0;
  function send(kind, e) {
    if (!started) return;
    inputsSent++;
    const p = e ? designPoint(e) : {x: 0, y: 0, inside: false};
    Module._salon_input(kind, p.x, p.y, p.inside ? 1 : 0, e ? e.pointerId : 0);
  }
  document.addEventListener('pointerdown', function (e) {
    audio.unlock();
    if (fingers.has(e.pointerId) || (e.pointerType === 'mouse' && e.button !== 0)) return;
    fingers.add(e.pointerId);
    send(INPUT.down, e);
    e.preventDefault();
  }, {passive: false});
  document.addEventListener('pointermove', function(e) {
      if (fingers.has(e.pointerId)) send(INPUT.move, e);
  });
  // The system taking a pointer away (a gesture of its own, a call) cancels the touch.
  function lift(kind) {
      return function(e) {
          if (fingers.delete(e.pointerId)) send(kind, e);
      };
  }
  document.addEventListener('pointerup', lift(INPUT.up));
  document.addEventListener('pointercancel', lift(INPUT.cancel));
  document.addEventListener('keydown', function (e) {
    audio.unlock();
    if (e.key === 'Escape' || e.key === 'Backspace') {
      e.preventDefault();
      if (!e.repeat) send(INPUT.back, null);
    }
  });
  // The browser's back button is the back key too: the page keeps one history entry of its own
  // to go back from, put back after the frame. While the exit prompt shows, and once the game
  // has ended, the entry is not put back (and is stepped off when the prompt came another way),
  // so the next back press leaves the page as the browser would.
  let ownEntry = !!(history.state && history.state.salon), steppingOff = false;
  if (!ownEntry) {
    history.pushState({salon: true}, '');
    ownEntry = true;
  }
  function keepHistoryEntry() {
    if (steppingOff) return;
    const leaving = !!Module._salon_ended() || !!Module._salon_exit_prompt();
    if (!leaving && !ownEntry) {
      history.pushState({salon: true}, '');
      ownEntry = true;
    } else if (leaving && ownEntry) {
      steppingOff = true;
      ownEntry = false;
      history.back();
    }
  }
  window.addEventListener('popstate', function () {
    if (steppingOff) {
      steppingOff = false;
      if (started) keepHistoryEntry();  // the prompt may have closed meanwhile
      return;
    }
    if (history.state && history.state.salon) {  // forward, onto the page's entry again
      ownEntry = true;
      return;
    }
    ownEntry = false;
    send(INPUT.back, null);
  });
  document.addEventListener('visibilitychange', function () {
    const hidden = document.visibilityState === 'hidden';
    if (hidden) fingers.clear();  // the game cancels them
    send(hidden ? INPUT.hidden : INPUT.shown, null);
    audio.suspend(hidden);
    last = null;
  });

  // --- frames: fixed 1/60 s steps whatever the display's refresh rate ------------------------
  let started = false, last = null, owed = 0, firstFrameAt = null;
  function tick(now) {
    if (Module._salon_ended()) {
      sayGoodbye();
      return;
    }
    if (last !== null) owed += Math.min((now - last) / 1000, 0.25);
    last = now;
    let steps = 0;
    while (owed >= STEP && steps < 8) {
      Module._salon_step(1);
      owed -= STEP;
      steps++;
    }
    if (steps === 8) owed = 0;  // far behind (a slow device): drop the debt, do not spiral
    if (steps > 0) {  // a display faster than 60 Hz: nothing new on the other refreshes
      blit();
      afterFrames();
    }
    requestAnimationFrame(tick);
  }

  // Milliseconds per frame of `n` frames, each advanced by `advance`: the game's frame, composing
  // (with the RGBA copy of the changed rectangles) and putting them on the canvas.
  function timeAdvances(n, advance) {
    let step = 0, compose = 0, put = 0;
    for (let i = 0; i < n; i++) {
      const t0 = performance.now();
      advance();
      const t1 = performance.now();
      const rects = Module._salon_compose();
      const t2 = performance.now();
      putRects(rects);
      const t3 = performance.now();
      step += t1 - t0;
      compose += t2 - t1;
      put += t3 - t2;
    }
    return {step: step / n, compose: compose / n, put: put / n, composeBlit: (compose + put) / n};
  }

  // What follows the game's frames: the history entry as the game's state wants it, and the
  // goodbye screen once it has ended.
  function afterFrames() {
    keepHistoryEntry();
    if (Module._salon_ended()) sayGoodbye();
  }

  // --- leaving: "Yes" on the exit prompt --------------------------------------------------
  // Every sound stops, the frame loop has stopped (tick), and the page shows a plain goodbye
  // with a button that loads the game again.
  const goodbye = document.getElementById('salon-goodbye');
  function sayGoodbye() {
    if (goodbyeShown) return;
    goodbyeShown = true;
    audio.close();
    canvas.style.visibility = 'hidden';
    turnHint.hidden = true;
    goodbye.hidden = false;
  }
  document.getElementById('salon-again').addEventListener('click', function () { location.reload(); });
  // The page's own screens take their touches: none reaches the game under them.
  for (const screen of document.querySelectorAll('.salon-screen')) {
    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel']) {
      screen.addEventListener(type, function (e) { e.stopPropagation(); });
    }
  }

  window.salonTest = {
    ready: new Promise(function (resolve) { Module.salonStarted = resolve; }),
    step(n) {
      Module._salon_step(n);
      blit();
      afterFrames();
    },
    command(line) {
      if (Module.ccall('salon_command', 'number', ['string'], [line])) return null;
      return UTF8ToString(Module._salon_error());
    },
    trace() { return trace.slice(); },
    readFile(path) { return Array.from(FS.readFile(path)); },
    writeFile(path, bytes) { FS.writeFile(path, new Uint8Array(bytes)); },
    listDir(path) { return FS.readdir(path); },
    // Resolves once every save so far has reached IndexedDB.
    settled() {
      return new Promise(function (resolve) {
        if (persisting) settledWaiters.push(resolve);
        else resolve();
      });
    },
    // Writes the file system through now (for files the test itself wrote).
    persist() {
      return new Promise(function (resolve) {
        settledWaiters.push(resolve);
        Module.salonPersist();
      });
    },
    inputsSent() { return inputsSent; },
    audio() { return audio.report(); },
    pixel(x, y) { return Array.from(context.getImageData(x, y, 1, 1).data); },
    ended() { return !!Module._salon_ended(); },
    exitPrompt() { return !!Module._salon_exit_prompt(); },
    goodbyeShown() { return goodbyeShown && !goodbye.hidden; },
    turnHintShown() { return !turnHint.hidden; },
    // How the frame is shown: device pixels per frame pixel, and the browser's filter.
    frameScale() {
      const deviceH = parseFloat(canvas.style.height) * (window.devicePixelRatio || 1);
      return {scale: Math.round(deviceH) / DESIGN_H, rendering: canvas.style.imageRendering};
    },
    firstFrameMs() { return firstFrameAt; },
    // Milliseconds per frame of `n` frames: the game's step, composing (with the RGBA copy of
    // the changed rectangles) and putting them on the canvas.
    timeFrames(n) {
      return timeAdvances(n, function () { Module._salon_step(1); });
    },
    // The same for one driver command a frame (each line advances a frame, as `move X Y` does).
    timeCommands(lines) {
      let next = 0;
      return timeAdvances(lines.length, function () {
        Module.ccall('salon_command', 'number', ['string'], [lines[next++]]);
      });
    },
    // How many pixels of the canvas differ from the PNG `bytes` (decoded by the browser).
    async canvasDiffers(bytes) {
      const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], {type: 'image/png'}),
                                             {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
      if (bitmap.width !== canvas.width || bitmap.height !== canvas.height) return -1;
      const off = new OffscreenCanvas(bitmap.width, bitmap.height);
      const octx = off.getContext('2d');
      octx.drawImage(bitmap, 0, 0);
      const want = octx.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const got = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let differ = 0;
      for (let i = 0; i < want.length; i += 4) {
        if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2] ||
            want[i + 3] !== got[i + 3]) differ++;
      }
      return differ;
    },
  };

  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    if (!Module._salon_ready()) {
      showLoadError('The game could not start.');
      return;
    }
    started = true;
    loading.hidden = true;
    blit();
    firstFrameAt = performance.now();
    keepForOffline();
    if (!testMode) requestAnimationFrame(tick);
    Module.salonStarted();
  });
})();
