'use strict';
// The TextMate grammar of ZEL, run by the engine that VS Code itself uses:
// its structure, the scopes it gives the tokens of a sample, every keyword of
// the scanner's table, and the examples of the repository.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const oniguruma = require('vscode-oniguruma');
const textmate = require('vscode-textmate');
const { inputPath, readJson } = require('./test_support');

const grammarPath = inputPath('ZEL_GRAMMAR');

// A wanted scope covers the scopes that extend it: `keyword.control` covers
// `keyword.control.loop.zel`.
function hasScope(scopes, wanted) {
  return scopes.some((scope) => scope === wanted || scope.startsWith(`${wanted}.`));
}

const keywordLike = ['keyword', 'storage', 'support.function'];

function isKeywordLike(scopes) {
  return keywordLike.some((scope) => hasScope(scopes, scope));
}

async function loadGrammar() {
  const wasmPath = path.join(path.dirname(require.resolve('vscode-oniguruma')), 'onig.wasm');
  await oniguruma.loadWASM(fs.readFileSync(wasmPath));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scopeName) =>
      scopeName === 'source.zel'
        ? textmate.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath)
        : null,
  });
  const grammar = await registry.loadGrammar('source.zel');
  assert.ok(grammar, 'the registry found no grammar for source.zel');
  return grammar;
}

const grammarReady = loadGrammar();

// Tokenizes a whole text as an editor does, carrying the state from line to
// line; each line's tokens carry their text.
function tokenizeText(grammar, text) {
  let state = textmate.INITIAL;
  return text.split('\n').map((line) => {
    const result = grammar.tokenizeLine(line, state);
    state = result.ruleStack;
    return {
      line,
      tokens: result.tokens.map((token) => ({
        text: line.slice(token.startIndex, token.endIndex),
        start: token.startIndex,
        end: token.endIndex,
        scopes: token.scopes,
      })),
    };
  });
}

function tokenizeLineAlone(grammar, line) {
  return tokenizeText(grammar, line)[0].tokens;
}

function describeTokens(tokens) {
  return tokens.map((token) => `${JSON.stringify(token.text)} ${token.scopes.join(' ')}`).join('\n  ');
}

test('the grammar file is a grammar for source.zel whose includes all resolve', () => {
  const grammar = readJson(grammarPath);
  assert.strictEqual(grammar.scopeName, 'source.zel');
  assert.strictEqual(grammar.name, 'ZEL');
  assert.deepStrictEqual(grammar.fileTypes, ['zel']);
  const repository = grammar.repository || {};
  const unresolved = [];
  const visit = (rule, where) => {
    if (Array.isArray(rule)) {
      rule.forEach((item, index) => visit(item, `${where}[${index}]`));
      return;
    }
    if (rule === null || typeof rule !== 'object') {
      return;
    }
    if (typeof rule.include === 'string') {
      const include = rule.include;
      const known = include === '$self' || include === '$base' ||
        (include.startsWith('#') && Object.hasOwn(repository, include.slice(1)));
      if (!known) {
        unresolved.push(`${where}: ${include}`);
      }
    }
    for (const [key, value] of Object.entries(rule)) {
      visit(value, `${where}.${key}`);
    }
  };
  visit(grammar, 'grammar');
  assert.deepStrictEqual(unresolved, [], 'includes that name no repository entry');
});

// The sample's lines, each with a text on it (the first one, or the first
// after `after`) and the scope that every token of that text must have, or
// scopes that none of them may have.
const sampleCases = [
  // comments, and a # that is not one
  { line: 1, text: 'Every kind', scope: 'comment.line.number-sign.zel' },
  { line: 4, text: '#', scope: 'punctuation.definition.comment.zel' },
  { line: 4, text: 'both counters', scope: 'comment.line.number-sign.zel' },
  { line: 11, text: '# not a comment', scope: 'string.quoted.double.zel', not: ['comment'] },
  // procedure headers
  { line: 3, text: 'TRANSLATE', scope: 'keyword.other.procedure.zel' },
  { line: 3, text: 'HEATER', scope: 'entity.name.function.zel' },
  { line: 20, text: 'translate', scope: 'keyword.other.procedure.zel' },
  { line: 20, text: 'feedstream', scope: 'keyword.other.procedure.zel' },
  { line: 20, text: 'material', scope: 'entity.name.function.zel' },
  // declarations
  { line: 4, text: 'INTEGER', scope: 'storage.type.zel' },
  { line: 6, text: 'QUALIFIER', scope: 'storage.type.zel' },
  { line: 21, text: 'integer', scope: 'storage.type.zel' },
  // keywords are whole names
  { line: 21, text: 'ifx', scope: 'variable.other.zel', not: keywordLike },
  { line: 21, text: 'integers', scope: 'variable.other.zel', not: keywordLike },
  { line: 22, text: 'IFX', scope: 'variable.other.zel', not: keywordLike },
  { line: 22, text: 'INTEGERS', scope: 'variable.other.zel', not: keywordLike },
  // control, messages, logical operators, built-in functions
  { line: 10, text: 'IF', scope: 'keyword.control.conditional.zel' },
  { line: 10, text: 'THEN', scope: 'keyword.control.conditional.zel' },
  { line: 14, text: 'ELSEIF', scope: 'keyword.control.conditional.zel' },
  { line: 16, text: 'ENDIF', scope: 'keyword.control.conditional.zel' },
  { line: 17, text: 'FOR', scope: 'keyword.control.loop.zel' },
  { line: 17, text: 'TO', scope: 'keyword.control.loop.zel' },
  { line: 17, text: 'STEP', scope: 'keyword.control.loop.zel' },
  { line: 19, text: 'ENDFOR', scope: 'keyword.control.loop.zel' },
  { line: 11, text: 'WARNING', scope: 'keyword.other.message.zel' },
  { line: 15, text: 'INFORMATION', scope: 'keyword.other.message.zel' },
  { line: 10, text: 'AND', scope: 'keyword.operator.logical.zel' },
  { line: 10, text: 'NOT', scope: 'keyword.operator.logical.zel' },
  { line: 17, text: 'NELEM', scope: 'support.function.builtin.zel' },
  { line: 22, text: 'Sqrt', scope: 'support.function.builtin.zel' },
  // names of all kinds
  { line: 7, text: '@TEMP', scope: 'variable.other.elvor.zel' },
  { line: 7, text: 'INPORT_F', scope: 'variable.other.port.zel' },
  { line: 17, text: 'OUTPORT_P', scope: 'variable.other.port.zel' },
  { line: 7, text: '.', after: 'INPORT_F', scope: 'punctuation.accessor.zel' },
  { line: 11, text: 'BLOCKID', scope: 'variable.language.zel' },
  { line: 34, text: 'STREAM_ID', scope: 'variable.language.zel', not: ['meta.message-text'] },
  { line: 34, text: 'LONGBLOCKID', scope: 'variable.language.zel' },
  { line: 22, text: 'END', scope: 'variable.other.quoted.zel', not: keywordLike },
  { line: 22, text: 'a b', scope: 'variable.other.quoted.zel' },
  { line: 23, text: 'A!B|C"D', scope: 'variable.other.zel', not: ['invalid', 'string'] },
  { line: 23, text: 'T_OUT"2', scope: 'variable.other.zel', not: ['string', 'constant'] },
  { line: 23, text: '$1', scope: 'variable.other.zel', not: ['constant'] },
  { line: 23, text: '?', scope: 'invalid.illegal.character.zel' },
  // letters beyond ASCII are invalid, even those that match a keyword's
  // letters when case is ignored
  { line: 35, text: '\u017F', scope: 'invalid.illegal.character.zel' },
  { line: 35, text: 'in', scope: 'variable.other.zel', not: keywordLike },
  // a name with a computed part
  { line: 5, text: 'TFEED', scope: 'variable.other.zel' },
  { line: 5, text: '&', scope: 'punctuation.section.substitution.begin.zel' },
  { line: 5, text: 'I', after: 'TFEED&', scope: 'variable.other.zel' },
  // numbers as the scanner reads them
  { line: 7, text: '1.5', scope: 'constant.numeric.float.zel' },
  { line: 7, text: '.5', after: '* ', scope: 'constant.numeric.float.zel' },
  { line: 7, text: '5.', after: '- ', scope: 'constant.numeric.float.zel' },
  { line: 7, text: '1.5E3', scope: 'constant.numeric.float.zel' },
  { line: 7, text: '1E3', scope: 'constant.numeric.float.zel' },
  { line: 7, text: '1.5E-3', scope: 'constant.numeric.float.zel' },
  { line: 7, text: '.5e+2', scope: 'constant.numeric.float.zel' },
  { line: 8, text: '2', scope: 'constant.numeric.integer.zel' },
  { line: 17, text: '1', scope: 'constant.numeric.integer.zel' },
  { line: 9, text: '1.5', scope: 'constant.numeric.float.zel' },
  { line: 9, text: 'E', after: '1.5', scope: 'variable.other.zel', not: ['constant'] },
  { line: 9, text: '.E3', scope: 'constant.numeric.float.zel' },
  // operators
  { line: 7, text: '=', scope: 'keyword.operator.assignment.zel' },
  { line: 7, text: '+', scope: 'keyword.operator.arithmetic.zel' },
  { line: 10, text: '>', scope: 'keyword.operator.comparison.zel' },
  { line: 10, text: '<=', scope: 'keyword.operator.comparison.zel' },
  { line: 14, text: '==', scope: 'keyword.operator.comparison.zel' },
  { line: 11, text: '//', scope: 'keyword.operator.concatenation.zel' },
  // strings: either quote inside the other, and the line end closing one
  { line: 6, text: 'TOP', scope: 'string.quoted.double.zel' },
  { line: 11, text: 'say "hi"', scope: 'string.quoted.single.zel' },
  { line: 15, text: "it's hot", scope: 'string.quoted.double.zel' },
  { line: 24, text: 'VAPOR', scope: 'string.quoted.double.zel' },
  { line: 25, text: '@PRES', scope: 'variable.other.elvor.zel', not: ['string'] },
  { line: 25, text: 'LIQUID', scope: 'string.quoted.single.zel' },
  // a bracketed text over two lines, with substitutions in it
  { line: 12, text: '[', scope: 'punctuation.definition.message-text.begin.zel' },
  { line: 12, text: 'Block', scope: 'string.unquoted.message.zel' },
  { line: 12, text: '&', scope: 'punctuation.section.substitution.begin.zel' },
  { line: 12, text: 'BLOCKID', scope: 'variable.language.zel', not: ['string'] },
  { line: 12, text: '&', after: 'BLOCKID', scope: 'punctuation.section.substitution.end.zel' },
  { line: 12, text: '@TEMP', scope: 'variable.other.elvor.zel', not: ['string'] },
  { line: 12, text: 'duty #2', scope: 'string.unquoted.message.zel', not: ['comment'] },
  { line: 12, text: 'SQRT', scope: 'support.function.builtin.zel', not: ['string'] },
  { line: 13, text: 'over', scope: 'string.unquoted.message.zel' },
  { line: 13, text: 'INPORT_F', scope: 'variable.other.port.zel', not: ['string'] },
  { line: 13, text: 'IF not a keyword', scope: 'string.unquoted.message.zel', not: keywordLike },
  { line: 13, text: ']', scope: 'punctuation.definition.message-text.end.zel' },
  { line: 14, text: 'ELSEIF', scope: 'keyword.control.conditional.zel', not: ['meta.message-text'] },
  // a # that begins a run of text: a comment, ] and all, when that is longer
  // than the run; text when the run reaches the line end anyway
  { line: 26, text: '#2 pump stopped]', scope: 'comment.line.number-sign.zel' },
  { line: 27, text: 'still text', scope: 'string.unquoted.message.zel' },
  { line: 27, text: ']', scope: 'punctuation.definition.message-text.end.zel' },
  { line: 28, text: '#2 pump stopped', scope: 'string.unquoted.message.zel', not: ['comment'] },
  { line: 29, text: ']', scope: 'punctuation.definition.message-text.end.zel' },
  // a [ inside a text: text, unless &, ] or the line end follows it
  { line: 30, text: 'x[y', scope: 'string.unquoted.message.zel' },
  { line: 30, text: '@X', scope: 'variable.other.elvor.zel', not: ['meta.message-text'] },
  { line: 31, text: '[', after: '&X&', scope: 'punctuation.definition.message-text.begin.zel' },
  { line: 31, text: 'b', after: '[]', scope: 'string.unquoted.message.zel' },
  // a ] ends a substitution as it ends a text
  { line: 32, text: ']', scope: 'punctuation.section.substitution.end.zel' },
  { line: 32, text: 'b', scope: 'string.unquoted.message.zel' },
  { line: 32, text: ']', after: 'b', scope: 'punctuation.definition.message-text.end.zel' },
  // a quote that begins a run and closes past a ] is a string
  { line: 33, text: 'a]b', scope: 'string.quoted.double.zel', not: ['string.unquoted'] },
  { line: 33, text: 'c', scope: 'string.unquoted.message.zel' },
];

function caseName({ line, text, after, scope, not }) {
  const place = after === undefined ? '' : ` after ${JSON.stringify(after)}`;
  const expected = [scope, ...(not || []).map((unwanted) => `not ${unwanted}`)].filter(Boolean);
  return `line ${line}: ${JSON.stringify(text)}${place} is ${expected.join(', ')}`;
}

test('the tokens of the sample get their scopes', async (t) => {
  const grammar = await grammarReady;
  const lines = tokenizeText(grammar, fs.readFileSync(inputPath('ZEL_SAMPLE'), 'utf8'));
  for (const sampleCase of sampleCases) {
    await t.test(caseName(sampleCase), () => {
      const { line, tokens } = lines[sampleCase.line - 1];
      let searchFrom = 0;
      if (sampleCase.after !== undefined) {
        const afterStart = line.indexOf(sampleCase.after);
        assert.ok(afterStart >= 0, `line ${sampleCase.line} has no ${JSON.stringify(sampleCase.after)}: ${line}`);
        searchFrom = afterStart + sampleCase.after.length;
      }
      const start = line.indexOf(sampleCase.text, searchFrom);
      assert.ok(start >= 0, `line ${sampleCase.line} has no ${JSON.stringify(sampleCase.text)}: ${line}`);
      const end = start + sampleCase.text.length;
      const covering = tokens.filter((token) => token.start < end && token.end > start);
      const listing = `tokens:\n  ${describeTokens(covering)}`;
      for (const token of covering) {
        if (sampleCase.scope) {
          assert.ok(hasScope(token.scopes, sampleCase.scope), listing);
        }
        for (const unwanted of sampleCase.not || []) {
          assert.ok(!hasScope(token.scopes, unwanted), listing);
        }
      }
    });
  }
});

// The keyword texts of the scanner's table, as it lists them.
function keywordTableTexts() {
  const source = fs.readFileSync(inputPath('ZEL_KEYWORD_TABLE'), 'utf8');
  const texts = [...source.matchAll(/\{"([A-Z_]+)", token::[A-Z_]+\}/g)].map((match) => match[1]);
  assert.ok(texts.length > 50, `found only ${texts.length} keywords in the keyword table`);
  return texts;
}

test('every keyword of the scanner is a keyword, in any case, and only as a whole name', async (t) => {
  const grammar = await grammarReady;
  for (const keyword of keywordTableTexts()) {
    await t.test(keyword, () => {
      for (const written of [keyword, keyword.toLowerCase()]) {
        const tokens = tokenizeLineAlone(grammar, written);
        assert.ok(tokens.length === 1 && isKeywordLike(tokens[0].scopes),
          `${written}:\n  ${describeTokens(tokens)}`);
      }
      // Letters, digits, @ and " continue a name, so none of these holds
      // the keyword.
      for (const name of [`_${keyword}`, `${keyword}1`, `${keyword}@`, `${keyword}"`]) {
        const tokens = tokenizeLineAlone(grammar, name);
        assert.ok(tokens.every((token) => !isKeywordLike(token.scopes)),
          `${name}:\n  ${describeTokens(tokens)}`);
      }
    });
  }
});

test('the grammar makes keywords of the scanner\'s keywords only', () => {
  const grammar = readJson(grammarPath);
  const table = new Set(keywordTableTexts());
  const strangers = [];
  const visit = (rule) => {
    if (Array.isArray(rule)) {
      rule.forEach(visit);
      return;
    }
    if (rule === null || typeof rule !== 'object') {
      return;
    }
    const words = /^\(\?i\)\(\?:([A-Z_|]+)\)/.exec(rule.match || '');
    if (words && isKeywordLike([rule.name || ''])) {
      strangers.push(...words[1].split('|').filter((word) => !table.has(word)));
    }
    Object.values(rule).forEach(visit);
  };
  visit(grammar.repository);
  assert.deepStrictEqual(strangers, []);
});

test('the examples of the repository hold nothing the grammar marks invalid', async (t) => {
  const grammar = await grammarReady;
  const folder = inputPath('ZEL_EXAMPLES_DIR');
  const examples = fs.readdirSync(folder).filter((name) => name.endsWith('.zel'));
  assert.ok(examples.length > 0, `no .zel files in ${folder}`);
  for (const example of examples) {
    await t.test(example, () => {
      const lines = tokenizeText(grammar, fs.readFileSync(path.join(folder, example), 'utf8'));
      const invalid = [];
      lines.forEach(({ tokens }, index) => {
        for (const token of tokens) {
          if (hasScope(token.scopes, 'invalid')) {
            invalid.push(`line ${index + 1}: ${JSON.stringify(token.text)} ${token.scopes.join(' ')}`);
          }
        }
      });
      assert.deepStrictEqual(invalid, []);
      // Every bracketed text is closed: the last line ends in code.
      const last = lines[lines.length - 1].tokens.at(-1);
      assert.ok(!last || !hasScope(last.scopes, 'meta.message-text'), `${example} ends inside a bracketed text`);
    });
  }
});
