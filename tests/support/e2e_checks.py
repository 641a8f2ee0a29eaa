"""The checks of the end-to-end drivers under tests/: a failed check is
printed as it happens and kept, so that a driver goes on with its next step
and ends with one summary and its exit status."""

import tempfile

FAILURES = []


def check(condition, message, echo_passes=False):
    """Records a failed check (and, with echo_passes, prints passed ones
    too); returns the condition so that a driver can stop a run on it."""
    if not condition:
        FAILURES.append(message)
    if not condition or echo_passes:
        print(("ok: " if condition else "FAIL: ") + message, flush=True)
    return condition


def summary(passed="all checks passed"):
    """Prints how the checks went; the driver's exit status (0: all passed)."""
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print(passed)
    return 0


def run_each(runs, passed="all checks passed"):
    """Runs every function of runs with a fresh scratch folder of its own,
    each announced by its name; returns summary(passed)."""
    for run in runs:
        print("==", run.__name__, flush=True)
        with tempfile.TemporaryDirectory() as workdir:
            run(workdir)
    return summary(passed)
