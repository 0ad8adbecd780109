# The account's weights and conversion rates refuse what a task's weights
# refuse: `paike-cli check --account` with one of them negative or beyond
# the float range exits 1 and names the key, for every key; the account as
# shipped is taken.
import json
import os
import subprocess
import sys

cli, payload, task, work = sys.argv[1:5]
os.makedirs(work, exist_ok=True)
account = json.load(open(payload, encoding='utf-8'))
# The kind of the task and another one: every kind is read at sign-in.
KINDS = ['高中', '学前']
KEYS = ['班维权重', '师维权重', '资维权重', '补课折算系数', '早课折算系数', '晚课折算系数']


def check(payload_file):
    return subprocess.run([cli, 'check', '--account', payload_file, task], capture_output=True, text=True)


r = check(payload)
assert r.returncode == 0, (r.returncode, r.stdout, r.stderr)

path = os.path.join(work, 'account.json')
for kind in KINDS:
    for key in KEYS:
        for value in (-1, -0.001, 1e300):
            bad = json.loads(json.dumps(account))
            bad['ClientUser'][kind][key] = value
            with open(path, 'w', encoding='utf-8') as f:
                json.dump(bad, f, ensure_ascii=False)
            r = check(path)
            assert r.returncode == 1, (kind, key, value, r.returncode, r.stdout, r.stderr)
            assert r.stdout == '', (kind, key, value, r.stdout)
            expected = 'paike-cli: 登录数据有误：“ClientUser.%s.%s”的值超出范围（应在 0 到 3.4e38 之间）\n' % (kind, key)
            assert r.stderr == expected, (kind, key, value, r.stderr)
print('ok')
