#!/usr/bin/env python3
"""The jury's explain tools, against files whose graphs are spelled out here.

    explain_test.py SOURCE_DIR SCRATCH_DIR

The programs come from the environment: GROUPCHECK, GROUPCHECK_EXPLAIN,
GROUPCHECK_EXITCODE and the same three for PARTITIONCHECK. For each case:
the SVG is well-formed XML, with one node per guest and one edge per
distinct pair, exactly the proof's elements marked (and the members, the
memberless components, the guests above N, the groups); the report agrees
with the checker's exit code and the 0/1/2/3 front-end's lines; some
pictures are rendered in headless Chromium and their pixels looked at.
Exits 77 (skipped) when Graphviz's dot or Chromium is missing.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib
import xml.etree.ElementTree as ET

SOURCE, SCRATCH = sys.argv[1], sys.argv[2]
os.makedirs(SCRATCH, exist_ok=True)
PROOF = os.path.join(SOURCE, 'adapters/tests/files/proof')
FILES = os.path.join(SOURCE, 'adapters/tests/files')
EXAMPLES = os.path.join(SOURCE, 'examples')
SVG_NS = '{http://www.w3.org/2000/svg}'
PROGRAMS = {name: os.environ[name] for name in (
    'GROUPCHECK', 'GROUPCHECK_EXPLAIN', 'GROUPCHECK_EXITCODE',
    'PARTITIONCHECK', 'PARTITIONCHECK_EXPLAIN', 'PARTITIONCHECK_EXITCODE')}

RED = (0xff, 0x00, 0x00)
MEMBER_BLUE = (0x33, 0x99, 0xff)
MEMBERLESS_PINK = (0xff, 0xe0, 0xe0)
GROUP_1 = (0x8d, 0xd3, 0xc7)
GROUP_2 = (0xff, 0xff, 0xb3)

# The first groups' fills, as the legend shows them.
GROUP_FILLS = {1: '#8dd3c7', 2: '#ffffb3', 4: '#80b1d3'}

failures = []


def fail(case, what):
    failures.append(f'{case}: {what}')
    print(f'FAIL {case}: {what}')


def scratch_file(name, text):
    path = os.path.join(SCRATCH, name)
    with open(path, 'wb') as f:
        f.write(text.encode())
    return path


def proof(name):
    return os.path.join(PROOF, name)


def example(name):
    return os.path.join(EXAMPLES, name)


def case(name, checker, files, code, nodes, edges, components, members=(), proof_guests=(),
         proof_edges=None, memberless=(), above=(), groups=None, caption=(), render=None, report=None):
    """files: (input, answer) or (input, sample, answer); edges: {(a, b): label or ''}
    with a <= b; proof_edges: {(a, b): label}; memberless: the guests of each marked
    component; render: the colours whose presence (True) or absence (False) the
    rendered picture shows; report: the whole standard output, when spelled out."""
    return dict(name=name, checker=checker, files=files, code=code, nodes=set(nodes), edges=dict(edges),
                components=components, members=set(members), proof_guests=set(proof_guests),
                proof_edges=dict(proof_edges or {}), memberless=sorted(sorted(c) for c in memberless),
                above=set(above), groups=groups, caption=list(caption), render=render, report=report)


SAME = 'K\u00fclalised {} ja {} ei v\u00f5i olla samas grupis'
SAME_EN = 'guests {} and {} may not be in the same group'
sample = example('sample.txt')
duplicates = scratch_file('duplicates_input.txt', '3 4\n1 2\n2 1\n1 2\n3 3\n')
duplicates_answer = scratch_file('duplicates_answer.txt', '2\n1 3\n')
# Guest 100, the last the tables hold, in a pair and paired with itself;
# the answer names one member of each of the 99 components.
guest_100 = scratch_file('guest_100_input.txt', '100 2\n99 100\n100 100\n')
guest_100_answer = scratch_file('guest_100_answer.txt', '99\n' + ' '.join(map(str, range(1, 99))) + ' 100\n')
# Guest 100 paired with itself, the rejected pair.
self_pair_100 = scratch_file('self_pair_100_input.txt', '100 1\n100 100\n')
all_in_one_group = scratch_file('all_in_one_group.txt', '1\n' + ' '.join(['1'] * 100) + '\n')
# 100 pairs, partitioncheck's table whole: the last, 1 4, given once.
hundred_pairs = scratch_file('hundred_pairs_input.txt', '4 100\n' + '1 2\n3 4\n' * 49 + '1 2\n1 4\n')
hundred_pairs_answer = scratch_file('hundred_pairs_answer.txt', '2\n1 2 1 2\n')
def chain_input(name, chain, lines):
    """N = 100; the pairs of CHAIN on LINES, guest 99 paired with itself on the others."""
    by_line = {line: (chain[i], chain[i + 1]) for i, line in enumerate(lines)}
    pairs = [by_line.get(line, (99, 99)) for line in range(2, lines[-1] + 1)]
    return scratch_file(name, f'100 {len(pairs)}\n' + ''.join(f'{a} {b}\n' for a, b in pairs))


def chain_case(name, chain, lines, caption):
    """The chain from the answer's members CHAIN[0] and CHAIN[-1], its proof broken as CAPTION shows."""
    answer = scratch_file(re.sub('[^a-z0-9]+', '_', name) + '_answer.txt', f'2\n{chain[0]} {chain[-1]}\n')
    proof_edges = {tuple(sorted(chain[i:i + 2])): f'line {line}' for i, line in enumerate(lines)}
    fillers = lines[-1] - 1 - len(lines)
    edges = dict(proof_edges)
    if fillers:
        edges[(99, 99)] = '\u00d7' + str(fillers) if fillers > 1 else ''
    return case(name, 'groupcheck', (chain_input(re.sub('[^a-z0-9]+', '_', name) + '_input.txt', chain, lines),
                                     answer), 1,
                nodes=range(1, 101), edges=edges, components=101 - len(chain), members={chain[0], chain[-1]},
                proof_guests={chain[0], chain[-1]}, proof_edges=proof_edges, caption=caption)


members_1_to_40 = ' '.join(map(str, range(1, 41)))
CASES = [
    case('group accepted', 'groupcheck', (example('input.txt'), example('group-accepted.txt')), 0,
         nodes=range(1, 5), edges={(1, 2): '', (3, 4): ''}, components=2, members={1, 4},
         caption=['Korras', 'accepted', 'Otsus: vastu v\u00f5etud, v\u00e4ljumiskood 0',
                  'verdict: accepted, exit code 0'],
         render={RED: False, MEMBER_BLUE: True},
         report='verdict: accepted (exit code 0)\nGrupp koosk\u00f5laline (the group is consistent)\n'
                'Korras (accepted)\n'),
    case('group rejected', 'groupcheck', (example('input.txt'), example('group-rejected.txt')), 1,
         nodes=range(1, 5), edges={(1, 2): 'line 2', (3, 4): ''}, components=2, members={1, 2},
         proof_guests={1, 2}, proof_edges={(1, 2): 'line 2'},
         caption=[SAME.format(2, 1), SAME_EN.format(2, 1), 'Otsus: tagasi l\u00fckatud, v\u00e4ljumiskood 1',
                  'verdict: rejected, exit code 1']),
    case('chain', 'groupcheck', (proof('chain_input.txt'), proof('chain_answer.txt')), 1,
         nodes=range(1, 7), edges={(1, 2): 'line 2', (5, 6): '', (2, 3): 'line 4', (3, 4): 'line 5'},
         components=2, members={1, 4}, proof_guests={1, 4},
         proof_edges={(1, 2): 'line 2', (2, 3): 'line 4', (3, 4): 'line 5'},
         # The proof's line broken after a comma, before 90 bytes.
         caption=[SAME.format(1, 4), SAME_EN.format(1, 4),
                  'proof: members 1 and 2 on line 2 of the answer, guests 1 and 4,',
                  'are joined by the acquaintance pairs 1 2 (input line 2), 2 3 (input line 4),',
                  '3 4 (input line 5)'], render={RED: True, MEMBER_BLUE: True},
         report='verdict: rejected (exit code 1)\n' + SAME.format(1, 4) + ' (' + SAME_EN.format(1, 4) + ')\n'
                'proof: members 1 and 2 on line 2 of the answer, guests 1 and 4, are joined by the acquaintance '
                'pairs 1 2 (input line 2), 2 3 (input line 4), 3 4 (input line 5)\n'),
    # A piece of exactly 90 bytes kept whole; one whose comma is its 91st
    # byte broken there.
    chain_case('chain with a piece of 90 bytes', [1, 65, 71, 17, 10, 12, 49], [5, 9, 12, 13, 15, 16],
               ['proof: members 1 and 2 on line 2 of the answer, guests 1 and 49,',
                'are joined by the acquaintance pairs 1 65 (input line 5), 65 71 (input line 9),',
                '71 17 (input line 12), 17 10 (input line 13), 10 12 (input line 15), 12 49 (input line 16)']),
    chain_case('chain with a comma at 91 bytes', [1, 8, 54, 65, 61, 69, 70, 40], [6, 8, 10, 11, 12, 13, 17],
               ['proof: members 1 and 2 on line 2 of the answer, guests 1 and 40,',
                'are joined by the acquaintance pairs 1 8 (input line 6), 8 54 (input line 8),',
                '54 65 (input line 10), 65 61 (input line 11), 61 69 (input line 12), 69 70 (input line 13),',
                '70 40 (input line 17)']),
    # The proof's pair given twice: its line and how often.
    case('proof pair given twice', 'groupcheck', (scratch_file('twice_input.txt', '3 2\n1 2\n2 1\n'),
                                                  scratch_file('twice_answer.txt', '2\n1 2\n')), 1,
         nodes={1, 2, 3}, edges={(1, 2): 'line 2 \u00d72'}, components=2, members={1, 2}, proof_guests={1, 2},
         proof_edges={(1, 2): 'line 2 \u00d72'}),
    case('shortest chain', 'groupcheck', (proof('shortcut_input.txt'), proof('shortcut_answer.txt')), 1,
         nodes=range(1, 6), edges={(1, 2): '', (2, 3): '', (3, 4): '', (1, 4): 'line 7'}, components=2,
         members={1, 4}, proof_guests={1, 4}, proof_edges={(1, 4): 'line 7'}),
    case('chain above N', 'groupcheck', (proof('above_n_input.txt'), proof('above_n_answer.txt')), 1,
         nodes={1, 2, 3, 5}, edges={(1, 5): 'line 2', (2, 5): 'line 3'}, components=2, members={1, 2},
         proof_guests={1, 2}, proof_edges={(1, 5): 'line 2', (2, 5): 'line 3'}, above={5}),
    case('member twice', 'groupcheck', (example('input.txt'), proof('twice_answer.txt')), 1,
         nodes=range(1, 5), edges={(1, 2): '', (3, 4): ''}, components=2, members={3}, proof_guests={3},
         caption=[SAME.format(3, 3)]),
    case('components without a member', 'groupcheck', (proof('missing_input.txt'), proof('missing_answer.txt')),
         1, nodes=range(1, 7), edges={(1, 2): '', (3, 4): ''}, components=4, members={1, 3},
         memberless=[{5}, {6}], caption=['Grupi suurus 2, peaks olema 4', 'group size 2, should be 4'],
         render={RED: True, MEMBERLESS_PINK: True, MEMBER_BLUE: True}),
    case('no member', 'groupcheck', (proof('lonely_input.txt'), proof('empty_group_answer.txt')), 1,
         nodes={1, 2, 3}, edges={}, components=3, memberless=[{1}, {2}, {3}]),
    case('bad member', 'groupcheck', (example('input.txt'), proof('above_n_input.txt')), 1,
         nodes=range(1, 5), edges={(1, 2): '', (3, 4): ''}, components=2, members={1},
         caption=['Lubamatu grupiliige 5', 'invalid group member 5']),
    case('early line end', 'groupcheck', (example('input.txt'), proof('three_two_answer.txt')), 1,
         nodes=range(1, 5), edges={(1, 2): '', (3, 4): ''}, components=2, members={1, 3},
         caption=['Enneaegne rea l\u00f5pp', 'premature end of line']),
    # Guests above N = 0 in a pair: in no component the checker counts, so
    # in none without a member.
    case('pair above N = 0', 'groupcheck', (scratch_file('pair_above_zero_input.txt', '0 1\n5 6\n'),
                                             scratch_file('count_minus_one.txt', '-1\n')), 1,
         nodes={5, 6}, edges={(5, 6): ''}, components=1, above={5, 6}),
    # A negative count, and a 9 in it: the English still found for the line.
    case('negative count', 'groupcheck', (scratch_file('two_guests_input.txt', '2 0\n'),
                                          scratch_file('count_minus_19.txt', '-19\n')), 1,
         nodes={1, 2}, edges={}, components=2, memberless=[{1}, {2}],
         report='verdict: rejected (exit code 1)\nGrupp koosk\u00f5laline (the group is consistent)\n'
                'Grupi suurus -19, peaks olema 2 (group size -19, should be 2)\n'
                'proof: the count on line 1 of the answer is -19, below 0, and the guests fall into 2 components, '
                'each shown by its lowest guest: 1 2\n'),
    case('group size above 100', 'groupcheck', (example('input.txt'), proof('size_101_answer.txt')), 1,
         nodes=range(1, 5), edges={(1, 2): '', (3, 4): ''}, components=2,
         caption=['Lubamatu grupi suurus 101']),
    case('pairs given again', 'groupcheck', (duplicates, duplicates_answer), 0,
         nodes={1, 2, 3}, edges={(1, 2): '\u00d73', (3, 3): ''}, components=2, members={1, 3}),
    case('unreadable answer', 'groupcheck', (example('input.txt'), os.path.join(FILES, 'answer_bad_number.txt')),
         106, nodes=range(1, 5), edges={(1, 2): '', (3, 4): ''}, components=2, members={1},
         caption=['V\u00e4ljundfailis on loetamatu arv', 'the output file holds an unreadable number',
                  'verdict: run-time error, exit code 106']),
    case('missing input', 'groupcheck', (os.path.join(SCRATCH, 'no such input'), example('group-accepted.txt')),
         2, nodes=(), edges={}, components=0, caption=['T\u00e4itmisaegne viga 2']),
    case('guest 100', 'groupcheck', (guest_100, guest_100_answer), 0,
         nodes=range(1, 101), edges={(99, 100): '', (100, 100): ''}, components=99,
         members=set(range(1, 99)) | {100}),
    # A name in the caption: a character of two bytes led by 0xDF, the
    # highest such lead, kept; markup escaped; a tab, a control character,
    # as "?".
    case('missing input with markup in its name', 'groupcheck',
         (os.path.join(SCRATCH, 'no such \u07ff & <"input">\t'), example('group-accepted.txt')), 2, nodes=(),
         edges={}, components=0,
         caption=['judge error: in the input file ' + os.path.join(SCRATCH, 'no such \u07ff & <"input">?') +
                  ', run-time error 2: a file does not exist']),
    case('partition accepted', 'partitioncheck',
         (example('input.txt'), sample, example('partition-accepted.txt')), 0,
         nodes=range(1, 5), edges={(1, 2): '', (3, 4): ''}, components=2, groups={1: 1, 2: 2, 3: 1, 4: 2},
         caption=['Korras', 'accepted', 'grupp / group 1', 'grupp / group 2'],
         render={RED: False, GROUP_1: True, GROUP_2: True}),
    case('a hundred pairs', 'partitioncheck', (hundred_pairs, sample, hundred_pairs_answer), 0,
         nodes=range(1, 5), edges={(1, 2): '\u00d750', (3, 4): '\u00d749', (1, 4): ''}, components=1,
         groups={1: 1, 2: 2, 3: 1, 4: 2}),
    case('guest 100 paired with itself', 'partitioncheck', (self_pair_100, sample, all_in_one_group), 1,
         nodes=range(1, 101), edges={(100, 100): 'line 2'}, components=100, groups=dict.fromkeys(range(1, 101), 1),
         proof_guests={100}, proof_edges={(100, 100): 'line 2'}),
    case('pair in a group', 'partitioncheck', (example('input.txt'), sample, proof('partition_1122.txt')), 1,
         nodes=range(1, 5), edges={(1, 2): 'line 2', (3, 4): ''}, components=2,
         groups={1: 1, 2: 1, 3: 2, 4: 2}, proof_guests={1, 2}, proof_edges={(1, 2): 'line 2'},
         caption=[SAME.format(1, 2), SAME_EN.format(1, 2)], render={RED: True, GROUP_1: True, GROUP_2: True}),
    case('third pair in a group', 'partitioncheck',
         (proof('third_pair_input.txt'), sample, proof('partition_1122.txt')), 1,
         nodes=range(1, 5), edges={(1, 3): '', (2, 4): '', (3, 4): 'line 5'}, components=1,
         groups={1: 1, 2: 1, 3: 2, 4: 2}, proof_guests={3, 4}, proof_edges={(3, 4): 'line 5'}),
    case('pair of one guest', 'partitioncheck', (proof('self_pair_input.txt'), sample, proof('partition_11.txt')),
         1, nodes={1, 2}, edges={(2, 2): 'line 2'}, components=2, groups={1: 1, 2: 1}, proof_guests={2},
         proof_edges={(2, 2): 'line 2'}),
    case('pair above N', 'partitioncheck', (proof('pair_above_n_input.txt'), sample, proof('partition_11.txt')),
         1, nodes=range(1, 5), edges={(3, 4): 'line 2'}, components=3, groups={1: 1, 2: 1, 3: 0, 4: 0},
         proof_guests={3, 4}, proof_edges={(3, 4): 'line 2'}, above={3, 4}),
    case('wrong count', 'partitioncheck',
         (example('input.txt'), sample, os.path.join(FILES, 'partition_three_groups.txt')), 1,
         nodes=range(1, 5), edges={(1, 2): '', (3, 4): ''}, components=2, groups={1: 1, 2: 2, 3: 3, 4: 1},
         caption=['Gruppide arv 3, peaks olema 2', 'number of groups 3, should be 2',
                  'Vastuses gruppe 3, peaks olema 2, kasutusel 3', 'groups stated 3, expected 2, used 3'],
         render={RED: False, GROUP_1: True, GROUP_2: True},
         report='verdict: rejected (exit code 1)\nGrupid koosk\u00f5lalised (the groups are consistent)\n'
                'Gruppide arv 3, peaks olema 2 (number of groups 3, should be 2)\n'
                "proof: the count on line 1 of the answer states 3 groups, the jury's answer 2; the guests are in "
                "3 groups: 1 2 3\n"),
    # A proof line longer than the caption without a comma to break it at
    # is shown whole.
    case('forty groups', 'partitioncheck', (scratch_file('forty_guests_input.txt', '40 0\n'), sample,
                                            scratch_file('forty_groups.txt', '40\n' + members_1_to_40 + '\n')), 1,
         nodes=range(1, 41), edges={}, components=40, groups={g: g for g in range(1, 13)},
         caption=['proof: the count on line 1 of the answer states 40 groups,',
                  "the jury's answer 2; the guests are in 40 groups: " + members_1_to_40]),
    # Guest 100 alone in its group, the legend's last.
    case('guest 100 in a group of its own', 'partitioncheck',
         (scratch_file('hundred_guests_input.txt', '100 0\n'), sample,
          scratch_file('guest_100_alone.txt', '2\n' + '1 ' * 99 + '2\n')), 0,
         nodes=range(1, 101), edges={}, components=100, groups={1: 1, 99: 1, 100: 2},
         caption=['grupp / group 1', 'grupp / group 2']),
    case('count with groups unused', 'partitioncheck',
         (example('input.txt'), sample, proof('partition_five_two_used.txt')), 1,
         nodes=range(1, 5), edges={(1, 2): '', (3, 4): ''}, components=2, groups={1: 1, 2: 4, 3: 1, 4: 4},
         caption=['groups stated 5, expected 2, used 2', 'grupp / group 4']),
    # A count far below 0: its row is shown as for any other.
    case('count far below zero', 'partitioncheck',
         (scratch_file('no_guest_input.txt', '0 0\n'), sample, scratch_file('count_far_below.txt', '-32769\n')), 1,
         nodes=(), edges={}, components=0, groups={},
         caption=['Vastuses gruppe -32769, peaks olema 2, kasutusel 0', 'groups stated -32769, expected 2, used 0']),
    case('partition early line end', 'partitioncheck',
         (example('input.txt'), sample, scratch_file('three_groups_given.txt', '2\n1 2 1\n')), 1,
         nodes=range(1, 5), edges={(1, 2): '', (3, 4): ''}, components=2, groups={1: 1, 2: 2, 3: 1, 4: 0},
         caption=['Enneaegne rea l\u00f5pp', 'premature end of line']),
    case('group out of range', 'partitioncheck', (example('input.txt'), sample, proof('partition_group_3.txt')),
         1, nodes=range(1, 5), edges={(1, 2): '', (3, 4): ''}, components=2, groups={1: 1, 2: 2, 3: 0, 4: 0},
         caption=['Lubamatu grupp 3', 'invalid group 3']),
]


# A cross build's programs run through the emulator it names.
EMULATOR = os.environ.get('CHECKER_EMULATOR', '').split()


def run(argv, env=None):
    emulated = EMULATOR if argv[0] in PROGRAMS.values() else []
    return subprocess.run(emulated + list(argv), capture_output=True, env=env, timeout=120)


def classes(element):
    return set(element.get('class', '').split())


def text_of(element):
    return [''.join(t.itertext()).strip() for t in element.iter(SVG_NS + 'text')]


def colour(value):
    value = (value or '').lower()
    return value if value.startswith('#') else value


def check_svg(c, path):
    name = c['name']
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        fail(name, f'the SVG is no well-formed XML: {error}')
        return
    groups = list(root.iter(SVG_NS + 'g'))
    nodes = {g.get('id'): g for g in groups if 'node' in classes(g)}
    edges = {g.get('id'): g for g in groups if 'edge' in classes(g)}
    clusters = [g for g in groups if 'cluster' in classes(g)]
    want_nodes = {f'guest{n}' for n in c['nodes']}
    if set(nodes) != want_nodes:
        fail(name, f'nodes {sorted(nodes)}, expected {sorted(want_nodes)}')
    for ident, g in nodes.items():
        if text_of(g) != [ident[len('guest'):]]:
            fail(name, f'node {ident} shows {text_of(g)}')
    want_edges = {f'pair{a}_{b}': label for (a, b), label in c['edges'].items()}
    if set(edges) != set(want_edges):
        fail(name, f'edges {sorted(edges)}, expected {sorted(want_edges)}')
    for ident, label in want_edges.items():
        if ident in edges and ' '.join(text_of(edges[ident])) != label:
            fail(name, f'edge {ident} is labelled {text_of(edges[ident])}, expected {label!r}')
    if len(clusters) != c['components']:
        fail(name, f'{len(clusters)} clusters, expected {c["components"]}')

    def marked(table, mark):
        return {ident for ident, g in table.items() if mark in classes(g)}

    want = {f'guest{n}' for n in c['proof_guests']}
    if marked(nodes, 'proof') != want:
        fail(name, f'proof nodes {sorted(marked(nodes, "proof"))}, expected {sorted(want)}')
    want = {f'pair{a}_{b}' for a, b in c['proof_edges']}
    if marked(edges, 'proof') != want:
        fail(name, f'proof edges {sorted(marked(edges, "proof"))}, expected {sorted(want)}')
    for ident, g in list(nodes.items()) + list(edges.items()):
        strokes = {colour(s.get('stroke')) for s in g if s.tag in (SVG_NS + 'ellipse', SVG_NS + 'path')}
        if ('proof' in classes(g)) != ('#ff0000' in strokes):
            fail(name, f'{ident}: drawn in {strokes}, marked {"proof" in classes(g)}')
        widths = {s.get('stroke-width') for s in g if s.tag in (SVG_NS + 'ellipse', SVG_NS + 'path')}
        if 'proof' in classes(g) and widths != {'4'}:
            fail(name, f'{ident}: a proof mark drawn {widths} wide, expected 4')
    # A guest above N drawn dashed, no other.
    for ident, g in nodes.items():
        dashed = g.find(SVG_NS + 'ellipse').get('stroke-dasharray') is not None
        if dashed != (ident in {f'guest{n}' for n in c['above']}):
            fail(name, f'{ident} drawn dashed {dashed}')
    want = {f'guest{n}' for n in c['members']}
    if marked(nodes, 'member') != want:
        fail(name, f'members {sorted(marked(nodes, "member"))}, expected {sorted(want)}')
    want = {f'guest{n}' for n in c['above']}
    if marked(nodes, 'above') != want:
        fail(name, f'guests above N {sorted(marked(nodes, "above"))}, expected {sorted(want)}')

    # A cluster's guests: the nodes whose centres lie inside its frame.
    def centre(g):
        e = g.find(SVG_NS + 'ellipse')
        return float(e.get('cx')), float(e.get('cy'))

    def inside(cluster):
        points = [tuple(map(float, p.split(','))) for p in cluster.find(SVG_NS + 'polygon').get('points').split()]
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        return sorted(int(i[len('guest'):]) for i, g in nodes.items()
                      if min(xs) < centre(g)[0] < max(xs) and min(ys) < centre(g)[1] < max(ys))

    got = sorted(inside(k) for k in clusters if 'memberless' in classes(k))
    if got != c['memberless']:
        fail(name, f'components without a member {got}, expected {c["memberless"]}')
    for k in clusters:
        fill = colour(k.find(SVG_NS + 'polygon').get('fill'))
        if ('memberless' in classes(k)) != (fill == '#ffe0e0'):
            fail(name, f'cluster {k.get("id")} filled {fill}, marked {"memberless" in classes(k)}')
        frame = colour(k.find(SVG_NS + 'polygon').get('stroke'))
        if frame != ('#ff0000' if 'memberless' in classes(k) else '#b0b0b0'):
            fail(name, f'cluster {k.get("id")} framed in {frame}, marked {"memberless" in classes(k)}')
    if c['groups'] is None:
        for ident, g in nodes.items():
            fill = colour(g.find(SVG_NS + 'ellipse').get('fill'))
            if fill != ('#3399ff' if 'member' in classes(g) else '#ffffff'):
                fail(name, f'{ident} filled {fill}, marked {"member" in classes(g)}')
    if c['groups'] is not None:
        fills = {n: colour(nodes[f'guest{n}'].find(SVG_NS + 'ellipse').get('fill')) for n in c['groups']
                 if f'guest{n}' in nodes}
        for a in fills:
            for b in fills:
                same = c['groups'][a] == c['groups'][b]
                if (fills[a] == fills[b]) != same:
                    fail(name, f'guests {a} and {b} in groups {c["groups"][a]}, {c["groups"][b]}: '
                               f'filled {fills[a]}, {fills[b]}')
            if c['groups'][a] == 0 and fills[a] != '#ffffff':
                fail(name, f'guest {a} without a group filled {fills[a]}')
            if c['groups'][a] in GROUP_FILLS and fills[a] != GROUP_FILLS[c['groups'][a]]:
                fail(name, f'guest {a} of group {c["groups"][a]} filled {fills[a]}')
    graph = root.find(SVG_NS + 'g')
    caption = [t for g in [graph] for t in
               [''.join(x.itertext()) for x in graph.findall(SVG_NS + 'text')]]
    for line in c['caption']:
        if caption.count(line) != 1:
            fail(name, f'caption {caption} holds {line!r} {caption.count(line)} times, expected once')
    # groupcheck's caption has no row of group counts.
    if c['checker'] == 'groupcheck' and any(line.startswith('groups stated') for line in caption):
        fail(name, f'caption {caption} counts groups')
    # The legend ten groups to a row.
    legend = [float(x.get('y')) for x in graph.findall(SVG_NS + 'text')
              if ''.join(x.itertext()).startswith('grupp / group')]
    rows = [legend[i:i + 10] for i in range(0, len(legend), 10)]
    if any(len(set(row)) != 1 for row in rows) or len({row[0] for row in rows}) != len(rows):
        fail(name, f'legend rows at {legend}, expected ten to a row')
    # The deciding line's first language in bold, and nothing else.
    bold = [i for i, x in enumerate(graph.findall(SVG_NS + 'text')) if x.get('font-weight') == 'bold']
    if bold != [0]:
        fail(name, f'caption lines {bold} in bold, expected the first alone')


def read_png(path):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG."""
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    width, height, depth, kind, _, _, interlace = header
    assert depth == 8 and kind in (2, 6) and interlace == 0, f'PNG kind {header}'
    step = 3 if kind == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind_of_filter, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + a) & 255
            elif kind_of_filter == 2:
                line[i] = (line[i] + b) & 255
            elif kind_of_filter == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind_of_filter == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, rows, step


def count_colours(png, wanted):
    width, height, rows, step = png
    counts = dict.fromkeys(wanted, 0)
    for line in rows:
        for x in range(0, width * step, step):
            pixel = (line[x], line[x + 1], line[x + 2])
            for w in wanted:
                if all(abs(p - q) <= 6 for p, q in zip(pixel, w)):
                    counts[w] += 1
    return counts


WIDTH, HEIGHT = 800, 600


def render(c, svg):
    name = c['name']
    page = os.path.join(SCRATCH, re.sub('[^a-z0-9]+', '_', name) + '.html')
    png = page[:-5] + '.png'
    with open(page, 'w', encoding='utf-8') as f:
        f.write(f'<html><body style="margin:0;background:#fff"><img src="{os.path.basename(svg)}" '
                f'style="width:{WIDTH}px;height:{HEIGHT}px;object-fit:contain"></body></html>')
    profile = os.path.join(SCRATCH, 'chromium-profile-' + os.path.basename(png))
    shutil.rmtree(profile, ignore_errors=True)
    argv = ['chromium', '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', f'--user-data-dir={profile}',
            f'--window-size={WIDTH},{HEIGHT}', f'--screenshot={png}', 'file://' + page]
    if os.geteuid() == 0:
        argv.insert(1, '--no-sandbox')
    if os.path.exists(png):
        os.remove(png)
    result = run(argv)
    if not os.path.exists(png):
        fail(name, f'Chromium wrote no picture: {result.stderr.decode(errors="replace")[-500:]}')
        return
    picture = read_png(png)
    if picture[:2] != (WIDTH, HEIGHT):
        fail(name, f'the rendered picture is {picture[0]}x{picture[1]}, expected {WIDTH}x{HEIGHT}')
    counts = count_colours(picture, list(c['render']))
    for wanted, present in c['render'].items():
        # A mark is more than a few stray pixels of anti-aliasing.
        if (counts[wanted] >= 30) != present:
            fail(name, f'{counts[wanted]} pixels of #{bytes(wanted).hex()}, expected it '
                       f'{"present" if present else "absent"}')


def check_text(c, explained):
    """The report against the checker's code and the 0/1/2/3 front-end's lines."""
    name, checker, files = c['name'], c['checker'], c['files']
    plain = run([PROGRAMS[checker.upper()]] + list(files))
    if explained.returncode != plain.returncode or plain.returncode != c['code']:
        fail(name, f'exit code {explained.returncode}, the checker {plain.returncode}, expected {c["code"]}')
    result_file = os.path.join(SCRATCH, 'result.txt')
    if os.path.exists(result_file):
        os.remove(result_file)
    answer = files[-1]
    correct = files[1] if len(files) == 3 else answer
    frontend = run([PROGRAMS[checker.upper() + '_EXITCODE'], files[0], answer, correct, result_file])
    lines = explained.stdout.decode().split('\n')
    verdict = {0: 'accepted', 1: 'rejected'}.get(c['code'], f'run-time error {c["code"]}')
    if lines[0] != f'verdict: {verdict} (exit code {c["code"]})':
        fail(name, f'first line {lines[0]!r}')
    jury = frontend.stderr.decode().split('\n')
    if len(jury) != len(lines) - 1:
        fail(name, f'{len(lines) - 1} lines after the verdict, the front-end {len(jury)}:\n{lines}\n{jury}')
    # A run-time error report's addresses are each program's own.
    def unaddressed(line):
        return re.sub('0x[0-9A-Fa-f]+', '0x?', line)

    # Each line as the jury has it, with its English in brackets after it,
    # or (a deciding line whose English would mislead) the proof unit's
    # words after a colon, as the contestant is shown it.
    for ours, theirs in zip(map(unaddressed, lines[1:]), map(unaddressed, jury)):
        if ours != theirs and not ((ours.startswith(theirs + ' (') or ours.startswith(theirs + ': '))
                                   and ours.endswith(')')):
            fail(name, f'line {ours!r}, the front-end {theirs!r}')
    if c['code'] in (0, 1):
        with open(result_file, encoding='utf-8') as f:
            deciding = f.read().rstrip('\n')
        if deciding not in lines:
            fail(name, f'the deciding line {deciding!r} is not among {lines}')
    if c['report'] is not None and explained.stdout.decode() != c['report']:
        fail(name, f'report {explained.stdout.decode()!r}, expected {c["report"]!r}')


def main():
    for tool in ('dot', 'chromium'):
        if shutil.which(tool) is None:
            print(f'SKIP: no {tool} on PATH (scripts/setup.sh pictures installs it)')
            return 77
    for c in CASES:
        stem = os.path.join(SCRATCH, re.sub('[^a-z0-9]+', '_', c['name']))
        svg, dot = stem + '.svg', stem + '.dot'
        for path in (svg, dot):
            if os.path.exists(path):
                os.remove(path)
        explained = run([PROGRAMS[c['checker'].upper() + '_EXPLAIN']] + list(c['files']) +
                        ['--svg', svg, '--dot', dot])
        check_text(c, explained)
        if not os.path.exists(svg) or not os.path.exists(dot):
            fail(c['name'], f'no picture: {explained.stderr.decode(errors="replace")}')
            continue
        with open(dot, encoding='utf-8') as f:
            source = f.read()
        if not source.startswith('graph explain {'):
            fail(c['name'], 'the --dot file is no Graphviz graph')
        # One cluster to a component, none empty.
        if source.count('subgraph cluster_') != c['components']:
            fail(c['name'], f'{source.count("subgraph cluster_")} clusters in the --dot file, expected {c["components"]}')
        # The proof's pairs written last, drawn over the others.
        order = ['class="pair proof"' in m for m in re.findall(r'class="pair[^"]*"', source)]
        if order != sorted(order):
            fail(c['name'], f'the proof pairs written before others: {order}')
        # Each label as written, without a blank before or after it.
        for (a, b), label in c['edges'].items():
            if label and not re.search(rf'\[id="pair{a}_{b}"[^\]]* label="{re.escape(label)}"', source):
                fail(c['name'], f'pair {a} {b} not labelled {label!r} in the --dot file')
        check_svg(c, svg)
        if c['render']:
            render(c, svg)
        print(f'ok {c["name"]}')

    # The input on standard input (an empty name), which is not read
    # again: its guests are drawn as the answer and the pairs name them.
    stem = os.path.join(SCRATCH, 'standard_input')
    svg, dot = stem + '.svg', stem + '.dot'
    answer = scratch_file('standard_input_answer.txt', '3\n1 3 4\n')
    explained = subprocess.run(EMULATOR + [PROGRAMS['GROUPCHECK_EXPLAIN'], '', answer, '--svg', svg, '--dot', dot],
                               input=b'4 1\n1 2\n', capture_output=True, timeout=120)
    if explained.returncode != 0:
        fail('standard input', f'exit code {explained.returncode}: {explained.stderr.decode(errors="replace")}')
    else:
        check_svg(case('standard input', 'groupcheck', (), 0, nodes={1, 2, 3, 4}, edges={(1, 2): ''}, components=3,
                       members={1, 3, 4}), svg)
    # partitioncheck's legend from standard input: the groups of the guests
    # drawn, those a pair names; guest 3 is in none and not drawn.
    explained = subprocess.run(EMULATOR + [PROGRAMS['PARTITIONCHECK_EXPLAIN'], '', sample,
                                           scratch_file('three_groups_answer.txt', '3\n1 2 3\n'), '--svg', svg],
                               input=b'3 1\n1 2\n', capture_output=True, timeout=120)
    legend = [t for t in text_of(ET.parse(svg).getroot()) if t.startswith('grupp / group')]
    if explained.returncode != 1 or legend != ['grupp / group 1', 'grupp / group 2']:
        fail('standard input legend', f'exit code {explained.returncode}, legend {legend}')
    print('ok standard input')

    # Every input beside every answer of the test files: the report agrees
    # with the checker and the 0/1/2/3 front-end.
    every = sorted(os.path.join(folder, name) for folder in (FILES, PROOF, EXAMPLES)
                   for name in os.listdir(folder) if name.endswith('.txt'))
    inputs = [f for f in every if re.search(r'(^|_)input', os.path.basename(f))]
    for checker in ('groupcheck', 'partitioncheck'):
        for input_file in inputs:
            for answer in every:
                files = (input_file, answer) if checker == 'groupcheck' else (input_file, sample, answer)
                plain = run([PROGRAMS[checker.upper()]] + list(files))
                swept = case(f'{checker} {os.path.basename(input_file)} {os.path.basename(answer)}', checker,
                             files, plain.returncode, nodes=(), edges={}, components=0)
                check_text(swept, run([PROGRAMS[checker.upper() + '_EXPLAIN']] + list(files)))
    print(f'ok the report beside the front-end, {len(inputs)} inputs and {len(every)} answers')

    # What goes wrong with the pictures, and the wrong invocations.
    group = PROGRAMS['GROUPCHECK_EXPLAIN']
    inputs = [example('input.txt'), example('group-accepted.txt')]
    empty_path = os.path.join(SCRATCH, 'no-dot-here')
    os.makedirs(empty_path, exist_ok=True)
    svg, dot = os.path.join(SCRATCH, 'no_dot.svg'), os.path.join(SCRATCH, 'no_dot.dot')
    for path in (svg, dot):
        if os.path.exists(path):
            os.remove(path)
    result = run([group] + inputs + ['--dot', dot, '--svg', svg], env={'PATH': empty_path})
    errors = result.stderr.decode().splitlines()
    if result.returncode != 251 or len(errors) != 1 or 'dot' not in errors[0] or os.path.exists(svg):
        fail('no dot', f'exit code {result.returncode}, standard error {errors}')
    if not os.path.exists(dot) or not result.stdout.decode().startswith('verdict: accepted'):
        fail('no dot', 'the --dot file or the report is missing without dot')
    # Stand-ins for dot: one that ends without reading a picture larger than
    # a pipe holds (dot failed, never this program ended by the broken
    # pipe), one that reads it all and fails, and one that ends as a shell
    # does whose program is missing (127: no dot).
    dense = [(a, b) for a in range(1, 101) for b in range(a + 1, min(a + 25, 100) + 1)]
    dense_input = scratch_file('dense_input.txt', f'100 {len(dense)}\n' + ''.join(f'{a} {b}\n' for a, b in dense))
    one_member = scratch_file('one_member.txt', '1\n1\n')
    failed = f"groupcheck-explain: Graphviz's dot failed to write {svg}\n"
    for label, script, code, said in [
            ('dot that reads nothing', 'exit 0', 252, failed),
            ('dot that fails', 'while read -r line; do :; done; exit 2', 252, failed),
            ('dot that ends as a missing program', 'while read -r line; do :; done; exit 127', 251, None)]:
        stand_in = os.path.join(SCRATCH, re.sub('[^a-z0-9]+', '_', label))
        os.makedirs(stand_in, exist_ok=True)
        with open(os.path.join(stand_in, 'dot'), 'w') as f:
            f.write(f'#!/bin/sh\n{script}\n')
        os.chmod(os.path.join(stand_in, 'dot'), 0o755)
        result = run([group, dense_input, one_member, '--svg', svg], env={'PATH': stand_in})
        errors = result.stderr.decode()
        if result.returncode != code or (said is not None and errors != said) or (said is None and 'PATH' not in errors):
            fail(label, f'exit code {result.returncode}, standard error {errors!r}')
    # Up to 1000 distinct pairs dot ranks the guests; past them the layout
    # is force-directed.
    spread = [(a, b) for a in range(1, 101) for b in range(a + 1, min(a + 15, 100) + 1)]
    for count, forced in [(1000, False), (1001, True)]:
        pairs = spread[:count]
        listed = scratch_file(f'pairs_{count}_input.txt', f'100 {count}\n' + ''.join(f'{a} {b}\n' for a, b in pairs))
        result = run([group, listed, one_member, '--dot', dot])
        with open(dot, encoding='utf-8') as f:
            laid_out = ' layout=fdp ' in f.read()
        if result.returncode != 1 or laid_out != forced:
            fail(f'{count} pairs', f'exit code {result.returncode}, force-directed {laid_out}')
    # Past 400 distinct pairs, those outside the proof are drawn thin.
    # A pair of one guest counts as any other.
    for count, thin in [(400, False), (401, True)]:
        pairs = spread[:count - 1] + [(100, 100)]
        listed = scratch_file(f'pairs_{count}_input.txt', f'100 {count}\n' + ''.join(f'{a} {b}\n' for a, b in pairs))
        result = run([group, listed, one_member, '--dot', dot])
        with open(dot, encoding='utf-8') as f:
            drawn_thin = ' penwidth=0.4' in f.read()
        if result.returncode != 1 or drawn_thin != thin:
            fail(f'{count} pairs', f'exit code {result.returncode}, drawn thin {drawn_thin}')
    nowhere = os.path.join(SCRATCH, 'no such folder', 'x')
    for label, extra, code in [
            ('no arguments', [], 250), ('one file', inputs[:1], 250), ('three files', inputs + inputs[:1], 250),
            ('--svg without its file', inputs + ['--svg'], 250),
            ('--dot without its file', inputs + ['--svg', svg, '--dot'], 250),
            ('svg that cannot be written', inputs + ['--svg', nowhere], 252),
            ('dot that cannot be written', inputs + ['--dot', nowhere], 253)]:
        result = run([group] + extra)
        if result.returncode != code:
            fail(label, f'exit code {result.returncode}, expected {code}: {result.stderr.decode()}')
    result = run([PROGRAMS['PARTITIONCHECK_EXPLAIN']] + inputs)
    if result.returncode != 250 or b'INPUT SAMPLE ANSWER' not in result.stderr:
        fail('partitioncheck with two files', f'exit code {result.returncode}: {result.stderr.decode()}')
    print(f'{len(failures)} failures')
    return 1 if failures else 0


sys.exit(main())
