#!/usr/bin/env python3
"""tools/coverage-report.py on a small llvm-cov export of our own: which functions count as the product's,
how instantiations are taken together and one macro's functions kept apart, the never-run list, the functions
only tests reach, what a no-caller list leaves of them and when the two disagree (the report's exit status,
apart from a failed test's), overloads that an entry without parameters would hide, an entry with its
parameters and qualifiers, and lambdas named by their holder and purpose; the product's references read from
objects and from clang's call graph, and what the product reaches through them (a virtual function only through
a call its static type finds, a function only through a caller that ran); the templates never instantiated and
the lambdas never called, of which the compiler made no code; and, on a small product built and run with
clang's coverage, a virtual namesake, a dead caller, a const entry, a template never instantiated and a lambda
never called caught end to end. tools/coverage's options are read by the game's rule."""
import importlib.util
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', '..', 'tools', 'coverage-report.py')
module_spec = importlib.util.spec_from_file_location('coverage_report', SCRIPT)
report = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(report)

SOURCE = '/src/tv'


def function(name, count, path, line, end, files=None, column=1):
    """One function record as llvm-cov exports it: a region is [line, column, end line, end column, count,
    file id, expanded file id, kind]."""
    return {'name': name, 'count': count, 'filenames': files or [path],
            'regions': [[line, column, end, 2, count, 0, 0, 0]], 'branches': []}


EXPORT = {'data': [{'functions': [
    function('_ZN10TWorldView4DrawEv', 12, SOURCE + '/screens/map/UWorldView.cpp', 40, 52),
    function('_ZN10TWorldView11InspectTileEii', 0, SOURCE + '/screens/map/UWorldView.cpp', 290, 296),
    # A local function carries its file before its name.
    function('UWorldView.cpp:_ZL9EdgeTicksv', 0, SOURCE + '/screens/map/UWorldView.cpp', 20, 30),
    # Two instantiations of one template, one of them run: the function ran.
    function('_ZN5TListIiE3AddEi', 0, SOURCE + '/framework/TList.h', 70, 74),
    function('_ZN5TListIcE3AddEc', 5, SOURCE + '/framework/TList.h', 70, 74),
    function('_ZN19TDisappearingButton5CloneEv', 0, SOURCE + '/screens/map/UOceanViews.h', 131, 131),
    function('_Z6OnIdlei', 0, SOURCE + '/app/GameApp.cpp', 450, 456),
    # Not the product's: a test, a system header.
    function('_ZN12_GLOBAL__N_14HelpEv', 0, SOURCE + '/tests/app/HelpTest.cpp', 10, 12),
    function('_ZNSt6vectorIiE9push_backEOi', 0, '/usr/include/c++/12/bits/stl_vector.h', 1290, 1292),
], 'totals': {'lines': {'count': 200, 'covered': 150, 'percent': 75.0}}}]}


class NamedBy(unittest.TestCase):
    def test_table(self):
        cases = [  # demangled name, list entry, named
            ('TWorldView::InspectTile(int, int)', 'TWorldView::InspectTile', True),
            ('TWorldView::InspectTile(int, int)::$_0::operator()() const', 'TWorldView::InspectTile', True),
            ('TWorldView::InspectTileNow()', 'TWorldView::InspectTile', False),
            ('TDisappearingButton::Clone() const', 'TDisappearingButton', True),
            ('TDisappearingButtons::Clone() const', 'TDisappearingButton', False),
            ('TList<int>::Add(int)', 'TList', True),
            ('OnIdle(int)', 'OnIdle', True),
            ('CGameApp::OnIdle(int)', 'OnIdle', False),
            ('TBlit::Draw(GWorld*, int) const', 'TBlit::Draw(GWorld*, int)', True),
            ('TBlit::Draw(GWorld*, int)', 'TBlit::Draw(GWorld*, int)', True),
            ('TBlit::Draw(Image&, int) const', 'TBlit::Draw(GWorld*, int)', False),
            ('TBlit::Draw(GWorld*, int)::$_0::operator()() const', 'TBlit::Draw(GWorld*, int)', True),
        ]
        for name, entry, named in cases:
            with self.subTest(name=name, entry=entry):
                self.assertEqual(report.named_by(name, [entry]), named)

    def test_an_entry_written_as_one_function_leaves_its_qualified_sibling(self):
        names = {'CDib::ColorTable()', 'CDib::ColorTable() const'}
        cases = [  # demangled name, list entry, named
            ('CDib::ColorTable()', 'CDib::ColorTable()', True),
            ('CDib::ColorTable() const', 'CDib::ColorTable()', False),
            ('CDib::ColorTable()::[get]::operator()() const', 'CDib::ColorTable()', True),
            # An entry with its parameters and qualifiers names that form.
            ('CDib::ColorTable() const', 'CDib::ColorTable() const', True),
            ('CDib::ColorTable()', 'CDib::ColorTable() const', False),
            ('CDib::ColorTable() const::[get]::operator()() const', 'CDib::ColorTable() const', True),
            ('CDib::ColorTable() const', 'CDib::ColorTable() const &', False),
        ]
        for name, entry, named in cases:
            with self.subTest(name=name, entry=entry):
                self.assertEqual(report.named_by(name, [entry], names), named)


class Report(unittest.TestCase):
    def run_report(self, no_caller=None, list_name='no-caller.txt', exit_code=0, export=EXPORT, source=SOURCE,
                   references=None, tests_failed=False):
        """The report's printed text and a reader of its files; the report must end with `exit_code`.
        `references` are the mangled names the product refers to."""
        temporary = tempfile.TemporaryDirectory(prefix='tv_coverage_report_')
        self.addCleanup(temporary.cleanup)
        folder = temporary.name
        export_path = os.path.join(folder, 'export.json')
        with open(export_path, 'w', encoding='utf-8') as f:
            json.dump(export, f)
        args = [sys.executable, SCRIPT, '--export', export_path, '--source', source, '--out', folder]
        if no_caller is not None:
            listed = os.path.join(folder, list_name)
            with open(listed, 'w', encoding='utf-8') as f:
                f.write(no_caller)
            args += ['--no-caller', listed]
        if references is not None:
            # A list of symbols is what the product's start refers to; a dict the whole graph.
            graph = references if isinstance(references, dict) else {'roots': list(references)}
            path = os.path.join(folder, 'references.json')
            pathlib.Path(path).write_text(json.dumps(graph), encoding='utf-8')
            args += ['--references', path]
        if tests_failed:
            args.append('--tests-failed')
        run = subprocess.run(args, capture_output=True, text=True)
        self.assertEqual(run.returncode, exit_code, run.stdout + run.stderr)
        return run.stdout + run.stderr, lambda name: pathlib.Path(folder, name).read_text(encoding='utf-8').splitlines()

    def test_never_run_functions_of_the_product_sorted_by_file(self):
        _, read = self.run_report()
        never = [line.split('\t')[0] for line in read('never-run.txt')]
        self.assertEqual(never, ['app/GameApp.cpp:450', 'screens/map/UOceanViews.h:131',
                                 'screens/map/UWorldView.cpp:20', 'screens/map/UWorldView.cpp:290'])
        self.assertEqual(len(read('functions.tsv')), 1 + 6)  # the heading and the product's functions
        totals = read('totals.txt')
        self.assertEqual(totals[0], 'functions: 2 of 6 ran (33.3%)')
        self.assertEqual(totals[1], 'lines: 150 of 200 ran (75.0%)')
        self.assertIn('  screens/: 3 of 4', totals)

    def test_a_no_caller_list_leaves_the_rest(self):
        printed, read = self.run_report('# no caller in the game\nTWorldView::InspectTile\n'
                                        'TDisappearingButton  # the whole class\nTNoSuchClass\n', exit_code=4)
        remaining = [line.split('\t')[0] for line in read('remaining.txt')]
        self.assertEqual(remaining, ['app/GameApp.cpp:450', 'screens/map/UWorldView.cpp:20'])
        self.assertIn('never run and not in no-caller.txt: 2 functions (remaining.txt)', printed)
        self.assertIn('named in no-caller.txt but no function of the game: TNoSuchClass', printed)

    def test_the_report_fails_when_the_list_and_the_run_disagree(self):
        whole = 'TWorldView::InspectTile\nEdgeTicks\nTDisappearingButton\nOnIdle\n'
        cases = [  # what, the list, exit status, a line the report prints
            ('the list names every never-run function', whole, 0, 'never run and not in no-caller.txt: 0'),
            ('a never-run function left off', 'TWorldView::InspectTile\nEdgeTicks\nTDisappearingButton\n', 4,
             'never run and not in no-caller.txt: 1 functions'),
            ('a listed function ran', whole + 'TWorldView::Draw\n', 4,
             'named in no-caller.txt but ran: TWorldView::Draw (TWorldView::Draw(), '
             'screens/map/UWorldView.cpp:40, 12 times)'),
            ('a class template one of whose instantiations ran', whole + 'TList\n', 4,
             'named in no-caller.txt but ran: TList (TList<int>::Add(int), framework/TList.h:70, 5 times)'),
            ('a listed function that is gone', whole + 'TWorldView::Gone\n', 4,
             'named in no-caller.txt but no function of the game: TWorldView::Gone'),
            ('a lambda named by its number', whole + 'InstallHooks()::$_31\n', 4,
             "named in no-caller.txt by a compiler's lambda number"),
        ]
        for what, listed, code, line in cases:
            with self.subTest(what=what):
                printed, _ = self.run_report(listed, exit_code=code)
                self.assertIn(line, printed)
                if code:
                    self.assertIn('coverage-report: the list', printed)

    def test_a_markdown_list_is_its_section_of_functions_no_rule_calls(self):
        printed, read = self.run_report(
            '# Decisions\n\n## The map\n- `TWorldView::Draw`: a decision, not a list of functions\n\n'
            '## Functions no rule calls\n\nWhy they are kept.\n\n### screens/\n'
            '- `TWorldView::InspectTile`: nothing opens it; `OnIdle` is named in the reason only\n'
            '- `TDisappearingButton::Clone` / `TDisappearingButton::GetRuntimeClass`: boilerplate\n'
            '  of the class library, `TList` in a continued line\n'
            '### app/\n* `TNoSuchClass`, `OnIdleNever`: gone\n\n'
            '## Next decisions\n- `OnIdle`: not in the section\n', list_name='decisions.md', exit_code=4)
        remaining = [line.split('\t')[0] for line in read('remaining.txt')]
        self.assertEqual(remaining, ['app/GameApp.cpp:450', 'screens/map/UWorldView.cpp:20'])
        self.assertIn('never run and not in decisions.md: 2 functions (remaining.txt)', printed)
        self.assertIn('named in decisions.md but no function of the game: '
                      'TDisappearingButton::GetRuntimeClass, TNoSuchClass, OnIdleNever', printed)


# Two overloads of one name, one macro's function for two classes (one of them run), a function only a test
# calls (with a lambda), a function of one source file alone that ran, and a const form beside a plain one.
OTHER_EXPORT = {'data': [{'functions': [
    function('_ZN10TWorldView4DrawEv', 12, SOURCE + '/screens/map/UWorldView.cpp', 40, 52),
    function('_ZN10TWorldView6ScrollEi', 0, SOURCE + '/screens/map/UWorldView.cpp', 60, 62),
    function('_ZN10TWorldView6ScrollEii', 0, SOURCE + '/screens/map/UWorldView.cpp', 64, 66),
    function('_ZNK15TDravekMinister15GetRuntimeClassEv', 0, SOURCE + '/ai/DefenseMinister.h', 22, 22),
    function('_ZNK14TBullyMinister15GetRuntimeClassEv', 4, SOURCE + '/ai/DefenseMinister.h', 22, 22),
    function('_ZN7TStream9ReadRect2Ev', 3, SOURCE + '/platform/TStream.cpp', 10, 14),
    function('UWorldView.cpp:_ZL9EdgeTicksv', 2, SOURCE + '/screens/map/UWorldView.cpp', 20, 30),
    # A table's plain form (a test alone writes it) and its const form, and a lambda of the rectangle's read.
    function('_ZN4CDib10ColorTableEv', 1, SOURCE + '/platform/CDib.h', 109, 109),
    function('_ZNK4CDib10ColorTableEv', 6, SOURCE + '/platform/CDib.h', 110, 110),
    function('_ZZN7TStream9ReadRect2EvENKUlvE_clEv', 3, SOURCE + '/platform/TStream.cpp', 12, 12),
], 'totals': {'lines': {'count': 100, 'covered': 50, 'percent': 50.0}}}]}
# What the product refers to: the drawing and the minister's class (a test alone reads a rectangle).
PRODUCT_REFERS_TO = ['_ZN10TWorldView4DrawEv', '_ZNK14TBullyMinister15GetRuntimeClassEv', '_ZN10TWorldView6ScrollEi',
                     '_ZN10TWorldView6ScrollEii', '_ZNK15TDravekMinister15GetRuntimeClassEv',
                     '_ZNK4CDib10ColorTableEv', '_ZZN7TStream9ReadRect2EvENKUlvE_clEv', '_ZL9EdgeTicksv']


class OverloadsMacrosAndTests(unittest.TestCase):
    run_report = Report.run_report

    def test_the_functions_one_macro_writes_are_one_each(self):
        _, read = self.run_report(export=OTHER_EXPORT)
        self.assertIn('ai/DefenseMinister.h:22\tTDravekMinister::GetRuntimeClass() const', read('never-run.txt'))
        self.assertIn('4\t1\tai/DefenseMinister.h:22\tTBullyMinister::GetRuntimeClass() const', read('functions.tsv'))
        self.assertEqual(read('totals.txt')[0], 'functions: 7 of 10 ran (70.0%)')

    def test_an_entry_without_parameters_that_names_several_overloads_disagrees(self):
        plain = '[reached only by tests]\nTStream::ReadRect2\nCDib::ColorTable()\n'
        cases = [  # what, the list's entries, exit status, a line the report prints
            ('each overload by its parameters',
             'TWorldView::Scroll(int)\nTWorldView::Scroll(int, int)\nTDravekMinister\n', 0, None),
            ('one entry for both', 'TWorldView::Scroll\nTDravekMinister\n', 4,
             'named in no-caller.txt without parameters but overloaded (give each overload its parameters): '
             'TWorldView::Scroll (int) (int, int)'),
            ('a new overload off the list', 'TWorldView::Scroll(int)\nTDravekMinister\n', 4,
             'never run and not in no-caller.txt: 1 functions'),
            ('a const overload beside a plain one',
             'TWorldView::Scroll(int)\nTWorldView::Scroll(int, int)\nTDravekMinister\n'
             '[reached only by tests]\nTStream::ReadRect2\nCDib::ColorTable\n', 4,
             'named in no-caller.txt without parameters but overloaded (give each overload its parameters): '
             'CDib::ColorTable () () const'),
        ]
        for what, listed, code, line in cases:
            with self.subTest(what=what):
                printed, _ = self.run_report(listed + plain, export=OTHER_EXPORT, references=PRODUCT_REFERS_TO,
                                             exit_code=code)
                if line:
                    self.assertIn(line, printed)

    def test_a_function_only_tests_reach_is_listed_apart(self):
        never = 'TWorldView::Scroll(int)\nTWorldView::Scroll(int, int)\nTDravekMinister\n'
        printed, read = self.run_report(export=OTHER_EXPORT, references=PRODUCT_REFERS_TO)
        # The lambda of a function only tests reach is reached through it alone; of the table's two forms the
        # product reads one.
        self.assertEqual(read('tests-only.txt'), ['platform/CDib.h:109\tCDib::ColorTable()',
                                                  'platform/TStream.cpp:10\tTStream::ReadRect2()',
                                                  'platform/TStream.cpp:12\tTStream::ReadRect2()::[lambda]'
                                                  '::operator()() const'])
        self.assertIn('reached only by tests: 3 functions (tests-only.txt)', printed)
        section = '## Functions no rule calls\n- `TWorldView::Scroll(int)`, `TWorldView::Scroll(int, int)`: why\n' \
                  '- `TDravekMinister`: why\n'
        cases = [  # what, the list, exit status, a line the report prints
            ('listed in its part',
             section + '### Reached only by tests\n- `TStream::ReadRect2`, `CDib::ColorTable()`: why\n', 0,
             'reached only by tests and not in decisions.md ("Reached only by tests"): 0 functions'),
            ('not listed', section, 4,
             'reached only by tests and not in decisions.md ("Reached only by tests"): 3 functions'),
            ('listed with the functions that never run', section + '- `TStream::ReadRect2`: why\n', 4,
             'named in decisions.md but ran: TStream::ReadRect2'),
            ('a function the product calls listed in the part',
             section + '### Reached only by tests\n- `TStream::ReadRect2`: why\n- `TWorldView::Draw`: why\n', 4,
             'named in decisions.md as reached only by tests but the product calls it: TWorldView::Draw'),
            ('a const form named with its parameters and qualifier',
             section + '### Reached only by tests\n- `TStream::ReadRect2`, `CDib::ColorTable()`: why\n'
             '- `CDib::ColorTable() const`: why\n', 4,
             'named in decisions.md as reached only by tests but the product calls it: CDib::ColorTable() const '
             '(CDib::ColorTable() const, platform/CDib.h:110)'),
            ('a function that never ran listed in the part',
             '## Functions no rule calls\n- `TDravekMinister`: why\n### Reached only by tests\n'
             '- `TStream::ReadRect2`, `CDib::ColorTable()`, `TWorldView::Scroll(int)`: why\n'
             '- `TWorldView::Scroll(int, int)`: why\n', 4,
             'named in decisions.md as reached only by tests but never run: TWorldView::Scroll(int)'),
        ]
        for what, listed, code, line in cases:
            with self.subTest(what=what):
                printed, _ = self.run_report(listed, list_name='decisions.md', export=OTHER_EXPORT,
                                             references=PRODUCT_REFERS_TO, exit_code=code)
                self.assertIn(line, printed)
        # Without the references the part is not compared.
        self.run_report(never, export=OTHER_EXPORT)

    def test_a_failed_test_has_its_own_exit_status(self):
        agrees = 'TWorldView::Scroll(int)\nTWorldView::Scroll(int, int)\nTDravekMinister\n'
        cases = [  # the list, tests failed, exit status, words printed
            (agrees, False, 0, []),
            (agrees, True, 3, ['some tests failed']),
            ('TDravekMinister\n', False, 4, ['the list']),
            ('TDravekMinister\n', True, 3, ['some tests failed', 'the list']),
        ]
        for listed, failed, code, words in cases:
            with self.subTest(listed=listed, failed=failed):
                printed, _ = self.run_report(listed, export=OTHER_EXPORT, tests_failed=failed, exit_code=code)
                for word in words:
                    self.assertIn(f'coverage-report: {word}', printed)


class BaseNames(unittest.TestCase):
    def test_table(self):
        cases = [  # demangled name, the name without template arguments and parameters
            ('TList<int>::Add(int)', 'TList::Add'),
            ('TList<char>::Add(char) const', 'TList::Add const'),
            ('TDravekMinister::GetRuntimeClass() const', 'TDravekMinister::GetRuntimeClass const'),
            ('operator<<(TStream&, Rect const&)', 'operator<<'),
            ('TView::operator()(int)', 'TView::operator()'),
            ('F()::$_0::operator()() const', 'F::$_0::operator() const'),
            ('TRect::operator<(TRect const&) const', 'TRect::operator< const'),
        ]
        for name, base in cases:
            with self.subTest(name=name):
                self.assertEqual(report.base_name(name), base)


ADDRESS_SOURCE = """// &TViewMgr::InComment is a comment
void Use()
{
    const char* text = "&TMapDialog::Quoted";
    // A virtual function taken by its address is called through it; the object code holds only its place
    // in the virtual table.
    SetScreenSetup(kScreenCity, with(&TViewMgr::SetupCityScreen));
    kCopies = {&TMapDialog::CopyEastEdge, & os :: TMapDialog::CopyWestEdge};
    if (a && b) Run(&plain);
}
"""

# clang's call graph of a unit, as its analyzer's debug.DumpCallGraph prints it.
CALL_GRAPH = """ --- Call graph Dump ---
  Function: < root > calls: Use TList::GetCount
  Function: Use calls: TMinister::Run TList<int>::GetCount std::vector<int>::size Free
  Function: Use(TList &, int)::(anonymous class)::operator() calls: TPers::GetCount std::integral_constant<bool, true>::operator bool X::operator< Y::operator const char *
  Function: (anonymous namespace)::Local calls: (anonymous namespace)::TUnitPlaces::Add TPower::Has()::(anonymous class)::operator()
  Function: TList::GetCount calls: 
"""


class CallsAndAddresses(unittest.TestCase):
    def test_the_call_graph_names_the_member_functions_each_function_calls(self):
        calls = report.parse_call_graph(CALL_GRAPH)
        self.assertEqual(dict(calls), {
            'Use': {'TMinister::Run', 'TList::GetCount', 'TPers::GetCount', 'X::operator<', 'Y::operator const char *'},
            'Local': {'TUnitPlaces::Add'}})

    def test_member_functions_taken_by_their_address_not_in_comments_or_texts(self):
        temporary = tempfile.TemporaryDirectory(prefix='tv_coverage_calls_')
        self.addCleanup(temporary.cleanup)
        os.makedirs(os.path.join(temporary.name, 'framework'))
        pathlib.Path(temporary.name, 'framework', 'TList.cpp').write_text(ADDRESS_SOURCE, encoding='utf-8')
        self.assertEqual(report.addressed_members(temporary.name),
                         {'TViewMgr::SetupCityScreen', 'TMapDialog::CopyEastEdge', 'os::TMapDialog::CopyWestEdge'})

    def test_the_calls_of_initializers_at_namespace_and_class_scope(self):
        # What clang's call graph leaves out: the lambdas that globals and static members hold, and the values
        # of globals; not a function's body nor a declaration.
        source = """struct TC {
    int fY = gB->Second();
    std::function<int()> fF = [] { return gB->Third(); };
    virtual int Declared(int);
    TC() : fX(gB->InConstructor()) {}
    int Body() { return gB->InBody(); }
};
std::function<int()> gF = [] { return gB->Fourth(); };
int gI = gB->Fifth(); // gB->InComment()
std::function<int()> TD::sF = [](int a) { return gB->Sixth(a); };
const char* kText = "gB->InText()";
const Table kTable[] = {{1, [] { Seventh(); }}};
"""
        names = report.initializer_calls(report.blank_comments_and_literals(source))
        for called in ('Second', 'Third', 'Fourth', 'Fifth', 'Sixth', 'Seventh'):
            self.assertIn(called, names)
        for not_called in ('Declared', 'InConstructor', 'InBody', 'InComment', 'InText'):
            self.assertNotIn(not_called, names)

    def test_function_keys(self):
        cases = [  # demangled name, its key
            ('TList<int>::Add(int) const', 'TList::Add'),
            ('F(int)::$_0::operator()() const', 'F'),
            ('Use(TList &, TPers *, TDer)::(anonymous class)::operator()', 'Use'),
            ("A::B()::'lambda'(int)::operator()(int) const", 'A::B'),
            ('(anonymous namespace)::Foo(int)', 'Foo'),
            ('non-virtual thunk to TA::f()', 'TA::f'),
            ('TA::GetTitle[abi:cxx11]() const', 'TA::GetTitle'),
            ('TRect::operator<(TRect const&) const', 'TRect::operator<'),
            ('TList::~TList()', 'TList::~TList'),
        ]
        for name, key in cases:
            with self.subTest(name=name):
                self.assertEqual(report.function_key(name), key)


# llvm-objdump -r of two objects: a function's own section, a virtual table of two parts, a type record with its
# base, a static constructors' table, code outside a function's own section, a call to itself, and an inline
# class's table that the second object holds again.
RELOCATIONS = """
a.o:\tfile format elf64-x86-64

RELOCATION RECORDS FOR [.text._Z3Usev]:
OFFSET           TYPE                     VALUE
000000000000000b R_X86_64_PC32            __llvm_prf_cnts-0x4
0000000000000020 R_X86_64_PLT32           _Z4Freev-0x4
0000000000000028 R_X86_64_PLT32           _Z3Usev-0x4
0000000000000030 R_X86_64_PC32            .text._ZL5Localv-0x4

RELOCATION RECORDS FOR [.data.rel.ro._ZTV5TPers]:
OFFSET           TYPE                     VALUE
0000000000000008 R_X86_64_64              _ZTI5TPers
0000000000000010 R_X86_64_64              _ZN5TPersD1Ev
0000000000000018 R_X86_64_64              __cxa_pure_virtual
0000000000000028 R_X86_64_64              _ZTI5TPers
0000000000000030 R_X86_64_64              _ZThn8_N5TPers3RunEv

RELOCATION RECORDS FOR [.data.rel.ro._ZTI5TPers]:
OFFSET           TYPE                     VALUE
0000000000000000 R_X86_64_64              _ZTVN10__cxxabiv120__si_class_type_infoE+0x10
0000000000000008 R_X86_64_64              _ZTS5TPers
0000000000000010 R_X86_64_64              _ZTI4TMin

RELOCATION RECORDS FOR [.init_array]:
OFFSET           TYPE                     VALUE
0000000000000000 R_X86_64_64              _GLOBAL__sub_I_a.cpp

RELOCATION RECORDS FOR [.text.startup]:
OFFSET           TYPE                     VALUE
0000000000000004 R_X86_64_PLT32           _Z5Setupv-0x4

RELOCATION RECORDS FOR [.eh_frame]:
OFFSET           TYPE                     VALUE
0000000000000020 R_X86_64_PC32            .text._Z3Usev

b.o:\tfile format elf64-x86-64

RELOCATION RECORDS FOR [.data.rel.ro._ZTV5TPers]:
OFFSET           TYPE                     VALUE
0000000000000008 R_X86_64_64              _ZTI5TPers
0000000000000010 R_X86_64_64              _ZN5TPersD1Ev
"""


class ReferenceGraph(unittest.TestCase):
    def test_the_objects_relocations_make_the_graph(self):
        graph = report.reference_graph(report.parse_relocations(RELOCATIONS))
        self.assertEqual(graph['edges'], {'_Z3Usev': ['_Z4Freev', '_ZL5Localv', '__llvm_prf_cnts']})
        self.assertEqual(graph['roots'], ['_GLOBAL__sub_I_a.cpp', '_Z5Setupv'])
        self.assertEqual(graph['vtables'], {'_ZTV5TPers': [['_ZN5TPersD1Ev', '__cxa_pure_virtual'],
                                                          ['_ZThn8_N5TPers3RunEv']]})
        self.assertEqual(graph['bases'], {'_ZTI5TPers': ['_ZTI4TMin']})


def row(symbol, count, line):
    """One function of the report: (file, line, name, count, length, demangled names, local, symbols, counts)."""
    plain = report.demangle([symbol])[0]
    return ('ai/Minister.cpp', line, plain, count, 1, [plain], False, [symbol], [count])


class ReachedByProduct(unittest.TestCase):
    """Which functions the product reaches: from its start through the functions that ran, and into a virtual
    table's slot only through a call its static type finds."""

    def test_table(self):
        # Start() calls Helper() and makes a minister (TPers, a TMin), a view (TView, a TBase) and a list;
        # Dead() never ran; TOnlyTests is made by no function of the product.
        functions = [row(*f) for f in [
            ('main', 1, 1), ('_Z5Startv', 1, 2), ('_Z4Deadv', 0, 3), ('_Z10RemoveUnitv', 2, 4),
            ('_ZNK5TList8GetCountEv', 5, 5), ('_ZNK5TPers8GetCountEv', 1, 6), ('_ZN4TMin3RunEv', 0, 7),
            ('_ZN5TPers3RunEv', 3, 8), ('_ZN5TPersD2Ev', 1, 9), ('_ZN5TView4ShowEv', 1, 11),
            ('_ZN5TView6HiddenEv', 1, 12), ('_ZN5TView6PickedEv', 1, 13), ('_Z6Helperv', 4, 14),
            ('_ZN10TOnlyTests3RunEv', 1, 15)]]
        graph = {
            'edges': {'main': ['_Z5Startv'],
                      '_Z5Startv': ['_Z6Helperv', '_ZN5TPersC2Ev', '_ZN5TViewC2Ev', '_ZN5TListC2Ev'],
                      # A caller that never ran: its callee is not reached through it.
                      '_Z4Deadv': ['_Z10RemoveUnitv'],
                      '_ZN5TPersC2Ev': ['_ZTV5TPers'], '_ZN5TViewC2Ev': ['_ZTV5TView'], '_ZN5TListC2Ev': ['_ZTV5TList'],
                      '_ZN10TOnlyTestsC2Ev': ['_ZTV10TOnlyTests']},
            'roots': [],
            'vtables': {'_ZTV5TPers': [['_ZN5TPersD1Ev', '_ZN5TPers3RunEv', '_ZNK5TPers8GetCountEv']],
                        '_ZTV4TMin': [['_ZN4TMin3RunEv']],
                        '_ZTV5TView': [['_ZN5TView4ShowEv', '_ZN5TView6HiddenEv', '_ZN5TView6PickedEv']],
                        '_ZTV5TList': [['_ZNK5TList8GetCountEv']],
                        '_ZTV5TBase': [['__cxa_pure_virtual']],
                        '_ZTV10TOnlyTests': [['_ZN10TOnlyTests3RunEv']]},
            'bases': {'_ZTI5TPers': ['_ZTI4TMin'], '_ZTI5TView': ['_ZTI5TBase']},
            # The product calls Run through the minister's base, GetCount of the list (a namesake of the
            # minister's), Show through the view's abstract base, and takes Picked's address; Dead() would
            # call Hidden.
            'calls': {'Start': ['TMin::Run', 'TList::GetCount', 'TBase::Show'], 'Dead': ['TView::Hidden'],
                      '': ['TView::Picked']},
        }
        reached = report.reached_by_product(functions, graph)
        cases = [  # function, reached by the product
            ('Start()', True), ('Helper()', True), ('Dead()', False), ('RemoveUnit()', False),
            ('TList::GetCount() const', True),
            ('TPers::Run()', True), ('TPers::~TPers()', True), ('TPers::GetCount() const', False),
            ('TView::Show()', True), ('TView::Hidden()', False), ('TView::Picked()', True),
            ('TOnlyTests::Run()', False)]
        for name, expected in cases:
            with self.subTest(function=name):
                self.assertEqual(name in reached, expected)
        # Only tests reach what the product does not, when it ran.
        self.assertEqual([r[2] for r in report.reached_only_by_tests(functions, graph)],
                         ['RemoveUnit()', 'TPers::GetCount() const', 'TView::Hidden()', 'TOnlyTests::Run()'])
        # A table of the standard library's (a shared pointer's control block): the library calls its slots.
        functions.append(row('_ZN5TFontD2Ev', 1, 17))
        self.assertNotIn('TFont::~TFont()', report.reached_by_product(functions, graph))
        graph['edges']['_Z5Startv'].append('_ZNSt4TBoxC2Ev')
        graph['edges']['_ZNSt4TBoxC2Ev'] = ['_ZTVSt4TBox']
        graph['edges']['_ZNSt4TBox7DisposeEv'] = ['_ZN5TFontD2Ev']
        graph['vtables']['_ZTVSt4TBox'] = [['_ZNSt4TBox7DisposeEv']]
        self.assertIn('TFont::~TFont()', report.reached_by_product(functions, graph))
        # A name an initializer at namespace scope calls (which the call graph leaves out) is called of any class
        # that declares it virtual.
        graph['calls']['*'] = ['Hidden', 'Elsewhere']
        self.assertIn('TView::Hidden()', report.reached_by_product(functions, graph))


TEMPLATE_SOURCE = """// template <class T> void InAComment(T);
#include <array>
namespace world {
template <class T, std::size_t N> class ShortList {
public:
    ShortList() : fSize{0}, fItems{} {}
    void push_back(const T& item) { fItems[fSize++] = item; }
    T& operator[](std::size_t i) { return fItems[i]; }
    bool empty() const { return fSize == 0; }
    ShortList& operator=(const ShortList&) = default;
    friend bool operator==(const ShortList& a, const ShortList& b) { return a.fSize == b.fSize; }
    struct Node { int fValue; };
private:
    std::size_t fSize;
    std::array<T, N> fItems;
};
template <class Visit> void ForEach(Visit visit)
{
    const char* text = "template <class U> void Quoted(U) { }";
    visit(text);
}
template <> void ForEach<int>(int) {}
template <class T> constexpr T kZero = T();
template <class T> consteval int SizeOf() { return sizeof(T); }
template <class T> void Declared(T);
} // namespace world
struct TUnitPlaces {
    template <class Unit> void Add(const Unit& unit) { Keep(unit.template Get<0>()); }
};
namespace {
template <class T>
T Twice(T value)
{
    return value + value;
}
} // namespace
"""


class Templates(unittest.TestCase):
    """The templates of the sources, which a run measures only where they were instantiated."""

    def test_the_function_templates_and_the_class_templates_members(self):
        text = report.blank_comments_and_literals(TEMPLATE_SOURCE)
        found = [(text.count('\n', 0, start) + 1, text.count('\n', 0, end) + 1, name)
                 for start, end, name in report.template_functions(text)]
        self.assertEqual(found, [
            (6, 6, 'world::ShortList::ShortList'), (7, 7, 'world::ShortList::push_back'),
            (8, 8, 'world::ShortList::operator[]'), (9, 9, 'world::ShortList::empty'),
            (11, 11, 'operator=='), (17, 21, 'world::ForEach'), (28, 28, 'TUnitPlaces::Add'),
            (31, 35, '(anonymous namespace)::Twice')])

    def test_a_template_no_function_of_the_run_lies_in_is_never_instantiated(self):
        temporary = tempfile.TemporaryDirectory(prefix='tv_coverage_templates_')
        self.addCleanup(temporary.cleanup)
        os.makedirs(os.path.join(temporary.name, 'world'))
        pathlib.Path(temporary.name, 'world', 'ShortList.h').write_text(TEMPLATE_SOURCE, encoding='utf-8')
        ran = [('world/ShortList.h', line, 'f', 1, 1, [], False, [], []) for line in (7, 9, 19, 33)]
        self.assertEqual(report.uninstantiated_templates(temporary.name, ran), [
            ('world/ShortList.h', 6, 'world::ShortList::ShortList(...) [template, never instantiated]'),
            ('world/ShortList.h', 8, 'world::ShortList::operator[](...) [template, never instantiated]'),
            ('world/ShortList.h', 11, 'operator==(...) [template, never instantiated]'),
            ('world/ShortList.h', 28, 'TUnitPlaces::Add(...) [template, never instantiated]')])


# A small product of our own, built with clang's coverage as tools/coverage builds the game, a program of it
# and a test program run, and the report made from what they ran: a virtual function that only the test calls
# while the product calls a namesake of another class, a function whose only product caller never runs, a
# const form named with its parameters, and a template never instantiated.
PRODUCT = {
    'framework/List.h': """#pragma once
struct TList {
    virtual ~TList();
    virtual int GetCount() const;
};
""",
    'framework/List.cpp': """#include "framework/List.h"
TList::~TList() = default;
int TList::GetCount() const { return 1; }
""",
    'ai/Minister.h': """#pragma once
struct TMinister {
    virtual ~TMinister();
    virtual void Run();
    int Rank() const;
    int Rank();
};
struct TPersonalityMinister : TMinister {
    void Run() override;
    virtual int GetCount() const;
};
TMinister* MakeMinister();
int RemoveUnit();
int RemoveUnitCaller();
template <class T> T Twice(T value)
{
    return value + value;
}
""",
    'ai/Minister.cpp': """#include "ai/Minister.h"
TMinister::~TMinister() = default;
void TMinister::Run() {}
int TMinister::Rank() const { return 1; }
int TMinister::Rank() { return 2; }
void TPersonalityMinister::Run() { auto unused = [](int v) { return v * 5; }; (void)unused; }
int TPersonalityMinister::GetCount() const { return 3; }
TMinister* MakeMinister() { return new TPersonalityMinister; }
int RemoveUnit() { return 4; }
int RemoveUnitCaller() { return RemoveUnit(); }
""",
    'app/main.cpp': """#include "ai/Minister.h"
#include "framework/List.h"
int CountOf(const TList& list) { return list.GetCount(); }
int main()
{
    TList list;
    TMinister* minister = MakeMinister();
    minister->Run();
    const int count = CountOf(list);
    delete minister;
    return count == 1 ? 0 : 1;
}
""",
    'tests/ai/MinisterTest.cpp': """#include "ai/Minister.h"
int main()
{
    auto* minister = static_cast<TPersonalityMinister*>(MakeMinister());
    const int sum = minister->GetCount() + RemoveUnit() + minister->Rank();
    delete minister;
    return sum == 9 ? 0 : 1;
}
""",
}


class EndToEnd(unittest.TestCase):
    def test_a_virtual_namesake_a_dead_caller_a_const_entry_and_a_template_never_instantiated(self):
        tools = {t: shutil.which(t) for t in ('clang++', 'llvm-profdata', 'llvm-cov', 'llvm-objdump')}
        missing = [t for t, path in tools.items() if not path]
        self.assertFalse(missing, f'needed (tools/debian-packages.txt): {missing}')
        temporary = tempfile.TemporaryDirectory(prefix='tv_coverage_product_')
        self.addCleanup(temporary.cleanup)
        source, build = os.path.join(temporary.name, 'src'), os.path.join(temporary.name, 'build')
        for rel, text in PRODUCT.items():
            os.makedirs(os.path.dirname(os.path.join(source, rel)), exist_ok=True)
            pathlib.Path(source, rel).write_text(text, encoding='utf-8')
        os.makedirs(build)
        flags = ['-std=c++20', '-O0', '-fprofile-instr-generate', '-fcoverage-mapping', '-ffunction-sections',
                 '-fdata-sections', f'-I{source}']
        database, objects = [], {}
        for rel in PRODUCT:
            if rel.endswith('.cpp'):
                obj = os.path.join(build, rel.replace('/', '_') + '.o')
                command = [tools['clang++'], *flags, '-c', os.path.join(source, rel), '-o', obj]
                subprocess.run(command, check=True)
                database.append({'directory': build, 'file': os.path.join(source, rel), 'arguments': command})
                objects[rel] = obj
        pathlib.Path(build, 'compile_commands.json').write_text(json.dumps(database), encoding='utf-8')
        product = [objects['framework/List.cpp'], objects['ai/Minister.cpp']]
        profiles = []
        for program, main in (('game', 'app/main.cpp'), ('test', 'tests/ai/MinisterTest.cpp')):
            path = os.path.join(build, program)
            subprocess.run([tools['clang++'], '-fprofile-instr-generate', objects[main], *product, '-o', path],
                           check=True)
            profiles.append(os.path.join(build, program + '.profraw'))
            subprocess.run([path], check=True, env={**os.environ, 'LLVM_PROFILE_FILE': profiles[-1]})
        profile = os.path.join(build, 'all.profdata')
        subprocess.run([tools['llvm-profdata'], 'merge', '-sparse', *profiles, '-o', profile], check=True)
        export = subprocess.run([tools['llvm-cov'], 'export', '-format=text', '-skip-expansions',
                                 f'-instr-profile={profile}', os.path.join(build, 'game'), '-object',
                                 os.path.join(build, 'test'), '-ignore-filename-regex=/tests/'],
                                check=True, capture_output=True, text=True).stdout
        pathlib.Path(build, 'export.json').write_text(export, encoding='utf-8')
        references = os.path.join(build, 'references.json')
        subprocess.run([sys.executable, SCRIPT, '--scan-references', references, '--source', source,
                        '--compile-commands', os.path.join(build, 'compile_commands.json'), '-j', '2', '--objects',
                        *product, objects['app/main.cpp']], check=True)

        def run(listed, code):
            path = os.path.join(build, 'decisions.md')
            pathlib.Path(path).write_text('## Functions no rule calls\n' + listed, encoding='utf-8')
            done = subprocess.run([sys.executable, SCRIPT, '--export', os.path.join(build, 'export.json'),
                                   '--source', source, '--out', build, '--references', references,
                                   '--no-caller', path], capture_output=True, text=True)
            self.assertEqual(done.returncode, code, done.stdout + done.stderr)
            return done.stdout + done.stderr

        whole = ('- `TMinister::Run`, `RemoveUnitCaller`, `TMinister::Rank() const`, `Twice`: why\n'
                 '- `TPersonalityMinister::Run()::[unused]`: why\n'
                 '### Reached only by tests\n'
                 '- `TPersonalityMinister::GetCount`, `RemoveUnit`, `TMinister::Rank()`: why\n')
        printed = run(whole, 0)
        self.assertEqual(pathlib.Path(build, 'tests-only.txt').read_text(encoding='utf-8').splitlines(), [
            'ai/Minister.cpp:5\tTMinister::Rank()', 'ai/Minister.cpp:7\tTPersonalityMinister::GetCount() const',
            'ai/Minister.cpp:9\tRemoveUnit()'])
        self.assertIn('ai/Minister.h:15\tTwice(...) [template, never instantiated]',
                      pathlib.Path(build, 'never-run.txt').read_text(encoding='utf-8').splitlines())
        self.assertIn('templates never instantiated, so never measured: 1 functions', printed)
        # A lambda nothing calls, of which the compiler made no code, in a function that ran.
        unused = ('ai/Minister.cpp:6\tTPersonalityMinister::Run()::[unused]::operator()(...) '
                  '[lambda, never called]')
        self.assertIn(unused, pathlib.Path(build, 'never-run.txt').read_text(encoding='utf-8').splitlines())
        self.assertIn('lambdas never called, of which the compiler made no code: 1', printed)
        # Each left off its part is told.
        cases = [  # the list, what the report prints
            (whole.replace('`TPersonalityMinister::GetCount`, ', ''),
             'ai/Minister.cpp:7\tTPersonalityMinister::GetCount() const'),
            (whole.replace('`RemoveUnit`, ', ''), 'ai/Minister.cpp:9\tRemoveUnit()'),
            (whole.replace(', `TMinister::Rank() const`', ''), 'ai/Minister.cpp:4\tTMinister::Rank() const'),
            (whole.replace(', `Twice`', ''), 'ai/Minister.h:15\tTwice(...) [template, never instantiated]'),
            (whole.replace('- `TPersonalityMinister::Run()::[unused]`: why\n', ''), unused),
        ]
        for listed, line in cases:
            with self.subTest(line=line):
                self.assertIn(line, run(listed, 4))


LAMBDA_SOURCE = """void InstallHooks()
{
    hooks.fBeginSetup = [] {
        Begin();
    };
    hooks.fEndSession = [] { End(); };
    std::sort(list.begin(), list.end(), [](int a, int b) { return a < b; });
    std::sort(other.begin(), other.end(),
              [](int a,
                 int b) {
                  return a > b;
              });
    auto escape = [&choices]() -> int { return Cancel(choices[0]); };
    Each([&](int x) { Do(x); });
    const auto label =
        [] { return std::string("Wessex"); };
}
"""


class Lambdas(unittest.TestCase):
    """A lambda is named by the function that holds it and what it is for, read from the source."""

    def lambda_source(self):
        """A source tree holding LAMBDA_SOURCE as app/Hooks.cpp: the tree, the file and its lines."""
        temporary = tempfile.TemporaryDirectory(prefix='tv_coverage_lambdas_')
        self.addCleanup(temporary.cleanup)
        source = temporary.name
        os.makedirs(os.path.join(source, 'app'))
        path = os.path.join(source, 'app', 'Hooks.cpp')
        pathlib.Path(path).write_text(LAMBDA_SOURCE, encoding='utf-8')
        return source, path, LAMBDA_SOURCE.splitlines()

    def test_table(self):
        source, path, lines = self.lambda_source()

        def body(n, count, line):
            """The call operator of lambda $_n of InstallHooks, its body opening at `line`."""
            column = lines[line - 1].rfind('{') + 1
            return function(f'_ZZ12InstallHooksvENK3$_{n}clEv', count, path, line, line, column=column)

        cases = [  # lambda number, body's line, readable name
            (0, 3, 'InstallHooks()::[fBeginSetup]::operator()() const'),
            (1, 6, 'InstallHooks()::[fEndSession]::operator()() const'),
            (2, 7, 'InstallHooks()::[sort]::operator()() const'),
            (3, 10, 'InstallHooks()::[sort#2]::operator()() const'),
            (4, 13, 'InstallHooks()::[escape]::operator()() const'),
            (5, 14, 'InstallHooks()::[Each]::operator()() const'),
        ]
        # A lambda that returns a string: its call operator carries the library's ABI tag.
        abi = ('_ZZ12InstallHooksvENK3$_6clB5cxx11Ev', 16, 'InstallHooks()::[label]::operator()[abi:cxx11]() const')
        export = {'data': [{'functions': [body(n, 0, line) for n, line, _ in cases] +
                                          [function(abi[0], 0, path, abi[1], abi[1],
                                                    column=lines[abi[1] - 1].rfind('{') + 1)],
                            'totals': {'lines': {'count': 10, 'covered': 0, 'percent': 0.0}}}]}
        names = {r[1]: r[2] for r in report.functions_of(export, {source})}
        for n, line, readable in cases + [(6, abi[1], abi[2])]:
            with self.subTest(lambda_number=n):
                self.assertEqual(names[line], readable)

        # The list names them so; the fEndSession lambda ran, and the list that names it fails.
        listed = ''.join(f'InstallHooks()::[{w}]\n' for w in
                         ('fBeginSetup', 'sort', 'sort#2', 'escape', 'Each', 'label'))
        export['data'][0]['functions'][1] = body(1, 3, 6)
        printed, read = Report.run_report(self, listed, export=export, source=source)
        self.assertIn('never run and not in no-caller.txt: 0 functions', printed)
        self.assertIn('app/Hooks.cpp:3\tInstallHooks()::[fBeginSetup]::operator()() const', read('never-run.txt'))
        printed, _ = Report.run_report(self, listed + 'InstallHooks()::[fEndSession]\n', export=export,
                                       source=source, exit_code=4)
        self.assertIn('named in no-caller.txt but ran: InstallHooks()::[fEndSession]', printed)

    def test_a_lambda_the_compiler_made_no_code_of_is_never_run(self):
        # Nothing calls it, so no function of the run starts at its body: named by its holder and purpose.
        source, path, lines = self.lambda_source()
        sort = function('_ZZ12InstallHooksvENK3$_0clEii', 2, path, 7, 7, column=lines[6].rfind('{') + 1)
        export = {'data': [{'functions': [function('_Z12InstallHooksv', 1, path, 2, 17), sort],
                            'totals': {'lines': {'count': 10, 'covered': 5, 'percent': 50.0}}}]}
        printed, read = Report.run_report(self, export=export, source=source)
        never = [line for line in read('never-run.txt') if 'never called' in line]
        named = 'InstallHooks()::[{}]::operator()(...) [lambda, never called]'
        self.assertEqual(never, [f'app/Hooks.cpp:{line}\t' + named.format(what)
                                 for line, what in ((3, 'fBeginSetup'), (6, 'fEndSession'), (10, 'sort#2'),
                                                    (13, 'escape'), (14, 'Each'), (16, 'label'))])
        self.assertIn('lambdas never called, of which the compiler made no code: 6', printed)
        # A list that names them agrees; one that leaves one off does not.
        listed = ''.join(f'InstallHooks()::[{w}]\n'
                         for w in ('fBeginSetup', 'fEndSession', 'sort#2', 'escape', 'Each'))
        printed, _ = Report.run_report(self, listed, export=export, source=source, exit_code=4)
        self.assertIn('app/Hooks.cpp:16\t' + named.format('label'), printed)
        Report.run_report(self, listed + 'InstallHooks()::[label]\n', export=export, source=source)

    def test_the_lambda_expressions_of_a_source(self):
        text = report.blank_comments_and_literals("""int F(int* a, std::vector<int>& v)
{
    int x = a[1] + v[2];
    auto& [p, q] = pair;
    [[maybe_unused]] int y = 0;
    auto g = [&x]<typename T>(T t) mutable noexcept -> int { return t; };
    delete[] a;
    int arr[] {1, 2};
    b = c ? [] { return 1; } : [] { return "[] {}"; };
    if (!x && [=] { return true; }()) {}
    return [x] { return x; }();
}
""")
        found = [(text.count('\n', 0, body) + 1, text[start:end])
                 for start, body, end in report.lambda_bodies(text)]
        self.assertEqual(found, [
            (6, '[&x]<typename T>(T t) mutable noexcept -> int { return t; }'), (9, '[] { return 1; }'),
            (9, '[] { return        ; }'), (10, '[=] { return true; }'), (11, '[x] { return x; }')])

    def test_a_list_that_names_a_lambda_by_its_number_is_refused(self):
        temporary = tempfile.TemporaryDirectory(prefix='tv_coverage_list_')
        self.addCleanup(temporary.cleanup)
        listed = os.path.join(temporary.name, 'decisions.md')
        pathlib.Path(listed).write_text(
            "## Functions no rule calls\n- `InstallHooks()::$_31`: why\n- `A::B()::'lambda1'()`: why\n"
            '- `InstallHooks()::[fEndSession]`: why\n', encoding='utf-8')
        run = subprocess.run([sys.executable, SCRIPT, '--no-caller', listed, '--list-no-caller'],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 4)
        self.assertIn("InstallHooks()::$_31, A::B()::'lambda1'()", run.stderr)
        self.assertNotIn('fEndSession', run.stderr)


class ReadNoCaller(unittest.TestCase):
    def entries(self, text, name):
        temporary = tempfile.TemporaryDirectory(prefix='tv_coverage_list_')
        self.addCleanup(temporary.cleanup)
        path = os.path.join(temporary.name, name)
        pathlib.Path(path).write_text(text, encoding='utf-8')
        return report.read_no_caller(path)

    def test_table(self):
        section = '## Functions no rule calls\n'
        cases = [  # file name, text, entries
            ('list.txt', 'TA::F  # why\n\n# a comment\nG\n', ['TA::F', 'G']),
            ('list.txt', '- `TA::F`: a plain list keeps its lines as they are\n',
             ['- `TA::F`: a plain list keeps its lines as they are']),
            ('d.md', section + '- `TA::F`: why `TB::G` is not taken\n', ['TA::F']),
            ('d.md', section + '- `TA::F`, `TA::G` and `TC`: three\n- no name first, `TD`\n',
             ['TA::F', 'TA::G', 'TC']),
            ('d.md', section + '#### deeper\n- `TA::F`\n# Top\n- `TB::G`\n', ['TA::F']),
            ('d.md', '## Functions no rule calls here\n- `TA::F`\n' + section + '- `TB`\n', ['TB']),
        ]
        for name, text, entries in cases:
            with self.subTest(text=text):
                self.assertEqual(self.entries(text, name), entries)

    def test_a_markdown_file_without_the_section_is_refused(self):
        with self.assertRaises(SystemExit) as raised:
            self.entries('# Decisions\n- `TA::F`: why\n', 'decisions.md')
        self.assertIn('no section "## Functions no rule calls"', str(raised.exception))
        with self.assertRaises(SystemExit) as raised:
            report.read_no_caller('/nonexistent/decisions.md')
        self.assertIn('cannot read the no-caller list', str(raised.exception))


COVERAGE = os.path.join(HERE, '..', '..', 'tools', 'coverage')


class CoverageOptions(unittest.TestCase):
    """tools/coverage reads its options by the game's rule: each fault refused with words and 2 before anything
    is built or run."""

    def test_table(self):
        cases = [  # the options, the words
            (['-j', 'abc'], '-j needs a number of jobs from 1 to 256, not "abc"'),
            (['-j0'], '-j needs a number of jobs from 1 to 256, not "0"'),
            (['-j'], '-j needs a number of jobs from 1 to 256'),
            (['-j', '--report-only'], '-j needs a number of jobs from 1 to 256, and --report-only after it is an option'),
            (['-j4', '-j', '2'], '-j is given twice: give it once'),
            (['--no-caller'], '--no-caller needs a list of functions (docs/decisions.md)'),
            (['--no-caller', ''], '--no-caller needs a list of functions (docs/decisions.md), and the value given is '
                                  'empty'),
            (['--no-caller', '/no/such/list.md'], '--no-caller: no file "/no/such/list.md"'),
            (['--report-only=yes'], '--report-only takes no value'),
            (['--report'], 'unknown option "--report" (--help lists the options)'),
            (['stray'], 'unknown argument "stray" (--help lists the options)'),
        ]
        for args, words in cases:
            with self.subTest(args=args):
                run = subprocess.run(['bash', COVERAGE, *args], capture_output=True, text=True)
                self.assertEqual(run.returncode, 2, run.stdout + run.stderr)
                self.assertIn(f'coverage: {words}', run.stderr)
                self.assertEqual(run.stdout, '')


if __name__ == '__main__':
    unittest.main()
