#!/usr/bin/env python3
"""The report of tools/coverage, made from llvm-cov's export of the merged profile (JSON).

Writes into the report folder: totals.txt, functions.tsv, never-run.txt and, given a list of the
functions that have no caller in the game, remaining.txt (printed too). The list is a plain file, one entry a
line, or a Markdown file whose section "Functions no rule calls" names them (docs/decisions.md). Python's
standard library only.

A lambda is named by the function that holds it and what it is for, read from the source where it stands:
the name it is assigned to or the function it is handed to, in brackets ("InstallLoungeHooks()::[fEndSession]"
for `hooks.fEndSession = [] {...}` in `InstallLoungeHooks`), never by the compiler's number ("$_31",
"'lambda1'"), which changes when a lambda is added before it. Two of one function for the same thing are told
apart by their order ("[sort#2]").

With a list the report ends with 1 when the list and the run disagree: a never-run function the list does not
name, an entry that names a function that ran, an entry that names no function of the game, or an entry that
names a lambda by the compiler's number; else 0.
"""
import argparse
import collections
import json
import os
import re
import shutil
import subprocess
import sys


def demangle(names):
    """The readable names, in order. Local functions carry their file before a colon ("a/b.cpp:_ZL1fv")."""
    bare = [n.rsplit(':', 1)[-1] if n.count(':') and not n.startswith('_Z') else n for n in names]
    tool = shutil.which('llvm-cxxfilt') or shutil.which('c++filt')
    if not tool:
        return bare
    out = subprocess.run([tool], input='\n'.join(bare) + '\n', capture_output=True, text=True,
                         check=True).stdout.splitlines()
    return out if len(out) == len(bare) else bare


def functions_of(export, sources):
    """One entry per function of the product: its instantiations and inline copies taken together, as
    llvm-cov counts functions. (relative file, line, name, times run, lines long), sorted by file and line."""
    groups = collections.OrderedDict()
    for f in export['data'][0]['functions']:
        if not f['regions'] or not f['filenames']:
            continue
        # A compiler run through ccache with a base folder records paths relative to the build folder
        # ("/src/build/coverage/../../app/x.cpp"): taken to their plain form first.
        path = os.path.normpath(f['filenames'][f['regions'][0][5]])
        rel = next((path[len(s) + 1:] for s in sources if path.startswith(s + '/')), None)
        if rel is None:
            continue
        if rel.split('/', 1)[0] in ('tests', 'bench', 'fuzz', 'build'):
            continue
        key = (rel, f['regions'][0][0], f['regions'][0][1])
        g = groups.setdefault(key, {'names': [], 'count': 0, 'end': key[1]})
        g['names'].append(f['name'])
        g['count'] += f['count']
        g['end'] = max([g['end']] + [r[2] for r in f['regions'] if r[5] == f['regions'][0][5]])
    keys = list(groups)
    names = demangle([groups[k]['names'][0] for k in keys])
    names = readable_lambdas(list(zip(keys, names)), sources)
    result = [(k[0], k[1], name, groups[k]['count'], groups[k]['end'] - k[1] + 1) for k, name in zip(keys, names)]
    result.sort(key=lambda r: (r[0], r[1], r[2]))
    return result


# A lambda's name as the compiler gives it: "$_31" (a lambda of a function of one source file) or
# "'lambda1'(int)" (of an inline function or a class), with its parameters.
LAMBDA_NUMBER = re.compile(r"\$_\d+|'lambda\d*'\(")
# What follows a lambda's name in the record of its own body: its call operator or the plain function
# that a lambda without captures converts to.
LAMBDA_BODY = re.compile(r'::(?:operator\(\)|__invoke)(?:\[abi:\w+\])*\(')


def lambda_tokens(name):
    """The spans (start, end) of the lambdas' compiler names in a demangled name, left to right."""
    spans = []
    for m in LAMBDA_NUMBER.finditer(name):
        end = m.end()
        if m.group(0).endswith('('):
            depth = 1
            while end < len(name) and depth:
                depth += {'(': 1, ')': -1}.get(name[end], 0)
                end += 1
        spans.append((m.start(), end))
    return spans


def has_lambda_number(text):
    return LAMBDA_NUMBER.search(text) is not None


def source_lines(path, cache):
    if path not in cache:
        try:
            with open(path, encoding='utf-8', errors='replace') as f:
                cache[path] = f.read().splitlines()
        except OSError:
            cache[path] = []
    return cache[path]


def identifier_before(text):
    m = re.search(r'(\w+)\s*$', text)
    return m.group(1) if m else None


def lambda_purpose(lines, line, column):
    """What a lambda whose body starts at (line, column) is for: the name it is assigned to or
    brace-initialises, or the function it is handed to; None when the source does not say."""
    if not 0 < line <= len(lines):
        return None
    before = '\n'.join(lines[max(0, line - 6):line - 1] + [lines[line - 1][:max(column - 1, 0)]])
    # The lambda's introducer: the last "[...]" after which no statement or body begins.
    start = None
    for m in re.finditer(r'\[[^\[\]]*\]', before):
        if not re.search(r'[;{}]', before[m.end():]):
            start = m.start()
    if start is None:
        return None
    ahead = before[:start].rstrip()
    if ahead.endswith('=') and not ahead.endswith(('==', '!=', '<=', '>=')):
        return identifier_before(ahead[:-1])
    if ahead.endswith('{'):
        return identifier_before(ahead[:-1])
    if re.search(r'\breturn$', ahead):
        return 'return'
    if ahead.endswith(',') or ahead.endswith('('):
        # Handed to a call: the function the innermost open parenthesis belongs to.
        depth = 0
        for i in range(len(ahead) - 1, -1, -1):
            c = ahead[i]
            if c == ')':
                depth += 1
            elif c == '(':
                if depth == 0:
                    return identifier_before(ahead[:i])
                depth -= 1
    return None


def readable_lambdas(named, sources):
    """The names of `named` ((key, demangled name) pairs, the key (file, line, column) of the function's
    body) with every lambda's compiler name replaced by its holder's purpose in brackets."""
    cache = {}
    roots = sorted(sources, key=len, reverse=True)
    # The body of each lambda: the record whose name ends in the lambda's call operator.
    bodies = {}
    for (rel, line, column), name in named:
        spans = lambda_tokens(name)
        if spans and LAMBDA_BODY.match(name, spans[-1][1]):
            bodies.setdefault(name[:spans[-1][1]], (rel, line, column))
    if not bodies:
        return [name for _, name in named]
    purposes = {}
    for key, (rel, line, column) in bodies.items():
        lines = next((source_lines(os.path.join(root, rel), cache) for root in roots
                      if os.path.exists(os.path.join(root, rel))), [])
        purposes[key] = lambda_purpose(lines, line, column) or 'lambda'
    # Two lambdas of one holder for the same thing are told apart by their place in the source.
    by_holder = collections.defaultdict(list)
    for key, where in bodies.items():
        holder = key[:lambda_tokens(key)[-1][0]]
        by_holder[(holder, purposes[key])].append((where, key))
    for places in by_holder.values():
        places.sort()
        for n, (_, key) in enumerate(places[1:], start=2):
            purposes[key] = f'{purposes[key]}#{n}'

    def readable(name):
        out, last = [], 0
        for start, end in lambda_tokens(name):
            out.append(name[last:start])
            purpose = purposes.get(name[:end])
            out.append(f'[{purpose}]' if purpose else name[start:end])
            last = end
        out.append(name[last:])
        return ''.join(out)

    return [readable(name) for _, name in named]


NO_CALLER_SECTION = '## Functions no rule calls'


def leading_names(item):
    """The backticked names a list item starts with ("`TA::F` / `TA::G`: why" gives both); the reason
    after them may name other functions, which are not taken."""
    names = []
    rest = item
    while True:
        m = re.match(r'\s*(?:/|,|and\s)?\s*`([^`]+)`', rest)
        if not m:
            return names
        names.append(m.group(1).strip())
        rest = rest[m.end():]


def read_no_caller(path):
    """The entries of a no-caller list. A Markdown file (.md) gives the names its section "Functions no
    rule calls" lists, sub-headings and all, up to the next heading of its level or above; any other file
    is a plain list, one entry a line, '#' at its start or after a blank starting a comment."""
    try:
        with open(path, encoding='utf-8') as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise SystemExit(f'coverage-report: cannot read the no-caller list: {e}')
    if not path.endswith('.md'):
        # A comment starts with a '#' at the line's start or after a blank ("[sort#2]" is a name).
        return [e for e in (re.split(r'(?:^|\s)#', line, maxsplit=1)[0].strip() for line in lines) if e]
    try:
        start = next(i for i, line in enumerate(lines) if line.rstrip() == NO_CALLER_SECTION)
    except StopIteration:
        raise SystemExit(f'coverage-report: {path} has no section "{NO_CALLER_SECTION}"')
    entries = []
    for line in lines[start + 1:]:
        if re.match(r'#{1,2}\s', line):
            break
        m = re.match(r'\s*[-*]\s+(.*)', line)
        if m:
            entries.extend(leading_names(m.group(1)))
    return entries


def named_by(name, entries):
    """True when an entry names this function, the class it belongs to or the function a lambda is in:
    the demangled name starts with the entry, followed by its parameters, a member, template arguments or
    an ABI tag ("GetTitle[abi:cxx11]()"). An entry with its parameters names that overload alone (followed
    by nothing, a qualifier or a member)."""
    for e in entries:
        follows = name[len(e):len(e) + 1] if name.startswith(e) else None
        if follows is None:
            continue
        if e.endswith(')') and follows in ('', ' ', ':'):
            return True
        if follows in ('(', ':', '<', '['):
            return True
    return False


def folder_of(rel):
    parts = rel.split('/')
    return parts[0] if len(parts) > 1 else '.'


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--export')
    parser.add_argument('--source')
    parser.add_argument('--out')
    parser.add_argument('--no-caller')
    parser.add_argument('--list-no-caller', action='store_true',
                        help='print the entries the --no-caller list gives, one a line, and stop')
    args = parser.parse_args()
    if args.list_no_caller:
        if not args.no_caller:
            parser.error('--list-no-caller needs --no-caller')
        entries = read_no_caller(args.no_caller)
        print('\n'.join(entries))
        numbered = [e for e in entries if has_lambda_number(e)]
        if numbered:
            print(f'coverage-report: {args.no_caller} names a lambda by a compiler\'s number (name the function '
                  f'that holds it and what it is for): ' + ', '.join(numbered), file=sys.stderr)
            return 1
        return 0
    if not (args.export and args.source and args.out):
        parser.error('--export, --source and --out are needed')
    # The compiler's paths may go through a link that the source folder given here resolves, or not.
    sources = {os.path.abspath(args.source), os.path.realpath(args.source)}
    with open(args.export, encoding='utf-8') as f:
        export = json.load(f)

    functions = functions_of(export, sources)
    never = [r for r in functions if r[3] == 0]
    lines = export['data'][0]['totals']['lines']

    with open(os.path.join(args.out, 'functions.tsv'), 'w', encoding='utf-8') as f:
        f.write('count\tlines\tfile:line\tfunction\n')
        for rel, line, name, count, length in functions:
            f.write(f'{count}\t{length}\t{rel}:{line}\t{name}\n')
    with open(os.path.join(args.out, 'never-run.txt'), 'w', encoding='utf-8') as f:
        for rel, line, name, *_ in never:
            f.write(f'{rel}:{line}\t{name}\n')

    ran = len(functions) - len(never)
    by_folder = collections.Counter(folder_of(r[0]) for r in never)
    all_by_folder = collections.Counter(folder_of(r[0]) for r in functions)
    text = [f'functions: {ran} of {len(functions)} ran ({100.0 * ran / max(len(functions), 1):.1f}%)',
            f'lines: {lines["covered"]} of {lines["count"]} ran ({lines["percent"]:.1f}%)',
            f'never run: {len(never)} functions', 'never run by folder (of the folder\'s functions):']
    for folder in sorted(all_by_folder):
        text.append(f'  {folder}/: {by_folder[folder]} of {all_by_folder[folder]}')

    disagreements = 0
    if args.no_caller:
        entries = read_no_caller(args.no_caller)
        listed = os.path.basename(args.no_caller)
        remaining = [r for r in never if not named_by(r[2], entries)]
        with open(os.path.join(args.out, 'remaining.txt'), 'w', encoding='utf-8') as f:
            for rel, line, name, *_ in remaining:
                f.write(f'{rel}:{line}\t{name}\n')
        numbered = [e for e in entries if has_lambda_number(e)]
        ran, gone = [], []
        for e in entries:
            if e in numbered:
                continue
            named = [r for r in functions if named_by(r[2], [e])]
            ran.extend((e, r) for r in named if r[3] > 0)
            if not named:
                gone.append(e)
        disagreements = len(remaining) + len(numbered) + len(ran) + len(gone)
        text.append(f'listed in {listed}: {len(entries)} entries')
        text.append(f'never run and not in {listed}: {len(remaining)} functions (remaining.txt)')
        if ran:
            text.append(f'named in {listed} but ran: ' +
                        ', '.join(f'{e} ({r[2]}, {r[0]}:{r[1]}, {r[3]} times)' for e, r in ran))
        if gone:
            text.append(f'named in {listed} but no function of the game: ' + ', '.join(gone))
        if numbered:
            text.append(f'named in {listed} by a compiler\'s lambda number (name the function that holds the '
                        f'lambda and what it is for, as never-run.txt does): ' + ', '.join(numbered))
    with open(os.path.join(args.out, 'totals.txt'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(text) + '\n')
    print('\n'.join(text))
    if args.no_caller:
        for rel, line, name, *_ in remaining:
            print(f'{rel}:{line}\t{name}')
    print(f'report: {args.out}')
    if disagreements:
        print(f'coverage-report: the list {args.no_caller} and the run disagree ({disagreements} as above)',
              file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
