'use strict';
// What both editor tests need: the paths they are given and JSON files read
// so that a syntax error names the file it is in.
const fs = require('node:fs');
const path = require('node:path');

const sourceRoot = path.resolve(__dirname, '..', '..');

// CTest names every input in the environment; run by hand from the source
// tree, the test finds them at their places there.
const defaultPaths = {
  ZEL_GRAMMAR: path.join(sourceRoot, 'editors', 'vscode', 'syntaxes', 'zel.tmLanguage.json'),
  ZEL_EXTENSION_DIR: path.join(sourceRoot, 'editors', 'vscode'),
  ZEL_SAMPLE: path.join(__dirname, 'sample.zel'),
  ZEL_KEYWORD_TABLE: path.join(sourceRoot, 'src', 'scanner', 'keyword_table.cpp'),
  ZEL_EXAMPLES_DIR: path.join(sourceRoot, 'examples'),
};

function inputPath(variable) {
  const given = process.env[variable] || defaultPaths[variable];
  if (!given || !fs.existsSync(given)) {
    throw new Error(`${variable} names no existing file or folder: ${given}`);
  }
  return given;
}

function readJson(file) {
  const text = fs.readFileSync(file, 'utf8');
  try {
    return JSON.parse(text);
  } catch (error) {
    throw new Error(`${file} is not valid JSON: ${error.message}`);
  }
}

module.exports = { inputPath, readJson };
