# `paike-cli schedule --report` may not write over the task it reads, the
# timetable it writes or the sign-in record, however the report's name
# reaches them: the name is followed as the save follows it (links, also
# dangling ones, a folder resolved before a ".." after it), and one file
# under two names counts as one. Each case runs in a folder of its own,
# which must be left exactly as it was.
import os
import shutil
import subprocess
import sys

# The shared helper is read from beside this script; nothing is cached there.
sys.dont_write_bytecode = True
from tree_snapshot import snapshot  # noqa: E402

cli, task, account, work = sys.argv[1:5]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)

IN = '输入的任务文件'
OUT = '输出的课表文件'
ACCOUNT = '登录数据文件'


def link(target, name):
    os.symlink(target, name)


def hard(target, name):
    os.link(target, name)


def mkdirs(*names):
    for n in names:
        os.makedirs(n)


# name, setup (run in the case's folder), report, OUT, the file it would take
CASES = [
    ('in-itself', None, 'in.json', 'out.json', IN),
    ('in-link', lambda: link('in.json', 'r.json'), 'r.json', 'out.json', IN),
    ('in-hard-link', lambda: hard('in.json', 'r.json'), 'r.json', 'out.json', IN),
    ('in-dotted', lambda: mkdirs('d'), 'd/../in.json', 'out.json', IN),
    ('out-there', lambda: open('out.json', 'w').write('old'), 'out.json', 'out.json', OUT),
    ('out-not-there', None, 'out.json', 'out.json', OUT),
    ('out-absolute', None, '{case}/out.json', 'out.json', OUT),
    ('out-dot-slash', None, './out.json', 'out.json', OUT),
    ('out-dangling-link', lambda: link('out.json', 'rep.json'), 'rep.json', 'out.json', OUT),
    ('out-dangling-absolute-link', lambda: link(os.path.abspath('out.json'), 'rep.json'), 'rep.json', 'out.json',
     OUT),
    ('out-link-chain', lambda: (link('out.json', 'a.json'), link('a.json', 'rep.json')), 'rep.json', 'out.json',
     OUT),
    ('out-is-link-to-report', lambda: link('rep.json', 'out.json'), 'rep.json', 'out.json', OUT),
    ('out-hard-link', lambda: (open('out.json', 'w').write('old'), hard('out.json', 'rep.json')), 'rep.json',
     'out.json', OUT),
    ('out-linked-folder-dotdot', lambda: (mkdirs('sub', 'x'), link('../sub', 'x/subl')), 'x/subl/../out.json',
     'out.json', OUT),
    # A relative link in a linked folder points from the folder's real place.
    ('out-relative-link-in-linked-folder', lambda: (mkdirs('real/deep'), link('real/deep', 'lnk'),
                                                    link('../out.json', 'real/deep/rep.json')),
     'lnk/rep.json', 'real/out.json', OUT),
    ('account-itself', None, 'account.json', 'out.json', ACCOUNT),
    ('account-link', lambda: link('account.json', 'rep.json'), 'rep.json', 'out.json', ACCOUNT),
    ('account-hard-link', lambda: hard('account.json', 'rep.json'), 'rep.json', 'out.json', ACCOUNT),
]


def prepare(name, setup):
    case = os.path.join(work, name)
    os.makedirs(case)
    shutil.copy(task, os.path.join(case, 'in.json'))
    shutil.copy(account, os.path.join(case, 'account.json'))
    here = os.getcwd()
    os.chdir(case)
    try:
        if setup:
            setup()
    finally:
        os.chdir(here)
    return case


def schedule(case, *args):
    return subprocess.run([cli, 'schedule', '--seed', '1', '--account', 'account.json', *args], cwd=case,
                          capture_output=True, text=True)


for name, setup, report, out, kind in CASES:
    case = prepare(name, setup)
    report = report.format(case=case)
    before = snapshot(case)
    r = schedule(case, '--report', report, 'in.json', out)
    assert r.returncode == 2, (name, r.returncode, r.stdout, r.stderr)
    lines = r.stderr.splitlines()
    assert lines[0] == 'paike-cli: 报告文件就是%s：%s' % (kind, report), (name, r.stderr)
    assert lines[1].startswith('usage: paike-cli schedule'), (name, r.stderr)
    assert snapshot(case) == before, (name, before, snapshot(case))

# An empty report name is a mistake, not "no report".
case = prepare('empty', None)
before = snapshot(case)
r = schedule(case, '--report', '', 'in.json', 'out.json')
assert r.returncode == 2, r
assert r.stderr.startswith('usage: paike-cli schedule'), r.stderr
assert snapshot(case) == before

# Look-alikes that are other files are written: the relative link in a
# linked folder reaches real/out.json, not the out.json beside the link.
case = prepare('look-alike', lambda: (mkdirs('real/deep', 'other'), link('real/deep', 'lnk'),
                                      link('../out.json', 'real/deep/rep.json')))
r = schedule(case, '--report', 'lnk/rep.json', 'in.json', 'out.json')
assert r.returncode == 0, (r.returncode, r.stdout, r.stderr)
assert os.path.islink(os.path.join(case, 'real/deep/rep.json'))
assert '"rules"' in open(os.path.join(case, 'real/out.json'), encoding='utf-8').read()
assert '"Bans"' in open(os.path.join(case, 'out.json'), encoding='utf-8').read()
r = schedule(case, '--report', 'other/out.json', 'in.json', 'out.json')
assert r.returncode == 0, (r.returncode, r.stdout, r.stderr)
assert '"rules"' in open(os.path.join(case, 'other/out.json'), encoding='utf-8').read()
print('ok')
