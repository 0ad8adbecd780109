# Every file `paike-cli` writes, asked to go where something other than a
# regular file stands (a pipe, a device, a socket, a folder, or a link to
# one): refused, exit 1 naming it and why, and what stood there is still
# there. Run as
#   destination_kinds_test.py CLI TASK WORK KIND...
# A kind this machine cannot make (a device node needs the right to make
# one) is skipped: exit 77, which ctest counts as skipped, so that it is
# never passed over unseen.
import os
import shutil
import socket
import stat
import subprocess
import sys

cli, task, work = sys.argv[1:4]
kinds = sys.argv[4:]
SKIP = 77
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)


def fifo(path):
    os.mkfifo(path)


def null_device(path):
    # The null device made in the test's folder; it needs the right to.
    os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, 3))


def unix_socket(path):
    s = socket.socket(socket.AF_UNIX)
    s.bind(path)
    s.close()


def folder(path):
    os.makedirs(path)


KINDS = {'fifo': (fifo, stat.S_ISFIFO), 'device': (null_device, stat.S_ISCHR),
         'socket': (unix_socket, stat.S_ISSOCK), 'folder': (folder, stat.S_ISDIR)}

timetable = os.path.join(work, 'timetable.json')
assert subprocess.run([cli, 'schedule', '--seed', '1', task, timetable], capture_output=True).returncode == 0

# command name, arguments with the destination as {dest}, suffix, message
COMMANDS = [
    ('convert', ['convert', task, '{dest}'], '.jsz', '无法写入文件：'),
    ('schedule', ['schedule', '--seed', '1', task, '{dest}'], '.json', '无法写入文件：'),
    ('report', ['schedule', '--seed', '1', '--report', '{dest}', task, '{out}'], '.json', '无法写入文件：'),
    ('export', ['export', timetable, '{dest}'], '.xls', '文件读写失败:'),
]

tried = 0
for kind in kinds:
    make, is_kind = KINDS[kind]
    for linked in (False, True):
        for name, args, suffix, message in COMMANDS:
            case = os.path.join(work, '%s-%s%s' % (kind, name, '-link' if linked else ''))
            os.makedirs(case)
            thing = os.path.join(case, 'thing' + suffix)
            try:
                make(thing)
            except PermissionError:
                print('skipped: this machine cannot make a %s here' % kind)
                sys.exit(SKIP)
            dest = thing
            if linked:
                dest = os.path.join(case, 'link' + suffix)
                os.symlink(os.path.basename(thing), dest)
            out = os.path.join(case, 'out.jsz')
            before = sorted(os.listdir(case))
            r = subprocess.run([cli, *[a.format(dest=dest, out=out) for a in args]], capture_output=True, text=True,
                               timeout=60)
            assert r.returncode == 1, (kind, name, linked, r.returncode, r.stdout, r.stderr)
            assert r.stderr == 'paike-cli: %s%s（不是普通文件）\n' % (message, dest), (kind, name, linked, r.stderr)
            assert is_kind(os.lstat(thing).st_mode), (kind, name, linked)
            assert sorted(os.listdir(case)) == before, (kind, name, linked, os.listdir(case))
            tried += 1
assert tried == 8 * len(kinds), tried
print('ok', tried)
