#!/usr/bin/env python3
"""Mutation run over one source folder: puts one small fault at a time into its code, rebuilds,
runs the folder's tests and scenarios, and says whether they noticed (docs/testing.md)."""
import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Test files that open a window under Xvfb: slow rendering checks, left out of the default set.
WINDOW_HEADERS = ("support/xvfb.h", "support/window_shot.h", "support/window_session.h")
# Statements that start this way are not single plain statements one can drop.
KEYWORDS = ("return", "break", "continue", "case", "default", "using", "namespace", "class", "struct",
            "enum", "friend", "typedef", "template", "static", "constexpr", "const ", "auto", "public",
            "private", "protected", "static_assert", "goto", "throw", "else", "do", "for", "while",
            "switch", "if", "extern", "inline", "virtual")
DECLARATION = re.compile(r"^\s*(?:const\s+)?[A-Za-z_][\w:]*(?:<[^;]*>)?[\s*&]+[A-Za-z_]\w*\s*(?:[=({;\[]|$)")
COMPARISON = re.compile(r"(?<=\s)(<=|>=|==|!=|<|>)(?=\s)")
LOGICAL = re.compile(r"(?<=\s)(&&|\|\|)(?=\s)")
NUMBER = re.compile(r"(?<![\w.])(\d+\.\d*(?:[eE][-+]?\d+)?|\.\d+(?:[eE][-+]?\d+)?|\d+[eE][-+]?\d+|\d+)([fFuUlL]*)(?![\w.])")
IF_START = re.compile(r"\bif\s*\(")
FLIP = {"<": ">=", "<=": ">", ">": "<=", ">=": "<", "==": "!=", "!=": "=="}
SHIFT = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}


@dataclass
class Mutation:
    path: str   # relative to ROOT
    line: int   # 1-based
    start: int  # column span in the line, replaced by `text`
    end: int
    text: str
    kind: str

    def describe(self, source_line):
        before = source_line[self.start:self.end].strip() or source_line.strip()
        after = self.text.strip() or "(nothing)"
        return f"{self.path}:{self.line}:{self.start + 1}  {self.kind}: '{before}' -> '{after}'"


def code_only(lines):
    """Each line with comments and string or character literals blanked, columns kept."""
    out, in_block, raw_end = [], False, None
    for line in lines:
        chars, i, n = list(line), 0, len(line)
        while i < n:
            if raw_end is not None:
                j = line.find(raw_end, i)
                stop = n if j < 0 else j + len(raw_end)
                for k in range(i, stop):
                    chars[k] = " "
                if j >= 0:
                    raw_end = None
                i = stop
                continue
            if in_block:
                j = line.find("*/", i)
                stop = n if j < 0 else j + 2
                for k in range(i, stop):
                    chars[k] = " "
                in_block = j < 0
                i = stop
                continue
            c = line[i]
            if line.startswith("//", i):
                for k in range(i, n):
                    chars[k] = " "
                break
            if line.startswith("/*", i):
                in_block = True
                continue
            m = re.match(r'R"([^(\s]*)\(', line[i:])
            if m and (i == 0 or not (line[i - 1].isalnum() or line[i - 1] == "_")):
                raw_end = ")" + m.group(1) + '"'
                for k in range(i, i + m.end()):
                    chars[k] = " "
                i += m.end()
                continue
            if c in "\"'":
                j = i + 1
                while j < n and line[j] != c:
                    j += 2 if line[j] == "\\" else 1
                for k in range(i, min(j + 1, n)):
                    chars[k] = " "
                i = j + 1
                continue
            i += 1
        out.append("".join(chars))
    return out


def matching_paren(code, open_at):
    depth = 0
    for j in range(open_at, len(code)):
        if code[j] == "(":
            depth += 1
        elif code[j] == ")":
            depth -= 1
            if depth == 0:
                return j
    return -1


def changed_number(text):
    if re.fullmatch(r"\d+", text):
        return str(int(text) + 1)
    value = float(text)
    return "1.0" if value == 0 else repr(value * 2)


def sites_in(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        lines = f.read().split("\n")
    code = code_only(lines)
    found = []
    previous_end = "{"
    for number, c in enumerate(code, 1):
        stripped = c.strip()
        if not stripped:
            continue
        if stripped.startswith("#"):
            previous_end = "{"
            continue
        for m in COMPARISON.finditer(c):
            op = m.group(1)
            found.append(Mutation(path, number, m.start(), m.end(), FLIP[op], "comparison flipped"))
            if op in SHIFT:
                found.append(Mutation(path, number, m.start(), m.end(), SHIFT[op], "comparison shifted by one"))
        for m in LOGICAL.finditer(c):
            other = "||" if m.group(1) == "&&" else "&&"
            found.append(Mutation(path, number, m.start(), m.end(), other, "logical swapped"))
        if not re.match(r"\s*(?:case\b|static_assert\b|template\b)", c):
            for m in NUMBER.finditer(c):
                found.append(Mutation(path, number, m.start(1), m.end(1), changed_number(m.group(1)),
                                      "constant changed"))
        for m in IF_START.finditer(c):
            close = matching_paren(c, m.end() - 1)
            condition = c[m.end():close] if close > 0 else ""
            if close < 0 or ";" in condition or DECLARATION.match(condition) or "constexpr" in c[m.start():m.end()]:
                continue
            for forced in ("true", "false"):
                found.append(Mutation(path, number, m.end(), close, forced, "branch forced"))
        statement_start = previous_end in ";{}:)"
        if (statement_start and stripped.endswith(";") and not stripped.startswith(KEYWORDS + ("}", "{", "[["))
                and not DECLARATION.match(c) and stripped != ";" and stripped.count(";") == 1):
            first = len(c) - len(c.lstrip())
            found.append(Mutation(path, number, first, len(c.rstrip()), ";", "statement removed"))
        previous_end = stripped[-1]
    return found


def apply(mutation):
    full = os.path.join(ROOT, mutation.path)
    with open(full, encoding="utf-8") as f:
        lines = f.read().split("\n")
    line = lines[mutation.line - 1]
    original_line = line
    lines[mutation.line - 1] = line[:mutation.start] + mutation.text + line[mutation.end:]
    with open(full, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return original_line


class Guard:
    """Keeps a copy of the file under mutation; puts it back on exit, on a signal, and at the
    next start when a run was killed outright."""

    def __init__(self, build):
        self.dir = os.path.join(build, "mutate-backup")
        self.marker = os.path.join(self.dir, "under-mutation")
        self.path = None

    def recover(self):
        if os.path.exists(self.marker):
            with open(self.marker, encoding="utf-8") as f:
                path = f.read().strip()
            shutil.copyfile(os.path.join(self.dir, "original"), os.path.join(ROOT, path))
            os.remove(self.marker)
            print(f"restored {path} left mutated by an interrupted run")

    def keep(self, path):
        os.makedirs(self.dir, exist_ok=True)
        shutil.copyfile(os.path.join(ROOT, path), os.path.join(self.dir, "original"))
        with open(self.marker, "w", encoding="utf-8") as f:
            f.write(path)
        self.path = path

    def restore(self):
        if self.path is None:
            return
        shutil.copyfile(os.path.join(self.dir, "original"), os.path.join(ROOT, self.path))
        os.remove(self.marker)
        self.path = None


def run(cmd, cwd, timeout, log):
    """0 passed, 1 failed, 2 timed out."""
    with open(log, "a", encoding="utf-8") as out:
        out.write("$ " + " ".join(cmd) + "\n")
        out.flush()
        p = subprocess.Popen(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            return 0 if p.wait(timeout=timeout) == 0 else 1
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
            return 2


def default_filter(folder):
    tests = os.path.join(ROOT, "tests", folder)
    suites = []
    if not os.path.isdir(tests):
        return ""
    for name in sorted(os.listdir(tests)):
        if not name.endswith(".cpp"):
            continue
        with open(os.path.join(tests, name), encoding="utf-8") as f:
            text = f.read()
        if any(h in text for h in WINDOW_HEADERS):
            continue
        for suite in re.findall(r"\bTEST(?:_F|_P)?\(\s*(\w+)\s*,", text):
            if suite not in suites:
                suites.append(suite)
    return ":".join(f"{s}.*:*/{s}.*" for s in suites)


def main():
    parser = argparse.ArgumentParser(
        prog="scripts/mutate.sh",
        description="Puts one small fault at a time into the sources of src/FOLDER and runs its tests.")
    parser.add_argument("folder", help="a folder under src/: enemies, fireworks, engine/core, ...")
    parser.add_argument("tests", nargs="?", help="gtest filter of the unit tests (default: the suites of tests/FOLDER)")
    parser.add_argument("--scenarios", help="ctest regex of the scenarios (default: ^scenario\\.FOLDER/; '' for none)")
    parser.add_argument("--all", action="store_true", help="every mutation site, not a sample")
    parser.add_argument("--sample", type=int, default=15, help="mutations in the sample (default 15)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the sample (default 1)")
    parser.add_argument("--file", default="", help="only sources whose path contains this text")
    parser.add_argument("--list", action="store_true", help="list the mutations and stop")
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1), help="build jobs (default 4)")
    parser.add_argument("--timeout", type=float, help="seconds a mutant's tests may take (default 3 x the clean run, 30 at least)")
    parser.add_argument("--build", default=os.path.join(ROOT, "build-mutate"), help="build folder (default build-mutate)")
    args = parser.parse_args()
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)

    folder = args.folder.strip("/")
    folder = folder[4:] if folder.startswith("src/") else folder
    source_dir = os.path.join(ROOT, "src", folder)
    if not os.path.isdir(source_dir):
        sys.exit(f"no folder src/{folder}")
    sources = sorted(os.path.join("src", folder, n) for n in os.listdir(source_dir)
                     if n.endswith((".cpp", ".h")) and args.file in os.path.join("src", folder, n))
    sites = [m for s in sources for m in sites_in(s)]
    chosen = sites if args.all or args.sample >= len(sites) else random.Random(args.seed).sample(sites, args.sample)
    chosen.sort(key=lambda m: (m.path, m.line, m.start, m.text))
    print(f"src/{folder}: {len(sites)} mutation sites in {len(sources)} files; running {len(chosen)}")
    if args.list:
        for m in chosen:
            with open(os.path.join(ROOT, m.path), encoding="utf-8") as f:
                print("  " + m.describe(f.read().split("\n")[m.line - 1]))
        return 0

    gtest_filter = args.tests if args.tests is not None else default_filter(folder)
    scenario_dir = os.path.join(ROOT, "tests", "scenarios", folder)
    scenarios = args.scenarios if args.scenarios is not None else (
        "^scenario\\." + re.escape(folder) + "/" if os.path.isdir(scenario_dir) else "")
    if not gtest_filter and not scenarios:
        sys.exit(f"no tests for src/{folder}: give a gtest filter")

    build = os.path.abspath(args.build)
    log = os.path.join(build, "mutate.log")
    guard = Guard(build)
    os.makedirs(build, exist_ok=True)
    guard.recover()
    open(log, "w").close()
    # Objects are shared with the other build folders through ccache.
    os.environ["CCACHE_NOHASHDIR"] = "1"
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        print(f"configuring {build}")
        subprocess.run(["bash", os.path.join(ROOT, "scripts", "setup.sh")], check=True)
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], check=True,
                       stdout=subprocess.DEVNULL)
    targets = ["yf_tests"] + (["yulefire"] if scenarios else [])
    build_cmd = ["cmake", "--build", build, "-j", str(args.jobs), "--target"] + targets
    unit_cmd = [os.path.join(build, "tests", "yf_tests"), "--gtest_filter=" + gtest_filter, "--gtest_fail_fast",
                "--gtest_brief=1"]
    scenario_cmd = ["ctest", "-R", scenarios, "-j", str(min(2, args.jobs)), "--stop-on-failure", "--timeout", "300"]

    def tests(timeout):
        """killed / survived / timed out for the code as it is now; unit tests first."""
        if gtest_filter:
            r = run(unit_cmd, os.path.join(build, "tests"), timeout, log)
            if r:
                return "killed" if r == 1 else "timed out"
        if scenarios:
            r = run(scenario_cmd, build, timeout, log)
            if r:
                return "killed" if r == 1 else "timed out"
        return "survived"

    def stop(signum, frame):
        raise KeyboardInterrupt
    for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(s, stop)

    totals = {"killed": 0, "survived": 0, "timed out": 0, "does not build": 0}
    survivors = []
    try:
        print("building and running the tests on the code as it is", flush=True)
        if subprocess.run(build_cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
            sys.exit("the code as it is does not build: see " + log)
        began = time.monotonic()
        if tests(None) != "survived":
            sys.exit(f"the tests fail on the code as it is: see {log}")
        clean = time.monotonic() - began
        timeout = args.timeout or max(30.0, 3 * clean)
        print(f"clean run {clean:.1f} s; a mutant's tests time out after {timeout:.0f} s", flush=True)

        for i, m in enumerate(chosen, 1):
            guard.keep(m.path)
            source_line = apply(m)
            try:
                built = subprocess.run(build_cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
                outcome = tests(timeout) if built else "does not build"
            finally:
                guard.restore()
            totals[outcome] += 1
            line = f"[{i}/{len(chosen)}] {outcome:<14} {m.describe(source_line)}"
            print(line, flush=True)
            if outcome == "survived":
                survivors.append(line)
    except KeyboardInterrupt:
        print("interrupted")
    finally:
        guard.restore()

    tried = totals["killed"] + totals["survived"] + totals["timed out"]
    print(f"\nsrc/{folder}: {tried} mutants: {totals['killed']} killed, {totals['survived']} survived, "
          f"{totals['timed out']} timed out ({totals['does not build']} did not build)")
    for s in survivors:
        print("  survivor " + s.split("] ", 1)[1].split(None, 1)[1])
    print("log: " + log)
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
