# What `paike-cli` prints counts only once it is written: a command whose
# standard output cannot take its results (a full device, a full disk, here
# a file size limit with SIGXFSZ ignored) says so on stderr and exits 1,
# like a file that cannot be written; one that fails already keeps its own
# exit code.
import os
import resource
import signal
import subprocess
import sys

cli, task, invalid, work = sys.argv[1:5]
os.makedirs(work, exist_ok=True)
MESSAGE = 'paike-cli: 无法写入标准输出\n'

timetable = os.path.join(work, 'timetable.json')
workbook = os.path.join(work, 'timetable.xls')
for args in (['schedule', '--seed', '1', task, timetable], ['export', timetable, workbook]):
    r = subprocess.run([cli, *args], capture_output=True, text=True)
    assert r.returncode == 0, (args, r.stdout, r.stderr)

COMMANDS = {
    'evaluate': ['evaluate', timetable],
    'evaluate-json': ['evaluate', '--json', timetable],
    'xls-dump': ['xls-dump', workbook],
    'check': ['check', timetable],
    'schedule': ['schedule', '--seed', '1', task, os.path.join(work, 'again.json')],
    'version': ['--version'],
    'help': ['--help'],
}

WRITES_FILES = {'schedule'}


def limited(limit):
    def apply():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return apply


for name, args in COMMANDS.items():
    printed = os.path.join(work, name + '.out')
    with open(printed, 'wb') as f:
        r = subprocess.run([cli, *args], stdout=f, stderr=subprocess.PIPE, text=True)
    assert r.returncode == 0, (name, r.stderr)
    size = os.path.getsize(printed)
    assert size > 1, (name, size)

    with open('/dev/full', 'wb') as full:
        r = subprocess.run([cli, *args], stdout=full, stderr=subprocess.PIPE, text=True)
    assert r.returncode == 1, (name, 'full device', r.returncode, r.stderr)
    assert r.stderr.endswith(MESSAGE), (name, 'full device', r.stderr)

    if name in WRITES_FILES:
        continue  # the size limit would refuse its file first
    cut = os.path.join(work, name + '.cut')
    with open(cut, 'wb') as f:
        r = subprocess.run([cli, *args], stdout=f, stderr=subprocess.PIPE, text=True,
                           preexec_fn=limited(size // 2))
    assert r.returncode == 1, (name, 'size limit', r.returncode, r.stderr)
    assert r.stderr.endswith(MESSAGE), (name, 'size limit', r.stderr)

# A command that fails keeps its exit code: a task refused by the checks
# before scheduling (3), whose reasons are printed.
with open('/dev/full', 'wb') as full:
    r = subprocess.run([cli, 'check', invalid], stdout=full, stderr=subprocess.PIPE, text=True)
assert r.returncode == 3, (r.returncode, r.stderr)
assert r.stderr.endswith(MESSAGE), r.stderr
print('ok')
