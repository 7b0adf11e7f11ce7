// Plays the browser version in headless Chromium as a screen-reader user would: every text the game
// says is read from the page's accessibility tree (the live region), the browser voice's calls from
// a stand-in for speechSynthesis put into the page. Environment: GM_WEB_DIST (the page's folder),
// GM_WEB_PROFILE (an empty folder for the browser's profile), GM_WEB_BIGSAVE (optional: a saved
// game of the largest field, uploaded and walked to measure a key's way to the live region).
'use strict';
const puppeteer = require('puppeteer-core');
const http = require('http');
const fs = require('fs');
const path = require('path');

const dist = process.env.GM_WEB_DIST;
const profile = process.env.GM_WEB_PROFILE;
const bigsave = process.env.GM_WEB_BIGSAVE || '';
const welcome = 'Welcome to Grindlemoor, version (0.8 beta), by Tolvane';
const begun = 'The game has begun.  Place your troops.';
// Hints are on until the options turn them off: the welcome's hint follows the welcome, waiting its turn.
const welcomeHint = 'Press F1 anywhere to hear the keys that work there.  The arrows walk every list and Enter chooses.  ' +
  'F12 opens the options.';
// F12 with hints on (a hint of where the options are may follow in the region).
const optionsOpen = new RegExp('^Options, \\d+ rows\\.  Up and Down walk them, Left, Right or Enter change a value, ' +
  'F1 explains a row, Escape or F12 leaves\\.  Hints: on\\.( .+)?$');
const startNote = 'Press any key to start: the game speaks.';
const jawsMissing = 'Jaws does not seem to be responding, Sapi on.';

function fail(why) {
  throw new Error(why);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
}

// ---- the page's files over http from 127.0.0.1, as scripts/web.sh --serve gives them; every byte
// counted, for the download budget.
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.ttf': 'font/ttf', '.txt': 'text/plain; charset=utf-8' };
let served = 0;
const server = http.createServer((req, res) => {
  let p = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  if (p.endsWith('/')) p += 'index.html';
  const file = path.join(dist, path.normalize(p).replace(/^(\.\.[/\\])+/, ''));
  fs.readFile(file, (err, data) => {
    if (err) {
      res.writeHead(404);
      return res.end();
    }
    served += data.length;
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store' });
    res.end(data);
  });
});

// ---- put into every document before its own scripts: a log of every text the live region is given
// (with its moment), the keys' moments, and the voice: none at all, or a stand-in that records.
function watchPage(voice) {
  window.__spoken = [];
  window.__keys = [];
  window.__voice = [];
  new MutationObserver((records) => {
    for (const r of records) {
      if (!r.target || r.target.id !== 'speech') continue;
      for (const n of r.addedNodes) window.__spoken.push({ t: performance.now(), text: n.textContent });
    }
  }).observe(document, { childList: true, subtree: true });
  window.addEventListener('keydown', (e) => window.__keys.push({ t: e.timeStamp, key: e.key }), true);
  if (voice === 'none') {
    Object.defineProperty(window, 'speechSynthesis', { value: undefined, configurable: true });
  } else {
    // The first utterance is refused as a browser refuses one from a page not yet touched.
    const calls = window.__voice;
    let refused = false;
    const synth = {
      speaking: false, pending: false, paused: false,
      speak(u) {
        calls.push({ op: 'speak', text: u.text, rate: u.rate, volume: u.volume, t: performance.now() });
        const refuse = !refused;
        refused = true;
        setTimeout(() => {
          if (refuse && u.onerror) u.onerror(Object.assign(new Event('error'), { error: 'not-allowed' }));
          else if (u.onend) u.onend(new Event('end'));
        }, 0);
      },
      cancel() { calls.push({ op: 'cancel', t: performance.now() }); },
      pause() {}, resume() {}, getVoices() { return []; },
      addEventListener() {}, removeEventListener() {},
    };
    Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
  }
}

let page;
let checks = 0;
function check(ok, why) {
  ++checks;
  if (!ok) fail(why);
}

// What a screen reader is handed: the text of the live region in the accessibility tree.
function findLive(node) {
  if (!node) return null;
  if (node.live === 'assertive') return node;
  for (const c of node.children || []) {
    const f = findLive(c);
    if (f) return f;
  }
  return null;
}
function allText(node, out = []) {
  if (!node) return out;
  if (node.role === 'StaticText' && node.name) out.push(node.name);
  for (const c of node.children || []) allText(c, out);
  return out;
}
async function heard() {
  const snap = await page.accessibility.snapshot();
  const live = findLive(snap);
  return live ? allText(live).join(' ') : '';
}
async function until(what, test, ms = 8000) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    last = await test();
    if (last) return last;
    await sleep(15);
  }
  fail(`${what} (still ${JSON.stringify(await heard())})`);
}
const matches = (text, want) => (want instanceof RegExp ? want.test(text) : text === want);

// A key, and the text it must bring to the live region. A text equal to the one before counts only
// when it arrives anew.
async function step(key, want) {
  const before = await page.evaluate(() => window.__spoken.length);
  await press(key);
  await until(`after ${key} the live region does not say ${want}`, async () => {
    const n = await page.evaluate(() => window.__spoken.length);
    if (n === before) return false;
    const text = await heard();
    return matches(text, want) && text;
  });
  return heard();
}
async function press(key) {
  const parts = key.length > 1 ? key.split('+') : [key];
  for (const p of parts.slice(0, -1)) await page.keyboard.down(p);
  await page.keyboard.press(parts[parts.length - 1]);
  for (const p of parts.slice(0, -1).reverse()) await page.keyboard.up(p);
}
async function menuTo(want) {
  for (const key of ['ArrowDown', 'ArrowUp']) {
    for (let i = 0; i < 8; ++i) {
      if ((await heard()) === want) return;
      await press(key);
      await sleep(60);
    }
  }
  check((await heard()) === want, `the menu does not reach "${want}": ${await heard()}`);
}
async function storedFile(name) {
  return page.evaluate((n) => {
    try { return FS.readFile(n, { encoding: 'utf8' }); } catch (e) { return null; }
  }, name);
}
// What IndexedDB itself holds for a path: the file's bytes as text, or null.
async function inStorage(name) {
  return page.evaluate((n) => new Promise((resolve) => {
    const open = indexedDB.open('/grindlemoor');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(n);
      get.onsuccess = () => {
        const v = get.result;
        resolve(v && v.contents ? new TextDecoder().decode(v.contents) : null);
        db.close();
      };
      get.onerror = () => resolve(null);
    };
  }), name);
}
async function turnLines(turn) {
  const report = (await storedFile('/grindlemoor/Battlereport.txt')) || '';
  const lines = report.split('\r\n');
  const first = lines.indexOf(`Beginning turn ${turn}.`);
  const last = lines.indexOf(`End of turn ${turn}.`, first);
  check(first >= 0 && last > first, `the report file holds no complete turn ${turn}`);
  return lines.slice(first, last + 1);
}
async function endTurn(turn) {
  await step('Shift+Enter', 'Battle report');
  const lines = await turnLines(turn);
  for (const line of lines) await step('ArrowDown', line);
  await step('ArrowDown', 'Close battle report');
  await press('Enter');
  await step('x', `You are on turn ${turn}.`);
  return lines.length;
}
async function hire() {
  await step(' ', 'Hire a new defender');
  await step('ArrowDown', /^[^ ].*\.   Costs .*/);
  await step('Shift+Enter', /^A new defender, .+, is set to defend this location!$/);
}

(async () => {
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--force-renderer-accessibility', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium's sandbox refuses root
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new', args });
  const errors = [];
  try {
    page = await browser.newPage();
    await page.setViewport({ width: 1100, height: 820 });
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    const cdp = await page.createCDPSession();

    // ---- 1. A browser without speech synthesis: the game's texts go to the live region from the start.
    let script = await page.evaluateOnNewDocument(watchPage, 'none');
    const t0 = Date.now();
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    // The page touched before the game has made its sound (a script run by puppeteer counts as the
    // player's gesture, as a click beside the game would): the browser would let that sound run from
    // its making, and the page must hold it for the first key all the same.
    check(await page.evaluate(() => !(window.Module && Module.SDL2 && Module.SDL2.audioContext)),
      'the game had made its sound before the page was touched');
    await until('the page does not show its first words', async () => {
      const snap = await page.accessibility.snapshot();
      return allText(snap).some((t) => t.includes(startNote));
    });
    const firstWords = Date.now() - t0;
    // The welcome, then its hint beside it: the hint waits its turn, so it must not take the welcome
    // out of the region before a screen reader has read it. Every text the region was given is in
    // __spoken, in order: the two must be its last two, with nothing between or after them.
    const spokenTexts = () => page.evaluate(() => window.__spoken.map((s) => s.text));
    await until('the welcome and its hint never reach the live region', async () =>
      (await spokenTexts()).includes(welcomeHint), 15000);
    const welcomed = Date.now() - t0;
    await sleep(100);  // anything said right after the hint would be in __spoken by now
    const said = await spokenTexts();
    check(JSON.stringify(said.slice(-2)) === JSON.stringify([welcome, welcomeHint]),
      `the live region was not given the welcome and then its hint: ${JSON.stringify(said)}`);
    check((await heard()) === `${welcome} ${welcomeHint}`, `the hint did not join the welcome in the live region: ${await heard()}`);
    const title = await page.title();
    check(title === "Tolvane's Grindlemoor (v0.8 beta)", `the page's title is "${title}", not the game's window title`);
    check(await page.evaluate(() => document.activeElement && document.activeElement.id === 'canvas'),
      'the canvas does not have the focus after loading');
    const audioBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    // What SDL's audio hands the browser, counted: buffers asked for, and those with any sound in them.
    await page.evaluate(() => {
      const node = Module.SDL2.audio.scriptProcessorNode;
      const mix = node.onaudioprocess;
      window.__audio = { buffers: 0, loud: 0 };
      node.onaudioprocess = (e) => {
        mix(e);
        ++window.__audio.buffers;
        if (e.outputBuffer.getChannelData(0).some((x) => x !== 0)) ++window.__audio.loud;
      };
    });
    await sleep(300);
    const audio = () => page.evaluate(() => ({ ...window.__audio }));
    const early = await audio();
    check(early.buffers === 0, `sound was asked for before the first key: ${JSON.stringify(early)}, the sound ${await
      page.evaluate(() => Module.SDL2.audioContext.state)}`);

    // The first key starts the sound and the voice, and does nothing else.
    await page.focus('#canvas');
    const spokenBefore = await page.evaluate(() => window.__spoken.length);
    await press('Enter');
    await sleep(300);
    check(await page.evaluate(() => document.body.classList.contains('started')), 'the first key did not start the page');
    check((await page.evaluate(() => window.__spoken.length)) === spokenBefore &&
      (await heard()) === `${welcome} ${welcomeHint}`, `the first key did more than start: ${await heard()}`);
    check(audioBefore === 'suspended', `sound was ${audioBefore} before the first key, not waiting for it`);
    await until('the sound does not run after the first key', async () => (await page.evaluate(() =>
      Module.SDL2.audioContext.state)) === 'running' && (await audio()).buffers > 0);

    // The browser's own use of the game's keys is kept away: F5 does not reload, Tab does not leave.
    await page.evaluate(() => { window.__stillHere = true; });
    await step('F2', welcomeHint);  // the last message, now on its own
    await step('F5', /./);
    check(await page.evaluate(() => window.__stillHere === true), 'F5 reloaded the page');

    // Hints off through the options, kept in the browser's storage: from here on, and after every
    // reload, the game says exactly its own texts.
    await step('F12', optionsOpen);
    await step('Enter', 'Hints: off.');
    await step('Escape', 'Options closed.');
    await until('hints off is not kept in the browser\'s storage', async () =>
      /hints=off/.test((await inStorage('/grindlemoor/options.ini')) || ''));

    // A new game, two hires, two turns with every line of the report.
    await step('Enter', 'Choose your mission.');
    await step('Enter', 'Choose difficulty');
    await step('Enter', begun);
    await hire();
    await step('ArrowRight', 'North, spot 2.  Defending this location produces 2 confusion points each turn.');
    await hire();
    const reportLines = (await endTurn(1)) + (await endTurn(2));

    // The picture follows the page's size: the canvas is drawn anew at the size it is shown at.
    const canvasSize = () => page.$eval('#canvas', (c) => [c.width, c.height, c.clientWidth, c.clientHeight]);
    await page.setViewport({ width: 900, height: 700 });
    await until('the canvas does not follow the page\'s new size', async () => {
      const [w, h, cw, ch] = await canvasSize();
      return Math.abs(w - cw) <= 1 && Math.abs(h - ch) <= 1 && w < 1000;
    });
    await page.setViewport({ width: 1100, height: 820 });
    await until('the canvas does not follow the page\'s size back', async () => {
      const [w, h, cw, ch] = await canvasSize();
      return Math.abs(w - cw) <= 1 && Math.abs(h - ch) <= 1 && w > 1000;
    });

    // F1: the help of the battlefield, walked and left.
    await step('F1', /^Battlefield\.  Help, \d+ keys\.  The arrows walk the list, Escape or F1 leaves it\.$/);
    await step('ArrowDown', /^[^ ].*: .*\.$/);
    await step('Escape', 'Help closed.');

    // Tab: the title mode speaks into the live region and the page's title; the key chord mode
    // cannot exist in a page and is refused; Tab never leaves the canvas.
    const loudBefore = (await audio()).loud;
    await press('Tab');
    await sleep(200);
    check(await page.evaluate(() => document.activeElement.id === 'canvas'), 'Tab left the canvas');
    await until('the title mode\'s sound is not heard', async () => (await audio()).loud > loudBefore);
    await step('x', 'You are on turn 2.');
    check((await page.title()) === 'You are on turn 2.', `the title mode leaves the page's title "${await page.title()}"`);
    await step('x', 'You are on turn 2.');  // the same text again is announced again
    await step('Tab', jawsMissing);
    check((await storedFile('/grindlemoor/progress.ini')) === ' 0 \r\n 7 \r\n', 'the refused mode was not stored as the voice');

    // A save: "Game saved." only once IndexedDB holds the file, however long the storage takes.
    await page.evaluate(() => {
      const copy = FS.syncfs;
      FS.syncfs = (populate, done) => setTimeout(() => copy.call(FS, populate, done), 400);
    });
    await step('Escape', 'Main menu');
    await menuTo('Save current game.');
    await step('Enter', /^Choose a file\./);
    await page.keyboard.type('moorweg', { delay: 20 });
    await step('Enter', 'Game saved.');
    const saved = await storedFile('/grindlemoor/saves/moorweg');
    check(saved && saved.length > 1000, 'no saves/moorweg in the page after saving');
    check((await inStorage('/grindlemoor/saves/moorweg')) === saved, 'the save is not in IndexedDB when "Game saved." is said');

    // Download it.
    const downloads = path.join(profile, 'downloads');
    fs.mkdirSync(downloads, { recursive: true });
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.select('#saves', 'moorweg');
    await page.click('#download');
    await until('the save was not downloaded', async () => fs.existsSync(path.join(downloads, 'moorweg')) &&
      fs.readFileSync(path.join(downloads, 'moorweg'), 'utf8') === saved);
    await page.focus('#canvas');

    // ---- 2. The page reloaded, now with a voice: the stand-in records what the page asks of it.
    await page.removeScriptToEvaluateOnNewDocument(script.identifier);
    script = await page.evaluateOnNewDocument(watchPage, 'stand-in');
    await page.reload({ waitUntil: 'domcontentloaded' });
    await until('the reloaded page does not start the game', async () =>
      page.evaluate(() => typeof Module !== 'undefined' && Module.calledRun === true), 15000);
    await sleep(500);
    let voice = await page.evaluate(() => window.__voice);
    check(voice.length === 0, `the voice was asked to speak before the first key: ${JSON.stringify(voice)}`);
    // Start-up reads the stored files first: the welcome must be waiting for the key before it comes.
    await until('the welcome does not wait for the first key', async () =>
      page.evaluate((w) => Module.gmVoice.held.includes(w), welcome), 15000);
    await page.focus('#canvas');
    const welcomes = async () =>
      (await page.evaluate(() => window.__voice)).filter((c) => c.op === 'speak' && c.text === welcome).length;
    await press('Shift');
    await until('the welcome is not spoken at the first key', async () => (await welcomes()) === 1);
    // The browser refuses it a moment later; a key pressed before the page hears of that finds
    // nothing held, and the text would wait for the key after it.
    await until('the refused welcome is not held for the next key', async () =>
      page.evaluate((w) => Module.gmVoice.waiting && Module.gmVoice.held.includes(w), welcome));
    await press('Shift');  // the browser refused it: the next key brings it again
    await until('the refused welcome is not spoken again at the next key', async () => (await welcomes()) === 2);
    const sayVoice = async (key, want) => {
      const before = await page.evaluate(() => window.__voice.length);
      await press(key);
      return until(`after ${key} the voice is not asked to say ${want}`, async () => {
        const calls = (await page.evaluate(() => window.__voice)).slice(before);
        const i = calls.findIndex((c) => c.op === 'speak');
        return i >= 0 && matches(calls[i].text, want) && calls;
      });
    };
    let calls = await sayVoice('ArrowDown', /./);
    check(calls[0].op === 'cancel', 'a purging text did not cancel the one before');
    calls = await sayVoice('+', 'Sapi rate raised to 8.');
    const rate8 = calls.find((c) => c.op === 'speak').rate;
    check(Math.abs(rate8 - Math.pow(3, 0.8)) < 0.01, `rate 8 is spoken at ${rate8}, not ${Math.pow(3, 0.8)}`);
    calls = await sayVoice('-', 'Sapi rate lowered to 7.');
    check(Math.abs(calls.find((c) => c.op === 'speak').rate - Math.pow(3, 0.7)) < 0.01, 'rate 7 is not spoken at its speed');
    check(calls.find((c) => c.op === 'speak').volume === 1, 'the voice is not at full volume');

    // The save loaded after the reload, heard through the live region of the title mode.
    await page.evaluate(() => window.__voice.length = 0);
    await press('Tab');
    await sleep(200);
    check((await page.evaluate(() => window.__voice)).every((c) => c.op !== 'speak'), 'the title mode still speaks with the voice');
    await menuTo('Load a saved game.');
    await step('Enter', /^Choose a file\.  1 saved game\./);
    await step('ArrowDown', 'moorweg');
    await step('Enter', 'Game loaded.');
    await step('x', 'You are on turn 2.');

    // ---- 3. A save of the largest field uploaded, loaded and walked: a key's way to the live region.
    let keyToText = null;
    if (bigsave) {
      const input = await page.$('#upload');
      await input.uploadFile(bigsave);
      await until('the uploaded save is not stored', async () =>
        /^Uploaded as big\./.test(await page.$eval('#filestatus', (e) => e.textContent)));
      check((await inStorage('/grindlemoor/saves/big')) === fs.readFileSync(bigsave, 'utf8'),
        'the uploaded save is not in IndexedDB as uploaded');
      await page.focus('#canvas');
      await step('Escape', 'Main menu');
      await step('Enter', 'Hold shift and press Enter to confirm.');
      await step('Shift+Enter', 'Game closed.  Main menu.');
      await menuTo('Load a saved game.');
      await step('Enter', /^Choose a file\.  2 saved games\./);
      await step('ArrowDown', 'big');
      await step('Enter', 'Game loaded.');
      const times = [];
      for (let i = 0; i < 40; ++i) {
        const key = i % 20 < 10 ? 'ArrowRight' : 'ArrowLeft';
        const k0 = await page.evaluate(() => window.__keys.length);
        const s0 = await page.evaluate(() => window.__spoken.length);
        await step(key, /spot/);
        times.push(await page.evaluate((k, s) => window.__spoken[s].t - window.__keys[k].t, k0, s0));
      }
      keyToText = median(times);
    }

    // Leaving the game: its goodbye, then the page says how to play again.
    await page.focus('#canvas');
    await step('Escape', 'Main menu');
    await menuTo('Exit the game');
    await step('Enter', 'Goodbye');
    await until('the page does not say that the game has ended', async () =>
      (await heard()) === 'The game has ended: reload the page to play again.');

    // ---- 4. Speech mode 3 kept in progress.ini: the live region and the page's title, no voice.
    await page.evaluate(() => new Promise((resolve, reject) => {
      FS.writeFile('/grindlemoor/progress.ini', ' 3 \r\n 7 \r\n');
      FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
    }));
    await page.reload({ waitUntil: 'domcontentloaded' });
    await until('mode 3 does not put the welcome into the live region', async () => (await heard()) === welcome, 15000);
    check((await page.title()) === welcome, `mode 3 leaves the page's title "${await page.title()}"`);
    check((await page.evaluate(() => window.__voice)).every((c) => c.op !== 'speak'), 'mode 3 speaks with the voice');

    check(errors.length === 0, `the page reported errors: ${errors.join(' | ')}`);
    const sizes = fs.readdirSync(dist).filter((f) => fs.statSync(path.join(dist, f)).isFile())
      .reduce((n, f) => n + fs.statSync(path.join(dist, f)).size, 0) + fs.statSync(path.join(dist, 'fonts/DejaVuSans.ttf')).size;
    console.log(`web: ${checks} checks passed; ${reportLines} report lines read; sound waited for the first key`);
    console.log(`web: first words ${firstWords} ms after loading began, the welcome at ${welcomed} ms`);
    console.log(`web: download ${(sizes / 1048576).toFixed(2)} MB (page, program, content, font); ${(served / 1048576).toFixed(2)} MB served in this test`);
    if (keyToText !== null) console.log(`web: a key to its text in the live region, largest field: median ${keyToText.toFixed(1)} ms`);
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(`web: FAILED: ${e.message}`);
  if (process.env.GM_WEB_DEBUG) console.error(e.stack);
  process.exit(1);
});
