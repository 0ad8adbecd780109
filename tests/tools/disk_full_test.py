# Every file `paike-cli` writes, written for real onto a disk that fills up:
# each command runs under a file size limit (SIGXFSZ ignored, so a write past
# the limit fails with EFBIG as one on a full disk fails with ENOSPC). A small
# output is still in Qt's buffer when the save is finished, which is where a
# real disk refuses it; the one-class task keeps every output but one form
# under that size. The command must say so and exit 1, and every destination
# must stay as it was, with nothing left beside it.
import os
import resource
import signal
import subprocess
import sys

cli, task, work = sys.argv[1:4]
os.makedirs(work, exist_ok=True)


def limited(limit):
    def apply():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return apply


def size_of(*args):
    """The size of what a command writes when nothing stops it."""
    sample = os.path.join(work, 'sample' + os.path.splitext(args[-1])[1])
    r = subprocess.run([cli, *args[:-1], sample], capture_output=True, text=True)
    assert r.returncode == 0, (args, r.stdout, r.stderr)
    size = os.path.getsize(sample)
    os.remove(sample)
    return size


def check(name, args, limit, failing, message, keep):
    """Runs a command under the limit; keep maps each destination to its old bytes."""
    case = os.path.join(work, name)
    os.makedirs(case, exist_ok=True)
    for path, old in keep.items():
        with open(path, 'wb') as f:
            f.write(old)
    before = sorted(os.listdir(case))
    r = subprocess.run([cli, *args], capture_output=True, text=True, preexec_fn=limited(limit))
    assert r.returncode == 1, (name, r.returncode, r.stdout, r.stderr)
    assert r.stderr.endswith('paike-cli: %s%s（超出文件大小限制）\n' % (message, failing)), (name, r.stderr)
    for path, old in keep.items():
        assert open(path, 'rb').read() == old, (name, path)
    assert sorted(os.listdir(case)) == before, (name, os.listdir(case))


def at(name, file):
    return os.path.join(work, name, file)


# Qt keeps up to 16 KB of a save in its buffer and writes it out only when
# the save is finished: the flush that must be checked. A larger save goes
# past the buffer straight to the disk, which refuses it at the write.
BUFFER = 16 * 1024


def in_buffer(name, size):
    assert size < BUFFER, (name, size)


# A task and a timetable in the forms small enough to stay in the buffer.
for suffix in ('jsz', 'json'):
    out = at('convert-' + suffix, 'old.' + suffix)
    size = size_of('convert', task, out)
    in_buffer(out, size)
    check('convert-' + suffix, ['convert', task, out], size // 2, out, '无法写入文件：', {out: b'old task'})
    out = at('schedule-' + suffix, 'old.' + suffix)
    size = size_of('schedule', '--seed', '1', task, out)
    in_buffer(out, size)
    check('schedule-' + suffix, ['schedule', '--seed', '1', task, out], size // 2, out, '无法写入文件：',
          {out: b'old timetable'})

# The UTF-16 text form is larger than the buffer even for one class: it is
# refused at the write.
for command in ('convert', 'schedule'):
    out = at(command + '-pk', 'old.pk')
    args = [command, task, out] if command == 'convert' else [command, '--seed', '1', task, out]
    size = size_of(*args)
    assert size > BUFFER, size
    check(command + '-pk', args, size // 2, out, '无法写入文件：', {out: b'old'})

# The timetable workbook.
xls = at('export', 'old.xls')
size = size_of('export', task, xls)
in_buffer(xls, size)
check('export', ['export', task, xls], size // 2, xls, '文件读写失败:', {xls: b'old workbook'})

# With a report, both files are on the disk before either takes its place:
# whichever the disk refuses, both stay as they were. The limit holds for
# each file: it lies between the sizes of the two.
out_small = at('report', 'out.jsz')
rep = at('report', 'rep.json')
out_size = size_of('schedule', '--seed', '1', task, out_small)
rep_sample = os.path.join(work, 'rep-sample.json')
size_of('schedule', '--seed', '1', '--report', rep_sample, task, out_small)
rep_size = os.path.getsize(rep_sample)
os.remove(rep_sample)
in_buffer(rep_sample, rep_size)
assert out_size < rep_size, (out_size, rep_size)
keep = {out_small: b'old timetable', rep: b'{"old": "report"}\n'}
check('report', ['schedule', '--seed', '1', '--report', rep, task, out_small], (out_size + rep_size) // 2, rep,
      '无法写入文件：', keep)
out_large = at('report-out', 'out.json')
rep = at('report-out', 'rep.json')
out_size = size_of('schedule', '--seed', '1', task, out_large)
in_buffer(out_large, out_size)
assert out_size > rep_size, (out_size, rep_size)
keep = {out_large: b'old timetable', rep: b'{"old": "report"}\n'}
check('report-out', ['schedule', '--seed', '1', '--report', rep, task, out_large], (out_size + rep_size) // 2,
      out_large, '无法写入文件：', keep)
print('ok')
