"""The Python interface against `qor verify --batch`: the same result lines,
line for line, from one thread or many; verify()'s dicts are the batch's
results without the id; what it refuses to pass to the library.

Needs QOR (the tool) and QOR_LIBRARY (libqor) in the environment."""

import json
import os
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "python"))

import job_lines  # noqa: E402
import qor  # noqa: E402

QOR = os.environ["QOR"]


def batch(lines, jobs=3):
    """The batch's result lines for `lines` (bytes), as the command writes them."""
    with tempfile.NamedTemporaryFile(suffix=".jsonl") as jobs_file:
        jobs_file.write(b"".join(line + b"\n" for line in lines))
        jobs_file.flush()
        out = subprocess.run([QOR, "verify", "--batch", jobs_file.name, "--jobs", str(jobs)],
                             check=True, capture_output=True, timeout=120).stdout
    return out.split(b"\n")[:-1]


class VerifyLines(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lines = job_lines.make_lines(1500, seed=3) + job_lines.MALFORMED
        cls.expected = batch(cls.lines)

    def test_every_line_as_the_batch_writes_it(self):
        self.assertEqual(len(self.expected), len(self.lines))
        self.assertEqual(qor.verify_lines(self.lines), self.expected)

    def test_text_lines_and_their_line_breaks(self):
        # Lines as a text file gives them, line breaks and all.
        text = [line.decode("utf-8", "surrogateescape") + "\n" for line in self.lines]
        got = qor.verify_lines(text)
        self.assertEqual([line.encode("utf-8", "surrogateescape") for line in got], self.expected)

    def test_many_threads_at_once(self):
        with ThreadPoolExecutor(8) as pool:
            got = list(pool.map(qor.verify_line, self.lines))
        self.assertEqual(got, self.expected)

    def test_results_longer_than_the_usual_room(self):
        # Ids near their 4 kB limit echo into results of several kB; one
        # past it is refused.
        course, message = job_lines._examples()
        lines = [job_lines._compact({"id": "x" * size, "course": course, "replay": message})
                 for size in (900, 4000, 4094, 4095, 9000)]
        self.assertEqual(qor.verify_lines(lines), batch(lines))

    def test_a_line_above_the_limit(self):
        course, message = job_lines._examples()
        line = job_lines._compact({"id": 1, "course": course, "replay": message,
                                   "pad": "x" * (9 << 20)})
        self.assertEqual(qor.verify_lines([line]), batch([line]))

    def test_a_whole_text_as_a_file_of_it(self):
        body = b"".join(line + b"\n" for line in self.lines)
        for name, text in [
            ("every line", body),
            ("no line break at the end", body[:-1]),
            ("empty", b""),
            ("empty lines", b"\n\n"),
            ("line breaks of two bytes", body.replace(b"\n", b"\r\n")),
        ]:
            with self.subTest(text=name):
                with tempfile.NamedTemporaryFile(suffix=".jsonl") as jobs_file:
                    jobs_file.write(text)
                    jobs_file.flush()
                    want = subprocess.run([QOR, "verify", "--batch", jobs_file.name],
                                          check=True, capture_output=True, timeout=120).stdout
                self.assertEqual(b"".join(r + b"\n" for r in qor.verify_text(text)), want)
        with self.assertRaises(TypeError):
            qor.verify_text(body.decode("utf-8", "surrogateescape"))

    def test_a_line_break_inside_a_line_is_refused(self):
        # The batch would read two lines, and give two results for one.
        with self.assertRaises(ValueError):
            qor.verify_line(b'{"id":1,\n"course":{}}')


class Verify(unittest.TestCase):
    def test_results_are_the_batchs_without_the_id(self):
        course, message = job_lines._examples()
        course_text = json.dumps(course)
        cases = [  # (course, replay, shield, jump), each text a JSON value
            (course_text, json.dumps(message), None, None),
            (course_text, json.dumps(message["replay"]), 2, 1),
            (json.dumps({"seed": 7, "shield": 1, "course": course}), json.dumps(message), None, None),
            (json.dumps(job_lines.SMALL_COURSE), '{"version":1,"ticks":100,"inputs":[]}', 1, 0),
            (course_text, '{"version":1,"ticks":-1,"inputs":[]}', None, None),
            ('{"version":1}', json.dumps(message), None, None),
            (course_text, json.dumps(message), -5, 2**31 - 1),
        ]
        for course_text, replay_text, shield, jump in cases:
            # The batch's line for the same job, the texts spliced in as they are.
            line = '{"course":' + course_text + ',"replay":' + replay_text
            line += "".join(f',"{name}":{value}' for name, value in (("shield", shield), ("jump", jump))
                            if value is not None) + "}"
            want = json.loads(batch([line.encode()])[0])
            del want["id"]
            with self.subTest(course=course_text[:40], replay=replay_text[:40], shield=shield):
                self.assertEqual(qor.verify(course_text, replay_text.encode(), shield, jump), want)

    def test_texts_that_are_no_json(self):
        course, message = job_lines._examples()
        for course_text, replay_text, prefix in [
            ("{", json.dumps(message), "course: not JSON"),
            (json.dumps(course), "", "replay: not JSON"),
            (b"\xff", b"{}", "course: "),
        ]:
            with self.subTest(course=course_text[:20], replay=replay_text[:20]):
                result = qor.verify(course_text, replay_text)
                self.assertFalse(result["ok"])
                self.assertTrue(result["error"].startswith(prefix), result["error"])

    def test_what_is_no_course_or_no_count(self):
        for args, kwargs, error in [
            ((None, "{}"), {}, TypeError),
            (("{}", 5), {}, TypeError),
            (("{}", "{}"), {"shield": True}, TypeError),
            (("{}", "{}"), {"jump": 1.0}, TypeError),
            (("{}", "{}"), {"shield": 2**31}, ValueError),
            (("{}", "{}"), {"jump": -(2**31) - 1}, ValueError),
        ]:
            with self.subTest(args=args, kwargs=kwargs):
                with self.assertRaises(error):
                    qor.verify(*args, **kwargs)


if __name__ == "__main__":
    unittest.main()
