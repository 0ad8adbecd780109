# `paike-cli --help` and `-h`: the usage on stdout, every command's line
# once, exit 0. Without a command the same usage goes to stderr (exit 2).
import subprocess
import sys

cli = sys.argv[1]
commands = ['xls-dump', 'check', 'convert', 'export', 'evaluate', 'schedule']
for flag in ('--help', '-h'):
    r = subprocess.run([cli, flag], capture_output=True, text=True)
    assert r.returncode == 0, (flag, r.returncode, r.stderr)
    assert r.stderr == '', (flag, r.stderr)
    lines = r.stdout.splitlines()
    assert lines[0] == 'usage: paike-cli --version', lines
    assert lines[1].split() == ['paike-cli', '--help'], lines
    named = [line.split()[1] for line in lines[2:]]
    assert named == commands, named
    assert '[--assert]' in lines[-1], lines[-1]
bare = subprocess.run([cli], capture_output=True, text=True)
assert bare.returncode == 2, bare.returncode
assert bare.stderr == subprocess.run([cli, '-h'], capture_output=True, text=True).stdout, bare.stderr
print('ok')
