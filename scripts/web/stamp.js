#!/usr/bin/env node
// Stamps a built page for caching: writes OUT/index.html and OUT/sw.js from the templates in
// SRC with the content tags of salon.js, salon.wasm and salon.data (the page asks for each as
// NAME?v=TAG, which the server lets a browser keep for long) and the build's own tag, the
// service worker's cache name: a new build is a new worker, which drops the old cache. Also
// copies the web app manifest. Run by the web build after each link.
//
//   node scripts/web/stamp.js SRC_DIR OUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const {contentTag} = require('./serve.js');

function stamp(srcDir, outDir) {
  const read = (name) => fs.readFileSync(path.join(outDir, name));
  const tags = {
    SALON_JS_TAG: contentTag(read('salon.js')),
    SALON_WASM_TAG: contentTag(read('salon.wasm')),
    SALON_DATA_TAG: contentTag(read('salon.data')),
  };
  const fill = (text, values) => text.replace(/@([A-Z_]+)@/g, (whole, key) => {
    if (!(key in values)) throw new Error(`stamp.js: no value for ${whole}`);
    return values[key];
  });
  const page = fill(fs.readFileSync(path.join(srcDir, 'index.html'), 'utf8'), tags);
  const manifest = fs.readFileSync(path.join(srcDir, 'manifest.webmanifest'));
  JSON.parse(manifest);  // a broken manifest fails the build, not the install
  const icons = fs.readdirSync(path.join(outDir, 'icons')).filter((n) => n.endsWith('.png')).sort()
    .map((n) => 'icons/' + n);
  const files = ['./', `salon.js?v=${tags.SALON_JS_TAG}`, `salon.wasm?v=${tags.SALON_WASM_TAG}`,
                 `salon.data?v=${tags.SALON_DATA_TAG}`, 'manifest.webmanifest', ...icons];
  const worker = fs.readFileSync(path.join(srcDir, 'sw.js'), 'utf8');
  const build = contentTag(Buffer.concat([Buffer.from(page), manifest, Buffer.from(worker),
                                          ...icons.map((n) => read(n))]));
  fs.writeFileSync(path.join(outDir, 'index.html'), page);
  fs.writeFileSync(path.join(outDir, 'manifest.webmanifest'), manifest);
  fs.writeFileSync(path.join(outDir, 'sw.js'), fill(worker, {SALON_BUILD: build, SALON_FILES: JSON.stringify(files)}));
  return build;
}

module.exports = {stamp};

if (require.main === module) {
  const [srcDir, outDir] = process.argv.slice(2);
  if (!srcDir || !outDir) {
    console.error('usage: stamp.js SRC_DIR OUT_DIR');
    process.exit(2);
  }
  try {
    stamp(srcDir, outDir);
  } catch (e) {
    console.error(`stamp.js: ${e.message}`);
    process.exit(1);
  }
}
