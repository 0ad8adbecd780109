# Runs `paike-cli schedule` on the valid task: the summary line, the same
# timetable from the same seed (byte for byte), the report, the remaining
# scope keeping every placed lesson, a refused task or call leaving OUT
# alone, and a report refused in the place of IN or OUT.
import json
import os
import re
import subprocess
import sys

cli, valid, invalid, work = sys.argv[1:5]
os.makedirs(work, exist_ok=True)
out1, out2, out3 = (os.path.join(work, n) for n in ('one.json', 'two.json', 'three.json'))
report = os.path.join(work, 'report.json')
summary = re.compile(r'^placed (\d+)/(\d+), waiting (\d+), moves (\d+), passes (\d+), '
                     r'ev (-?[\d.e+-]+)/(-?[\d.e+-]+)/(-?[\d.e+-]+), seconds \d+\.\d\d, seed (\d+)\n$')


def run(*args):
    return subprocess.run([cli, 'schedule', *args], capture_output=True, text=True)


r = run('--seed', '7', '--report', report, valid, out1)
assert r.returncode == 0, (r.returncode, r.stdout, r.stderr)
m = summary.match(r.stdout)
assert m, r.stdout
placed, total, waiting, moves, passes = (int(m.group(i)) for i in range(1, 6))
assert m.group(9) == '7'
assert placed + waiting == total and total > 0, r.stdout
# Joint pieces place two lessons with one move.
assert moves >= 1 and 1 <= passes <= 30, r.stdout
rep = json.load(open(report, encoding='utf-8'))
assert set(rep) == {'ev', 'placed', 'waiting', 'rules', 'moves', 'passes', 'seconds', 'seed'}, rep.keys()
assert (rep['placed'], rep['waiting'], rep['moves'], rep['passes'], rep['seed']) == \
    (placed, waiting, moves, passes, 7), rep
task = json.load(open(out1, encoding='utf-8'))

# The same seed, the same file.
r2 = run('--seed', '7', valid, out2)
assert r2.returncode == 0, r2.stderr
assert open(out1, 'rb').read() == open(out2, 'rb').read()

# The assertion mode checks every executed move and decides nothing: the
# same file again, and the check's own line after the summary.
out_a = os.path.join(work, 'assert.json')
ra = run('--assert', '--seed', '7', valid, out_a)
assert ra.returncode == 0, (ra.returncode, ra.stdout, ra.stderr)
lines = ra.stdout.splitlines(keepends=True)
assert len(lines) == 2 and summary.match(lines[0]), ra.stdout
assert lines[1] == 'assert: ok, %d moves checked\n' % moves, ra.stdout
assert open(out1, 'rb').read() == open(out_a, 'rb').read()
env = dict(os.environ, PAIKE_ASSERT='1')
re_ = subprocess.run([cli, 'schedule', '--seed', '7', valid, out_a], capture_output=True, text=True, env=env)
assert re_.returncode == 0 and re_.stdout.endswith('assert: ok, %d moves checked\n' % moves), re_.stdout

# The remaining scope: every lesson placed by the first run stays where it is.
r3 = run('--scope', 'remaining', '--seed', '3', out1, out3)
assert r3.returncode == 0, r3.stderr
m3 = summary.match(r3.stdout)
assert m3 and int(m3.group(1)) >= placed, r3.stdout
before = {p['def']: p['Parkets'].split(',') for p in task['Patts']}
after = {p['def']: p['Parkets'].split(',') for p in json.load(open(out3, encoding='utf-8'))['Patts']}
for d, lessons in before.items():
    for at in lessons:
        if at != '~' and at:
            assert at in after[d], (d, at, after[d])

# A refused task and a bad call leave OUT as it was.
with open(out3, 'w') as f:
    f.write('keep')
bad = run('--seed', '1', invalid, out3)
assert bad.returncode == 3, (bad.returncode, bad.stdout, bad.stderr)
assert 'validation: failed' in bad.stdout
assert open(out3).read() == 'keep'
for args in (['--scope', 'some', valid, out3], ['--seed', 'x', valid, out3], [valid], ['--seed'],
             ['--no-such-option', valid, out3]):
    u = run(*args)
    assert u.returncode == 2, (args, u.returncode)
    assert u.stderr.startswith('usage: paike-cli schedule [--account FILE]'), (args, u.stderr)
assert open(out3).read() == 'keep'

# A report may not take the place of the task or of the timetable, however
# the name is spelled: through "..", or a link.
task_copy = os.path.join(work, 'task-copy.json')
with open(valid, 'rb') as f:
    task_bytes = f.read()
with open(task_copy, 'wb') as f:
    f.write(task_bytes)
link = os.path.join(work, 'task-link.json')
if os.path.lexists(link):
    os.remove(link)
os.symlink('task-copy.json', link)
fresh = os.path.join(work, 'fresh.json')
if os.path.exists(fresh):
    os.remove(fresh)
dotted = os.path.join(work, '..', os.path.basename(work), 'fresh.json')
for args in (['--report', task_copy, task_copy, out3], ['--report', link, task_copy, out3],
             ['--report', out3, task_copy, out3], ['--report', dotted, task_copy, fresh]):
    u = run('--seed', '1', *args)
    assert u.returncode == 2, (args, u.returncode, u.stdout, u.stderr)
    assert u.stderr.startswith('paike-cli: 报告文件就是'), (args, u.stderr)
    assert '\nusage: paike-cli schedule [--account FILE]' in u.stderr, (args, u.stderr)
assert open(task_copy, 'rb').read() == task_bytes
assert open(out3).read() == 'keep'
assert not os.path.exists(fresh)

# A failed run leaves every destination as it was and nothing beside them.
# A report that cannot be written (a folder stands at its path, or its
# folder is missing) leaves OUT; an OUT that cannot be written leaves an
# old report, which would otherwise tell of a timetable never saved.
folder = os.path.join(work, 'report-folder')
os.makedirs(folder, exist_ok=True)
old_report = b'{"old": "report"}\n'
with open(report, 'wb') as f:
    f.write(old_report)
missing = os.path.join(work, 'no-such-dir', 'x.json')
before_files = sorted(os.listdir(work))
for report_at, out_at, failing, why in ((folder, out3, folder, '不是普通文件'), (missing, out3, missing, '文件夹不存在'),
                                       (report, missing, missing, '文件夹不存在')):
    r4 = run('--seed', '7', '--report', report_at, valid, out_at)
    assert r4.returncode == 1, (report_at, out_at, r4.returncode, r4.stdout, r4.stderr)
    assert r4.stderr == 'paike-cli: 无法写入文件：%s（%s）\n' % (failing, why), r4.stderr
    assert open(out3).read() == 'keep'
    assert open(report, 'rb').read() == old_report
    assert sorted(os.listdir(work)) == before_files, (report_at, out_at, os.listdir(work))
print('ok')
