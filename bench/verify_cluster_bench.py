#!/usr/bin/python3
"""The cluster job's throughput on a loopback cluster of 1, 2 and 4 worker
processes (one thread each), as ratios to one worker, and its overhead
against one local `qor verify --batch` of the same lines; through the
Python interface and by piping through the command.

    QOR_LIBRARY=build/lib/libqor.so bench/verify_cluster_bench.py build/qor [JOBS]

The jobs are real: the courses `qor course` gives for seeds 1 to 4, each
with the replay of the run the autopilot plays on it (won runs of about
11,500 ticks), every job carrying its course (about 115 kB a line), in
eight files. Each figure is the best of three runs."""

import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "python"))

from loopback_cluster import PYTHON, LoopbackCluster  # noqa: E402

FILES = 8
RUNS = 3


def real_jobs(qor, count, folder):
    pairs = []
    for seed in range(1, 5):
        launch = subprocess.run([qor, "course", "--seed", str(seed)], check=True,
                                capture_output=True).stdout.strip()
        launch_file = folder / f"launch{seed}.json"
        launch_file.write_bytes(launch)
        played = subprocess.run([qor, "run", "--config", f"@{launch_file}", "--autopilot",
                                 "--seconds", "400"], check=True, capture_output=True).stdout
        replays = [line for line in played.split(b"\n") if b'"type":"replay"' in line]
        pairs.append((launch, replays[-1]))
    files = []
    per_file = count // FILES
    for index in range(FILES):
        path = folder / "in" / f"jobs{index}.jsonl"
        path.parent.mkdir(exist_ok=True)
        with open(path, "wb") as sink:
            for job in range(index * per_file, (index + 1) * per_file):
                launch, replay = pairs[job % len(pairs)]
                sink.write(b'{"id":%d,"launch":%s,"replay":%s}\n' % (job, launch, replay))
        files.append(path)
    return files, per_file * FILES


def best(run):
    times = []
    for _ in range(RUNS):
        started = time.monotonic()
        run()
        times.append(time.monotonic() - started)
    return min(times)


def main():
    qor = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 3200
    with tempfile.TemporaryDirectory(prefix="qor-cluster-bench-") as scratch:
        folder = Path(scratch)
        files, count = real_jobs(qor, count, folder)
        together = folder / "all.jsonl"
        together.write_bytes(b"".join(path.read_bytes() for path in files))
        size = together.stat().st_size
        print(f"{count} jobs, {size / count / 1000:.0f} kB a line, {FILES} files")

        local = {}
        for threads in (1, 4):
            def batch():
                subprocess.run([qor, "verify", "--batch", str(together), "--jobs", str(threads)],
                               check=True, stdout=subprocess.DEVNULL)
            local[threads] = best(batch)
            print(f"local batch, {threads} thread(s): {count / local[threads]:7.0f} jobs/s")

        one = folder / "one" / "one.jsonl"
        one.parent.mkdir()
        with open(files[0], "rb") as source:
            one.write_bytes(source.readline())
        for through in ("library", "command"):
            rates = {}
            steady = {}
            for workers in (1, 2, 4):
                with LoopbackCluster(folder / f"cluster-{through}-{workers}", workers) as cluster:
                    def job(inputs):
                        subprocess.run([PYTHON, str(ROOT / "scripts" / "verify-cluster"),
                                        "--scheduler", cluster.address, "--workers", str(workers),
                                        "--through", through, "--qor", qor,
                                        "--out", str(folder / "out"), *map(str, inputs)],
                                       check=True, stderr=subprocess.DEVNULL)
                    # What a job costs before its first line: the interpreter and
                    # its imports, reaching the scheduler, shipping the interface.
                    start = best(lambda: job([one]))
                    seconds = best(lambda: job(files))
                rates[workers] = count / seconds
                steady[workers] = count / (seconds - start)
                print(f"cluster through the {through}, {workers} worker(s): "
                      f"{rates[workers]:7.0f} jobs/s ({rates[workers] / rates[1]:.2f}x one worker); "
                      f"beyond the {start:.2f} s start, {steady[workers]:7.0f} jobs/s "
                      f"({steady[workers] / steady[1]:.2f}x)")
            for workers, threads in ((1, 1), (4, 4)):
                print(f"  {workers} worker(s) against the local batch on {threads} thread(s): "
                      f"{count / rates[workers] / local[threads]:.2f}x "
                      f"the time, {count / steady[workers] / local[threads]:.2f}x beyond the start")

if __name__ == "__main__":
    main()
