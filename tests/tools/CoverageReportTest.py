#!/usr/bin/env python3
"""tools/coverage-report.py on a small llvm-cov export of our own: which functions count as the product's,
how instantiations are taken together and one macro's functions kept apart, the never-run list, the functions
only tests reach, what a no-caller list leaves of them and when the two disagree (the report's exit status,
apart from a failed test's), overloads that an entry without parameters would hide, and lambdas named by their
holder and purpose."""
import importlib.util
import json
import os
import pathlib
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
            path = os.path.join(folder, 'references.txt')
            pathlib.Path(path).write_text(''.join(f'{r}\n' for r in references), encoding='utf-8')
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
                     '_ZNK4CDib10ColorTableEv', '_ZZN7TStream9ReadRect2EvENKUlvE_clEv']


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


CALLING_SOURCE = """// Push(this) is a comment
void TSortedList::Push(TObject* item) { AddTail(item); }
virtual void InsertLast(TObject* item) override;
void Use(TList& list, TList* other)
{
    list.Prepend(nullptr);
    other->Append(nullptr);
    if (Ready() && Count(list)) return Shown(list);
    if (list.Empty()) Reset(list);
    TSortedList::Sort(list);
    const char* text = "Quoted(1)";
    // A virtual function taken by its address is called through it; the object code holds only its place
    // in the virtual table.
    SetScreenSetup(kScreenCity, with(&TViewMgr::SetupCityScreen));
    kCopies = {&TMapDialog::CopyEastEdge, &TMapDialog::CopyWestEdge};
}
"""


class CalledNames(unittest.TestCase):
    def test_calls_and_addresses_not_declarations_definitions_comments_or_texts(self):
        temporary = tempfile.TemporaryDirectory(prefix='tv_coverage_calls_')
        self.addCleanup(temporary.cleanup)
        os.makedirs(os.path.join(temporary.name, 'framework'))
        pathlib.Path(temporary.name, 'framework', 'TList.cpp').write_text(CALLING_SOURCE, encoding='utf-8')
        names = report.called_names(temporary.name)
        for called in ('AddTail', 'Prepend', 'Append', 'Ready', 'Count', 'Shown', 'Sort', 'Reset', 'SetupCityScreen',
                       'CopyEastEdge', 'CopyWestEdge'):
            self.assertIn(called, names)
        for not_called in ('Push', 'InsertLast', 'Use', 'Quoted'):
            self.assertNotIn(not_called, names)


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

    def test_table(self):
        temporary = tempfile.TemporaryDirectory(prefix='tv_coverage_lambdas_')
        self.addCleanup(temporary.cleanup)
        source = temporary.name
        os.makedirs(os.path.join(source, 'app'))
        path = os.path.join(source, 'app', 'Hooks.cpp')
        pathlib.Path(path).write_text(LAMBDA_SOURCE, encoding='utf-8')
        lines = LAMBDA_SOURCE.splitlines()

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
        export['data'][0]['functions'].pop()

        # The list names them so; the fEndSession lambda ran, and the list that names it fails.
        listed = ''.join(f'InstallHooks()::[{w}]\n' for w in
                         ('fBeginSetup', 'sort', 'sort#2', 'escape', 'Each'))
        export['data'][0]['functions'][1] = body(1, 3, 6)
        printed, read = Report.run_report(self, listed, export=export, source=source)
        self.assertIn('never run and not in no-caller.txt: 0 functions', printed)
        self.assertIn('app/Hooks.cpp:3\tInstallHooks()::[fBeginSetup]::operator()() const', read('never-run.txt'))
        printed, _ = Report.run_report(self, listed + 'InstallHooks()::[fEndSession]\n', export=export,
                                       source=source, exit_code=4)
        self.assertIn('named in no-caller.txt but ran: InstallHooks()::[fEndSession]', printed)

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


if __name__ == '__main__':
    unittest.main()
