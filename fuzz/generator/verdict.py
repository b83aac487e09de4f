"""Whether a run of a generated program ended as the language says it may, and if not, which
known fault family the difference belongs to.

A run may end in its result (status 0, every check passed, END written), a located compile error
(status 1) where the program expects one, the language's exception reports on standard error, or
the documented fatal error of a frame too large for the script stack where the program allows it.
Anything else is a finding: a sanitizer report, a signal, a hang, an internal error, a MISMATCH
line, objects not destroyed, or a compile error where none belongs.
"""

import re
from dataclasses import dataclass

EXCEPTION_START = "********************** Mivra Exception **********************"
EXCEPTION_END = "*************************************************************"
LOCATED = re.compile(r"^  In (\S+) at line (\d+), character (\d+)")
STEP_OF_CHECK = re.compile(r"MISMATCH (S\d+)")


@dataclass
class Run:
    status: int  # the exit status, or minus the signal that ended the process
    stdout: str
    stderr: str
    timed_out: bool = False
    seconds: float = 0.0  # processor time


@dataclass
class Finding:
    kind: str
    detail: str
    step: str = ""  # the step the finding belongs to, when it names one
    family: str = ""  # "item N" of the known faults, or "NEW"


def sanitizer_report(stderr):
    """The sanitizer's first report line and the program's frames below it; empty when none."""
    lines = stderr.split("\n")
    for index, line in enumerate(lines):
        if "runtime error:" in line or "ERROR: AddressSanitizer" in line or "ERROR: LeakSanitizer" in line \
                or "AddressSanitizer:DEADLYSIGNAL" in line:
            frames = [l.strip() for l in lines[index + 1:index + 60] if re.match(r"\s+#\d+ ", l)]
            return "\n".join([line.strip()] + frames[:12])
    return ""


# Lines the sanitizer writes when it cannot serve an allocation, which the language then handles.
ALLOCATION_WARNING = re.compile(r"^==\d+==WARNING: AddressSanitizer failed to allocate")


def exception_reports(stderr):
    """The exception reports on standard error, each as (its trace's lines, its message), and the
    text that is no part of any report."""
    reports, stray = [], []
    inside, lines = False, []
    for line in stderr.split("\n"):
        if line == EXCEPTION_START:
            inside, lines = True, []
        elif inside and line == EXCEPTION_END:
            reports.append((lines[:-1], lines[-1] if lines else ""))
            inside = False
        elif inside:
            lines.append(line)
        elif line.strip() and not ALLOCATION_WARNING.match(line):
            stray.append(line)
    return reports, stray


def missing_messages(program, reports):
    """Findings for the steps whose exceptions do not say what they must."""
    findings = []
    for step in program.steps:
        if not step.message:
            continue
        own = [message for trace, message in reports if any(f"(within function {step.prefix})" in line for line in trace)]
        if not any(step.message.lower() in message.lower() for message in own):
            findings.append(Finding("message", f"no exception of {step.prefix} mentions '{step.message}': "
                                    + " | ".join(own[:3]), step.prefix))
    return findings


def judge(program, run):
    """The findings of one run; an empty list when it ended as it may."""
    report = sanitizer_report(run.stderr)
    if report:
        kind = "undefined-behaviour" if "runtime error:" in report else \
            "leak" if "LeakSanitizer" in report else "address-error"
        if kind != "leak":
            return [Finding(kind, report)]
        # Leaks are reported at the exit, after everything the program wrote: it ran to its end.
        return [Finding(kind, report)] + [finding for finding in judge(program, Run(0, run.stdout, ""))
                                          if finding.kind == "mismatch"]
    began = any(message == "BEGIN" for _, message in exception_reports(run.stderr)[0])
    if run.timed_out:
        where = "running" if began else "compiling"
        return [Finding("hang", f"no result in time while {where}")]
    if "mivra-run: fatal error:" in run.stderr:
        if program.fatal_allowed:
            return []
        return [Finding("fatal-error", run.stderr.split("mivra-run: fatal error:")[1].split("\n")[0].strip())]
    if run.status < 0:
        return [Finding("signal", f"ended by signal {-run.status}")]
    if run.status == 1:
        return judge_compile_error(program, run)
    findings = []
    if run.status == 0 and program.compile_error and not program.compile_error_optional:
        findings.append(Finding("compiles", "a program that must not compile ran"))
    reports, stray = exception_reports(run.stderr)
    messages = [message for _, message in reports]
    findings += missing_messages(program, reports)
    for message in messages:
        if "internal error" in message.lower():
            findings.append(Finding("internal-error", message))
    if stray:
        findings.append(Finding("stray-error-text", "\n".join(stray[:5])))
    for line in run.stdout.split("\n"):
        if line.startswith("MISMATCH"):
            match = STEP_OF_CHECK.match(line)
            findings.append(Finding("mismatch", line, match.group(1) if match else ""))
    if run.status == 2:
        findings.append(Finding("main-raised", messages[-1] if messages else ""))
    elif run.status != 0:
        findings.append(Finding("status", f"exit status {run.status}"))
    elif "END" not in run.stdout.split("\n"):
        findings.append(Finding("incomplete", "Main ended without writing END"))
    return findings


def judge_compile_error(program, run):
    first = run.stderr.split("\n")[0]
    located = LOCATED.match(first)
    if "An internal error occurred" in run.stderr:
        return [Finding("internal-error", run.stderr.strip().split("\n")[1].strip() if "\n" in run.stderr.strip() else first)]
    if not located:
        return [Finding("unlocated-compile-error", run.stderr.strip()[:300])]
    if "[MultipleMethodsOfTheSameName]" in run.stderr:
        return [Finding("cryptic-compile-error", run.stderr.strip()[:300])]
    if not program.compile_error:
        return [Finding("unexpected-compile-error", run.stderr.strip()[:400])]
    lines = program.error_lines()
    if lines and int(located.group(2)) not in lines:
        return [Finding("misplaced-compile-error", f"line {located.group(2)}, expected one of {lines}: "
                        + run.stderr.strip()[:300])]
    return []


def outcome(program, run):
    """A word for how the run ended, for the statistics."""
    if run.timed_out:
        return "hang"
    if sanitizer_report(run.stderr):
        return "sanitizer"
    if run.status == 1:
        return "compile-error"
    if "mivra-run: fatal error:" in run.stderr:
        return "fatal"
    if run.status == 0 and "END" in run.stdout.split("\n"):
        return "ran"
    return "other"
