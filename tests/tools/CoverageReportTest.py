#!/usr/bin/env python3
"""tools/coverage-report.py on a small llvm-cov export of our own: which functions count as the product's,
how instantiations are taken together, the never-run list and what a no-caller list leaves of it."""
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


def function(name, count, path, line, end, files=None):
    """One function record as llvm-cov exports it: a region is [line, column, end line, end column, count,
    file id, expanded file id, kind]."""
    return {'name': name, 'count': count, 'filenames': files or [path],
            'regions': [[line, 1, end, 2, count, 0, 0, 0]], 'branches': []}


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


class Report(unittest.TestCase):
    def run_report(self, no_caller=None, list_name='no-caller.txt'):
        temporary = tempfile.TemporaryDirectory(prefix='tv_coverage_report_')
        self.addCleanup(temporary.cleanup)
        folder = temporary.name
        export = os.path.join(folder, 'export.json')
        with open(export, 'w', encoding='utf-8') as f:
            json.dump(EXPORT, f)
        args = [sys.executable, SCRIPT, '--export', export, '--source', SOURCE, '--out', folder]
        if no_caller is not None:
            listed = os.path.join(folder, list_name)
            with open(listed, 'w', encoding='utf-8') as f:
                f.write(no_caller)
            args += ['--no-caller', listed]
        printed = subprocess.run(args, capture_output=True, text=True, check=True).stdout
        return printed, lambda name: pathlib.Path(folder, name).read_text(encoding='utf-8').splitlines()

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
                                        'TDisappearingButton  # the whole class\nTNoSuchClass\n')
        remaining = [line.split('\t')[0] for line in read('remaining.txt')]
        self.assertEqual(remaining, ['app/GameApp.cpp:450', 'screens/map/UWorldView.cpp:20'])
        self.assertIn('never run and not in no-caller.txt: 2 functions (remaining.txt)', printed)
        self.assertIn('named in the list but not among the never-run functions: TNoSuchClass', printed)

    def test_a_markdown_list_is_its_section_of_functions_no_rule_calls(self):
        printed, read = self.run_report(
            '# Decisions\n\n## The map\n- `TWorldView::Draw`: a decision, not a list of functions\n\n'
            '## Functions no rule calls\n\nWhy they are kept.\n\n### screens/\n'
            '- `TWorldView::InspectTile`: nothing opens it; `OnIdle` is named in the reason only\n'
            '- `TDisappearingButton::Clone` / `TDisappearingButton::GetRuntimeClass`: boilerplate\n'
            '  of the class library, `TList` in a continued line\n'
            '### app/\n* `TNoSuchClass`, `OnIdleNever`: gone\n\n'
            '## Next decisions\n- `OnIdle`: not in the section\n', list_name='decisions.md')
        remaining = [line.split('\t')[0] for line in read('remaining.txt')]
        self.assertEqual(remaining, ['app/GameApp.cpp:450', 'screens/map/UWorldView.cpp:20'])
        self.assertIn('never run and not in decisions.md: 2 functions (remaining.txt)', printed)
        self.assertIn('named in the list but not among the never-run functions: '
                      'TDisappearingButton::GetRuntimeClass, TNoSuchClass, OnIdleNever', printed)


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
