# A report whose rename is refused after the timetable went in place: the
# timetable is put back, so that exit 1 still means nothing changed. The
# report's folder is sticky, as /tmp is, and its old report belongs to
# another user: the tool, run as an unprivileged user, can write its
# temporary file there, but not rename it over that report.
import atexit
import os
import pwd
import shutil
import subprocess
import sys
import tempfile

cli, task, account = sys.argv[1:4]
SKIP = 77
if os.geteuid() != 0 or not shutil.which('setpriv'):
    print('needs root and setpriv to act as another user')
    sys.exit(SKIP)
nobody = pwd.getpwnam('nobody')
AS_NOBODY = ['setpriv', '--reuid', str(nobody.pw_uid), '--regid', str(nobody.pw_gid), '--clear-groups']
if subprocess.run([*AS_NOBODY, cli, '--version'], capture_output=True).returncode != 0:
    print('the tool cannot be run as nobody from here')
    sys.exit(SKIP)

# The build folder may sit where nobody else can reach (a private temporary
# folder): the case's files go where the other user can.
work = tempfile.mkdtemp(prefix='paike-report-rename-')
atexit.register(shutil.rmtree, work, ignore_errors=True)
os.chmod(work, 0o755)
probe = os.path.join(work, 'probe')
open(probe, 'w').close()
if subprocess.run([*AS_NOBODY, 'test', '-r', probe]).returncode != 0:
    print('nobody cannot reach the temporary folder')
    sys.exit(SKIP)
sticky = os.path.join(work, 'sticky')
own = os.path.join(work, 'own')
os.makedirs(sticky)
os.chmod(sticky, 0o1777)
os.makedirs(own)
shutil.copy(task, os.path.join(own, 'in.json'))
shutil.copy(account, os.path.join(own, 'account.json'))
report = os.path.join(sticky, 'rep.json')
with open(report, 'wb') as f:
    f.write(b'{"old": "report of root"}\n')
# Writable by all, so that only the rename is refused.
os.chmod(report, 0o666)


def listing():
    return {d: sorted(os.listdir(d)) for d in (sticky, own)}


for old_out in (b'old timetable', None):
    out = os.path.join(own, 'out.json')
    if old_out is not None:
        with open(out, 'wb') as f:
            f.write(old_out)
    elif os.path.exists(out):
        os.remove(out)
    for root, dirs, files in os.walk(own):
        for n in [root] + [os.path.join(root, x) for x in files]:
            os.chown(n, nobody.pw_uid, nobody.pw_gid)
    before = listing()
    r = subprocess.run([*AS_NOBODY, cli, 'schedule', '--seed', '1', '--account', os.path.join(own, 'account.json'),
                        '--report', report, os.path.join(own, 'in.json'), out], capture_output=True, text=True)
    assert r.returncode == 1, (old_out, r.returncode, r.stdout, r.stderr)
    assert r.stderr == 'paike-cli: 无法写入文件：%s（没有写入权限）\n' % report, r.stderr
    assert open(report, 'rb').read() == b'{"old": "report of root"}\n'
    if old_out is None:
        assert not os.path.exists(out)
    else:
        assert open(out, 'rb').read() == old_out
    assert listing() == before, (before, listing())
print('ok')
