# One school of the pinned-hash table scheduled under `--assert` with one
# seed (both scopes for the half-placed school): every executed move is
# checked against a recount, and the timetable is the one written without
# the check.
import os
import subprocess
import sys

# The shared table is read from beside this script; nothing is cached there.
sys.dont_write_bytecode = True
import pinned_schools  # noqa: E402

cli, gen, data, school18, work, name, seed = sys.argv[1:8]
work = os.path.join(work, f'{name}-{seed}')
os.makedirs(work, exist_ok=True)
schools = pinned_schools.schools(data, school18)
assert name in schools, (name, sorted(schools))
task = pinned_schools.task_of(name, schools[name], gen, work)

for scope in ['all', 'remaining'] if name in pinned_schools.REMAINING else ['all']:
    checked, plain = (os.path.join(work, f'{scope}-{n}.json') for n in ('assert', 'plain'))
    r = subprocess.run([cli, 'schedule', '--assert', '--seed', seed, '--scope', scope, task, checked],
                       capture_output=True, text=True)
    assert r.returncode == 0, (name, scope, seed, r.returncode, r.stdout, r.stderr)
    lines = r.stdout.splitlines()
    assert len(lines) == 2 and lines[1].startswith('assert: ok, '), (name, scope, seed, r.stdout)
    moves = int(lines[0].split('moves ')[1].split(',')[0])
    assert lines[1] == f'assert: ok, {moves} moves checked', (name, scope, seed, r.stdout)
    p = subprocess.run([cli, 'schedule', '--seed', seed, '--scope', scope, task, plain], capture_output=True, text=True)
    assert p.returncode == 0, (name, scope, seed, p.stderr)
    assert open(checked, 'rb').read() == open(plain, 'rb').read(), (name, scope, seed, 'the check changed the timetable')
print('ok')
