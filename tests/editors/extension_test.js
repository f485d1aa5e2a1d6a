'use strict';
// The VS Code extension: its manifest and the files it names, and its client
// run against stand-ins for the `vscode` and `vscode-languageclient/node`
// modules, which exist only inside the editor.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const Module = require('node:module');
const { inputPath, readJson } = require('./test_support');

const extensionDir = inputPath('ZEL_EXTENSION_DIR');
const manifest = readJson(path.join(extensionDir, 'package.json'));

function contributedFile(relativePath) {
  const file = path.join(extensionDir, relativePath);
  assert.ok(fs.existsSync(file), `package.json names ${relativePath}, which does not exist`);
  return file;
}

test('the manifest contributes the zel language with its configuration and grammar', () => {
  const languages = manifest.contributes.languages;
  assert.strictEqual(languages.length, 1);
  const [language] = languages;
  assert.strictEqual(language.id, 'zel');
  assert.ok(language.extensions.includes('.zel'), 'the .zel extension');
  assert.ok(manifest.activationEvents.includes('onLanguage:zel'));

  const configuration = readJson(contributedFile(language.configuration));
  assert.strictEqual(configuration.comments.lineComment, '#');
  assert.deepStrictEqual(configuration.brackets, [['(', ')'], ['[', ']']]);
  const closed = configuration.autoClosingPairs.map((pair) => pair.open);
  for (const quote of ['"', "'"]) {
    assert.ok(closed.includes(quote), `auto-closing ${quote}`);
  }

  assert.strictEqual(manifest.contributes.grammars.length, 1);
  const [grammarEntry] = manifest.contributes.grammars;
  assert.strictEqual(grammarEntry.language, language.id);
  const grammar = readJson(contributedFile(grammarEntry.path));
  assert.strictEqual(grammarEntry.scopeName, grammar.scopeName);
  assert.strictEqual(grammar.scopeName, 'source.zel');

  contributedFile(manifest.main);
});

test('the settings have the defaults the client relies on', () => {
  const properties = manifest.contributes.configuration.properties;
  assert.deepStrictEqual(Object.keys(properties).sort(),
    ['zel.compiler.options', 'zel.compiler.path', 'zel.server.path']);
  assert.strictEqual(properties['zel.server.path'].default, 'zel-lsp');
  assert.strictEqual(properties['zel.compiler.path'].default, '');
  assert.deepStrictEqual(properties['zel.compiler.options'].default, []);
  assert.strictEqual(properties['zel.compiler.options'].items.type, 'string');
});

test('the client library is version 9, and the lock file names no local path', () => {
  assert.match(manifest.dependencies['vscode-languageclient'], /^\^?9\./);
  // Version 9 of the client needs VS Code 1.82.
  assert.ok(manifest.engines.vscode, 'engines.vscode is set');
  const lockFile = path.join(extensionDir, 'package-lock.json');
  if (fs.existsSync(lockFile)) {
    const lock = readJson(lockFile);
    assert.deepStrictEqual(lock.packages[''].dependencies, manifest.dependencies);
    const text = fs.readFileSync(lockFile, 'utf8');
    assert.doesNotMatch(text, /"(?:\/|[A-Za-z]:\\|file:)/, 'a local path in package-lock.json');
  }
});

// Indentation as VS Code applies the patterns: a line that matches the
// increasing one indents the next, a line that matches the decreasing one
// moves back as it is typed.
const indentationCases = [
  { line: 'IF @TOUT > TIN THEN', increases: true },
  { line: '   elseif x == 1 then', increases: true, decreases: true },
  { line: 'ELSE', increases: true, decreases: true },
  { line: 'FOR I = 1 TO N', increases: true },
  { line: 'WITHIN &OUTPORT_P&', increases: true },
  { line: 'BEGIN CONTROLLER', increases: true },
  { line: 'IF X > 1 THEN @A = 1 ENDIF', increases: false },
  { line: 'FORMAT = 1', increases: false },
  { line: '   ENDIF', decreases: true },
  { line: 'END CONTROLLER', decreases: true },
  { line: 'ENDIFX = 2', decreases: false },
];

test('the indentation follows the blocks of IF, FOR, WITHIN and controllers', async (t) => {
  const language = manifest.contributes.languages[0];
  const rules = readJson(contributedFile(language.configuration)).indentationRules;
  const increase = new RegExp(rules.increaseIndentPattern.pattern, rules.increaseIndentPattern.flags);
  const decrease = new RegExp(rules.decreaseIndentPattern.pattern, rules.decreaseIndentPattern.flags);
  for (const { line, increases, decreases } of indentationCases) {
    await t.test(line, () => {
      if (increases !== undefined) {
        assert.strictEqual(increase.test(line), increases, 'indents the next line');
      }
      assert.strictEqual(decrease.test(line), decreases === true, 'moves back');
    });
  }
});

// The settings as VS Code gives them: the user's value, else the default the
// manifest contributes.
function makeVscode(userSettings) {
  const properties = manifest.contributes.configuration.properties;
  const editor = { configurationListeners: [], errorMessages: [], outputChannels: [] };
  editor.module = {
    workspace: {
      getConfiguration(section) {
        assert.strictEqual(section, 'zel');
        return {
          get(key) {
            const name = `${section}.${key}`;
            return Object.hasOwn(userSettings, name) ? userSettings[name] : properties[name]?.default;
          },
        };
      },
      onDidChangeConfiguration(listener) {
        editor.configurationListeners.push(listener);
        return { dispose() {} };
      },
    },
    window: {
      createOutputChannel(name) {
        const channel = { name, appendLine() {}, dispose() {} };
        editor.outputChannels.push(channel);
        return channel;
      },
      showErrorMessage(message) {
        editor.errorMessages.push(message);
        return Promise.resolve(undefined);
      },
    },
  };
  // What VS Code does when settings change: tells every listener which
  // sections the change touches.
  editor.changeSettings = async (changes) => {
    Object.assign(userSettings, changes);
    const changed = Object.keys(changes);
    const event = {
      affectsConfiguration: (section) =>
        changed.some((name) => name === section || name.startsWith(`${section}.`)),
    };
    await Promise.all(editor.configurationListeners.map((listener) => listener(event)));
  };
  return editor;
}

// The language client as far as the extension uses it. Like the real one,
// it refuses to stop a client that is not running.
function makeLanguageClientModule({ startFails = false } = {}) {
  const clients = [];
  const TransportKind = { stdio: 0, ipc: 1, pipe: 2, socket: 3 };
  class LanguageClient {
    constructor(id, name, serverOptions, clientOptions) {
      Object.assign(this, { id, name, serverOptions, clientOptions, state: 'initial', stops: 0 });
      clients.push(this);
    }
    start() {
      if (startFails) {
        this.state = 'startFailed';
        return Promise.reject(new Error('spawn zel-lsp ENOENT'));
      }
      this.state = 'running';
      return Promise.resolve();
    }
    isRunning() {
      return this.state === 'running';
    }
    stop() {
      if (this.state !== 'running') {
        return Promise.reject(new Error(`Client is not running and can't be stopped: ${this.state}`));
      }
      this.state = 'stopped';
      this.stops += 1;
      return Promise.resolve();
    }
  }
  return { clients, module: { LanguageClient, TransportKind } };
}

// Loads the extension afresh with the two editor modules replaced; any other
// module it asked for would have to exist beside it.
function loadExtension(vscodeModule, clientModule) {
  const stubs = { vscode: vscodeModule, 'vscode-languageclient/node': clientModule };
  const extensionFile = path.join(extensionDir, manifest.main);
  const originalLoad = Module._load;
  Module._load = function loadWithStubs(request, ...rest) {
    return Object.hasOwn(stubs, request) ? stubs[request] : originalLoad.call(this, request, ...rest);
  };
  try {
    delete require.cache[require.resolve(extensionFile)];
    return require(extensionFile);
  } finally {
    Module._load = originalLoad;
  }
}

function activateWith(userSettings, clientBehaviour) {
  const editor = makeVscode(userSettings);
  const client = makeLanguageClientModule(clientBehaviour);
  const extension = loadExtension(editor.module, client.module);
  const context = { subscriptions: [] };
  return { editor, client, extension, context, activated: extension.activate(context) };
}

test('activate starts zel-lsp over stdio for zel documents, with the default settings', async () => {
  const { client, context, activated } = activateWith({});
  await activated;
  assert.strictEqual(client.clients.length, 1);
  const [started] = client.clients;
  assert.strictEqual(started.state, 'running');
  assert.strictEqual(started.serverOptions.command, 'zel-lsp');
  assert.strictEqual(started.serverOptions.transport, client.module.TransportKind.stdio);
  assert.deepStrictEqual(started.clientOptions.documentSelector, [
    { scheme: 'file', language: 'zel' },
    { scheme: 'untitled', language: 'zel' },
  ]);
  // No compiler path: the server chooses its own.
  assert.deepStrictEqual(started.clientOptions.initializationOptions, { compilerOptions: [] });
  assert.ok(context.subscriptions.length > 0, 'the settings listener is disposed with the extension');
});

test('the settings give the server command and its initialization options; deactivate stops it', async () => {
  const { client, extension, activated } = activateWith({
    'zel.server.path': '/opt/zel/bin/zel-lsp',
    'zel.compiler.path': '/opt/zel/bin/zel',
    'zel.compiler.options': ['-n@', '-ne'],
  });
  await activated;
  const [started] = client.clients;
  assert.strictEqual(started.serverOptions.command, '/opt/zel/bin/zel-lsp');
  assert.deepStrictEqual(started.clientOptions.initializationOptions,
    { zelPath: '/opt/zel/bin/zel', compilerOptions: ['-n@', '-ne'] });
  await extension.deactivate();
  assert.strictEqual(started.stops, 1);
  assert.strictEqual(started.state, 'stopped');
});

test('a change of a zel setting restarts the server with the new settings; other changes do not', async () => {
  const { editor, client, extension, activated } = activateWith({});
  await activated;
  await editor.changeSettings({ 'editor.tabSize': 8 });
  assert.strictEqual(client.clients.length, 1);

  await editor.changeSettings({ 'zel.compiler.options': ['-n@'] });
  assert.strictEqual(client.clients.length, 2);
  const [first, second] = client.clients;
  assert.strictEqual(first.state, 'stopped');
  assert.strictEqual(second.state, 'running');
  assert.deepStrictEqual(second.clientOptions.initializationOptions, { compilerOptions: ['-n@'] });
  // The restarted client writes to the same output channel.
  assert.strictEqual(editor.outputChannels.length, 1);
  assert.strictEqual(second.clientOptions.outputChannel, first.clientOptions.outputChannel);

  await extension.deactivate();
  assert.strictEqual(second.state, 'stopped');
});

test('a server that does not start is reported, and deactivate leaves it alone', async () => {
  const { editor, client, extension, activated } = activateWith(
    { 'zel.server.path': 'no-such-zel-lsp' }, { startFails: true });
  await activated;
  assert.strictEqual(editor.errorMessages.length, 1);
  assert.match(editor.errorMessages[0], /no-such-zel-lsp/);
  assert.match(editor.errorMessages[0], /zel\.server\.path/);
  await extension.deactivate();
  assert.strictEqual(client.clients[0].stops, 0);
});
