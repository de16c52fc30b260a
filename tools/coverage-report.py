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
one macro writes for several classes are one each. A template that is never instantiated has no code, so no run
measures it: the report finds the function templates and the class templates' member functions in the product's
sources and lists those that no function of the run lies in as never run ("[template, never instantiated]"),
apart from the figures. Likewise a lambda that nothing calls has no code, the compiler makes none of it: the
report finds the lambdas of the sources the run compiled and lists those that no function of the run starts at
as never run, named by their holder and purpose like any lambda ("Holder(int)::[unused]::operator()(...)
[lambda, never called]"), apart from the figures too.

Given the product's references (--references, which --scan-references writes from the product's objects and,
with the compilation database, from clang's call graph of its sources), the report lists apart the functions
that ran only because a test called them (tests-only.txt): the product reaches from where its programs start
only what a reached function that ran refers to (so a function whose only callers in the product never ran is
reached by tests alone), and a virtual function only where a reached virtual table holds it and a reached
function that ran calls it by a name its static type finds (a call through the class or a base that declares
it virtual; a namesake in another class reaches nothing).

With a list the report compares it with the run: a never-run function the list does not name, an entry that
names a function that ran, an entry that names no function of the game, an entry without parameters that
names several overloads of one name (a new overload would pass unseen; an entry with its parameters, and its
qualifiers if any, names that form alone: `CDib::ColorTable() const`), or an entry that names a lambda by the
compiler's number; with --references also a function reached only by tests that the list's part "Reached only
by tests" does not name, or an entry of that part whose function the product calls or that never ran.

Exit status: 0 when the list and the run agree (or no list is given); 3 when a test failed (--tests-failed:
the figures count only what ran, and the list is compared all the same); else 4 when the list and the run
disagree; 1 when the report itself cannot be made (a list or an export that cannot be read).
"""
import argparse
import collections
import concurrent.futures
import json
import os
import re
import shlex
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


def symbol_of(raw):
    """The object files' symbol of a function of the profile: a local one without its file."""
    return raw.rsplit(':', 1)[-1] if is_local(raw) else raw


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
        g = groups.setdefault(key, {'names': [], 'plain': [], 'count': 0, 'end': key[1], 'local': False,
                                    'counts': []})
        g['names'].append(f['name'])
        g['counts'].append(f['count'])
        g['plain'].append(plain)
        g['count'] += f['count']
        g['local'] = g['local'] or is_local(f['name'])
        g['end'] = max([g['end']] + [r[2] for r in f['regions'] if r[5] == f['regions'][0][5]])
    keys = list(groups)
    names = readable_lambdas([(k[:3], groups[k]['plain'][0]) for k in keys], sources)
    result = [(k[0], k[1], name, groups[k]['count'], groups[k]['end'] - k[1] + 1, groups[k]['plain'],
               groups[k]['local'], [symbol_of(n) for n in groups[k]['names']], groups[k]['counts'])
              for k, name in zip(keys, names)]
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


# An entry that names one overload: its parameters, and the qualifiers after them ("TA::F(int) const").
WITH_PARAMETERS = re.compile(r'\)(?:\s*(?:const|volatile|&&|&|noexcept))*$')


def named_by(name, entries, names=()):
    """True when an entry names this function, the class it belongs to or the function a lambda is in:
    the demangled name starts with the entry, followed by its parameters, a member, template arguments or
    an ABI tag ("GetTitle[abi:cxx11]()"). An entry with its parameters, and its qualifiers if any, names that
    overload alone (followed by nothing or a member: "CDib::ColorTable() const" names the const form); when
    `names`, the names of every function, hold one written as the entry without qualifiers, the entry names
    that one and not its qualified sibling ("Table()" is not "Table() const", where both are)."""
    for e in entries:
        follows = name[len(e):len(e) + 1] if name.startswith(e) else None
        if follows is None:
            continue
        if WITH_PARAMETERS.search(e):
            if follows in ('', ':') or (follows == ' ' and e.endswith(')') and e not in names):
                return True
            continue
        if follows in ('(', ':', '<', '['):
            return True
    return False


def overload_of(name, entry):
    """The parameter list and qualifiers of the function that an entry without parameters names by its own
    name (not as a class or a lambda's holder): "(int, int) const" for "TBlit::Draw(int, int) const" and the
    entry "TBlit::Draw"; None when the entry names the function's class, or does not name it."""
    if WITH_PARAMETERS.search(entry) or not name.startswith(entry):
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
    """The product's references as --scan-references writes them (JSON): `edges` (each function's or table's
    symbol to the symbols its code or data refer to), `roots` (what the programs' start refers to: the static
    constructors' tables, code outside a function's own section), `vtables` (each virtual table's symbol to its
    parts, each the symbols of its slots in order; a part starts at its type's record), `bases` (each class's
    type record to its bases' records) and `calls` (each function, by its key, to the member functions its
    source calls by name, a virtual call naming the function its static type finds)."""
    try:
        with open(path, encoding='utf-8') as f:
            graph = json.load(f)
    except (OSError, ValueError) as e:
        raise SystemExit(f'coverage-report: cannot read the references: {e}')
    for part in ('edges', 'roots', 'vtables', 'bases', 'calls'):
        graph.setdefault(part, [] if part == 'roots' else {})
    return graph


LAMBDA_IN_KEY = re.compile(r"::(?:\$_\d+|'lambda\d*'|\(anonymous class\)|\[[^\]]*\])")


def function_key(name):
    """What a function is called in every source that names it: its qualified name without template
    arguments, parameters, qualifiers, ABI tags and anonymous namespaces ("TList::Add" for "TList<int>::Add(int)
    const"); a lambda as the function that holds it (the call graph names a lambda "F(int)::(anonymous
    class)::operator()", the profile "F(int)::$_0::operator()() const")."""
    for prefix in ('non-virtual thunk to ', 'virtual thunk to '):
        if name.startswith(prefix):
            name = name[len(prefix):]
    name = name.replace('(anonymous namespace)::', '')
    name = re.sub(r'\[abi:\w+\]', '', name)
    spans = lambda_tokens(name)
    if spans:
        name = name[:spans[0][0]]
    m = LAMBDA_IN_KEY.search(base_name_parameters_kept(name))
    if m:
        name = base_name_parameters_kept(name)[:m.start()]
    key = base_name(name)
    while True:
        trimmed = re.sub(r'\s*(?:const|volatile|&&|&|noexcept)$', '', key)
        if trimmed == key:
            return key.rstrip(':')
        key = trimmed


def base_name_parameters_kept(name):
    """The demangled name with its template arguments taken out, its parameters kept."""
    out, depth, i = [], 0, 0
    while i < len(name):
        if name.startswith('operator', i) and depth == 0:
            j = i + len('operator')
            while j < len(name) and name[j] in OPERATOR_SIGNS - set('()'):
                j += 1
            out.append(name[i:j])
            i = j
            continue
        c = name[i]
        if c == '<':
            depth += 1
        elif c == '>' and depth:
            depth -= 1
        elif not depth:
            out.append(c)
        i += 1
    return ''.join(out)


def class_and_member(key):
    """("TList", "Add") for the key "TList::Add"; ("", "F") for a plain function."""
    head, _, member = key.rpartition('::')
    return head, member


def reached_by_product(functions, graph):
    """The functions and tables the product reaches, by their demangled names (the symbols of one function, as
    a constructor's or a destructor's variants, are one): from where its programs start (`main` and the static
    constructors' tables), every symbol a reached function that ran refers to, and every table a reached one
    refers to; a function a reached virtual table holds when a reached function that ran calls it by a name its
    static type finds (the call names that class's function, virtual there: the class or one of its bases
    declares it so), or when it is a destructor (a delete through a base). A function that never ran reached
    nothing, so its callees are not reached through it."""
    edges, vtables, bases, calls = graph['edges'], graph['vtables'], graph['bases'], graph['calls']
    symbols = set(edges) | {t for targets in edges.values() for t in targets} | set(graph['roots']) | set(vtables)
    symbols |= {t for parts in vtables.values() for part in parts for t in part} | set(bases)
    symbols |= {t for targets in bases.values() for t in targets}
    symbols.add('main')
    ordered = sorted(symbols)
    plain = dict(zip(ordered, demangle(ordered)))
    count = {}
    for r in functions:
        for name, n in zip(r[5], r[8]):
            count[name] = count.get(name, 0) + n
    key = {}
    for name in set(plain.values()) | set(count):
        key[name] = function_key(name)
    links = collections.defaultdict(set)
    for source, targets in edges.items():
        links[plain[source]] |= {plain[t] for t in targets} - {plain[source]}

    def ran(name):
        # Code the profile does not count (the system's headers', a thunk's) and tables ran when reached.
        return count.get(name, 1) > 0

    def class_of(name, prefix):
        return function_key(name[len(prefix):]) if name.startswith(prefix) else None

    # The classes: each one's bases, its virtual table's slots and the member names a slot holds.
    parents = collections.defaultdict(set)
    for record, base_records in bases.items():
        name = class_of(plain[record], 'typeinfo for ')
        if name:
            parents[name] |= {class_of(plain[b], 'typeinfo for ') for b in base_records} - {None}

    def ancestors_and_self(name):
        seen, todo = set(), [name]
        while todo:
            c = todo.pop()
            if c not in seen:
                seen.add(c)
                todo.extend(parents.get(c, ()))
        return seen

    defined = {key[n] for n in count}
    virtual_members = collections.defaultdict(set)  # class -> the member names its table holds
    pure = set()  # the classes whose table holds a pure virtual slot
    tables = {}  # table name -> (class, its slots' names)
    for table, parts in vtables.items():
        owner = class_of(plain[table], 'vtable for ')
        slots = []
        for part in parts:
            for slot in part:
                if slot == '__cxa_pure_virtual':
                    pure.add(owner)
                else:
                    slots.append(plain[slot])
                    virtual_members[owner].add(class_and_member(key[plain[slot]])[1])
        tables[plain[table]] = (owner, slots)

    def virtual_in(cls, member):
        # A class declares the member virtual: its table holds a slot of that name, or the member is pure there
        # (a pure virtual function has no code of its own).
        return member in virtual_members.get(cls, ()) or (cls in pure and f'{cls}::{member}' not in defined)

    reached = set()
    pending = ['main'] + [plain[r] for r in graph['roots']]
    # A member function whose address is taken is called through it from anywhere.
    reached_tables, called, ran_keys = set(), set(calls.get('', ())), set()
    anywhere = set(calls.get('*', ()))  # called of any class: in an initializer the call graph leaves out
    while pending:
        while pending:
            name = pending.pop()
            if name in reached:
                continue
            reached.add(name)
            if name in tables:
                reached_tables.add(name)
            if not ran(name):
                continue
            k = key.get(name)
            if k is not None and k not in ran_keys:
                ran_keys.add(k)
                called.update(calls.get(k, ()))
            pending.extend(t for t in links.get(name, ()) if t not in reached)
        for table in reached_tables:
            owner, slots = tables[table]
            family = ancestors_and_self(owner) if owner else set()
            # The standard library calls the virtual functions of its own classes (a shared pointer's control
            # block, a function's manager) and of the classes made from them: its calls are not the product's
            # sources', so such a table's slots are reached with it.
            library = any(c.startswith(LIBRARY_NAMESPACES) for c in family)
            for slot in slots:
                if slot in reached:
                    continue
                member = class_and_member(key[slot])[1]
                if library or member.startswith('~') or any(
                        (f'{cls}::{member}' in called or member in anywhere) and virtual_in(cls, member)
                        for cls in family):
                    pending.append(slot)
    return reached


LIBRARY_NAMESPACES = ('std::', '__gnu_cxx::', '__cxxabiv1::')


def reached_only_by_tests(functions, graph):
    """The functions that ran though the product reaches none of them (reached_by_product): only a test
    called them, or a function that only tests reach. A program's `main` is where it starts."""
    reached = reached_by_product(functions, graph)
    found = {id(r) for r in functions if r[3] > 0 and r[2] != 'main' and not any(p in reached for p in r[5])}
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
UNUSED_SECTIONS = re.compile(r'^(__llvm_|\.eh_frame|\.debug|\.note|\.llvm|\.comment|\.group|\.gcc_except_table)')
# The tables the program's start and end run through: what they refer to is reached.
ROOT_SECTIONS = re.compile(r'^\.(init_array|fini_array|preinit_array|ctors|dtors)\b')
# A section of one symbol's own (-ffunction-sections, -fdata-sections): its name after the kind's prefix.
SECTION_PREFIXES = ('.text.', '.data.rel.ro.local.', '.data.rel.ro.', '.data.rel.local.', '.data.rel.', '.data.',
                    '.rodata.', '.bss.', '.tbss.', '.tdata.')
NOT_A_SLOT = {'__cxa_deleted_virtual'}


def section_symbol(section):
    """The symbol whose own section this is; None for a section of several (".text", ".text.startup")."""
    for prefix in SECTION_PREFIXES:
        if section.startswith(prefix) and len(section) > len(prefix):
            name = section[len(prefix):]
            return None if name in ('startup', 'exit', 'hot', 'unlikely') or name.startswith('str') else name
    return None


def relocations(objects):
    """(object, section, symbol) for every relocation of the objects in the order they stand, read with
    llvm-objdump; a relocation against a section of one symbol's own names that symbol."""
    tool = shutil.which('llvm-objdump') or shutil.which('objdump')
    if not tool:
        raise SystemExit('coverage-report: llvm-objdump is needed to scan the objects')
    found = []
    for start in range(0, len(objects), 200):
        out = subprocess.run([tool, '-r', *objects[start:start + 200]], capture_output=True, text=True,
                             check=True).stdout
        found.extend(parse_relocations(out))
    return found


def parse_relocations(text):
    """(object, section, symbol) from llvm-objdump -r's text."""
    found, obj, section = [], None, None
    for line in text.splitlines():
        m = re.match(r'(\S.*):\s+file format ', line)
        if m:
            obj, section = m.group(1), None
            continue
        m = re.match(r'RELOCATION RECORDS FOR \[(.*)\]:', line)
        if m:
            section = m.group(1)
            continue
        parts = line.split()
        if section and len(parts) >= 3 and re.fullmatch(r'[0-9a-f]+', parts[0]):
            symbol = re.split(r'[+-]0x', parts[2])[0]
            if symbol.startswith('.'):
                symbol = section_symbol(symbol) or symbol
            found.append((obj, section, symbol))
    return found


def reference_graph(relocated):
    """The product's references (read_references) from its objects' relocations, without the calls."""
    edges, roots, vtables, bases = collections.defaultdict(set), set(), {}, collections.defaultdict(set)
    table_object = {}
    for obj, section, symbol in relocated:
        if UNUSED_SECTIONS.match(section):
            continue
        if ROOT_SECTIONS.match(section):
            roots.add(symbol)
            continue
        owner = section_symbol(section)
        if owner is None:
            roots.add(symbol)
        elif owner.startswith('_ZTV'):
            # One copy of a table: each object that uses an inline class has its own.
            if table_object.setdefault(owner, obj) != obj:
                continue
            parts = vtables.setdefault(owner, [])
            if symbol.startswith('_ZTI'):
                parts.append([])
            elif parts and symbol not in NOT_A_SLOT:
                parts[-1].append(symbol)
        elif owner.startswith('_ZTI'):
            if symbol.startswith('_ZTI'):
                bases[owner].add(symbol)
        elif owner != symbol:  # a function calling itself is no caller
            edges[owner].add(symbol)
    return {'edges': {k: sorted(v) for k, v in edges.items()}, 'roots': sorted(roots), 'vtables': vtables,
            'bases': {k: sorted(v) for k, v in bases.items()}}


def split_call_names(text):
    """The names of a call graph's line, each a qualified name that may hold blanks inside its brackets or after
    "operator" ("operator bool", "std::pair<int, int>::pair", "F(int &)::(anonymous class)::operator()")."""
    names, current, depth, i = [], [], 0, 0
    while i < len(text):
        if text.startswith('operator', i) and not (i and (text[i - 1].isalnum() or text[i - 1] == '_')):
            j = i + len('operator')
            if text.startswith('()', j) or text.startswith('[]', j):
                j += 2
            elif text.startswith(' ', j):
                j = conversion_end(text, j + 1)
            else:
                while j < len(text) and text[j] in OPERATOR_SIGNS - set('()'):
                    j += 1
            current.append(text[i:j])
            i = j
            continue
        c = text[i]
        if c in '<([':
            depth += 1
        elif c in '>)]' and depth:
            depth -= 1
        if c == ' ' and depth == 0:
            if current:
                names.append(''.join(current))
            current = []
        else:
            current.append(c)
        i += 1
    if current:
        names.append(''.join(current))
    return names


def conversion_end(text, i):
    """Where the type of a conversion operator that starts at i ends: its keywords, its name with its template
    arguments, and its pointers and references ("const char *", "std::basic_string_view<char, traits>")."""
    while True:
        m = re.match(r'(?:const|volatile|unsigned|signed|long|short) ', text[i:])
        if not m:
            break
        i += m.end()
    m = re.match(r'[\w:]+', text[i:])
    if m:
        i += m.end()
    if text.startswith('<', i):
        depth = 0
        while i < len(text):
            depth += {'<': 1, '>': -1}.get(text[i], 0)
            i += 1
            if depth == 0:
                break
    m = re.match(r'(?: ?[*&]+| const\b)*', text[i:])
    return i + m.end()


def parse_call_graph(text):
    """{caller key: callee keys} from clang's debug.DumpCallGraph text: the member functions each function
    calls by name."""
    calls = collections.defaultdict(set)
    for line in text.splitlines():
        m = re.match(r'\s*Function: (.*?) calls:(.*)$', line)
        if not m or m.group(1) == '< root >':
            continue
        caller = function_key(m.group(1))
        for callee in split_call_names(m.group(2).strip()):
            if '(anonymous class)' in callee:
                continue  # a lambda called is no call of the function that holds it
            k = function_key(callee)
            if '::' in k and not k.startswith('std::'):
                calls[caller].add(k)
    return calls


ANALYZER = ['--analyze', '-Xanalyzer', '-analyzer-checker=debug.DumpCallGraph', '-Xanalyzer',
            '-analyzer-disable-checker=core,cplusplus,deadcode,nullability,unix,security,apiModeling,optin,'
            'valist', '-o', '/dev/null']


def analyzer_command(entry):
    """A compile command of the compilation database made a run of clang's analyzer that prints the call
    graph: without its output, dependency files, precompiled header (its text is included instead), profile
    and sanitizers."""
    words = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
    if os.path.basename(words[0]) == 'ccache':
        words = words[1:]
    out, i = [], 0
    while i < len(words):
        w = words[i]
        if w in ('-o', '-MT', '-MF', '-MQ'):
            i += 2
            continue
        if w == '-Xclang' and i + 3 < len(words) and words[i + 1] == '-include-pch':
            i += 4
            continue
        if w in ('-c', '-MD', '-MMD', '-Winvalid-pch') or w.startswith(('-fsanitize', '-fprofile-instr',
                                                                       '-fcoverage-mapping', '-g')):
            i += 1
            continue
        out.append(w)
        i += 1
    return out + ANALYZER


def product_call_graph(database, source_root, jobs):
    """The calls of the product's sources (parse_call_graph), from each of its translation units in the
    compilation database; those of the tests, the benchmarks, the fuzz targets and the generated files left
    out."""
    try:
        with open(database, encoding='utf-8') as f:
            entries = json.load(f)
    except (OSError, ValueError) as e:
        raise SystemExit(f'coverage-report: cannot read the compilation database: {e}')
    roots = {os.path.abspath(source_root), os.path.realpath(source_root)}

    def product(entry):
        path = os.path.normpath(os.path.join(entry['directory'], entry['file']))
        rel = next((os.path.relpath(path, r) for r in roots if path.startswith(r + '/')), None)
        return rel is not None and rel.split('/', 1)[0] in PRODUCT_FOLDERS

    units = [e for e in entries if product(e)]

    def run(entry):
        done = subprocess.run(analyzer_command(entry), cwd=entry['directory'], capture_output=True, text=True)
        if done.returncode != 0:
            raise SystemExit(f'coverage-report: the call graph of {entry["file"]} could not be made:\n'
                             f'{done.stderr[-2000:]}')
        return parse_call_graph(done.stderr)

    calls = collections.defaultdict(set)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        for unit in pool.map(run, units):
            for caller, callees in unit.items():
                calls[caller] |= callees
    return calls


def addressed_members(source_root):
    """The member functions the product's sources take the address of (`&TViewMgr::SetupCityScreen`), as
    keys: called through the pointer, which names no slot of a virtual table."""
    found = set()
    for folder in PRODUCT_FOLDERS:
        for root, _, files in os.walk(os.path.join(source_root, folder)):
            for file in files:
                if not file.endswith(('.cpp', '.h')):
                    continue
                with open(os.path.join(root, file), encoding='utf-8', errors='replace') as f:
                    text = re.sub(r'//[^\n]*|"(?:\\.|[^"\\\n])*"', '', f.read())
                for m in re.finditer(r'&\s*((?:[A-Za-z_]\w*\s*::\s*)+[A-Za-z_]\w*)', text):
                    found.add(function_key(re.sub(r'\s+', '', m.group(1))))
    return found


def blank_comments_and_literals(text):
    """The source with its comments and its string and character literals blanked (their line breaks kept), so
    that braces, brackets and words in them are not read as code."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(')' + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
        elif c in '"\'' and not (c == "'" and i and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum()):
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
        else:
            out.append(c)
            i += 1
            continue
        out.append(re.sub(r'[^\n]', ' ', text[i:j]))
        i = j
    return ''.join(out)


def matching(text, i, opening, closing):
    """The index after the bracket that closes the one at i."""
    depth = 0
    while i < len(text):
        if text[i] == opening:
            depth += 1
        elif text[i] == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return len(text)


def template_list_end(text, i):
    """The index after the template parameter list that opens at i ('<'), its parentheses and nested lists
    taken whole."""
    depth = 0
    while i < len(text):
        c = text[i]
        if c == '(':
            i = matching(text, i, '(', ')')
            continue
        if c == '<':
            depth += 1
        elif c == '>':
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return len(text)


def scopes_of(text):
    """(start, end, kind, name) of every namespace and class body of a blanked source: kind "namespace",
    "class", or "other" (a function's body, an initializer, an enumeration)."""
    spans, stack, boundary = [], [], 0
    for i, c in enumerate(text):
        if c in ';':
            boundary = i + 1
        elif c == '{':
            head = text[boundary:i]
            kind, name = 'other', ''
            m = re.search(r'\bnamespace\s*((?:\w+\s*::\s*)*\w+)?\s*$', head)
            if m:
                kind, name = 'namespace', re.sub(r'\s+', '', m.group(1) or '')
            else:
                m = re.search(r'\b(class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)[^(){}]*$', head)
                if m and not re.search(r'\benum\s+(?:class|struct)\s', head):
                    kind, name = 'class', m.group(2)
            stack.append((i, kind, name))
            boundary = i + 1
        elif c == '}':
            if stack:
                start, kind, name = stack.pop()
                spans.append((start, i, kind, name))
            boundary = i + 1
    return spans


def enclosing(spans, at):
    """The namespaces and classes around a place, outermost first; None when a function's body or an
    initializer holds it."""
    around = sorted((s for s in spans if s[0] < at < s[1]), key=lambda s: s[0])
    if any(s[2] == 'other' for s in around):
        return None
    return [s[3] if s[3] else '(anonymous namespace)' for s in around]


def function_head_name(head):
    """The function a declaration's head (up to its parameters) declares: "TList<T>::Add" for "void
    TList<T>::Add"; None when it declares no function."""
    m = re.search(r'((?:\w+\s*(?:<[^;{}()]*>)?\s*::\s*)*(?:operator\s*(?:\(\)|\[\]|[^\s\w(]+|\w[\w\s:*&<>]*?)|~?\w+))\s*$',
                  head)
    if not m:
        return None
    name = re.sub(r'\s+', '', m.group(1))
    if name in ('if', 'while', 'for', 'switch', 'return', 'sizeof', 'alignof', 'decltype', 'noexcept', 'requires'):
        return None
    return name


def declaration_at(text, i):
    """A declaration that starts at i: (head, the index of its parameter list's '(' or -1, the index of its body's
    '{' or -1, the index after it). The body skips a constructor's initializers written with braces."""
    j, paren = i, -1
    while j < len(text):
        c = text[j]
        if c == '(':
            if paren < 0:
                paren = j
            j = matching(text, j, '(', ')')
            continue
        if c == '<' and paren < 0 and re.search(r'(?:\w|>)\s*$', text[i:j]) and \
                not re.search(r'operator\s*<*$', text[i:j]):
            j = template_list_end(text, j)
            continue
        if c == ';':
            return text[i:j], paren, -1, j + 1
        if c == '=' and paren < 0 and not re.search(r'\boperator\s*[^\w\s(]*$', text[i:j]):
            return text[i:j], -1, -1, j + 1
        if c == '{':
            after = text[paren:j] if paren >= 0 else ''
            initializers = paren >= 0 and re.search(r'\)[^:]*:(?!:)', after)
            if initializers and re.search(r'[\w>]\s*$', text[i:j]):
                j = matching(text, j, '{', '}')
                continue
            return text[i:j], paren, j, matching(text, j, '{', '}')
        j += 1
    return text[i:], paren, -1, len(text)


def template_functions(text):
    """The function templates of a blanked source and the member functions of its class templates, each
    (the index where its declaration starts, the index after its body, its name with the namespaces and classes
    around it); functions run at compile time alone (consteval) left out, as they never have code."""
    spans = scopes_of(text)
    found = []

    def qualified(at, name):
        around = enclosing(spans, at)
        return None if around is None else '::'.join(around + [name])

    def members(body_start, body_end, cls):
        j = body_start + 1
        while j < body_end - 1:
            m = re.match(r'\s*(?:(?:public|protected|private)\s*:(?!:))?\s*', text[j:body_end])
            j += m.end()
            if j >= body_end - 1:
                break
            head, paren, body, after = declaration_at(text, j)
            if body >= 0 and paren >= 0 and not re.match(r'\s*(?:template\s*<.*>\s*)?(?:class|struct|union|enum)\b',
                                                         head, re.S):
                name = function_head_name(text[j:paren])
                if name and 'consteval' not in head:
                    found.append((j, after, f'{cls}::{name}' if 'friend' not in head else name))
            j = max(after, j + 1)

    for m in re.finditer(r'\btemplate\s*<', text):
        if text[:m.start()].rstrip().endswith(('.', '->', '::')):
            continue
        end = template_list_end(text, m.end() - 1)
        if re.fullmatch(r'<\s*>', text[m.end() - 1:end]):
            continue  # an explicit specialisation is a function of its own
        while True:
            nested = re.match(r'\s*template\s*<', text[end:])
            if not nested:
                break
            end = template_list_end(text, end + nested.end() - 1)
        start = end + len(text[end:]) - len(text[end:].lstrip())
        head, paren, body, after = declaration_at(text, start)
        if body < 0:
            continue
        kind = re.match(r'\s*(?:\[\[[^\]]*\]\]\s*)?(class|struct|union)\s+(\w+)', head)
        if kind and (paren < 0 or paren > body):
            cls = qualified(m.start(), kind.group(2))
            if cls:
                members(body, after, cls)
        elif paren >= 0 and 'consteval' not in head:
            name = function_head_name(text[start:paren])
            full = name and qualified(m.start(), name)
            if full:
                found.append((m.start(), after, full))
    return found


def uninstantiated_templates(source_root, functions):
    """The templates of the product's sources that the run could not measure: no function of the export lies in
    their extent, as none was ever instantiated (relative file, line, name, as never-run.txt names them)."""
    starts = collections.defaultdict(list)
    for r in functions:
        starts[r[0]].append(r[1])
    found = []
    for folder in PRODUCT_FOLDERS:
        for root, _, files in os.walk(os.path.join(source_root, folder)):
            for file in sorted(files):
                if not file.endswith(('.cpp', '.h')):
                    continue
                path = os.path.join(root, file)
                rel = os.path.relpath(path, source_root)
                with open(path, encoding='utf-8', errors='replace') as f:
                    text = blank_comments_and_literals(f.read())
                for start, end, name in template_functions(text):
                    first = text.count('\n', 0, start) + 1
                    last = text.count('\n', 0, end) + 1
                    if not any(first <= line <= last for line in starts.get(rel, ())):
                        found.append((rel, first, f'{function_key(name)}(...) [template, never instantiated]'))
    return sorted(found)



# What may stand before a lambda's introducer: an operator, an opening bracket, a separator or a keyword that
# starts an expression (never a name, a closing bracket or '>', which a subscript follows).
LAMBDA_AFTER_WORDS = {'return', 'co_return', 'co_yield', 'throw'}
LAMBDA_SPECIFIERS = {'mutable', 'constexpr', 'consteval', 'static', 'noexcept'}


def lambda_bodies(text):
    """(introducer, body's opening brace, index after the body's closing brace) of each lambda expression of a
    blanked source: "[captures]", then its template parameters, parameters, specifiers, attributes and return
    type if any, then its body."""
    found = []
    for m in re.finditer(r'\[', text):
        i = m.start()
        if text.startswith('[[', i) or (i and text[i - 1] == '['):
            continue
        j = i - 1
        while j >= 0 and text[j].isspace():
            j -= 1
        if j >= 0 and (text[j].isalnum() or text[j] == '_'):
            word = re.search(r'\w+$', text[max(0, j - 20):j + 1]).group(0)
            if word not in LAMBDA_AFTER_WORDS:
                continue
        elif j >= 0 and (text[j] not in '=(,{;?:!&|' or text.startswith('::', j - 1) or
                         (text[j] == '&' and text[j - 1] != '&') or (text[j] == '|' and text[j - 1] != '|')):
            continue
        k = matching(text, i, '[', ']')
        while True:
            k += len(text[k:]) - len(text[k:].lstrip())
            if text.startswith('<', k):
                k = template_list_end(text, k)
            elif text.startswith('(', k):
                k = matching(text, k, '(', ')')
            elif text.startswith('[[', k):
                k = matching(text, k, '[', ']')
            elif text.startswith('->', k):
                brace = text.find('{', k)
                stop = min((x for x in (text.find(';', k), brace) if x >= 0), default=-1)
                if stop < 0 or stop != brace:
                    break
                k = brace
            else:
                word = re.match(r'\w+', text[k:])
                if word and word.group(0) in LAMBDA_SPECIFIERS:
                    k += word.end()
                    continue
                break
        if text.startswith('{', k):
            found.append((i, k, matching(text, k, '{', '}')))
    return found


def uncalled_lambdas(source_root, starts, functions):
    """The lambdas of the product's sources that the compiler made no code of, as nothing calls them (a
    generic one never instantiated too): no function of the export starts at their body. Each is named as
    never-run.txt names a lambda, by the function that holds it and what it is for ("Holder(int)::[unused]"),
    with "[lambda, never called]" after it (relative file, line, name). `starts` holds (file, line, column) of
    every function of the export; `functions` the report's rows, whose extents give the holders. A lambda
    inside a template never instantiated is that template's, already named; the files the run has no function
    of are not read (the build did not compile them)."""
    rows = collections.defaultdict(list)
    for r in functions:
        rows[r[0]].append(r)
    taken = collections.defaultdict(set)  # holder -> the purposes its lambdas are named by
    for r in functions:
        for m in re.finditer(r'::\[([^\]]*)\]::', r[2]):
            taken[r[2][:m.start()]].add(m.group(1))
    found = []
    for folder in PRODUCT_FOLDERS:
        for root, _, files in os.walk(os.path.join(source_root, folder)):
            for file in sorted(files):
                if not file.endswith(('.cpp', '.h')):
                    continue
                path = os.path.join(root, file)
                rel = os.path.relpath(path, source_root)
                if rel not in rows:
                    continue
                with open(path, encoding='utf-8', errors='replace') as f:
                    original = f.read()
                text = blank_comments_and_literals(original)
                lines = original.splitlines()
                measured_lines = [r[1] for r in rows[rel] if r[3] or not r[2].endswith('never instantiated]')]
                unmeasured = []
                for start, end, _ in template_functions(text):
                    first, last = text.count('\n', 0, start) + 1, text.count('\n', 0, end) + 1
                    if not any(first <= line <= last for line in measured_lines):
                        unmeasured.append((first, last))
                for _, body, _ in lambda_bodies(text):
                    line = text.count('\n', 0, body) + 1
                    in_line = body - (text.rfind('\n', 0, body) + 1)
                    # llvm-cov counts columns in bytes.
                    column = len(lines[line - 1][:in_line].encode('utf-8')) + 1 if line <= len(lines) else 1
                    if (rel, line, column) in starts or any(a <= line <= b for a, b in unmeasured):
                        continue
                    holders = [r for r in rows[rel] if r[1] <= line <= r[1] + r[4] - 1 and
                               (r[1] < line or '::[' not in r[2])]
                    holder = max(holders, key=lambda r: r[1])[2] if holders else ''
                    purpose = lambda_purpose(lines, line, in_line + 1) or 'lambda'
                    named, n = purpose, 1
                    while named in taken[holder]:
                        n += 1
                        named = f'{purpose}#{n}'
                    taken[holder].add(named)
                    prefix = f'{holder}::' if holder else ''
                    found.append((rel, line, f'{prefix}[{named}]::operator()(...) [lambda, never called]'))
    return sorted(found)

CALL_KEYWORDS = {'if', 'while', 'for', 'switch', 'return', 'sizeof', 'alignof', 'decltype', 'noexcept', 'catch',
                 'static_assert', 'alignas', 'requires', 'throw', 'new', 'delete', 'typeid'}


def initializer_calls(text):
    """The names a blanked source calls in its variables' initializers at namespace or class scope (a global's
    or a static member's value, a lambda held by one, a default member initializer), which clang's call graph
    leaves out: its lambdas at that scope have no calls there, and a global's initializer no node."""
    spans = scopes_of(text)
    others = sorted((s for s in spans if s[2] == 'other'), key=lambda s: s[0])
    outermost, end = [], -1
    for span in others:
        if span[0] > end:
            outermost.append(span)
            end = span[1]
    regions, done = [], 0
    for start, stop, _, _ in outermost:
        head_start = max(text.rfind(c, done, start) for c in ';{}') + 1
        head = text[max(head_start, done):start]
        flat = re.sub(r'\([^()]*\)', '()', head)
        while re.search(r'\([^()]*\([^()]*\)', flat):
            flat = re.sub(r'\([^()]*\)', '', flat)
        assigned = re.search(r'(?<![=!<>+\-*/%&|^])=(?!=)', flat) and not re.search(r'\boperator\s*[^\w\s]*$', flat)
        braced = '(' not in head and re.search(r'[\w>\]]\s*$', head)
        if assigned or braced:
            regions.append((head_start, stop))
        # The statements between the bodies at namespace or class scope: a value given with '=' and no braces.
        for statement in re.split(r'[;{}]', text[done:head_start]):
            if '=' in statement:
                regions.append(statement.split('=', 1)[1])
        done = stop + 1
    for statement in re.split(r'[;{}]', text[done:]):
        if '=' in statement:
            regions.append(statement.split('=', 1)[1])
    names = set()
    for region in regions:
        part = text[region[0]:region[1] + 1] if isinstance(region, tuple) else region
        for m in re.finditer(r'(?<![\w~])([A-Za-z_]\w*)\s*\(', part):
            if m.group(1) not in CALL_KEYWORDS:
                names.add(m.group(1))
    return names


PRODUCT_FOLDERS = ('app', 'ai', 'framework', 'military', 'net', 'oslayer', 'platform', 'screens', 'tools', 'world',
                   'worldgen')


def scan_references(objects, source_root, out_path, database=None, jobs=1):
    """Writes the product's references (read_references) from its objects and, given the compilation database,
    the call graph of its sources."""
    graph = reference_graph(relocations(objects))
    calls = product_call_graph(database, source_root, jobs) if database else collections.defaultdict(set)
    # A member function whose address is taken is called through it from anywhere; the names the initializers
    # at namespace and class scope call, which the call graph leaves out, are called of any class.
    calls[''] |= addressed_members(source_root)
    calls['*'] = set()
    for folder in PRODUCT_FOLDERS:
        for root, _, files in os.walk(os.path.join(source_root, folder)):
            for file in files:
                if file.endswith(('.cpp', '.h')):
                    with open(os.path.join(root, file), encoding='utf-8', errors='replace') as f:
                        calls['*'] |= initializer_calls(blank_comments_and_literals(f.read()))
    graph['calls'] = {k: sorted(v) for k, v in calls.items()}
    with open(out_path, 'w', encoding='utf-8') as f:
        json.dump(graph, f)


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
    parser.add_argument('--compile-commands', metavar='FILE',
                        help='with --scan-references: the compilation database, for the call graph of the sources')
    parser.add_argument('-j', '--jobs', type=int, default=1, help='the call graph\'s parallel runs')
    args = parser.parse_args()
    if args.scan_references:
        if not args.source:
            parser.error('--scan-references needs --source')
        scan_references(args.objects, args.source, args.scan_references, args.compile_commands, args.jobs)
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

    measured = functions_of(export, sources)
    # The templates no run could measure, as they were never instantiated: never run, and apart in the figures.
    unmeasured = [(rel, line, name, 0, 1, [name], False, [], [])
                  for rel, line, name in uninstantiated_templates(args.source, measured)]
    # The lambdas nothing calls, of which the compiler made no code: never run, and apart in the figures.
    starts = set()
    for f in export['data'][0]['functions']:
        if f['regions'] and f['filenames']:
            path = os.path.normpath(f['filenames'][f['regions'][0][5]])
            rel = next((path[len(s) + 1:] for s in sources if path.startswith(s + '/')), None)
            if rel is not None:
                starts.add((rel, f['regions'][0][0], f['regions'][0][1]))
    uncalled = [(rel, line, name, 0, 1, [name], False, [], [])
                for rel, line, name in uncalled_lambdas(args.source, starts, measured + unmeasured)]
    unmeasured += uncalled
    functions = sorted(measured + unmeasured, key=lambda r: (r[0], r[1], r[2]))
    never = [r for r in functions if r[3] == 0]
    lines = export['data'][0]['totals']['lines']
    tests_only = reached_only_by_tests(functions, read_references(args.references)) if args.references else None

    with open(os.path.join(args.out, 'functions.tsv'), 'w', encoding='utf-8') as f:
        f.write('count\tlines\tfile:line\tfunction\n')
        for rel, line, name, count, length, *_ in measured:
            f.write(f'{count}\t{length}\t{rel}:{line}\t{name}\n')
    with open(os.path.join(args.out, 'never-run.txt'), 'w', encoding='utf-8') as f:
        for rel, line, name, *_ in never:
            f.write(f'{rel}:{line}\t{name}\n')
    if tests_only is not None:
        with open(os.path.join(args.out, 'tests-only.txt'), 'w', encoding='utf-8') as f:
            for rel, line, name, *_ in tests_only:
                f.write(f'{rel}:{line}\t{name}\n')

    measured_never = [r for r in measured if r[3] == 0]
    ran = len(measured) - len(measured_never)
    by_folder = collections.Counter(folder_of(r[0]) for r in measured_never)
    all_by_folder = collections.Counter(folder_of(r[0]) for r in measured)
    text = [f'functions: {ran} of {len(measured)} ran ({100.0 * ran / max(len(measured), 1):.1f}%)',
            f'lines: {lines["covered"]} of {lines["count"]} ran ({lines["percent"]:.1f}%)',
            f'never run: {len(measured_never)} functions', 'never run by folder (of the folder\'s functions):']
    for folder in sorted(all_by_folder):
        text.append(f'  {folder}/: {by_folder[folder]} of {all_by_folder[folder]}')
    # A template never instantiated has no code: the run cannot measure it, so the figures above leave it out.
    templates = len(unmeasured) - len(uncalled)
    text.append(f'templates never instantiated, so never measured: {templates} functions '
                f'(never-run.txt, "[template, never instantiated]")')
    text.append(f'lambdas never called, of which the compiler made no code: {len(uncalled)} (never-run.txt, '
                f'"[lambda, never called]")')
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
