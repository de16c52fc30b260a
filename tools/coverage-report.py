#!/usr/bin/env python3
"""The report of tools/coverage, made from llvm-cov's export of the merged profile (JSON).

Writes into the report folder: totals.txt, functions.tsv, never-run.txt and, given a list of the
functions that have no caller in the game, remaining.txt (printed too). The list is a plain file, one entry a
line, or a Markdown file whose section "Functions no rule calls" names them (docs/decisions.md). Python's
standard library only.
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
    result = [(k[0], k[1], name, groups[k]['count'], groups[k]['end'] - k[1] + 1) for k, name in zip(keys, names)]
    result.sort(key=lambda r: (r[0], r[1], r[2]))
    return result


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
    is a plain list, one entry a line, '#' starting a comment."""
    try:
        with open(path, encoding='utf-8') as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise SystemExit(f'coverage-report: cannot read the no-caller list: {e}')
    if not path.endswith('.md'):
        return [e for e in (line.split('#', 1)[0].strip() for line in lines) if e]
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
        print('\n'.join(read_no_caller(args.no_caller)))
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

    if args.no_caller:
        entries = read_no_caller(args.no_caller)
        remaining = [r for r in never if not named_by(r[2], entries)]
        with open(os.path.join(args.out, 'remaining.txt'), 'w', encoding='utf-8') as f:
            for rel, line, name, *_ in remaining:
                f.write(f'{rel}:{line}\t{name}\n')
        unused = [e for e in entries if not any(named_by(r[2], [e]) for r in never)]
        text.append(f'never run and not in {os.path.basename(args.no_caller)}: {len(remaining)} functions '
                    f'(remaining.txt)')
        if unused:
            text.append('named in the list but not among the never-run functions: ' + ', '.join(unused))
    with open(os.path.join(args.out, 'totals.txt'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(text) + '\n')
    print('\n'.join(text))
    if args.no_caller:
        for rel, line, name, *_ in remaining:
            print(f'{rel}:{line}\t{name}')
    print(f'report: {args.out}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
