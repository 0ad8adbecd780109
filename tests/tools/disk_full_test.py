# Every file `paike-cli` writes, written for real onto a disk that fills up:
# each command runs under a file size limit (SIGXFSZ ignored, so a write past
# the limit fails with EFBIG as one on a full disk fails with ENOSPC). A small
# output is still in Qt's buffer when the save is finished, which is where a
# real disk refuses it. The command must say so and exit 1, and every
# destination must stay as it was, with nothing left beside it.
import os
import resource
import signal
import subprocess
import sys

cli, valid, work = sys.argv[1:4]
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
    assert r.stderr.endswith('paike-cli: %s%s\n' % (message, failing)), (name, r.stderr)
    for path, old in keep.items():
        assert open(path, 'rb').read() == old, (name, path)
    assert sorted(os.listdir(case)) == before, (name, os.listdir(case))


def at(name, file):
    return os.path.join(work, name, file)


# A task in each form, and a timetable.
for suffix in ('jsz', 'pk', 'json'):
    out = at('convert-' + suffix, 'old.' + suffix)
    size = size_of('convert', valid, out)
    check('convert-' + suffix, ['convert', valid, out], size // 2, out, '无法写入文件：', {out: b'old task'})
    out = at('schedule-' + suffix, 'old.' + suffix)
    size = size_of('schedule', '--seed', '1', valid, out)
    check('schedule-' + suffix, ['schedule', '--seed', '1', valid, out], size // 2, out, '无法写入文件：',
          {out: b'old timetable'})

# The timetable workbook.
xls = at('export', 'old.xls')
size = size_of('export', valid, xls)
assert size < 16 * 1024, size
check('export', ['export', valid, xls], size // 2, xls, '文件读写失败:', {xls: b'old workbook'})

# With a report, both files are on the disk before either takes its place:
# whichever the disk refuses, both stay as they were.
out_small = at('report', 'out.jsz')
rep = at('report', 'rep.json')
out_size = size_of('schedule', '--seed', '1', valid, out_small)
rep_sample = os.path.join(work, 'rep-sample.json')
size_of('schedule', '--seed', '1', '--report', rep_sample, valid, out_small)
rep_size = os.path.getsize(rep_sample)
os.remove(rep_sample)
assert out_size < rep_size < 16 * 1024, (out_size, rep_size)
keep = {out_small: b'old timetable', rep: b'{"old": "report"}\n'}
check('report', ['schedule', '--seed', '1', '--report', rep, valid, out_small], (out_size + rep_size) // 2, rep,
      '无法写入文件：', keep)
out_large = at('report-out', 'out.json')
rep = at('report-out', 'rep.json')
out_size = size_of('schedule', '--seed', '1', valid, out_large)
assert out_size > rep_size, (out_size, rep_size)
keep = {out_large: b'old timetable', rep: b'{"old": "report"}\n'}
check('report-out', ['schedule', '--seed', '1', '--report', rep, valid, out_large], (out_size + rep_size) // 2,
      out_large, '无法写入文件：', keep)
print('ok')
