# What a save test's folder holds, to compare before and after a command
# that must leave it as it was.
import os
import stat


def snapshot(folder):
    """Every name below folder with what it is: a link's target, a file's bytes."""
    seen = {}
    for root, dirs, files in os.walk(folder):
        for n in dirs + files:
            p = os.path.join(root, n)
            rel = os.path.relpath(p, folder)
            if os.path.islink(p):
                seen[rel] = ('link', os.readlink(p))
            elif os.path.isdir(p):
                seen[rel] = ('dir',)
            elif stat.S_ISREG(os.lstat(p).st_mode):
                seen[rel] = ('file', open(p, 'rb').read())
            else:
                seen[rel] = ('other',)
    return seen
