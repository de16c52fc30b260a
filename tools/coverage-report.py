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

Functions are told apart by their place in the source and their name without template arguments: the
instantiations of a template and the copies of an inline function are one function, while the functions that
one macro writes for several classes are one each. A template that is never instantiated has no code, so it is
never measured and never listed as never run.

Given the functions the product's own code and tables refer to (--references, which --scan-references writes
from the product's objects), the report lists apart the functions that ran only because a test called them
(tests-only.txt): they ran, and nothing of the product refers to them. A virtual function counts as referred to
when the product's sources call a function of its name (a call through the base class names the base's).

With a list the report compares it with the run: a never-run function the list does not name, an entry that
names a function that ran, an entry that names no function of the game, an entry without parameters that
names several overloads of one name (a new overload would pass unseen), or an entry that names a lambda by the
compiler's number; with --references also a function reached only by tests that the list's part "Reached only
by tests" does not name, or an entry of that part whose function the product calls or that never ran.

Exit status: 0 when the list and the run agree (or no list is given); 3 when a test failed (--tests-failed:
the figures count only what ran, and the list is compared all the same); else 4 when the list and the run
disagree; 1 when the report itself cannot be made (a list or an export that cannot be read).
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


OPERATOR_SIGNS = set('<>=!+-*/%^&|~,[]()')


def base_name(name):
    """A demangled name without its template arguments and parameter lists ("TList<int>::Add(int) const"
    gives "TList::Add const"): what the instantiations of one template share, and what the functions one
    macro writes for several classes do not."""
    out, i, n = [], 0, len(name)
    while i < n:
        if name.startswith('operator', i) and not (i and (name[i - 1].isalnum() or name[i - 1] == '_')):
            j = i + len('operator')
            if name.startswith('()', j) or name.startswith('[]', j):
                j += 2
            else:
                while j < n and name[j] in OPERATOR_SIGNS - set('()'):
                    j += 1
            out.append(name[i:j])
            i = j
            continue
        c = name[i]
        if c in '<(':
            close = '>' if c == '<' else ')'
            depth = 0
            while i < n:
                depth += {c: 1, close: -1}.get(name[i], 0)
                i += 1
                if depth == 0:
                    break
            continue
        out.append(c)
        i += 1
    return ''.join(out)


def is_local(raw):
    """A function of one source file alone: llvm-cov writes its file before its name."""
    return ':' in raw and not raw.startswith('_Z')


def functions_of(export, sources):
    """One entry per function of the product: its instantiations and inline copies taken together, as
    llvm-cov counts functions, but the functions of one place that differ by more than their template
    arguments (one macro's for several classes) each apart. (relative file, line, name, times run, lines
    long, the demangled names of its instantiations, local), sorted by file and line."""
    records = []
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
        records.append((rel, f))
    demangled = dict(zip([f['name'] for _, f in records], demangle([f['name'] for _, f in records])))
    groups = collections.OrderedDict()
    for rel, f in records:
        plain = demangled[f['name']]
        key = (rel, f['regions'][0][0], f['regions'][0][1], base_name(plain))
        g = groups.setdefault(key, {'names': [], 'plain': [], 'count': 0, 'end': key[1], 'local': False})
        g['names'].append(f['name'])
        g['plain'].append(plain)
        g['count'] += f['count']
        g['local'] = g['local'] or is_local(f['name'])
        g['end'] = max([g['end']] + [r[2] for r in f['regions'] if r[5] == f['regions'][0][5]])
    keys = list(groups)
    names = readable_lambdas([(k[:3], groups[k]['plain'][0]) for k in keys], sources)
    result = [(k[0], k[1], name, groups[k]['count'], groups[k]['end'] - k[1] + 1, groups[k]['plain'],
               groups[k]['local']) for k, name in zip(keys, names)]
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


TESTS_ONLY_HEADING = 'Reached only by tests'
TESTS_ONLY_MARK = '[reached only by tests]'


def read_list(path):
    """The entries of a no-caller list, each with whether it stands in the part of the functions reached only
    by tests: (name, tests only) pairs. A Markdown file (.md) gives the names its section "Functions no rule
    calls" lists, sub-headings and all, up to the next heading of its level or above; its sub-heading "Reached
    only by tests" starts that part, and the next sub-heading of its level or above ends it. Any other file is
    a plain list, one entry a line, '#' at its start or after a blank starting a comment, and the line
    "[reached only by tests]" starting that part."""
    try:
        with open(path, encoding='utf-8') as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise SystemExit(f'coverage-report: cannot read the no-caller list: {e}')
    if not path.endswith('.md'):
        entries, tests_only = [], False
        for line in lines:
            # A comment starts with a '#' at the line's start or after a blank ("[sort#2]" is a name).
            entry = re.split(r'(?:^|\s)#', line, maxsplit=1)[0].strip()
            if entry == TESTS_ONLY_MARK:
                tests_only = True
            elif entry:
                entries.append((entry, tests_only))
        return entries
    try:
        start = next(i for i, line in enumerate(lines) if line.rstrip() == NO_CALLER_SECTION)
    except StopIteration:
        raise SystemExit(f'coverage-report: {path} has no section "{NO_CALLER_SECTION}"')
    entries, part_level = [], None
    for line in lines[start + 1:]:
        heading = re.match(r'(#+)\s+(.*)', line)
        if heading:
            level = len(heading.group(1))
            if level <= 2:
                break
            if part_level is not None and level <= part_level:
                part_level = None
            if heading.group(2).strip() == TESTS_ONLY_HEADING:
                part_level = level
            continue
        m = re.match(r'\s*[-*]\s+(.*)', line)
        if m:
            entries.extend((name, part_level is not None) for name in leading_names(m.group(1)))
    return entries


def read_no_caller(path):
    """The names a no-caller list gives (read_list), both parts together."""
    return [name for name, _ in read_list(path)]


def named_by(name, entries, names=()):
    """True when an entry names this function, the class it belongs to or the function a lambda is in:
    the demangled name starts with the entry, followed by its parameters, a member, template arguments or
    an ABI tag ("GetTitle[abi:cxx11]()"). An entry with its parameters names that overload alone (followed
    by nothing, a qualifier or a member); when `names`, the names of every function, hold one written as the
    entry, the entry names that one and not its qualified sibling ("Table()" is not "Table() const")."""
    for e in entries:
        follows = name[len(e):len(e) + 1] if name.startswith(e) else None
        if follows is None:
            continue
        if e.endswith(')') and (follows in ('', ':') or (follows == ' ' and e not in names)):
            return True
        if follows in ('(', ':', '<', '['):
            return True
    return False


def overload_of(name, entry):
    """The parameter list and qualifiers of the function that an entry without parameters names by its own
    name (not as a class or a lambda's holder): "(int, int) const" for "TBlit::Draw(int, int) const" and the
    entry "TBlit::Draw"; None when the entry names the function's class, or does not name it."""
    if entry.endswith(')') or not name.startswith(entry):
        return None
    i = len(entry)
    # Template arguments and ABI tags before the parameters.
    while i < len(name) and name[i] in '<[':
        close, depth = {'<': '>', '[': ']'}[name[i]], 0
        opening = name[i]
        while i < len(name):
            depth += {opening: 1, close: -1}.get(name[i], 0)
            i += 1
            if depth == 0:
                break
    if i >= len(name) or name[i] != '(':
        return None
    start, depth = i, 0
    while i < len(name):
        depth += {'(': 1, ')': -1}.get(name[i], 0)
        i += 1
        if depth == 0:
            break
    # With its qualifiers: "() const" and "()" are two overloads. A lambda's holder ends before "::".
    return name[start:i] + name[i:].split('::', 1)[0]


def overloaded_entries(entries, functions):
    """The entries without parameters that name several overloads of one name: (entry, the overloads'
    parameter lists)."""
    found = []
    for e in entries:
        lists = sorted({o for r in functions for o in [overload_of(r[2], e)] if o is not None})
        if len(lists) > 1:
            found.append((e, lists))
    return found


def read_references(path):
    """The functions the product's code and tables refer to: a file of mangled names, one a line, as
    --scan-references writes it; demangled."""
    try:
        with open(path, encoding='utf-8') as f:
            names = [line.strip() for line in f if line.strip()]
    except OSError as e:
        raise SystemExit(f'coverage-report: cannot read the references: {e}')
    return set(demangle(names))


def reached_only_by_tests(functions, references):
    """The functions that ran though nothing of the product refers to them: only a test called them. A
    function of one source file alone is the product's own (no test can name it), and a program's `main` is
    where it starts."""
    found = {id(r) for r in functions
             if r[3] > 0 and not r[6] and r[2] != 'main' and not any(p in references for p in r[5])}
    # A lambda is referred to by the function that holds it alone: when a test alone reaches the holder,
    # the lambda too is reached only by tests.
    holders = {r[2] for r in functions if id(r) in found}
    found |= {id(r) for r in functions if r[3] > 0 and '::[' in r[2] and r[2].split('::[', 1)[0] in holders}
    return [r for r in functions if id(r) in found]


def folder_of(rel):
    parts = rel.split('/')
    return parts[0] if len(parts) > 1 else '.'


# Sections whose references are no use of a function: the profile's own records, the coverage map, the
# exception tables and debugging information.
UNUSED_SECTIONS = re.compile(r'^(__llvm_|\.eh_frame|\.debug|\.note|\.llvm|\.comment|\.group)')
# A virtual table: the functions it holds are reached through the calls of their names.
VTABLE_SECTION = re.compile(r'^\.(data\.rel\.ro(\.local)?|rodata)\._ZTV')
CALL_KEYWORDS = {'return', 'else', 'case', 'throw', 'co_return', 'co_await', 'new', 'delete', 'do', 'not', 'and',
                 'or'}


def relocations(objects):
    """(section, symbol) for every relocation of the objects, read with llvm-objdump."""
    tool = shutil.which('llvm-objdump') or shutil.which('objdump')
    if not tool:
        raise SystemExit('coverage-report: llvm-objdump is needed to scan the objects')
    pairs = []
    for start in range(0, len(objects), 200):
        out = subprocess.run([tool, '-r', *objects[start:start + 200]], capture_output=True, text=True,
                             check=True).stdout
        section = None
        for line in out.splitlines():
            m = re.match(r'RELOCATION RECORDS FOR \[(.*)\]:', line)
            if m:
                section = m.group(1)
                continue
            parts = line.split()
            if section and len(parts) >= 3 and re.fullmatch(r'[0-9a-f]+', parts[0]):
                pairs.append((section, re.split(r'[+-]0x', parts[2])[0]))
    return pairs


def called_names(source_root):
    """The names the product's sources call: a name followed by its arguments, after a member access, a
    qualified name that is no definition, or anything that is no type (a declaration's name follows its
    type); and a member function whose address is taken (`&TViewMgr::SetupCityScreen`), which is called
    through it (of a virtual function the object code holds only its place in the virtual table)."""
    names = set()
    for folder in ('app', 'ai', 'framework', 'military', 'net', 'oslayer', 'platform', 'screens', 'tools',
                   'world', 'worldgen'):
        for root, _, files in os.walk(os.path.join(source_root, folder)):
            for file in files:
                if not file.endswith(('.cpp', '.h')):
                    continue
                with open(os.path.join(root, file), encoding='utf-8', errors='replace') as f:
                    text = re.sub(r'//[^\n]*|"(?:\\.|[^"\\\n])*"', '', f.read())
                names.update(re.findall(r'&\s*(?:[A-Za-z_]\w*\s*::\s*)+([A-Za-z_]\w*)', text))
                for m in re.finditer(r'(~?)\b([A-Za-z_]\w*)\s*\(', text):
                    if m.group(1):
                        continue
                    line_start = text.rfind('\n', 0, m.start()) + 1
                    before = text[line_start:m.start()].rstrip()
                    qualified = re.search(r'(\w+::)+$', before)
                    if qualified:
                        ahead = before[:qualified.start()].rstrip()
                        definition = ahead and (ahead[-1].isalnum() or ahead[-1] in '_*&>') and \
                            re.search(r'(\w+)$', ahead) is not None and \
                            re.search(r'(\w+)$', ahead).group(1) not in CALL_KEYWORDS
                        if not definition or not ahead:
                            names.add(m.group(2))
                        continue
                    if not before or before.endswith(('.', '->', '&&', '||')) or before[-1] in '(),=!{};?:+-/%<|^[':
                        names.add(m.group(2))
                        continue
                    word = re.search(r'(\w+)$', before)
                    if word and word.group(1) in CALL_KEYWORDS:
                        names.add(m.group(2))
    return names


def scan_references(objects, source_root, out_path):
    """Writes the mangled names of the functions the product refers to: every symbol a function's code or a
    table other than a virtual table refers to, and every function a virtual table holds whose name the
    product's sources call (a call through a base class reaches the overriding functions), or that is a
    destructor."""
    referenced, virtual = set(), set()
    for section, symbol in relocations(objects):
        if UNUSED_SECTIONS.match(section):
            continue
        if VTABLE_SECTION.match(section):
            virtual.add(symbol)
        elif section != '.text.' + symbol:  # a function calling itself is no caller
            referenced.add(symbol)
    calls = called_names(source_root)
    pending = sorted(virtual - referenced)
    for symbol, plain in zip(pending, demangle(pending)):
        m = re.search(r'(?:^|::)(~?\w+)(?:\[[^\]]*\])*\(', base_name_keep_parameters(plain))
        # A virtual destructor is reached by every delete through the base.
        if m and (m.group(1).startswith('~') or m.group(1) in calls):
            referenced.add(symbol)
    with open(out_path, 'w', encoding='utf-8') as f:
        f.write(''.join(f'{name}\n' for name in sorted(referenced)))


def base_name_keep_parameters(name):
    """The demangled name with its template arguments taken out, its parameters kept: where the function's
    own name stands before its parameter list."""
    out, depth = [], 0
    for c in name:
        if c == '<' and not ''.join(out).endswith('operator'):
            depth += 1
        elif c == '>' and depth:
            depth -= 1
        elif not depth:
            out.append(c)
    return ''.join(out)


# Exit statuses.
EXIT_TESTS_FAILED = 3
EXIT_LIST_DISAGREES = 4


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--export')
    parser.add_argument('--source')
    parser.add_argument('--out')
    parser.add_argument('--no-caller')
    parser.add_argument('--references', help='the functions the product refers to (--scan-references)')
    parser.add_argument('--tests-failed', action='store_true', help='some tests of the run failed')
    parser.add_argument('--list-no-caller', action='store_true',
                        help='print the entries the --no-caller list gives, one a line, and stop')
    parser.add_argument('--scan-references', metavar='OUT',
                        help='write the functions the product\'s objects (--objects) refer to, and stop')
    parser.add_argument('--objects', nargs='*', default=[])
    args = parser.parse_args()
    if args.scan_references:
        if not args.source:
            parser.error('--scan-references needs --source')
        scan_references(args.objects, args.source, args.scan_references)
        return 0
    if args.list_no_caller:
        if not args.no_caller:
            parser.error('--list-no-caller needs --no-caller')
        entries = read_no_caller(args.no_caller)
        print('\n'.join(entries))
        numbered = [e for e in entries if has_lambda_number(e)]
        if numbered:
            print(f'coverage-report: {args.no_caller} names a lambda by a compiler\'s number (name the function '
                  f'that holds it and what it is for): ' + ', '.join(numbered), file=sys.stderr)
            return EXIT_LIST_DISAGREES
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
    tests_only = reached_only_by_tests(functions, read_references(args.references)) if args.references else None

    with open(os.path.join(args.out, 'functions.tsv'), 'w', encoding='utf-8') as f:
        f.write('count\tlines\tfile:line\tfunction\n')
        for rel, line, name, count, length, *_ in functions:
            f.write(f'{count}\t{length}\t{rel}:{line}\t{name}\n')
    with open(os.path.join(args.out, 'never-run.txt'), 'w', encoding='utf-8') as f:
        for rel, line, name, *_ in never:
            f.write(f'{rel}:{line}\t{name}\n')
    if tests_only is not None:
        with open(os.path.join(args.out, 'tests-only.txt'), 'w', encoding='utf-8') as f:
            for rel, line, name, *_ in tests_only:
                f.write(f'{rel}:{line}\t{name}\n')

    ran = len(functions) - len(never)
    by_folder = collections.Counter(folder_of(r[0]) for r in never)
    all_by_folder = collections.Counter(folder_of(r[0]) for r in functions)
    text = [f'functions: {ran} of {len(functions)} ran ({100.0 * ran / max(len(functions), 1):.1f}%)',
            f'lines: {lines["covered"]} of {lines["count"]} ran ({lines["percent"]:.1f}%)',
            f'never run: {len(never)} functions', 'never run by folder (of the folder\'s functions):']
    for folder in sorted(all_by_folder):
        text.append(f'  {folder}/: {by_folder[folder]} of {all_by_folder[folder]}')
    if tests_only is not None:
        text.append(f'reached only by tests: {len(tests_only)} functions (tests-only.txt)')

    disagreements = 0
    printed = []
    if args.no_caller:
        listed_entries = read_list(args.no_caller)
        # Without the references the part of the functions reached only by tests is not compared.
        entries = [e for e, p in listed_entries if not p]
        part = [e for e, p in listed_entries if p and tests_only is not None]
        listed = os.path.basename(args.no_caller)
        all_names = {r[2] for r in functions}
        remaining = [r for r in never if not named_by(r[2], entries, all_names)]
        unlisted = ([r for r in tests_only if not named_by(r[2], part, all_names)] if tests_only is not None
                    else [])
        with open(os.path.join(args.out, 'remaining.txt'), 'w', encoding='utf-8') as f:
            for rel, line, name, *_ in remaining + unlisted:
                f.write(f'{rel}:{line}\t{name}\n')
        numbered = [e for e, _ in listed_entries if has_lambda_number(e)]
        reached = {id(r) for r in tests_only} if tests_only is not None else set()
        ran, gone, called, unrun = [], [], [], []
        for e in entries + part:
            if e in numbered:
                continue
            named = [r for r in functions if named_by(r[2], [e], all_names)]
            if not named:
                gone.append(e)
            elif e in part:
                called.extend((e, r) for r in named if r[3] > 0 and id(r) not in reached)
                unrun.extend((e, r) for r in named if r[3] == 0)
            else:
                ran.extend((e, r) for r in named if r[3] > 0)
        overloads = overloaded_entries([e for e in entries + part if e not in numbered], functions)
        disagreements = (len(remaining) + len(unlisted) + len(numbered) + len(ran) + len(gone) + len(called) +
                         len(unrun) + len(overloads))
        text.append(f'listed in {listed}: {len(listed_entries)} entries')
        text.append(f'never run and not in {listed}: {len(remaining)} functions (remaining.txt)')
        if tests_only is not None:
            text.append(f'reached only by tests and not in {listed} ("{TESTS_ONLY_HEADING}"): '
                        f'{len(unlisted)} functions (remaining.txt)')
        if ran:
            text.append(f'named in {listed} but ran: ' +
                        ', '.join(f'{e} ({r[2]}, {r[0]}:{r[1]}, {r[3]} times)' for e, r in ran))
        if called:
            text.append(f'named in {listed} as reached only by tests but the product calls it: ' +
                        ', '.join(f'{e} ({r[2]}, {r[0]}:{r[1]})' for e, r in called))
        if unrun:
            text.append(f'named in {listed} as reached only by tests but never run: ' +
                        ', '.join(f'{e} ({r[2]}, {r[0]}:{r[1]})' for e, r in unrun))
        if gone:
            text.append(f'named in {listed} but no function of the game: ' + ', '.join(gone))
        if overloads:
            text.append(f'named in {listed} without parameters but overloaded (give each overload its '
                        f'parameters): ' + ', '.join(f'{e} {" ".join(o)}' for e, o in overloads))
        if numbered:
            text.append(f'named in {listed} by a compiler\'s lambda number (name the function that holds the '
                        f'lambda and what it is for, as never-run.txt does): ' + ', '.join(numbered))
        printed = remaining + unlisted
    with open(os.path.join(args.out, 'totals.txt'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(text) + '\n')
    print('\n'.join(text))
    for rel, line, name, *_ in printed:
        print(f'{rel}:{line}\t{name}')
    print(f'report: {args.out}')
    if args.tests_failed:
        print('coverage-report: some tests failed; the figures count only what ran', file=sys.stderr)
    if disagreements:
        print(f'coverage-report: the list {args.no_caller} and the run disagree ({disagreements} as above)',
              file=sys.stderr)
    if args.tests_failed:
        return EXIT_TESTS_FAILED
    return EXIT_LIST_DISAGREES if disagreements else 0


if __name__ == '__main__':
    sys.exit(main())
