# The tables and the report of scripts/balance: turns the headless summaries of one seed's
# chained runs into rows, reads and writes the CSV files, and draws report.html with
# matplotlib (the plots are inline SVG, so the report is one file that opens anywhere).

import csv
import html
import io
import json
import math
import statistics
import struct
from pathlib import Path

# One row per seed and run (an hour of play by default). Totals are summed in double here:
# the record keeps money in a 32-bit float.
RUN_COLUMNS = [
    "seed", "run", "runSeed", "hoursPlayed", "frames", "simSeconds", "wallSeconds", "peakMemoryMiB",
    "kills", "killsTotal", "moneyEarned", "moneyEarnedTotal", "moneySpent", "purchases", "merges",
    "secondsPerKill", "longestQuiet", "money", "price",
    "weaponLevel", "carLevel", "incomeMultiplier", "fireRateMultiplier", "incomeBonuses", "fireRateBonuses",
    "boxSize", "boardFilled", "boardCells", "boardHighest", "enemyOrder", "enemyHp", "enemyStartHp",
]
# One row per seed and first time something reached a level: the weapon, the car, the
# board's highest detail, the order of the enemy spawned.
# A stage of a later round (the game starts the workshop again) has its round; an enemy tier or
# road look that came with the kill count is kind "unlock" with the kills as its level and its
# name; a new round is kind "round" with the round as its level; a celebrated count of kills over
# all rounds is kind "milestone" with the kills as its level.
STAGE_COLUMNS = ["seed", "kind", "level", "hoursPlayed", "simSeconds", "run", "round", "name"]
# Kinds the summary knows today, in the report's order; a kind added to the summary later is
# shown after these under its own name.
STAGE_KINDS = {"weapon": "Weapon", "car": "Car", "detail": "Highest detail", "enemy": "Enemy order"}
# A new detail level is a step on the way; every other kind is something new a player meets.
NOT_NEWS = ("detail",)
# Kinds that are no level of a thing: not in the stage table, news all the same.
NOT_STAGES = ("unlock", "round", "milestone")
# One row per seed and round: when it began and ended in play time (the end empty while the
# round was still being played when the play stopped) and the kills it took.
ROUND_COLUMNS = ["seed", "round", "startSeconds", "endSeconds", "kills"]
# One row per seed, session hour and policy: a session of a few minutes played from a copy of
# the seed's save at that hour, by the default autoplayer, the idle one, or a bonus policy.
SESSION_COLUMNS = ["seed", "hour", "policy", "minutes", "kills", "secondsPerKill", "purchases", "merges",
                   "longestQuiet", "moneyEarned", "incomeMultiplier", "fireRateMultiplier", "weaponLevel", "carLevel",
                   "firstNews", "firstNewsSeconds"]


def pace(tally, seconds):
    """(median seconds per kill, longest stretch with no kill and no purchase) of one run from
    its tally's event times; a run with fewer than two kills counts its length per kill."""
    kills = sorted(float(t) for t in tally.get("killTimes", []))
    events = sorted(kills + [float(t) for t in tally.get("purchaseTimes", [])])
    gaps = [b - a for a, b in zip(kills, kills[1:])]
    per_kill = statistics.median(gaps) if gaps else (seconds / len(kills) if kills else seconds)
    marks = [0.0] + events + [seconds]
    quiet = max(b - a for a, b in zip(marks, marks[1:]))
    return round(per_kill, 3), round(quiet, 3)


def format_value(v):
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, float):
        return format(v, ".12g")
    return "" if v is None else str(v)


def float32(x):
    """x as the game reads it: a float member of a configuration record."""
    return struct.unpack("f", struct.pack("f", x))[0]


def unlock_kills(kills, rnd, step):
    """The kill count round `rnd` measures its enemy tiers and road looks against after `kills`
    kills (the game's PlayerDataHolder::UnlockKills): each kill counts 1 + step x (rnd - 1),
    the sum rounded to the nearest whole; `step` is the float the game read."""
    if rnd <= 1 or not step > 0:
        return kills
    return math.floor(kills * (1.0 + step * (rnd - 1)) + 0.5)


class Chain:
    """The rows of one seed's chained runs, built as the runs finish. `unlocks` are the
    (kills, name) of what the content brings by the round's kill count (kill_unlocks), reached
    sooner in later rounds by `unlock_step` (unlock_step)."""

    def __init__(self, seed, unlocks=(), milestones=((), 0), unlock_step=0.0):
        self.seed = seed
        self.unlock_step = unlock_step
        self.rounds = []  # one row per round that ended (ROUND_COLUMNS)
        self.round_start = 0.0
        self.milestones = (sorted(milestones[0]), milestones[1])
        self.rows = []
        self.stages = []
        self.seen = set()
        self.sim = 0.0
        self.kills = 0
        self.earned = 0.0
        self.unlocks = sorted(unlocks)
        self.round = 1
        self.round_kills = 0  # this round's kills at the end of the last run

    def round_rows(self):
        """The rounds that ended, then the one still being played (no end)."""
        open_round = {"seed": self.seed, "round": self.round, "startSeconds": round(self.round_start, 3),
                      "endSeconds": None, "kills": self.round_kills}
        return self.rounds + [open_round]

    def _stage(self, kind, level, t, run, rnd, name=""):
        key = (kind, level, rnd)
        if key in self.seen:
            return
        self.seen.add(key)
        self.stages.append({"seed": self.seed, "kind": kind, "level": int(level), "hoursPlayed": round(t / 3600.0, 7),
                            "simSeconds": round(t, 3), "run": run, "round": rnd, "name": name})

    def add(self, summary, run_seed, wall, memory):
        record = summary.get("record") or {}
        tally = summary.get("tally") or {}
        enemy = summary.get("enemy") or {}
        board = summary.get("board") or []
        run = len(self.rows) + 1
        reached = tally.get("reached", [])
        rnd = self.round
        for r in reached:
            t = self.sim + float(r["simSeconds"])
            if r["kind"] == "round":
                rnd += 1
                self._stage("round", rnd, t, run, rnd)
            else:
                self._stage(r["kind"], r["level"], t, run, rnd)
        # What comes with the kill count, timed by the kill that brought it; a new round counts
        # its kills from zero again.
        starts = sorted(float(r["simSeconds"]) for r in reached if r["kind"] == "round")
        rnd, kills, lifetime = self.round, self.round_kills, self.kills

        def next_round(at):
            nonlocal rnd, kills
            self.rounds.append({"seed": self.seed, "round": rnd, "startSeconds": round(self.round_start, 3),
                                "endSeconds": round(self.sim + at, 3), "kills": kills})
            self.round_start = self.sim + at
            rnd, kills = rnd + 1, 0

        for t in sorted(float(k) for k in tally.get("killTimes", [])):
            while starts and starts[0] <= t:
                next_round(starts.pop(0))
            before = unlock_kills(kills, rnd, self.unlock_step)
            kills += 1
            lifetime += 1
            now = unlock_kills(kills, rnd, self.unlock_step)
            for at, name in self.unlocks:
                if before < at <= now:
                    self._stage("unlock", at, self.sim + t, run, rnd, name)
            if is_milestone(lifetime, self.milestones):
                self._stage("milestone", lifetime, self.sim + t, run, rnd)
        while starts:
            next_round(starts.pop(0))
        self.round, self.round_kills = rnd, kills
        self.sim += float(summary["simSeconds"])
        self.kills += int(tally.get("kills", 0))
        self.earned += float(tally.get("moneyEarned", 0.0))
        filled = [level for level in board if level is not None]
        per_kill, quiet = pace(tally, float(summary["simSeconds"]))
        row = {
            "seed": self.seed, "run": run, "runSeed": run_seed, "hoursPlayed": round(self.sim / 3600.0, 6),
            "frames": int(summary["frames"]), "simSeconds": float(summary["simSeconds"]),
            "wallSeconds": round(wall, 3), "peakMemoryMiB": round(memory, 1),
            "kills": int(tally.get("kills", 0)), "killsTotal": self.kills,
            "moneyEarned": float(tally.get("moneyEarned", 0.0)), "moneyEarnedTotal": self.earned,
            "moneySpent": float(tally.get("moneySpent", 0.0)), "purchases": int(tally.get("purchases", 0)),
            "merges": int(tally.get("merges", 0)), "secondsPerKill": per_kill, "longestQuiet": quiet,
            "money": float(record.get("Money", 0.0)), "price": int(record.get("CurrentDetailPrice", 0)),
            "weaponLevel": int(record.get("WeaponLevel", 0)), "carLevel": int(record.get("CarLevel", 0)),
            "incomeMultiplier": float(record.get("IncomeMultiplier", 0.0)),
            "fireRateMultiplier": float(record.get("FireRateMultiplier", 0.0)),
            "incomeBonuses": int(tally.get("incomeBonuses", 0)),
            "fireRateBonuses": int(tally.get("fireRateBonuses", 0)),
            "boxSize": len(record.get("DetailsInTrash") or []), "boardFilled": len(filled),
            "boardCells": len(board), "boardHighest": max(filled) if filled else None,
            "enemyOrder": enemy.get("order"), "enemyHp": enemy.get("hp"), "enemyStartHp": enemy.get("startHp"),
        }
        self.rows.append(row)
        return row


def session_row(seed, hour, policy, minutes, summary):
    record = summary.get("record") or {}
    tally = summary.get("tally") or {}
    per_kill, quiet = pace(tally, float(summary["simSeconds"]))
    # What the session itself met first (a stage or a new round): the next new thing where the
    # seed's play ends at the session's hour.
    first = next((r for r in tally.get("reached", []) if r["kind"] not in NOT_NEWS and float(r["simSeconds"]) > 1.0), None)
    return {"seed": seed, "hour": hour, "policy": policy, "minutes": minutes, "kills": int(tally.get("kills", 0)),
            "firstNews": ("a new round" if first["kind"] == "round" else f"{first['kind']} {first['level']}") if first else "",
            "firstNewsSeconds": round(float(first["simSeconds"]), 3) if first else None,
            "secondsPerKill": per_kill, "purchases": int(tally.get("purchases", 0)),
            "merges": int(tally.get("merges", 0)), "longestQuiet": quiet,
            "moneyEarned": float(tally.get("moneyEarned", 0.0)),
            "incomeMultiplier": float(record.get("IncomeMultiplier", 0.0)),
            "fireRateMultiplier": float(record.get("FireRateMultiplier", 0.0)),
            "weaponLevel": int(record.get("WeaponLevel", 0)), "carLevel": int(record.get("CarLevel", 0))}


# --- reading an output folder --------------------------------------------------------------

def _number(text):
    if text == "":
        return None
    try:
        return int(text)
    except ValueError:
        return float(text)


def _read_csv(path):
    if not path.is_file():
        return []
    with open(path, newline="") as f:
        return [{k: (v if k in ("kind", "policy", "name", "firstNews") else _number(v)) for k, v in row.items()}
                for row in csv.DictReader(f)]


def kill_milestones(assets):
    """(the kills over all rounds that are celebrated, the step after the last of them), read
    from layout/Celebrations.json of the assets folder; none when it has none."""
    try:
        c = json.loads((assets / "layout" / "Celebrations.json").read_text())
        return sorted(int(k) for k in c.get("milestoneKills", [])), int(c.get("milestoneEvery", 0) or 0)
    except (OSError, ValueError, KeyError, TypeError):
        return [], 0


def is_milestone(kills, milestones):
    listed, every = milestones
    if kills in listed:
        return True
    return every > 0 and kills > (listed[-1] if listed else 0) and kills % every == 0


def unlock_step(assets):
    """The step by which each later round counts its kills towards the enemy tiers and road looks
    (config/RebuildConfig.json unlockBoostPerRound, read as the game reads it); 0 without one."""
    try:
        c = json.loads((assets / "config" / "RebuildConfig.json").read_text())
        return float32(float(c.get("unlockBoostPerRound", 0.0) or 0.0))
    except (OSError, ValueError, KeyError, TypeError, AttributeError):
        return 0.0


def kill_unlocks(assets):
    """What the content brings by kill count: (kills, name) of each enemy tier and road look
    after the first, read from the assets folder the runs played with."""
    out = []
    try:
        enemies = json.loads((assets / "content" / "Enemies.json").read_text())
        out += [(t["fromKills"], f"enemies {t['name']}") for t in enemies.get("tiers", []) if t.get("fromKills", 0) > 0]
        road = json.loads((assets / "content" / "Road.json").read_text())
        out += [(look["fromKills"], f"road {look['name']}") for look in road.get("looks", []) if look.get("fromKills", 0) > 0]
    except (OSError, ValueError, KeyError, TypeError):
        return []
    return sorted(out)


class Report:
    def __init__(self, folder, rows, stages, meta, unlocks=(), sessions=(), rounds=()):
        self.folder = folder
        self.rounds = [r for r in rounds if r.get("endSeconds") is not None]
        self.sessions = list(sessions)
        self.unlocks = list(unlocks)
        self.rows = rows
        self.stages = stages
        self.meta = meta
        self.seeds = sorted({r["seed"] for r in rows})
        self.by_seed = {s: sorted((r for r in rows if r["seed"] == s), key=lambda r: r["run"]) for s in self.seeds}
        self.runs = max((len(v) for v in self.by_seed.values()), default=0)
        self.hours = max((r["hoursPlayed"] for r in rows), default=0.0)

    def label(self):
        return self.meta.get("label") or str(self.folder)

    def series(self, column, per_hour=False):
        """Per seed: (hours played at the end of each run, value)."""
        out = {}
        for s, rows in self.by_seed.items():
            pts = []
            for r in rows:
                v = r.get(column)
                if v is None:
                    continue
                if per_hour:
                    v = v / (r["simSeconds"] / 3600.0) if r["simSeconds"] else None
                if v is not None:
                    pts.append((r["hoursPlayed"], v))
            out[s] = pts
        return out

    def median_series(self, column, per_hour=False):
        """Median over seeds of each run (the runs of all seeds end at the same play time)."""
        series = self.series(column, per_hour)
        pts = []
        for k in range(self.runs):
            values = [p[k] for p in series.values() if len(p) > k]
            if values:
                pts.append((statistics.median(x for x, _ in values), statistics.median(v for _, v in values)))
        return pts

    def first_round(self):
        """The stages of the first round (a report of older tables has no round: all)."""
        return [st for st in self.stages if st.get("round") in (None, "", 1)]

    def stage_levels(self, kind):
        return sorted({st["level"] for st in self.first_round() if st["kind"] == kind})

    def time_to(self, kind, level):
        """Per seed: first play time (s) at which `kind` stood at `level` or above, or None."""
        out = {}
        for s in self.seeds:
            times = [st["simSeconds"] for st in self.first_round() if st["seed"] == s and st["kind"] == kind
                     and st["level"] >= level]
            out[s] = min(times) if times else None
        return out

    def steps(self, kind, seed):
        """Play time (s) and level of each rise of `kind` for `seed`, in order."""
        # The first round: later rounds are drawn by plot_rounds.
        pts = sorted((st["simSeconds"], st["level"]) for st in self.first_round() if st["seed"] == seed and st["kind"] == kind)
        out = []
        for t, level in pts:
            if not out or level > out[-1][1]:
                out.append((t, level))
        return out

    def round_starts(self, seed):
        """Play time (s) at which each round after the first began for `seed`."""
        return sorted(st["simSeconds"] for st in self.stages if st["seed"] == seed and st["kind"] == "round")

    def has_unlock_rows(self):
        return any(st["kind"] == "unlock" for st in self.stages)

    def unlock_times(self, kills):
        """Per seed: the first round's play time at which `kills` kills brought their unlock."""
        if not self.has_unlock_rows():
            return {s: self.unlock_time(s, kills) for s in self.seeds}
        out = {}
        for s in self.seeds:
            times = [st["simSeconds"] for st in self.first_round() if st["seed"] == s and st["kind"] == "unlock"
                     and st["level"] == kills]
            out[s] = min(times) if times else None
        return out

    def unlock_time(self, seed, kills):
        """Play time (s) at which `seed` reached `kills` kills, read between the runs' ends (runs
        are short next to the hours between unlocks), or None when it never did."""
        before = (0.0, 0)
        for r in self.by_seed.get(seed, []):
            at = (r["hoursPlayed"] * 3600.0, r["killsTotal"])
            if at[1] >= kills:
                span = at[1] - before[1]
                return before[0] + (at[0] - before[0]) * ((kills - before[1]) / span if span else 1.0)
            before = at
        return None

    def news(self, seed):
        """Play times (s) and names of everything new for `seed`: the weapon, car and enemy
        stages reached and the enemy tiers and road looks that came with the kills."""
        out = []
        for st in self.stages:
            if st["seed"] != seed or st["kind"] in NOT_NEWS:
                continue
            rnd = st.get("round") or 1
            later = f" (round {rnd})" if rnd > 1 else ""
            if st["kind"] == "round":
                out.append((st["simSeconds"], f"round {st['level']}"))
            elif st["kind"] == "milestone":
                out.append((st["simSeconds"], f"{st['level']} kills over all rounds"))
            elif st["kind"] == "unlock":
                out.append((st["simSeconds"], f"{st.get('name')} ({st['level']} kills){later}"))
            else:
                out.append((st["simSeconds"], f"{st['kind']} {st['level']}{later}"))
        if not self.has_unlock_rows():
            for kills, name in self.unlocks:
                t = self.unlock_time(seed, kills)
                if t is not None:
                    out.append((t, f"{name} ({kills} kills)"))
        return sorted(out)

    def longest_wait(self, seed):
        """The longest play time without news for `seed`, counted to the end of its play (the
        wait still open then counts): (seconds, start, what came before or None, what ended it
        or None when it was still open)."""
        rows = self.by_seed.get(seed, [])
        end = rows[-1]["hoursPlayed"] * 3600.0 if rows else 0.0
        news = [(t, name) for t, name in self.news(seed) if t <= end]
        marks = [(0.0, None)] + news + [(end, None)]
        best = (0.0, 0.0, None, None)
        for (a, before), (b, after) in zip(marks, marks[1:]):
            if b - a > best[0]:
                best = (b - a, a, before, after)
        return best

    def longest_waits(self):
        return {s: self.longest_wait(s) for s in self.seeds}

    def next_news(self, seed, hours):
        """(seconds until, name) of the first news after `hours` of play for `seed`; None when
        nothing more came in the play."""
        for t, name in self.news(seed):
            if t > hours * 3600.0 + 1.0:
                return t - hours * 3600.0, name
        return None

    def round_table(self):
        """Per round that every seed completed: medians over the seeds of its hours and kills,
        and for each enemy tier and road look (by kills) the minutes into the round at which it
        came and on how many seeds it came before the workshop completed; the longest wait for
        something new within the round and how long before the completion the last of the
        tiers and looks came."""
        out = []
        for rnd in sorted({r["round"] for r in self.rounds}):
            rows = {r["seed"]: r for r in self.rounds if r["round"] == rnd}
            if len(rows) < len(self.seeds):
                continue
            came, last_gap, waits, reached = {}, [], [], []
            for seed, r in rows.items():
                start, end = r["startSeconds"], r["endSeconds"]
                mine = [st for st in self.stages if st["seed"] == seed and (st.get("round") or 1) == rnd
                        and start <= st["simSeconds"] <= end]
                done = self._completed(mine, end)
                unlocks = [st for st in mine if st["kind"] == "unlock" and st["simSeconds"] <= done]
                reached.append(len({(st["level"], st.get("name")) for st in unlocks}))
                for st in unlocks:
                    came.setdefault((st["level"], st.get("name")), []).append((st["simSeconds"] - start) / 60.0)
                last_gap.append((done - max(st["simSeconds"] for st in unlocks)) / 60.0 if unlocks else None)
                news = sorted([start, done] + [t for t, _ in self.news(seed) if start < t < done])
                waits.append(max(b - a for a, b in zip(news, news[1:])) / 60.0)
            out.append({
                "round": rnd, "seeds": len(rows),
                "hours": statistics.median((r["endSeconds"] - r["startSeconds"]) / 3600.0 for r in rows.values()),
                "kills": statistics.median(r["kills"] for r in rows.values()),
                "unlocks": {k: (statistics.median(v), len(v)) for k, v in came.items()},
                "reachedAll": sum(1 for n in reached if n == len(self.unlocks)),
                "lastBeforeEnd": statistics.median(g for g in last_gap if g is not None) if any(
                    g is not None for g in last_gap) else None,
                "longestWait": max(waits),
            })
        return out

    @staticmethod
    def _completed(stages, end):
        """Play time at which the workshop completed within a round's stages: the later of the
        weapon's and the car's rise to their tops (the highest level each reached); the round's
        end when neither rose."""
        tops = []
        for kind in ("weapon", "car"):
            rises = [st for st in stages if st["kind"] == kind]
            if rises:
                top = max(st["level"] for st in rises)
                tops.append(min(st["simSeconds"] for st in rises if st["level"] == top))
        return max(tops) if len(tops) == 2 else end

    def pace_by_hour(self):
        """Per run index: (hours at its end, median over seeds of the seconds per kill, the
        highest over seeds of the longest stretch with no kill and no purchase)."""
        out = []
        for k in range(self.runs):
            rows = [r[k] for r in self.by_seed.values() if len(r) > k]
            kills = [r.get("secondsPerKill") for r in rows if r.get("secondsPerKill") is not None]
            quiet = [r.get("longestQuiet") for r in rows if r.get("longestQuiet") is not None]
            if kills:
                out.append((statistics.median(r["hoursPlayed"] for r in rows), statistics.median(kills),
                            max(quiet) if quiet else None))
        return out

    def session_table(self, policy):
        """Per session hour: medians over seeds of one policy's sessions, and the next new thing."""
        out = []
        for hour in sorted({r["hour"] for r in self.sessions if r["policy"] == policy}):
            rows = [r for r in self.sessions if r["policy"] == policy and r["hour"] == hour]
            scale = 10.0 / statistics.median(r["minutes"] for r in rows)
            nxt = [self.next_news(r["seed"], hour) or
                   ((r["firstNewsSeconds"], r["firstNews"]) if r.get("firstNews") else None) for r in rows]
            waits = [n[0] for n in nxt if n]
            names = [n[1] for n in nxt if n]
            # The commonest, and of those the soonest: the same every time.
            soonest = {}
            for w, n in sorted(n for n in nxt if n):
                soonest.setdefault(n, w)
            name = min(soonest, key=lambda n: (-names.count(n), soonest[n])) if names else None
            out.append({
                "hour": hour, "seeds": len(rows),
                "secondsPerKill": statistics.median(r["secondsPerKill"] for r in rows),
                "kills": statistics.median(r["kills"] for r in rows) * scale,
                "purchases": statistics.median(r["purchases"] for r in rows) * scale,
                "merges": statistics.median(r["merges"] for r in rows) * scale,
                "longestQuiet": max(r["longestQuiet"] for r in rows),
                "next": (f"{name} in {duration(statistics.median(waits))}" if len(waits) * 2 > len(rows)
                         else "nothing more in the play"),
            })
        return out

    def bonus_table(self):
        """Per bonus hour and policy: medians over seeds of the bonus sessions."""
        out = []
        rows = [r for r in self.sessions if r["policy"].startswith("bonus ")]
        for hour in sorted({r["hour"] for r in rows}):
            for policy in sorted({r["policy"] for r in rows if r["hour"] == hour}):
                these = [r for r in rows if r["hour"] == hour and r["policy"] == policy]
                out.append({"hour": hour, "policy": policy[len("bonus "):], "minutes": these[0]["minutes"],
                            **{c: statistics.median(r[c] for r in these) for c in
                               ("kills", "moneyEarned", "purchases", "incomeMultiplier", "fireRateMultiplier",
                                "weaponLevel", "carLevel")}})
        return out


def load(folder):
    folder = Path(folder)
    meta = {}
    if (folder / "run.json").is_file():
        meta = json.loads((folder / "run.json").read_text())
    assets = Path(meta.get("assets") or "assets/")
    if not assets.is_absolute():
        assets = Path(__file__).resolve().parent.parent / assets
    sessions = [r for r in _read_csv(folder / "sessions.csv")]
    # A report of older tables has no rounds.csv: its round table stays empty.
    rounds = _read_csv(folder / "rounds.csv") if (folder / "rounds.csv").is_file() else []
    return Report(folder, _read_csv(folder / "runs.csv"), _read_csv(folder / "stages.csv"), meta, kill_unlocks(assets),
                  sessions, rounds)


# --- numbers for people --------------------------------------------------------------------

def duration(seconds):
    if seconds is None or math.isinf(seconds):
        return "—"
    if seconds < 10:
        return f"{seconds:.1f} s"
    s = int(round(seconds))
    if s < 60:
        return f"{s} s"
    if s < 3600:
        return f"{s // 60} min {s % 60:02d} s"
    if s < 10 * 3600:
        return f"{s // 3600} h {s % 3600 // 60:02d} min"
    return f"{seconds / 3600:.1f} h"


def median_time(times, hours):
    """Median over seeds, a seed that never got there counting as later than any: so it says
    'not within H h' once half the seeds or more never got there."""
    values = sorted(math.inf if t is None else t for t in times)
    if not values:
        return None, "—"
    m = statistics.median(values)
    if math.isinf(m):
        return None, f"not within {hours:g} h"
    return m, duration(m)


def level_name(kind, level):
    # Levels count from 0 in the data; the game's labels show them from 1.
    if kind == "enemy":
        return f"Enemy order {level}"
    return f"{kind_name(kind)} {level} (Lv.{level + 1})"


def kind_name(kind):
    return STAGE_KINDS.get(kind, kind.capitalize())


def kinds(*reports):
    found = {st["kind"] for r in reports if r for st in r.stages} - set(NOT_STAGES)
    return list(STAGE_KINDS) + sorted(found - set(STAGE_KINDS))


def stage_table(report, baseline=None):
    """Rows: (name, median, fastest, slowest, reached, baseline median) for every stage."""
    rows = []
    for kind in kinds(report, baseline):
        levels = sorted(set(report.stage_levels(kind)) | set(baseline.stage_levels(kind) if baseline else []))
        for level in levels:
            times = list(report.time_to(kind, level).values())
            reached = [t for t in times if t is not None]
            _, median = median_time(times, report.hours)
            fastest = duration(min(reached)) if reached else "—"
            slowest = duration(max(reached)) if len(reached) == len(times) and reached else "—"
            base = median_time(list(baseline.time_to(kind, level).values()), baseline.hours)[1] if baseline else None
            rows.append((kind, level_name(kind, level), median, fastest, slowest,
                         f"{len(reached)}/{len(times)}", base))
    return rows


# Session policies of the report, in its order: (policy in sessions.csv, who plays).
SESSION_POLICIES = [("default", "default autoplayer (taps like a person)"), ("idle", "idle player (never taps)")]


def wait_line(report):
    """The one line of the longest wait, counted to the end of the play."""
    waits = report.longest_waits()
    if not waits:
        return "longest wait for something new: — (no play)"
    longest = [w[0] for w in waits.values()]
    worst_seed = max(waits, key=lambda s: waits[s][0])
    w = waits[worst_seed]
    where = f"after {w[2] or 'the start'} at {duration(w[1])}, until {w[3] or 'the end of the play'}"
    return (f"longest wait for something new: {duration(statistics.median(longest))} (median over "
            f"{len(longest)} seeds, counted to the end of {report.hours:g} h; longest {duration(w[0])}, "
            f"seed {worst_seed}, {where})")


# Rounds the summary shows one by one (with the last round every seed completed).
SHOWN_ROUNDS = (1, 2, 5, 10, 20, 30, 40)


def shown_rounds(table):
    picked = [t for t in table if t["round"] in SHOWN_ROUNDS]
    if table and table[-1] not in picked:
        picked.append(table[-1])
    return picked


def round_lines(report):
    table = report.round_table()
    if not table:
        return []
    n = len(report.unlocks)
    lines = [f"rounds (medians over the seeds; rounds every seed completed; {n} enemy tiers and road looks come by kills):",
             f"  {'round':>5} {'length':>12} {'kills':>6}  {'all ' + str(n) + ' before completing':>24}  "
             f"{'last one before completing':>26}  {'longest wait in it':>18}"]
    for t in table:
        last = duration(t["lastBeforeEnd"] * 60.0) if t["lastBeforeEnd"] is not None else "—"
        lines.append(f"  {t['round']:>5} {duration(t['hours'] * 3600.0):>12} {t['kills']:>6.0f}  "
                     f"{str(t['reachedAll']) + '/' + str(t['seeds']) + ' seeds':>24}  {last:>26}  "
                     f"{duration(t['longestWait'] * 60.0):>18}")
    picked = shown_rounds(table)
    lines.append("minutes into the round at which each came (median over the seeds that met it before completing; "
                 "— not met):")
    lines.append(f"  {'':<36}" + "".join(f"{'round ' + str(t['round']):>10}" for t in picked))
    for kills, name in report.unlocks:
        cells = []
        for t in picked:
            got = t["unlocks"].get((kills, name))
            cells.append("—" if not got else f"{got[0]:.0f}" + ("" if got[1] == t["seeds"] else f" ({got[1]})"))
        lines.append(f"  {name + f' ({kills} kills)':<36}" + "".join(f"{c:>10}" for c in cells))
    return lines


def text_summary(report, baseline=None):
    lines = [f"time to each stage, median over {len(report.seeds)} seeds ({report.hours:g} h of play each):"]
    for kind, name, median, fastest, slowest, reached, base in stage_table(report, baseline):
        if kind == "enemy":
            continue
        extra = f"   baseline {base}" if baseline else ""
        lines.append(f"  {name:<28} {median:>16}   ({fastest} .. {slowest}, {reached} seeds){extra}")
    if report.unlocks:
        lines.append("enemy tiers and road looks, by kills (median time over the seeds that got there):")
        for kills, name in report.unlocks:
            times = [t for t in report.unlock_times(kills).values() if t is not None]
            when = duration(statistics.median(times)) if times else "not reached"
            lines.append(f"  {name + f' ({kills} kills)':<36} {when:>8}   ({len(times)}/{len(report.seeds)} seeds)")
    waits = report.longest_waits()
    if waits:
        lines.append(wait_line(report))
    lines += round_lines(report)
    hourly = report.pace_by_hour()
    if hourly:
        slowest = max(hourly, key=lambda h: h[1])
        fastest = min(hourly, key=lambda h: h[1])
        quiet = [h for h in hourly if h[2] is not None]
        line = (f"seconds per kill, median of each run: {fastest[1]:.1f} s (at {fastest[0]:g} h) .. "
                f"{slowest[1]:.1f} s (at {slowest[0]:g} h)")
        if quiet:
            q = max(quiet, key=lambda h: h[2])
            line += f"; longest stretch with no kill and no purchase in any run: {duration(q[2])} (at {q[0]:g} h)"
        lines.append(line)
    for policy, title in SESSION_POLICIES:
        table = report.session_table(policy)
        if not table:
            continue
        lines.append(f"sessions of the {title} (medians over seeds, per 10 minutes):")
        lines.append(f"  {'hour':>5} {'s/kill':>7} {'kills':>6} {'buys':>6} {'merges':>7} {'longest quiet':>14}  next new thing")
        for t in table:
            lines.append(f"  {t['hour']:>5g} {t['secondsPerKill']:>7.1f} {t['kills']:>6.0f} {t['purchases']:>6.0f} "
                         f"{t['merges']:>7.0f} {duration(t['longestQuiet']):>14}  {t['next']}")
    bonus = report.bonus_table()
    if bonus:
        lines.append("bonus policies from the same saves (medians over seeds):")
        for b in bonus:
            lines.append(f"  hour {b['hour']:g}, {b['minutes']:g} min, {b['policy']:<9} kills {b['kills']:.0f}, "
                         f"money {b['moneyEarned']:.4g}, purchases {b['purchases']:.0f}, income x{b['incomeMultiplier']:.3g}, "
                         f"fire rate x{b['fireRateMultiplier']:.3g}, weapon {b['weaponLevel']:g}, car {b['carLevel']:g}")
    last = [rows[-1] for rows in report.by_seed.values() if rows]
    if last:
        lines.append(f"after {report.hours:g} h: kills {statistics.median(r['killsTotal'] for r in last):g}, "
                     f"money earned {statistics.median(r['moneyEarnedTotal'] for r in last):.6g}, "
                     f"box {statistics.median(r['boxSize'] for r in last):g} (medians); "
                     f"wall per run {statistics.median(r['wallSeconds'] for r in report.rows):.2f} s median, "
                     f"{max(r['wallSeconds'] for r in report.rows):.2f} s at most")
    return "\n".join(lines)


# --- plots ---------------------------------------------------------------------------------

def _pyplot():
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    plt.rcParams.update({
        "svg.fonttype": "none", "font.size": 9, "axes.grid": True, "grid.alpha": 0.3,
        "axes.spines.top": False, "axes.spines.right": False, "figure.dpi": 100,
    })
    return plt


# Set by write_plots: each drawn plot is also saved there as a PNG.
_png_folder = None


def _svg(plt, fig, name):
    if _png_folder is not None:
        fig.savefig(_png_folder / f"{name}.png", format="png", dpi=80, bbox_inches="tight", metadata={"Software": None})
    plt.rcParams["svg.hashsalt"] = name  # ids unique per plot and the same every time
    buf = io.StringIO()
    fig.savefig(buf, format="svg", bbox_inches="tight", metadata={"Date": None})
    plt.close(fig)
    text = buf.getvalue()
    return text[text.index("<svg"):]


def _seed_colour(plt, i):
    return plt.get_cmap("tab10")(i % 10)


def _lines(plt, ax, report, column, baseline, per_hour=False, log=False, zero=False):
    for i, (seed, pts) in enumerate(report.series(column, per_hour).items()):
        if pts:
            ax.plot(*zip(*pts), marker=".", lw=1, alpha=0.55, color=_seed_colour(plt, i), label=f"seed {seed}")
    med = report.median_series(column, per_hour)
    if med:
        ax.plot(*zip(*med), color="black", lw=2.2, marker="o", ms=3, label="median")
    if baseline:
        bmed = baseline.median_series(column, per_hour)
        if bmed:
            ax.plot(*zip(*bmed), color="0.45", lw=2, ls="--", marker="o", ms=4, mfc="none", label="baseline median")
    # A log scale only where the values span orders of magnitude; on a narrow range it only
    # makes the ticks unreadable.
    positive = [v for _, pts in report.series(column, per_hour).items() for _, v in pts if v > 0]
    if log and positive and max(positive) > 20 * min(positive):
        ax.set_yscale("log")
    elif zero:
        ax.set_ylim(bottom=0)
    ax.set_xlabel("hours played")
    ax.set_xlim(left=0)


_TIME_TICKS = [(10, "10 s"), (30, "30 s"), (60, "1 min"), (300, "5 min"), (900, "15 min"), (3600, "1 h"),
               (3 * 3600, "3 h"), (10 * 3600, "10 h"), (30 * 3600, "30 h"), (100 * 3600, "100 h")]


def _time_axis(ax, left, right):
    ax.set_xscale("log")
    ax.set_xlim(left, right)
    # Over hours, 30 s would crowd the minute.
    ticks = [(t, s) for t, s in _TIME_TICKS if left <= t <= right and not (t == 30 and right > 3600)]
    ax.set_xticks([t for t, _ in ticks], [s for _, s in ticks])
    ax.minorticks_off()
    ax.set_xlabel("play time (log scale)")


def plot_kills_money(plt, report, baseline):
    fig, axes = plt.subplots(1, 2, figsize=(11, 3.6))
    _lines(plt, axes[0], report, "kills", baseline, per_hour=True, zero=True)
    axes[0].set_title("Kills per hour of play")
    _lines(plt, axes[1], report, "moneyEarned", baseline, per_hour=True, log=True, zero=True)
    axes[1].set_title("Money earned per hour of play")
    axes[0].legend(fontsize=7, ncol=2)
    return _svg(plt, fig, "kills-money")


def plot_stages(plt, report, baseline):
    shown = kinds(report, baseline)
    rows = (len(shown) + 1) // 2
    fig, axes = plt.subplots(rows, 2, figsize=(11, 3.5 * rows), squeeze=False)
    end = max(report.hours, baseline.hours if baseline else 0.0) * 3600.0
    first = [st["simSeconds"] for st in report.stages + (baseline.stages if baseline else [])]
    left = max(1.0, min([10.0] + first) * 0.7)
    for ax in list(axes.flat)[len(shown):]:
        ax.set_visible(False)
    for ax, kind in zip(axes.flat, shown):
        for i, seed in enumerate(report.seeds):
            pts = report.steps(kind, seed)
            if pts:
                xs = [t for t, _ in pts] + [end]
                ys = [lv for _, lv in pts] + [pts[-1][1]]
                ax.step(xs, ys, where="post", lw=1, alpha=0.6, color=_seed_colour(plt, i), label=f"seed {seed}")
        for source, style in ((report, dict(color="black", marker="D", ms=5, ls="none", label="median")),
                              (baseline, dict(color="0.45", marker="D", ms=5, ls="none", mfc="none",
                                              label="baseline median"))):
            if not source:
                continue
            meds = [(median_time(list(source.time_to(kind, lv).values()), source.hours)[0], lv)
                    for lv in source.stage_levels(kind)]
            meds = [(t, lv) for t, lv in meds if t is not None]
            if meds:
                ax.plot(*zip(*meds), **style)
                if source is report:
                    for t, lv in meds:
                        ax.annotate(duration(t), (t, lv), textcoords="offset points", xytext=(5, -9), fontsize=7)
        _time_axis(ax, left, max(end, left * 10))
        ax.set_title(f"{kind_name(kind)} level over play time (first round)")
        ax.set_ylabel("level (from 0)")
        ax.yaxis.get_major_locator().set_params(integer=True)
    axes[0][0].legend(fontsize=7, ncol=2, loc="lower right")
    fig.tight_layout()
    return _svg(plt, fig, "stages")


def plot_rounds(plt, report, baseline):
    table = report.round_table()
    fig, axes = plt.subplots(1, 3 if table else 2, figsize=(16.5 if table else 11, 3.4))
    end = report.hours
    for i, seed in enumerate(report.seeds):
        starts = [t / 3600.0 for t in report.round_starts(seed)]
        xs = [0.0] + starts + [end]
        axes[0].step(xs, list(range(1, len(starts) + 2)) + [len(starts) + 1], where="post", lw=1, alpha=0.7,
                     color=_seed_colour(plt, i), label=f"seed {seed}")
        lengths = [(b - a) * 60.0 for a, b in zip([0.0] + starts, starts)]
        if lengths:
            axes[1].plot(range(1, len(lengths) + 1), lengths, marker=".", lw=1, alpha=0.7, color=_seed_colour(plt, i))
    if baseline:
        for seed in baseline.seeds[:1]:
            starts = [t / 3600.0 for t in baseline.round_starts(seed)]
            axes[0].step([0.0] + starts + [baseline.hours], list(range(1, len(starts) + 2)) + [len(starts) + 1],
                         where="post", color="0.45", ls="--", label="baseline")
    axes[0].set_title("Round played")
    axes[0].set_xlabel("hours played")
    axes[0].set_xlim(left=0)
    axes[0].yaxis.get_major_locator().set_params(integer=True)
    axes[1].set_title("Minutes of play per round (rounds completed)")
    axes[1].set_xlabel("round")
    axes[1].set_ylim(bottom=0)
    axes[1].xaxis.get_major_locator().set_params(integer=True)
    axes[0].legend(fontsize=7, ncol=2)
    if table:
        # What each round met: the minute into the round of each enemy tier and road look (the
        # medians over the seeds), under the round's length.
        rounds = [t["round"] for t in table]
        axes[2].plot(rounds, [t["hours"] * 60.0 for t in table], color="black", lw=1.5, label="the round's end")
        for kills, name in report.unlocks:
            pts = [(t["round"], t["unlocks"][(kills, name)][0]) for t in table if (kills, name) in t["unlocks"]]
            colour = "tab:red" if name.startswith("enemies ") else "tab:blue"
            if pts:
                axes[2].plot(*zip(*pts), color=colour, lw=0.8, alpha=0.7, marker=".", ms=3)
        axes[2].plot([], [], color="tab:red", lw=0.8, label="an enemy tier")
        axes[2].plot([], [], color="tab:blue", lw=0.8, label="a road look")
        base = baseline.round_table() if baseline else []
        if base:
            axes[2].plot([t["round"] for t in base], [t["hours"] * 60.0 for t in base], color="0.45", ls="--",
                         label="baseline's end")
        axes[2].set_title("Minutes into the round of each tier and look")
        axes[2].set_xlabel("round")
        axes[2].set_ylim(bottom=0)
        axes[2].xaxis.get_major_locator().set_params(integer=True)
        axes[2].legend(fontsize=7)
    return _svg(plt, fig, "rounds")


def plot_wall(plt, report, baseline):
    fig, axes = plt.subplots(1, 2, figsize=(11, 3.4))
    minutes = report.meta.get("runMinutes", 60)
    _lines(plt, axes[0], report, "wallSeconds", baseline, zero=True)
    axes[0].set_title(f"Wall seconds per run ({minutes:g} min of play)")
    _lines(plt, axes[1], report, "peakMemoryMiB", baseline, zero=True)
    axes[1].set_title("Peak memory per run (MiB)")
    return _svg(plt, fig, "wall")


# (column, title, per hour of play, log scale when the values span orders, axis from 0)
ECONOMY_PLOTS = [
    ("price", "Detail price", False, True, False),
    ("purchases", "Purchases per hour of play", True, False, True),
    ("incomeMultiplier", "Income multiplier", False, False, False),
    ("fireRateMultiplier", "Fire-rate multiplier", False, False, False),
    ("boxSize", "Details in the box", False, False, True),
    ("boardFilled", "Board cells filled", False, False, True),
    ("enemyStartHp", "Hit points of the enemy on the road", False, True, False),
    ("money", "Money at the end of the run", False, True, False),
]


def plot_economy(plt, report, baseline):
    fig, axes = plt.subplots(2, 4, figsize=(13, 6))
    for ax, (column, title, per_hour, log, zero) in zip(axes.flat, ECONOMY_PLOTS):
        _lines(plt, ax, report, column, baseline, per_hour=per_hour, log=log, zero=zero)
        ax.set_title(title)
    fig.tight_layout()
    return _svg(plt, fig, "economy")


# --- the page ------------------------------------------------------------------------------

def plot_pace(plt, report, baseline):
    fig, axes = plt.subplots(1, 2, figsize=(11, 3.4))
    _lines(plt, axes[0], report, "secondsPerKill", baseline, zero=True)
    axes[0].set_title("Seconds per kill (median of each run)")
    _lines(plt, axes[1], report, "longestQuiet", baseline, zero=True)
    axes[1].set_title("Longest stretch with no kill and no purchase (s)")
    for ax, lines in ((axes[0], (6, 25)), (axes[1], (30,))):
        for y in lines:
            ax.axhline(y, color="tab:red", lw=0.8, ls=":")
        # The bounds stay in sight however quick the play.
        ax.set_ylim(bottom=0, top=max(ax.get_ylim()[1], max(lines) * 1.15))
    return _svg(plt, fig, "pace")


PLOTS = [
    ("kills-money", "Kills and money over play time", plot_kills_money),
    ("pace", "Seconds per kill and the longest quiet stretch", plot_pace),
    ("stages", "Time to each weapon and car stage", plot_stages),
    ("rounds", "Rounds over play time", plot_rounds),
    ("wall", "Wall seconds and memory per run", plot_wall),
    ("economy", "Price, multipliers, box, board and enemies", plot_economy),
]

CSS = """
body { font: 14px/1.45 system-ui, sans-serif; margin: 2em auto; max-width: 1180px; padding: 0 1em; color: #222; }
h1 { font-size: 1.5em; margin-bottom: 0.2em; } h2 { font-size: 1.15em; margin-top: 2em; border-bottom: 1px solid #ddd; }
.meta { color: #555; } table { border-collapse: collapse; margin: 0.5em 0; }
td, th { padding: 0.2em 0.8em; border-bottom: 1px solid #eee; text-align: right; } th { background: #f4f4f4; }
td:first-child, th:first-child { text-align: left; } tr.kind td { border-top: 2px solid #ccc; }
svg { max-width: 100%; height: auto; } .note { color: #666; font-size: 0.9em; }
"""


def _meta_line(report):
    m = report.meta
    parts = [f"{len(report.seeds)} seeds × {report.hours:g} h of play"]
    if m:
        parts += [f"bonus policy: {m.get('bonus')}", f"assets: {m.get('assets')}",
                  f"commit {m.get('commit') or '?'}", m.get("date", ""),
                  f"played in {duration(m.get('wallSeconds'))} of wall time, {m.get('jobs')} seeds at once"]
    return " · ".join(html.escape(str(p)) for p in parts if p)


def _stage_html(report, baseline):
    head = "<tr><th>stage</th><th>median</th><th>fastest</th><th>slowest</th><th>seeds</th>"
    head += f"<th>baseline median</th></tr>" if baseline else "</tr>"
    out = ["<table>", head]
    last = None
    for kind, name, median, fastest, slowest, reached, base in stage_table(report, baseline):
        cls = ' class="kind"' if last is not None and kind != last else ""
        last = kind
        cells = [name, median, fastest, slowest, reached] + ([base] if baseline else [])
        out.append(f"<tr{cls}>" + "".join(f"<td>{html.escape(c)}</td>" for c in cells) + "</tr>")
    out.append("</table>")
    return "\n".join(out)


def _waits_html(report, baseline):
    out = [f"<p>{html.escape(wait_line(report))}</p>"]
    if baseline:
        out.append(f"<p>baseline: {html.escape(wait_line(baseline))}</p>")
    out.append("<table><tr><th>seed</th><th>longest wait</th><th>from</th><th>after</th><th>until</th></tr>")
    for seed, (seconds, start, before, after) in report.longest_waits().items():
        cells = [str(seed), duration(seconds), duration(start), before or "the start", after or "the end of the play"]
        out.append("<tr>" + "".join(f"<td>{html.escape(c)}</td>" for c in cells) + "</tr>")
    out.append("</table>")
    return "\n".join(out)


def _sessions_html(report):
    out = []
    for policy, title in SESSION_POLICIES:
        table = report.session_table(policy)
        if not table:
            continue
        out.append(f"<h3>The {html.escape(title)}</h3><table><tr><th>hour</th><th>seconds per kill</th>"
                   "<th>kills / 10 min</th><th>purchases / 10 min</th><th>merges / 10 min</th>"
                   "<th>longest stretch with nothing</th><th>next new thing</th></tr>")
        for t in table:
            cells = [f"{t['hour']:g}", f"{t['secondsPerKill']:.1f}", f"{t['kills']:.0f}", f"{t['purchases']:.0f}",
                     f"{t['merges']:.0f}", duration(t["longestQuiet"]), t["next"]]
            out.append("<tr>" + "".join(f"<td>{html.escape(c)}</td>" for c in cells) + "</tr>")
        out.append("</table>")
    bonus = report.bonus_table()
    if bonus:
        out.append("<h3>Bonus policies from the same saves</h3><table><tr><th>hour</th><th>minutes</th><th>policy</th>"
                   "<th>kills</th><th>money earned</th><th>purchases</th><th>income ×</th><th>fire rate ×</th>"
                   "<th>weapon</th><th>car</th></tr>")
        for b in bonus:
            cells = [f"{b['hour']:g}", f"{b['minutes']:g}", b["policy"], f"{b['kills']:.0f}", f"{b['moneyEarned']:,.0f}",
                     f"{b['purchases']:.0f}", f"{b['incomeMultiplier']:.4g}", f"{b['fireRateMultiplier']:.4g}",
                     f"{b['weaponLevel']:g}", f"{b['carLevel']:g}"]
            out.append("<tr>" + "".join(f"<td>{html.escape(c)}</td>" for c in cells) + "</tr>")
        out.append("</table>")
    return "\n".join(out) if out else '<p class="note">No sessions were played.</p>'


def _seeds_html(report):
    # (heading, column or None for the sum of wall seconds, format)
    cols = [("seed", "seed", "{}"), ("hours", "hoursPlayed", "{:.3g}"), ("kills", "killsTotal", "{:,}"),
            ("money earned", "moneyEarnedTotal", "{:,.0f}"), ("price", "price", "{:,}"),
            ("weapon", "weaponLevel", "{}"), ("car", "carLevel", "{}"), ("income ×", "incomeMultiplier", "{:.4g}"),
            ("fire rate ×", "fireRateMultiplier", "{:.4g}"), ("box", "boxSize", "{:,}"), ("wall s", None, "{:.1f}")]
    out = ["<table><tr>" + "".join(f"<th>{html.escape(c)}</th>" for c, _, _ in cols) + "</tr>"]
    for seed, rows in report.by_seed.items():
        last = rows[-1]
        cells = []
        for _, key, fmt in cols:
            v = sum(r["wallSeconds"] for r in rows) if key is None else last[key]
            cells.append("—" if v is None else fmt.format(v))
        out.append("<tr>" + "".join(f"<td>{c}</td>" for c in cells) + "</tr>")
    out.append("</table>")
    return "\n".join(out)


def write_plots(folder, report, baseline=None):
    """Each plot of the report as its own PNG file in `folder` (small enough for documents)."""
    global _png_folder
    plt = _pyplot()
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    _png_folder = folder
    try:
        for _, _, draw in PLOTS:
            draw(plt, report, baseline)
    finally:
        _png_folder = None
    return [folder / f"{pid}.png" for pid, _, _ in PLOTS]


def write_report(folder, report, baseline=None):
    plt = _pyplot()
    title = "roadmerge balance report"
    body = [f"<h1>{title}</h1>", f'<p class="meta">{_meta_line(report)}</p>']
    if baseline:
        body.append(f'<p class="meta">compared with the baseline {html.escape(str(baseline.folder))}: '
                    f"{_meta_line(baseline)} (grey, dashed)</p>")
    body.append("<h2 id=\"stage-table\">Time to each stage</h2>")
    body.append('<p class="note">Play time until the weapon, the car, the board\'s highest detail or the order of '
                "the enemy on the road first stood at each level or above: median over the seeds (a seed that "
                "never got there counts as slower than all), fastest and slowest seed.</p>")
    body.append(_stage_html(report, baseline))
    body.append("<h2 id=\"waits\">Longest wait for something new</h2>")
    body.append('<p class="note">The longest play time without anything new (a weapon or car stage, an enemy '
                "order, an enemy tier or road look that comes with the kill count; a new detail level does not "
                "count), counted to the end of the play, median over the seeds; "
                "the wait still open at the end of the play counts.</p>")
    body.append(_waits_html(report, baseline))
    rounds = round_lines(report)
    if rounds:
        body.append("<h2 id=\"rounds\">Rounds</h2>")
        body.append('<p class="note">Each round every seed completed: its length and kills, whether every enemy tier '
                    "and road look came before the workshop completed, how long before the completion the last of "
                    "them came, the longest wait for something new within the round, and the minutes into the "
                    "round at which each came.</p>")
        body.append("<pre>" + html.escape("\n".join(rounds)) + "</pre>")
    body.append("<h2 id=\"sessions\">Sessions</h2>")
    body.append('<p class="note">Sessions played from a copy of each seed\'s save at each hour: seconds per kill '
                "(median time between kills), kills, purchases and merges per 10 minutes, the longest stretch "
                "with no kill and no purchase (the highest over the seeds), and the next new thing after that "
                "hour in the seed's play.</p>")
    body.append(_sessions_html(report))
    body.append("<h2 id=\"seeds\">Each seed at the end</h2>")
    body.append(_seeds_html(report))
    for pid, ptitle, draw in PLOTS:
        body.append(f'<h2 id="{pid}">{html.escape(ptitle)}</h2>')
        body.append(draw(plt, report, baseline))
    body.append('<p class="note">The numbers: <a href="runs.csv">runs.csv</a> (one row per seed and run), '
                '<a href="stages.csv">stages.csv</a> (one row per first time at a level), '
                '<a href="rounds.csv">rounds.csv</a> (one row per round: its start, end and kills).</p>')
    page = (f'<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>{title}</title>'
            f"<style>{CSS}</style></head><body>\n" + "\n".join(body) + "\n</body></html>\n")
    path = Path(folder) / "report.html"
    path.write_text(page)
    return path
