// The page around the game: hands the canvas and the arguments to the module, keeps the
// page itself from zooming or scrolling so every touch reaches the game, starts the sound at
// the first touch or key, and shows what happened when the game ends.
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var statusBox = document.getElementById('status');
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

  var started = null;
  window.Module = {
    canvas: canvas,
    arguments: argumentsFromAddress(),
    print: function (text) { console.log(text); },
    printErr: function (text) {
      console.error(text);
      errors.push(text);
      if (errors.length > 40) errors.shift();
    },
    setStatus: function (text) { show(statusBox, text ? text.replace(/\(.*\)/, '').trim() : ''); },
    onFirstFrame: function () {
      started = performance.now();
      show(statusBox, '');
      var ctx = audioContext();
      if (ctx) ctx.addEventListener('statechange', refreshSoundHint);
      refreshSoundHint();
    },
    onGameEnd: function (status) {
      stopSoundHint();
      if (status === 0) {
        show(endBox, 'Tap to play on');
        endBox.onclick = function () { window.location.reload(); };
      } else {
        // The game's own complaint first, then whatever else it said last.
        var own = errors.filter(function (line) { return line.indexOf('tumblegrot: ') === 0; });
        show(endBox, 'The game could not start:\n' + (own.length ? own : errors).join('\n'));
      }
      window.tumblegrot.ended = status;
    },
  };

  // The page never scrolls, zooms or opens menus: the canvas gets every gesture.
  ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'gesturechange', 'dblclick', 'contextmenu'].forEach(
    function (type) {
      document.addEventListener(type, function (e) {
        if (e.target !== endBox) e.preventDefault();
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

  function call(name, returns, types, args) {
    return window.Module.ccall(name, returns, types || [], args || []);
  }

  // What the page and its test may ask of the running game.
  window.tumblegrot = {
    ended: undefined,
    // Milliseconds from the start of the page's load to the game's first frame.
    firstFrameMs: function () { return started; },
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
})();
