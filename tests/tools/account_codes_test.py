# A code or grade of the account that is none refuses the account with the
# same message in `paike-cli check --account` (exit 1) and in the account
# service's --add-user (exit 1, nothing stored): the key path, the value and
# what the key may hold, as a task's refusals word it.
import json
import os
import subprocess
import sys

cli, service, payload, task, work = sys.argv[1:6]
os.makedirs(work, exist_ok=True)
account = json.load(open(payload, encoding='utf-8'))
MODE = '应为 11、12 或 22'
GRADE = '程度应为 0、1，或 ↑、↓ 后接整数'
FUNC = '应为 Equal、Like、StartsWith 或 EndsWith'
PLACES = '应为 地、网 或 ☉'

# (steps to the value, value, key path in the message, what it may hold)
cases = [
    (['ClientUser', '高中', '常规节连模式'], '33', 'ClientUser.高中.常规节连模式', MODE),
    (['ClientUser', '学前', '常规节连模式'], '21', 'ClientUser.学前.常规节连模式', MODE),
    (['ClientUser', '存储位置'], 'x', 'ClientUser.存储位置', PLACES),
    (['UcBooks', 1, 'DISCs', 0, 'Func'], 'Contains', 'UcBooks.中小学.DISCs[0].Func', FUNC),
]
for key in ['Importance', '文', '理', '体', '趣']:
    for value in ['x', '↑99999999999']:
        cases.append((['UcBooks', 1, 'CHARs', 3, key], value, 'UcBooks.中小学.CHARs[3].' + key, GRADE))

path = os.path.join(work, 'account.json')
db = os.path.join(work, 'accounts.db')
for steps, value, key, allowed in cases:
    bad = json.loads(json.dumps(account))
    at = bad
    for step in steps[:-1]:
        at = at[step]
    at[steps[-1]] = value
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(bad, f, ensure_ascii=False)
    message = '登录数据有误：“%s”的值“%s”不能接受（%s）' % (key, value, allowed)

    r = subprocess.run([cli, 'check', '--account', path, task], capture_output=True, text=True)
    assert r.returncode == 1, (key, value, r.returncode, r.stdout, r.stderr)
    assert r.stdout == '', (key, value, r.stdout)
    assert r.stderr == 'paike-cli: %s\n' % message, (key, value, r.stderr)

    r = subprocess.run([service, '--db', db, '--add-user', 'u', '--payload', path], input='pw\n',
                       capture_output=True, text=True)
    assert r.returncode == 1, (key, value, r.returncode, r.stderr)
    assert r.stderr == 'paike-account-service: payload %s: %s\n' % (path, message), (key, value, r.stderr)
print('ok')
