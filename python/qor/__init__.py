"""Verifying Qor runs from Python: the game library's replay verifier, called
through ctypes (no compiled extension).

    import qor
    qor.verify(course_text, replay_text)
        -> {"ok": True, "tick": 11445, "score": 734, ...}
    qor.verify_lines(job_lines)
        -> the result lines `qor verify --batch` writes for them
    qor.verify_text(json_lines_bytes)
        -> the same for a whole text of job lines, without copying them

The library is the one named by the environment variable QOR_LIBRARY, else
the dynamic loader's libqor. Every call may be made from any number of
threads at once: the library is thread-safe, and ctypes lets go of the
interpreter's lock for the length of each call, so threads verify in
parallel.
"""

import ctypes
import json
import os
import threading

__all__ = ["verify", "verify_line", "verify_lines", "verify_text", "library"]

# As in qor.h.
RESULT_CAPACITY = 1024
_INT_MIN, _INT_MAX = -(2**31), 2**31 - 1

_lock = threading.Lock()
_library = None


def library():
    """The loaded libqor (loaded on first use)."""
    global _library
    if _library is not None:
        return _library
    with _lock:
        if _library is None:
            _library = _load(os.environ.get("QOR_LIBRARY"))
        return _library


def _load(path):
    # The library of the ABI this package speaks: before 1.0 each minor
    # version is an ABI of its own, and names its SONAME.
    names = [path] if path else ["libqor.so.0.1", "libqor.so"]
    failures = []
    for name in names:
        try:
            lib = ctypes.CDLL(name)
            break
        except OSError as failure:
            failures.append(str(failure))
    else:
        raise OSError("qor: cannot load libqor (set QOR_LIBRARY to its path): " + "; ".join(failures))
    size = ctypes.c_size_t
    text = ctypes.c_char_p
    lib.qor_verify.argtypes = [text, size, text, size, ctypes.POINTER(ctypes.c_int),
                               ctypes.POINTER(ctypes.c_int), ctypes.c_char_p, size]
    lib.qor_verify.restype = size
    # The line as an address, so that lines can be passed from within a
    # larger text without a copy.
    lib.qor_verify_line.argtypes = [ctypes.c_void_p, size, ctypes.c_char_p, size]
    lib.qor_verify_line.restype = size
    return lib


def _bytes(value, name):
    if isinstance(value, str):
        return value.encode("utf-8", "surrogateescape")
    if isinstance(value, (bytes, bytearray, memoryview)):
        return bytes(value)
    raise TypeError(f"qor: {name} must be str or bytes, not {type(value).__name__}")


def _count(value, name):
    if value is None:
        return None
    # A bool is no count, and a count the C int cannot hold would come back
    # as some other number.
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"qor: {name} must be an int or None, not {type(value).__name__}")
    if not _INT_MIN <= value <= _INT_MAX:
        raise ValueError(f"qor: {name} is {value}, beyond a 32-bit integer")
    return ctypes.byref(ctypes.c_int(value))


def verify(course, replay, shield=None, jump=None):
    """Re-runs `replay` (a replay, or the whole "replay" message) on `course`
    (a course, or a launch configuration carrying one), texts as str or
    UTF-8 bytes, with the given power-ups (None: the launch's, else 0).
    Returns the result as a dict: {"ok": True, "tick", "score", "banked",
    "stage", "won"} or {"ok": False, "error": why}. A refused course or
    replay is a result, not an exception."""
    course = _bytes(course, "course")
    replay = _bytes(replay, "replay")
    shield = _count(shield, "shield")
    jump = _count(jump, "jump")
    result = ctypes.create_string_buffer(RESULT_CAPACITY)
    length = library().qor_verify(course, len(course), replay, len(replay), shield, jump,
                                  result, RESULT_CAPACITY)
    if length == 0:
        raise RuntimeError("qor: the verifier gave no result")
    return json.loads(result.raw[:length])


# Room kept per thread for line results, grown when a long id needs more.
_room = threading.local()


def _verify_at(lib, address, length):
    """The result of the line of `length` bytes at `address`."""
    buffer = getattr(_room, "buffer", None)
    if buffer is None:
        buffer = _room.buffer = ctypes.create_string_buffer(8 * RESULT_CAPACITY)
    size = lib.qor_verify_line(address, length, buffer, len(buffer))
    if size >= len(buffer):
        buffer = _room.buffer = ctypes.create_string_buffer(size + 1)
        size = lib.qor_verify_line(address, length, buffer, len(buffer))
    return ctypes.string_at(buffer, size)


def _address(data):
    return ctypes.cast(ctypes.c_char_p(data), ctypes.c_void_p).value or 0


def _verify_line_bytes(line):
    return _verify_at(library(), _address(line), len(line))


def verify_line(line):
    """The result line `qor verify --batch` writes for the job `line` (one
    JSON Lines job; a line break at its end is dropped), without a line
    break: bytes for bytes, str for str."""
    text = isinstance(line, str)
    data = _bytes(line, "line")
    if data.endswith(b"\n"):
        data = data[:-1]
    if b"\n" in data:
        # The batch would take it as two lines and give two results.
        raise ValueError("qor: a job line holds a line break")
    result = _verify_line_bytes(data)
    return result.decode("utf-8", "surrogateescape") if text else result


def verify_lines(lines):
    """The result lines of `qor verify --batch` for the job lines `lines`,
    one for each, in order (see verify_line)."""
    return [verify_line(line) for line in lines]


def verify_text(text):
    """The result lines `qor verify --batch` writes for the JSON Lines in
    `text` (bytes): one for each line, as for a file holding `text` (whose
    last line may lack its line break). The lines are read where they lie
    in `text`, without a copy, which counts when they carry courses of
    100 kB."""
    if not isinstance(text, bytes):
        raise TypeError(f"qor: text must be bytes, not {type(text).__name__}")
    lib = library()
    base = _address(text)  # `text` lives on to the end, and with it the address
    results = []
    start = 0
    while start < len(text):
        end = text.find(b"\n", start)
        if end < 0:
            end = len(text)
        results.append(_verify_at(lib, base + start, end - start))
        start = end + 1
    return results
