#!/usr/bin/env python3
"""The unity build's batches of one test executable's sources, made so that no two sources of a batch define the
same name at file level (a helper in the unnamed namespace, a constant, a fixture, an enumerator, a
using-declaration's target): compiled in one batch, the two would clash, or an overload of the one would quietly
answer the other's call. A source that defines a macro, which would reach every later source of its batch, is
compiled alone; an alias defined alike in two sources (`namespace fs = std::filesystem;`) is no clash, and
two sources that open namespaces with using-directives share a batch only when they open the same ones. The sources
are taken in order and each joins the first batch, not yet full, where none of its names is taken, else starts a
new one. Prints one line per source in a batch, "BATCH SOURCE" (CMake reads them); a source not printed is
compiled alone. Reads the files as the project writes them: namespaces not indented, so file-level definitions
start at the first column. Python's standard library only.

Usage: TvUnityClashes.py BATCH_SIZE SOURCE...
"""
import re
import sys

TYPE_DEF = re.compile(r'^(?:template\s*<.*>\s*)?(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(\w+)\s*'
                      r'(?:final\s*)?[:{]')
ENUM_BODY = re.compile(r'^enum(?:\s+\w+)?(?:\s*:\s*[\w:]+)?\s*\{(.*?)\}', re.S | re.M)
ALIAS = re.compile(r'^(?:using\s+(\w+)\s*=\s*(.*?);|namespace\s+(\w+)\s*=\s*(.*?);)')
USING_DIRECTIVE = re.compile(r'^using\s+namespace\s+([\w:]+)\s*;')
USING_DECL = re.compile(r'^using\s+(?!namespace\b)[\w:]*::(\w+)\s*;')
MACRO = re.compile(r'^\s*#\s*define\s+(\w+)')
# A function or variable: a type (one or more words, qualified, templated, pointers) then the name and one of
# ( = [ { ; after an optional template head and specifiers.
DECL = re.compile(r'^(?:template\s*<.*>\s*)?(?:(?:static|inline|constexpr|const|constinit|extern|thread_local)\s+)*'
                  r'(?:[\w:]+(?:\s*<[^;()]*>)?(?:\s*[\*&]+\s*|\s+))+(?:\*|&)*(\w+)\s*(?:\(|=|\[|\{|;)')
MORE_DECLARATORS = re.compile(r',\s*(\w+)\s*=')
NOT_A_TYPE = {'return', 'using', 'namespace', 'case', 'goto', 'delete', 'new', 'throw', 'else', 'do', 'friend',
              'public', 'private', 'protected', 'operator'}


def names_of(path):
    """(defined names, using-declared names and the namespaces of using-directives, aliases as "name=target",
    macro names) of one source."""
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    defined, used, aliases, macros = set(), set(), set(), set()
    for m in ENUM_BODY.finditer(text):
        for item in m.group(1).split(','):
            word = re.match(r'\s*(?://[^\n]*\n\s*)*(\w+)', item)
            if word:
                defined.add(word.group(1))
    for line in text.splitlines():
        m = MACRO.match(line)
        if m:
            macros.add(m.group(1))
            continue
        m = USING_DIRECTIVE.match(line)
        if m:
            used.add('namespace ' + m.group(1))
            continue
        if not line or line[0] in ' \t}/#' or line.startswith(('TEST', 'INSTANTIATE_', 'GTEST_', 'namespace {')):
            continue
        m = USING_DECL.match(line)
        if m:
            used.add(m.group(1))
            continue
        m = ALIAS.match(line)
        if m:
            name, target = (m.group(1), m.group(2)) if m.group(1) else (m.group(3), m.group(4))
            aliases.add(name + '=' + re.sub(r'\s+', '', target))
            continue
        m = TYPE_DEF.match(line)
        if m:
            defined.add(m.group(1))
            continue
        m = DECL.match(line)
        if m and m.group(1) not in NOT_A_TYPE and line.split()[0] not in NOT_A_TYPE:
            defined.add(m.group(1))
            if '(' not in line.split('=', 1)[0]:
                defined.update(MORE_DECLARATORS.findall(line))
    return defined, used, aliases, macros


def clash(a, b):
    """True when two sources' names cannot share a batch."""
    a_defined, a_used, a_aliases = a
    b_defined, b_used, b_aliases = b
    a_alias_names = {x.split('=', 1)[0] for x in a_aliases}
    b_alias_names = {x.split('=', 1)[0] for x in b_aliases}
    same_aliases = {x.split('=', 1)[0] for x in a_aliases & b_aliases}
    # Two sources that open different namespaces with using-directives may see two of the same name.
    a_opened = {x for x in a_used if x.startswith('namespace ')}
    b_opened = {x for x in b_used if x.startswith('namespace ')}
    return a_opened != b_opened or bool(a_defined & (b_defined | b_used | b_alias_names) or a_used & (b_defined | b_alias_names) or
                b_defined & (a_used | a_alias_names) or b_used & a_alias_names or
                (a_alias_names & b_alias_names) - same_aliases)


def main(args):
    size = int(args[0])
    batches = []  # each a list of (source, names)
    for path in args[1:]:
        defined, used, aliases, macros = names_of(path)
        if macros:
            continue
        names = (defined, used, aliases)
        for batch in batches:
            if len(batch) < size and not any(clash(names, other) for _, other in batch):
                batch.append((path, names))
                break
        else:
            batches.append([(path, names)])
    for number, batch in enumerate(batches):
        if len(batch) > 1:
            for path, _ in batch:
                print(number, path)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
