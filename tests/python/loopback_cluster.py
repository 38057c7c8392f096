"""A Dask cluster on this machine's loopback, as a real one runs: a scheduler
process and worker processes that talk over TCP on 127.0.0.1, on ports the
system picks. Every process stops by itself should the caller die: the
scheduler after a minute without work, the workers a minute after losing it.
Used by the cluster job's tests and its benchmark."""

import json
import os
import signal
import subprocess
import sys
import time
from pathlib import Path

PYTHON = sys.executable


def _wait_until(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise TimeoutError(f"loopback cluster: no {what} after {seconds} s")
        time.sleep(0.05)


class LoopbackCluster:
    """`workers` worker processes of one thread each, without nannies: a
    killed worker stays dead, as a lost machine does."""

    def __init__(self, folder, workers, env=None, wait=60):
        self.folder = Path(folder)
        self.folder.mkdir(parents=True, exist_ok=True)
        self.env = dict(os.environ if env is None else env)
        self.scheduler = None
        self.workers = []
        try:
            self._start(workers, wait)
        except BaseException:
            self.close()
            raise

    def _start(self, workers, wait):
        address_file = self.folder / "scheduler.json"
        address_file.unlink(missing_ok=True)
        self.scheduler = self._process(
            "scheduler", "distributed.cli.dask_scheduler", "--host", "127.0.0.1", "--port", "0",
            "--no-dashboard", "--scheduler-file", str(address_file), "--idle-timeout", "60")
        _wait_until(lambda: address_file.exists() and address_file.stat().st_size > 0, wait,
                    "scheduler")
        self.address = json.loads(address_file.read_text())["address"]
        for index in range(workers):
            self.workers.append(self._process(
                f"worker{index}", "distributed.cli.dask_worker", self.address, "--host",
                "127.0.0.1", "--nthreads", "1", "--no-nanny", "--no-dashboard",
                "--local-directory", str(self.folder / f"worker{index}"), "--death-timeout",
                "60", "--memory-limit", "0"))

    def _process(self, name, module, *args):
        log = open(self.folder / f"{name}.log", "wb")
        try:
            return subprocess.Popen([PYTHON, "-m", module, *args], env=self.env,
                                    stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        finally:
            log.close()

    def kill_worker(self, index):
        """Kills one worker at once (SIGKILL, by its process id)."""
        worker = self.workers[index]
        os.kill(worker.pid, signal.SIGKILL)
        worker.wait(timeout=10)

    def close(self):
        for process in self.workers + ([self.scheduler] if self.scheduler else []):
            if process.poll() is None:
                process.terminate()
        for process in self.workers + ([self.scheduler] if self.scheduler else []):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *failure):
        self.close()
