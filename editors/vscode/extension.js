'use strict';
// The ZEL extension's client: it runs the zel-lsp language server over
// standard input and output for the ZEL documents, and starts it afresh when
// a zel setting changes, since the server reads its options only when it
// starts.
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

const defaultServerCommand = 'zel-lsp';
const serverName = 'ZEL Language Server';

let client;
// One channel for all the clients of a session, so that a restart does not
// add another one to the Output view.
let outputChannel;

function readSettings() {
  const settings = vscode.workspace.getConfiguration('zel');
  return {
    serverPath: settings.get('server.path') || defaultServerCommand,
    compilerPath: settings.get('compiler.path') || '',
    compilerOptions: settings.get('compiler.options') || [],
  };
}

// An empty compiler path leaves the choice to the server: the zel beside it,
// or the one on PATH.
function initializationOptionsFrom(settings) {
  const options = { compilerOptions: settings.compilerOptions.map(String) };
  if (settings.compilerPath !== '') {
    options.zelPath = settings.compilerPath;
  }
  return options;
}

function createClient(settings) {
  const serverOptions = {
    command: settings.serverPath,
    args: [],
    transport: TransportKind.stdio,
  };
  const clientOptions = {
    documentSelector: [
      { scheme: 'file', language: 'zel' },
      { scheme: 'untitled', language: 'zel' },
    ],
    initializationOptions: initializationOptionsFrom(settings),
    outputChannel,
  };
  return new LanguageClient('zel', serverName, serverOptions, clientOptions);
}

async function startClient() {
  const settings = readSettings();
  client = createClient(settings);
  try {
    await client.start();
  } catch (error) {
    vscode.window.showErrorMessage(
      `ZEL: the language server "${settings.serverPath}" did not start` +
      `${error && error.message ? ` (${error.message})` : ''}. ` +
      'Put zel-lsp on PATH or set zel.server.path.');
  }
}

// A client whose server never started cannot be stopped, and has nothing
// to stop.
async function stopClient() {
  const running = client;
  client = undefined;
  if (running && running.isRunning()) {
    await running.stop();
  }
}

async function restartClient() {
  try {
    await stopClient();
  } catch (error) {
    outputChannel.appendLine(`Stopping the server failed: ${error && error.message}`);
  }
  await startClient();
}

async function activate(context) {
  outputChannel = vscode.window.createOutputChannel(serverName);
  context.subscriptions.push(
    outputChannel,
    vscode.workspace.onDidChangeConfiguration((change) => {
      if (change.affectsConfiguration('zel')) {
        return restartClient();
      }
      return undefined;
    }));
  await startClient();
}

function deactivate() {
  return stopClient();
}

module.exports = { activate, deactivate };
