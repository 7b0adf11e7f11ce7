// The page's side of the game, run before the program inside its module (emcc --pre-js): the
// canvas and its keys, the first key that starts sound and voice, the live region, the browser's
// voice, the browser's storage under /grindlemoor, and the saved games' download and upload.
// The program reaches these through Module.gmLive, Module.gmVoice and Module.gmStore.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var region = document.getElementById('speech');
  var intro = document.getElementById('intro');
  var stored = '/grindlemoor', saves = stored + '/saves';
  var started = false;
  Module.canvas = canvas;

  // ---- the live region. Each text arrives as a new node, so that a text equal to the last one is
  // announced again, and only what is added is announced (aria-relevant: additions). A text that cuts
  // off the one before (purge, as the voice's) replaces what the region holds; one that waits its
  // turn (a hint) is put beside it instead, so the text it follows stays in the region and is still
  // read whole: two texts given in one moment reach the screen reader as one announcement, in their
  // order. The region keeps the last few of such a run, enough for a reader to review.
  var kLiveKept = 4;
  Module.gmLive = function (text, purge) {
    var p = document.createElement('p');
    p.textContent = text;
    if (purge !== false) return region.replaceChildren(p);
    region.appendChild(p);
    while (region.childNodes.length > kLiveKept) region.removeChild(region.firstChild);
  };

  // ---- the browser's voice. Browsers let a page speak only once the player has touched it: until
  // the first key what the game says waits, and a purging text replaces what waits. A browser that
  // still refuses (a key that does not count as touching the page) has it wait for the next key.
  var voice = Module.gmVoice = {
    rate: 1,
    volume: 1,
    held: [],
    waiting: true,
    broken: '',
    synth: function () { return window.speechSynthesis || null; },
    speak: function (text, purge) {
      if (!this.synth() || this.broken) return Module.gmLive(text, purge);
      if (this.waiting) {
        if (purge) this.held = [];
        this.held.push(text);
        return;
      }
      this.say(text, purge);
    },
    say: function (text, purge) {
      var synth = this.synth(), self = this;
      var u = new SpeechSynthesisUtterance(text);
      u.rate = Math.min(10, Math.max(0.1, this.rate));
      u.volume = Math.min(1, Math.max(0, this.volume));
      u.lang = document.documentElement.lang || 'en';
      u.onerror = function (e) {
        // Cut off by the next text: nothing wrong. Anything else means this voice cannot speak;
        // from now on the texts go where a screen reader or a sighted helper finds them.
        if (e.error === 'interrupted' || e.error === 'canceled') return;
        if (e.error === 'not-allowed') {
          self.waiting = true;
          self.held = [text];
          return;
        }
        self.broken = e.error || 'error';
        console.warn('The browser voice failed (' + self.broken + '); speech goes to the live region.');
        Module.gmLive(text, purge);
      };
      if (purge) synth.cancel();
      synth.speak(u);
    },
    start: function () {
      var held = this.held;
      this.held = [];
      this.waiting = false;
      for (var i = 0; i < held.length; ++i) this.speak(held[i], i === 0);
    }
  };

  // ---- the sound's context is held by the page until the first key. The browser alone would let a
  // context run from its making once the page has been touched in any way (a click beside the game,
  // a tool driving the page), and SDL resumes it at any key or click anywhere in the page: the
  // page's rule is kept here instead, where SDL hands over the context it makes. What the game plays
  // before the first key waits in the held context, in its order, and is heard from that key on.
  var sound = null;
  var sdl = Module.SDL2 = Module.SDL2 || {};
  Object.defineProperty(sdl, 'audioContext', {
    configurable: true,
    enumerable: true,
    get: function () { return sound; },
    set: function (ctx) {
      sound = ctx;
      if (!ctx || started) return;
      var resume = ctx.resume.bind(ctx);
      ctx.resume = function () { return started ? resume() : Promise.resolve(); };
      // A key that came while the hold was being put in place starts the sound all the same.
      ctx.suspend().then(function () { if (started) resume(); });
    }
  });

  // ---- the first key (or a click on the game) starts sound and voice; that key does nothing else.
  function audioContext() { return sound; }
  // What the game played meanwhile waited in the stopped context, in its order; what it said waited
  // in the voice. Asked again at every key while the browser still holds either back.
  function wake() {
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended') ctx.resume();
    if (voice.waiting) voice.start();
  }
  function start() {
    if (started) return;
    started = true;
    document.body.classList.add('started');
    wake();
  }
  window.addEventListener('keydown', function (e) {
    if (e.target !== canvas) return;
    if (started) return wake();
    e.preventDefault();
    e.stopPropagation();
    start();
  }, true);
  canvas.addEventListener('pointerdown', function () {
    if (started) wake();
    start();
    canvas.focus();
  });

  // ---- the game's keys are the game's while the canvas has the focus: F5 does not reload, Tab does
  // not leave, Space and the arrows do not scroll.
  var gameKeys = /^(Tab|F([1-9]|1[0-2])|Arrow(Up|Down|Left|Right)| |Spacebar|Enter|Escape|Esc|Backspace|Home|End|PageUp|PageDown)$/;
  canvas.addEventListener('keydown', function (e) {
    if (gameKeys.test(e.key)) e.preventDefault();
  });
  // Space with its default prevented types nothing, and the file chooser takes it as a space: the
  // character is handed on as the browser would have, right after the key itself.
  window.addEventListener('keydown', function (e) {
    if (e.target !== canvas || e.key !== ' ' || e.ctrlKey || e.altKey || e.metaKey) return;
    canvas.dispatchEvent(new KeyboardEvent('keypress', {
      key: ' ', code: 'Space', charCode: 32, keyCode: 32, which: 32, bubbles: true, cancelable: true
    }));
  });

  // ---- the browser's storage: /grindlemoor is read from IndexedDB before the program starts, and
  // written back on request. A request made while a copy runs waits for the next, which sees it.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(stored);
    FS.mount(IDBFS, {}, stored);
    addRunDependency('gm-storage');
    FS.syncfs(true, function (err) {
      if (err) console.warn('The browser storage could not be read: ' + err);
      removeRunDependency('gm-storage');
    });
    FS.mkdir('/fonts');
    FS.createPreloadedFile('/fonts', 'DejaVuSans.ttf', 'fonts/DejaVuSans.ttf', true, false);
  });
  var store = Module.gmStore = {
    next: 1, finished: 0, running: false, wanted: 0, results: [],
    request: function () {
      var ticket = this.next++;
      this.wanted = ticket;
      this.pump();
      return ticket;
    },
    pump: function () {
      if (this.running || this.wanted <= this.finished) return;
      var upto = this.wanted, self = this;
      this.running = true;
      FS.syncfs(false, function (err) {
        if (err) console.warn('The browser storage could not be written: ' + err);
        self.running = false;
        self.finished = upto;
        self.results.push({ upto: upto, ok: !err });
        if (self.results.length > 64) self.results.shift();
        listSaves();
        self.pump();
      });
    },
    // 0 while the copy is to come, 1 once it is in the storage, -1 when the storage refused it.
    state: function (ticket) {
      if (ticket > this.finished) return 0;
      for (var i = 0; i < this.results.length; ++i)
        if (this.results[i].upto >= ticket) return this.results[i].ok ? 1 : -1;
      return 1;
    }
  };
  window.addEventListener('pagehide', function () { if (Module.calledRun) store.request(); });

  // ---- saved games: download one, upload one. An uploaded file is only put into the saves
  // folder; the game reads it, as any saved game, when it is loaded from the main menu.
  var list = document.getElementById('saves');
  var status = document.getElementById('filestatus');
  var kLargestSave = 8 * 1024 * 1024;  // well above a save of the largest field
  function tell(text) { status.textContent = text; }
  function saveNames() {
    try {
      return FS.readdir(saves).filter(function (n) {
        return n !== '.' && n !== '..' && !/\.saving\d*$/i.test(n) && FS.isFile(FS.stat(saves + '/' + n).mode);
      }).sort();
    } catch (e) {
      return [];
    }
  }
  function listSaves() {
    if (!list) return;
    var names = saveNames(), had = list.value;
    list.replaceChildren();
    names.forEach(function (n) {
      var o = document.createElement('option');
      o.value = o.textContent = n;
      list.appendChild(o);
    });
    if (names.indexOf(had) >= 0) list.value = had;
    list.disabled = names.length === 0;
    document.getElementById('download').disabled = names.length === 0;
  }
  Module.postRun = Module.postRun || [];
  Module.postRun.push(listSaves);
  document.getElementById('download').addEventListener('click', function () {
    var name = list.value;
    if (!name) return tell('There are no saved games yet.');
    var bytes = FS.readFile(saves + '/' + name);
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
    tell('Downloading ' + name + '.');
  });
  // The name the game's file chooser would accept: no slash, no leading dot, no two dots in a row,
  // not ending in .saving, at most 100 bytes; a name already taken gets a number.
  function uploadName(file) {
    var name = file.replace(/^.*[\\/]/, '').replace(/[^A-Za-z0-9 ._-]/g, '_').replace(/\.{2,}/g, '.')
      .replace(/^\.+/, '').replace(/\.saving\d*$/i, '').slice(0, 90) || 'uploaded';
    var taken = saveNames(), n = 2, candidate = name;
    while (taken.indexOf(candidate) >= 0) candidate = name + '-' + n++;
    return candidate;
  }
  document.getElementById('upload').addEventListener('change', function (e) {
    var file = e.target.files && e.target.files[0];
    e.target.value = '';
    if (!file) return;
    if (file.size > kLargestSave) return tell(file.name + ' is too large to be a saved game.');
    file.arrayBuffer().then(function (buffer) {
      var name = uploadName(file.name), temp = saves + '/' + name + '.saving';
      try {
        if (!FS.analyzePath(saves).exists) FS.mkdir(saves);
        FS.writeFile(temp, new Uint8Array(buffer));
        FS.rename(temp, saves + '/' + name);
      } catch (err) {
        return tell(file.name + ' could not be stored: ' + err);
      }
      var ticket = store.request();
      (function wait() {
        var s = store.state(ticket);
        if (s === 0) return setTimeout(wait, 10);
        listSaves();
        tell(s > 0 ? 'Uploaded as ' + name + '. Load it from the game\'s main menu: Load a saved game.'
                   : name + ' could not be kept in the browser\'s storage.');
      })();
    });
  });

  // ---- the program's own output, and a program that stops.
  Module.print = function (t) { console.log(t); };
  Module.printErr = function (t) { console.warn(t); };
  Module.onAbort = function (what) {
    Module.gmLive('The game stopped because of an error: ' + what);
  };
  // The player chose to leave the game: what it wrote is stored, and the page says how to come back
  // (after the game's own goodbye has had its moment in the live region).
  Module.onExit = function () {
    store.request();
    var note = document.getElementById('startnote');
    var ended = 'The game has ended: reload the page to play again.';
    if (note) {
      note.textContent = ended;
      document.body.classList.remove('started');
    }
    setTimeout(function () { Module.gmLive(ended); }, 1500);
  };
  Module.onRuntimeInitialized = function () {
    if (intro) intro.setAttribute('data-ready', '1');
  };
  canvas.focus();
})();
