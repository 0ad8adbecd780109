# Names that reach one file although they are spelt apart, and names the
# tool must not write under: each part is its own test, run as
#   save_names_test.py PART CLI TASK ACCOUNT WORK [RENAME_SHIM]
# A part that needs what this machine cannot give (root, a bind mount)
# exits 77, which ctest counts as skipped.
import os
import pwd
import re
import shutil
import subprocess
import sys

# The shared helper is read from beside this script; nothing is cached there.
sys.dont_write_bytecode = True
from tree_snapshot import snapshot  # noqa: E402

part, cli, task, account, work = sys.argv[1:6]
shim = sys.argv[6] if len(sys.argv) > 6 else None
SKIP = 77
work = os.path.join(work, part)
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
USAGE = {c: 'usage: paike-cli ' + c for c in ('convert', 'schedule', 'export')}


def case_folder(name):
    case = os.path.join(work, name)
    os.makedirs(case)
    shutil.copy(task, os.path.join(case, 'in.json'))
    shutil.copy(account, os.path.join(case, 'account.json'))
    return case


def run(case, *args, **kw):
    return subprocess.run([cli, *args], cwd=case, capture_output=True, timeout=300, **kw)


def text(b):
    return b.decode('utf-8', 'replace')


def expect_usage_refusal(r, message, command, what):
    assert r.returncode == 2, (what, r.returncode, text(r.stdout), text(r.stderr))
    lines = text(r.stderr).splitlines()
    assert lines[0] == 'paike-cli: ' + message, (what, text(r.stderr))
    assert lines[1].startswith(USAGE[command]), (what, text(r.stderr))


def same_file():
    # The report as the tool's own standard output or error, however it
    # reaches it: refused before the run, exit 2, every file as it was.
    for spelling, stream, name in (('/dev/stdout', 1, '标准输出'), ('/proc/self/fd/1', 1, '标准输出'),
                                   ('/dev/stderr', 2, '标准错误'), ('/dev/fd/2', 2, '标准错误')):
        case = case_folder('stream-%d-%s' % (stream, spelling.replace('/', '_')))
        log = os.path.join(case, 'log.txt')
        with open(log, 'w') as f:
            f.write('earlier line\n')
        before = snapshot(case)
        with open(log, 'a') as f:
            r = subprocess.run([cli, 'schedule', '--seed', '1', '--account', 'account.json', '--report', spelling,
                                'in.json', 'out.json'], cwd=case, stdout=f if stream == 1 else subprocess.PIPE,
                               stderr=f if stream == 2 else subprocess.PIPE, timeout=300)
        assert r.returncode == 2, (spelling, r.returncode)
        logged = open(log, encoding='utf-8').read()
        assert logged.startswith('earlier line\n'), (spelling, logged)
        err = logged[len('earlier line\n'):] if stream == 2 else text(r.stderr)
        assert err.splitlines()[0] == 'paike-cli: 报告文件就是%s：%s' % (name, spelling), (spelling, err)
        assert err.splitlines()[1].startswith(USAGE['schedule']), err
        after = snapshot(case)
        after['log.txt'] = before['log.txt']
        assert after == before, (spelling, before, after)
    # Into a pipe: refused before the run, not after it (nothing printed,
    # no OUT).
    case = case_folder('stream-pipe')
    r = run(case, 'schedule', '--seed', '1', '--account', 'account.json', '--report', '/dev/stdout', 'in.json',
            'out.json')
    expect_usage_refusal(r, '报告文件就是标准输出：/dev/stdout', 'schedule', 'pipe')
    assert r.stdout == b'', r.stdout
    assert not os.path.exists(os.path.join(case, 'out.json'))

    # OUT that is the sign-in record: directly, through a link, through a
    # hard link; for every command that writes.
    for how in ('itself', 'link', 'hard-link'):
        for command, out, what in (('convert', 'acc.json', '输出的任务文件'), ('schedule', 'acc.json', '输出的课表文件'),
                                   ('export', 'acc.xls', '输出的课表文件')):
            case = case_folder('account-%s-%s' % (how, command))
            given = out
            if how == 'itself':
                os.rename(os.path.join(case, 'account.json'), os.path.join(case, out))
                acc = out
            else:
                acc = 'account.json'
                if how == 'link':
                    os.symlink('account.json', os.path.join(case, out))
                else:
                    os.link(os.path.join(case, 'account.json'), os.path.join(case, out))
            source = 'in.json'
            if command == 'export':
                assert run(case, 'schedule', '--seed', '1', '--account', acc, 'in.json',
                           'placed.json').returncode == 0
                source = 'placed.json'
            args = [command, '--account', acc, *(['--seed', '1'] if command == 'schedule' else []), source, given]
            before = snapshot(case)
            r = run(case, *args)
            expect_usage_refusal(r, '%s就是登录数据文件：%s' % (what, given), command, (how, command))
            assert snapshot(case) == before, (how, command)


def bind_mount():
    if os.geteuid() != 0:
        print('needs root to bind-mount')
        return SKIP
    case = case_folder('bind')
    d, b = os.path.join(case, 'd'), os.path.join(case, 'b')
    os.makedirs(d)
    os.makedirs(b)
    shutil.move(os.path.join(case, 'in.json'), os.path.join(d, 'in.json'))
    shutil.move(os.path.join(case, 'account.json'), os.path.join(d, 'account.json'))
    if subprocess.run(['mount', '--bind', d, b], capture_output=True).returncode != 0:
        print('cannot bind-mount here')
        return SKIP
    try:
        # (cd d; --report $PWD/../b/out.json ... out.json), the report through
        # the mount and OUT through the real folder, and the other way round,
        # with OUT not there yet and there.
        for old in (None, b'old timetable'):
            for report, out in ((os.path.join(d, '..', 'b', 'out.json'), 'out.json'),
                                ('out.json', os.path.join(b, 'out.json'))):
                if old is not None:
                    with open(os.path.join(d, 'out.json'), 'wb') as f:
                        f.write(old)
                before = snapshot(d)
                r = run(d, 'schedule', '--seed', '1', '--account', 'account.json', '--report', report, 'in.json', out)
                expect_usage_refusal(r, '报告文件就是输出的课表文件：' + report, 'schedule', (report, out, old))
                assert snapshot(d) == before, (report, out, old)
        # The sign-in record through the mount, as OUT.
        r = run(d, 'convert', '--account', 'account.json', 'in.json', os.path.join(b, 'account.json'))
        expect_usage_refusal(r, '输出的任务文件就是登录数据文件：' + os.path.join(b, 'account.json'), 'convert', 'account')
        # Other names in the same folder are other files.
        r = run(d, 'schedule', '--seed', '1', '--account', 'account.json', '--report', os.path.join(b, 'rep.json'),
                'in.json', 'out.json')
        assert r.returncode == 0, (r.returncode, text(r.stderr))
        assert b'"rules"' in open(os.path.join(d, 'rep.json'), 'rb').read()
    finally:
        subprocess.run(['umount', b])


def names():
    case = case_folder('names')
    # A name that is not UTF-8 (GBK bytes, as a Windows archive gives them):
    # refused, never written under another name.
    before = snapshot(case)
    for name, shown in ((b'\xd6\xd0.json', '\\xD6\\xD0.json'), (b'r\xff.json', 'r\\xFF.json'),
                        ('课表'.encode() + b'\xfe.json', '课表\\xFE.json')):
        r = run(os.fsencode(case), 'convert', '--account', 'account.json', 'in.json', name)
        assert r.returncode == 2, (name, r.returncode, r.stderr)
        assert text(r.stderr) == 'paike-cli: 文件名不是 UTF-8 编码：%s\n' % shown, (name, text(r.stderr))
        r = run(os.fsencode(case), 'schedule', '--seed', '1', '--account', 'account.json', '--report', name,
                'in.json', 'out.json')
        assert r.returncode == 2, (name, r.returncode, r.stderr)
    assert snapshot(case) == before

    # "NAME/" is a folder's name to the kernel: the file NAME is not
    # replaced.
    with open(os.path.join(case, 'f.json'), 'wb') as f:
        f.write(b'old report')
    r = run(case, 'schedule', '--seed', '1', '--account', 'account.json', '--report', 'f.json/', 'in.json',
            'out.json')
    assert r.returncode == 1, (r.returncode, text(r.stderr))
    assert text(r.stderr) == 'paike-cli: 无法写入文件：f.json/（名称以“/”结尾，指的是文件夹）\n', text(r.stderr)
    assert open(os.path.join(case, 'f.json'), 'rb').read() == b'old report'
    assert snapshot(case) == before | {'f.json': ('file', b'old report')}
    r = run(case, 'convert', '--account', 'account.json', 'in.json', 'x.json/')
    assert r.returncode == 2, (r.returncode, text(r.stderr))
    assert not os.path.exists(os.path.join(case, 'x.json'))

    # Long OUT names with a report, the old OUT kept meanwhile: 80 Chinese
    # characters and ".jsz" (244 bytes) and 248 bytes, the longest whose
    # own temporary name (7 bytes more) fits; a new OUT of 255 bytes.
    for out, old in (('课' * 80 + '.jsz', b'old'), ('a' * 243 + '.json', b'old'), ('b' * 250 + '.json', None)):
        if old:
            with open(os.path.join(case, out), 'wb') as f:
                f.write(old)
        r = run(case, 'schedule', '--seed', '1', '--account', 'account.json', '--report', 'rep.json', 'in.json', out)
        assert r.returncode == 0, (len(out.encode()), r.returncode, text(r.stderr))
        assert open(os.path.join(case, out), 'rb').read() not in (b'old', b'')
        assert not [n for n in os.listdir(case) if n.startswith('.')], os.listdir(case)


def protected_link():
    if os.geteuid() != 0:
        print('needs root to give a link to another user')
        return SKIP
    nobody = pwd.getpwnam('nobody')
    case = case_folder('protected')
    sticky = os.path.join(case, 'x')
    os.makedirs(sticky)
    os.chmod(sticky, 0o1777)
    target = os.path.join(case, 'elsewhere.json')
    link = os.path.join(sticky, 'out.json')
    os.symlink(target, link)
    os.lchown(link, nobody.pw_uid, nobody.pw_gid)
    before = snapshot(case)
    for args in (['convert', '--account', 'account.json', 'in.json', link],
                 ['schedule', '--seed', '1', '--account', 'account.json', 'in.json', link],
                 ['schedule', '--seed', '1', '--account', 'account.json', '--report', link, 'in.json', 'out.json']):
        r = run(case, *args)
        assert r.returncode == 1, (args, r.returncode, text(r.stderr))
        assert text(r.stderr) == 'paike-cli: 无法写入文件：%s（“%s”是其他用户放在公共文件夹中的链接，不予跟随）\n' % (
            link, link), text(r.stderr)
        assert snapshot(case) == before, args
    # The running user's own link there is followed, as the kernel does.
    os.lchown(link, 0, 0)
    r = run(case, 'convert', '--account', 'account.json', 'in.json', link)
    assert r.returncode == 0, text(r.stderr)
    assert os.path.isfile(target) and os.path.islink(link)


def put_back():
    # The report's rename is refused after OUT went in place; OUT's put-back
    # is refused too. The old timetable is the kept file: it stays, and the
    # message names it.
    assert shim
    env = dict(os.environ, LD_PRELOAD=shim, PK_FAIL_RENAME_TO='rep.json',
               ASAN_OPTIONS=':'.join(filter(None, [os.environ.get('ASAN_OPTIONS'), 'verify_asan_link_order=0'])))
    for put_back_fails in (False, True):
        case = case_folder('put-back-%s' % ('fails' if put_back_fails else 'works'))
        for n, old in (('out.json', b'old timetable'), ('rep.json', b'old report')):
            with open(os.path.join(case, n), 'wb') as f:
                f.write(old)
        before = snapshot(case)
        e = dict(env, PK_FAIL_RENAME_FROM='.pk-kept-') if put_back_fails else env
        r = run(case, 'schedule', '--seed', '1', '--account', 'account.json', '--report', 'rep.json', 'in.json',
                'out.json', env=e)
        assert r.returncode == 1, (put_back_fails, r.returncode, text(r.stderr))
        lines = text(r.stderr).splitlines()
        assert lines[-1] == 'paike-cli: 无法写入文件：rep.json（没有写入权限）', lines
        assert open(os.path.join(case, 'rep.json'), 'rb').read() == b'old report'
        if not put_back_fails:
            assert len(lines) == 1, lines
            assert snapshot(case) == before, (before, snapshot(case))
            continue
        m = re.fullmatch(r'paike-cli: 未能恢复原来的课表文件：out\.json，原来的课表保存在：(.*/\.pk-kept-[0-9a-f]{8})',
                         lines[0])
        assert m and len(lines) == 2, lines
        assert os.path.dirname(m.group(1)) == os.path.realpath(case), m.group(1)
        assert open(m.group(1), 'rb').read() == b'old timetable'

    # A disk that shows OUT under the report's name once OUT is there (as
    # one that ignores case shows out.json as OUT.JSON): OUT is put back and
    # the report refused, exit 2.
    for old in (None, b'old timetable'):
        case = case_folder('alias-%s' % ('old' if old else 'new'))
        if old:
            with open(os.path.join(case, 'out.json'), 'wb') as f:
                f.write(old)
        e = dict(env, PK_FAIL_RENAME_TO='', PK_ALIAS_OF='out.json', PK_ALIAS_NAME='OUT.JSON')
        r = run(case, 'schedule', '--seed', '1', '--account', 'account.json', '--report', 'OUT.JSON', 'in.json',
                'out.json', env=e)
        expect_usage_refusal(r, '报告文件就是输出的课表文件：OUT.JSON', 'schedule', old)
        if old:
            assert open(os.path.join(case, 'out.json'), 'rb').read() == old
        else:
            assert not os.path.exists(os.path.join(case, 'out.json'))
        assert not [n for n in os.listdir(case) if n.startswith('.')], os.listdir(case)


PARTS = {'same-file': same_file, 'bind-mount': bind_mount, 'names': names, 'protected-link': protected_link,
         'put-back': put_back}
code = PARTS[part]()
if code:
    sys.exit(code)
print('ok')
