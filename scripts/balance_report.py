# The tables and the report of scripts/balance: turns the headless summaries of one seed's
# chained runs into rows, reads and writes the CSV files, and draws report.html with
# matplotlib (the plots are inline SVG, so the report is one file that opens anywhere).

import csv
import html
import io
import json
import math
import statistics
from pathlib import Path

# One row per seed and run (an hour of play by default). Totals are summed in double here:
# the record keeps money in a 32-bit float.
RUN_COLUMNS = [
    "seed", "run", "runSeed", "hoursPlayed", "frames", "simSeconds", "wallSeconds", "peakMemoryMiB",
    "kills", "killsTotal", "moneyEarned", "moneyEarnedTotal", "moneySpent", "purchases", "money", "price",
    "weaponLevel", "carLevel", "incomeMultiplier", "fireRateMultiplier", "incomeBonuses", "fireRateBonuses",
    "boxSize", "boardFilled", "boardCells", "boardHighest", "enemyOrder", "enemyHp", "enemyStartHp",
]
# One row per seed and first time something reached a level: the weapon, the car, the
# board's highest detail, the order of the enemy spawned.
STAGE_COLUMNS = ["seed", "kind", "level", "hoursPlayed", "simSeconds", "run"]
# Kinds the summary knows today, in the report's order; a kind added to the summary later is
# shown after these under its own name.
STAGE_KINDS = {"weapon": "Weapon", "car": "Car", "detail": "Highest detail", "enemy": "Enemy order"}
# A new detail level is a step on the way; every other kind is something new a player meets.
NOT_NEWS = ("detail",)


def format_value(v):
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, float):
        return format(v, ".12g")
    return "" if v is None else str(v)


class Chain:
    """The rows of one seed's chained runs, built as the runs finish."""

    def __init__(self, seed):
        self.seed = seed
        self.rows = []
        self.stages = []
        self.seen = set()
        self.sim = 0.0
        self.kills = 0
        self.earned = 0.0

    def add(self, summary, run_seed, wall, memory):
        record = summary.get("record") or {}
        tally = summary.get("tally") or {}
        enemy = summary.get("enemy") or {}
        board = summary.get("board") or []
        run = len(self.rows) + 1
        for r in tally.get("reached", []):
            key = (r["kind"], r["level"])
            if key in self.seen:
                continue
            self.seen.add(key)
            t = self.sim + float(r["simSeconds"])
            self.stages.append({"seed": self.seed, "kind": r["kind"], "level": int(r["level"]),
                                "hoursPlayed": round(t / 3600.0, 7), "simSeconds": round(t, 3), "run": run})
        self.sim += float(summary["simSeconds"])
        self.kills += int(tally.get("kills", 0))
        self.earned += float(tally.get("moneyEarned", 0.0))
        filled = [level for level in board if level is not None]
        row = {
            "seed": self.seed, "run": run, "runSeed": run_seed, "hoursPlayed": round(self.sim / 3600.0, 6),
            "frames": int(summary["frames"]), "simSeconds": float(summary["simSeconds"]),
            "wallSeconds": round(wall, 3), "peakMemoryMiB": round(memory, 1),
            "kills": int(tally.get("kills", 0)), "killsTotal": self.kills,
            "moneyEarned": float(tally.get("moneyEarned", 0.0)), "moneyEarnedTotal": self.earned,
            "moneySpent": float(tally.get("moneySpent", 0.0)), "purchases": int(tally.get("purchases", 0)),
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
        return [{k: (v if k == "kind" else _number(v)) for k, v in row.items()} for row in csv.DictReader(f)]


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
    def __init__(self, folder, rows, stages, meta, unlocks=()):
        self.folder = folder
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
                v = r[column]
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

    def stage_levels(self, kind):
        return sorted({st["level"] for st in self.stages if st["kind"] == kind})

    def time_to(self, kind, level):
        """Per seed: first play time (s) at which `kind` stood at `level` or above, or None."""
        out = {}
        for s in self.seeds:
            times = [st["simSeconds"] for st in self.stages if st["seed"] == s and st["kind"] == kind
                     and st["level"] >= level]
            out[s] = min(times) if times else None
        return out

    def steps(self, kind, seed):
        """Play time (s) and level of each rise of `kind` for `seed`, in order."""
        pts = sorted((st["simSeconds"], st["level"]) for st in self.stages if st["seed"] == seed and st["kind"] == kind)
        out = []
        for t, level in pts:
            if not out or level > out[-1][1]:
                out.append((t, level))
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
        out = [(st["simSeconds"], f"{st['kind']} {st['level']}") for st in self.stages
               if st["seed"] == seed and st["kind"] not in NOT_NEWS]
        for kills, name in self.unlocks:
            t = self.unlock_time(seed, kills)
            if t is not None:
                out.append((t, f"{name} ({kills} kills)"))
        return sorted(out)

    def longest_waits(self, split_hours=2.0, until_hours=30.0):
        """Per seed: the longest play time without news, before `split_hours` and from there
        up to `until_hours` (the long game is paced up to there; what comes later is slower)."""
        out = {}
        for s, rows in self.by_seed.items():
            end = min(rows[-1]["hoursPlayed"] * 3600.0 if rows else 0.0, until_hours * 3600.0)
            times = [t for t, _ in self.news(s) if t < end]
            marks = [0.0] + times + [end]
            early = late = 0.0
            split = split_hours * 3600.0
            for a, b in zip(marks, marks[1:]):
                early = max(early, max(0.0, min(b, split) - a))
                late = max(late, max(0.0, b - max(a, split)))
            out[s] = (early, late if end > split else None)
        return out


def load(folder):
    folder = Path(folder)
    meta = {}
    if (folder / "run.json").is_file():
        meta = json.loads((folder / "run.json").read_text())
    assets = Path(meta.get("assets") or "assets/")
    if not assets.is_absolute():
        assets = Path(__file__).resolve().parent.parent / assets
    return Report(folder, _read_csv(folder / "runs.csv"), _read_csv(folder / "stages.csv"), meta, kill_unlocks(assets))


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
    found = {st["kind"] for r in reports if r for st in r.stages}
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
            times = [t for t in (report.unlock_time(s, kills) for s in report.seeds) if t is not None]
            when = duration(statistics.median(times)) if times else "not reached"
            lines.append(f"  {name + f' ({kills} kills)':<36} {when:>8}   ({len(times)}/{len(report.seeds)} seeds)")
    waits = report.longest_waits()
    if waits:
        early = statistics.median(e for e, _ in waits.values())
        lates = [l for _, l in waits.values() if l is not None]
        lines.append(f"longest wait for something new: {duration(early)} in the first 2 h, "
                     f"{duration(statistics.median(lates)) if lates else '—'} from there to 30 h (medians)")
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
        ax.set_title(f"{kind_name(kind)} level over play time")
        ax.set_ylabel("level (from 0)")
        ax.yaxis.get_major_locator().set_params(integer=True)
    axes[0][0].legend(fontsize=7, ncol=2, loc="lower right")
    fig.tight_layout()
    return _svg(plt, fig, "stages")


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

PLOTS = [
    ("kills-money", "Kills and money over play time", plot_kills_money),
    ("stages", "Time to each weapon and car stage", plot_stages),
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
    def medians(r):
        waits = r.longest_waits()
        early = statistics.median(e for e, _ in waits.values()) if waits else None
        lates = [l for _, l in waits.values() if l is not None]
        return duration(early), duration(statistics.median(lates)) if lates else "—"

    rows = [("this report", *medians(report))] + ([("baseline", *medians(baseline))] if baseline else [])
    out = ["<table><tr><th></th><th>first 2 h</th><th>2 h to 30 h</th></tr>"]
    for name, early, late in rows:
        out.append(f"<tr><td>{name}</td><td>{early}</td><td>{late}</td></tr>")
    out.append("</table>")
    return "\n".join(out)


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
                "count), up to 2 h of play and from there to 30 h, median over the seeds; "
                "the wait still open at the end of the play counts.</p>")
    body.append(_waits_html(report, baseline))
    body.append("<h2 id=\"seeds\">Each seed at the end</h2>")
    body.append(_seeds_html(report))
    for pid, ptitle, draw in PLOTS:
        body.append(f'<h2 id="{pid}">{html.escape(ptitle)}</h2>')
        body.append(draw(plt, report, baseline))
    body.append('<p class="note">The numbers: <a href="runs.csv">runs.csv</a> (one row per seed and run), '
                '<a href="stages.csv">stages.csv</a> (one row per first time at a level).</p>')
    page = (f'<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>{title}</title>'
            f"<style>{CSS}</style></head><body>\n" + "\n".join(body) + "\n</body></html>\n")
    path = Path(folder) / "report.html"
    path.write_text(page)
    return path
