"""The cluster job on a loopback cluster of a scheduler and four worker
processes: ten files of mixed jobs (good, tampered and malformed) come back
exactly as one `qor verify --batch` of each file gives them, also when one
worker is killed in the middle of the run. And what the job refuses.

Needs QOR (the tool) and QOR_LIBRARY (libqor) in the environment;
QOR_LOOPBACK_JOBS sets the number of jobs (default 20,000)."""

import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import job_lines  # noqa: E402
from loopback_cluster import PYTHON, LoopbackCluster  # noqa: E402

QOR = os.environ["QOR"]
JOB = HERE.parents[1] / "scripts" / "verify-cluster"
JOBS = int(os.environ.get("QOR_LOOPBACK_JOBS", "20000"))
FILES = 10
WORKERS = 4
# Small partitions, so that there are many (ten or more a file) and a
# worker's death always finds some in its hands.
BLOCK = 32 << 10
LIMIT = 240  # seconds for any one run of the job


class VerifyCluster(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="qor-cluster-")
        cls.folder = Path(cls.scratch.name)
        lines = job_lines.make_lines(JOBS, seed=11)
        cls.inputs = []
        cls.expected = {}
        per_file = len(lines) // FILES
        for index in range(FILES):
            path = cls.folder / "in" / f"jobs{index:02}.jsonl"
            path.parent.mkdir(exist_ok=True)
            text = b"".join(line + b"\n" for line in lines[index * per_file:(index + 1) * per_file])
            if index == FILES - 1:
                text = text[:-1]  # a last line without its line break
            path.write_bytes(text)
            cls.inputs.append(path)
            cls.expected[path.name] = subprocess.run(
                [QOR, "verify", "--batch", str(path), "--jobs", "2"], check=True,
                capture_output=True, timeout=LIMIT).stdout

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def job(self, out, *args):
        return [PYTHON, str(JOB), "--block-size", str(BLOCK), "--out", str(out), *args,
                *map(str, self.inputs)]

    def assert_results(self, out):
        self.assertEqual(sorted(p.name for p in out.iterdir()), sorted(self.expected))
        for name, expected in self.expected.items():
            with self.subTest(file=name):
                got = (out / name).read_bytes()
                self.assertEqual(got.count(b"\n"), expected.count(b"\n"))
                self.assertEqual(got, expected)

    def test_four_workers_give_the_batchs_results(self):
        folder = self.folder / "four"
        with LoopbackCluster(folder / "cluster", WORKERS) as cluster:
            done = subprocess.run(self.job(folder / "out", "--scheduler", cluster.address,
                                           "--workers", str(WORKERS)),
                                  capture_output=True, timeout=LIMIT)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        self.assert_results(folder / "out")
        self.assertIn(f"{JOBS} lines in {FILES} files", done.stderr.decode())

    def test_a_worker_killed_midway_loses_nothing(self):
        folder = self.folder / "killed"
        out = folder / "out"
        with LoopbackCluster(folder / "cluster", WORKERS) as cluster:
            job = subprocess.Popen(self.job(out, "--scheduler", cluster.address, "--workers",
                                            str(WORKERS)),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            try:
                # The first file written is a tenth of the way through.
                first = out / self.inputs[0].name
                deadline = time.monotonic() + LIMIT
                while not first.exists() and job.poll() is None and time.monotonic() < deadline:
                    time.sleep(0.005)
                written = sum(1 for p in out.iterdir() if not p.name.startswith("."))
                self.assertIsNone(job.poll(), "the job ended before the kill")
                self.assertLess(written, FILES // 2, "the kill came too late")
                cluster.kill_worker(1)
                _, err = job.communicate(timeout=LIMIT)
            finally:
                if job.poll() is None:
                    job.kill()
                    job.wait()
        self.assertEqual(job.returncode, 0, err.decode())
        self.assertIn(f"{WORKERS - 1} workers at the end", err.decode())
        self.assert_results(out)
        # The worker died with work in its hands (results held, or tasks
        # running), which the scheduler ran again elsewhere.
        log = (folder / "cluster" / "scheduler.log").read_text()
        held = re.search(r"Remove worker .*memory: (\d+), processing: (\d+)", log)
        self.assertIsNotNone(held, log)
        self.assertGreater(int(held[1]) + int(held[2]), 0, held[0])

    def test_a_local_cluster_piping_through_the_command(self):
        # No scheduler named: the job starts its own. An empty file has an
        # empty result file.
        out = self.folder / "local"
        empty = self.folder / "empty" / "empty.jsonl"
        empty.parent.mkdir(exist_ok=True)
        empty.write_bytes(b"")
        done = subprocess.run(self.job(out, "--workers", "2", "--block-size", str(8 * BLOCK),
                                       "--through", "command", "--qor",
                                       QOR, str(empty)), capture_output=True, timeout=LIMIT)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        self.assertEqual((out / empty.name).read_bytes(), b"")
        (out / empty.name).unlink()
        self.assert_results(out)

    def test_workers_without_the_library_fail_the_job(self):
        out = self.folder / "no-library"
        env = dict(os.environ, QOR_LIBRARY=str(self.folder / "no-such-libqor.so"))
        done = subprocess.run(self.job(out, "--workers", "1"), env=env, capture_output=True,
                              timeout=LIMIT)
        self.assertEqual(done.returncode, 70, done.stderr.decode())
        self.assertIn("cannot load libqor", done.stderr.decode())
        self.assertEqual(list(out.iterdir()), [])  # no file, whole or partial

    def test_a_scheduler_without_workers_is_a_failure_not_a_wait(self):
        folder = self.folder / "no-workers"
        with LoopbackCluster(folder / "cluster", 0) as cluster:
            done = subprocess.run(self.job(folder / "out", "--scheduler", cluster.address,
                                           "--wait", "2"), capture_output=True, timeout=LIMIT)
        self.assertEqual(done.returncode, 70, done.stderr.decode())
        self.assertIn("TimeoutError", done.stderr.decode())

    def test_what_the_job_refuses(self):
        out = self.folder / "refused"
        twin = self.folder / "twin"
        twin.mkdir(exist_ok=True)
        (twin / self.inputs[0].name).write_bytes(b"")
        for args, status, says in [
            ([str(self.folder / "nothing.jsonl")], 66, "cannot read"),
            ([str(self.inputs[0]), str(twin / self.inputs[0].name)], 64, "same name"),
            (["--workers", "0", str(self.inputs[0])], 64, "--workers"),
            (["--scheduler", "tcp://127.0.0.1:1", "--wait", "1", str(self.inputs[0])], 70,
             "verify-cluster: "),
        ]:
            with self.subTest(args=args):
                done = subprocess.run([PYTHON, str(JOB), "--out", str(out), *args],
                                      capture_output=True, timeout=LIMIT)
                self.assertEqual(done.returncode, status, done.stderr.decode())
                self.assertIn(says, done.stderr.decode())
                self.assertFalse(out.exists() and any(out.iterdir()))


if __name__ == "__main__":
    unittest.main()
