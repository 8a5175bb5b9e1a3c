#!/usr/bin/env python3
"""One self-contained C++ source file from the project's own sources.

    amalgamate.py --root SOURCE_DIR --output FILE --title TEXT
                  [--define NAME=VALUE]... UNIT... [--linux UNIT...]
                  [--linux-on MACRO UNIT...]... [--windows UNIT...]
                  [--windows-on MACRO UNIT...]...

Each UNIT (a .cc file, relative to SOURCE_DIR) is inlined in the order
given, and each project header it includes ("...", found beside the
including file or under SOURCE_DIR) where it is first included; a header
met again is left out, so #pragma once holds. System headers (<...>) stay
as they are. #line directives name the original files, relative to
SOURCE_DIR, so that a report's addresses resolve to their lines.

The --linux units are compiled where _WIN32 is not defined, the --windows
units where it is; the project headers that both include come before that
choice, so both branches see them, and those of one system alone inside
its branch. Each --linux-on group is compiled on Linux where MACRO is
defined (__x86_64__, __i386__, __aarch64__): a processor's own units,
after the --linux ones; the groups exclude each other. --windows-on
groups are the same for Windows.

Names a unit keeps to itself (in an anonymous namespace, or static at
namespace scope) that any other inlined file uses too are renamed inside
that unit, with the unit's name before them: one file joins what were
several translation units, and a name of one must not meet a name of
another by overloading or by ambiguity.
"""

import argparse
import os
import re
import sys

# Comments, string and character literals, identifiers, and anything else;
# identifiers are renamed only outside the first three.
TOKEN = re.compile(
    r'//[^\n]*|/\*.*?\*/'
    r'|(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"'
    r'|(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"'
    r"|(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*'"
    r'|[A-Za-z_]\w*'
    r'|->|::|.',
    re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"\s*$')
PRAGMA_ONCE = re.compile(r'^\s*#\s*pragma\s+once\s*$')
KEYWORDS = set('''alignas alignof asm auto bool break case catch char class const constexpr
    const_cast continue decltype default delete do double dynamic_cast else enum explicit
    extern false float for friend goto if inline int long mutable namespace new noexcept
    nullptr operator private protected public register reinterpret_cast return short signed
    sizeof static static_assert static_cast struct switch template this throw true try
    typedef typeid typename union unsigned using virtual void volatile while'''.split())


def tokens(text):
    for match in TOKEN.finditer(text):
        yield match.group(0)


def is_identifier(token):
    return token[0].isalpha() or token[0] == '_'


def identifiers(text):
    """Identifier tokens, not after . or -> (members belong to no unit)."""
    found = set()
    previous = ''
    for token in tokens(text):
        if is_identifier(token) and previous not in ('.', '->'):
            found.add(token)
        if not token.isspace():
            previous = token
    return found


def own_names(text):
    """Names declared directly in an anonymous namespace of the text, and
    names declared static at namespace scope."""
    names = set()
    significant = [t for t in tokens(text) if not t.isspace() and not t.startswith(('//', '/*'))]
    # Each brace's kind: anonymous namespace, other namespace, or a body.
    stack = []
    statement = []  # tokens of the declaration in hand, at this depth
    for i, token in enumerate(significant):
        anonymous = bool(stack) and stack[-1] == 'anonymous'
        at_namespace_scope = all(kind != 'body' for kind in stack)
        if token == '{':
            if statement[-1:] == ['namespace']:
                stack.append('anonymous')
            elif len(statement) >= 2 and statement[-2] == 'namespace':
                stack.append('namespace')
            else:
                if at_namespace_scope and (anonymous or statement[:1] == ['static']):
                    names.update(declared(statement))
                stack.append('body')
            statement = []
            continue
        if token == '}':
            if stack:
                stack.pop()
            statement = []
            continue
        if not at_namespace_scope:
            continue
        if token == ';':
            if anonymous or statement[:1] == ['static']:
                names.update(declared(statement))
            statement = []
            continue
        statement.append(token)
    return names


def declared(statement):
    """The name a declaration at namespace scope declares."""
    if not statement or statement[0] in ('using',) and len(statement) > 1 and statement[1] == 'namespace':
        return set()
    if statement[0] == 'using':
        # An alias declares its first word; a using-declaration declares
        # nothing new (the name stays the other's, wherever it is used).
        return {statement[1]} if '=' in statement else set()
    if statement[0] in ('struct', 'class', 'union', 'enum'):
        rest = statement[1:]
        if rest[:1] == ['class'] or rest[:1] == ['struct']:
            rest = rest[1:]
        return {rest[0]} if rest and is_identifier(rest[0]) else set()
    # The identifier before the first ( [ = { or the end, outside template
    # arguments.
    depth = 0
    last = None
    for token in statement:
        if token == '<':
            depth += 1
        elif token == '>':
            depth -= 1
        elif depth == 0 and token in ('(', '[', '=', ','):
            break
        elif depth == 0 and is_identifier(token) and token not in KEYWORDS:
            last = token
    return {last} if last else set()


def rename(text, names, prefix):
    out = []
    previous = ''
    for token in tokens(text):
        if token in names and previous not in ('.', '->', '::'):
            out.append(prefix + token)
        else:
            out.append(token)
        if not token.isspace() and not token.startswith(('//', '/*')):
            previous = token
    return ''.join(out)


class Amalgam:
    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.seen = set()
        self.out = []
        self.renames = {}  # unit -> set of names

    def relative(self, path):
        return os.path.relpath(path, self.root).replace(os.sep, '/')

    def resolve(self, name, including):
        for base in (os.path.dirname(including), self.root):
            candidate = os.path.realpath(os.path.join(base, name))
            if os.path.isfile(candidate):
                return candidate
        sys.exit(f'amalgamate: {name}, included by {self.relative(including)}, not found')

    def text_of(self, path):
        with open(path, encoding='utf-8') as f:
            text = f.read()
        names = self.renames.get(path)
        if names:
            stem = os.path.splitext(os.path.basename(path))[0]
            text = rename(text, names, stem + '_')
        return text

    def headers_of(self, path, found):
        """Every project header the file includes, directly or not."""
        for line in self.text_of(path).splitlines():
            match = INCLUDE.match(line)
            if match:
                header = self.resolve(match.group(1), path)
                if header not in found:
                    found.add(header)
                    self.headers_of(header, found)
        return found

    def emit(self, path):
        self.seen.add(path)
        name = self.relative(path)
        self.out.append(f'#line 1 "{name}"\n')
        for number, line in enumerate(self.text_of(path).splitlines(), 1):
            match = INCLUDE.match(line)
            if match:
                header = self.resolve(match.group(1), path)
                if header not in self.seen:
                    self.emit(header)
                    self.out.append(f'#line {number + 1} "{name}"\n')
                    continue
                line = f'// {line.strip()}: above'
            elif PRAGMA_ONCE.match(line):
                line = ''
            self.out.append(line + '\n')

    def emit_headers(self, headers):
        for header in sorted(headers):
            if header not in self.seen:
                self.emit(header)


def emit_processor_groups(amalgam, groups):
    """Each group's units behind its processor's macro, one group only;
    the project headers that two groups include come before the choice."""
    seen_once, shared = set(), set()
    for _, group in groups:
        own = set()
        for unit in group:
            amalgam.headers_of(unit, own)
        shared |= own & seen_once
        seen_once |= own
    amalgam.emit_headers(shared)
    for number, (macro, group) in enumerate(groups):
        amalgam.out.append(f'#{"if" if number == 0 else "elif"} defined({macro})\n')
        for unit in group:
            amalgam.emit(unit)
    if groups:
        amalgam.out.append('#endif\n')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', required=True)
    parser.add_argument('--output', required=True)
    parser.add_argument('--title', required=True)
    parser.add_argument('--define', action='append', default=[])
    parser.add_argument('units', nargs='*')
    parser.add_argument('--linux', nargs='*', default=[])
    parser.add_argument('--linux-on', nargs='+', action='append', default=[],
                        metavar=('MACRO', 'UNIT'))
    parser.add_argument('--windows', nargs='*', default=[])
    parser.add_argument('--windows-on', nargs='+', action='append', default=[],
                        metavar=('MACRO', 'UNIT'))
    parser.add_argument('--only-if', help='a preprocessor condition the source needs')
    parser.add_argument('--only-if-message', default='not built for this target')
    args = parser.parse_args()

    amalgam = Amalgam(args.root)
    path = lambda unit: os.path.realpath(os.path.join(amalgam.root, unit))
    units = [path(u) for u in args.units]
    linux = [path(u) for u in args.linux]
    windows = [path(u) for u in args.windows]
    linux_on = [(group[0], [path(u) for u in group[1:]]) for group in args.linux_on]
    windows_on = [(group[0], [path(u) for u in group[1:]]) for group in args.windows_on]
    every_unit = (units + linux + windows + [u for _, group in linux_on for u in group]
                  + [u for _, group in windows_on for u in group])

    # Which file-local names meet a name of another file.
    headers = set()
    for unit in every_unit:
        amalgam.headers_of(unit, headers)
    used = {}
    for file in every_unit + sorted(headers):
        with open(file, encoding='utf-8') as f:
            used[file] = identifiers(f.read())
    for unit in every_unit:
        with open(unit, encoding='utf-8') as f:
            own = own_names(f.read())
        others = set().union(*(names for file, names in used.items() if file != unit))
        colliding = own & others
        if colliding:
            amalgam.renames[unit] = colliding

    out = amalgam.out
    out.append(f'// {args.title}\n')
    out.append('// Generated by scripts/amalgamate.py from the sources of guestcheckers;\n')
    out.append('// do not edit: edit those and build again. #line names each original file.\n')
    for unit, names in sorted(amalgam.renames.items()):
        out.append(f'// In {amalgam.relative(unit)}, renamed with its name before them: '
                   f'{", ".join(sorted(names))}.\n')
    # The report's call chain is walked by frame links and each failing
    # call keeps a site of its own; a judge's compile line asks for
    # neither, so GCC is asked here. Before any header: a function with
    # other options than its caller's is not inlined.
    # clang++ has no such pragma: its reports hold the error's site alone.
    out.append('#if defined(__GNUC__) && !defined(__clang__)\n')
    out.append('#pragma GCC optimize("no-omit-frame-pointer", "no-crossjumping", "no-tree-tail-merge")\n')
    # On aarch64 GCC drops the frame record of routines that call none: a
    # fault in one would leave its caller out of the chain.
    out.append('#if defined(__aarch64__)\n')
    out.append('#pragma GCC target("no-omit-leaf-frame-pointer")\n')
    out.append('#endif\n')
    out.append('#else\n')
    out.append('#define CHECKER_NO_FRAME_LINKS\n')
    out.append('#endif\n')
    if args.only_if:
        out.append(f'#if !({args.only_if})\n#error "{args.only_if_message}"\n#endif\n')
    for definition in args.define:
        name, _, value = definition.partition('=')
        out.append(f'#define {name} {value}\n')
    for unit in units:
        amalgam.emit(unit)
    if linux or windows or linux_on or windows_on:
        # What both systems' files include comes before the choice; what
        # one system's alone include (<windows.h> behind it), inside it.
        linux_headers, windows_headers = set(), set()
        for unit in linux + [u for _, group in linux_on for u in group]:
            amalgam.headers_of(unit, linux_headers)
        for unit in windows + [u for _, group in windows_on for u in group]:
            amalgam.headers_of(unit, windows_headers)
        amalgam.emit_headers(linux_headers & windows_headers)
        out.append('#if defined(_WIN32)\n')
        if windows or windows_on:
            for unit in windows:
                amalgam.emit(unit)
            emit_processor_groups(amalgam, windows_on)
        else:
            out.append('#error "This source is built for Linux only."\n')
        out.append('#else\n')
        for unit in linux:
            amalgam.emit(unit)
        emit_processor_groups(amalgam, linux_on)
        out.append('#endif\n')

    text = ''.join(out)
    if os.path.exists(args.output):
        with open(args.output, encoding='utf-8') as f:
            if f.read() == text:
                return
    with open(args.output, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


if __name__ == '__main__':
    main()
