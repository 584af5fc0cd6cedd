#!/usr/bin/python3
# The balance report end to end, on a few seconds of play: the tables designers read (rows,
# columns, chained runs that continue one save, times placed in the right run), the report's
# plots, that a report repeats, and that a faulty assets copy is named instead of plotted.
#
#   BalanceTest.py ROADMERGE_PROGRAM
import csv
import json
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
BALANCE = REPO / "scripts" / "balance"
sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, str(REPO / "scripts"))
import balance_report  # noqa: E402

PROGRAM = None
# Columns a designer's sheet relies on; the file may grow, never lose these.
DESIGNER_COLUMNS = ["seed", "run", "hoursPlayed", "kills", "killsTotal", "moneyEarned", "moneyEarnedTotal", "price",
                    "weaponLevel", "carLevel", "incomeMultiplier", "fireRateMultiplier", "boxSize", "boardFilled",
                    "enemyStartHp", "simSeconds", "wallSeconds"]
# Two seeds, each 0.02 h of play in two chained runs of 0.6 min; sessions of 12 s from the
# start and from the save between the runs, bonus policies from there.
PLAY = ["--seeds", "2", "--hours", "0.02", "--run-minutes", "0.6", "--jobs", "2", "--sessions", "0,0.01,7",
        "--session-minutes", "0.2", "--bonus-hours", "0.01", "--bonus-minutes", "0.2"]


def balance(*args):
    return subprocess.run([str(BALANCE), "--roadmerge", str(PROGRAM), *map(str, args)], capture_output=True,
                          text=True, timeout=600)


def read_csv(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


class BalanceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = Path(tempfile.mkdtemp(prefix="balance-test-"))
        cls.first = balance(*PLAY, "--out", cls.tmp / "a")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def setUp(self):
        self.assertEqual(self.first.returncode, 0, self.first.stderr)
        self.out = self.tmp / "a"

    def test_tables_hold_every_seed_and_run_of_one_continued_save(self):
        with open(self.out / "runs.csv", newline="") as f:
            header = next(csv.reader(f))
        self.assertEqual(header, balance_report.RUN_COLUMNS)
        for column in DESIGNER_COLUMNS:
            self.assertIn(column, header)
        rows = read_csv(self.out / "runs.csv")
        self.assertEqual([(r["seed"], r["run"]) for r in rows], [("1", "1"), ("1", "2"), ("2", "1"), ("2", "2")])
        for seed in ("1", "2"):
            first, second = [r for r in rows if r["seed"] == seed]
            self.assertAlmostEqual(float(first["hoursPlayed"]), 0.01, places=5)
            self.assertAlmostEqual(float(second["hoursPlayed"]), 0.02, places=5)
            self.assertNotEqual(first["runSeed"], second["runSeed"])
            self.assertEqual(int(second["killsTotal"]), int(first["kills"]) + int(second["kills"]))
            self.assertAlmostEqual(float(second["moneyEarnedTotal"]),
                                   float(first["moneyEarned"]) + float(second["moneyEarned"]), places=2)
            # The second run went on from the first one's save: the record's kill count is the
            # sum of both runs, and money earned minus spent is the balance left.
            with sqlite3.connect(self.out / f"seed-{seed}.sqlite3") as db:
                (text,) = db.execute("SELECT value FROM prefs WHERE key = 'PlayerStorageObject'").fetchone()
            record = json.loads(text)
            self.assertEqual(record["EnemyKilled"], int(second["killsTotal"]))
            self.assertGreater(record["EnemyKilled"], 0)
            spent = float(first["moneySpent"]) + float(second["moneySpent"])
            self.assertAlmostEqual(float(second["moneyEarnedTotal"]) - spent, record["Money"], delta=1.0)

        stages = read_csv(self.out / "stages.csv")
        self.assertEqual(list(stages[0].keys()), balance_report.STAGE_COLUMNS)
        self.assertTrue(any(s["kind"] == "weapon" for s in stages))
        for s in stages:
            # Each time lies inside the run that saw it, counted from the start of play.
            run = int(s["run"])
            self.assertGreater(float(s["simSeconds"]), (run - 1) * 36.0 - 1e-3, s)
            self.assertLessEqual(float(s["simSeconds"]), run * 36.0 + 1e-3, s)
        self.assertEqual(len({(s["seed"], s["kind"], s["level"]) for s in stages}), len(stages),
                         "a level is reached for the first time once")

        # No round ended in a few seconds: one open round per seed, holding all its kills.
        rounds = read_csv(self.out / "rounds.csv")
        self.assertEqual(list(rounds[0].keys()), balance_report.ROUND_COLUMNS)
        last = {r["seed"]: r for r in rows}
        self.assertEqual([(r["seed"], r["round"], r["endSeconds"]) for r in rounds], [("1", "1", ""), ("2", "1", "")])
        for r in rounds:
            self.assertEqual(r["kills"], last[r["seed"]]["killsTotal"])

    def test_sessions_play_from_copies_of_the_saves_by_each_policy(self):
        with open(self.out / "sessions.csv", newline="") as f:
            self.assertEqual(next(csv.reader(f)), balance_report.SESSION_COLUMNS)
        rows = read_csv(self.out / "sessions.csv")
        # The bonus policies are the program's own list: "value" and each kind of its table.
        words = subprocess.run([str(PROGRAM), "--list-bonus-policies"], capture_output=True, text=True,
                               check=True).stdout.split()
        self.assertEqual(words[0], "value")
        self.assertIn("income", words)
        policies = ["default", "idle"] + [f"bonus {p}" for p in words]
        for seed in ("1", "2"):
            mine = [r for r in rows if r["seed"] == seed]
            # Hour 7 lies beyond the play: left out.
            self.assertEqual(sorted((float(r["hour"]), r["policy"]) for r in mine),
                             sorted([(0.0, "default"), (0.0, "idle")] + [(0.01, p) for p in policies]))
            for r in mine:
                self.assertEqual(float(r["minutes"]), 0.2)
                self.assertGreater(float(r["longestQuiet"]), 0.0, r)
        self.assertFalse(list(self.out.glob("*session*.sqlite3*")), "the copies are gone")
        lines = [line for line in self.first.stdout.splitlines() if "longest wait for something new" in line]
        self.assertEqual(len(lines), 1, self.first.stdout)
        self.assertIn("counted to the end of 0.02 h", lines[0])
        self.assertIn("sessions of the idle player", self.first.stdout)
        page = (self.out / "report.html").read_text()
        self.assertIn("next new thing", page)
        self.assertIn("Bonus policies from the same saves", page)

    def test_report_names_its_plots_and_the_stage_table(self):
        page = (self.out / "report.html").read_text()
        for pid, title, _ in balance_report.PLOTS:
            self.assertIn(f'id="{pid}"', page)
            self.assertIn(title, page)
            self.assertIn("<svg", page.split(f'id="{pid}"', 1)[1].split("<h2", 1)[0], pid)
        self.assertIn("Weapon 1 (Lv.2)", page)
        self.assertIn("time to each stage", self.first.stdout)

    def test_same_play_same_tables_and_a_compared_report(self):
        again = balance(*PLAY, "--out", self.tmp / "b")
        self.assertEqual(again.returncode, 0, again.stderr)
        clock = {"wallSeconds", "peakMemoryMiB"}
        strip = lambda rows: [{k: v for k, v in r.items() if k not in clock} for r in rows]
        self.assertEqual(strip(read_csv(self.out / "runs.csv")), strip(read_csv(self.tmp / "b" / "runs.csv")))
        self.assertEqual(read_csv(self.out / "stages.csv"), read_csv(self.tmp / "b" / "stages.csv"))
        # Redrawn from the tables alone, with the first report beside it.
        redraw = balance("--out", self.tmp / "b", "--baseline", self.out)
        self.assertEqual(redraw.returncode, 0, redraw.stderr)
        page = (self.tmp / "b" / "report.html").read_text()
        self.assertIn("baseline median", page)
        self.assertIn(str(self.out), page)

    def test_faulty_assets_copy_is_named_and_nothing_is_plotted(self):
        assets = self.tmp / "assets"
        shutil.copytree(REPO / "assets", assets, dirs_exist_ok=True)
        (assets / "config" / "PlayerDataConfig.json").write_text('{"startDetailCost": "ten"}')
        out = self.tmp / "faulty"
        run = balance("--seeds", "1", "--hours", "0.01", "--assets", assets, "--out", out)
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertIn("PlayerDataConfig", run.stderr)
        self.assertFalse((out / "runs.csv").exists())
        self.assertFalse((out / "report.html").exists())


class ContentNewsTest(unittest.TestCase):
    """Enemy tiers and road looks come with the kill count: the report places them in play time
    from the runs' kill totals and counts them as news in the longest wait."""

    def test_unlocks_by_kills_are_placed_in_time_and_break_the_waits(self):
        def row(run, hours, kills):
            return {"seed": 1, "run": run, "hoursPlayed": hours, "killsTotal": kills, "simSeconds": 3600.0}

        rows = [row(1, 1.0, 100), row(2, 2.0, 200), row(3, 3.0, 300), row(4, 4.0, 400), row(5, 5.0, 500),
                row(6, 6.0, 600)]
        stages = [{"seed": 1, "kind": "weapon", "level": 1, "simSeconds": 600.0},
                  {"seed": 1, "kind": "detail", "level": 1, "simSeconds": 4000.0}]
        unlocks = [(150, "enemies City"), (350, "road Snow"), (900, "road Late")]
        report = balance_report.Report(Path("x"), rows, stages, {}, unlocks)
        news = report.news(1)
        self.assertEqual([name for _, name in news],
                         ["weapon 1", "enemies City (150 kills)", "road Snow (350 kills)"])  # Late never came
        self.assertAlmostEqual(news[1][0], 1.5 * 3600)
        # Snow at 3.5 h to the end of play at 6 h, longer than City (1.5 h) to Snow: the wait
        # still open at the end counts, however long the play.
        seconds, start, before, after = report.longest_waits()[1]
        self.assertAlmostEqual(seconds, 2.5 * 3600)
        self.assertAlmostEqual(start, 3.5 * 3600)
        self.assertEqual((before, after), ("road Snow (350 kills)", None))
        self.assertAlmostEqual(report.next_news(1, 1.0)[0], 0.5 * 3600)
        self.assertIsNone(report.next_news(1, 4.0))
        self.assertIn("longest wait for something new: 2 h 30 min", balance_report.wait_line(report))

    def test_a_new_round_brings_its_stages_and_unlocks_again(self):
        # Run 1: the weapon reaches 1, three kills (the second brings the tier); run 2: a new
        # round starts at 100 s, the kill count starts again, and the weapon and the tier come
        # again: news of the second round, placed by the kill that brought them.
        def summary(reached, kills, record_kills):
            return {"simSeconds": 200.0, "frames": 12000, "record": {"EnemyKilled": record_kills},
                    "tally": {"kills": len(kills), "reached": reached, "killTimes": kills, "purchaseTimes": []}}

        chain = balance_report.Chain(1, [(2, "enemies City")], ([5], 0))
        chain.add(summary([{"kind": "weapon", "level": 1, "simSeconds": 50.0}], [10.0, 20.0, 30.0], 3), 1, 0.1, 1.0)
        chain.add(summary([{"kind": "round", "level": 1, "simSeconds": 100.0},
                           {"kind": "weapon", "level": 1, "simSeconds": 150.0}], [90.0, 120.0, 160.0], 2), 2, 0.1, 1.0)
        rows = [dict(r, killsTotal=r["killsTotal"]) for r in chain.rows]
        report = balance_report.Report(Path("x"), rows, chain.stages, {}, [(2, "enemies City")])
        self.assertEqual(report.news(1), [(20.0, "enemies City (2 kills)"), (50.0, "weapon 1"),
                                          (300.0, "round 2"), (320.0, "5 kills over all rounds"),
                                          (350.0, "weapon 1 (round 2)"), (360.0, "enemies City (2 kills) (round 2)")])
        # The stage table is the first round's.
        self.assertEqual(report.time_to("weapon", 1), {1: 50.0})
        self.assertEqual(rows[-1]["killsTotal"], 6)

    def test_a_later_round_meets_its_unlocks_in_fewer_kills_and_the_round_table_says_so(self):
        # Each kill of round 2 counts 1.5 towards the unlocks: the look of 3 kills comes with the
        # round's second kill (3 counted), where round 1 needed its third.
        def summary(reached, kills):
            return {"simSeconds": 200.0, "frames": 12000, "record": {},
                    "tally": {"kills": len(kills), "reached": reached, "killTimes": kills, "purchaseTimes": []}}

        unlocks = [(3, "road Late")]
        chain = balance_report.Chain(1, unlocks, ((), 0), unlock_step=0.5)
        chain.add(summary([{"kind": "weapon", "level": 1, "simSeconds": 40.0}, {"kind": "car", "level": 1, "simSeconds": 60.0},
                           {"kind": "round", "level": 1, "simSeconds": 100.0}], [10.0, 20.0, 30.0, 110.0, 120.0]),
                  1, 0.1, 1.0)
        came = [(st["round"], st["simSeconds"]) for st in chain.stages if st["kind"] == "unlock"]
        self.assertEqual(came, [(1, 30.0), (2, 120.0)])
        self.assertEqual(chain.round_rows(), [
            {"seed": 1, "round": 1, "startSeconds": 0.0, "endSeconds": 100.0, "kills": 3},
            {"seed": 1, "round": 2, "startSeconds": 100.0, "endSeconds": None, "kills": 2}])
        report = balance_report.Report(Path("x"), chain.rows, chain.stages, {}, unlocks, (), chain.round_rows())
        table = report.round_table()
        self.assertEqual([t["round"] for t in table], [1], "only the rounds that ended")
        # The workshop completed with the car at 60 s; the look came 30 s before that.
        self.assertEqual((table[0]["kills"], table[0]["reachedAll"]), (3, 1))
        self.assertAlmostEqual(table[0]["lastBeforeEnd"], 0.5)
        self.assertAlmostEqual(table[0]["unlocks"][(3, "road Late")][0], 0.5)
        self.assertIn("road Late (3 kills)", "\n".join(balance_report.round_lines(report)))

    def test_the_round_step_is_read_as_the_game_reads_it(self):
        step = balance_report.unlock_step(REPO / "assets")
        self.assertGreater(step, 0.0)
        self.assertEqual(step, balance_report.float32(step))
        # Rounded to the nearest, as the game counts: 0.01 as a float is a little below 0.01.
        self.assertEqual(balance_report.unlock_kills(100, 2, balance_report.float32(0.01)), 101)
        self.assertEqual(balance_report.unlock_kills(99, 1, 0.5), 99)
        self.assertEqual(balance_report.unlock_step(REPO / "no-such-assets"), 0.0)

    def test_unlocks_are_read_from_the_shipped_content(self):
        unlocks = balance_report.kill_unlocks(REPO / "assets")
        self.assertTrue(any(name.startswith("enemies ") for _, name in unlocks))
        self.assertTrue(any(name.startswith("road ") for _, name in unlocks))
        self.assertEqual(unlocks, sorted(unlocks))
        self.assertTrue(all(kills > 0 for kills, _ in unlocks))


if __name__ == "__main__":
    PROGRAM = Path(sys.argv.pop(1)).resolve()
    unittest.main()
