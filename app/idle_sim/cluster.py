"""Plays idle-sim's games on a Dask distributed cluster.

idle-sim writes a plan (the scheduler, the game's command lines, the content folders) and runs
this driver with it. Each game goes to the workers as one task; the worker runs the game
executable it has (ZANDOR_GAME in its environment, else the path the plan names) on a folder of
its own, with the content folder sent along, and hands back the rows. The driver writes them into
the game's folder, as a local run does, and prints "done INDEX ok" or "done INDEX failed WHY"
for idle-sim to read. A game whose worker dies is played once more on another worker; if that
one dies too, the game is reported as failed and the sweep goes on.

Exit codes: 0 when every game has been answered, 2 when the scheduler does not answer.
"""

import hashlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import uuid

CONNECT_SECONDS = 6


def fail(message, code=2):
    print("idle-sim: " + message, file=sys.stderr, flush=True)
    sys.exit(code)


def read_folder(folder):
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def digest_of(files):
    h = hashlib.sha256()
    for name in sorted(files):
        h.update(name.encode() + b"\0" + hashlib.sha256(files[name]).digest())
    return h.hexdigest()[:20]


def unpack_content(files, digest):
    """The content folder on this worker: unpacked once per content, shared by its games."""
    folder = os.path.join(tempfile.gettempdir(), "idle-sim-content-" + digest)
    if os.path.isdir(folder):
        return folder
    staging = tempfile.mkdtemp(prefix="idle-sim-content-", dir=tempfile.gettempdir())
    for name, data in files.items():
        # Names come from our own listing of a folder, but a worker still writes only inside its own.
        target = os.path.normpath(os.path.join(staging, name))
        if not target.startswith(staging + os.sep):
            raise ValueError("content file outside its folder: " + name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
    try:
        os.rename(staging, folder)
    except OSError:  # another game on this worker got there first
        shutil.rmtree(staging, ignore_errors=True)
    return folder


def die_with_parent():
    """A game outlives no worker: if the worker dies, its game is played again elsewhere."""
    try:
        import ctypes

        ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except OSError:
        pass


def play(job, content, digest, planned_game, wall_limit):
    """One game, on a worker. Returns the files the game wrote and how it ended."""
    from distributed import get_worker

    where = get_worker().address
    game = os.environ.get("ZANDOR_GAME") or planned_game
    if not os.access(game, os.X_OK):
        return {"ok": False, "why": f"no game executable on worker {where} ({game}); start it with ZANDOR_GAME set"}
    work = tempfile.mkdtemp(prefix="idle-sim-game-")
    try:
        places = {
            "@DATA@": os.path.join(work, "data"),
            "@SERIES@": os.path.join(work, "series.csv"),
            "@STATS@": os.path.join(work, "stats.json"),
            "@CONTENT@": unpack_content(content, digest) if content is not None else "",
        }
        os.makedirs(places["@DATA@"])
        args = [places.get(a, a) for a in job["args"]]
        log_path = os.path.join(work, "log.txt")
        why = ""
        with open(log_path, "wb") as log:
            proc = subprocess.Popen([game] + args, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                    preexec_fn=die_with_parent)
            try:
                code = proc.wait(timeout=wall_limit)
                if code < 0:
                    why = f"killed by signal {-code}"
                elif code > 0:
                    why = f"exited with code {code}"
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
                why = f"hung: stopped after {wall_limit:.0f} s"
        out = {"ok": not why, "why": why + (f" on worker {where}" if why else ""), "worker": where}
        for key, name in (("series", "series.csv"), ("stats", "stats.json"), ("log", "log.txt")):
            path = os.path.join(work, name)
            if os.path.exists(path):
                with open(path, "rb") as f:
                    out[key] = f.read()
        return out
    finally:
        shutil.rmtree(work, ignore_errors=True)


def allow_one_retry(dask_scheduler=None):
    # A task whose worker dies is rescheduled; after a second death it fails with KilledWorker.
    dask_scheduler.allowed_failures = 1


def main():
    if len(sys.argv) != 2:
        fail("usage: cluster.py PLAN.json")
    with open(sys.argv[1]) as f:
        plan = json.load(f)
    try:
        from distributed import Client, as_completed
        from distributed.scheduler import KilledWorker
    except ImportError:
        fail(f"{sys.executable} has no Dask distributed (Debian: python3-distributed)")

    address = plan["scheduler"]
    try:
        client = Client(address, timeout=f"{CONNECT_SECONDS}s")
    except Exception as e:  # refused, unreachable and timed out all read the same to a designer
        fail(f"the scheduler {address} does not answer ({type(e).__name__}: {e})")
    if not client.scheduler_info().get("workers"):
        print(f"idle-sim: the scheduler {address} has no workers yet; the games wait for one", file=sys.stderr,
              flush=True)
    client.run_on_scheduler(allow_one_retry)

    contents = {}
    for folder in plan["contents"]:
        files = read_folder(folder)
        contents[folder] = (client.scatter(files, broadcast=True), digest_of(files))

    run = uuid.uuid4().hex[:8]
    futures, jobs = [], {}
    for job in plan["jobs"]:
        content, digest = contents.get(job["content"], (None, ""))
        future = client.submit(play, job, content, digest, plan["game"], plan["wallLimit"],
                               key=f"idle-sim-{run}-{job['key']}", pure=False)
        futures.append(future)
        jobs[future.key] = job

    for future in as_completed(futures):
        job = jobs[future.key]
        try:
            result = future.result()
        except KilledWorker:
            result = {"ok": False, "why": "its worker died, and again on the worker it was retried on"}
        except Exception as e:
            result = {"ok": False, "why": f"failed on the cluster: {type(e).__name__}: {e}"}
        folder = job["folder"]
        os.makedirs(folder, exist_ok=True)
        for key, name in (("series", "series.csv"), ("stats", "stats.json"), ("log", "log.txt")):
            if key in result:
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(result[key])
        why = result.get("why", "").replace("\n", " ")
        print(f"done {job['index']} ok" if result["ok"] else f"done {job['index']} failed {why}", flush=True)
        future.release()
    client.close()


if __name__ == "__main__":
    main()
