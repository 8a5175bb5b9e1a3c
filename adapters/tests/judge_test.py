#!/usr/bin/env python3
"""One judging system's package of one checker, put in place and called as
that system does, on the examples and the broken files in tests/files/:
the verdict, the exit code and the exact bytes the system reads back.

    judge_test.py SYSTEM CHECKER JUDGE_DIR SOURCE_DIR

SYSTEM is kattis, domjudge, cms, exitcode or ejudge; JUDGE_DIR is
build/judge, its prebuilt packages <checker>-<CHECKER_PROCESSOR>.
PACKAGE_FORM=source takes the Kattis and DOMjudge source packages, which
each system compiles. CHECKER_EMULATOR (words) runs a cross build's
programs, JUDGEHOST_GXX is the judgehost's g++ where it is not this
machine's, FAULT_VALIDATOR, FAULT_EXITCODE and FAULT_EJUDGE the test-only
checker that faults on request. Each setup_ function below says how its
system installs the package, each run_ function how it calls it. Exits 77
(skipped) when all else passed but the chroot could not be made here.
"""
import atexit, fnmatch, glob, os, re, shutil, signal, subprocess, sys, tempfile, time, zipfile
from collections import namedtuple
from functools import partial
from subprocess import DEVNULL

SYSTEM, CHECKER = sys.argv[1], sys.argv[2]
JUDGE, SOURCE = os.path.abspath(sys.argv[3]), os.path.abspath(sys.argv[4])
FORM = os.environ.get('PACKAGE_FORM', 'prebuilt')
PROCESSOR = os.environ['CHECKER_PROCESSOR']
PACKAGE = f'{CHECKER}-{PROCESSOR}'
EMULATOR = os.environ.get('CHECKER_EMULATOR', '').split()
GROUP = CHECKER == 'groupcheck'
ROOT = os.getuid() == 0
SCRATCH = tempfile.mkdtemp(prefix='judge-test.')
os.chmod(SCRATCH, 0o755)
atexit.register(shutil.rmtree, SCRATCH, True)
CLEAN = {'PATH': '/usr/local/bin:/usr/bin:/bin'}
OWNER_ID, RUN_ID = 61001, 61002


def example(name): return f'{SOURCE}/examples/{name}'
def bad(name): return f'{SOURCE}/adapters/tests/files/{name}'
def proof(name): return f'{SOURCE}/adapters/tests/files/proof/{name}'


FILES, MISSING = bad('')[:-1], f'{SCRATCH}/no-such-file.txt'
INPUT, SAMPLE = example('input.txt'), example('sample.txt')
GOOD = example('group-accepted.txt' if GROUP else 'partition-accepted.txt')
REJECTED = example('group-rejected.txt' if GROUP else 'partition-rejected.txt')
failures, case_name, skip_reason, as_run_user = [], '', '', []


def fail(what):
    failures.append(what)
    print(f'FAIL [{case_name}]: {what}')


def expect(holds, what):
    if not holds:
        fail(what)


def run(argv, stdin=DEVNULL, **options):
    """Exit code, standard output and error; stdin a file's name or a
    descriptor. The output goes through files, of which the first MiB is
    read: a checker that never stops writing fills no memory."""
    if isinstance(stdin, str):
        with open(stdin, 'rb') as f:
            return run(argv, f, **options)
    with open(f'{SCRATCH}/stdout', 'w+b') as out, open(f'{SCRATCH}/stderr', 'w+b') as err:
        code = subprocess.run(argv, stdin=stdin, stdout=out, stderr=err, **options).returncode
        out.seek(0), err.seek(0)
        return subprocess.CompletedProcess(argv, code, out.read(1 << 20), err.read(1 << 20))


def read(path):
    try:
        with open(path, 'rb') as f:
            return f.read()
    except OSError:
        return None


def text(data): return (data or b'').decode('utf-8', 'replace')
def first_line(data): return text(data).split('\n')[0]


def checker_lines(message):
    """The checker's own lines of a jury's message: not empty, not the proof's."""
    return [line for line in text(message).split('\n') if line and not line.startswith('proof: ')]


def place(source, target):
    """A copy of a file, an empty directory for a directory, nothing for a missing file."""
    if os.path.isdir(source):
        os.mkdir(target)
    elif os.path.exists(source):
        shutil.copy(source, target)


def fake_uname(folder, machine):
    """FOLDER/uname, which says MACHINE to uname -m."""
    os.makedirs(folder, mode=0o755, exist_ok=True)
    with open(f'{folder}/uname', 'w') as f:
        f.write(f'#!/bin/sh\ncase $1 in -m) echo {machine} ;; *) echo Linux ;; esac\n')
    os.chmod(f'{folder}/uname', 0o755)
    return folder


# --- The judgehost's tools, and another processor refused ----------------

# The judgehost's own tools where they are not this machine's, first in
# PATH and bound over /usr/bin/<tool> in the chroot: its g++, and for an
# emulated build a uname -m that says the packages' processor.
TOOLS = f'{SCRATCH}/judgehost-bin'
os.mkdir(TOOLS, 0o755)
if os.environ.get('JUDGEHOST_GXX'):
    shutil.copy(os.environ['JUDGEHOST_GXX'], f'{TOOLS}/g++')
    os.chmod(f'{TOOLS}/g++', 0o755)
if EMULATOR:
    fake_uname(TOOLS, PROCESSOR)
BUILD_PATH = (f'{TOOLS}:' if os.listdir(TOOLS) else '') + '/usr/bin:/bin'
RISCV64, I686 = fake_uname(f'{SCRATCH}/riscv64-bin', 'riscv64'), fake_uname(f'{SCRATCH}/i686-bin', 'i686')
# A machine whose uname -m says nothing: not refused.
UNTOLD = fake_uname(f'{SCRATCH}/untold-bin', '')
REFUSAL = (f'build: this package holds {CHECKER} built for {PROCESSOR} Linux, and this machine is riscv64 (uname -m).\n'
           f'build: the source package builds on every processor: kattis-source/{CHECKER}/ for Kattis, '
           f'domjudge/{CHECKER}-source.zip for DOMjudge, in build/judge/.\n').encode()


def refused_build(got):
    expect(got.returncode != 0, 'build on riscv64: exit code 0')
    expect(got.stderr == REFUSAL, f'build on riscv64 said {text(got.stderr)!r}')


NAMESPACE = ['unshare', '--mount', '--propagation', 'private', 'sh', '-c']
# A sandbox's start, in a mount namespace of its own with the chroot's
# folder as $1: the system's bin, lib, lib64 and usr, its /dev and a /proc,
# nothing else (exit 90 when a mount fails, 91 when /etc is there).
CHROOT = '''
  root=$1
  for d in bin lib lib64 usr; do
    if [ -L "/$d" ]; then ln -sfn "$(readlink "/$d")" "$root/$d"
    elif [ -d "/$d" ]; then mkdir -p "$root/$d" && mount --bind "/$d" "$root/$d" || exit 90
    fi
  done
  mkdir -p "$root/dev" "$root/proc" || exit 90
  mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" || exit 90
'''
MOUNT_FAULTS = {90: "the {}'s mounts could not be made", 91: 'the {} has /etc'}


def probe_chroot():
    """Why a chroot with proc and bind mounts cannot be made here, or ''."""
    if not ROOT:
        return 'not root: the chroot cannot be made'
    if not shutil.which('unshare'):
        return 'unshare is not installed: the chroot cannot be made'
    if run(['unshare', '--mount', 'true']).returncode:
        return 'unshare --mount is refused here: the chroot cannot be made'
    # Some containers allow the namespace but not the mounts in it.
    probe = f'{SCRATCH}/probe'
    os.makedirs(f'{probe}/proc'), os.makedirs(f'{probe}/usr')
    if run(NAMESPACE + ['mount -t proc proc "$1/proc" && mount --bind /usr "$1/usr"', 'sh', probe]).returncode:
        return 'proc and bind mounts are refused in a mount namespace here: the chroot cannot be made'
    return ''


# --- Putting each package in place, as its system does; each gives the
# --- program the system calls.

def setup_kattis():
    """The output validator's folder in a problem package, its build run
    there: first where uname -m says riscv64, which it refuses, for i386
    where it says i686, and where it says nothing, both of which it takes.
    The source form compiled with problemtools' C++ line."""
    validator = f'{SCRATCH}/problem/output_validators/{CHECKER}'
    def on(path): return {**os.environ, 'PATH': f'{path}:{os.environ["PATH"]}'}
    if FORM == 'source':
        shutil.copytree(f'{JUDGE}/kattis-source/{CHECKER}', validator)
        sources = [os.path.basename(p) for p in glob.glob(f'{validator}/*.cpp')]
        if subprocess.run(['g++', '-g', '-O2', '-std=gnu++23', '-static', '-o', 'run', *sources, '-lrt',
                           '-Wl,--whole-archive', '-lpthread', '-Wl,--no-whole-archive'],
                          cwd=validator, env=on(BUILD_PATH)).returncode:
            fail("the output validator's source does not compile")
    else:
        shutil.copytree(f'{JUDGE}/kattis/{PACKAGE}', validator)
        os.chmod(f'{validator}/run', 0o644)
        refused_build(run(['./build'], cwd=validator, env=on(RISCV64)))
        expect(not os.access(f'{validator}/run', os.X_OK), 'build on riscv64 gave run its mode')
        if PROCESSOR == 'i386':
            expect(subprocess.run(['./build'], cwd=validator, env=on(I686)).returncode == 0, 'build on i686 failed')
            os.chmod(f'{validator}/run', 0o644)
        expect(subprocess.run(['./build'], cwd=validator, env=on(UNTOLD)).returncode == 0,
               'build where uname -m says nothing failed')
        expect(os.access(f'{validator}/run', os.X_OK), 'build where uname -m says nothing left run without its mode')
        os.chmod(f'{validator}/run', 0o644)
        expect(subprocess.run(['./build'], cwd=validator, env=on(BUILD_PATH)).returncode == 0,
               'build of the output validator failed')
    expect(os.access(f'{validator}/run', os.X_OK), 'run is not executable after build')
    return f'{validator}/run'


def domjudge_build(validator, tools):
    """./build as the judgehost runs it, the programs in TOOLS standing for
    its own: as the run user under a cleared environment, in the chroot
    with the directory as /build (outside it when the chroot cannot be
    made; not as root, as the files' owner)."""
    if not ROOT:
        return run(['./build'], cwd=validator, env={'PATH': f'{tools}:{BUILD_PATH}'})
    if skip_reason:
        return run(as_run_user + ['env', '-i', f'PATH={tools}:{BUILD_PATH}', 'sh', '-c', 'cd "$1" && ./build',
                                  'sh', validator])
    return run(NAMESPACE + [CHROOT + '''
      for tool in $4; do
        target=/usr/bin/$tool
        [ -e "$target" ] || target=/bin/$tool
        mount --bind "$3/$tool" "$root$target" || exit 90
      done
      [ -e "$root/etc" ] && exit 91
      exec chroot "$root" /usr/bin/setpriv --reuid="$2" --regid="$2" --clear-groups \\
        /usr/bin/env -i PATH=/usr/bin:/bin /bin/sh -c "cd /build && ./build"''',
                            'sh', os.path.dirname(validator), str(RUN_ID), tools, ' '.join(os.listdir(tools))])


def setup_domjudge():
    """The zip unpacked into a directory anyone may write, its files the
    judgedaemon's user's, no mode kept but build's and run's; build run
    first with a uname that says riscv64, which it refuses."""
    global skip_reason, as_run_user
    skip_reason = probe_chroot()
    validator = f'{SCRATCH}/judgehost/build'
    os.makedirs(validator)
    zip_name = f'{CHECKER}-source.zip' if FORM == 'source' else f'{PACKAGE}.zip'
    with zipfile.ZipFile(f'{JUDGE}/domjudge/{zip_name}') as package:
        package.extractall(validator)
    for folder, folders, names in os.walk(validator):
        for name in names:
            os.chmod(f'{folder}/{name}', 0o755 if folder == validator and name in ('build', 'run') else 0)
        for name in [folder] + [f'{folder}/{n}' for n in folders + names] if ROOT else ():
            os.chown(name, OWNER_ID, OWNER_ID)
    if not ROOT:
        print("not root: build runs as the files' owner, not as another user")
    else:
        as_run_user = ['setpriv', f'--reuid={RUN_ID}', f'--regid={RUN_ID}', '--clear-groups']
        os.chmod(validator, 0o777)
        if skip_reason:
            print(f'the chroot is skipped ({skip_reason}); build runs as the run user outside it')
    for tools in [RISCV64, TOOLS] if FORM == 'prebuilt' else [TOOLS]:
        got = domjudge_build(validator, tools)
        if got.returncode in MOUNT_FAULTS:
            fail(MOUNT_FAULTS[got.returncode].format('chroot'))
        elif tools == RISCV64:
            refused_build(got)
        elif got.returncode:
            print(text(got.stderr))
            fail(f'build of the compare script failed as the run user: exit code {got.returncode}')
    expect(run((as_run_user or ['env']) + ['test', '-x', f'{validator}/run']).returncode == 0,
           'run is not executable after build')
    return f'{validator}/run'


def setup_cms():
    """The checker alone, with CMS's three files, in the sandbox's box."""
    global skip_reason
    if not os.path.isfile(f'{JUDGE}/cms/{PACKAGE}'):
        sys.exit(f'no {JUDGE}/cms/{PACKAGE}')
    skip_reason = probe_chroot()
    return f'{JUDGE}/cms/{PACKAGE}'


def setup_exitcode(): return f'{JUDGE}/exitcode/{PACKAGE}'
def setup_ejudge(): return f'{JUDGE}/ejudge/{PACKAGE}'


# --- Calling each package, as its system does: the verdict as one word,
# --- the deciding line's bytes as the contestant gets them, what the jury
# --- reads, and standard error.
Run = namedtuple('Run', 'verdict deciding message stderr')


def run_validator(program, input, sample, answer):
    """Kattis: run INPUT JUDGE_ANSWER feedback/ [flags] < ANSWER from another
    directory. DOMjudge: as the run user under env -i, in the test case's
    directory, run testdata.in testdata.ans feedback/ < program.out."""
    case = f'{SCRATCH}/case'
    shutil.rmtree(case, ignore_errors=True)
    os.makedirs(f'{case}/feedback')
    if SYSTEM == 'kattis':
        got = run(EMULATOR + [program, input, sample, 'feedback/', 'case_sensitive', 'space_change_sensitive'],
                  stdin=answer, cwd=case)
    else:
        place(input, f'{case}/testdata.in')
        place(sample, f'{case}/testdata.ans')
        os.chmod(f'{case}/feedback', 0o777)
        got = run((as_run_user or ['env']) + ['env', '-i', f'PATH={CLEAN["PATH"]}',
                                              'TMPDIR=/nonexistent/judgehost-tmp', *EMULATOR, program,
                                              'testdata.in', 'testdata.ans', 'feedback/'], stdin=answer, cwd=case)
    message, team = read(f'{case}/feedback/judgemessage.txt'), read(f'{case}/feedback/teammessage.txt')
    verdict = {42: 'accepted', 43: 'rejected', 1: 'judge'}.get(got.returncode, f'exit code {got.returncode}')
    expect(message, 'no judgemessage.txt')
    if verdict == 'judge':
        expect(team is None, 'teammessage.txt for a judge error')
        team = got.stderr.split(b'\n')[0] + b'\n'
    expect(not got.stdout, 'wrote to standard output')
    return Run(verdict, team or b'', message or b'', got.stderr)


run_kattis = run_domjudge = run_validator


def run_cms(program, input, sample, answer, kind=None):
    """./checker input.txt correct_output.txt user_output.txt [batch|outputonly]
    as nobody in a chroot of only what the sandbox mounts, the box its
    read-only /tmp, HOME=/tmp (in the box itself when there is no chroot).
    Standard error: the deciding line, then the jury's, ADMIN_MESSAGE: each."""
    box = f'{SCRATCH}/box' if skip_reason else f'{SCRATCH}/root/tmp'
    shutil.rmtree(box, ignore_errors=True)
    os.makedirs(box)
    shutil.copy(program, f'{box}/checker')
    for source, name in ((input, 'input.txt'), (sample, 'correct_output.txt'), (answer, 'user_output.txt')):
        place(source, f'{box}/{name}')
    call = EMULATOR + ['./checker', 'input.txt', 'correct_output.txt', 'user_output.txt'] + ([kind] if kind else [])
    if skip_reason:
        got = run(['env', '-i', f'HOME={box}', *call], cwd=box)
    else:
        got = run(NAMESPACE + [CHROOT + '''
          mount --bind "$root/tmp" "$root/tmp" && mount -o remount,bind,ro "$root/tmp" || exit 90
          [ -e "$root/etc" ] && exit 91
          ls -A "$root" | sort | tr "\\n" " " >"$2"
          ls -A "$root/tmp" | sort | tr "\\n" " " >"$3"
          shift 3
          exec chroot --userspec=65534:65534 "$root" /usr/bin/env -i --chdir=/tmp HOME=/tmp PATH=/usr/bin:/bin "$@"
          ''', 'sh', os.path.dirname(box), f'{SCRATCH}/root-list', f'{SCRATCH}/box-list', *call])
        if got.returncode in MOUNT_FAULTS:
            fail(MOUNT_FAULTS[got.returncode].format('sandbox'))
        want_box = ' '.join(['checker'] + [name for name in ('correct_output.txt', 'input.txt', 'user_output.txt')
                                           if os.path.exists(f'{box}/{name}')]) + ' '
        want_root = 'bin dev lib lib64 proc tmp usr ' if os.path.exists('/lib64') else 'bin dev lib proc tmp usr '
        box_list, root_list = text(read(f'{SCRATCH}/box-list')), text(read(f'{SCRATCH}/root-list'))
        expect(box_list == want_box, f'the box holds {box_list!r}, want {want_box!r}')
        expect(root_list == want_root, f"the sandbox's root holds {root_list!r}, want {want_root!r}")
    score = first_line(got.stdout)
    deciding, _, administrators = got.stderr.partition(b'\n')
    lines = administrators.splitlines(keepends=True)
    expect(lines, 'no ADMIN_MESSAGE: line on standard error')
    others = [line for line in lines if not line.startswith(b'ADMIN_MESSAGE: ')]
    expect(not others, f'lines on standard error that CMS would warn of: {text(b"".join(others[:3]))}')
    # Each of the jury's lines ends with a full stop there, as CMS joins them.
    message = b''.join(re.sub(rb'^ADMIN_MESSAGE: |\.(?=\n?$)', b'', line) for line in lines)
    verdict = {(0, '1.0'): 'accepted', (0, '0.0'): 'rejected', (1, ''): 'judge'}.get(
        (got.returncode, score), f"exit code {got.returncode}, score '{score}'")
    expect(got.stdout.count(b'\n') <= 1, 'more than the score on standard output')
    return Run(verdict, deciding + b'\n', message, got.stderr)


def run_by_code(codes, argv):
    """A front-end that tells its verdict by the exit code, the four CODES,
    under env -i; a verdict ends the checker's lines, an explanation opens them."""
    got = run(EMULATOR + argv, env=CLEAN)
    verdict = dict(zip(codes, ('accepted', 'rejected', 'malformed', 'judge'))).get(
        got.returncode, f'exit code {got.returncode}')
    lines = checker_lines(got.stderr) if verdict in ('accepted', 'rejected') else [first_line(got.stderr)]
    expect(not got.stdout, 'wrote to standard output')
    return Run(verdict, ((lines or [''])[-1] + '\n').encode(), got.stderr, got.stderr)


# testlib's order: input, the contestant's output, the jury's answer; the
# test's set and group where a system of its kind puts them, or anywhere
# (a NAME is taken whatever it looks like).
EXITCODE_SETS = {'': lambda i, o, c: [i, o, c],
                 'between': lambda i, o, c: ['--testset', 'tests', i, o, '--group', '2', c],
                 'after': lambda i, o, c: [i, o, c, '--group', '--testset', '--testset', '-appes']}


def run_exitcode(program, input, sample, answer, sets=''):
    return run_by_code((0, 1, 2, 3), [program] + EXITCODE_SETS[sets](input, answer, sample))


def run_ejudge(program, input, sample, answer, correct=True, extra=()):
    """checker INPUT OUTPUT [CORRECT (use_corr)] [INFO (use_info) [TGZDIR WORKDIR (use_tgz)]]"""
    return run_by_code((0, 5, 4, 6), [program, input, answer] + ([sample] if correct else []) + list(extra))


# --- The verdicts -------------------------------------------------------

# name, input, sample (.ans), answer, verdict, deciding line, its English
# (for judge, the jury's line as a pattern).
NOT_FOUND = '*, run-time error 2: a file does not exist'
NOT_READABLE = '*, run-time error 5: a file cannot be read (access denied or a directory)'
UNREADABLE = ('malformed', 'Väljundfailis on loetamatu arv', 'the output file holds an unreadable number')
EMPTY = ('malformed', 'Väljundfail on tühi', 'the output file is empty')
BROKEN_FILES = [
    ('unreadable', INPUT, GOOD, bad('answer_bad_number.txt'), *UNREADABLE),
    ('empty', INPUT, GOOD, bad('empty.txt'), *EMPTY),
    ('blank', INPUT, GOOD, bad('answer_blank.txt'), *EMPTY),
    ('blank-crlf', INPUT, GOOD, bad('answer_blank_crlf.txt'), *EMPTY),
    ('input-directory', FILES, GOOD, GOOD, 'judge', f'judge error: in the input file {NOT_READABLE}', None),
    ('input-missing', MISSING, GOOD, GOOD, 'judge', f'judge error: in the input file {NOT_FOUND}', None),
    ('input-broken', bad('input_short.txt'), GOOD, GOOD, 'judge',
     'judge error: in the input file *, run-time error 106: a number cannot be read', None),
    ('input-too-large', bad('input_too_large.txt'), GOOD, GOOD, 'judge',
     "judge error: in the input file *, run-time error 201: the input exceeds the checker's limits of 100", None),
]
ACCEPTED = ('accepted', 'Korras', 'accepted')
if GROUP:
    VERDICTS = [
        ('accepted', INPUT, GOOD, GOOD, *ACCEPTED),
        ('rejected', INPUT, GOOD, REJECTED, 'rejected', 'Külalised 2 ja 1 ei või olla samas grupis',
         'guests 2 and 1 may not be in the same group'),
        *BROKEN_FILES,
        # groupcheck has no use for the jury's answer: a broken one changes nothing.
        ('sample-broken', INPUT, bad('empty.txt'), GOOD, *ACCEPTED)]
else:
    PAIR_1_2 = ('rejected', 'Külalised 1 ja 2 ei või olla samas grupis', 'guests 1 and 2 may not be in the same group')
    VERDICTS = [
        ('accepted', INPUT, GOOD, GOOD, *ACCEPTED),
        ('rejected', INPUT, GOOD, REJECTED, *PAIR_1_2),
        ('group-count', INPUT, GOOD, bad('partition_three_groups.txt'), 'rejected', 'Gruppide arv 3, peaks olema 2',
         'number of groups 3, should be 2'),
        *BROKEN_FILES,
        ('sample-broken', INPUT, bad('empty.txt'), GOOD, 'judge',
         "judge error: in the jury's answer file *, run-time error 106: a number cannot be read", None),
        ('sample-missing', INPUT, MISSING, GOOD, 'judge', f"judge error: in the jury's answer file {NOT_FOUND}", None),
        # A rejected or malformed answer never opens the jury's answer.
        ('rejected-sample-missing', INPUT, MISSING, REJECTED, *PAIR_1_2),
        ('unreadable-sample-missing', INPUT, MISSING, bad('answer_bad_number.txt'), *UNREADABLE)]
# For CMS, 0/1/2/3 and ejudge the contestant's output is a file: none, or a
# directory, is the contestant's presentation error, and the jury's second
# line says why (ejudge's contestant reads all it writes: the line alone).
NO_OUTPUT = [('answer-missing', MISSING, 'run-time error 2: a file does not exist'),
             ('answer-directory', FILES, 'run-time error 5: a file cannot be read (access denied or a directory)')]


def check(run_package, name, input, sample, answer, verdict, deciding, english):
    global case_name
    case_name = f'{SYSTEM}{variant} {CHECKER}: {name}'
    got = run_package(input, sample, answer)
    # Only 0/1/2/3 and ejudge tell a malformed answer from a wrong one.
    want = 'rejected' if verdict == 'malformed' and SYSTEM not in ('exitcode', 'ejudge') else verdict
    expect(got.verdict == want, f'verdict: want {want}, got {got.verdict}')
    # The contestant reads the English in brackets, but for 0/1/2/3, whose
    # standard error is the jury's.
    shown = deciding if SYSTEM == 'exitcode' or verdict == 'judge' else f'{deciding} ({english})'
    got_deciding = text(got.deciding).rstrip('\n')
    expect(fnmatch.fnmatchcase(got_deciding, shown), f'deciding line {got_deciding!r}, want {shown!r}')
    # The jury's message, UTF-8 without CR, ends with the deciding line of a
    # verdict, before any proof; an explanation opens it.
    if verdict in ('accepted', 'rejected'):
        line, where = (checker_lines(got.message) or [''])[-1], 'last'
    else:
        line, where = first_line(got.message), 'first'
    want_line = got_deciding if verdict == 'judge' else shown if SYSTEM == 'ejudge' else deciding
    expect(line == want_line, f"the message's {where} line is {line!r}, not {want_line!r}")
    expect(b'\r' not in got.message + got.deciding, 'CR in the message')
    expect(text(got.message).encode() == got.message, 'the message is not UTF-8')  # else bytes were replaced
    return got


def verdict_table(run_package):
    for case in VERDICTS:
        check(run_package, *case)
    for name, answer, reason in NO_OUTPUT if SYSTEM in ('cms', 'exitcode', 'ejudge') else ():
        got = check(run_package, name, INPUT, GOOD, answer, 'malformed', 'Väljundfaili ei saa avada',
                    'the output file cannot be opened')
        shown = 'user_output.txt' if SYSTEM == 'cms' else answer
        want = '' if SYSTEM == 'ejudge' else f"the contestant's output {shown} cannot be opened, {reason}"
        second = (text(got.message).split('\n') + [''])[1]
        expect(second == want, f"the jury's second line is {second!r}, want {want!r}")


case_name = f'{SYSTEM} {CHECKER}: install'
PROGRAM = globals()[f'setup_{SYSTEM}']()
RUN = partial(globals()[f'run_{SYSTEM}'], PROGRAM)
# Each system's other calls: CMS's BatchAndOutput kind changes nothing;
# 0/1/2/3's set and group; ejudge's use_info and use_tgz add arguments
# never read, and without use_corr no correct answer, which groupcheck
# does not need.
INFO, TGZ = f'{SCRATCH}/no-such-info.txt', [f'{SCRATCH}/no-such-tgz', f'{SCRATCH}/no-such-work']
VARIANTS = {'': RUN}
if SYSTEM == 'cms':
    VARIANTS.update({f' ({kind})': partial(RUN, kind=kind) for kind in ('batch', 'outputonly')})
if SYSTEM == 'exitcode':
    VARIANTS.update({f' (--testset and --group {sets})': partial(RUN, sets=sets) for sets in ('between', 'after')})
if SYSTEM == 'ejudge':
    VARIANTS.update({f' (with {len(extra)} more)': partial(RUN, extra=extra) for extra in ([INFO], [INFO] + TGZ)})
    VARIANTS.update({f' (no CORRECT, {len(extra)} more)': partial(RUN, correct=False, extra=extra)
                     for extra in ([], [INFO], [INFO] + TGZ) if GROUP})
for variant, run_package in VARIANTS.items():
    verdict_table(run_package)
variant = ''

# A processor fault in the checker is the jury's, whatever file it was
# reading: the test-only checker that faults on request (its first argument
# names the fault), behind the same front-end.
if GROUP and SYSTEM in ('kattis', 'exitcode', 'ejudge'):
    os.mkdir(f'{SCRATCH}/faulting')
    shutil.copy(os.environ['FAULT_VALIDATOR'], f'{SCRATCH}/faulting/run')
    faulting = {'kattis': f'{SCRATCH}/faulting/run', 'exitcode': os.environ['FAULT_EXITCODE'],
                'ejudge': os.environ['FAULT_EJUDGE']}[SYSTEM]
    # Integer division never traps on aarch64: an illegal instruction instead.
    for name, fault, code in [('fault-null', 'null', 216), ('fault-illegal', 'illegal', 217) if PROCESSOR == 'aarch64'
                              else ('fault-division', 'integer-division', 200)]:
        check(partial(globals()[f'run_{SYSTEM}'], faulting), name, fault, SAMPLE, SAMPLE, 'judge',
              f'judge error: run-time error {code}: a processor fault in the checker', None)

# --- The jury's message and the contestant's line, byte for byte --------

# Each kind of rejection: the jury's text is the checker's lines in UTF-8
# with LF line ends, then the proof, nothing else (judgemessage.txt,
# 0/1/2/3's standard error, CMS's ADMIN_MESSAGE: lines); the contestant's
# line in both languages (teammessage.txt, CMS's first line of standard
# error, the 0/1/2/3 result file, ejudge's standard error, all of it).
SAME = 'Külalised {} ja {} ei või olla samas grupis'
PAIR = SAME + ' (guests {} and {} may not be in the same group)'
if GROUP:
    PROOFS = [  # name, input, answer (the jury's too), the jury's text, the contestant's line
        ('rejected', INPUT, REJECTED, SAME.format(2, 1) + '\nproof: members 1 and 2 on line 2 of the answer, guests '
         '2 and 1, are joined by the acquaintance pair 2 1 (input line 2)\n', PAIR.format(2, 1, 2, 1)),
        ('chain', proof('chain_input.txt'), proof('chain_answer.txt'),
         SAME.format(1, 4) + '\nproof: members 1 and 2 on line 2 of the answer, guests 1 and 4, are joined by the '
         'acquaintance pairs 1 2 (input line 2), 2 3 (input line 4), 3 4 (input line 5)\n', PAIR.format(1, 4, 1, 4)),
        # N and M on two lines, an empty line, CR LF; the shortest chain is
        # the last pair, written the other way round.
        ('shortest', proof('shortcut_input.txt'), proof('shortcut_answer.txt'),
         SAME.format(1, 4) + '\nproof: members 1 and 2 on line 2 of the answer, guests 1 and 4, are joined by the '
         'acquaintance pair 1 4 (input line 7)\n', PAIR.format(1, 4, 1, 4)),
        # Through a guest above N, whom the pairs may name.
        ('above-n', proof('above_n_input.txt'), proof('above_n_answer.txt'),
         SAME.format(1, 2) + '\nproof: members 1 and 2 on line 2 of the answer, guests 1 and 2, are joined by the '
         "acquaintance pairs 1 5 (input line 2), 5 2 (input line 3)\nproof: the test's fault, beside the task's "
         'verdict: input line 2 names guest 5, above N = 3\n', PAIR.format(1, 2, 1, 2)),
        ('twice', INPUT, proof('twice_answer.txt'),
         SAME.format(3, 3) + '\nproof: members 1 and 2 on line 2 of the answer both name guest 3\n',
         SAME.format(3, 3) + ': külaline 3 on grupis kaks korda (guest 3 is named twice in the group)'),
        ('missing', proof('missing_input.txt'), proof('missing_answer.txt'),
         'Grupp kooskõlaline\nGrupi suurus 2, peaks olema 4\nproof: the count on line 1 of the answer is 2, and the '
         'guests fall into 4 components; 2 have no member, each shown by its lowest guest: 5 6\n',
         'Grupi suurus 2, peaks olema 4 (group size 2, should be 4)'),
        ('no-member', proof('lonely_input.txt'), proof('empty_group_answer.txt'),
         'Grupp kooskõlaline\nGrupi suurus 0, peaks olema 3\nproof: the count on line 1 of the answer is 0, and the '
         'guests fall into 3 components; 3 have no member, each shown by its lowest guest: 1 2 3\n',
         'Grupi suurus 0, peaks olema 3 (group size 0, should be 3)'),
        # A place in the answer for each rejection that has one.
        ('none', INPUT, proof('above_n_input.txt'),
         'Liigsed sümbolid rea lõpus\nLubamatu grupiliige 5\nproof: member 2 on line 2 of the answer is 5, outside 1 '
         'to N = 4\n', 'Lubamatu grupiliige 5 (invalid group member 5)'),
        ('none-early-end', INPUT, proof('three_two_answer.txt'), 'Enneaegne rea lõpp\nproof: line 2 of the answer '
         'ends before member 3\n', 'Enneaegne rea lõpp (premature end of line)'),
        ('none-size', INPUT, proof('size_101_answer.txt'),
         'Lubamatu grupi suurus 101\nproof: the count on line 1 of the answer is 101, above 100, the most guests a '
         'test has\n', 'Lubamatu grupi suurus 101 (invalid group size 101)'),
    ]
    PROOFS = [(name, i, answer, answer, jury, line) for name, i, answer, jury, line in PROOFS]
else:
    TOO_MANY = ("Grupid kooskõlalised\nGruppide arv {0}, peaks olema 2\nproof: the count on line 1 of the answer "
                "states {0} groups, the jury's answer 2; the guests are in {1} groups: {2}\n")
    PROOFS = [  # name, input, the jury's answer, the contestant's, the jury's text, the contestant's line
        ('pair', INPUT, GOOD, proof('partition_1122.txt'), SAME.format(1, 2) + '\nproof: the acquaintance pair 1 2 '
         'on input line 2 lies in group 1: entries 1 and 2 on line 2 of the answer\n', PAIR.format(1, 2, 1, 2)),
        # The third pair, after an empty line, with CR LF.
        ('third-pair', proof('third_pair_input.txt'), GOOD, proof('partition_1122.txt'), SAME.format(3, 4) +
         '\nproof: the acquaintance pair 3 4 on input line 5 lies in group 2: entries 3 and 4 on line 2 of the '
         'answer\n', PAIR.format(3, 4, 3, 4)),
        ('self-pair', proof('self_pair_input.txt'), GOOD, proof('partition_11.txt'), SAME.format(2, 2) +
         "\nproof: the test's fault, beside the task's verdict: input line 2 pairs guest 2 with itself, which no "
         'answer can pass\n', SAME.format(2, 2) + ': külaline 2 on paaris kaks korda (guest 2 is paired with itself)'),
        ('pair-above-n', proof('pair_above_n_input.txt'), GOOD, proof('partition_11.txt'), SAME.format(3, 4) +
         "\nproof: the test's fault, beside the task's verdict: input line 2 pairs guests 3 and 4, both above N = 2, "
         'which no answer can pass\n', PAIR.format(3, 4, 3, 4)),
        ('count', INPUT, GOOD, bad('partition_three_groups.txt'), TOO_MANY.format(3, 3, '1 2 3'),
         'Gruppide arv 3, peaks olema 2 (number of groups 3, should be 2)'),
        ('none-group', INPUT, GOOD, proof('partition_group_3.txt'), 'Lubamatu grupp 3\nproof: entry 3 on line 2 of '
         'the answer, the group of guest 3, is 3, outside 1 to K, the count on line 1\n',
         'Lubamatu grupp 3 (invalid group 3)'),
        # Groups 2 and 3 hold nobody.
        ('count-empty-groups', INPUT, GOOD, proof('partition_five_two_used.txt'), TOO_MANY.format(5, 2, '1 4'),
         'Gruppide arv 5, peaks olema 2 (number of groups 5, should be 2)')]
for name, input, sample, answer, jury, contestant in PROOFS:
    case_name = f'{SYSTEM} {CHECKER}: proof, {name}'
    got = RUN(input, sample, answer)
    expect(got.verdict == 'rejected', f'verdict: want rejected, got {got.verdict}')
    if SYSTEM != 'ejudge':
        expect(got.message == jury.encode(), f"the jury's text is {text(got.message)!r}, want {jury!r}")
    if SYSTEM == 'cms':
        want = contestant + '\n' + ''.join(f'ADMIN_MESSAGE: {line}.\n' for line in jury.splitlines())
        expect(got.stderr == want.encode(), f'standard error {text(got.stderr)!r}, want {want!r}')
    seen = got.message if SYSTEM == 'ejudge' else got.deciding
    if SYSTEM == 'exitcode':
        run(EMULATOR + [PROGRAM, input, answer, sample, f'{SCRATCH}/proof_result'], env=CLEAN)
        seen = read(f'{SCRATCH}/proof_result') or b''
    expect(seen == (contestant + '\n').encode(), f"the contestant's line is {text(seen)!r}, want {contestant!r}")

# The report of a jury's fault stays in the message, for the jury: the
# explanation, then the report as the checker wrote it (its first line, the
# call chain, a blank line); ejudge, whose contestant may read it, writes
# the explanation alone.
case_name = f'{SYSTEM} {CHECKER}: report kept'
got = RUN(MISSING, SAMPLE, SAMPLE)
REPORT = r'judge error: in the input file .*, run-time error 2: a file does not exist\n'
if SYSTEM != 'ejudge':
    REPORT += r'Runtime error 2 at 0x[0-9A-F]{8}\n(  0x[0-9A-F]{8}\n)+\n'
expect(re.fullmatch(REPORT.encode(), got.message),
       f'the message is not the explanation and then the report: {text(got.message)!r}')

# --- The judge's own faults ---------------------------------------------

# A wrong invocation is the judge's fault in every convention: the usage
# line, naming the documentation, and the judge error code. One argument
# too few, too many, or a word where the convention has its own.
RESULT = f'{SCRATCH}/result'
WRONG = [('', [INPUT] if SYSTEM == 'ejudge' and GROUP else [INPUT, SAMPLE])] + {
    'cms': [(f", fourth argument '{extra}'", [INPUT, SAMPLE, SAMPLE, extra]) for extra in ('interactive', '', 'Batch')]
    + [(', five arguments', [INPUT, SAMPLE, SAMPLE, 'batch', 'batch'])],
    # Only the set and the group are taken out, and only with a name.
    'exitcode': [(', five arguments without -appes', [INPUT, SAMPLE, SAMPLE, RESULT, '-xml']),
                 (', six arguments', [INPUT, SAMPLE, SAMPLE, RESULT, '-appes', 'extra']),
                 (', another option', [INPUT, SAMPLE, SAMPLE, '--points', '5']),
                 (', --testset without its name', [INPUT, SAMPLE, SAMPLE, RESULT, '--testset']),
                 (', --group without its name', ['--group'])],
    'ejudge': [(', seven arguments', [INPUT] + [SAMPLE] * 6)]}.get(SYSTEM, [])
WRONG_CODE = {'exitcode': 3, 'ejudge': 6}.get(SYSTEM, 1)
for name, arguments in WRONG:
    case_name = f'{SYSTEM} {CHECKER}: wrong invocation{name}'
    got = run(EMULATOR + [PROGRAM] + arguments, env=CLEAN)
    expect(got.returncode == WRONG_CODE, f'exit code {got.returncode}, want {WRONG_CODE}')
    expect(not got.stdout, 'wrote to standard output')
    expect(re.search(rb'^usage: ', got.stderr, re.M), 'no usage line')
    expect(b'adapters/README.md of the source, installed as <prefix>/share/doc/guestcheckers/adapters/README.md.'
           in got.stderr, 'the usage does not name the documentation')
expect(not os.path.exists(RESULT), 'a wrong invocation wrote the result file')

# Around a validator: a feedback directory that is not there, a
# teammessage.txt that cannot be written (a directory of that name, not
# even by root), a standard input closed or a directory (the reader's 106
# where a number is due, explained by the failed read), feedback files
# there already and longer, which are emptied.
if SYSTEM in ('kattis', 'domjudge'):
    os.makedirs(f'{SCRATCH}/team/teammessage.txt')
    for folder in ('closed', 'directory-input', 'used'):
        os.mkdir(f'{SCRATCH}/{folder}')
    for name in ('judgemessage.txt', 'teammessage.txt'):
        with open(f'{SCRATCH}/used/{name}', 'w') as f:
            f.write('0' * 300 + '\n')
    DIRECTORY_106 = ("judge error: in the contestant's output (standard input), run-time error 106: a number cannot be "
                     'read, after a read that failed with code 5\n').encode()
    def whole(data): return rb'\A' + re.escape(data if isinstance(data, bytes) else data.encode()) + rb'\Z'
    # name, feedback directory, standard input, exit code, then patterns
    # searched for (line by line) in standard error and in the files written
    FEEDBACK = [
        ('no feedback directory', 'no-such-dir', GOOD, 1, rb'^judge error: cannot write judgemessage\.txt', {}),
        ('teammessage.txt not writable', 'team', GOOD, 1,
         whole(b'judge error: cannot write teammessage.txt in the feedback directory\n'), {'judgemessage.txt': rb'.'}),
        ('standard input closed', 'closed', None, 1, b'',
         {'judgemessage.txt': rb"^judge error: in the contestant's output \(standard input\), run-time error "}),
        ('standard input a directory', 'directory-input', os.open(FILES, os.O_RDONLY), 1,
         whole(DIRECTORY_106), {'judgemessage.txt': rb'\A' + re.escape(DIRECTORY_106)}),
        ('feedback files there already', 'used', GOOD, 42, b'',
         {'judgemessage.txt': whole(('Grupp kooskõlaline\nKorras\n' if GROUP else 'Grupid kooskõlalised\nKorras\n')),
          'teammessage.txt': whole('Korras (accepted)\n')})]
    for name, folder, stdin, code, stderr, wrote in FEEDBACK:
        case_name = f'{SYSTEM} {CHECKER}: {name}'
        got = run(EMULATOR + [PROGRAM, INPUT, GOOD, f'{SCRATCH}/{folder}'], stdin=stdin, env=CLEAN,
                  preexec_fn=(lambda: os.close(0)) if stdin is None else None)
        expect(got.returncode == code, f'exit code {got.returncode}, want {code}')
        expect(re.search(stderr, got.stderr, re.M), f'standard error {text(got.stderr)!r}')
        for file, want in wrote.items():
            written = read(f'{SCRATCH}/{folder}/{file}') or b''
            expect(re.search(want, written, re.M | re.S), f'{file} is {text(written)!r}')

# 0/1/2/3 and ejudge: an interrupted check is a judge failure, whatever
# the signal. The input never delivers: the checker waits in its opening.
if SYSTEM in ('exitcode', 'ejudge'):
    os.mkfifo(f'{SCRATCH}/stalled')
    interrupted = 3 if SYSTEM == 'exitcode' else 6
    # The running image is the program's, or the emulator's that runs it.
    image = os.path.realpath(EMULATOR[0] if EMULATOR else PROGRAM)
    for name in ('TERM', 'HUP', 'INT'):
        case_name = f'{SYSTEM} {CHECKER}: SIG{name}'
        waiting = subprocess.Popen(EMULATOR + [PROGRAM, f'{SCRATCH}/stalled', SAMPLE, SAMPLE], stdin=DEVNULL,
                                   stderr=DEVNULL)
        for _ in range(200):
            try:
                if (os.readlink(f'/proc/{waiting.pid}/exe') == image and
                        re.search(r'^State:.*S', text(read(f'/proc/{waiting.pid}/status')), re.M)):
                    break
            except OSError:
                pass
            time.sleep(0.02)
        time.sleep(0.1)  # past the start-up, where the handlers are set
        waiting.send_signal(getattr(signal, f'SIG{name}'))
        expect(waiting.wait() == interrupted, f'exit code {waiting.returncode}, want {interrupted}')

# --- 0/1/2/3's result file (testlib's fourth argument) ------------------

# The deciding line and an LF; with -appes the XML form, its characters
# outside ASCII as numeric references; each file compared whole.
if SYSTEM == 'exitcode':
    def xml(outcome, line):
        return f'<?xml version="1.0" encoding="windows-1251"?><result outcome = "{outcome}">{line}</result>\n'
    if GROUP:
        rejected = 'Külalised 2 ja 1 ei või olla samas grupis (guests 2 and 1 may not be in the same group)'
        rejected_xml = ('K&#252;lalised 2 ja 1 ei v&#245;i olla samas grupis '
                        '(guests 2 and 1 may not be in the same group)')
    else:
        rejected = 'Külalised 1 ja 2 ei või olla samas grupis (guests 1 and 2 may not be in the same group)'
        rejected_xml = ('K&#252;lalised 1 ja 2 ei v&#245;i olla samas grupis '
                        '(guests 1 and 2 may not be in the same group)')
    # A missing input whose name holds what XML must escape: its markup, a
    # control character, UTF-8 of two, three and four bytes, and bytes that
    # start no UTF-8 (0xFC alone, 0xC3 before an ASCII byte).
    odd = SCRATCH.encode() + b'/a&b<c>"d\'e\001\303\274\374\342\202\254\360\237\230\200\303.in'
    odd_xml = f"{SCRATCH}/a&amp;b&lt;c&gt;&quot;d'e?&#252;&#252;&#8364;&#128512;&#195;.in"
    # Each length of UTF-8 and each class of lead byte: the first and the
    # last character of two bytes, Cyrillic among them; three bytes after
    # E0, E1 to EC, ED and EE to EF; four after F0, F1 to F3 and F4. Then
    # what starts no character and so is Latin-1 byte by byte: C0 and C1
    # (overlong always), E0 and F0 before an overlong tail, ED before a
    # surrogate, F4 past U+10FFFF, F5 and FF, a lone continuation byte, and
    # a sequence cut short.
    leads = SCRATCH.encode() + (
        b'/\302\200\320\264\337\277-\340\240\200\352\260\200\355\237\277\356\200\200\357\277\275-\360\220\200\200'
        b'\361\200\200\200\363\277\277\277\364\217\277\277-\300\200\301\277\340\237\277\360\217\277\277\355\240\200'
        b'\364\220\200\200\365\200\377\200\342\202.in')
    leads_xml = (f'{SCRATCH}/&#128;&#1076;&#2047;-&#2048;&#44032;&#55295;&#57344;&#65533;-&#65536;&#262144;'
                 '&#1048575;&#1114111;-&#192;&#128;&#193;&#191;&#224;&#159;&#191;&#240;&#143;&#191;&#191;&#237;'
                 '&#160;&#128;&#244;&#144;&#128;&#128;&#245;&#128;&#255;&#128;&#226;&#130;.in')
    NOT_THERE = ', run-time error 2: a file does not exist'
    # Two texts after their first 'Vä', which -appes writes 'V&#228;'.
    NUMBER, NOT_OPENED = 'ljundfailis on loetamatu arv (the output file holds an unreadable number)', \
        'ljundfaili ei saa avada (the output file cannot be opened)'
    LONGER = b'0' * 300  # a result file there already, longer than any result, is emptied
    RESULTS = [  # name, exit code, the file's bytes, input, the contestant's output, flag, the file before
        ('accepted', 0, 'Korras (accepted)\n', INPUT, GOOD),
        ('rejected', 1, rejected + '\n', INPUT, REJECTED),
        ('malformed', 2, f'Vä{NUMBER}\n', INPUT, bad('answer_bad_number.txt')),
        ('empty', 2, 'Väljundfail on tühi (the output file is empty)\n', INPUT, bad('empty.txt')),
        # The name's bytes as they are.
        ('judge-error', 3, b'judge error: in the input file ' + odd + f'{NOT_THERE}\n'.encode(), odd, GOOD),
        ('accepted -appes', 0, xml('accepted', 'Korras (accepted)'), INPUT, GOOD, '-appes'),
        ('accepted -APPES', 0, xml('accepted', 'Korras (accepted)'), INPUT, GOOD, '-APPES'),
        ('rejected -appes', 1, xml('wrong-answer', rejected_xml), INPUT, REJECTED, '-appes'),
        ('malformed -appes', 2, xml('presentation-error', f'V&#228;{NUMBER}'), INPUT, bad('answer_bad_number.txt'),
         '-appes'),
        ('judge error -appes', 3, xml('fail', f'judge error: in the input file {odd_xml}{NOT_THERE}'), odd, GOOD,
         '-appes'),
        ('judge error -appes, every lead byte', 3,
         xml('fail', f'judge error: in the input file {leads_xml}{NOT_THERE}'), leads, GOOD, '-appes'),
        # No output file at all: the contestant's presentation error.
        ('no output', 2, f'Vä{NOT_OPENED}\n', INPUT, MISSING),
        ('no output -appes', 2, xml('presentation-error', f'V&#228;{NOT_OPENED}'), INPUT, MISSING, '-appes'),
        ('accepted, over a longer file', 0, 'Korras (accepted)\n', INPUT, GOOD, None, LONGER),
        ('rejected -appes, over a longer file', 1, xml('wrong-answer', rejected_xml), INPUT, REJECTED, '-appes',
         LONGER)]
    def result_case(name, code, want, input, answer, flag=None, before=None):
        global case_name
        case_name = f'exitcode {CHECKER}: result file, {name}'
        if os.path.exists(RESULT):
            os.remove(RESULT)
        if before:
            with open(RESULT, 'wb') as f:
                f.write(before)
        got = run(EMULATOR + [PROGRAM, input, answer, GOOD, RESULT] + ([flag] if flag else []), env=CLEAN)
        expect(got.returncode == code, f'exit code {got.returncode}, want {code}')
        want = want if isinstance(want, bytes) else want.encode()
        expect(read(RESULT) == want, f'result file {read(RESULT)!r}, want {want!r}')
    for case in RESULTS:
        result_case(*case)
    # The test's set and group may stand among the result file's arguments.
    case_name = f'exitcode {CHECKER}: result file, --testset and --group among the arguments'
    os.remove(RESULT)
    got = run(EMULATOR + [PROGRAM, '--group', 'g', INPUT, REJECTED, GOOD, '--testset', '7', RESULT, '-appes',
                          '--testset', 'pretests'], env=CLEAN)
    expect(got.returncode == 1, f'exit code {got.returncode}, want 1')
    expect(read(RESULT) == xml('wrong-answer', rejected_xml).encode(), f'result file {read(RESULT)!r}')
    # A result file that cannot be written is the checker's own failure,
    # whatever the verdict; standard error says so last.
    for where in (SCRATCH, f'{MISSING}/result.txt'):
        for flag in ([], ['-appes']):
            case_name = f'exitcode {CHECKER}: result file {where} not writable {(flag or ["plain"])[0]}'
            got = run(EMULATOR + [PROGRAM, INPUT, GOOD, GOOD, where] + flag, env=CLEAN)
            expect(got.returncode == 3, f'exit code {got.returncode}, want 3')
            lines = text(got.stderr).rstrip('\n').split('\n')
            expect(lines[-1] == f'judge error: cannot write the result file {where}',
                   f'standard error ends with {lines[-1]!r}')
            expect('Korras' in lines, "the checker's lines are not on standard error")

if failures:
    sys.exit(f'{SYSTEM} {CHECKER}: {len(failures)} failed')
if skip_reason:
    print(f'{SYSTEM} {CHECKER}: all else passed; skipped: {skip_reason}')
    sys.exit(77)
print(f'{SYSTEM} {CHECKER}: all passed')
