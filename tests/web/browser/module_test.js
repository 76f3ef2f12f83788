// The web terminal module under node, without a browser: it loads the
// example, runs it on the page's kind of clock (real time, waits that give
// the processor back), takes keys between waits, stores a record, and
// starts again on the same RAM disk.
// usage: node module_test.js MODULE.js EXAMPLES_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

const [moduleFile, examples] = process.argv.slice(2);
const KEY_ENTER = 131;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function main() {
  const factory = require(path.resolve(moduleFile));
  let frames = 0;
  const m = await factory({ onFrame: () => ++frames, print: () => {}, printErr: (t) => console.error(t) });
  // Called directly: while the terminal waits, ccall would give a promise.
  const withText = (text, use) => {
    const size = m.lengthBytesUTF8(text) + 1;
    const pointer = m._malloc(size);
    m.stringToUTF8(text, pointer, size);
    try { return use(pointer); } finally { m._free(pointer); }
  };

  // A refused definition says why and leaves the loaded one alone.
  assert.strictEqual(withText('{"format": 1}', (t) => m._fw_load(t, 1)), -1);
  assert.ok(m.UTF8ToString(m._fw_error()).length > 0, 'a refused definition gives its reason');

  const json = fs.readFileSync(path.join(examples, 'stock.json'), 'utf8');
  assert.strictEqual(withText(json, (t) => m._fw_load(t, 1)), 0);
  const articles = fs.readFileSync(path.join(examples, 'Articles.txt'));
  const pointer = m._malloc(articles.length);
  m.HEAPU8.set(articles, pointer);
  assert.strictEqual(withText('Articles.txt', (t) => m._fw_put_file(t, pointer, articles.length)), 0);
  m._free(pointer);
  assert.strictEqual(withText('../escape.txt', (t) => m._fw_put_file(t, 0, 0)), -1,
    'a name outside the RAM disk is refused');
  assert.strictEqual(m._fw_set_clock(2025, 6, 30, 8, 0, 0), 0);
  assert.strictEqual(m._fw_set_clock(2025, 2, 30, 8, 0, 0), -1, 'a date that does not exist is refused');

  const screen = () => Array.from(m.HEAPU8.subarray(m._fw_screen(), m._fw_screen() + 128 * 128));
  // Settled: waiting for a key and no new frame for a while.
  async function settle() {
    for (let quiet = 0, seen = -1, tries = 0; quiet < 3; ++tries) {
      assert.ok(tries < 1500, 'the terminal settles');
      await sleep(10);
      const now = frames;
      quiet = m._fw_waiting_for_input() && now === seen ? quiet + 1 : 0;
      seen = now;
    }
  }
  const wake = () => { if (m.fwWake) m.fwWake(); };
  async function press(...codes) {
    for (const code of codes) {
      m._fw_key(code);
      wake();
      await settle();
    }
  }
  const digits = (text) => Array.from(text, (c) => c.charCodeAt(0));

  const run = m.ccall('fw_run', 'number', [], [], { async: true });
  await settle();
  const splash = screen();
  assert.ok(splash.some((p) => p === 1), 'the start-up screen is drawn');
  // The start-up screen waits five seconds of real time, then the main menu.
  const before = frames;
  for (let waited = 0; frames === before; waited += 50) {
    assert.ok(waited < 10000, 'the start-up screen gives way to the main menu');
    await sleep(50);
  }
  await settle();
  await press(KEY_ENTER, KEY_ENTER, ...digits('8712345678913'), KEY_ENTER, ...digits('12'), KEY_ENTER);
  const stored = () => JSON.parse(m.UTF8ToString(m._fw_files())).find((f) => f.name.toLowerCase() === 'counts.txt');
  assert.ok(stored(), 'the record was stored');
  const sizePointer = m._malloc(4);
  const data = withText('COUNTS.TXT', (t) => m._fw_read_file(t, sizePointer));
  const text = Buffer.from(m.HEAPU8.slice(data, data + m.HEAP32[sizePointer >> 2])).toString('latin1');
  m._free(data);
  m._free(sizePointer);
  assert.strictEqual(text, '8712345678913;000012\r\n');

  // A restart shows the start-up screen again and keeps the RAM disk.
  m._fw_restart();
  wake();
  await settle();
  assert.deepStrictEqual(screen(), splash);
  assert.ok(stored(), 'the RAM disk survives a restart');

  // A data file's records, its name in any case; a line that does not fit
  // is counted and left out; a file that is no data file has none.
  const records = (name) => withText(name, (t) => m.UTF8ToString(m._fw_records(t)));
  const table = JSON.parse(records('counts.TXT'));
  // Headers are the labels (the prompts that fill the columns); the
  // quantity is a number, its padding dropped.
  assert.deepStrictEqual([table.columns, table.rows, table.misfits], [['Article', 'Quantity', 'Line'],
    [['8712345678913', '12', '1']], 0]);
  assert.strictEqual(table.csv, 'Article,Quantity,File,Line\r\n8712345678913,12,counts.TXT,1\r\n');
  const odd = Buffer.from('8712345678913;000012\r\ntoo short\r\n999          ;000005\r\n1;2', 'latin1');
  const oddPointer = m._malloc(odd.length);
  m.HEAPU8.set(odd, oddPointer);
  assert.strictEqual(withText('Counts.txt', (t) => m._fw_put_file(t, oddPointer, odd.length)), 0);
  m._free(oddPointer);
  const partly = JSON.parse(records('Counts.txt'));
  assert.deepStrictEqual([partly.rows.map((r) => r[2]), partly.misfits], [['1', '3'], 2]);
  assert.strictEqual(records('Articles.txt'), '', 'a lookup file is no data file');
  void run;
}

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
