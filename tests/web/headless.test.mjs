// The headless form (node build-web/qor.js) is the native `qor` compiled to
// WebAssembly: the same arguments must give the same bytes on stdout and
// stderr and the same exit status, over whole runs, which shows the game
// steps the same under WebAssembly as on the desktop.
//
//   node --test tests/web/
//
// QOR_BUILD (default build/) and QOR_WEB_BUILD (default build-web/) name the
// two builds.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeQor = path.resolve(root, process.env.QOR_BUILD ?? 'build', 'qor');
const headlessQor = path.resolve(root, process.env.QOR_WEB_BUILD ?? 'build-web', 'qor.js');

function run(command, args) {
  const result = spawnSync(command, args, { encoding: 'buffer', maxBuffer: 1 << 28 });
  assert.equal(result.error, undefined, `${command} did not start`);
  return { status: result.status, out: result.stdout, err: result.stderr };
}

const native = (...args) => run(nativeQor, args);
const headless = (...args) => run(process.execPath, [headlessQor, ...args]);

// Byte for byte, with the first differing line named when they part.
function assertSameBytes(actual, expected, what) {
  if (Buffer.compare(actual, expected) === 0) return;
  const a = actual.toString().split('\n');
  const e = expected.toString().split('\n');
  let line = 0;
  while (line < Math.min(a.length, e.length) && a[line] === e[line]) ++line;
  assert.fail(`${what} parts at line ${line + 1}:\n  headless ${a[line]}\n  native   ${e[line]}`);
}

function assertSameRun(args) {
  const expected = native(...args);
  const actual = headless(...args);
  assertSameBytes(actual.out, expected.out, 'stdout');
  assertSameBytes(actual.err, expected.err, 'stderr');
  assert.equal(actual.status, expected.status);
  return expected;
}

const scratch = mkdtempSync(path.join(tmpdir(), 'qor-headless-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));

for (const seed of [3, 7]) {
  test(`an ordinary autopilot run of seed ${seed} sends the same messages`, () => {
    const { out, status } = assertSameRun(['run', '--autopilot', '--config', `{"seed":${seed}}`]);
    assert.equal(status, 0);
    assert.match(out.toString(), /"type":"finish"/);
  });
}

for (const seed of [5, 8]) {
  test(`a verified autopilot run of seed ${seed}, and the verifying of its replay, are the same`, () => {
    const course = assertSameRun(['course', '--seed', String(seed)]);
    const courseFile = path.join(scratch, `course-${seed}.json`);
    writeFileSync(courseFile, course.out);

    const { out } = assertSameRun(['run', '--autopilot', '--config', `@${courseFile}`]);
    const lines = out.toString().trim().split('\n');
    const replay = lines.filter((line) => line.includes('"type":"replay"')).at(-1);
    assert.ok(replay, 'the run sent no replay');
    const replayFile = path.join(scratch, `replay-${seed}.json`);
    writeFileSync(replayFile, replay);

    const verdict = assertSameRun(['verify', '--course', courseFile, '--replay', replayFile]);
    assert.equal(verdict.status, 0);
    const result = JSON.parse(verdict.out.toString());
    const finish = JSON.parse(lines.find((line) => line.includes('"type":"finish"')));
    assert.equal(result.score, finish.score);
    assert.equal(result.won, finish.win);
  });
}

test('verify --batch, whose jobs run on threads, is refused plainly', () => {
  const jobs = path.join(scratch, 'jobs.jsonl');
  writeFileSync(jobs, '{"id":"a","course":{},"replay":{}}\n');
  const { status, out, err } = headless('verify', '--batch', jobs);
  assert.equal(status, 69);
  assert.equal(out.length, 0);
  assert.match(err.toString(), /^qor verify --batch: not in the headless web form/);
  assert.equal(native('verify', '--batch', jobs).status, 0);
});

test('plans, help and failures read the same', async (t) => {
  const cases = [
    ['plan', '--seed', '11'],
    ['--version'],
    ['run', '--help'],
    ['verify', '--batch', '--help'],
    ['run', '--frames', '90', '--config', '{"seed":2}'],
    ['run', '--config', `@${path.join(scratch, 'no-such-config.json')}`],
    ['run', '--screen', '0x0', '--config', '{"seed":2}'],
    ['run', '--fps', 'fast'],
    ['verify', '--course', path.join(scratch, 'no-such-course.json'), '--replay', 'x.json'],
    ['verify', '--course', scratch, '--replay', 'x.json'],
    ['course'],
    ['nonsense'],
  ];
  for (const args of cases) {
    await t.test(args.join(' '), () => {
      assertSameRun(args);
    });
  }
});
