#!/usr/bin/env python3
"""Times the ZEL compiler against `luac5.4 -p` on sources of the same shape.

Both compilers get generated programs of block procedures (Lua: functions)
whose statements cycle through an assignment, an IF, a FOR loop and a
parenthesised assignment. Every run is a fresh process started in its own
scratch folder by a small launcher (child_usage.c), which takes the wall time
around fork and wait4 and the child's peak resident memory from wait4.

zel's standard output and error go to a file in the scratch folder, as a
user's redirected run would; its log, listing and .tbl files are overwritten
from one run to the next, as they are when a user compiles again.
"""

import argparse
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
from dataclasses import dataclass, field, asdict
from pathlib import Path

DEFAULT_RUNS = 7
WARM_UP_RUNS = 1  # fills the page cache and the loader's caches; not counted

MAIN_PROCEDURES = 200
STATEMENTS_PER_PROCEDURE = 1000
SMOKE_PROCEDURES = 2
SMOKE_STATEMENTS = 8

PROCEDURE_COUNT_ROWS = (1, 10, 50, 100, 200)
# One cycle of the four statements: what a run costs before any real work.
START_UP_STATEMENTS = 4
SYMBOL_ROW_PROCEDURES = 20
# The symbol table holds 2000 entries, three of them the predefined names of
# a block procedure (BLOCKID, LONGBLOCKID, PDRIVEN).
SYMBOL_TABLE_CAPACITY = 2000
BLOCK_PREDEFINED_SYMBOLS = 3
MOST_DECLARED_SYMBOLS = SYMBOL_TABLE_CAPACITY - BLOCK_PREDEFINED_SYMBOLS
DECLARED_SYMBOL_ROWS = (10, 100, 500, 1000, MOST_DECLARED_SYMBOLS)

# (c) the record definitions: one block type of this many variables, and this
# many block types, read by a run that compiles a procedure of the start-up's
# size. Ten times the entries should cost ten times the time.
CATALOGUE_ROWS = (10000, 100000)

WORKING_VARIABLES = ("A", "B", "C", "X", "Y", "I", "J")
NAMES_PER_DECLARATION_LINE = 10  # keeps a declaration line near 70 characters

ZEL_STATEMENTS = (
    "X = A + B * 2 - C / 3",
    "IF X > 10 THEN Y = Y + 1 ELSE Y = Y - 1 ENDIF",
    "FOR I = 1 TO 10 J = J + I ENDFOR",
    "C = (A + B) * (X - Y)",
)
LUA_STATEMENTS = (
    "x = a + b * 2 - c // 3",
    "if x > 10 then y = y + 1 else y = y - 1 end",
    "for i = 1, 10 do j = j + i end",
    "c = (a + b) * (x - y)",
)
LUA_LOCALS = "local a, b, c, x, y, i, j = 0, 0, 0, 0, 0, 0, 0"

ZEL_SOURCE_NAME = "bench.zel"
LUA_SOURCE_NAME = "bench.lua"
ZEL_OUTPUT_NAME = "zel.out"
COMPLETION_LINE = "ZEL compilation completed with 0 errors for {}"
SYMBOL_SIZE_LINE = re.compile(r"^Symbol table size = (\d+)$", re.MULTILINE)


class BenchFailure(Exception):
    """A compiler refused its input or the input is not what was meant."""


def procedure_name(index):
    return "P{:04d}".format(index + 1)


def extra_symbol_names(count):
    return ["V{:04d}".format(n + 1) for n in range(count)]


# ---------------------------------------------------------------- generation

def catalogue_variable_name(index):
    return "W{:06d}".format(index + 1)


def recdef_text(procedures, block_variables=0, extra_blocks=0):
    """The first block type holds `block_variables` variables; `extra_blocks`
    block types of one variable each follow the procedures' own."""
    lines = ["# Block types of the generated benchmark procedures"]
    for index in range(procedures):
        lines.append("BLOCK " + procedure_name(index))
        if index == 0:
            lines += ["  VAR {} REAL".format(catalogue_variable_name(n))
                      for n in range(block_variables)]
        lines.append("END")
    for index in range(extra_blocks):
        lines += ["BLOCK B{:06d}".format(index + 1), "  VAR T REAL", "END"]
    # A block procedure fetches these three stream types when it starts.
    for stream in ("MATERIAL", "HEAT", "WORK"):
        lines += ["STREAM " + stream, "END"]
    return "\n".join(lines) + "\n"


def zel_declarations(names):
    lines = []
    for start in range(0, len(names), NAMES_PER_DECLARATION_LINE):
        chunk = names[start:start + NAMES_PER_DECLARATION_LINE]
        lines.append("INTEGER " + ", ".join(chunk))
    return lines


def zel_procedure(index, statements, extra_symbols):
    # The unused names come first: a reference finds its name through an
    # index of the table's names, which gives the entry that a walk of the
    # table in index order would find first, so the unused names ahead of
    # A ... J should not make a reference dearer; the symbol rows show
    # whether a larger table costs more per statement.
    lines = ["TRANSLATE " + procedure_name(index)]
    lines += zel_declarations(extra_symbol_names(extra_symbols))
    lines += zel_declarations(list(WORKING_VARIABLES))
    lines += [ZEL_STATEMENTS[n % len(ZEL_STATEMENTS)] for n in range(statements)]
    return lines


def zel_source(procedures, statements, extra_symbols):
    lines = []
    for index in range(procedures):
        lines += zel_procedure(index, statements, extra_symbols)
    return "\n".join(lines) + "\n"


def lua_source(procedures, statements):
    # Global functions: the main chunk may hold at most 200 locals.
    lines = []
    for index in range(procedures):
        lines.append("function {}()".format(procedure_name(index).lower()))
        lines.append("  " + LUA_LOCALS)
        lines += ["  " + LUA_STATEMENTS[n % len(LUA_STATEMENTS)]
                  for n in range(statements)]
        lines.append("end")
    return "\n".join(lines) + "\n"


@dataclass
class Workload:
    label: str
    folder: Path
    procedures: int
    statements: int
    extra_symbols: int
    with_lua: bool
    block_variables: int = 0
    extra_blocks: int = 0

    @property
    def total_statements(self):
        return self.procedures * self.statements

    @property
    def declared_symbols(self):
        return len(WORKING_VARIABLES) + self.extra_symbols

    @property
    def table_size(self):
        return BLOCK_PREDEFINED_SYMBOLS + self.declared_symbols

    def zel_source_path(self):
        return self.folder / ZEL_SOURCE_NAME

    def lua_source_path(self):
        return self.folder / LUA_SOURCE_NAME


def write_workload(work):
    if work.folder.exists():
        shutil.rmtree(work.folder)
    work.folder.mkdir(parents=True)
    (work.folder / "RECDEF.qzr").write_text(
        recdef_text(work.procedures, work.block_variables, work.extra_blocks))
    work.zel_source_path().write_text(
        zel_source(work.procedures, work.statements, work.extra_symbols))
    if work.with_lua:
        work.lua_source_path().write_text(
            lua_source(work.procedures, work.statements))


# ------------------------------------------------------------------- running

@dataclass
class Run:
    seconds: float
    cpu_seconds: float
    max_rss_kb: int
    exit_code: int


LAUNCHER_SOURCE = Path(__file__).resolve().parent / "child_usage.c"
LAUNCHER_FLAGS = ["-std=c11", "-O2", "-Wall", "-Wextra", "-Wpedantic",
                  "-Wshadow", "-Werror"]


def build_launcher(work_root):
    """Compiles the small launcher that measures each child (child_usage.c)."""
    work_root.mkdir(parents=True, exist_ok=True)
    launcher = work_root / "child_usage"
    compiler = os.environ.get("CC", "cc")
    result = subprocess.run([compiler, *LAUNCHER_FLAGS, "-o", str(launcher),
                             str(LAUNCHER_SOURCE)], capture_output=True, text=True)
    if result.returncode != 0:
        raise BenchFailure("cannot build the launcher: " + result.stderr)
    return str(launcher)


def spawn_and_wait(launcher, argv, cwd, output_path, env):
    """Runs argv in cwd, its output to output_path, through the launcher."""
    result_path = Path(cwd) / "child_usage.result"
    with open(output_path, "wb") as output:
        launched = subprocess.run([launcher, str(result_path), *argv], cwd=cwd,
                                  stdin=subprocess.DEVNULL, stdout=output,
                                  stderr=subprocess.STDOUT, env=env)
    if launched.returncode != 0:
        raise BenchFailure("the launcher failed on {} (see {})".format(
            " ".join(argv), output_path))
    seconds, cpu_seconds, max_rss_kb, exit_code = result_path.read_text().split()
    return Run(float(seconds), float(cpu_seconds), int(max_rss_kb),
               int(exit_code))


def zel_environment():
    env = dict(os.environ)
    env.pop("ZEL_SCRAMBLE_KEYS", None)  # the built-in keys, every time
    return env


def run_zel(launcher, zel, work):
    output_path = work.folder / ZEL_OUTPUT_NAME
    run = spawn_and_wait(launcher, [zel, ZEL_SOURCE_NAME], work.folder, output_path,
                         zel_environment())
    check_zel_output(work, run, output_path.read_text(errors="replace"))
    return run


def check_zel_output(work, run, output):
    if run.exit_code != 0:
        raise BenchFailure("zel ended with exit code {} on {} (see {})".format(
            run.exit_code, work.zel_source_path(), work.folder / ZEL_OUTPUT_NAME))
    for index in range(work.procedures):
        line = COMPLETION_LINE.format(procedure_name(index))
        if line not in output:
            raise BenchFailure("zel did not print '{}' (see {})".format(
                line, work.folder / ZEL_OUTPUT_NAME))
    if "Warning" in output or "Error" in output:
        raise BenchFailure("zel reported messages on {} (see {})".format(
            work.zel_source_path(), work.folder / ZEL_OUTPUT_NAME))
    sizes = [int(size) for size in SYMBOL_SIZE_LINE.findall(output)]
    if sizes != [work.table_size] * work.procedures:
        raise BenchFailure("zel's symbol tables are not {} entries each: {}".format(
            work.table_size, sorted(set(sizes))))


def run_luac(launcher, luac, work):
    output_path = work.folder / "luac.out"
    run = spawn_and_wait(launcher, [luac, "-p", LUA_SOURCE_NAME], work.folder,
                         output_path, None)
    if run.exit_code != 0:
        raise BenchFailure("luac refused {}: {}".format(
            work.lua_source_path(), output_path.read_text(errors="replace")))
    return run


@dataclass
class Measurement:
    runs: list = field(default_factory=list)

    @property
    def median_seconds(self):
        return statistics.median(run.seconds for run in self.runs)

    @property
    def median_cpu_seconds(self):
        return statistics.median(run.cpu_seconds for run in self.runs)

    @property
    def min_seconds(self):
        return min(run.seconds for run in self.runs)

    @property
    def spread_percent(self):
        times = [run.seconds for run in self.runs]
        return 100.0 * (max(times) - min(times)) / self.median_seconds

    @property
    def median_rss_kb(self):
        return int(statistics.median(run.max_rss_kb for run in self.runs))


def measure(launcher, zel, luac, work, runs):
    """Alternates zel and luac; the warm-up runs are checked but not kept."""
    zel_result, luac_result = Measurement(), Measurement()
    for attempt in range(WARM_UP_RUNS + runs):
        zel_run = run_zel(launcher, zel, work)
        luac_run = run_luac(launcher, luac, work) if work.with_lua else None
        if attempt >= WARM_UP_RUNS:
            zel_result.runs.append(zel_run)
            if luac_run:
                luac_result.runs.append(luac_run)
    return zel_result, (luac_result if work.with_lua else None)


# ------------------------------------------------------------------ printing

def cpu_model():
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def luac_version(luac):
    result = subprocess.run([luac, "-v"], capture_output=True, text=True)
    return (result.stdout + result.stderr).split("  ")[0].strip()


def megabytes(path):
    return path.stat().st_size / 1e6


def microseconds_per_statement(measurement, statements):
    return 1e6 * measurement.median_seconds / statements


def cpu_microseconds_per_statement(measurement, statements):
    return 1e6 * measurement.median_cpu_seconds / statements


def print_header(zel, luac, runs):
    print("ZEL compiler benchmark: zel against luac5.4 -p")
    print("machine : {}, nproc {}, {} {}".format(
        cpu_model(), len(os.sched_getaffinity(0)), platform.system(), platform.release()))
    print("zel     : {}".format(zel))
    print("luac    : {} ({})".format(luac, luac_version(luac)))
    print("method  : median of {} runs each after {} warm-up, zel and luac "
          "alternating; wall, cpu time and peak RSS per child (fork + wait4)".format(
              runs, WARM_UP_RUNS))
    print("          zel output to a file; .tbl/.log/.lis overwritten between runs")


def print_main(work, zel_result, luac_result):
    zel_mb = megabytes(work.zel_source_path())
    lua_mb = megabytes(work.lua_source_path())
    print()
    print("main: {} procedures x {} statements = {} statements".format(
        work.procedures, work.statements, work.total_statements))
    print("{:<5} {:>9} {:>9} {:>8} {:>8} {:>8} {:>12} {:>7}".format(
        "", "source MB", "median s", "min s", "spread%", "cpu s", "peak RSS KB",
        "MB/s"))
    for name, result, size in (("zel", zel_result, zel_mb),
                               ("luac", luac_result, lua_mb)):
        print("{:<5} {:>9.3f} {:>9.4f} {:>8.4f} {:>8.1f} {:>8.4f} {:>12d} "
              "{:>7.2f}".format(
                  name, size, result.median_seconds, result.min_seconds,
                  result.spread_percent, result.median_cpu_seconds,
                  result.median_rss_kb, size / result.median_seconds))
    print("zel / luac: wall time {:.2f}x, cpu time {:.2f}x, peak RSS {:.2f}x".format(
        zel_result.median_seconds / luac_result.median_seconds,
        zel_result.median_cpu_seconds / luac_result.median_cpu_seconds,
        zel_result.median_rss_kb / luac_result.median_rss_kb))


def print_ratio_row(leading, values, firsts, trailing=()):
    """Each value followed by its ratio to the same column of the first row."""
    cells = list(leading)
    for value, first in zip(values, firsts):
        cells += ["{:>8.3f}".format(value), "{:>6.2f}".format(value / first)]
    print(" ".join(cells + list(trailing)))


def print_procedure_rows(rows, start_up):
    """Per statement: wall, processor, processor less the start-up, luac."""
    _, start_up_zel, start_up_luac = start_up
    print()
    print("(a) procedures of {} statements: time per statement in us, "
          "ratio to the first row".format(STATEMENTS_PER_PROCEDURE))
    print("    start-up (1 procedure of {} statements): zel {:.2f} ms wall, "
          "{:.2f} ms cpu; luac {:.2f} ms wall".format(
              START_UP_STATEMENTS, 1e3 * start_up_zel.median_seconds,
              1e3 * start_up_zel.median_cpu_seconds,
              1e3 * start_up_luac.median_seconds))
    print("    net = zel cpu time less the start-up's cpu time")
    print("{:>5} {:>7} {:>8} {:>7} {:>8} {:>6} {:>8} {:>6} {:>8} {:>6} {:>8} "
          "{:>6}".format("procs", "stmts", "zel s", "spread%", "zel wall",
                         "ratio", "zel cpu", "ratio", "zel net", "ratio",
                         "luac", "ratio"))
    firsts = None
    for work, zel_result, luac_result in rows:
        statements = work.total_statements
        values = (
            microseconds_per_statement(zel_result, statements),
            cpu_microseconds_per_statement(zel_result, statements),
            1e6 * (zel_result.median_cpu_seconds
                   - start_up_zel.median_cpu_seconds) / statements,
            microseconds_per_statement(luac_result, statements),
        )
        firsts = firsts or values
        leading = ("{:>5}".format(work.procedures), "{:>7}".format(statements),
                   "{:>8.4f}".format(zel_result.median_seconds),
                   "{:>7.1f}".format(zel_result.spread_percent))
        print_ratio_row(leading, values, firsts)


def print_symbol_rows(rows):
    print()
    print("(b) declared symbols per procedure, {} procedures of {} statements: "
          "zel time per statement in us".format(SYMBOL_ROW_PROCEDURES,
                                                STATEMENTS_PER_PROCEDURE))
    print("    net = zel cpu time less that of the same procedures with {} "
          "statements each (their declarations' cost),".format(START_UP_STATEMENTS))
    print("          per statement beyond those")
    print("{:>8} {:>6} {:>8} {:>7} {:>8} {:>6} {:>8} {:>6} {:>8} {:>6} {:>12}".format(
        "declared", "table", "zel s", "spread%", "zel wall", "ratio",
        "zel cpu", "ratio", "zel net", "ratio", "peak RSS KB"))
    firsts = None
    for (work, zel_result, _), (declarations, declarations_result, _) in rows:
        statements = work.total_statements
        values = (microseconds_per_statement(zel_result, statements),
                  cpu_microseconds_per_statement(zel_result, statements),
                  1e6 * (zel_result.median_cpu_seconds
                         - declarations_result.median_cpu_seconds)
                  / (statements - declarations.total_statements))
        firsts = firsts or values
        leading = ("{:>8}".format(work.declared_symbols),
                   "{:>6}".format(work.table_size),
                   "{:>8.4f}".format(zel_result.median_seconds),
                   "{:>7.1f}".format(zel_result.spread_percent))
        print_ratio_row(leading, values, firsts,
                        ["{:>12}".format(zel_result.median_rss_kb)])


def print_catalogue_rows(start_up, rows):
    """Each pair of sizes: both times and the ratio of the larger's net time."""
    _, start_up_zel, _ = start_up
    print()
    print("(c) record definitions: a run that reads RECDEF.qzr and compiles 1 "
          "procedure of {} statements".format(START_UP_STATEMENTS))
    print("    net = zel cpu time less that of the same run with the procedure's "
          "block type alone ({:.2f} ms)".format(1e3 * start_up_zel.median_cpu_seconds))
    print("{:<28} {:>8} {:>10} {:>7} {:>9} {:>9} {:>12}".format(
        "catalogue", "entries", "zel s", "spread%", "zel cpu s", "net s",
        "peak RSS KB"))
    for what, sized in rows:
        nets = []
        for entries, (work, zel_result, _) in sized:
            net = zel_result.median_cpu_seconds - start_up_zel.median_cpu_seconds
            nets.append(net)
            print("{:<28} {:>8} {:>10.4f} {:>7.1f} {:>9.4f} {:>9.4f} {:>12}".format(
                what, entries, zel_result.median_seconds, zel_result.spread_percent,
                zel_result.median_cpu_seconds, net, zel_result.median_rss_kb))
        (small, _), (large, _) = sized[0], sized[-1]
        print("{:<28} {}x the entries: {:.2f}x the net time, {:.2f}x the wall "
              "time".format(what, large // small, nets[-1] / nets[0],
                            sized[-1][1][1].median_seconds
                            / sized[0][1][1].median_seconds))


# ------------------------------------------------------------------ profile

# Instruction counts do not move with the machine's load, unlike the times.
PROFILE_SHAPES = (
    ("profile-main", 10, 0),                     # the main workload's shape
    ("profile-symbols", 2, MOST_DECLARED_SYMBOLS - len(WORKING_VARIABLES)),
)
PROFILE_TOP_FUNCTIONS = 10
TOTAL_LINE = re.compile(r"^([\d,]+) \(100\.0%\)\s+PROGRAM TOTALS", re.MULTILINE)
FUNCTION_LINE = re.compile(r"^\s*([\d,]+) \(\s*([\d.]+)%\)\s+(\S.*)$")


def profile(zel, work_root):
    """Instructions per statement and the costliest functions, by callgrind."""
    for tool in ("valgrind", "callgrind_annotate"):
        if shutil.which(tool) is None:
            raise BenchFailure("--profile needs valgrind: apt-get install -y valgrind")
    results = []
    for label, procedures, extra_symbols in PROFILE_SHAPES:
        work = Workload(label, work_root / label, procedures,
                        STATEMENTS_PER_PROCEDURE, extra_symbols, False)
        write_workload(work)
        results.append(profile_workload(zel, work))
    return results


def profile_workload(zel, work):
    profile_path = work.folder / "callgrind.out"
    output_path = work.folder / ZEL_OUTPUT_NAME
    with open(output_path, "wb") as output:
        subprocess.run(["valgrind", "--tool=callgrind",
                        "--callgrind-out-file=" + str(profile_path),
                        zel, ZEL_SOURCE_NAME], cwd=work.folder,
                       stdout=output, stderr=subprocess.DEVNULL,
                       env=zel_environment(), check=False)
    check_zel_output(work, Run(0.0, 0.0, 0, 0), output_path.read_text())
    annotated = subprocess.run(["callgrind_annotate", str(profile_path)],
                               capture_output=True, text=True).stdout
    total = int(TOTAL_LINE.search(annotated).group(1).replace(",", ""))
    functions = []
    for line in annotated.split("file:function", 1)[1].splitlines():
        match = FUNCTION_LINE.match(line)
        if match and len(functions) < PROFILE_TOP_FUNCTIONS:
            functions.append((int(match.group(1).replace(",", "")),
                              float(match.group(2)), match.group(3)))
    return work, total, functions


def print_profile(results):
    for work, total, functions in results:
        print()
        print("profile: {} procedures of {} statements, symbol table {}: "
              "{} instructions, {:.0f} per statement".format(
                  work.procedures, work.statements, work.table_size, total,
                  total / work.total_statements))
        for count, percent, name in functions:
            print("{:>14,} {:>6.2f}%  {}".format(count, percent, name))


# --------------------------------------------------------------------- JSON

def measurement_json(measurement):
    if measurement is None:
        return None
    return {
        "median_seconds": measurement.median_seconds,
        "min_seconds": measurement.min_seconds,
        "median_cpu_seconds": measurement.median_cpu_seconds,
        "spread_percent": measurement.spread_percent,
        "median_max_rss_kb": measurement.median_rss_kb,
        "runs": [asdict(run) for run in measurement.runs],
    }


def row_json(work, zel_result, luac_result):
    row = {
        "label": work.label,
        "procedures": work.procedures,
        "statements_per_procedure": work.statements,
        "statements": work.total_statements,
        "declared_symbols": work.declared_symbols,
        "symbol_table_size": work.table_size,
        "zel_source_bytes": work.zel_source_path().stat().st_size,
        "zel": measurement_json(zel_result),
        "zel_us_per_statement": microseconds_per_statement(
            zel_result, work.total_statements),
    }
    if luac_result is not None:
        row["lua_source_bytes"] = work.lua_source_path().stat().st_size
        row["luac"] = measurement_json(luac_result)
        row["luac_us_per_statement"] = microseconds_per_statement(
            luac_result, work.total_statements)
    return row


def catalogue_json(catalogue_rows):
    if catalogue_rows is None:
        return None
    start_up, rows = catalogue_rows
    return {
        "start_up": row_json(*start_up),
        "rows": [{"catalogue": what, "entries": entries, "block_variables":
                  work.block_variables, "extra_blocks": work.extra_blocks,
                  "zel": measurement_json(zel_result)}
                 for what, sized in rows
                 for entries, (work, zel_result, _) in sized],
    }


# ---------------------------------------------------------------------- main

def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zel", default=os.environ.get("ZEL", "build/tools/zel"))
    parser.add_argument("--luac", default="luac5.4")
    parser.add_argument("--work", default="build-bench",
                        help="scratch folder for the generated sources")
    parser.add_argument("--runs", type=int, default=DEFAULT_RUNS)
    parser.add_argument("--json", metavar="FILE")
    parser.add_argument("--smoke", action="store_true",
                        help="tiny sources, one run, no scaling tables")
    parser.add_argument("--profile", action="store_true",
                        help="also count instructions with callgrind")
    arguments = parser.parse_args()
    if arguments.runs < 1:
        parser.error("--runs must be at least 1")
    if arguments.smoke:
        arguments.runs = 1
    return arguments


def run_workload(arguments, launcher, zel, luac, work):
    write_workload(work)
    zel_result, luac_result = measure(launcher, zel, luac, work, arguments.runs)
    return work, zel_result, luac_result


def run_catalogue_rows(arguments, launcher, zel, luac, work_root):
    """The start-up's run beside runs whose catalogue is large in one way."""
    def catalogue_workload(label, block_variables=0, extra_blocks=0):
        return run_workload(arguments, launcher, zel, luac, Workload(
            label, work_root / label, 1, START_UP_STATEMENTS, 0, False,
            block_variables, extra_blocks))

    start_up = catalogue_workload("catalogue-start-up")
    rows = [
        ("variables of one block type",
         [(count, catalogue_workload("catalogue-variables-{}".format(count),
                                     block_variables=count))
          for count in CATALOGUE_ROWS]),
        ("block types", [(count, catalogue_workload(
            "catalogue-blocks-{}".format(count), extra_blocks=count))
                         for count in CATALOGUE_ROWS]),
    ]
    return start_up, rows


def main():
    arguments = parse_arguments()
    zel = str(Path(arguments.zel).resolve())
    luac = shutil.which(arguments.luac) or arguments.luac
    work_root = Path(arguments.work).resolve()
    if not os.access(zel, os.X_OK):
        raise BenchFailure("no zel binary at " + zel)
    launcher = build_launcher(work_root)

    procedures, statements = ((SMOKE_PROCEDURES, SMOKE_STATEMENTS)
                              if arguments.smoke
                              else (MAIN_PROCEDURES, STATEMENTS_PER_PROCEDURE))
    print_header(zel, luac, arguments.runs)
    main_row = run_workload(arguments, launcher, zel, luac, Workload(
        "main", work_root / "main", procedures, statements, 0, True))
    print_main(*main_row)

    procedure_rows, symbol_rows, start_up_row = [], [], None
    catalogue_rows = None
    if not arguments.smoke:
        start_up_row = run_workload(arguments, launcher, zel, luac, Workload(
            "start-up", work_root / "start-up", 1, START_UP_STATEMENTS, 0, True))
        for count in PROCEDURE_COUNT_ROWS:
            procedure_rows.append(run_workload(arguments, launcher, zel, luac, Workload(
                "procedures-{}".format(count), work_root / "procs-{}".format(count),
                count, STATEMENTS_PER_PROCEDURE, 0, True)))
        print_procedure_rows(procedure_rows, start_up_row)
        for declared in DECLARED_SYMBOL_ROWS:
            extra = declared - len(WORKING_VARIABLES)
            row = run_workload(arguments, launcher, zel, luac, Workload(
                "symbols-{}".format(declared), work_root / "symbols-{}".format(declared),
                SYMBOL_ROW_PROCEDURES, STATEMENTS_PER_PROCEDURE, extra, False))
            # The same procedures with their declarations and only the
            # start-up's statements: what the declarations themselves cost.
            declarations = run_workload(arguments, launcher, zel, luac, Workload(
                "declarations-{}".format(declared),
                work_root / "declarations-{}".format(declared),
                SYMBOL_ROW_PROCEDURES, START_UP_STATEMENTS, extra, False))
            symbol_rows.append((row, declarations))
        print_symbol_rows(symbol_rows)
        catalogue_rows = run_catalogue_rows(arguments, launcher, zel, luac, work_root)
        print_catalogue_rows(*catalogue_rows)

    profile_results = []
    if arguments.profile:
        profile_results = profile(zel, work_root)
        print_profile(profile_results)

    if arguments.json:
        Path(arguments.json).write_text(json.dumps({
            "machine": {"cpu": cpu_model(), "nproc": len(os.sched_getaffinity(0)),
                        "system": platform.platform()},
            "zel": zel, "luac": luac, "luac_version": luac_version(luac),
            "runs": arguments.runs, "warm_up_runs": WARM_UP_RUNS,
            "smoke": arguments.smoke,
            "main": row_json(*main_row),
            "procedure_rows": [row_json(*row) for row in procedure_rows],
            "start_up": row_json(*start_up_row) if start_up_row else None,
            "symbol_rows": [row_json(*row) for row, _ in symbol_rows],
            "catalogue_rows": catalogue_json(catalogue_rows),
            "declaration_rows": [row_json(*row) for _, row in symbol_rows],
            "profile": [{"label": work.label, "procedures": work.procedures,
                         "symbol_table_size": work.table_size,
                         "instructions": total,
                         "instructions_per_statement": total / work.total_statements,
                         "top_functions": [{"instructions": count,
                                            "percent": percent, "function": name}
                                           for count, percent, name in functions]}
                        for work, total, functions in profile_results],
        }, indent=2) + "\n")
    if arguments.smoke:
        print("\nsmoke: both compilers accepted their inputs")


if __name__ == "__main__":
    try:
        main()
    except BenchFailure as failure:
        print("bench: FAILED: {}".format(failure), file=sys.stderr)
        sys.exit(1)
