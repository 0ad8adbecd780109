# Runs `paike-cli evaluate` on the valid task (an odd/even cycle) with lessons
# placed by hand: the teacher 张 takes both of her classes at the first period
# of four days (two lessons at once, in both weeks) and teaches on five days
# where her setting wants exactly four, strictly. Checks the JSON and the text
# report, and the exit codes of a task that fails validation and of a bad
# call.
import json
import subprocess
import sys

cli, valid, invalid, out = sys.argv[1:5]
task = json.load(open(valid, encoding='utf-8'))
for p in task['Patts']:
    if p['def'] == '0-1':
        p['Parkets'] = '~000,~100,~200,~300,~400'
    if p['def'] == '1-1':
        p['Parkets'] = '~000,~100,~200,~300'
with open(out, 'w', encoding='utf-8') as f:
    json.dump(task, f, ensure_ascii=False)

r = subprocess.run([cli, 'evaluate', '--json', out], capture_output=True, text=True)
assert r.returncode == 0, (r.returncode, r.stdout, r.stderr)
report = json.loads(r.stdout)
assert set(report) == {'ev', 'placed', 'waiting', 'rules'}, report.keys()
assert report['placed'] == 9, report['placed']
assert len(report['ev']) == 3 and report['ev'][0] < 0, report['ev']
rules = {(x['no'], x['title']): x for x in report['rules']}
assert all(x['verdict'] in ('eqbOK', 'eqbOnly矬', 'eqbOnly错', 'eqbBoth矬错') for x in report['rules'])
assert all(x['verdict'] != 'eqbOK' or not x['items'] for x in report['rules'])
nos = [x['no'] for x in report['rules']]
assert nos == sorted(nos) and 21 in nos and 18 in nos, nos
by_no = {}
for x in report['rules']:
    by_no.setdefault(x['no'], []).append(x)
double = by_no[21][0]
assert double['verdict'] == 'eqbOnly错', double
assert len(double['items']) == 8, double['items']
assert all(i['text'].startswith('张 ') and i['level'] == 'R' for i in double['items']), double['items']
days = by_no[29][0]
assert days['verdict'] == 'eqbOnly错', days
assert days['items'] == [{'text': '张', 'level': 'R'}], days['items']
# Rules the task switches off judge nothing.
assert by_no[18][0]['verdict'] == 'eqbOK' and not by_no[18][0]['items']

text = subprocess.run([cli, 'evaluate', out], capture_output=True, text=True)
assert text.returncode == 0, text.stderr
lines = text.stdout.splitlines()
assert lines[0].startswith('total: 错 -'), lines[0]
assert lines[1] == 'lessons: 9 placed, 17 waiting', lines[1]
assert any(l.startswith('#21 ') and l.endswith(': eqbOnly错') for l in lines), lines
assert sum(1 for l in lines if l.startswith('    R 张 ')) == 8, lines

bad = subprocess.run([cli, 'evaluate', invalid], capture_output=True, text=True)
assert bad.returncode == 3, (bad.returncode, bad.stdout)
assert 'validation: failed' in bad.stdout
usage = subprocess.run([cli, 'evaluate'], capture_output=True, text=True)
assert usage.returncode == 2
print('ok')
