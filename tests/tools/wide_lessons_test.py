# Runs every task command over the generated schools whose one lesson covers
# more class-periods of a position than a byte counts: each exits 0, writes
# its output, and says nothing about freeing the task.
import json
import os
import subprocess
import sys

cli, tasks, work = sys.argv[1:4]
os.makedirs(work, exist_ok=True)


def run(*args):
    r = subprocess.run([cli, *args], capture_output=True, text=True, timeout=600)
    assert r.returncode == 0, (args, r.returncode, r.stdout, r.stderr)
    assert '释放任务时出错' not in r.stderr, r.stderr
    return r


for run_length in (2, 3):
    task = os.path.join(tasks, 'wide-%d.json' % run_length)
    out = lambda name: os.path.join(work, '%d-%s' % (run_length, name))
    assert 'validation: ok' in run('check', task).stdout
    ev = json.loads(run('evaluate', '--json', task).stdout)
    assert ev['placed'] > 0, ev
    run('convert', task, out('task.jsz'))
    run('convert', out('task.jsz'), out('back.json'))
    assert json.load(open(out('back.json'), encoding='utf-8')) == json.load(open(task, encoding='utf-8'))
    run('schedule', '--seed', '1', task, out('scheduled.json'))
    run('export', out('scheduled.json'), out('timetable.xls'))
    assert os.path.getsize(out('timetable.xls')) > 0
print('ok')
