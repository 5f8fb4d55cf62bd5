#!/usr/bin/env python3
"""The bench's rules, without a screen: verdicts from runs, the checks a run must pass before it
counts, and ticks read from a page's trace."""
import importlib.machinery
import importlib.util
import os
import sys
import unittest

# bench/run is a script: nothing of it is to be cached beside it.
sys.dont_write_bytecode = True

loader = importlib.machinery.SourceFileLoader(
    'bench_run', os.path.join(os.path.dirname(os.path.abspath(__file__)), 'run'))
spec = importlib.util.spec_from_loader('bench_run', loader)
bench = importlib.util.module_from_spec(spec)
loader.exec_module(bench)


class Verdicts(unittest.TestCase):
    def test_median_interval_narrows_only_from_eight_runs(self):
        for n, expected in [(1, (1, 1)), (5, (1, 5)), (7, (1, 7)), (8, (2, 7)), (10, (2, 9)),
                            (11, (3, 9))]:
            with self.subTest(runs=n):
                self.assertEqual(bench.median_interval(list(range(n, 0, -1))), expected)

    def test_verdicts(self):
        cases = [
            # target, game's runs, floor's runs, verdict
            ('ratio<=1.1', [10, 10, 10, 10, 10], [10, 10, 9.5, 10, 10], 'holds'),
            ('ratio<=1.1', [12, 12, 12, 12, 12], [10, 10, 10, 10, 10], 'over'),
            ('ratio<=1.1', [10, 12, 10, 12, 10], [10, 10, 10, 10, 10], 'unsettled'),
            # run by run: the game's slow run is the floor's slow run
            ('ratio<=1.1', [10, 20, 10, 10, 10], [10, 20, 10, 10, 10], 'holds'),
            ('excess<=16.7', [52, 53, 51], [39, 40, 38], 'holds'),
            ('excess<=16.7', [72, 53, 51], [39, 40, 38], 'unsettled'),
            ('excess<=0', [1, 1, 1], [1, 1, 1], 'holds'),
            ('range:98:102', [99.9, 100, 100.1], None, 'holds'),
            ('range:98:102', [93, 95, 97], None, 'over'),
            ('range:98:102', [97, 99, 100], None, 'unsettled'),
            ('=0', [0, 0, 0], None, 'holds'),
            ('=0', [0, 1, 0], None, 'unsettled'),
            ('<=243', [243, 243], None, 'holds'),
            ('<100', [100, 120], None, 'over'),
            ('ratio<=1.1 or excess<=0.0005', [0.0012, 0.0011], [0.001, 0.0009], 'holds'),
            ('ratio<=1.1 or excess<=0.5', [3, 3], [1, 1], 'over'),
            (None, [1, 2], None, None),
        ]
        for target, games, floors, expected in cases:
            with self.subTest(target=target, games=games):
                self.assertEqual(bench.verdict(target, games, floors or [None] * len(games)),
                                 expected)

    def test_eight_runs_settle_what_five_straddle(self):
        floors = [10] * 8
        games = [10.5] * 6 + [12, 9]
        self.assertEqual(bench.verdict('ratio<=1.1', games[:3] + games[6:], floors[:5]),
                         'unsettled')
        self.assertEqual(bench.verdict('ratio<=1.1', games, floors), 'holds')


class Checks(unittest.TestCase):
    def test_a_flight_that_did_not_fly_is_caught(self):
        with self.assertRaisesRegex(bench.CheckFailed, 'floor flight: 1.7 frames'):
            bench.check_flight('floor', {'frames_per_s': 1.7})
        bench.check_flight('floor', {'frames_per_s': 36})

    def test_keys_that_found_no_window_are_caught(self):
        with self.assertRaisesRegex(bench.CheckFailed, '3 of 4 presses'):
            bench.check_keys('floor', {'presses': 4, 'unanswered': 3}, 4)
        with self.assertRaisesRegex(bench.CheckFailed, 'not made'):
            bench.check_keys('game', {}, 4)
        bench.check_keys('game', {'presses': 4, 'unanswered': 1}, 4)

    def test_a_run_without_the_work_is_not_counted(self):
        runs = [{'game': {'inside': {'frames_per_s': 100.0}},
                 'floor': {'inside': {'frames_per_s': 99.0}}}]
        platform = bench.PLATFORMS['qt']
        figure = next(r for r in bench.summarise(platform, runs, [])
                      if r['name'] == 'Flight inside the window: frames per second')
        self.assertEqual((figure['runs'], figure['verdict']), (1, 'holds'))
        self.assertAlmostEqual(figure['ratio']['median'], 100 / 99)


class Traces(unittest.TestCase):
    def test_ticks_written_together_share_their_time(self):
        # 100 ticks a second, every second one arriving with the next.
        lines = []
        for i in range(0, 300, 2):
            lines += [f'{i / 100 + 0.01:.6f} tick game'] * 2
        ticks = bench.traced_ticks(lines, 0.3, 2)
        self.assertEqual(ticks['ticks_per_s'], 100)
        self.assertAlmostEqual(ticks['interval_p99_ms'], 10)

    def test_no_ticks(self):
        self.assertEqual(bench.traced_ticks(['1.0 error x'], 0, 1)['ticks_per_s'], 0)

    def test_the_rate_the_windows_program_writes(self):
        lines = ['ticks/s 100', 'ticks/s 99', 'error Not enough timers', 'ticks/s 97',
                 'ticks/s 100']
        self.assertEqual(bench.traced_rate(lines, None, 1), 100)
        self.assertEqual(bench.traced_rate(lines, 'error', 2), 100)
        self.assertEqual(bench.traced_rate(lines, 'error', 3), 0)


if __name__ == '__main__':
    unittest.main()
