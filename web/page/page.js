// The terminal in a browser page: builds the face from the embedded pictures
// and key list, starts the web terminal module with the definition and its
// files, and carries clicks, keys, frames, the LED and the beeper between
// the two. No text of the definition is ever put into the page as HTML.
(function () {
  'use strict';

  const KEY_TRIGGER = 128;
  const KIND = { LED: 1, DISPLAY: 2, KEY: 3, ALPHA: 4, MENU: 5 };
  const DARK = [0x1c, 0x23, 0x20];
  const SCREEN = 128;

  const data = JSON.parse(document.getElementById('formwick-data').textContent);
  const $ = (id) => document.getElementById(id);
  const face = $('face'), picture = $('face-picture'), pressedLayer = $('pressed-layer');
  const display = $('display'), led = $('led'), status = $('status');
  const displayContext = display.getContext('2d', { willReadFrequently: true });

  // Measured inside the page: navigation start is 0 on performance.now().
  const timings = { firstFrame: null, keyToFrame: [] };
  let keyAt = null;

  let mod = null;
  let zoom = 1;
  let width = 0, height = 0;
  let maskPixels = null, pressedPixels = null;
  let background = [255, 255, 255];
  const keysByColour = new Map();
  const boxes = {};

  const colourKey = (r, g, b) => (r << 16) | (g << 8) | b;

  document.title = data.application + ' \u2013 terminal application';
  $('caption').textContent = data.application + ' on the ' + data.model + ', made with Formwick on ' + data.madeAt +
    '. Click the keys or type on the keyboard.';

  for (const line of data.keyboardHelp) {
    const row = $('keyboard-help').insertRow();
    row.insertCell().textContent = line[0];
    row.insertCell().textContent = line[1];
  }

  // ------------------------------------------------------------ face
  function loadImage(source) {
    return new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = () => reject(new Error('a picture of the face cannot be shown'));
      image.src = source;
    });
  }

  function pixelsOf(image) {
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(image, 0, 0);
    return context.getImageData(0, 0, canvas.width, canvas.height).data;
  }

  function buildFace(faceImage, maskImage, pressedImage) {
    width = faceImage.naturalWidth;
    height = faceImage.naturalHeight;
    const facePixels = pixelsOf(faceImage);
    maskPixels = pixelsOf(maskImage);
    pressedPixels = pixelsOf(pressedImage);
    // Outside the outline the face is magenta; the mask is magenta there
    // too, which is also a key's colour, so those pixels are no key's.
    for (let i = 0; i < facePixels.length; i += 4) {
      if (facePixels[i] === 255 && facePixels[i + 1] === 0 && facePixels[i + 2] === 255) {
        maskPixels[i] = 128; maskPixels[i + 1] = 128; maskPixels[i + 2] = 128;
      }
    }
    for (const key of data.keys) keysByColour.set(colourKey(key.colour[0], key.colour[1], key.colour[2]), key);
    // The bounding box of each coloured area of the mask.
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const i = 4 * (y * width + x);
        const key = keysByColour.get(colourKey(maskPixels[i], maskPixels[i + 1], maskPixels[i + 2]));
        if (!key) continue;
        const box = boxes[key.kind + ':' + key.code] ||= { left: x, top: y, right: x, bottom: y, key: key };
        box.left = Math.min(box.left, x); box.right = Math.max(box.right, x);
        box.top = Math.min(box.top, y); box.bottom = Math.max(box.bottom, y);
      }
    }
    const screenBox = Object.values(boxes).find((b) => b.key.kind === KIND.DISPLAY);
    if (screenBox) {
      const i = 4 * ((screenBox.top + 1) * width + screenBox.left + 1);
      background = [facePixels[i], facePixels[i + 1], facePixels[i + 2]];
    }
    // The page shows the face on its own background, without the magenta.
    const shown = document.createElement('canvas');
    shown.width = width;
    shown.height = height;
    const context = shown.getContext('2d');
    const image = context.createImageData(width, height);
    image.data.set(facePixels);
    for (let i = 0; i < facePixels.length; i += 4)
      if (maskPixels[i] === 128 && facePixels[i] === 255 && facePixels[i + 1] === 0 && facePixels[i + 2] === 255)
        image.data[i + 3] = 0;
    context.putImageData(image, 0, 0);
    picture.src = shown.toDataURL('image/png');
    pressedLayer.width = width;
    pressedLayer.height = height;
    clearDisplay();
    applyZoom(1);
  }

  function place(element, box, w, h) {
    element.style.left = box.left * zoom + 'px';
    element.style.top = box.top * zoom + 'px';
    element.style.width = w * zoom + 'px';
    element.style.height = h * zoom + 'px';
  }

  function applyZoom(factor) {
    zoom = factor;
    face.style.width = width * zoom + 'px';
    face.style.height = height * zoom + 'px';
    picture.style.width = width * zoom + 'px';
    picture.style.height = height * zoom + 'px';
    place(pressedLayer, { left: 0, top: 0 }, width, height);
    const screenBox = Object.values(boxes).find((b) => b.key.kind === KIND.DISPLAY);
    if (screenBox) place(display, screenBox, SCREEN, SCREEN);
    const ledBox = Object.values(boxes).find((b) => b.key.kind === KIND.LED);
    if (ledBox) place(led, ledBox, ledBox.right - ledBox.left + 1, ledBox.bottom - ledBox.top + 1);
    for (const button of document.querySelectorAll('button.zoom'))
      button.setAttribute('aria-pressed', String(Number(button.dataset.zoom) === zoom));
  }

  function keyUnder(event) {
    const bounds = face.getBoundingClientRect();
    const x = Math.floor((event.clientX - bounds.left) / zoom), y = Math.floor((event.clientY - bounds.top) / zoom);
    if (x < 0 || y < 0 || x >= width || y >= height) return null;
    const i = 4 * (y * width + x);
    return keysByColour.get(colourKey(maskPixels[i], maskPixels[i + 1], maskPixels[i + 2])) || null;
  }

  function showPressed(key) {
    const context = pressedLayer.getContext('2d');
    context.clearRect(0, 0, width, height);
    if (!key) return;
    const image = context.createImageData(width, height);
    const want = colourKey(key.colour[0], key.colour[1], key.colour[2]);
    for (let i = 0; i < maskPixels.length; i += 4) {
      if (colourKey(maskPixels[i], maskPixels[i + 1], maskPixels[i + 2]) !== want) continue;
      image.data[i] = pressedPixels[i]; image.data[i + 1] = pressedPixels[i + 1];
      image.data[i + 2] = pressedPixels[i + 2]; image.data[i + 3] = 255;
    }
    context.putImageData(image, 0, 0);
  }

  // ------------------------------------------------------------ display
  function clearDisplay() {
    displayContext.fillStyle = 'rgb(' + background.join(',') + ')';
    displayContext.fillRect(0, 0, SCREEN, SCREEN);
  }

  function paint() {
    const screen = mod.HEAPU8.subarray(mod._fw_screen(), mod._fw_screen() + SCREEN * SCREEN);
    const image = displayContext.createImageData(SCREEN, SCREEN);
    for (let p = 0; p < screen.length; ++p) {
      const colour = screen[p] ? DARK : background;
      image.data[4 * p] = colour[0]; image.data[4 * p + 1] = colour[1];
      image.data[4 * p + 2] = colour[2]; image.data[4 * p + 3] = 255;
    }
    displayContext.putImageData(image, 0, 0);
    const now = performance.now();
    if (timings.firstFrame === null) timings.firstFrame = now;
    if (keyAt !== null) {
      timings.keyToFrame.push(now - keyAt);
      keyAt = null;
    }
    scheduleFileList();
  }

  // The module's functions are called directly: while the terminal waits,
  // Emscripten's ccall would hand back a promise instead of the result.
  function withText(text, use) {
    const size = mod.lengthBytesUTF8(text) + 1;
    const pointer = mod._malloc(size);
    mod.stringToUTF8(text, pointer, size);
    try {
      return use(pointer);
    } finally {
      mod._free(pointer);
    }
  }

  // ------------------------------------------------------------ input
  function wake() {
    if (mod && mod.fwWake) mod.fwWake();
  }

  function press(code) {
    if (!mod) return;
    startAudio();
    keyAt = performance.now();
    mod._fw_key(code);
    wake();
    updateAlpha();
  }

  function updateAlpha() {
    $('alpha').hidden = !(mod && mod._fw_alpha_mode());
  }

  function openScan() {
    const dialog = $('scan-dialog');
    $('scan-text').value = '';
    dialog.returnValue = '';
    dialog.showModal();
  }

  $('scan-dialog').addEventListener('close', () => {
    const dialog = $('scan-dialog');
    if (dialog.returnValue !== 'ok' || !mod) return;
    keyAt = performance.now();
    withText($('scan-text').value, (text) => mod._fw_scan(text));
    wake();
    face.focus();
  });

  face.addEventListener('pointerdown', (event) => {
    const key = keyUnder(event);
    face.focus();
    if (!key || key.kind === KIND.LED || key.kind === KIND.DISPLAY || key.kind === KIND.MENU) return;
    event.preventDefault();
    showPressed(key);
    if (key.code === KEY_TRIGGER) openScan();
    else press(key.code);
  });
  const release = () => showPressed(null);
  face.addEventListener('pointerup', release);
  face.addEventListener('pointerleave', release);

  // The trigger as the keyboard holds it (the space bar). An X server may
  // repeat a held key as keyup and keydown pairs with no repeat mark, so a
  // keyup lets the trigger up only when no keydown of it follows within a
  // short grace; while the trigger is held, its keys never reach the scan
  // dialog's field, whatever their repeat mark says.
  let triggerGraceMs = 100;
  let triggerHeld = false, triggerRelease = null;
  function triggerDown() {
    if (triggerRelease !== null) {
      clearTimeout(triggerRelease);
      triggerRelease = null;
      return false;
    }
    if (triggerHeld) return false;
    triggerHeld = true;
    return true;
  }
  function triggerUp() {
    if (!triggerHeld || triggerRelease !== null) return;
    triggerRelease = setTimeout(() => { triggerRelease = null; triggerHeld = false; }, triggerGraceMs);
  }

  const keyboard = new Map(data.keyboard.map((k) => [k.name, k.code]));
  function keyboardCode(event) {
    const code = keyboard.get(event.key);
    if (code === undefined && event.key.length === 1 && /[0-9a-zA-Z]/.test(event.key)) return event.key.charCodeAt(0);
    return code;
  }
  // Caught before the focused field sees the key.
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const code = keyboardCode(event);
    if (code === KEY_TRIGGER && triggerHeld) {
      triggerDown();
      event.preventDefault();
      return;
    }
    if ($('scan-dialog').open || code === undefined) return;
    event.preventDefault();
    if (event.repeat) return;
    if (code === KEY_TRIGGER) {
      triggerDown();
      openScan();
    } else press(code);
  }, true);
  document.addEventListener('keyup', (event) => {
    if (keyboardCode(event) !== KEY_TRIGGER || !triggerHeld) return;
    event.preventDefault();
    triggerUp();
  }, true);

  for (const button of document.querySelectorAll('button.zoom'))
    button.addEventListener('click', () => applyZoom(Number(button.dataset.zoom)));
  $('scan').addEventListener('click', openScan);
  $('restart').addEventListener('click', () => {
    if (!mod) return;
    status.textContent = '';
    mod._fw_restart();
    wake();
  });

  // ------------------------------------------------------------ LED, beeper
  function showLed(lit, red, green, blue) {
    led.style.background = lit ? 'rgb(' + red + ',' + green + ',' + blue + ')' : 'transparent';
    led.style.boxShadow = lit ? '0 0 6px rgb(' + red + ',' + green + ',' + blue + ')' : 'none';
  }

  // Browsers let a page sound only after the user has clicked or typed.
  let audio = null, playing = [];
  function startAudio() {
    if (audio || !window.AudioContext) return;
    audio = new AudioContext();
  }

  function playTones(at, tones) {
    for (const oscillator of playing) {
      try { oscillator.stop(); } catch (e) { /* already stopped */ }
    }
    playing = [];
    if (!audio) return;
    const start = audio.currentTime;
    const volume = audio.createGain();
    volume.gain.value = 0.05;
    volume.connect(audio.destination);
    for (const tone of tones) {
      if (!tone.frequency) continue;
      const oscillator = audio.createOscillator();
      oscillator.type = 'square';
      oscillator.frequency.value = tone.frequency;
      oscillator.connect(volume);
      oscillator.start(start + tone.start / 1000);
      oscillator.stop(start + (tone.start + tone.duration) / 1000);
      playing.push(oscillator);
    }
  }

  // ------------------------------------------------------------ data files
  let listPending = false;
  function scheduleFileList() {
    if (listPending) return;
    listPending = true;
    setTimeout(() => { listPending = false; listFiles(); }, 250);
  }

  function fileBytes(name) {
    const sizePointer = mod._malloc(4);
    const pointer = withText(name, (text) => mod._fw_read_file(text, sizePointer));
    let bytes = null;
    if (pointer) {
      const size = mod.HEAP32[sizePointer >> 2];
      bytes = mod.HEAPU8.slice(pointer, pointer + size);
      mod._free(pointer);
    }
    mod._free(sizePointer);
    return bytes;
  }

  function save(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function download(name) {
    const bytes = fileBytes(name);
    if (!bytes) { status.textContent = 'The file ' + name + ' cannot be read.'; return; }
    save(new Blob([bytes], { type: 'application/octet-stream' }), name);
  }

  // A data file of the definition decoded by its record layout, as
  // `formwick-cli records` does: {columns, rows, misfits, csv}; null for
  // any other file.
  function records(name) {
    const text = withText(name, (pointer) => mod.UTF8ToString(mod._fw_records(pointer)));
    return text ? JSON.parse(text) : null;
  }

  function downloadCsv(name) {
    const table = records(name);
    if (!table) { status.textContent = 'The file ' + name + ' cannot be read.'; return; }
    const dot = name.lastIndexOf('.');
    save(new Blob([table.csv], { type: 'text/csv;charset=utf-8' }), (dot > 0 ? name.slice(0, dot) : name) + '.csv');
  }

  function button(text, action) {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = text;
    element.addEventListener('click', action);
    return element;
  }

  // The records of one data file: its name, a table of them, and a line
  // for the lines that do not fit the layout. Text nodes only.
  function recordSection(name, table) {
    const section = document.createElement('section');
    section.className = 'records';
    section.dataset.file = name;
    const title = document.createElement('h3');
    title.textContent = name + ': ' + table.rows.length + (table.rows.length === 1 ? ' record' : ' records');
    section.append(title);
    if (table.rows.length) {
      const grid = document.createElement('table');
      const head = grid.createTHead().insertRow();
      for (const column of table.columns) {
        const cell = document.createElement('th');
        cell.textContent = column;
        head.append(cell);
      }
      const body = grid.createTBody();
      for (const values of table.rows) {
        const row = body.insertRow();
        for (const value of values) row.insertCell().textContent = value;
      }
      section.append(grid);
    }
    if (table.misfits) {
      const note = document.createElement('p');
      note.className = 'hint misfits';
      note.textContent = table.misfits + (table.misfits === 1 ? ' line does' : ' lines do') +
        ' not fit the record layout and ' + (table.misfits === 1 ? 'is' : 'are') + ' left out.';
      section.append(note);
    }
    return section;
  }

  let shownList = '';
  function listFiles() {
    if (!mod) return;
    const text = mod.UTF8ToString(mod._fw_files());
    if (text === shownList) return;
    shownList = text;
    const body = $('files').tBodies[0];
    body.replaceChildren();
    const sections = [];
    for (const file of JSON.parse(text)) {
      const row = body.insertRow();
      row.insertCell().textContent = file.name;
      const size = row.insertCell();
      size.className = 'size';
      size.textContent = file.size.toLocaleString('en') + ' bytes';
      const actions = row.insertCell();
      actions.className = 'actions';
      actions.append(button('Download', () => download(file.name)));
      const table = records(file.name);
      if (!table) continue;
      actions.append(button('Download as CSV', () => downloadCsv(file.name)));
      sections.push(recordSection(file.name, table));
    }
    $('record-view').replaceChildren(...sections);
    $('record-view').hidden = sections.length === 0;
  }

  // ------------------------------------------------------------ start
  function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function setClock(date) {
    return mod._fw_set_clock(date.getFullYear(), date.getMonth() + 1, date.getDate(), date.getHours(),
      date.getMinutes(), date.getSeconds()) === 0;
  }

  function fail(message) {
    status.textContent = message;
  }

  async function start() {
    const pictures = await Promise.all([loadImage(data.face.picture), loadImage(data.face.mask),
      loadImage(data.face.pressed)]);
    buildFace(pictures[0], pictures[1], pictures[2]);
    mod = await window.FormwickTerminal({
      onFrame: paint,
      onLed: showLed,
      onTones: playTones,
      print: () => {},
      printErr: (text) => console.warn(text),
    });
    if (withText(data.definition, (text) => mod._fw_load(text, data.modelIndex)) !== 0) {
      fail('The application cannot run: ' + mod.UTF8ToString(mod._fw_error()));
      return;
    }
    for (const file of data.files) {
      const bytes = decodeBase64(file.data);
      const pointer = mod._malloc(Math.max(bytes.length, 1));
      mod.HEAPU8.set(bytes, pointer);
      const stored = withText(file.name, (name) => mod._fw_put_file(name, pointer, bytes.length));
      mod._free(pointer);
      if (stored !== 0) fail('The file ' + file.name + ' could not be put on the terminal.');
    }
    setClock(new Date());
    listFiles();
    face.focus();
    const end = await mod.ccall('fw_run', 'number', [], [], { async: true });
    fail(end === 0 ? 'The application has ended; Restart runs it again.'
      : 'The application stopped: ' + mod.UTF8ToString(mod._fw_error()));
  }

  // What the browser tests call.
  window.formwickTest = {
    timings: timings,
    ready: () => mod !== null && timings.firstFrame !== null,
    waiting: () => mod !== null && mod._fw_waiting_for_input() === 1,
    frames: () => (mod ? mod._fw_frame_count() : 0),
    setClock: (year, month, day, hour, minute, second) =>
      mod._fw_set_clock(year, month, day, hour, minute, second) === 0,
    // The display as the page shows it: 1 for each dark pixel, row by row.
    screen: () => {
      const pixels = displayContext.getImageData(0, 0, SCREEN, SCREEN).data;
      const dark = [];
      for (let i = 0; i < pixels.length; i += 4)
        dark.push(pixels[i] === DARK[0] && pixels[i + 1] === DARK[1] && pixels[i + 2] === DARK[2] ? 1 : 0);
      return dark;
    },
    file: (name) => { const bytes = fileBytes(name); return bytes ? Array.from(bytes) : null; },
    files: () => JSON.parse(mod.UTF8ToString(mod._fw_files())),
    // Lists the files now rather than at the next quiet moment.
    listFiles: () => listFiles(),
    // Whether the keyboard holds the trigger, and how long a released
    // trigger key waits for the keydown of a repeat.
    triggerHeld: () => triggerHeld,
    setTriggerGrace: (ms) => { triggerGraceMs = ms; },
    // The middle of the key that sends `code`, in the face's pixels on screen.
    keyPoint: (code) => {
      const box = Object.values(boxes).find((b) => b.key.kind === KIND.KEY && b.key.code === code);
      return box ? [(box.left + box.right + 1) / 2 * zoom, (box.top + box.bottom + 1) / 2 * zoom] : null;
    },
  };

  start().catch((error) => fail('The terminal cannot start: ' + error.message));
})();
