# The schools whose timetables are pinned by hash (schedule_hashes_test.py)
# and which the assertion mode runs through (schedule_assert_test.py).
import os
import subprocess


def schools(data, school18):
    """name: generator options, or the path of a task file."""
    return {
        'g12-one-week': ['--bans', '12', '--grades', '2', '--seed', '3'],
        'g18-two-weeks-evening': ['--bans', '18', '--grades', '3', '--weeks', '2', '--evening', '2', '--seed', '5'],
        'g16-no-joint-no-rooms': ['--bans', '16', '--grades', '2', '--no-joint', '--no-rooms', '--tmx', '0',
                                  '--days', '6', '--seed', '7'],
        'g24-two-campuses-groups': ['--bans', '24', '--grades', '3', '--xiaos', '2', '--no-joint', '--tmx', '6',
                                    '--group-tables', '--main-subjects', '--good', '1,2', '--best', '2', '--seed', '11'],
        'g20-caps-half-placed': ['--bans', '20', '--grades', '2', '--weeks', '2', '--morning', '5',
                                 '--afternoon', '4', '--evening', '1', '--auto-caps', '--placed', '0.5', '--seed', '13'],
        # The one-week school with 40 alike exclusion groups of two teachers:
        # the lists that grow with the groups are found through a table.
        'g12-same-tmx-40': ['--bans', '12', '--grades', '2', '--seed', '3', '--same-tmx', '40'],
        'valid-task': os.path.join(data, 'valid-task.json'),
        # The realistic school of 18 classes, as the new-task wizard builds it.
        'school-18': school18,
    }


# The half-placed school is also scheduled for its remaining lessons only.
REMAINING = {'g20-caps-half-placed'}


def task_of(name, source, gen, work):
    """The task file of a school: generated into work when made by options."""
    if not isinstance(source, list):
        return source
    task = os.path.join(work, name + '.json')
    g = subprocess.run([gen, *source, task], capture_output=True, text=True)
    assert g.returncode == 0, (name, g.stderr)
    return task
