# The timetables `paike-cli schedule` writes for a table of (school, seed)
# cases, compared by SHA-256 with the ones recorded before the automatic
# run's memory and structure were reworked: such changes must not alter a
# single decision. Run with --record to print the table's hashes instead.
import hashlib
import os
import subprocess
import sys

# The shared table is read from beside this script; nothing is cached there.
sys.dont_write_bytecode = True
import pinned_schools  # noqa: E402

record = '--record' in sys.argv
cli, gen, data, school18, work = [a for a in sys.argv[1:] if a != '--record']
os.makedirs(work, exist_ok=True)

SCHOOLS = pinned_schools.schools(data, school18)
REMAINING = pinned_schools.REMAINING

# Recorded with --record on the automatic run as it was first built.
EXPECTED = {
    ('g12-one-week', 1): '34de3182c22ee06b1cadbc145619415b4cc36df1a08847840ab04d841f202d12',
    ('g12-one-week', 2): 'dedd2446f84ea52fe6d5b62999433f8a835ac06168e4f3de42317650e61d5b25',
    ('g18-two-weeks-evening', 1): '673e5465d912655613b67e6e1ce3c4b6c104675cca71a0d75f1e198c81c8dcfc',
    ('g18-two-weeks-evening', 2): '62e1edc989bd6c2dc6232087d53a5c34fffa434033b3190872541a121a55cadf',
    ('g16-no-joint-no-rooms', 1): '11af1b4958d049cf236e3835deb4c884a0d6cad98c67e8851e0b988cbb23450b',
    ('g16-no-joint-no-rooms', 2): 'b4dbdb4348255b49db94aef4900342aa91272c7fc9c5bc040f93e2781a990e86',
    ('g24-two-campuses-groups', 1): 'bd6ee57436dba0ce666fa646f59916d50164edaff90c50b71034de8036a10638',
    ('g24-two-campuses-groups', 2): '3a0548f21022b321d55b95eef9f03ff02d42003701e622e46f3f820d8d48474d',
    ('g20-caps-half-placed', 1): 'ffd9218afd167fae58ee128faec5c0d9a9ab8280e2dbfe7f04a0d1fc7f1e9540',
    ('g20-caps-half-placed', 2): '39f55eec6e3bac5c13f811efd5d8c8d574e08b5773b1baff16e8a101d04a6b23',
    ('g20-caps-half-placed-remaining', 1): 'be276c56c8859b014bf84ea12b78e814cc28a72cc7e290cee16ff1ebc7f50fba',
    ('g20-caps-half-placed-remaining', 2): '802098e931fb6546b2e7aa89b28f06a5b204b40ec8704c93f414b22fc960f5b6',
    # Recorded on the automatic run before its long lists had a table.
    ('g12-same-tmx-40', 1): 'ab04ca75ceddb29e597efa2997a52527453f530b2fe79380f3a747d20bc2fb40',
    ('g12-same-tmx-40', 2): 'ebc8d44443caddda233c5ae37e1e2a30cd8ff0a988321364f8d570a5edf51bc5',
    ('valid-task', 1): 'c4e8be16dfec36a8da91b9fe2eb46b58c59bf1f54364df1844c889bc382aec1c',
    ('valid-task', 2): 'c4e8be16dfec36a8da91b9fe2eb46b58c59bf1f54364df1844c889bc382aec1c',
    ('school-18', 1): '71c95adea559c0b974aac8eebd094b1df8435da7c10e8ef3c155fd4e8b5cb2cc',
    ('school-18', 2): '3a310488ebcb82fe6b3a1d96b9331238ffa20b247bf689ee9fcbd1a472f8d317',
}

failures = []
seen = {}
for name, source in SCHOOLS.items():
    task = pinned_schools.task_of(name, source, gen, work)
    scopes = ['all', 'remaining'] if name in REMAINING else ['all']
    for scope in scopes:
        for seed in (1, 2):
            key = (name if scope == 'all' else f'{name}-remaining', seed)
            out = os.path.join(work, f'{key[0]}-{seed}.json')
            r = subprocess.run([cli, 'schedule', '--seed', str(seed), '--scope', scope, task, out],
                               capture_output=True, text=True)
            assert r.returncode == 0, (key, r.returncode, r.stdout, r.stderr)
            digest = hashlib.sha256(open(out, 'rb').read()).hexdigest()
            seen[key] = digest
            if not record and EXPECTED.get(key) != digest:
                failures.append(f'{key[0]} seed {seed}: {digest} != {EXPECTED.get(key)} ({r.stdout.strip()})')

if record:
    for (name, seed), digest in seen.items():
        print(f"    ({name!r}, {seed}): {digest!r},")
    sys.exit(0)
assert not failures, '\n'.join(failures)
print('ok')
