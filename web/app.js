// Starts the game's WebAssembly module on the page, shows what keeps play from being saved,
// and keeps the offline app (service worker) current.
(function () {
  'use strict';
  const status = document.getElementById('status');
  const message = document.getElementById('message');
  const note = document.getElementById('note');
  const updateButton = document.getElementById('update');
  const timing = {pageStart: performance.now(), firstFrame: 0};

  function showProblem(text) {
    message.textContent = text ? text.charAt(0).toUpperCase() + text.slice(1) + '.' : '';
    message.hidden = !text;
  }

  // A calmer line than a problem: play is saved, but may not last. It goes away on a tap or
  // after a while, as it asks nothing of the player.
  function showNote(text) {
    note.textContent = text.charAt(0).toUpperCase() + text.slice(1) + '.';
    note.hidden = false;
    setTimeout(() => { note.hidden = true; }, 12000);
  }
  note.addEventListener('click', () => { note.hidden = true; });

  window.Module = {
    canvas: document.getElementById('game'),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onStorageProblem: showProblem,
    onStorageNote: showNote,
    // The bench entry (?seed=N&bench=SECONDS) ends here instead of starting the game.
    onBenchDone: (result) => {
      status.textContent = 'Bench: ' + result.frames + ' frames, ' + result.frameMs.toFixed(4) + ' ms a frame';
      window.zandor.bench = result;
    },
    onGameStarted: (problem) => {
      status.hidden = true;
      showProblem(problem);
      requestAnimationFrame(() => requestAnimationFrame(() => {
        timing.firstFrame = performance.now();
        installOfflineApp();
      }));
    },
    onAbort: (what) => { status.hidden = false; status.textContent = 'The game stopped: ' + what; },
  };

  // What the page's tests and a curious player can ask the running game.
  window.zandor = {
    timing: timing,
    bench: null,
    stats: () => JSON.parse(Module.UTF8ToString(Module._zandor_stats())),
    // Where the index-th label containing `text` (or object named `text`) shows, in page pixels
    // (CSS), or null when none does.
    locate: (text, index = 0) => {
      const bytes = Module.lengthBytesUTF8(text) + 1, ptr = Module._malloc(bytes);
      Module.stringToUTF8(text, ptr, bytes);
      const found = Module.UTF8ToString(Module._zandor_locate(ptr, index));
      Module._free(ptr);
      if (!found) return null;
      const [x, y, w, h] = found.split(',').map(Number);
      const canvas = Module.canvas, r = canvas.getBoundingClientRect();
      const k = r.width / canvas.width;
      return {x: r.left + x * k, y: r.top + y * k, w: w * k, h: h * k};
    },
  };

  function startModule() {
    const script = document.createElement('script');
    script.src = 'zandor.js';
    script.onerror = () => { status.textContent = 'The game could not be loaded.'; };
    document.body.appendChild(script);
  }
  // Text is measured with the page's fonts, so they are loaded first (they are small and cached).
  const fonts = document.fonts ? Promise.all([document.fonts.load('bold 20px ZandorSans'),
                                              document.fonts.load('20px ZandorSans')]) : Promise.resolve();
  fonts.catch(() => {}).then(startModule);

  // Registered once the game has started: by then the page has loaded every file the worker
  // keeps, so its install finds them in the browser's HTTP cache instead of the network.
  function installOfflineApp() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext || installOfflineApp.done) return;
    installOfflineApp.done = true;
    navigator.serviceWorker.register('sw.js').then((reg) => {
      const offer = (worker) => {
        if (!worker || !navigator.serviceWorker.controller) return;  // the first install needs no update
        updateButton.hidden = false;
        updateButton.onclick = () => worker.postMessage('update');
      };
      if (reg.waiting) offer(reg.waiting);
      reg.addEventListener('updatefound', () => {
        const worker = reg.installing;
        worker.addEventListener('statechange', () => { if (worker.state === 'installed') offer(worker); });
      });
      // A visit after a while looks for a new build.
      setInterval(() => reg.update().catch(() => {}), 60 * 60 * 1000);
    }).catch((err) => console.warn('The offline app is not available: ' + err));
  }
  if ('serviceWorker' in navigator && window.isSecureContext) {
    let reloading = false;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (updateButton.hidden || reloading) return;  // only an update the player asked for reloads
      reloading = true;
      if (Module.zandorFlush) Module.zandorFlush();
      setTimeout(() => location.reload(), 300);
    });
  }
})();
