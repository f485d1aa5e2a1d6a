#!/usr/bin/env python3
"""Measures what a change of a document costs the language server.

Starts zel-lsp on a workspace with the example flowsheet's record
definitions, opens a pump procedure of LINES lines and sends CHANGES
changes of its whole text, each waited for until its diagnostics are
published. Prints the wall time per change and the server's peak resident
memory (VmHWM of /proc/PID/status) after the last.

Usage: bench/lsp_changes.py --server build/tools/zel-lsp [--changes N] [--lines L]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def framed(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


class Server:
    def __init__(self, program, workspace):
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.workspace = workspace

    def send(self, message):
        self.process.stdin.write(framed(message))
        self.process.stdin.flush()

    def receive(self):
        length = None
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the server ended")
            line = line.strip()
            if not line:
                break
            name, _, value = line.partition(b":")
            if name.lower() == b"content-length":
                length = int(value)
        return json.loads(self.process.stdout.read(length))

    def published(self, version):
        while True:
            message = self.receive()
            if message.get("method") == "textDocument/publishDiagnostics" and \
                    message["params"].get("version") == version:
                return message

    def peak_kilobytes(self):
        for line in Path(f"/proc/{self.process.pid}/status").read_text().splitlines():
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
        return -1


def source(lines, change):
    text = "TRANSLATE PUMP\nREAL HEAD\n"
    for line in range(2, lines):
        text += f"HEAD = @DPSPEC / {change + line}.0\n"
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--changes", type=int, default=1000)
    parser.add_argument("--lines", type=int, default=100)
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory() as workspace:
        shutil.copy(ROOT / "examples" / "RECDEF.qzr", workspace)
        uri = "file://" + os.path.join(workspace, "pump.zel")
        server = Server(arguments.server, workspace)
        server.send({"jsonrpc": "2.0", "id": 1, "method": "initialize",
                     "params": {"rootUri": "file://" + workspace, "capabilities": {}}})
        server.receive()
        server.send({"jsonrpc": "2.0", "method": "initialized", "params": {}})
        server.send({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {
            "uri": uri, "languageId": "zel", "version": 0, "text": source(arguments.lines, 0)}}})
        server.published(0)
        started = time.monotonic()
        for change in range(1, arguments.changes + 1):
            server.send({"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {
                "textDocument": {"uri": uri, "version": change},
                "contentChanges": [{"text": source(arguments.lines, change)}]}})
            diagnostics = server.published(change)["params"]["diagnostics"]
            if diagnostics:
                sys.exit(f"lsp_changes: the procedure has diagnostics: {diagnostics}")
        elapsed = time.monotonic() - started
        peak = server.peak_kilobytes()
        server.process.stdin.close()
        server.process.wait()
    print(f"{arguments.changes} changes of {arguments.lines} lines: "
          f"{elapsed / arguments.changes * 1000:.1f} ms a change, peak resident memory {peak} kB")


if __name__ == "__main__":
    main()
