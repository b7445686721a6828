// The page around the game: loads it with a bar of the bytes that came, hands the canvas and
// the arguments to the module, keeps the page itself from zooming or scrolling so every
// touch reaches the game, starts the sound at the first touch or key, turns the phone's back
// gesture into the game's back key, keeps the site for offline play once the game runs, and
// shows what happened when the game ends.
'use strict';

(function () {
  var files = JSON.parse(document.getElementById('files').textContent);
  var canvas = document.getElementById('canvas');
  var loadingBox = document.getElementById('loading');
  var bar = document.querySelector('#bar > div');
  var progress = document.getElementById('progress');
  var soundHint = document.getElementById('sound');
  var endBox = document.getElementById('end');
  var errors = [];

  // Arguments from the address, ?args=--level%20FILE%20--seed%203. Only flags that read the
  // packaged files or tune the run are taken: a link must not make the game write anywhere.
  var takesValue = { '--level': 1, '--seed': 1, '--timer': 1, '--lives': 1, '--scene': 1, '--input': 1 };
  function argumentsFromAddress() {
    var raw = new URLSearchParams(window.location.search).get('args') || '';
    var words = raw.split(/\s+/).filter(function (w) { return w.length > 0; });
    var args = [];
    for (var i = 0; i < words.length; i++) {
      if (takesValue[words[i]] && i + 1 < words.length) {
        args.push(words[i], words[i + 1]);
        i++;
      } else {
        console.warn('tumblegrot: argument "' + words[i] + '" is not taken from the address');
      }
    }
    return args;
  }

  function show(box, text) {
    box.textContent = text;
    box.hidden = !text;
  }

  // The game's log lines come as "[info] ...", "[warning] ...", "[error] ..." on its error
  // stream; each goes to the console at its own level. Anything else there is an error.
  function logLine(text) {
    var level = /^\[(info|warning|error)\] /.exec(text);
    if (level && level[1] === 'info') {
      console.log(text);
      return;
    }
    if (level && level[1] === 'warning') {
      console.warn(text);
      return;
    }
    console.error(text);
    errors.push(text);
    if (errors.length > 40) errors.shift();
  }

  // ---- Loading: the wasm compiles while it streams in, the packages are read whole; the
  // bar counts the bytes of both as they come (the scripts count once loaded).
  var names = { 'tumblegrot.wasm': files.game.wasm };
  var total = files.game.wasmBytes + files.game.jsBytes;
  files.packages.forEach(function (p) {
    names[p.name + '.data'] = p.data;
    total += p.dataBytes + p.jsBytes;
  });
  var loaded = 0;
  var failed = false;
  function counted(bytes) {
    loaded += bytes;
    var mb = function (n) { return (n / 1048576).toFixed(1); };
    bar.style.width = Math.min(100, (100 * loaded) / total).toFixed(1) + '%';
    progress.textContent = loaded >= total ? 'Starting' : 'Loading ' + mb(loaded) + ' of ' + mb(total) + ' MB';
  }
  function loadFailed(what, e) {
    if (failed) return;
    failed = true;
    console.error('tumblegrot: cannot load ' + what + ': ' + (e && e.message ? e.message : e));
    progress.textContent = 'The game could not be loaded (' + what + ').\nCheck the connection, then tap to try again.';
    loadingBox.onclick = function () { window.location.reload(); };
    window.tumblegrot.ended = 1;
  }
  // The body of a response, counted chunk by chunk as it arrives.
  function countedBody(response) {
    if (!response.ok) throw new Error('HTTP ' + response.status + ' for ' + response.url);
    var reader = response.body.getReader();
    return new ReadableStream({
      pull: function (out) {
        return reader.read().then(function (r) {
          if (r.done) {
            out.close();
            return;
          }
          counted(r.value.byteLength);
          out.enqueue(r.value);
        });
      },
    });
  }
  var compiled = fetch(files.game.wasm).then(function (response) {
    var body = new Response(countedBody(response), { headers: { 'Content-Type': 'application/wasm' } });
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(body)
      : body.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
  });
  compiled.catch(function (e) { loadFailed('the game', e); });
  var packageData = {};
  var packagesIn = Promise.all(files.packages.map(function (p) {
    return fetch(p.data).then(function (response) {
      return new Response(countedBody(response)).arrayBuffer();
    }).then(function (bytes) { packageData[p.data] = bytes; });
  }));
  function addScript(src, bytes) {
    return new Promise(function (resolve, reject) {
      var s = document.createElement('script');
      s.src = src;
      s.async = false;
      s.onload = function () {
        counted(bytes);
        resolve();
      };
      s.onerror = function () { reject(new Error('cannot load ' + src)); };
      document.body.appendChild(s);
    });
  }
  // The package scripts mount their data when they run: only once it is all here.
  packagesIn.then(function () {
    var scripts = files.packages.map(function (p) { return addScript(p.js, p.jsBytes); });
    scripts.push(addScript(files.game.js, files.game.jsBytes));
    return Promise.all(scripts);
  }).catch(function (e) { loadFailed('the game data', e); });

  // ---- The safe area: the insets a notch, rounded corners or the system's bars take from the
  // page (env(safe-area-inset-*), which viewport-fit=cover makes the page's to keep clear of),
  // in CSS pixels, read from a hidden probe whenever they may have changed. The game keeps its
  // HUD, on-screen controls and panels inside (Module.safeArea: left, right, top, bottom).
  var probe = document.getElementById('safe-area');
  var safeArea = [0, 0, 0, 0];
  function readSafeArea() {
    if (!probe) return;
    var st = getComputedStyle(probe);
    safeArea = [st.paddingLeft, st.paddingRight, st.paddingTop, st.paddingBottom].map(function (v) {
      return parseFloat(v) || 0;
    });
    if (window.Module) window.Module.safeArea = safeArea;
  }
  ['resize', 'orientationchange'].forEach(function (type) { window.addEventListener(type, readSafeArea); });
  setInterval(readSafeArea, 500);

  // ---- The frame loop's cost: milliseconds of script per frame, kept for the last frames.
  var frameMs = [];
  var frameStart = 0;

  var started = null;
  window.Module = {
    safeArea: safeArea,
    canvas: canvas,
    arguments: argumentsFromAddress(),
    locateFile: function (name) { return names[name] || name; },
    getPreloadedPackage: function (name) {
      var bytes = packageData[name];
      delete packageData[name];
      return bytes;
    },
    instantiateWasm: function (imports, done) {
      compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { done(instance, module); });
      }).catch(function (e) { loadFailed('the game', e); });
      return {};
    },
    print: function (text) { console.log(text); },
    printErr: logLine,
    setStatus: function () {},
    preMainLoop: function () { frameStart = performance.now(); },
    postMainLoop: function () {
      frameMs.push(performance.now() - frameStart);
      if (frameMs.length > 2000) frameMs.shift();
    },
    onFirstFrame: function () {
      started = performance.now();
      loadingBox.hidden = true;
      var ctx = audioContext();
      if (ctx) ctx.addEventListener('statechange', refreshSoundHint);
      refreshSoundHint();
      keepForOffline();
    },
    onGameEnd: function (status) {
      stopSoundHint();
      loadingBox.hidden = true;
      window.tumblegrot.ended = status;
      if (leaving) return; // the player left: the browser is going back past the page
      if (status === 0) {
        show(endBox, 'Tap to play on');
        endBox.onclick = function () { window.location.reload(); };
      } else {
        // The game's own complaint first, then whatever else it said last.
        var own = errors.filter(function (line) { return line.indexOf('tumblegrot: ') === 0; });
        show(endBox, 'The game could not start:\n' + (own.length ? own : errors).join('\n'));
      }
    },
    // The player answered LEAVE to the game's question on the main menu: the game ends, and
    // the page goes back past itself.
    onLeave: function () {
      leaving = true;
      history.go(-2);
    },
    // A label has a character the packaged font lacks.
    onWantFont: function () { fetchFullFont(); },
  };

  // ---- The full font, fetched the first time a label wants it, handed to the game as a file.
  var fullFont = 'none';
  function fetchFullFont() {
    if (fullFont !== 'none') return;
    fullFont = 'loading';
    fetch(files.font).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      window.Module.FS.writeFile('/full-font.ttf', new Uint8Array(bytes));
      fullFont = call('tg_web_fallback_font', 'number', ['string'], ['/full-font.ttf']) ? 'loaded' : 'failed';
    }).catch(function (e) {
      fullFont = 'failed';
      console.warn('tumblegrot: the full font could not be fetched, some characters show as boxes: ' + e);
    });
  }

  // ---- Offline: once the game runs, a service worker keeps this build of the site.
  var offline = { registered: false, error: null };
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    var had = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.register('sw.js').then(
      function (registration) {
        offline.registered = true;
        // A kept build looks for a newer one at every start (the browser may not, for a
        // while): one revalidated request when there is none.
        if (had) registration.update().catch(function () {});
      },
      function (e) {
        offline.error = String(e);
        console.warn('tumblegrot: the game will not be kept for offline play: ' + e);
      });
  }
  // True once this build's files are all in the worker's cache.
  function keptForOffline() {
    if (!window.caches) return Promise.resolve(false);
    return caches.open('tumblegrot-' + files.version).then(function (cache) {
      var wanted = ['./', files.page, files.game.js, files.game.wasm];
      files.packages.forEach(function (p) { wanted.push(p.js, p.data); });
      return Promise.all(wanted.map(function (f) { return cache.match(f); }));
    }).then(function (found) {
      return found.every(Boolean) && !!navigator.serviceWorker.controller;
    });
  }

  // ---- The back gesture: the page keeps an entry of its own on top of the history; going
  // back from it is the game's back key, and the entry is put back. On the main menu the
  // game asks the player whether to leave; leaving goes back past the page.
  var leaving = false;
  function call(name, returns, types, args) {
    return window.Module.ccall(name, returns, types || [], args || []);
  }
  function running() {
    return started !== null && window.tumblegrot.ended === undefined;
  }
  if (!(history.state && history.state.tumblegrot === 'game')) {
    history.replaceState({ tumblegrot: 'page' }, '');
    history.pushState({ tumblegrot: 'game' }, '');
  }
  window.addEventListener('popstate', function () {
    if (leaving) return;
    // While loading, and once the game has ended, back leaves the page.
    if (!running()) {
      leaving = true;
      history.back();
      return;
    }
    history.pushState({ tumblegrot: 'game' }, '');
    call('tg_web_back', null);
  });
  // A page the browser kept and shows again is no longer being left.
  window.addEventListener('pageshow', function (e) {
    if (e.persisted) leaving = false;
  });
  // The page never scrolls, zooms or opens menus: the canvas gets every gesture.
  ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'gesturechange', 'dblclick', 'contextmenu'].forEach(
    function (type) {
      document.addEventListener(type, function (e) {
        if (e.target !== endBox && !loadingBox.contains(e.target)) e.preventDefault();
      }, { passive: false });
    });

  // Browsers start page audio suspended until a touch or key; a touch counts only when the
  // finger lifts, so every one of these tries until the sound runs.
  function audioContext() {
    var sdl = window.Module.SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext : null;
  }
  function refreshSoundHint() {
    var ctx = audioContext();
    soundHint.hidden = !(ctx && ctx.state === 'suspended') || window.tumblegrot.ended !== undefined;
  }
  function resumeSound() {
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended') ctx.resume().then(refreshSoundHint, refreshSoundHint);
    else refreshSoundHint();
  }
  var gestures = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  gestures.forEach(function (type) { window.addEventListener(type, resumeSound, true); });
  function stopSoundHint() { soundHint.hidden = true; }

  // What the page and its test may ask of the running game.
  window.tumblegrot = {
    ended: undefined,
    files: files,
    // Milliseconds from the start of the page's load to the game's first frame.
    firstFrameMs: function () { return started; },
    // Bytes of the game loaded so far, and of all of it.
    loadProgress: function () { return { loaded: loaded, total: total }; },
    // Script milliseconds of the last frames, oldest first; clear: start counting afresh.
    frameTimes: function (clear) {
      var kept = frameMs.slice();
      if (clear) frameMs.length = 0;
      return kept;
    },
    offline: function () {
      return keptForOffline().then(function (kept) {
        return { registered: offline.registered, error: offline.error, kept: kept };
      });
    },
    // The game asks the player whether to leave.
    askingToLeave: function () { return running() && call('tg_web_widget', 'string', ['string'], ['QuitQuestionBox']) !== 'null'; },
    // none, loading, loaded or failed.
    fullFont: function () { return fullFont; },
    state: function () { return JSON.parse(call('tg_web_state', 'string')); },
    widget: function (name) {
      var r = JSON.parse(call('tg_web_widget', 'string', ['string'], [name]));
      if (!r) return null;
      // Screen pixels with y upwards, to page pixels with y downwards.
      var box = canvas.getBoundingClientRect();
      var sx = box.width / r.screenW, sy = box.height / r.screenH;
      return { x: box.left + r.x * sx, y: box.top + (r.screenH - r.y - r.h) * sy, w: r.w * sx, h: r.h * sy };
    },
    options: function () { return JSON.parse(call('tg_web_options', 'string')); },
    // The visible widgets as --ui-out lists them, in CSS pixels from the canvas's top-left
    // corner (its "dpi" is 160: a CSS pixel is a dp).
    ui: function () { return JSON.parse(call('tg_web_ui', 'string')); },
    // The level editor's zoom and level lines (null on another screen).
    editor: function () { return JSON.parse(call('tg_web_editor', 'string')); },
    safeArea: function () { return safeArea.slice(); },
    setSoundVolume: function (v) { call('tg_web_set_sound_volume', null, ['number'], [v]); },
    frames: function () { return call('tg_web_frames', 'number'); },
    isStoring: function () { return window.Module.isStoring ? window.Module.isStoring() : false; },
    audioState: function () { var ctx = audioContext(); return ctx ? ctx.state : 'none'; },
    soundHintShown: function () { return !soundHint.hidden; },
    readUserFile: function (name) {
      try {
        return window.Module.FS.readFile('/libsdl/Tumblegrot/Tumblegrot/' + name, { encoding: 'utf8' });
      } catch (e) {
        return null;
      }
    },
  };
  readSafeArea();
  counted(0);
})();
